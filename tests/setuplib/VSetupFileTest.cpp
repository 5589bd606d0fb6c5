/*
 * Checks VSetupFile, the file element: how it reads and writes its longer line and short form, how
 * it classifies residual destinations, and how Install, RemoveInstalledFile and Verify act on real
 * files. The filesystem tests use the ElementTest fixture, where "<S>" and "<D>" lead to the src
 * and dst folders that Path names under a temporary directory. RunInstall calls Install with fresh
 * lists, keeps the result in an Installed record and leaves the same code in file.m_nResult.
 * FinishingFile makes FinishInstall callable, so a test can hand it a copy result directly. Tests
 * that need an unprivileged user run the step in a child process and use its return value as the
 * result.
 */
#include "VSetupFile.h"

#include "ChildProcess.h"
#include "ElementTestFixture.h"
#include "Fverutil.h"
#include "ShortPath.h"
#include "Strutil.h"
#include "WorkingDirScope.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// The flags32 value that a line without that field is filled with, and that the short form leaves
// out.
const std::string kOnes32 = "11111111111111111111111111111111";

// Runs Install with fresh lists and hands back the result.
struct Installed
{
    // Starts at -1, so a test can tell a code that Install never wrote.
    int nResult = -1;
    LONG msElapsed = -1;
    CStringList restartList;
    CArrayEx<VSetupElement*> installedList;
};
// The flags are passed in Install's order: skip residual, administrative, then the short-name
// choice after the elapsed-time output.
void RunInstall(VSetupFile& file, Installed& out, BOOL bSkipResidual = FALSE, BOOL bAdmin = FALSE,
                BOOL bShortNames = FALSE)
{
    out.nResult = file.Install(out.restartList, out.installedList, bSkipResidual, bAdmin, out.msElapsed, bShortNames);
}

// Lets a test decide what the copy routine answered.
class FinishingFile : public VSetupFile
{
public:
    using VSetupFile::FinishInstall;
    using VSetupFile::VSetupFile;
};
} // namespace

TEST(VSetupFile, Defaults)
{
    VSetupFile file;
    EXPECT_EQ(file.GetKind(), eFile);
    EXPECT_EQ(file.GetCopyMode(), eCopyIfAbsent);
    // The file info defaults to three empty parts and a 0, separated by '|'.
    EXPECT_EQ(file.GetFileInfo(), "|||0");
    EXPECT_EQ(file.GetLineInt12(), 1);
    EXPECT_EQ(file.GetLineInt10(), 0);
    EXPECT_EQ(file.GetAttributes(), "100000");
    EXPECT_TRUE(file.GetRemoveEmptyParents());
    EXPECT_FALSE(file.GetListInstalled());
    EXPECT_FALSE(file.IsResidual());
    EXPECT_EQ(file.m_nResult, -1);
    // Attributes are set as a number and read back as text.
    file.SetAttributes(100001);
    EXPECT_EQ(file.GetAttributes(), "100001");
}

TEST(VSetupFile, FiveFieldLine)
{
    // Only the five text fields are given: size, copy mode and the other numbers read as 0, but
    // the flags are filled with 1s and the parsed source name is kept as the original.
    VSetupFile file(",<S>,a.txt,<D>,b.txt", FALSE);
    EXPECT_EQ(file.GetSize(), 0.0);
    EXPECT_EQ(file.GetAttributes(), "100000");
    EXPECT_EQ(file.m_strOriginalAttributes, "");
    EXPECT_EQ(file.GetCopyMode(), 0);
    EXPECT_EQ(file.GetLineInt10(), 0);
    EXPECT_EQ(file.GetLineInt12(), 0);
    EXPECT_EQ(file.GetFileInfo(), "");
    EXPECT_EQ(file.IsRemovable(), 1);
    EXPECT_TRUE(file.GetRemoveEmptyParents());
    EXPECT_EQ(file.GetTrailingFlag(), 1);
    EXPECT_TRUE(file.GetListInstalled());
    EXPECT_TRUE(file.GetLineFlag18());
    EXPECT_EQ(file.GetFlags32(), kOnes32.c_str());
    EXPECT_EQ(file.GetFlags4(), "1111");
    EXPECT_EQ(file.m_strOriginalSourceName, "a.txt");
}

