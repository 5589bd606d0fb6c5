/*
 * Tests how VSetupManager reads install-history files, marks its components from them, answers
 * lookups, picks shared destinations, writes histories back and removes unused ones. Each test
 * builds a manager for product key Suite at version 9.0.1 with the components Writer, Calc and
 * Base. History text is written into a temporary folder, and ReadInstallHistory reads it before
 * the manager is queried. The section matching the product key and major version becomes
 * m_pOwnHistory, and every other section goes to m_aHistories. HistoryWriteTest also points the
 * library path and the box key globals at test values and restores them in TearDown, because
 * WriteInstallHistory stages its output in a subfolder of that library path.
 */
#include "ComponentManager.h"
#include "InstallHistory.h"
#include "MessageBoxCatcher.h"
#include "SetupManager.h"
#include "ShellProbe.h"
#include "StringTable.h"
#include "SystemPaths.h"
#include "TestFiles.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

// A manager of the product "Suite" 9.0.1 with a few components, and a
// folder for history files.
class HistoryManagerTest : public ::testing::Test
{
protected:
    // A fatal failure in SetUp makes gtest skip the test body, so the component pointers are never
    // used while null.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_manager.m_strProductKey = "Suite";
        m_manager.m_strProductVersion = "9.0.1";
        // Each description starts with the component's name, and the history records below refer
        // to the components by these names.
        m_pWriter = m_manager.AddComponent("Writer,111,/opt/suite,0,0,1111,0,,,,,,,1,9.0,0,", 1, 0, 0);
        m_pCalc = m_manager.AddComponent("Calc,111,/opt/suite,0,0,1111,0,,,,,,,2,9.0,0,", 2, 0, 0);
        m_pBase = m_manager.AddComponent("Base,111,/opt/suite,0,0,1111,0,,,,,,,0,9.2,0,", 0, 0, 0);
        ASSERT_TRUE(m_pWriter && m_pCalc && m_pBase);
    }

    // Builds a path inside the temporary folder; the file need not exist, so missing paths can be
    // passed as well.
    std::string PathIn(const char* szName) const { return (m_dir.path() + "/" + szName).toStdString(); }
    // Writes the text and returns the path, so a test can hand the result straight to
    // ReadInstallHistory.
    std::string WriteHistory(const char* szName, const std::string& strText) const
    {
        WriteBytes(PathIn(szName), strText);
        return PathIn(szName);
    }

    // The folder and everything in it is removed when the fixture is destroyed after each test.
    QTemporaryDir m_dir;
    VSetupManager m_manager;
    // These are the pointers AddComponent returned, kept so tests can inspect the previous-install
    // fields that reading sets.
    VSetupComponent* m_pWriter = nullptr;
    VSetupComponent* m_pCalc = nullptr;
    VSetupComponent* m_pBase = nullptr;
};

// One own section, then two sections whose product keys differ only in case and whose versions
// share the major number 9. The reader merges those two into one history named Other::9 and drops
// Ignored for its type 5. Writer's record in the own section has an empty installed field.
const char* const kszTwoProducts = "[Suite::9.0.1]\n"
                                   "TSWFile = /opt/suite/comp.tsw\n"
                                   "BoxSharedDest = /opt/shared\n"
                                   "Writer,9.0,/opt/old,1,\n"
                                   "[Other::9.5]\n"
                                   "boxkey=OtherKey\n"
                                   "BoxSharedDest=/opt/other-shared\n"
                                   "Writer,9.0,/opt/x,1,1\n"
                                   "Calc,9.1,/opt/y,2,0\n"
                                   "Ignored,9.0,/opt/y,5,1\n"
                                   "[other::9.7]\n"
                                   "TSWFile = /opt/other/comp.tsw\n"
                                   "Draw,9.0,/opt/z,3,1\n";

} // namespace

