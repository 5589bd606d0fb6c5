// Reading the product data file into the product description: the sample
// medium's file key by key, the errors of the required keys, and the
// reading rules on small files.
#include "InstallerTestUtil.h"
#include "MessageBoxCatcher.h"
#include "PathUtil.h"
#include "SetupProduct.h"
#include "StringTable.h"
#include "SystemPaths.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
// The string is copied through c_str, so EXPECT_EQ can compare it and print it.
std::string Str(const CStringEx& str)
{
    return str.c_str();
}

// Entries are joined with '|' and no separator at the end, so empty entries stay visible: a, b,
// "", c gives "a|b||c". An empty array gives "".
std::string Joined(const CStringArray& astr)
{
    std::string str;
    for (int i = 0; i < astr.count(); ++i)
        str += (i ? "|" : "") + Str(*astr[i]);
    return str;
}

// The sample file is taken from the source tree by absolute path, so these tests do not depend on
// the working directory.
std::string SampleProductFile()
{
    return std::string(MEDIUM_SOURCE_DIR) + "/Setup/project.tsw";
}

// This is the smallest file the tests let ReadProduct accept: a StrFile in [UI], plus a
// ProductName and a Destination in [Product]. Keys appended without a new header fall under
// [Product].
const char* const kValidProduct = "[UI]\nStrFile=Setup/s.str\n[Product]\nProductName=P\nDestination=/opt/p\n";
} // namespace

