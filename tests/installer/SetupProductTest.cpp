/*
 * Tests the product object that holds installer settings. The cases cover its defaults,
 * install-state clipping, choice of release notes and history key, error reporting through a box
 * or a log, admin component lists, and component selection and recovery marking through an
 * attached manager. They also cover finding a package file by pattern, writing the product file
 * back, and adjusting the install type against the global command-line options. Fixtures build a
 * manager with two components and one file element, a folder of package files, and product files
 * in a temporary folder. MessageBoxCatcher collects dialogs for inspection, and OptionsGuard is
 * held wherever gCommandLineInfo is changed.
 */
#include "SetupProduct.h"

#include "Component.h"
#include "ElemFunct.h"
#include "InstallerTestUtil.h"
#include "MessageBoxCatcher.h"
#include "PathUtil.h"
#include "SetupHeader.h"
#include "SetupManager.h"
#include "SystemPaths.h"
#include "TestFiles.h"
#include "VSetupElement.h"

#include <QDir>

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{
std::string Str(const CStringEx& str)
{
    return str.c_str();
}

std::vector<std::string> Items(const CStringArray& astr)
{
    std::vector<std::string> items;
    // Copies each string the array points to into a vector so whole lists compare in one
    // assertion.
    for (int i = 0; i < astr.count(); ++i)
        items.push_back(Str(*astr[i]));
    return items;
}

// The smallest product data file that reads without an error.
const char* const kValidProduct = "[UI]\nStrFile=Setup/s.str\n[Product]\nProductName=P\nDestination=/opt/p\n";
} // namespace

TEST(SetupProduct, NewObjectHoldsTheDefaults)
{
    VSetupProduct product;
    EXPECT_EQ(product.GetInstallState(), 2);
    EXPECT_EQ(product.GetInstallStateMask(), 1);
    EXPECT_EQ(product.GetDistribution(), 1);
    EXPECT_EQ(product.GetSetupType(), 0);
    EXPECT_EQ(product.GetReleaseNotes(), CStringEx(""));
    EXPECT_EQ(product.GetComponentManager(), nullptr);
    EXPECT_EQ(product.GetFontsDestination(), gSystemPaths.m_astrPath[ePathHome]);
    EXPECT_EQ(product.GetAddExecToSelfreg(), 1);
    EXPECT_EQ(product.GetFloppyInstallMode(), 2);
    EXPECT_EQ(product.GetSelectMode(), 2);
    EXPECT_EQ(product.GetResidualMode(), 2);
    EXPECT_EQ(product.GetOption1() + product.GetOption5() + product.GetOption7(), 3);
    EXPECT_EQ(product.m_ulSize1, 640000000ul);
    EXPECT_EQ(product.m_ulSize2, 720000ul);
    EXPECT_EQ(product.GetPackageManager(), CStringEx(""));
    // The package-manager string is empty but not null, and a product that has read nothing still
    // passes ValidateProduct.
    EXPECT_FALSE(product.GetPackageManager().isNull());
    for (double d : product.m_adDiskSpace)
        EXPECT_EQ(d, 0.0);
    EXPECT_EQ(product.m_astrPackages.count(), 0);
    EXPECT_TRUE(product.ValidateProduct());
    // The process-name probe names this test program.
    EXPECT_FALSE(product.m_strProcessName.IsEmpty());
}

// SetInstallState keeps the raw value, which GetInstallStateValue returns unchanged, while
// GetInstallState clips anything outside 0..2 to 3 (7 and -1 both give 3); the mask is 100, 10 and
// 1 for states 0, 1 and 2, and 3 otherwise.
TEST(SetupProduct, InstallStateQueries)
{
    struct Case
    {
        int nState, nClipped, nMask;
    };
    for (const Case& c : {Case{0, 0, 100}, Case{1, 1, 10}, Case{2, 2, 1}, Case{3, 3, 3}, Case{7, 3, 3}, Case{-1, 3, 3}})
    {
        VSetupProduct product;
        product.SetInstallState(c.nState);
        EXPECT_EQ(product.GetInstallState(), c.nClipped) << c.nState;
        EXPECT_EQ(product.GetInstallStateMask(), c.nMask) << c.nState;
        EXPECT_EQ(product.GetInstallStateValue(), c.nState);
    }
}

