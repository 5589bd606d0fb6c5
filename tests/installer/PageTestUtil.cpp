/*
 * The constructor enters the built medium before any derived page is built, and the destructor
 * returns to the saved directory. SetUp reads the medium's product file and its string table.
 * NewWizard gives a frame with the installer's button texts. AddPage chains pages by index and
 * gives each one the fixture's m_product, so changes made with UseProductData or SetProductValue
 * reach every page added.
 */
#include "PageTestUtil.h"

#include "PathUtil.h"
#include "SetupManager.h"
#include "wizard.h"
#include "wizardPage.h"

#include <QPlainTextEdit>

std::string MediumPageTest::MediumDir()
{
    return BUILT_MEDIUM_DIR;
}

MediumPageTest::MediumPageTest() : m_strOldDir(GetCurrentDir())
{
    // Before the pages of derived fixtures are built: they load pictures.
    EXPECT_TRUE(ChangeDir(MediumDir().c_str()));
}

MediumPageTest::~MediumPageTest()
{
    // The saved directory is restored so that later tests see the old working directory again.
    ChangeDir(m_strOldDir);
}

void MediumPageTest::SetUp()
{
    ASSERT_TRUE(m_product.ReadProduct("Setup/project.tsw"));
    m_product.m_strSourcePath = MediumDir().c_str();
    // The product data's titles refer to the medium's strings.
    VSetupManager manager;
    // The string table is loaded after the product is read, while the working directory is still
    // the medium.
    ASSERT_TRUE(manager.LoadStringFile("Setup/tavik.str", 0, FALSE));
}

void MediumPageTest::UseProductData(const std::string& strText)
{
    const std::string strFile = m_folder.Write("project.tsw", strText);
    ASSERT_TRUE(m_product.m_dataProduct.Load(strFile.c_str(), FALSE));
}

void MediumPageTest::SetProductValue(const char* szSection, const char* szKey, const char* szValue)
{
    m_product.m_dataProduct.SetValue(szSection, szKey, szValue, TRUE);
}

QString ViewText(const QPlainTextEdit* pView)
{
    return pView->toPlainText();
}

std::unique_ptr<CTavikWizard> MediumPageTest::NewWizard()
{
    auto pWizard = std::make_unique<CTavikWizard>();
    pWizard->setButtonText(CTavikWizard::eButtonPrev, "< &Previous");
    pWizard->setButtonText(CTavikWizard::eButtonNext, "&Next >");
    pWizard->setButtonText(CTavikWizard::eButtonDone, "&Install");
    pWizard->setButtonText(CTavikWizard::eButtonCancel, "&Cancel");
    pWizard->setWizardSize(420, 470);
    return pWizard;
}

void MediumPageTest::AddPage(CTavikWizard& wizard, CWizardPage* pPage, bool bFinal)
{
    const int nPage = static_cast<int>(wizard.m_listPages.size());
    // Page n gets next n + 1 and previous n - 1. The first page added (n = 0) gets previous -1,
    // and a final page gets next -1.
    pPage->setPageInfo(nPage, bFinal, bFinal ? -1 : nPage + 1, nPage - 1, "", "Page", true);
    pPage->setProduct(&m_product);
    wizard.addPage(pPage, bFinal ? 57 : 43, false);
}
