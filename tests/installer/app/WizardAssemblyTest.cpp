// The wizard the application builds after its start-up checks: which pages
// the product enables, how they are numbered and linked, the frame's
// buttons and caption, and a run of the real event loop through every page.
#include "AppTestKit.h"
#include "CompPage.h"
#include "FontsPage.h"
#include "LangPage.h"
#include "LicensePage.h"
#include "SetupProduct.h"
#include "lastpg.h"
#include "optionPage.h"
#include "welcomePage.h"
#include "wizard.h"

#include <QPushButton>

#include <memory>
#include <vector>

namespace
{
// One page the wizard should hold: its class and the title it was given.
struct SPage
{
    const char* szClass;
    const char* szTitle;
};

const SPage kWelcome{"welcomePage", "Welcome to Penvora for Linux"};
const SPage kLicense{"LicensePage", "License Agreement"};
const SPage kSetupType{"optionPage", "Setup Options"};
const SPage kComponents{"CompPage", "Setup Options"};
const SPage kLanguages{"LangPage", "Setup Options"};
const SPage kFonts{"FontsPage", "Setup Options"};
const SPage kSummary{"lastpg", "Install Summary"};

// The page switches of a product, and what the wizard must make of them.
struct SAssembly
{
    const char* szName;
    int bWelcome, bLicense, bSetupType, bComponents, bLanguages, bFonts;
    std::vector<SPage> aPages;
    // The setup-type page's next page for Typical, Complete, Compact and
    // Custom; empty when there is no setup-type page.
    std::vector<int> anTypeNext;
};

std::ostream& operator<<(std::ostream& os, const SAssembly& assembly)
{
    return os << assembly.szName;
}

const SAssembly kaAssemblies[] = {
    {"NoOptionalPage", 0, 0, 0, 0, 0, 0, {kSummary}, {}},
    {"EveryPage",
     1,
     1,
     1,
     1,
     1,
     1,
     {kWelcome, kLicense, kSetupType, kComponents, kLanguages, kFonts, kSummary},
     {6, 6, 6, 3}},
    // Without a setup-type page the components page follows the licence.
    {"NoSetupType", 1, 1, 0, 1, 0, 0, {kWelcome, kLicense, kComponents, kSummary}, {}},
    {"SetupTypeFirst", 0, 0, 1, 1, 1, 0, {kSetupType, kComponents, kLanguages, kSummary}, {3, 3, 3, 1}},
    // Custom has no page of its own to lead to and keeps the page base's
    // next page.
    {"SetupTypeWithoutComponents", 1, 0, 1, 0, 0, 1, {kWelcome, kSetupType, kFonts, kSummary}, {3, 3, 3, -1}},
    {"LanguagesAndFontsOnly", 0, 0, 0, 0, 1, 1, {kLanguages, kFonts, kSummary}, {}},
};

constexpr int kPageButtons = 43;    // previous, next, cancel, release notes
constexpr int kSummaryButtons = 57; // previous, cancel, Install, release notes
} // namespace

class WizardAssemblyTest : public AppTest
{
protected:
    void TearDown() override
    {
        m_pWizard.reset();
        AppTest::TearDown();
    }

    // A product description with only the page switches of the assembly.
    VSetupProduct& MakeProduct(const SAssembly& assembly)
    {
        delete App().m_pProduct;
        App().m_pProduct = new VSetupProduct;
        VSetupProduct& product = *App().m_pProduct;
        product.m_bPageWelcome = assembly.bWelcome;
        product.m_bPageLicense = assembly.bLicense;
        product.m_bPageInstallType = assembly.bSetupType;
        product.m_bPageComponents = assembly.bComponents;
        product.m_bPageDictionary = assembly.bLanguages;
        product.m_bPageFonts = assembly.bFonts;
        return product;
    }

    CTavikWizard& Create()
    {
        m_pWizard.reset(App().CreateWizard());
        return *m_pWizard;
    }

    std::unique_ptr<CTavikWizard> m_pWizard;
};

class PageAssemblyTest : public WizardAssemblyTest, public ::testing::WithParamInterface<SAssembly>
{
};

TEST_P(PageAssemblyTest, NumbersAndLinksTheEnabledPagesInOrder)
{
    const SAssembly& assembly = GetParam();
    VSetupProduct& product = MakeProduct(assembly);

    CTavikWizard& wizard = Create();

    const int nCount = static_cast<int>(assembly.aPages.size());
    ASSERT_EQ(wizard.getCount(), nCount);
    optionPage* pTypePage = nullptr;
    for (int n = 0; n < nCount; ++n)
    {
        SCOPED_TRACE(n);
        auto* pPage = qobject_cast<CWizardPage*>(wizard.getPage(n));
        ASSERT_NE(pPage, nullptr);
        const bool bSummary = n == nCount - 1;
        EXPECT_STREQ(pPage->metaObject()->className(), assembly.aPages[n].szClass);
        EXPECT_EQ(pPage->m_strTitle, QString(assembly.aPages[n].szTitle));
        EXPECT_EQ(pPage->m_nPage, n);
        EXPECT_EQ(pPage->m_nPrevPage, n - 1);
        EXPECT_EQ(pPage->m_nNextPage, bSummary ? -1 : n + 1);
        EXPECT_EQ(pPage->m_bFinal, bSummary);
        EXPECT_TRUE(pPage->m_strImage.isEmpty());
        EXPECT_TRUE(pPage->m_bLeave);
        EXPECT_EQ(pPage->m_pProduct, &product);
        EXPECT_EQ(pPage->parentWidget(), &wizard);
        EXPECT_EQ(wizard.getPageAttribute(n), bSummary ? kSummaryButtons : kPageButtons);
        if (auto* pOption = qobject_cast<optionPage*>(pPage))
            pTypePage = pOption;
    }

    if (assembly.anTypeNext.empty())
    {
        EXPECT_EQ(pTypePage, nullptr);
        return;
    }
    ASSERT_NE(pTypePage, nullptr);
    EXPECT_EQ(std::vector<int>(std::begin(pTypePage->m_anTypeNextPage), std::end(pTypePage->m_anTypeNextPage)),
              assembly.anTypeNext);
}