// The sample medium's file is read once, and each value is checked in turn. No message box may
// appear.
TEST(ProductDataFile, SampleMediumYieldsEveryKey)
{
    OptionsGuard guard;
    MessageBoxCatcher boxes;
    VSetupProduct product;
    ASSERT_TRUE(product.ReadProduct(SampleProductFile().c_str()));
    EXPECT_EQ(boxes.Count(), 0);

    using P = const VSetupProduct&;
    // The expected CustomCode path is the file's value joined to the program directory, so it
    // follows this machine's system paths.
    const CStringEx strProgramDir = gSystemPaths.m_astrPath[ePathProgramDir];
    const struct
    {
        const char* szKey;
        std::function<std::string(P)> value;
        std::string strExpected;
    } cases[] = {
        {"Product Key", [](P p) { return Str(p.GetProductKey()); }, "SOFTWARE/Tavik/Sample Office/2.0"},
        {"(key name)", [](P p) { return Str(p.GetProductKeyName()); }, "Sample Office"},
        {"OEMRebootKey", [](P p) { return Str(p.m_strOEMRebootKey); }, "SampleOfficeReboot"},
        {"StrFile", [](P p) { return Str(p.GetStringFile()); }, "Setup/tavik.str"},
        {"CustomCode", [](P p) { return Str(p.GetCustomCode()); },
         Str(JoinPath(strProgramDir, "Setup/customcode.txt", TRUE))},
        {"ProductName", [](P p) { return Str(p.GetProductName()); }, "Tavik Sample Office"},
        {"ProductDisplayName", [](P p) { return Str(p.GetProductDisplayName()); }, "Tavik Sample Office 2"},
        {"FontsDestination", [](P p) { return Str(p.GetFontsDestination()); }, "/opt/tavik-sample/fonts"},
        {"AdminReleaseNotes", [](P p) { return Str(p.m_strAdminReleaseNotes); }, "Setup/relnotes.txt"},
        {"ReleaseNotes", [](P p) { return Str(p.GetReleaseNotes()); }, "Setup/relnotes.txt"},
        {"Registration Program", [](P p) { return Str(p.m_strRegistrationProgram); }, "Setup/register.txt"},
        {"Billboard Script", [](P p) { return Str(p.m_strBillboardScript); }, "Setup/Zepha9.bil"},
        {"Loader", [](P p) { return Str(p.m_strLoader); }, "install"},
        {"Final Text", [](P p) { return Str(p.m_strFinalText); }, "Thank you for trying the sample office."},
        {"Available Locale", [](P p) { return Str(p.m_strAvailableLocale); }, "en_GB,de_DE,fr_FR"},
        {"Default Locale", [](P p) { return Str(p.m_strDefaultLocale); }, "en_GB"},
        {"Force Locale", [](P p) { return Str(p.m_strForceLocale); }, "en_GB"},
        {"DefaultLanguage", [](P p) { return Str(p.GetDefaultLanguage()); }, "English"},
        {"(default-language tag)", [](P) { return Str(gStringTable.m_strDefaultLanguage); }, "English"},
        {"Charset", [](P p) { return Str(p.m_strCharset); }, "ISO-8859-1"},
        {"FontName", [](P p) { return Str(p.m_strFontName); }, "Helvetica"},
        {"FORCEREBOOT", [](P p) { return std::to_string(p.GetForceReboot()); }, "0"},
        {"Add Exec to Selfreg", [](P p) { return std::to_string(p.GetAddExecToSelfreg()); }, "1"},
        {"Residual", [](P p) { return std::to_string(p.GetResidual()); }, "0"},
        {"InstallType", [](P p) { return std::to_string(p.GetInstallType()); }, "0"},
        {"TypicalPackages", [](P p) { return Joined(p.m_astrPackages); },
         "tavik-sample-base|tavik-sample-writer|tavik-sample-runtime-glibc2."},
        {"TypicalDistros", [](P p) { return Joined(p.m_astrDistros); }, "7|7|7"},
        {"NoDest", [](P p) { return std::to_string(p.GetNoDest()); }, "0"},
        {"Destination", [](P p) { return Str(p.GetDestination()); }, "/usr/lib/tavik-sample"},
        {"ShortcutFolder", [](P p) { return Str(p.GetShortcutFolder()); }, "Tavik Sample Office"},
        {"Pages", [](P p) { return Str(p.m_strPages); },
         "WELCOME,LICENSE,USER,INSTALLTYPE,COMPONENTS,DICTIONARY,FONTS"},
        {"(page flags)",
         [](P p)
         {
             // The page flags are given as one digit each, in a fixed order. "1110110110000000000"
             // reads: Welcome, License, User 1; UserExtended 0; InstallType, Components 1; Filters
             // 0; Fonts, Dictionary 1; all the rest 0.
             std::string str;
             for (int b : {p.m_bPageWelcome, p.m_bPageLicense, p.m_bPageUser, p.m_bPageUserExtended,
                           p.m_bPageInstallType, p.m_bPageComponents, p.m_bPageFilters, p.m_bPageFonts,
                           p.m_bPageDictionary, p.m_bPageColorProfiles, p.m_bPageNetAdminOptions, p.m_bPageWSResidual,
                           p.m_bPageDestination, p.m_bPageCompDestination, p.m_bPageShortcutFolder, p.m_bPageTempPath,
                           p.m_bPageWorkspace, p.m_bPageDCameras, p.m_bShowDestination})
                 str += std::to_string(b);
             return str;
         },
         "1110110110000000000"},
        {"Version", [](P p) { return Str(p.GetVersion()); }, "2.0.1"},
        {"BoxRegName", [](P p) { return Str(p.GetBoxRegName()); }, "TavikSampleBox"},
        {"UNCPath", [](P p) { return std::to_string(p.GetUNCPath()); }, "0"},
        {"(history key)", [](P p) { return Str(p.GetHistoryKey()); }, "Tavik Sample Office::2"},
    };
    // Each failure prints its key, so a mismatch names its case.
    for (const auto& c : cases)
        EXPECT_EQ(c.value(product), c.strExpected) << c.szKey;
}

TEST(ProductDataFile, EachSetupTypeReadsItsOwnPackageLists)
{
    OptionsGuard guard;
    // Types 0 to 4 each read their own lists. For type 4 the file has none, so both lists come out
    // empty.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"tavik-sample-base|tavik-sample-writer|tavik-sample-runtime-glibc2.", "7|7|7"},
        {"tavik-sample-base|tavik-sample-writer|tavik-sample-sheets", "7|7|7"},
        {"tavik-sample-base|tavik-sample-debhelp", "7|2"},
        {"tavik-sample-base|tavik-sample-writer|tavik-sample-sheets|tavik-sample-debhelp", "7|7|7|2"},
        {"", ""},
    };
    for (int nType = 0; nType <= 4; ++nType)
    {
        VSetupProduct product;
        // The "earlier" entry is absent from every expected list, which shows that reading
        // replaces the lists rather than appending to them.
        product.m_astrPackages.Add(new CStringEx("earlier"));
        product.SetSetupType(nType);
        // The setup type must be set before ReadProduct, which picks the package lists for the
        // type it finds.
        ASSERT_TRUE(product.ReadProduct(SampleProductFile().c_str()));
        EXPECT_EQ(Joined(product.m_astrPackages), expected[nType].first) << nType;
        EXPECT_EQ(Joined(product.m_astrDistros), expected[nType].second) << nType;
    }
}