TEST(SetupProduct, ReleaseNotesAndHistoryKey)
{
    VSetupProduct product;
    product.m_strReleaseNotes = "Setup/relnotes.txt";
    EXPECT_EQ(product.GetReleaseNotes(), CStringEx("Setup/relnotes.txt"));
    // Install type 1 makes GetReleaseNotes return the admin notes field instead, which starts
    // empty.
    product.SetInstallType(1);
    EXPECT_EQ(product.GetReleaseNotes(), CStringEx("")); // the empty administrator name
    product.m_strAdminReleaseNotes = "Setup/admin.txt";
    EXPECT_EQ(product.GetReleaseNotes(), CStringEx("Setup/admin.txt"));

    product.SetProductName("Office");
    // The history key joins the name and the whole-number part of the version with "::": an empty
    // version gives "name::", "9.001" gives "name::9".
    EXPECT_EQ(product.GetHistoryKey(), CStringEx("Office::"));
    product.m_strVersion = "9.001";
    EXPECT_EQ(product.GetHistoryKey(), CStringEx("Office::9"));
    product.m_strVersion = "10";
    EXPECT_EQ(product.GetHistoryKey(), CStringEx("Office::10"));
}

TEST(SetupProduct, OptionListIsCopiedBothWays)
{
    VSetupProduct product;
    CStringArray astr;
    astr.Add(new CStringEx("a"));
    astr.Add(new CStringEx("b"));
    // SetOptionList copies the strings, so deleting the caller's array afterwards leaves the
    // product's list intact.
    product.SetOptionList(astr);
    astr.DeleteAll();
    astr.Add(new CStringEx("stale"));
    // GetOptionList clears its target first, as the "stale" entry does not survive, and hands out
    // copies that later edits do not reach.
    product.GetOptionList(astr);
    EXPECT_EQ(Items(astr), (std::vector<std::string>{"a", "b"}));
    *astr[0] = "changed";
    CStringArray astrAgain;
    product.GetOptionList(astrAgain);
    EXPECT_EQ(Items(astrAgain), (std::vector<std::string>{"a", "b"}));
}

TEST(SetupProduct, ReportErrorShowsABoxUnlessSilentWithALog)
{
    TestFolder folder;
    // The log threshold is level 2, so a message of level 1 stays out of it and level 2 is
    // written.
    VSetupLog log(folder.Path("report.log").c_str());
    log.SetLevel(2);

    struct Case
    {
        const char* szName;
        int bSilent;
        bool bWithLog;
        int nLevel;
        bool bBox, bLogged;
        int nSuccessAfter;
    };
    // A box appears unless the call is silent and has a log; a silent call with a log writes the
    // message only at or above the threshold, and only that write clears the success flag.
    const Case cases[] = {
        {"not silent", 0, true, 5, true, false, 1},
        {"silent without a log", 1, false, 5, true, false, 1},
        {"silent, level below the threshold", 1, true, 1, false, false, 1},
        {"silent, level at the threshold", 1, true, 2, false, true, 0},
    };
    for (const Case& c : cases)
    {
        ::unlink(folder.Path("report.log").c_str());
        MessageBoxCatcher boxes;
        VSetupProduct product;
        product.SetSuccess(1);
        product.ReportError("Something failed", c.bSilent, c.bWithLog ? &log : nullptr, c.nLevel);
        ASSERT_EQ(boxes.Count(), c.bBox ? 1 : 0) << c.szName;
        if (c.bBox)
        {
            EXPECT_EQ(boxes.Last().strText, CStringEx("Something failed"));
            EXPECT_EQ(boxes.Last().nIcon, QMessageBox::Critical);
            EXPECT_EQ(boxes.Last().nButtonCount, 1);
        }
        EXPECT_EQ(ReadBytes(folder.Path("report.log")), c.bLogged ? "Something failed\n" : "<missing>") << c.szName;
        EXPECT_EQ(product.GetSuccess(), c.nSuccessAfter) << c.szName;
    }
}