TEST_F(HistoryManagerTest, ReadingSortsSectionsAndMarksComponents)
{
    // The second argument 1 discards earlier histories before reading; the next test shows the
    // difference.
    m_manager.ReadInstallHistory(WriteHistory("history", kszTwoProducts).c_str(), 1);

    ASSERT_NE(m_manager.m_pOwnHistory, nullptr);
    // Section names keep only the major version, so [Suite::9.0.1] is stored as Suite::9.
    EXPECT_EQ(m_manager.m_pOwnHistory->GetSectionName(), "Suite::9");
    EXPECT_EQ(m_manager.m_pOwnHistory->m_aRecords.count(), 1);
    ASSERT_EQ(m_manager.m_aHistories.count(), 1) << "[Other::9.5] and [other::9.7] are one history";
    VInstallHistory* pOther = m_manager.m_aHistories.at(0);
    EXPECT_EQ(pOther->GetSectionName(), "Other::9");
    // The lower-case boxkey= line is still taken as the box key.
    EXPECT_EQ(pOther->GetBoxKey(), "OtherKey");
    // [Other::9.5] names no component file, so the value comes from the merged [other::9.7]. The
    // three records are Writer, Calc and Draw.
    EXPECT_EQ(pOther->GetTSWFile(), "/opt/other/comp.tsw");
    EXPECT_EQ(pOther->m_aRecords.count(), 3);

    EXPECT_EQ(m_pWriter->m_nPrevInstalled, 1) << "an empty installed field counts as installed";
    EXPECT_EQ(m_pWriter->m_szPrevDestination, "/opt/old");
    EXPECT_EQ(m_pWriter->m_szPrevVersion, "9.0");
    // Records from other histories are listed on the component as name,destination,version text.
    ASSERT_EQ(m_pWriter->m_astrOtherInstalls.count(), 1);
    EXPECT_EQ(*m_pWriter->m_astrOtherInstalls.at(0), "Other::9,/opt/x,9.0");
    // Calc has no record in the own section, so its mark stays 0 even though Other lists it.
    EXPECT_EQ(m_pCalc->m_nPrevInstalled, 0);
    ASSERT_EQ(m_pCalc->m_astrOtherInstalls.count(), 1);
    EXPECT_EQ(*m_pCalc->m_astrOtherInstalls.at(0), "Other::9,/opt/y,9.1");

    // FindPrevInstComp searches the own history first; Draw is missing there and is found in the
    // merged Other history.
    EXPECT_EQ(m_manager.FindPrevInstComp("Writer"), m_manager.m_pOwnHistory->FindComponent("Writer"));
    EXPECT_EQ(m_manager.FindPrevInstCompInSection("Writer", "Other::9"), pOther->FindComponent("Writer"));
    // Section lookup compares names with case, unlike the merging of sections while reading.
    EXPECT_EQ(m_manager.FindPrevInstCompInSection("Writer", "other::9"), nullptr);
    EXPECT_EQ(m_manager.FindPrevInstComp("Draw")->GetDestination(), "/opt/z");
    CPtrArray<VPrevInstComp> aRecords;
    m_manager.GetPrevInstComps(aRecords, "Writer");
    ASSERT_EQ(aRecords.count(), 1) << "the own history is not listed";
    EXPECT_EQ(aRecords.at(0)->GetDestination(), "/opt/x");
}

TEST_F(HistoryManagerTest, ReadingWithoutResetMergesAndWithResetStartsOver)
{
    m_manager.ReadInstallHistory(WriteHistory("first", kszTwoProducts).c_str(), 1);
    // Reset 0 adds Third::9 beside Other::9 and keeps the own history, so Writer now has two other
    // installs and stays marked.
    m_manager.ReadInstallHistory(WriteHistory("second", "[Third::9]\nWriter,9.0,/t,1,1\n").c_str(), 0);
    EXPECT_EQ(m_manager.m_aHistories.count(), 2);
    EXPECT_EQ(m_pWriter->m_astrOtherInstalls.count(), 2);
    EXPECT_EQ(m_pWriter->m_nPrevInstalled, 1);

    // A missing file read with reset 1 still clears the own history, the other histories and each
    // component's previous-install fields.
    m_manager.ReadInstallHistory(PathIn("missing").c_str(), 1);
    EXPECT_EQ(m_manager.m_pOwnHistory, nullptr);
    EXPECT_EQ(m_manager.m_aHistories.count(), 0);
    EXPECT_EQ(m_pWriter->m_nPrevInstalled, 0);
    EXPECT_EQ(m_pWriter->m_szPrevDestination, "");
    EXPECT_EQ(m_pWriter->m_astrOtherInstalls.count(), 0);
}