// Each bad file must fail with exactly one critical box. The empty-StrFile case also has no
// ProductName yet reports StrFile, so StrFile is checked before the product name.
TEST(ProductDataFile, MissingOrBadRequiredKeysAreReported)
{
    OptionsGuard guard;
    TestFolder folder;
    // The StrFile message names the path exactly as it was passed to ReadProduct.
    const std::string strFile = folder.Path("project.tsw");
    const struct
    {
        const char* szName;
        std::string strText;
        std::string strMessage;
    } cases[] = {
        {"no UI section", "[Product]\nProductName=P\nDestination=/opt/p\n", "StrFile not defined in: " + strFile},
        {"empty StrFile", "[UI]\nStrFile=\n[Product]\nDestination=/opt/p\n", "StrFile not defined in: " + strFile},
        {"StrFile in another section", "[Product]\nStrFile=s.str\nProductName=P\n",
         "StrFile not defined in: " + strFile},
        {"no product name", "[UI]\nStrFile=s\n[Product]\nDestination=/opt/p\n",
         "No product name defined in the Product data File"},
        {"install type 5", std::string(kValidProduct) + "InstallType=5\n",
         "INSTALLTYPE can only be between 0 and 3.\nChange Setup data file."},
        {"install type -1", std::string(kValidProduct) + "InstallType=-1\n",
         "INSTALLTYPE can only be between 0 and 3.\nChange Setup data file."},
        {"install type too large for an int", std::string(kValidProduct) + "InstallType=4294967296\n",
         "INSTALLTYPE can only be between 0 and 3.\nChange Setup data file."},
        {"no destination", "[UI]\nStrFile=s\n[Product]\nProductName=P\n",
         "No PRODUCT DESTINATION PATH defined in the Product data File"},
        {"blank destination", "[UI]\nStrFile=s\n[Product]\nProductName=P\nDestination=   \n",
         "No PRODUCT DESTINATION PATH defined in the Product data File"},
        {"missing file", "", "StrFile not defined in: " + strFile},
    };
    for (const auto& c : cases)
    {
        // The file is removed before each case, so the last case, whose text is empty, finds no
        // file at all.
        std::remove(strFile.c_str());
        if (!c.strText.empty())
            folder.Write("project.tsw", c.strText);
        MessageBoxCatcher boxes;
        VSetupProduct product;
        EXPECT_FALSE(product.ReadProduct(strFile.c_str())) << c.szName;
        ASSERT_EQ(boxes.Count(), 1) << c.szName;
        EXPECT_EQ(Str(boxes.Last().strText), c.strMessage) << c.szName;
        EXPECT_EQ(boxes.Last().nIcon, QMessageBox::Critical) << c.szName;
    }
    // In the default mode nothing goes to the log.
    EXPECT_EQ(folder.LogText(), "<missing>");
}

// The value is stored before the range check fails, so GetInstallType returns it even though
// ReadProduct returned false. 4294967296 and its negative come out as the 32-bit bounds.
TEST(ProductDataFile, InstallTypeOutOfRangeStaysStored)
{
    OptionsGuard guard;
    TestFolder folder;
    const struct
    {
        const char* szValue;
        int nStored;
    } cases[] = {
        {"5", 5},
        {"-1", -1},
        {"4294967296", 2147483647}, // beyond a 32-bit long: its largest value
        {"-4294967296", -2147483647 - 1},
    };
    for (const auto& c : cases)
    {
        MessageBoxCatcher boxes;
        VSetupProduct product;
        EXPECT_FALSE(product.ReadProduct(
            folder.Write("project.tsw", std::string(kValidProduct) + "InstallType=" + c.szValue + "\n").c_str()));
        EXPECT_EQ(boxes.Count(), 1) << c.szValue;
        EXPECT_EQ(product.GetInstallType(), c.nStored) << c.szValue;
    }
}