TEST(VSetupFile, LinesReadAndWrittenBack)
{
    struct Case
    {
        std::string strLine;
        std::string strWritten;
        std::string strShort;
    };
    // Every file field is present, so the written form must equal the input exactly.
    const std::string strFull = ",<S>,a.txt,<D>,sub/b.txt,1536,100000,2,1010,7,x|y|z|12,9,0,1," + kOnes32 + ",0,1,0,";
    const Case aCases[] = {
        {strFull, strFull, ",,,<D>,sub/b.txt,1536,100000,2,1010,7,x|y|z|12,9,0,1,,,,0,"},
        // Short strings are filled up, numbers read as strtol reads them,
        // fields after the eighteenth ignored, nothing trimmed.
        {"Comp, <S>,a,<D>,b,12abc,1,x,10,-4,,+3,0,0,0101,0,0,0,extra",
         "Comp, <S>,a,<D>,b,12,100000,0,1011,-4,,3,0,0,01011111111111111111111111111111,0,0,0,",
         "Comp,,,<D>,b,12,100000,0,1011,-4,,3,0,0,,,,0,"},
    };
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(c.strLine);
        // In the second row the flag strings are filled with 1s up to their length ("10" becomes
        // "1011"), "x" reads as copy mode 0 and "+3" is written as 3.
        VSetupFile file(c.strLine.c_str(), FALSE);
        EXPECT_EQ(file.GetLine(), c.strWritten.c_str());
        EXPECT_EQ(file.GetRecord(), c.strWritten.c_str());
        // The short form clears the key's source folder and name and leaves flags32 and the two
        // fields after it empty; the key and the other fields are kept.
        EXPECT_EQ(file.GetShortLine(), c.strShort.c_str());
        // Reading the written line again must give the same line.
        EXPECT_EQ(VSetupFile(file.GetLine(), FALSE).GetLine(), file.GetLine());
    }

    // The short form reads back with empty source fields and the flags it
    // leaves out set.
    VSetupFile shortened(VSetupFile(strFull.c_str(), FALSE).GetShortLine(), FALSE);
    EXPECT_EQ(shortened.GetSourceFolder(), "");
    EXPECT_EQ(shortened.GetSourceName(), "");
    EXPECT_EQ(shortened.GetFlags32(), kOnes32.c_str());
    EXPECT_EQ(shortened.GetTrailingFlag(), 1);
    EXPECT_TRUE(shortened.GetListInstalled());

    // The size is written without its fraction.
    VSetupFile sized(strFull.c_str(), FALSE);
    sized.SetSize(1536.9);
    // Token 6, counting from one, is the size; the fraction is dropped when it is written.
    EXPECT_EQ(GetToken(sized.GetLine(), ",", 6), "1536");
    sized.SetSize(5e9);
    // 5e9 does not fit in 32 bits and is still written in full.
    EXPECT_EQ(GetToken(sized.GetLine(), ",", 6), "5000000000");
}

