// DistroSelData: the distribution selection dialog's widgets and logic. It
// guesses the Linux distribution from marker files and the text of the
// system's issue file, tells the user what it found, and stores the
// distribution the user picks from the list as one distribution bit in the
// product description.
#ifndef DISTROSELDATA_H
#define DISTROSELDATA_H

#include "StringEx.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;
class VSetupProduct;

class DistroSelData : public QDialog
{
    Q_OBJECT

public:
    // strEtcDir is the folder that holds the marker files and the issue
    // file: the system's own "/etc" unless another is given.
    DistroSelData(VSetupProduct* pProduct, QWidget* parent = nullptr, const char* name = nullptr,
                  CStringEx strEtcDir = "/etc");

    void setProduct(VSetupProduct* pProduct) { m_pProduct = pProduct; }

    // The distribution that the marker files and the issue file point to,
    // as the table's own name; "" when none is found.
    static CStringEx DetectDistribution(CStringEx strEtcDir);
    // strName itself when the issue file mentions it, in any letter case;
    // "" otherwise.
    static CStringEx ProbeIssue(CStringEx strName, CStringEx strEtcDir);
    // The bit of a distribution name, compared without regard to case; 0 for
    // a name that is not in the table.
    static int DistributionBit(const QString& strName);

public slots:
    virtual void DistroChanged(const QString& strName);
    virtual void onOK();

public:
    QComboBox* ComboBox_1 = nullptr;
    QLabel* Label_1 = nullptr;
    QPushButton* PushButton_1 = nullptr;
    VSetupProduct* m_pProduct = nullptr;

private:
    void Preselect(const CStringEx& strDetected);
};

#endif