TEST(ProductDataFile, SilentModeLogsTheErrorInstead)
{
    OptionsGuard guard;
    TestFolder folder;
    // In silent mode the error is written to the log as one line instead of a box. The success
    // flag, set to 1 before the read, ends as 0.
    gCommandLineInfo.m_bSilent = 1;
    MessageBoxCatcher boxes;
    VSetupProduct product;
    product.SetSuccess(1);
    EXPECT_FALSE(product.ReadProduct(folder.Write("project.tsw", "[UI]\nStrFile=s\n").c_str()));
    EXPECT_EQ(boxes.Count(), 0);
    EXPECT_EQ(folder.LogText(), "No product name defined in the Product data File\n");
    EXPECT_EQ(product.GetSuccess(), 0);
}

TEST(ProductDataFile, ReadingRules)
{
    OptionsGuard guard;
    TestFolder folder;
    using P = const VSetupProduct&;
    const struct
    {
        const char* szName;
        std::string strExtra; // appended to a valid file
        std::function<std::string(P)> value;
        std::string strExpected;
    } cases[] = {
        {"display name defaults to the name", "", [](P p) { return Str(p.GetProductDisplayName()); }, "P"},
        {"install type 4 is accepted", "InstallType=4\n", [](P p) { return std::to_string(p.GetInstallType()); }, "4"},
        {"install type abc reads 0", "InstallType=abc\n", [](P p) { return std::to_string(p.GetInstallType()); }, "0"},
        {"install type with blanks and sign", "InstallType= +3x\n",
         [](P p) { return std::to_string(p.GetInstallType()); }, "3"},
        {"FORCEREBOOT yes", "FORCEREBOOT=yes\n", [](P p) { return std::to_string(p.GetForceReboot()); }, "0"},
        {"FORCEREBOOT 1", "FORCEREBOOT=1\n", [](P p) { return std::to_string(p.GetForceReboot()); }, "1"},
        {"Residual 01", "Residual=01\n", [](P p) { return std::to_string(p.GetResidual()); }, "1"},
        {"Add Exec to Selfreg empty", "Add Exec to Selfreg=\n",
         [](P p) { return std::to_string(p.GetAddExecToSelfreg()); }, "0"},
        {"Add Exec to Selfreg no", "Add Exec to Selfreg=no\n",
         [](P p) { return std::to_string(p.GetAddExecToSelfreg()); }, "0"},
        {"Add Exec to Selfreg missing", "", [](P p) { return std::to_string(p.GetAddExecToSelfreg()); }, "1"},
        {"Add Exec to Selfreg 2", "Add Exec to Selfreg=2\n",
         [](P p) { return std::to_string(p.GetAddExecToSelfreg()); }, "1"},
        {"NoDest 1", "NoDest=1\n", [](P p) { return std::to_string(p.GetNoDest()); }, "1"},
        {"FontsDestination missing", "", [](P p) { return Str(p.GetFontsDestination()); }, ""},
        {"key without the vendor prefix", "Product Key=SOFTWARE\\Other\\Office\n",
         [](P p) { return Str(p.GetProductKeyName()) + "|" + Str(p.GetProductKey()); }, "|SOFTWARE/Other/Office"},
        {"key name without a further part", "Product Key=software\\tavik\\Office\n",
         [](P p) { return Str(p.GetProductKeyName()); }, "Office"},
        {"typical packages", "[PageInstallType]\nTypicalPackages=a, b,,c\nTypicalDistros=2\n",
         [](P p) { return Joined(p.m_astrPackages) + "/" + Joined(p.m_astrDistros); }, "a|b||c/2"},
        {"UNCPath beyond a 32-bit long", "[PageNetAdminOptions]\nUNCPath=4294967297\n",
         [](P p) { return std::to_string(p.GetUNCPath()); }, "2147483647"},
        {"other sections' keys do not count", "[PageAbout]\nProductName=Q\nVersion=9\n",
         [](P p) { return Str(p.GetProductName()) + Str(p.GetVersion()); }, "P"},
    };
    for (const auto& c : cases)
    {
        MessageBoxCatcher boxes;
        VSetupProduct product;
        // A const char* plus a std::string gives a std::string, so the extra text is appended to
        // the valid file.
        ASSERT_TRUE(product.ReadProduct(folder.Write("project.tsw", kValidProduct + c.strExtra).c_str())) << c.szName;
        EXPECT_EQ(c.value(product), c.strExpected) << c.szName;
    }
}