// Element sizes are whole numbers: an exponent ends the number before it,
// and a value beyond 64 bits stops at the range's end. Either way the size
// is a finite number that reads back the same from the line written.
TEST(VSetupFile, OverflowingSizesReadBackTheSame)
{
    const struct
    {
        const char* szField;
        double dSize;
    } cases[] = {{"1e400", 1},
                 {"-1e400", -1},
                 {"99999999999999999999", 9223372036854775807.0},
                 {"-99999999999999999999", -9223372036854775808.0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.szField);
        const CStringEx strFile = CStringEx("k,<S>,a,<D>,a,") + c.szField + ",100000,0,1111,0,,0,1,0,,0,0,0,";
        VSetupFile file(strFile, FALSE);
        EXPECT_EQ(file.GetSize(), c.dSize);
        // The written size must parse back to the same value, so a size held at the range's end is
        // written as digits that stay in range.
        EXPECT_EQ(VSetupFile(file.GetLine(), FALSE).GetSize(), c.dSize);
        EXPECT_EQ(VSetupFile(file.GetLine(), FALSE).GetLine(), file.GetLine());

        // The base element's line uses the same size field, so it must hold at the same values.
        VSetupElement element(CStringEx("k,<S>,a,<D>,a,") + c.szField + ",1111,1,f,1", 0);
        EXPECT_EQ(element.GetSize(), c.dSize);
        EXPECT_EQ(VSetupElement(element.GetLine(), 0).GetSize(), c.dSize);
        EXPECT_EQ(VSetupElement(element.GetLine(), 0).GetLine(), element.GetLine());
    }
}

TEST(VSetupFile, ResidualDestinations)
{
    // By these rows a residual tag is closed with '>' and ends in R, either directly or before one
    // digit, with case ignored; an unclosed tag, an empty folder or a long name ending in other
    // letters does not count.
    const std::pair<const char*, bool> aCases[] = {
        {"<DR>", true}, {"<dr2>", true}, {"<SFR2>", true}, {"<WPF_R>", true},
        {"<D>", false}, {"<DR", false},  {"", false},      {"<Target Folder Residual>", false},
    };
    for (const auto& [szFolder, bResidual] : aCases)
    {
        VSetupFile file((std::string(",<S>,a,") + szFolder + ",b").c_str(), FALSE);
        EXPECT_EQ(file.IsResidual(), bResidual) << szFolder;
    }
}

TEST_F(ElementTest, FileNamesExpandOnlyWhenResolving)
{
    // With resolving on, %App% becomes "Suite" in both names and in the original source name as
    // well.
    VSetupFile resolved(",<S>,%App%.txt,<D>,%App%/b,", TRUE);
    EXPECT_EQ(resolved.GetSourceName(), "Suite.txt");
    EXPECT_EQ(resolved.m_strOriginalSourceName, "Suite.txt");
    EXPECT_EQ(resolved.GetDestName(), "Suite/b");
    // With resolving off, the names keep the placeholder text.
    VSetupFile kept(",<S>,%App%.txt,<D>,%App%/b,", FALSE);
    EXPECT_EQ(kept.GetSourceName(), "%App%.txt");
    EXPECT_EQ(kept.GetDestName(), "%App%/b");
}

TEST_F(ElementTest, FileInstallCopies)
{
    WriteBytes(Path("src/a.txt"), "new");
    VSetupFile file(",<S>,a.txt,<D>,sub/b.txt,3,100000,0,1111,0,,0,1,1,,0,1,0", FALSE);
    Installed out;
    // The missing "sub" folder is created under dst as part of the install.
    RunInstall(file, out);
    EXPECT_EQ(out.nResult, 0);
    EXPECT_EQ(file.m_nResult, 0);
    EXPECT_GE(out.msElapsed, 0);
    EXPECT_EQ(ReadBytes(Path("dst/sub/b.txt")), "new");
    // Read for all, written by the owner only, under a umask of 0 too; the
    // folder made for it is not open to writes by others either.
    EXPECT_EQ(ModeOf(Path("dst/sub/b.txt")), 0644);
    EXPECT_EQ(ModeOf(Path("dst/sub")) & 022, 0);
    ASSERT_EQ(out.installedList.count(), 1);
    // The installed list holds the element itself, not a copy.
    EXPECT_EQ(*out.installedList.at(0), &file);
    EXPECT_EQ(out.restartList.GetCount(), 0);

    // A replaced file keeps its own mode.
    chmod(Path("dst/sub/b.txt").c_str(), 0750);
    WriteBytes(Path("src/a.txt"), "newer");
    RunInstall(file, out);
    EXPECT_EQ(out.nResult, 0);
    EXPECT_EQ(ReadBytes(Path("dst/sub/b.txt")), "newer");
    EXPECT_EQ(ModeOf(Path("dst/sub/b.txt")), 0750);
}

