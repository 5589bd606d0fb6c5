// A fixture for the wizard pages: the built sample medium as the working
// directory (pages open "Setup/..." relative to it), its product description
// read and its strings loaded, the setup log in a private folder, and message
// boxes answered by the test.
#ifndef PAGETESTUTIL_H
#define PAGETESTUTIL_H

#include "InstallerTestUtil.h"
#include "MessageBoxCatcher.h"
#include "SetupProduct.h"

#include <QString>

#include <gtest/gtest.h>

#include <memory>
#include <string>

class CTavikWizard;
class CWizardPage;
class QPlainTextEdit;

class MediumPageTest : public ::testing::Test
{
protected:
    MediumPageTest();
    ~MediumPageTest() override;
    void SetUp() override;

    // Replaces the product data file by this text (loaded from a file of the
    // test's folder).
    void UseProductData(const std::string& strText);
    void SetProductValue(const char* szSection, const char* szKey, const char* szValue);

    // The lines of the log written so far.
    std::string LogText() const { return m_folder.LogText(); }

    static std::string MediumDir();

    // A wizard frame with the installer's button texts and size.
    static std::unique_ptr<CTavikWizard> NewWizard();
    // Numbers the page after the pages the wizard holds, gives it the
    // product and adds it with the ordinary button attribute, or the
    // summary page's when it is final.
    void AddPage(CTavikWizard& wizard, CWizardPage* pPage, bool bFinal = false);

private:
    CStringEx m_strOldDir;

protected:
    TestFolder m_folder;
    OptionsGuard m_options;
    MessageBoxCatcher m_boxes;
    VSetupProduct m_product;
};

// The whole text of a read-only view.
QString ViewText(const QPlainTextEdit* pView);

#endif