INSTANTIATE_TEST_SUITE_P(Wizard, PageAssemblyTest, ::testing::ValuesIn(kaAssemblies),
                         [](const ::testing::TestParamInfo<SAssembly>& info)
                         { return std::string(info.param.szName); });

TEST_F(WizardAssemblyTest, FrameHasTheInstallersButtonsSizeAndCaption)
{
    MakeProduct(kaAssemblies[1]);

    CTavikWizard& wizard = Create();

    EXPECT_EQ(CSetupApp::mainWidget(), &wizard);
    EXPECT_EQ(wizard.parentWidget(), nullptr);
    EXPECT_FALSE(wizard.isVisible());
    EXPECT_EQ(wizard.windowTitle(), QString::fromUtf8("Tavik\u00ae Application Installer"));
    EXPECT_EQ(wizard.getWizardWidth(), 420);
    EXPECT_EQ(wizard.getWizardHeight(), 470);
    EXPECT_EQ(wizard.getReturnButton(), 2);
    EXPECT_EQ(wizard.m_pPrev->text(), QString("< &Previous"));
    EXPECT_EQ(wizard.m_pNext->text(), QString("&Next >"));
    EXPECT_EQ(wizard.m_pLast->text(), QString("&Install"));
    EXPECT_EQ(wizard.m_pCancel->text(), QString("&Cancel"));
    EXPECT_EQ(wizard.getCurrentPageIndex(), 0);

    // The frame's end reaches the application: a wizard left with Cancel
    // ends with the failure report, which ends the event loop.
    QTimer::singleShot(0, &wizard, [&wizard] { emit wizard.exit(0); });
    EXPECT_EQ(QApplication::exec(), 0);
    ASSERT_EQ(Boxes().Count(), 1);
    EXPECT_TRUE(Boxes().Last().strText.qstring().startsWith("The Setup Wizard did not complete the installation"));
    EXPECT_TRUE(LogHasLine("done: 0"));

    // The main window is gone with the frame, never left dangling.
    m_pWizard.reset();
    EXPECT_EQ(CSetupApp::mainWidget(), nullptr);
}

// The whole stage on the sample medium: the frame is shown with its first
// page, Next walks through every page the product enables, and Cancel on
// the summary ends the event loop with the failure report and 0.
TEST_F(WizardAssemblyTest, RunShowsEveryPageAndEndsAfterCancel)
{
    DistroAnswerer answerer;
    ASSERT_TRUE(RunChecks());
    ASSERT_EQ(answerer.Shown(), 1);
    const int nBoxesBefore = Boxes().Count();

    QStringList visited;
    QString strFirstShown;
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout,
                     [&]
                     {
                         auto* pWizard = qobject_cast<CTavikWizard*>(CSetupApp::mainWidget());
                         if (!pWizard || !pWizard->isVisible())
                             return;
                         auto* pPage = qobject_cast<CWizardPage*>(pWizard->getCurrentPage());
                         if (strFirstShown.isEmpty())
                             strFirstShown = pPage->metaObject()->className();
                         if (!visited.isEmpty() && visited.last() == pPage->metaObject()->className())
                             return;
                         visited << pPage->metaObject()->className();
                         // Custom leads through the components page; Typical
                         // would go straight to the summary.
                         if (auto* pOption = qobject_cast<optionPage*>(pPage))
                             pOption->RadioButton_4->click();
                         if (pPage->isFinalPage())
                         {
                             Boxes().Answer({0});
                             pWizard->m_pCancel->click();
                         }
                         else
                         {
                             pWizard->m_pNext->click();
                         }
                     });
    driver.start(20);
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [] { QApplication::exit(7); });
    watchdog.start(60000);

    const int nResult = App().RunWizard();

    EXPECT_EQ(nResult, 0) << "7: the run did not end within a minute";
    m_pWizard.reset(qobject_cast<CTavikWizard*>(CSetupApp::mainWidget()));
    EXPECT_EQ(strFirstShown, QString("welcomePage"));
    EXPECT_EQ(visited,
              QStringList({"welcomePage", "LicensePage", "optionPage", "CompPage", "LangPage", "FontsPage", "lastpg"}));
    ASSERT_NE(m_pWizard, nullptr);
    EXPECT_FALSE(m_pWizard->isVisible());
    // The confirmation, then the failure report.
    ASSERT_EQ(Boxes().Count(), nBoxesBefore + 2);
    EXPECT_TRUE(Boxes().Boxes()[nBoxesBefore].strText.qstring().startsWith("Setup has not completed yet."));
    EXPECT_TRUE(Boxes().Last().strText.qstring().startsWith("The Setup Wizard did not complete the installation"));
    EXPECT_TRUE(LogHasLine("done: 0"));
}