TEST_F(ElementTest, FileInstallOutcomes)
{
    WriteBytes(Path("src/a.txt"), "new");
    struct Case
    {
        const char* szTrace;
        const char* szDestFolder;
        int nCopyMode;
        int bRecover;
        BOOL bSkipResidual;
        BOOL bAdmin;
        const char* szTarget; // an existing target's bytes, or null
        int nExpected;
        const char* szAfter; // the target's bytes afterwards
        bool bListed;
    };
    // Codes in this table: 0 copied, 4 not copied, 7 appended, 8 residual skipped and 13 when the
    // read-only target cannot be replaced without a restart. An administrative install copies but
    // never adds to the list, and the recovery case does not list either.
    const Case aCases[] = {
        {"residual skipped", "<DR>", 0, 0, TRUE, FALSE, nullptr, 8, "<missing>", false},
        {"residual copied", "<DR>", 0, 0, FALSE, FALSE, nullptr, 0, "new", true},
        {"copy if absent keeps", "<D>", 1, 0, FALSE, FALSE, "old", 4, "old", true},
        {"recovery copies only if absent", "<D>", 0, 1, FALSE, FALSE, "old", 4, "old", false},
        {"never copy", "<D>", 6, 0, FALSE, FALSE, nullptr, 4, "<missing>", false},
        {"append", "<D>", 4, 0, FALSE, FALSE, "old", 7, "oldnew", true},
        {"replace needs a restart", "<D>", 5, 0, FALSE, FALSE, "old", 13, "old", false},
        {"administrative install is never listed", "<D>", 0, 0, FALSE, TRUE, nullptr, 0, "new", false},
    };
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(c.szTrace);
        // Each row starts from an empty dst, so no target from an earlier row remains.
        QDir(QString::fromStdString(Path("dst"))).removeRecursively();
        const std::string strTarget = "dst/sub/b";
        QDir(m_dir.path()).mkpath("dst");
        if (c.szTarget)
        {
            QDir(m_dir.path()).mkpath("dst/sub");
            WriteBytes(Path(strTarget), c.szTarget);
            // A read-only target shows which modes still write to it (append) and that its mode is
            // put back afterwards.
            chmod(Path(strTarget).c_str(), 0444);
        }
        // The line stops at one field after the size; copy mode and recovery are set through the
        // setters instead.
        VSetupFile file((std::string(",<S>,a.txt,") + c.szDestFolder + ",sub/b,3,,,,,,,,,,,1").c_str(), FALSE);
        file.SetCopyMode(c.nCopyMode);
        file.SetRecover(c.bRecover);
        Installed out;
        RunInstall(file, out, c.bSkipResidual, c.bAdmin);
        EXPECT_EQ(out.nResult, c.nExpected);
        EXPECT_EQ(file.m_nResult, c.nExpected);
        // "<missing>" is what ReadBytes gives when no file is at the path.
        EXPECT_EQ(ReadBytes(Path(strTarget)), c.szAfter);
        EXPECT_EQ(out.installedList.count(), c.bListed ? 1 : 0);
        // An existing target keeps its mode, whatever the outcome.
        if (c.szTarget)
            EXPECT_EQ(ModeOf(Path(strTarget)), 0444);
    }
}