// ReadAdminComponents replaces earlier entries. A missing section or empty value yields one empty
// item, items are trimmed of spaces, and empty items are kept, trailing ones included.
TEST(SetupProduct, AdminComponentsList)
{
    TestFolder folder;
    const struct
    {
        const char* szSection;
        std::vector<std::string> expected;
    } cases[] = {
        {"", {""}},
        {"[AdminComponents]\nComponents=\n", {""}},
        {"[AdminComponents]\nComponents=Writer\n", {"Writer"}},
        {"[AdminComponents]\nComponents=Writer , Sheets,,\n", {"Writer", "Sheets", "", ""}},
    };
    for (const auto& c : cases)
    {
        MessageBoxCatcher boxes;
        VSetupProduct product;
        product.ReadProduct(folder.Write("project.tsw", std::string(kValidProduct) + c.szSection).c_str());
        // This entry is added before reading so the expectations show it is dropped.
        product.m_astrAdminComponents.Add(new CStringEx("earlier"));
        EXPECT_TRUE(product.ReadAdminComponents());
        EXPECT_EQ(Items(product.m_astrAdminComponents), c.expected) << c.szSection;
    }
}

// Without a manager, SelectAdminComponents does nothing and MarkRecoveryElements returns false,
// both with no recovery data and with a loaded section.
TEST(SetupProduct, SelectAndMarkNeedAManager)
{
    VSetupProduct product;
    product.m_astrSelectedComponents.Add(new CStringEx("Writer"));
    product.SelectAdminComponents();              // no manager: nothing to do, no crash
    EXPECT_FALSE(product.MarkRecoveryElements()); // no recovery data loaded

    TestFolder folder;
    product.m_dataRecover.Load(folder.Write("recover.tsw", "[RecoveryElements]\n,<S>,a,<D>,a\n").c_str(), FALSE);
    EXPECT_FALSE(product.MarkRecoveryElements()); // a section, but nothing to look the elements up in
}

class ProductWithManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const char* szLine :
             {"Writer,000,<D>,0,0,1111,10,Writer,,,,,,1,1.0,4,", "Sheets,000,<D>,0,0,1111,10,Sheets,,,,,,1,1.0,4,"})
            ASSERT_NE(m_manager.AddComponent(szLine, 1, TRUE, FALSE), nullptr);
        CStringEx strLine = m_strFileLine.c_str();
        // The file element belongs to the first component; its line is reused in
        // MarksTheRecoveryElementsFound as the recovery key.
        m_pElement = m_manager.AddElement(strLine, eFile, 1, TRUE, FALSE);
        ASSERT_NE(m_pElement, nullptr);
    }

    const std::string m_strFileLine = "Writer,<S>,w.txt,<D>,w.txt,10,,0,1111,0,|||0,1,1,1,,0,0,0";
    VSetupManager m_manager;
    VSetupElement* m_pElement = nullptr;
    VSetupProduct m_product;
};

TEST_F(ProductWithManagerTest, SettingTheManagerEnablesItsCommandQueue)
{
    RemoteSetupManager* pQueue = m_manager.GetRemoteSetupManager();
    EXPECT_EQ(pQueue->m_bEnabled, 0);
    // Attaching a manager enables its remote command queue and points the queue back at this
    // product and manager.
    m_product.SetComponentManager(&m_manager);
    EXPECT_EQ(m_product.GetComponentManager(), &m_manager);
    EXPECT_EQ(pQueue->m_bEnabled, 1);
    EXPECT_EQ(pQueue->m_pProduct, &m_product);
    EXPECT_EQ(pQueue->m_pManager, &m_manager);
}

TEST_F(ProductWithManagerTest, SelectsTheListedComponentsThatExist)
{
    m_product.SetComponentManager(&m_manager);
    for (const char* szName : {"Missing", "Sheets", "writer"})
        m_product.m_astrSelectedComponents.Add(new CStringEx(szName));
    // Selection changes the custom state of the named components only; "Missing" is skipped
    // without error.
    ASSERT_EQ(m_manager.FindComponent("Sheets")->m_anState[eCustomState], eUnselected);
    m_product.SelectAdminComponents();
    EXPECT_EQ(m_manager.FindComponent("Sheets")->m_anState[eCustomState], eSelected);
    EXPECT_EQ(m_manager.FindComponent("Writer")->m_anState[eCustomState], eUnselected); // names compare exactly
}

