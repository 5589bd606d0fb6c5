// optionPage: the setup-type page. The user chooses one of the setup types
// Typical (0), Complete (1), Compact (2) and Custom (3); the product data file
// gives each type's texts, whether its row is shown and which packages it
// installs. The page that follows depends on the type chosen. Leaving the
// page hands the chosen type and its package and distribution lists to the
// product description and checks the free space of every mount point against
// the sizes the product data gives for the type.
#ifndef OPTIONPAGE_H
#define OPTIONPAGE_H

#include "StringEx.h"
#include "optionPageData.h"

class QLabel;

class optionPage : public optionPageData
{
    Q_OBJECT

public:
    enum
    {
        NUMBER_OF_SETUP_TYPE = 4,
        eNoSetupType = 4
    };

    explicit optionPage(QWidget* parent = nullptr, const char* name = nullptr);

    // The page chosen for the selected type, when there is one; otherwise
    // the page base's answer.
    bool getNextPage(int& nPage) override;
    // Stores the selection in the product and checks the disk space; false
    // (the user declined the low-space question) keeps the page current.
    // The same steps run whichever way the page is left.
    bool leave(bool bForward) override;
    // Reads the types' texts from the product data file and lays out the
    // rows of the shown types.
    void activate() override;

    // The page that follows type nType; a type outside 0 to 3 is ignored.
    void setNextPage(int nType, int nPage);
    // Switches the radio button of type 0 to 3 on; any other value does
    // nothing.
    void checkType(int nType);

    int m_nSelectedType = 0; // eNoSetupType when no type is selected
    CStringEx m_astrTypeCheckText[NUMBER_OF_SETUP_TYPE];
    CStringEx m_astrTypeText[NUMBER_OF_SETUP_TYPE];
    CStringEx m_astrTypePackages[NUMBER_OF_SETUP_TYPE]; // names separated by ","
    CStringEx m_astrTypeDistros[NUMBER_OF_SETUP_TYPE];  // one mask per package
    int m_abTypeHidden[NUMBER_OF_SETUP_TYPE] = {1, 1, 1, 1};
    int m_anTypeNextPage[NUMBER_OF_SETUP_TYPE] = {-1, -1, -1, -1};

public slots:
    // A radio button of the group was clicked; its identifier is the type.
    void clickedButton(int nType);

private:
    QRadioButton* typeButton(int nType) const;
    QLabel* typeLabel(int nType) const;
    // The picture beside a type's row, made on first use.
    QLabel* typePicture(int nType);
    void readTypeTexts();
    int readShownTypes();
    void layoutRows(int nShown);
};

#endif