TEST_F(HistoryManagerTest, BaseComponentsCountThroughOtherProductsOfTheSameMajorVersion)
{
    // Writer and Calc depend on Base, so Base can count as installed through their records in
    // other products' histories.
    VSetupComponent* pBase = m_pBase;
    m_pWriter->AddDependency(pBase);
    m_pCalc->AddDependency(pBase);
    struct Case
    {
        const char* szHistory;
        int nExpected;
    };
    const Case aCases[] = {
        {"[Other::9]\nCalc,9.5,/x,2,1\n", 1}, {"[Other::9]\nCalc,8.5,/x,2,1\n", 0}, // another leading version
        {"[Other::9]\nCalc,9.5,/x,2,0\n", 0},                                       // not installed
        {"[Other::8]\nCalc,9.5,/x,2,1\n", 0},                                       // another product generation
        {"[Suite::9]\nCalc,9.5,/x,2,1\n", 0},                                       // the own history does not count
        {"[Other::9]\nBase,9.5,/x,1,1\n", 0},                                       // only records of dependents
    };
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(c.szHistory);
        // Reset 1 on every round means each case is judged on its own single history.
        m_manager.ReadInstallHistory(WriteHistory("history", c.szHistory).c_str(), 1);
        EXPECT_EQ(m_manager.IsPreviouslyInstalled(pBase), c.nExpected);
    }

    // Writer has no dependents, and its m_nPrevInstalled of 3 comes back as set rather than
    // reduced to 0 or 1.
    m_pWriter->m_nPrevInstalled = 3;
    EXPECT_EQ(m_manager.IsPreviouslyInstalled(m_pWriter), 3);
    // Five is added with 5 where the fixture's components have 0, 1 or 2, and it reports 0 despite
    // being marked 1.
    VSetupComponent* pFive = m_manager.AddComponent("Five,111,/x,0,0,1111,0,,,,,,,5,9.0,0,", 5, 0, 0);
    pFive->m_nPrevInstalled = 1;
    EXPECT_EQ(m_manager.IsPreviouslyInstalled(pFive), 0);
}

TEST_F(HistoryManagerTest, SharedDestinationsComeFromTheOwnHistoryThenMatchingVersions)
{
    // With no history read, the built-in default is returned and reported as not found.
    EXPECT_EQ(m_manager.GetSharedDestination(), "/usr/lib/Tavik");
    EXPECT_EQ(m_manager.IsSharedDestinationFound(), 0);

    // Version 9 gives major 9. Old::8 has another major version, so only Other::9's BoxSharedDest
    // qualifies.
    m_manager.m_strProductVersion = "9";
    m_manager.ReadInstallHistory(
        WriteHistory("history", "[Old::8]\nBoxSharedDest=/opt/old-shared\n[Other::9.2]\nBoxSharedDest=/opt/shared9\n")
            .c_str(),
        1);
    EXPECT_EQ(m_manager.GetSharedDestination(), "/opt/shared9");
    EXPECT_EQ(m_manager.IsSharedDestinationFound(), 1);
    CStringArray astrShared;
    m_manager.GetSharedDestinations(astrShared);
    ASSERT_EQ(astrShared.count(), 1);
    EXPECT_EQ(*astrShared.at(0), "/opt/shared9");
    m_manager.m_strProductVersion = "";
    m_manager.GetSharedDestinations(astrShared);
    EXPECT_EQ(astrShared.count(), 2) << "without a product version every history counts";

    m_manager.m_strProductVersion = "9";
    // Reset 0 adds an own history, and its BoxSharedDest takes precedence over the one from
    // Other::9.
    m_manager.ReadInstallHistory(WriteHistory("own", "[Suite::9]\nBoxSharedDest = /opt/own-shared\n").c_str(), 0);
    EXPECT_EQ(m_manager.GetSharedDestination(), "/opt/own-shared");
}

// Histories written back into a temporary folder of their own.
class HistoryWriteTest : public HistoryManagerTest
{
protected:
    // Saves both globals before changing them, so TearDown can put them back. It creates lib and
    // the subfolder that WriteInstallHistory stages its temporary file in, and that the tests
    // later expect to be empty or remove.
    void SetUp() override
    {
        HistoryManagerTest::SetUp();
        m_strOldLib = gSystemPaths.m_astrPath[ePathLib];
        gSystemPaths.m_astrPath[ePathLib] = (m_dir.path() + "/lib").toLatin1().constData();
        ASSERT_EQ(mkdir(PathIn("lib").c_str(), 0755), 0);
        ASSERT_EQ(mkdir(PathIn("lib/Tavik").c_str(), 0755), 0);
        m_strOldBoxKey = gStringTable.m_strBoxKey;
        gStringTable.m_strBoxKey = "SuiteKey";
    }
    // Restores the globals so tests that run later see their original values.
    void TearDown() override
    {
        gSystemPaths.m_astrPath[ePathLib] = m_strOldLib;
        gStringTable.m_strBoxKey = m_strOldBoxKey;
    }