TEST_F(ProductWithManagerTest, MarksTheRecoveryElementsFound)
{
    m_product.SetComponentManager(&m_manager);
    TestFolder folder;
    // The key is the file line from its first comma on, i.e. the element line without its
    // component name, which is the form recovery lines take.
    const std::string strKey = m_strFileLine.substr(m_strFileLine.find(','));
    m_product.m_dataRecover.Load(
        folder.Write("recover.tsw", "[RecoveryElements]\n,<S>,other,<D>,other\n" + strKey + "\n").c_str(), FALSE);
    // The "other" line matches no element and the key line matches the one file element, so the
    // call succeeds and marks only that element.
    EXPECT_TRUE(m_product.MarkRecoveryElements());
    EXPECT_EQ(m_pElement->m_bRecover, 1);
}

class FindPackagePatternTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_strDir = m_folder.Path("dists/redhat/i386");
        ASSERT_TRUE(QDir().mkpath(m_strDir.c_str()));
        // Three "foo-" packages, a "foobar" package the "-2*" pattern cannot reach, and a
        // directory named like a match.
        for (const char* szName : {"foo-2.1-1.i386.rpm", "foo-2.0-1.i386.rpm", "foo-1.9-1.i386.rpm", "foobar-2.5.rpm"})
            WriteBytes(m_strDir + "/" + szName, "rpm");
        ASSERT_TRUE(QDir().mkpath((m_strDir + "/foo-2.dir.rpm").c_str()));
    }

    TestFolder m_folder;
    std::string m_strDir;
    VSetupProduct m_product;
};

TEST_F(FindPackagePatternTest, FirstMatchInSortedOrder)
{
    const CStringEx strBefore = GetCurrentDir();
    const std::string strPrefix = m_strDir + "/foo";
    // The prefix splits into folder and name start; the listing of "foo-2*.rpm" sorted gives
    // "foo-2.0-1.i386.rpm" first, and the result is that name with the "foo" start removed.
    EXPECT_EQ(m_product.FindPackagePattern(strPrefix.c_str(), "-2*.rpm"), CStringEx("-2.0-1.i386.rpm"));
    EXPECT_EQ(m_product.m_strPackageFile, CStringEx("-2.0-1.i386.rpm"));
    EXPECT_EQ(GetCurrentDir(), strBefore);
    // The log holds the listing command, run with names relative to the package folder, and the
    // chosen pattern; the working directory is restored afterwards.
    EXPECT_EQ(m_folder.LogText(), "ls foo-2*.rpm 2>> " + m_folder.Log() + "\n--Pattern to be used :-2.0-1.i386.rpm\n");
}

TEST_F(FindPackagePatternTest, NoMatchGivesEmpty)
{
    const CStringEx strBefore = GetCurrentDir();
    m_product.m_strPackageFile = "earlier";
    // With no match the result is empty and an earlier m_strPackageFile is cleared; the listing's
    // error output goes to the log.
    EXPECT_EQ(m_product.FindPackagePattern((m_strDir + "/bar").c_str(), "_*.deb"), CStringEx(""));
    EXPECT_EQ(m_product.m_strPackageFile, CStringEx(""));
    EXPECT_EQ(GetCurrentDir(), strBefore);
    const std::string strLog = m_folder.LogText();
    EXPECT_NE(strLog.find("ls bar_*.deb 2>> "), std::string::npos);
    EXPECT_NE(strLog.find("\nls: "), std::string::npos);
    EXPECT_NE(strLog.find("--Pattern to be used :\n"), std::string::npos);
}

