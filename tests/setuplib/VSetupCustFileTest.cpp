/*
 * Checks the element that edits an installed file by replacing a search text, as described by one
 * comma-separated record line. The line's fields are read in a fixed order, missing flags are
 * filled with defaults, and a written line reads back to the same line. Apply, Verify and Remove
 * run in a fixture whose dst folder stands for <D>. The tests check Apply's return codes, that
 * file modes survive an edit, that links are neither followed nor replaced, and that m_nResult
 * stays -1.
 */
#include "VSetupCustFile.h"

#include "ChildProcess.h"
#include "ElementTestFixture.h"

#include <QDir>

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// Thirty-two ones, the value written for the eighth field when the line leaves it out.
const std::string kOnes32 = "11111111111111111111111111111111";

// The file's text without the line ends at its end: how many the line
// rewriter leaves there is its own business.
std::string TextOf(const std::string& strPath)
{
    std::string strText = ReadBytes(strPath);
    while (!strText.empty() && strText.back() == '\n')
        strText.pop_back();
    return strText;
}
} // namespace

TEST(VSetupCustFile, DefaultsAndLines)
{
    VSetupCustFile defaults;
    EXPECT_EQ(defaults.GetKind(), eCustFile);
    EXPECT_EQ(defaults.GetSearch(), "Search");
    EXPECT_EQ(defaults.GetReplace(), "Replace");

    VSetupCustFile shortLine(",<D>,a.cfg", FALSE);
    EXPECT_EQ(shortLine.GetSearch(), "");
    EXPECT_EQ(shortLine.GetReplace(), "");
    EXPECT_EQ(shortLine.GetSourceFolder(), "");
    // A line ending after the name gets empty search and replace fields, the flags 1111, 1, the
    // ones and 1, and a closing comma.
    EXPECT_EQ(shortLine.GetLine(), (",<D>,a.cfg,,,1111,1," + kOnes32 + ",1,").c_str());

    struct Case
    {
        std::string strLine;
        std::string strWritten;
    };
    const std::string strFull = ",<D>,etc/a.cfg,@DIR@,<D>/bin,1010,0," + kOnes32 + ",0,";
    // In the second line "01" is padded with ones to "0111", the seventh field "x" is written as
    // 1, and "0" is padded with ones to 32 characters.
    const Case aCases[] = {
        {strFull, strFull},
        // Flags filled up, the flag rule, extra fields ignored, no trimming.
        {"Comp,<D> , a , x ,y,01,x,0,1,extra", "Comp,<D> , a , x ,y,0111,1,0" + kOnes32.substr(1) + ",1,"},
    };
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(c.strLine);
        VSetupCustFile file(c.strLine.c_str(), FALSE);
        EXPECT_EQ(file.GetLine(), c.strWritten.c_str());
        EXPECT_EQ(file.GetRecord(), c.strWritten.c_str());
        EXPECT_EQ(file.GetShortLine(), "");
        // Writing, reading and writing again gives the same line.
        EXPECT_EQ(VSetupCustFile(file.GetLine(), FALSE).GetLine(), file.GetLine());
    }
}

TEST_F(ElementTest, CustFileReferencesExpandWhenResolvingAndMacrosWhenApplying)
{
    // TRUE expands %App% in the name and replacement from the string table, here to Suite; FALSE
    // keeps the reference as written.
    VSetupCustFile resolved(",<D>,%App%.cfg,@DIR@,<D>/%App%,", TRUE);
    EXPECT_EQ(resolved.GetDestName(), "Suite.cfg");
    EXPECT_EQ(resolved.GetReplace(), "<D>/Suite");
    VSetupCustFile kept(",<D>,%App%.cfg,@DIR@,<D>/%App%,", FALSE);
    EXPECT_EQ(kept.GetReplace(), "<D>/%App%");

    WriteBytes(Path("dst/Suite.cfg"), "home=@DIR@\nother=@dir@ @DIR@\n");
    // Only exact-case hits of @DIR@ change, each to the replacement with <D> expanded to the dst
    // folder, and Apply returns 0.
    EXPECT_EQ(resolved.Apply(FALSE), 0);
    const std::string strTarget = Path("dst");
    EXPECT_EQ(TextOf(Path("dst/Suite.cfg")), "home=" + strTarget + "/Suite\nother=@dir@ " + strTarget + "/Suite");
    // The replacement keeps its macro for the next run.
    EXPECT_EQ(resolved.GetReplace(), "<D>/Suite");
}

