// LicensePage: shows the licence agreement of the installation medium in a
// read-only view. While the agreement has not been accepted, the wizard's
// Next and Cancel buttons read "&Accept" and "&Decline"; accepting is leaving
// the page forwards, declining is the wizard's Cancel.
#ifndef LICENSEPAGE_H
#define LICENSEPAGE_H

#include "LicensePageData.h"

class CTavikWizard;

class LicensePage : public LicensePageData
{
    Q_OBJECT

public:
    explicit LicensePage(QWidget* parent = nullptr, const char* name = nullptr);

    // Puts the normal button texts back; a move forwards accepts the
    // agreement. The page may always be left.
    bool leave(bool bForward) override;
    // Takes title and image from the product data file, loads the licence
    // text and, until it is accepted, offers Accept and Decline.
    void activate() override;
    // Fills the view with the lines of a text file.
    void loadLicenseFile(const char* szFile);

    // Lines longer than this are not read whole: the reading stops there.
    static constexpr int kLineBufferSize = 1023;

    int m_bAccepted = 0;

private:
    // The wizard frame the page belongs to; null (with the assertion
    // reported) when the page has no such parent.
    CTavikWizard* wizard();
};

#endif