TEST(ProductDataFile, Destinations)
{
    OptionsGuard guard;
    TestFolder folder;
    // Upper-case <WPF> becomes /usr/lib at each place it occurs, while lower case is left as it
    // is. A lone "/" becomes the system path joined with "/", and a trailing slash is kept.
    const struct
    {
        const char* szValue;
        std::string strExpected;
    } cases[] = {
        {"<WPF>/office", "/usr/lib/office"},
        {"<wpf>/office", "<wpf>/office"},
        {"<WPF>/a/<WPF>", "/usr/lib/a//usr/lib"},
        {"/", Str(JoinPath(CleanPath(gSystemPaths.m_astrPath[ePathSystem]), "/", TRUE))},
        {"/opt/office/", "/opt/office/"},
    };
    for (const auto& c : cases)
    {
        VSetupProduct product;
        ASSERT_TRUE(product.ReadProduct(
            folder
                .Write("project.tsw",
                       std::string("[UI]\nStrFile=s\n[Product]\nProductName=P\nDestination=") + c.szValue + "\n")
                .c_str()));
        EXPECT_EQ(Str(product.GetDestination()), c.strExpected) << c.szValue;
    }

    // A destination given on the command line: the key is not read, and its
    // absence is no error.
    gCommandLineInfo.m_bDPath = 1;
    // With m_bDPath set, the destination set before the read survives, and a file with no
    // Destination key is accepted with no box.
    MessageBoxCatcher boxes;
    VSetupProduct product;
    product.SetDestination("/from/command/line");
    EXPECT_TRUE(
        product.ReadProduct(folder.Write("project.tsw", "[UI]\nStrFile=s\n[Product]\nProductName=P\n").c_str()));
    EXPECT_EQ(product.GetDestination(), CStringEx("/from/command/line"));
    EXPECT_EQ(boxes.Count(), 0);
}

TEST(ProductDataFile, PageFlags)
{
    OptionsGuard guard;
    TestFolder folder;
    using P = const VSetupProduct&;
    // The same digit order is used as in the sample-medium test's page flags.
    auto flags = [](P p)
    {
        std::string str;
        for (int b :
             {p.m_bPageWelcome, p.m_bPageLicense, p.m_bPageUser, p.m_bPageUserExtended, p.m_bPageInstallType,
              p.m_bPageComponents, p.m_bPageFilters, p.m_bPageFonts, p.m_bPageDictionary, p.m_bPageColorProfiles,
              p.m_bPageNetAdminOptions, p.m_bPageWSResidual, p.m_bPageDestination, p.m_bPageCompDestination,
              p.m_bPageShortcutFolder, p.m_bPageTempPath, p.m_bPageWorkspace, p.m_bPageDCameras, p.m_bShowDestination})
            str += std::to_string(b);
        return str;
    };
    // Each word is looked for in the list as a substring, without regard to case.
    // "CompDestination" contains "Destination", so Destination, CompDestination and
    // ShowDestination all come out 1. Extended=0 gives plain User, Extended=2 gives UserExtended,
    // and [PageUser] is read only when User is listed.
    const struct
    {
        const char* szName;
        std::string strExtra;
        std::string strFlags;
    } cases[] = {
        {"lower case list", "[UI]\nPages=welcome,license\n", "1100000000000000000"},
        {"CompDestination alone", "[UI]\nPages=CompDestination\n", "0000000000001100001"},
        {"every word, no separators",
         "[UI]\nPages=WelcomeLicenseInstallTypeComponentsFiltersFontsDictionaryColorProfilesDCameras"
         "NetAdminOptionsWorkspaceWSResidualDestinationTempPathShortcutFolder\n",
         "1100111111111011111"},
        {"user page, plain", "[UI]\nPages=User\n[PageUser]\nExtended=0\n", "0010000000000000000"},
        {"user page, extended", "[UI]\nPages=User\n[PageUser]\nExtended=2\n", "0001000000000000000"},
        {"user page, no Extended key", "[UI]\nPages=User\n", "0010000000000000000"},
        {"no user word: PageUser not read", "[UI]\nPages=welcome\n[PageUser]\nExtended=1\n", "1000000000000000000"},
        {"no list", "", "0000000000000000000"},
    };
    for (const auto& c : cases)
    {
        VSetupProduct product;
        ASSERT_TRUE(product.ReadProduct(folder.Write("project.tsw", kValidProduct + c.strExtra).c_str()));
        EXPECT_EQ(flags(product), c.strFlags) << c.szName;
    }
}