TEST_F(ElementTest, FileInstallNeverCopyMakesNothingUnlessAdministrative)
{
    WriteBytes(Path("src/a.txt"), "new");
    VSetupFile file(",<S>,a.txt,<D>,deep/er/b.txt,3,100000,6", FALSE);
    Installed out;
    RunInstall(file, out);
    // Copy mode 6 never copies and gives 4, without creating the "deep" folders.
    EXPECT_EQ(out.nResult, 4);
    EXPECT_FALSE(Exists("dst/deep"));
    EXPECT_EQ(out.installedList.count(), 0);

    // The administrative install copies it always, right under "<D>" with
    // its destination name, which becomes the element's source name.
    Installed admin;
    RunInstall(file, admin, FALSE, TRUE);
    EXPECT_EQ(admin.nResult, 0);
    EXPECT_EQ(ReadBytes(Path("dst/deep/er/b.txt")), "new");
    // The administrative copy goes to "<D>" plus the destination name, and that name becomes the
    // element's source name.
    EXPECT_EQ(file.GetSourceName(), "deep/er/b.txt");
    // The next run starts from the parsed source name again.
    Installed again;
    RunInstall(file, again);
    EXPECT_EQ(again.nResult, 4);
    // A normal install resets the source name to the parsed "a.txt" before it runs.
    EXPECT_EQ(file.GetSourceName(), "a.txt");

    // A destination outside "<D>" is given up for the source name under it.
    VSetupFile elsewhere((",<S>,a.txt," + Path("other") + ",b.txt,3,100000,0").c_str(), FALSE);
    Installed admin2;
    // With a destination folder outside "<D>", the administrative copy lands in dst under the
    // source name, and the outside folder is never created.
    RunInstall(elsewhere, admin2, FALSE, TRUE);
    EXPECT_EQ(admin2.nResult, 0);
    EXPECT_EQ(ReadBytes(Path("dst/a.txt")), "new");
    EXPECT_FALSE(Exists("other"));
}

TEST_F(ElementTest, FileInstallFailuresBeforeTheCopy)
{
    WriteBytes(Path("src/a.txt"), "new");
    // The regular file named plain blocks the creation of a folder with that name.
    WriteBytes(Path("dst/plain"), "x");
    VSetupFile missing(",<S>,none.txt,<D>,b.txt,0,100000,0", FALSE);
    Installed out;
    RunInstall(missing, out);
    // A missing source file gives 14.
    EXPECT_EQ(out.nResult, 14);
    EXPECT_EQ(missing.m_nResult, 14);

    // The parent cannot be made: a file stands in its way. The working
    // directory stays (the fixture checks it).
    VSetupFile blocked(",<S>,a.txt,<D>,plain/sub/b.txt,0,100000,0", FALSE);
    RunInstall(blocked, out);
    // A parent folder that cannot be created gives 15.
    EXPECT_EQ(out.nResult, 15);
    EXPECT_EQ(blocked.m_nResult, 15);
}

TEST_F(ElementTest, FileInstallWithShortNames)
{
    WriteBytes(Path("src/a.txt"), "new");
    // Short names shorten every folder above too, so the target folder is
    // given relative to the test's own folder: the temporary folder's path
    // may hold long names.
    WorkingDirScope cwd(m_dir.path());
    // A relative target folder keeps every folder above the file short once the working directory
    // is the test folder.
    gStringTable.m_strTargetFolder = "dst";
    VSetupFile file(",<S>,a.txt,<D>,ALongFileName.text,0,100000,0", FALSE);
    Installed out;
    RunInstall(file, out, FALSE, FALSE, TRUE);
    EXPECT_EQ(out.nResult, 0);
    const QStringList entries = QDir(m_dir.filePath("dst")).entryList(QDir::Files);
    ASSERT_EQ(entries.size(), 1);
    // The one file in dst has a short name, checked as a one-part path under the root.
    EXPECT_TRUE(IsShortPathName(CStringEx("/") + CStringEx(entries.first()))) << entries.first().toStdString();
    EXPECT_EQ(ReadBytes(Path("dst/" + entries.first().toStdString())), "new");

    // An administrative install also gives the element the short name.
    VSetupFile admin(",<S>,a.txt,<D>,AnotherLongName.text,0,100000,0", FALSE);
    RunInstall(admin, out, FALSE, TRUE, TRUE);
    EXPECT_EQ(out.nResult, 0);
    // The short name also becomes the administrative element's source name.
    EXPECT_TRUE(IsShortPathName(CStringEx("/") + admin.GetSourceName())) << admin.GetSourceName().c_str();
    // The second install adds its own file, giving two files in dst.
    EXPECT_EQ(QDir(m_dir.filePath("dst")).entryList(QDir::Files).size(), 2);
}