TEST_F(FindPackagePatternTest, NamesThatCouldMisleadAListingAreNotFound)
{
    WriteBytes(m_strDir + "/-rf.rpm", "rpm");
    const struct
    {
        std::string strPrefix;
        const char* szPattern;
    } cases[] = {
        {m_strDir + "/", "-rf.rpm"},     // would read as options
        {m_strDir + "/foo", "/../foo*"}, // climbs out of the folder
        {m_strDir + "/", ""},            // no name at all
        {m_folder.Path("missing/foo"), "-2*.rpm"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(m_product.FindPackagePattern(c.strPrefix.c_str(), c.szPattern), CStringEx(""))
            << c.strPrefix << c.szPattern;
    }
}

TEST_F(FindPackagePatternTest, BareNameIsLookedUpInTheWorkingDirectory)
{
    const CStringEx strBefore = GetCurrentDir();
    ASSERT_TRUE(ChangeDir(m_strDir.c_str()));
    // A prefix without a slash is looked up in the working directory; an empty prefix returns the
    // whole file name.
    EXPECT_EQ(m_product.FindPackagePattern("foo", "-2*.rpm"), CStringEx("-2.0-1.i386.rpm"));
    // With no prefix at all the result is the whole name.
    EXPECT_EQ(m_product.FindPackagePattern("", "foo-2*.rpm"), CStringEx("foo-2.0-1.i386.rpm"));
    // Restores the working directory changed above so later tests are unaffected.
    ChangeDir(strBefore.c_str());
}

class WriteProductTest : public ::testing::Test
{
protected:
    // Loads a product file with these pages, writes it back with the
    // residual mode and reads the written file again.
    void WriteWithMode(int nResidualMode, VSetupProductData& written)
    {
        const std::string strFile = m_folder.Write(
            "project.tsw", "[Product]\nInstallType=0\n[UI]\nPages=welcome,WSResidual,license\n[PageDictionary]\n");
        VSetupProduct product;
        product.m_dataProduct.Load(strFile.c_str(), FALSE);
        product.SetResidualMode(nResidualMode);
        product.SetDefaultLanguage("Deutsch");
        EXPECT_TRUE(product.WriteProduct(strFile.c_str()));
        written.Load(strFile.c_str(), FALSE);
    }

    static std::string Value(VSetupProductData& data, const char* szSection, const char* szKey)
    {
        CStringEx strValue;
        return data.GetValue(strValue, szSection, szKey) ? Str(strValue) : "<none>";
    }

    TestFolder m_folder;
};

// The install type is always written as 2, whatever the file held. Mode 0 writes Residual=1 and
// mode 1 writes Residual=0, and both upper-case the page list and blank the WSResidual slot. Mode
// 2 writes 0 and keeps the pages, and mode 5 writes no Residual key and keeps the pages.
TEST_F(WriteProductTest, ResidualModeDecidesResidualAndPages)
{
    const struct
    {
        int nMode;
        const char* szResidual;
        const char* szPages;
    } cases[] = {
        {0, "1", "WELCOME,,LICENSE"},
        {1, "0", "WELCOME,,LICENSE"},
        {2, "0", "welcome,WSResidual,license"},
        {5, "<none>", "welcome,WSResidual,license"},
    };
    for (const auto& c : cases)
    {
        VSetupProductData written;
        WriteWithMode(c.nMode, written);
        EXPECT_EQ(Value(written, "Product", "InstallType"), "2") << c.nMode;
        EXPECT_EQ(Value(written, "Product", "Residual"), c.szResidual) << c.nMode;
        EXPECT_EQ(Value(written, "UI", "Pages"), c.szPages) << c.nMode;
        EXPECT_EQ(Value(written, "PageDictionary", "DefaultLanguage"), "Deutsch") << c.nMode;
    }
}

TEST_F(WriteProductTest, WrittenFileCarriesAValidHeader)
{
    VSetupProductData written;
    WriteWithMode(2, written);
    CSetupHeader header;
    header.m_strDataFileName = m_folder.Path("project.tsw").c_str();
    // A header read of the written file returning 0 shows WriteProduct wrote a header the reader
    // accepts.
    EXPECT_EQ(header.Read(1, 1), 0);
}

TEST_F(WriteProductTest, KeepsTheModeAndReplacesALinkInsteadOfWritingThroughIt)
{
    const std::string strFile = m_folder.Write("project.tsw", "[Product]\n");
    ASSERT_EQ(chmod(strFile.c_str(), 0640), 0);
    VSetupProduct product;
    ASSERT_TRUE(product.WriteProduct(strFile.c_str()));
    // Rewriting keeps the file's existing 0640 permissions.
    EXPECT_EQ(ModeOf(strFile), 0640);

    const std::string strTarget = m_folder.Write("elsewhere.txt", "keep me");
    const std::string strLink = m_folder.Path("linked.tsw");
    ASSERT_EQ(symlink(strTarget.c_str(), strLink.c_str()), 0);
    // Writing to a symbolic link replaces the link with a regular file and leaves its target
    // unchanged.
    ASSERT_TRUE(product.WriteProduct(strLink.c_str()));
    EXPECT_EQ(ReadBytes(strTarget), "keep me");
    struct stat st;
    ASSERT_EQ(lstat(strLink.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_NE(ModeOf(strLink) & 0002, 0002); // never made world-writable
}

TEST_F(WriteProductTest, FailsWhenTheFolderIsMissing)
{
    VSetupProduct product;
    EXPECT_FALSE(product.WriteProduct(m_folder.Path("missing/project.tsw").c_str()));
    // The values stay set in the loaded file.
    CStringEx strValue;
    // The write fails, yet the new install type is already stored in the loaded product data.
    EXPECT_TRUE(product.m_dataProduct.GetValue(strValue, "Product", "InstallType"));
    EXPECT_EQ(strValue, CStringEx("2"));
}

TEST(SetupProduct, AdjustInstallType)
{
    struct Case
    {
        const char* szName;
        int nInstallType, bAdmin, bFloppy, nFloppyMode;
        int nTypeAfter, bAdminAfter, bTypeFourAfter, bNoRebootAfter;
        bool bAdminDestination;
    };
    // Types 3 and 4 fall back to 0 with admin off, and 4 also sets no-reboot. Type 0 becomes 1
    // under admin, or under floppy with mode 2, and type 1 turns admin on. An admin result copies
    // the destination into the admin destination and clears the type-four flag, as the floppy flag
    // does in either mode.
    const Case cases[] = {
        {"type 4", 4, 1, 0, 2, 0, 0, 1, 1, false}, {"type 3", 3, 1, 0, 2, 0, 0, 1, 0, false},
        {"type 2", 2, 1, 0, 2, 2, 0, 1, 0, false}, {"type 0 with admin", 0, 1, 0, 2, 1, 1, 0, 0, true},
        {"type 1", 1, 0, 0, 2, 1, 1, 0, 0, true},  {"type 0 plain", 0, 0, 0, 2, 0, 0, 1, 0, false},
        {"floppy", 0, 0, 1, 2, 1, 1, 0, 0, true},  {"floppy, normal install mode", 0, 0, 1, 1, 0, 0, 0, 0, false},
    };
    for (const Case& c : cases)
    {
        OptionsGuard guard;
        gCommandLineInfo.m_bAdmin = c.bAdmin;
        gCommandLineInfo.m_bFloppy = c.bFloppy;
        gCommandLineInfo.m_bInstallTypeFour = 1;
        gCommandLineInfo.m_bNoReboot = 0;
        gCommandLineInfo.m_bNoCopy = 1;
        VSetupProduct product;
        product.SetInstallType(c.nInstallType);
        product.SetFloppyInstallMode(c.nFloppyMode);
        product.SetDestination("/opt/office");
        product.SetResidual(1);
        product.m_bPageShortcutFolder = product.m_bPageWorkspace = 1;
        EXPECT_TRUE(product.AdjustInstallType());
        EXPECT_EQ(product.GetInstallType(), c.nTypeAfter) << c.szName;
        EXPECT_EQ(gCommandLineInfo.m_bAdmin, c.bAdminAfter) << c.szName;
        // Residual is cleared for types 0 and 1 when admin, floppy or type 1 applies, e.g.
        // "floppy, normal install mode" clears it though the type stays 0.
        const bool bChanged = c.nInstallType < 2 && (c.bAdmin || c.bFloppy || c.nInstallType == 1);
        EXPECT_EQ(gCommandLineInfo.m_bInstallTypeFour, c.bTypeFourAfter) << c.szName;
        EXPECT_EQ(gCommandLineInfo.m_bNoReboot, c.bNoRebootAfter) << c.szName;
        EXPECT_EQ(product.GetResidual(), bChanged ? 0 : 1) << c.szName;
        EXPECT_EQ(product.m_bPageWorkspace, c.bFloppy ? 0 : 1) << c.szName;
        EXPECT_EQ(product.GetAdminDestination(), CStringEx(c.bAdminDestination ? "/opt/office" : "")) << c.szName;
        // The product takes m_bNoCopy from the global options in every case.
        EXPECT_EQ(product.m_bNoCopy, 1);
    }
}

TEST(SetupProduct, AdminDestinationOfARootPathLiesBelowTheLibraryFolder)
{
    OptionsGuard guard;
    VSetupProduct product;
    product.SetInstallType(1);
    product.SetDestination("/");
    product.AdjustInstallType();
    // For a destination of "/", the admin destination is the cleaned library path joined with "/".
    EXPECT_EQ(product.GetAdminDestination(), JoinPath(CleanPath(gSystemPaths.m_astrPath[ePathLib]), "/", TRUE));
}