TEST(ProductDataFile, PresetSetupTypeAndItemOptions)
{
    OptionsGuard guard;
    TestFolder folder;
    const std::string strFile = folder.Write(
        "project.tsw", std::string(kValidProduct) +
                           "[UI]\nPages=Components,Fonts,Dictionary,Filters,ColorProfiles,DCameras,Welcome\n"
                           "[PageInstallType]\nTypicalPackages=t\nCompactPackages=c\n");
    {
        // A preset compact setup type drops the component pages; the package
        // lists were read before, for the type of that moment.
        VSetupProduct product;
        product.SetSelectComponents(1);
        // SelectMode 2 + 0 ends as setup type 2, and all three listed component pages stay on.
        product.SetSelectMode(2 + 0);
        ASSERT_TRUE(product.ReadProduct(strFile.c_str()));
        EXPECT_EQ(product.GetSetupType(), 2);
        EXPECT_EQ(product.m_bPageComponents + product.m_bPageFonts + product.m_bPageDictionary, 3);

        VSetupProduct preset;
        preset.SetSelectComponents(1);
        preset.SetSelectMode(0);
        ASSERT_TRUE(preset.ReadProduct(strFile.c_str()));
        EXPECT_EQ(preset.GetSetupType(), 0);
        // SelectMode 0 ends as setup type 0. All six component-related flags are cleared, while
        // Welcome stays.
        EXPECT_EQ(preset.m_bPageComponents + preset.m_bPageFilters + preset.m_bPageFonts + preset.m_bPageDictionary +
                      preset.m_bPageColorProfiles + preset.m_bPageDCameras,
                  0);
        EXPECT_EQ(preset.m_bPageWelcome, 1);
        // "t" is the TypicalPackages list, not the CompactPackages "c".
        EXPECT_EQ(Joined(preset.m_astrPackages), "t");
    }
    {
        // Items named on the command line force the custom state's type and
        // the forced residual value.
        gCommandLineInfo.m_bIList = 1;
        VSetupProduct product;
        product.SetResidual(1);
        ASSERT_TRUE(product.ReadProduct(strFile.c_str()));
        EXPECT_EQ(product.GetSetupType(), 2);
        // With m_bIList set, the type becomes 2 and residual takes GetForcedResidual's value,
        // whatever SetResidual gave. The packages remain the typical list.
        EXPECT_EQ(product.GetResidual(), product.GetForcedResidual());
        EXPECT_EQ(Joined(product.m_astrPackages), "t");
    }
}

TEST(ProductDataFile, SecondFileKeepsStickyFlagsAndEmptiesTexts)
{
    OptionsGuard guard;
    TestFolder folder;
    VSetupProduct product;
    // A second file is read into the same object. Residual, NoDest and Add Exec to Selfreg keep
    // the first file's values. FORCEREBOOT, InstallType, the page flags, Version and Loader go
    // back to 0 or empty.
    ASSERT_TRUE(product.ReadProduct(
        folder
            .Write("first.tsw", std::string(kValidProduct) +
                                    "Residual=1\nNoDest=1\nAdd Exec to Selfreg=0\nFORCEREBOOT=1\nInstallType=3\n"
                                    "Version=1.5\nLoader=run\n[UI]\nPages=Welcome,User\n")
            .c_str()));
    // This confirms that the first file took effect, so the 0 checked below is a reset and not a
    // value that was never set.
    ASSERT_EQ(product.GetInstallType(), 3);
    ASSERT_TRUE(product.ReadProduct(folder.Write("second.tsw", kValidProduct).c_str()));
    EXPECT_EQ(product.GetResidual(), 1);
    EXPECT_EQ(product.GetNoDest(), 1);
    EXPECT_EQ(product.GetAddExecToSelfreg(), 0);
    EXPECT_EQ(product.GetForceReboot(), 0);
    EXPECT_EQ(product.GetInstallType(), 0);
    EXPECT_EQ(product.m_bPageWelcome + product.m_bPageUser, 0);
    EXPECT_EQ(product.GetVersion(), CStringEx(""));
    EXPECT_EQ(product.m_strLoader, CStringEx(""));
}