TEST_F(ElementTest, FileInstallResultsAfterTheCopy)
{
    // What follows the copy routine's answer, the codes that need a restart
    // among them.
    struct Case
    {
        int nCopyResult;
        int nExpected;
        int nMode; // of the target afterwards
        bool bOnRestartList;
    };
    // In these rows FinishInstall returns the copy result unchanged. Codes 9 and 12 leave the
    // target at 0400 and put its upper-cased path on the restart list; the others set the given
    // mode 0600. The element is listed only for codes up to 12.
    const Case aCases[] = {
        {0, 0, 0600, false},  {8, 8, 0600, false},   {9, 9, 0400, true},
        {12, 12, 0400, true}, {13, 13, 0600, false}, {27, 27, 0600, false},
    };
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(c.nCopyResult);
        WriteBytes(Path("dst/b.txt"), "x");
        chmod(Path("dst/b.txt").c_str(), 0400);
        FinishingFile file(",<S>,a.txt,<D>,b.txt,0,100000,0,1111,0,,0,1,1,,0,1,0", FALSE);
        CStringList restartList;
        CArrayEx<VSetupElement*> installedList;
        // The target starts at 0400, so a row that leaves the mode untouched can be told from one
        // that applies 0600.
        EXPECT_EQ(file.FinishInstall(c.nCopyResult, Path("dst/b.txt").c_str(), 0600, restartList, installedList, FALSE),
                  c.nExpected);
        EXPECT_EQ(ModeOf(Path("dst/b.txt")), c.nMode);
        EXPECT_EQ(installedList.count(), c.nCopyResult <= 12 ? 1 : 0);
        ASSERT_EQ(restartList.GetCount(), c.bOnRestartList ? 1 : 0);
        if (c.bOnRestartList)
            EXPECT_EQ(restartList.GetAt(1), ToUpperCase(Path("dst/b.txt").c_str()));
    }
}

TEST_F(ElementTest, FileInstallDoesNotWriteThroughPlantedLinks)
{
    WriteBytes(Path("src/a.txt"), "new");
    QDir(m_dir.path()).mkpath("outside");
    WriteBytes(Path("outside/keep"), "keep");
    chmod(Path("outside/keep").c_str(), 0600);
    // Destination names that are symbolic links, one to an existing file outside dst and one to a
    // missing one, for each copy mode in turn.
    symlink(Path("outside/keep").c_str(), Path("dst/live").c_str());
    symlink(Path("outside/none").c_str(), Path("dst/dangling").c_str());
    for (int nCopyMode : {eAlwaysCopy, eCopyIfAbsent, eAppendFile})
    {
        for (const char* szName : {"live", "dangling"})
        {
            SCOPED_TRACE(testing::Message() << szName << " " << nCopyMode);
            VSetupFile file(",<S>,a.txt,<D>,b,0,100000,0", FALSE);
            file.SetDestName(szName);
            file.SetCopyMode(nCopyMode);
            Installed out;
            RunInstall(file, out);
            EXPECT_EQ(ReadBytes(Path("outside/keep")), "keep");
            EXPECT_EQ(ModeOf(Path("outside/keep")), 0600);
            // The missing link target must not be created by the install.
            EXPECT_FALSE(Exists("outside/none"));
            // Whatever is at the name now is a file of its own or the link.
            if (out.nResult <= 8)
                EXPECT_EQ(ModeOf(Path(std::string("dst/") + szName)) & 022, 0);
            // The link is put back after each pass, so the next copy mode meets a link again.
            unlink(Path(std::string("dst/") + szName).c_str());
            symlink(Path(std::string("outside/") + (szName == std::string("live") ? "keep" : "none")).c_str(),
                    Path(std::string("dst/") + szName).c_str());
        }
    }
}