    CStringEx m_strOldLib;
    CStringEx m_strOldBoxKey;
};

// The written file lists the other histories first, as they were read. Each gets all five keys
// even when empty, with BoxKey taken from the section's product key. The own section comes last
// and is built from the arguments, the global box key, the process name and one line per listed
// component; the old Writer,8.0 record is replaced.
TEST_F(HistoryWriteTest, OtherSectionsAsReadThenTheOwnSection)
{
    m_manager.ReadInstallHistory(
        WriteHistory("history", "[Other::9.5]\nTSWFile=/o/comp.tsw\nWriter,9.0,/opt/x,1,1\nCalc,9.1,/opt/y,2,0\n"
                                "[Suite::9]\nWriter,8.0,/old,1,1\n")
            .c_str(),
        1);
    // Writer is on the install list and Calc on the omit list, so their lines end in installed 1
    // and 0 respectively.
    m_pWriter->SetState(eSelected);
    m_pCalc->SetState(eUnselected);
    m_manager.m_aInstallList.Add(m_pWriter);
    m_manager.m_aOmitList.Add(m_pCalc);

    const std::string strTarget = PathIn("written");
    // The arguments are the own section's component file, box destination and shared destination;
    // 1 means success.
    ASSERT_EQ(m_manager.WriteInstallHistory(strTarget.c_str(), "/opt/suite/comp.tsw", "/opt/suite", "/opt/shared"), 1);
    EXPECT_EQ(ReadBytes(strTarget), "[Other::9]\n"
                                    "TSWFile = /o/comp.tsw\n"
                                    "BoxDest = \n"
                                    "BoxSharedDest = \n"
                                    "BoxKey = Other\n"
                                    "SetupPath = \n"
                                    "Writer,9.0,/opt/x,1,1\n"
                                    "Calc,9.1,/opt/y,2,0\n"
                                    "\n"
                                    "[Suite::9]\n"
                                    "TSWFile = /opt/suite/comp.tsw\n"
                                    "BoxDest = /opt/suite\n"
                                    "BoxSharedDest = /opt/shared\n"
                                    "BoxKey = SuiteKey\n"
                                    "SetupPath = " +
                                        std::string(GetProcessName().c_str()) +
                                        "\n"
                                        "Writer,9.0,/opt/suite,1,1\n"
                                        "Calc,9.0,/opt/suite,2,0\n");
    QDir tempFolder(QString::fromStdString(PathIn("lib/Tavik")));
    EXPECT_TRUE(tempFolder.isEmpty()) << "the temporary file is gone";

    // Read back, the written file gives the same histories.
    VSetupManager again;
    again.m_strProductKey = "Suite";
    again.m_strProductVersion = "9.0.1";
    again.ReadInstallHistory(strTarget.c_str(), 1);
    ASSERT_EQ(again.m_aHistories.count(), 1);
    EXPECT_EQ(again.m_aHistories.at(0)->GetSectionName(), "Other::9");
    // Other keeps both of its records, including Calc marked 0.
    EXPECT_EQ(again.m_aHistories.at(0)->m_aRecords.count(), 2);
    ASSERT_NE(again.m_pOwnHistory, nullptr);
    EXPECT_EQ(again.m_pOwnHistory->m_aRecords.count(), 2);
    EXPECT_EQ(again.m_pOwnHistory->GetBoxSharedDest(), "/opt/shared");
}

// A component with a custom tag is written with the tag's expansion as its destination.
TEST_F(HistoryWriteTest, CustomTagDestinationsAreExpanded)
{
    const int bInitialised = gStringTable.m_bInitialised;
    // The global string table is flagged around the call, then the added tag and the flag are put
    // back right after the write, before the checks read the file.
    gStringTable.m_bInitialised = 1;
    const CStringEx strTag = gStringTable.AddCustomTag("/opt/custom");
    m_pWriter->SetCustomTag(strTag, 0);
    m_manager.m_aInstallList.Add(m_pWriter);
    ASSERT_EQ(m_manager.WriteInstallHistory(PathIn("written").c_str(), "", "", ""), 1);
    gStringTable.m_aCustomTags.RemoveAt(gStringTable.m_aCustomTags.count() - 1);
    gStringTable.m_bInitialised = bInitialised;
    const std::string strWritten = ReadBytes(PathIn("written"));
    EXPECT_NE(strWritten.find("\nWriter,9.0,/opt/custom,1,1\n"), std::string::npos) << strWritten;
}