TEST_F(ElementTest, CustFileApply)
{
    struct Case
    {
        const char* szTrace;
        const char* szName;
        int nMode;
        const char* szSearch;
        int nExpected;
        const char* szAfter;
    };
    // A read-only file is still edited and gets its mode back, and a missing file returns 1 and is
    // not created.
    const Case aCases[] = {
        {"replaced", "a.cfg", 0640, "old", 0, "new line\nnew new"},
        {"read-only file is edited and stays read-only", "a.cfg", 0444, "old", 0, "new line\nnew new"},
        {"nothing to replace", "a.cfg", 0600, "absent", 0, "old line\nold old"},
        {"missing file", "none.cfg", 0600, "old", 1, "old line\nold old"},
    };
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(c.szTrace);
        WriteBytes(Path("dst/a.cfg"), "old line\nold old\n");
        chmod(Path("dst/a.cfg").c_str(), c.nMode);
        VSetupCustFile file((std::string(",<D>,") + c.szName + "," + c.szSearch + ",new,").c_str(), FALSE);
        EXPECT_EQ(file.Apply(FALSE), c.nExpected);
        EXPECT_EQ(TextOf(Path("dst/a.cfg")), c.szAfter);
        EXPECT_EQ(ModeOf(Path("dst/a.cfg")), c.nMode);
        EXPECT_EQ(file.m_nResult, -1);
        EXPECT_FALSE(Exists("dst/none.cfg"));
    }
}

TEST_F(ElementTest, CustFileApplyLeavesPlantedLinks)
{
    QDir(m_dir.path()).mkpath("outside");
    WriteBytes(Path("outside/keep"), "old\n");
    chmod(Path("outside/keep").c_str(), 0400);
    symlink(Path("outside/keep").c_str(), Path("dst/live").c_str());
    symlink(Path("outside/none").c_str(), Path("dst/dangling").c_str());
    // A live link gives 2 and a dangling one gives 1. The link stays a link, its target keeps its
    // text and mode, and no file appears at the dangling target.
    const std::pair<const char*, int> aCases[] = {{"live", 2}, {"dangling", 1}};
    for (const auto& [szName, nExpected] : aCases)
    {
        SCOPED_TRACE(szName);
        VSetupCustFile file((std::string(",<D>,") + szName + ",old,new,").c_str(), FALSE);
        EXPECT_EQ(file.Apply(FALSE), nExpected);
        struct stat st;
        EXPECT_TRUE(lstat(Path(std::string("dst/") + szName).c_str(), &st) == 0 && S_ISLNK(st.st_mode));
        EXPECT_EQ(ReadBytes(Path("outside/keep")), "old\n");
        EXPECT_EQ(ModeOf(Path("outside/keep")), 0400);
        EXPECT_FALSE(Exists("outside/none"));
    }
}

TEST_F(ElementTest, CustFileApplyForAnUnprivilegedUser)
{
    // Apply runs in a child through RunInChild, and the test is skipped when the unprivileged user
    // cannot reach dst.
    OpenFolderToOthers();
    SKIP_UNLESS_UNPRIVILEGED_CAN_REACH(Path("dst"));
    chmod(Path("dst").c_str(), 0755);
    WriteBytes(Path("dst/a.cfg"), "old\n");
    chmod(Path("dst/a.cfg").c_str(), 0444);
    VSetupCustFile file(",<D>,a.cfg,old,new,", FALSE);
    // Root's file cannot be made writable by the user.
    EXPECT_EQ(RunInChild([&]() { return file.Apply(FALSE); }), 2);
    // The user's own file can, but the folder takes no file beside it.
    chown(Path("dst/a.cfg").c_str(), kUnprivilegedUid, kUnprivilegedGid);
    EXPECT_EQ(RunInChild([&]() { return file.Apply(FALSE); }), 3);
    // After both failures the file keeps its text and its 0444 mode.
    EXPECT_EQ(ReadBytes(Path("dst/a.cfg")), "old\n");
    EXPECT_EQ(ModeOf(Path("dst/a.cfg")), 0444);
}

TEST_F(ElementTest, CustFileVerifyAndRemove)
{
    WriteBytes(Path("dst/a.cfg"), "x");
    VSetupCustFile there(",<D>,a.cfg,s,r,", FALSE);
    VSetupCustFile missing(",<D>,none.cfg,s,r,", FALSE);
    // Verify gives 0 for a file that is there and 1 for a missing one; Remove returns 0 yet leaves
    // the file in place.
    EXPECT_EQ(there.Verify(), 0);
    EXPECT_EQ(missing.Verify(), 1);
    EXPECT_EQ(there.Remove(), 0);
    EXPECT_TRUE(Exists("dst/a.cfg"));
    EXPECT_EQ(there.m_nResult, -1);
    EXPECT_EQ(missing.m_nResult, -1);
}