TEST_F(ElementTest, FileInstallDeniedToAnUnprivilegedUser)
{
    // The child process runs as an unprivileged user, so the folders above dst must let that user
    // through; otherwise the test is skipped.
    OpenFolderToOthers();
    SKIP_UNLESS_UNPRIVILEGED_CAN_REACH(Path("dst"));
    WriteBytes(Path("src/a.txt"), "new");
    // dst is then made writable by its owner only, so the child cannot create b.txt.
    chmod(Path("dst").c_str(), 0755);
    VSetupFile file(",<S>,a.txt,<D>,b.txt,0,100000,0", FALSE);
    const int nResult = RunInChild(
        [&]()
        {
            Installed out;
            RunInstall(file, out);
            // 100 marks a mismatch between the returned code and the kept one, which no expected
            // code here uses.
            return out.nResult == file.m_nResult ? out.nResult : 100;
        });
    // Access denied where a restart is allowed.
    EXPECT_EQ(nResult, 13);
    EXPECT_FALSE(Exists("dst/b.txt"));
}

TEST_F(ElementTest, FileRemove)
{
    WriteBytes(Path("marker"), "x");
    struct Case
    {
        const char* szTrace;
        int bRemovable;
        int bRemoveParents;
        bool bDirectoryAtName;
        int nExpected;
        const char* szGone;
        const char* szStays;
    };
    // Codes: 0 removed, 3 when the element is not removable and 5 when a directory stands at the
    // name. With parent removal on, the emptied "one" and dst go too, while the temporary folder
    // holding marker stays.
    const Case aCases[] = {
        {"removed", 1, 0, false, 0, "dst/one/f", "dst/one"},
        {"removed with its emptied parents", 1, 1, false, 0, "dst", "marker"},
        {"not removable", 0, 1, false, 3, nullptr, "dst/one/f"},
        {"a directory at the name", 1, 0, true, 5, nullptr, "dst/one/f"},
    };
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(c.szTrace);
        QDir(m_dir.path()).mkpath("dst/one");
        if (c.bDirectoryAtName)
            QDir(m_dir.path()).mkpath("dst/one/f");
        else
            WriteBytes(Path("dst/one/f"), "x");
        // The file is read-only, which shows that removal still succeeds and that a remaining file
        // gets its mode back.
        chmod(Path("dst/one/f").c_str(), 0444);
        VSetupFile file(",<S>,a,<D>,one/f,0,100000,0", FALSE);
        file.SetRemovable(c.bRemovable);
        file.SetRemoveEmptyParents(c.bRemoveParents);
        file.SetRecover(1);
        EXPECT_EQ(file.RemoveInstalledFile(), c.nExpected);
        EXPECT_EQ(file.m_nResult, c.nExpected);
        // Every outcome clears the recovery flag.
        EXPECT_EQ(file.GetRecover(), 0);
        if (c.szGone)
            EXPECT_FALSE(Exists(c.szGone));
        if (c.szStays)
            EXPECT_TRUE(Exists(c.szStays));
        if (Exists("dst/one/f"))
            EXPECT_EQ(ModeOf(Path("dst/one/f")), 0444);
        QDir(QString::fromStdString(Path("dst"))).removeRecursively();
    }

    VSetupFile missing(",<S>,a,<D>,none,0,100000,0", FALSE);
    // No file at the name gives 6.
    EXPECT_EQ(missing.RemoveInstalledFile(), 6);

    // The base's removal stays as it was and deletes nothing.
    QDir(m_dir.path()).mkpath("dst");
    WriteBytes(Path("dst/kept"), "x");
    VSetupFile kept(",<S>,a,<D>,kept,0,100000,0", FALSE);
    VSetupElement& element = kept;
    // Remove called through a base reference returns 1 and leaves the file, so it does not reach
    // RemoveInstalledFile.
    EXPECT_EQ(element.Remove(), 1);
    EXPECT_TRUE(Exists("dst/kept"));
}