// The target is a symbolic link to another file. Writing must replace the link itself with a
// regular file holding the history and must leave the linked file's contents alone.
TEST_F(HistoryWriteTest, TargetIsReplacedNotWrittenThrough)
{
    const std::string strVictim = PathIn("victim");
    WriteBytes(strVictim, "keep me");
    ASSERT_EQ(symlink(strVictim.c_str(), PathIn("target").c_str()), 0);
    ASSERT_EQ(m_manager.WriteInstallHistory(PathIn("target").c_str(), "", "", ""), 1);
    EXPECT_EQ(ReadBytes(strVictim), "keep me");
    struct stat st;
    ASSERT_EQ(lstat(PathIn("target").c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    // No other histories were read, so the own section header comes first, with 9.0.1 cut to 9.
    EXPECT_EQ(ReadBytes(PathIn("target")).substr(0, 11), "[Suite::9]\n");
}

TEST_F(HistoryWriteTest, FailuresAreReported)
{
    // The target's folder cannot be made: the copy fails.
    WriteBytes(PathIn("plain"), "");
    // plain is a regular file, so the folder for plain/history cannot exist; the write returns 0
    // and leaves no temporary file behind.
    EXPECT_EQ(m_manager.WriteInstallHistory(PathIn("plain/history").c_str(), "", "", ""), 0);
    QDir tempFolder(QString::fromStdString(PathIn("lib/Tavik")));
    EXPECT_TRUE(tempFolder.isEmpty());

    // No temporary file can be made.
    ASSERT_EQ(rmdir(PathIn("lib/Tavik").c_str()), 0);
    // Catches the message boxes instead of showing them, so their count, text and icon can be
    // checked.
    MessageBoxCatcher boxes;
    EXPECT_EQ(m_manager.WriteInstallHistory(PathIn("history").c_str(), "", "", ""), 0);
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().strText, "Error while opening file : Must specify an output filename");
    EXPECT_EQ(boxes.Last().nIcon, static_cast<int>(QMessageBox::Warning));
    EXPECT_EQ(ReadBytes(PathIn("history")), "<missing>");
}

// RemoveUnusedHistories keeps only histories with a record marked installed: First's only record
// is 0 and Third has none. For each history it removes, it deletes the .tsw files in the folder of
// that history's TSWFile and leaves other files alone. It then removes the folder once it is
// empty.
TEST_F(HistoryManagerTest, UnusedHistoriesGoWithTheirComponentFiles)
{
    // The first product's folder holds its component files, another file,
    // and a link to a component file elsewhere.
    const std::string strFirst = PathIn("first");
    ASSERT_EQ(mkdir(strFirst.c_str(), 0755), 0);
    WriteBytes(strFirst + "/comp.tsw", "x");
    WriteBytes(strFirst + "/lang.tsw", "x");
    WriteBytes(strFirst + "/notes.txt", "x");
    WriteBytes(PathIn("outside.tsw"), "keep me");
    ASSERT_EQ(symlink(PathIn("outside.tsw").c_str(), (strFirst + "/link.tsw").c_str()), 0);
    // The third product's folder name would match other folders as a
    // pattern.
    const std::string strThird = PathIn("th*");
    ASSERT_EQ(mkdir(strThird.c_str(), 0755), 0);
    WriteBytes(strThird + "/comp.tsw", "x");
    ASSERT_EQ(mkdir(PathIn("thing").c_str(), 0755), 0);
    WriteBytes(PathIn("thing/keep.tsw"), "not in the folder");

    m_manager.ReadInstallHistory(WriteHistory("history", "[First::9]\nTSWFile = " + strFirst +
                                                             "/comp.tsw\nWriter,9,/x,1,0\n"
                                                             "[Second::9]\nWriter,9,/x,1,0\nCalc,9,/x,2,1\n"
                                                             "[Third::9]\nTSWFile = " +
                                                             strThird + "/comp.tsw\n")
                                     .c_str(),
                                 1);
    ASSERT_EQ(m_manager.m_aHistories.count(), 3);
    // The call returns 1 while removing two histories, so the value reports success, not a count.
    EXPECT_EQ(m_manager.RemoveUnusedHistories(), 1);
    ASSERT_EQ(m_manager.m_aHistories.count(), 1);
    EXPECT_EQ(m_manager.m_aHistories.at(0)->GetSectionName(), "Second::9");

    EXPECT_EQ(ReadBytes(strFirst + "/comp.tsw"), "<missing>");
    EXPECT_EQ(ReadBytes(strFirst + "/lang.tsw"), "<missing>");
    EXPECT_EQ(ReadBytes(strFirst + "/notes.txt"), "x");
    // The link in the folder pointed outside it, and the target of that link survives.
    EXPECT_EQ(ReadBytes(PathIn("outside.tsw")), "keep me");
    EXPECT_EQ(ReadBytes(PathIn("thing/keep.tsw")), "not in the folder") << "the folder name is no pattern";
    struct stat st;
    EXPECT_NE(lstat(strThird.c_str(), &st), 0) << "the emptied folder goes";
}

TEST_F(HistoryWriteTest, SeveralProductSectionsRoundTrip)
{
    // Suite::9 becomes the own history, so Alpha, Beta and Gamma remain in m_aHistories in the
    // order they were read. Alpha's 9.0.1 is written back as major 9.
    const std::string strOriginal = "[Alpha::9.0.1]\n"
                                    "TSWFile = /opt/alpha/comp.tsw\n"
                                    "BoxDest = /opt/alpha\n"
                                    "BoxSharedDest = /opt/shared\n"
                                    "BoxKey = AlphaKey\n"
                                    "SetupPath = /media/alpha/install\n"
                                    "Writer,9.0,/opt/alpha,1,1\n"
                                    "[Beta::8]\n"
                                    "SetupPath = /media/beta/install\n"
                                    "Calc,8.1,/opt/beta,2,0\n"
                                    "Draw,8.1,/opt/beta,3,1\n"
                                    "[Suite::9]\n"
                                    "Writer,9.0,/opt/suite,1,1\n"
                                    "[Gamma::7]\n"
                                    "BoxDest = /opt/gamma\n";
    m_manager.ReadInstallHistory(WriteHistory("history", strOriginal).c_str(), 1);
    const std::string strFirst = PathIn("first");
    ASSERT_EQ(m_manager.WriteInstallHistory(strFirst.c_str(), "", "", ""), 1);

    VSetupManager again;
    again.m_strProductKey = "Suite";
    again.m_strProductVersion = "9.0.1";
    again.ReadInstallHistory(strFirst.c_str(), 1);
    ASSERT_EQ(again.m_aHistories.count(), 3);
    // Every key and record line must survive the write and the second read unchanged, history by
    // history in the same order.
    for (int i = 0; i < 3; ++i)
    {
        const VInstallHistory* pOld = m_manager.m_aHistories.at(i);
        const VInstallHistory* pNew = again.m_aHistories.at(i);
        SCOPED_TRACE(pOld->GetSectionName().c_str());
        EXPECT_EQ(pNew->GetSectionName(), pOld->GetSectionName());
        EXPECT_EQ(pNew->GetTSWFile(), pOld->GetTSWFile());
        EXPECT_EQ(pNew->GetBoxDest(), pOld->GetBoxDest());
        EXPECT_EQ(pNew->GetBoxSharedDest(), pOld->GetBoxSharedDest());
        EXPECT_EQ(pNew->GetBoxKey(), pOld->GetBoxKey());
        EXPECT_EQ(pNew->GetSetupPath(), pOld->GetSetupPath());
        ASSERT_EQ(pNew->m_aRecords.count(), pOld->m_aRecords.count());
        for (int j = 0; j < pOld->m_aRecords.count(); ++j)
        {
            EXPECT_EQ(pNew->m_aRecords.at(j)->m_strLine, pOld->m_aRecords.at(j)->m_strLine);
            EXPECT_EQ(pNew->m_aRecords.at(j)->m_nInstalled, pOld->m_aRecords.at(j)->m_nInstalled);
        }
    }
    EXPECT_EQ(again.m_aHistories.at(0)->GetSectionName(), "Alpha::9");
    EXPECT_EQ(again.m_aHistories.at(0)->GetBoxKey(), "AlphaKey");

    // Written again, the file does not change.
    const std::string strSecond = PathIn("second");
    ASSERT_EQ(again.WriteInstallHistory(strSecond.c_str(), "", "", ""), 1);
    // Writing the re-read histories gives identical bytes, so after one write the output is
    // stable.
    EXPECT_EQ(ReadBytes(strSecond), ReadBytes(strFirst));
}