TEST_F(ElementTest, FileRemoveLeavesPlantedLinks)
{
    QDir(m_dir.path()).mkpath("outside");
    WriteBytes(Path("outside/keep"), "keep");
    chmod(Path("outside/keep").c_str(), 0400);
    symlink(Path("outside/keep").c_str(), Path("dst/live").c_str());
    symlink(Path("outside/none").c_str(), Path("dst/dangling").c_str());
    for (const char* szName : {"live", "dangling"})
    {
        SCOPED_TRACE(szName);
        VSetupFile file(",<S>,a,<D>,x,0,100000,0", FALSE);
        file.SetDestName(szName);
        // A link at the name counts as no file (6): neither the link nor its target is touched.
        EXPECT_EQ(file.RemoveInstalledFile(), 6);
        EXPECT_TRUE(Exists(std::string("dst/") + szName));
        EXPECT_EQ(ModeOf(Path("outside/keep")), 0400);
        EXPECT_FALSE(Exists("outside/none"));
    }
}

TEST_F(ElementTest, FileRemoveRefusedPutsTheModeBack)
{
    // The file is the unprivileged user's, the folder root's: the user may
    // make the file writable, but not delete it.
    OpenFolderToOthers();
    SKIP_UNLESS_UNPRIVILEGED_CAN_REACH(Path("dst"));
    chmod(Path("dst").c_str(), 0755);
    WriteBytes(Path("dst/f"), "x");
    // The unprivileged user owns the file, so chmod succeeds for it, but the 0755 root-owned
    // folder refuses the unlink.
    chown(Path("dst/f").c_str(), kUnprivilegedUid, kUnprivilegedGid);
    chmod(Path("dst/f").c_str(), 0444);
    VSetupFile file(",<S>,a,<D>,f,0,100000,0", FALSE);
    // A refused unlink gives 5, and the read-only mode that was lifted for it is restored.
    EXPECT_EQ(RunInChild([&]() { return file.RemoveInstalledFile(); }), 5);
    EXPECT_EQ(ModeOf(Path("dst/f")), 0444);

    // A file of root's cannot even be made writable.
    chown(Path("dst/f").c_str(), 0, 0);
    // With root owning the file, even making it writable fails, and the result is 6.
    EXPECT_EQ(RunInChild([&]() { return file.RemoveInstalledFile(); }), 6);
    EXPECT_TRUE(Exists("dst/f"));
}

TEST_F(ElementTest, FileVerify)
{
    WriteBytes(Path("dst/f"), "x");
    chmod(Path("dst/f").c_str(), 0644);
    struct Case
    {
        const char* szName;
        const char* szAttributes;
        int nMode;
        int nExpected;
    };
    // Attributes other than the default expect no permission bits at all.
    const Case aCases[] = {
        {"none", "100000", 0644, 1},
        {"f", "100000", 0644, 0},
        {"f", "100000", 0666, 2},
        {"f", "000000", 0644, 2},
        {"f", "000000", 0, 0},
    };
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(testing::Message() << c.szName << " " << c.szAttributes << " " << c.nMode);
        chmod(Path("dst/f").c_str(), c.nMode);
        VSetupFile file((std::string(",<S>,a,<D>,") + c.szName + ",0," + c.szAttributes + ",0").c_str(), FALSE);
        EXPECT_EQ(file.Verify(), c.nExpected);
        // Verify keeps no result.
        EXPECT_EQ(file.m_nResult, -1);
    }
}
