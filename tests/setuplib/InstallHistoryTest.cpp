/*
 * Tests VInstallHistory and the InstallHistoryFile helpers on their own: section-header
 * normalisation, key-line parsing, acceptance of component record lines, record fields and name
 * lookup, Clear, and LoadFromFile reading sections from a file. AddComponentRecord returns a
 * record that the caller appends to m_aRecords, while lookups go through m_mapRecords. Clear
 * releases records, including ones that were never appended. The InstallHistoryLoad fixture writes
 * a fixed multi-section file into a temporary folder before each of its tests.
 */
#include "InstallHistory.h"

#include "TestFiles.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

namespace
{

// Joins the folder's path and a file name; the file need not exist.
std::string PathIn(const QTemporaryDir& dir, const char* szName)
{
    return (dir.path() + "/" + szName).toStdString();
}

} // namespace

// Brackets, surrounding spaces and anything after ';' are dropped, and the key keeps its case. The
// version is cut to its leading number, and the key alone comes back as box key. For example, "[
// Suite :: 10 ] ; note" gives Suite::10, and [Suite] with no version gives Suite:: with the
// separator kept.
TEST(InstallHistory, SectionNamesKeepProductKeyAndMajorVersion)
{
    struct Case
    {
        const char* szLine;
        const char* szName;
        const char* szBoxKey;
    };
    const Case aCases[] = {
        {"[Suite::9.0.1]", "Suite::9", "Suite"}, {"[suite::9.5]", "suite::9", "suite"},
        {"[Suite]", "Suite::", "Suite"},         {"[ Suite :: 10 ] ; note", "Suite::10", "Suite"},
        {"[Suite::9.0;1]", "Suite::9", "Suite"},
    };
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(c.szLine);
        CStringEx strBoxKey;
        EXPECT_EQ(InstallHistoryFile::NormalizeSectionName(c.szLine, &strBoxKey), c.szName);
        EXPECT_EQ(strBoxKey, c.szBoxKey);
    }
}

// The name before the first '=' is matched without regard to case or spaces, and the trimmed rest
// is the value. A second '=' therefore stays in the value, as in "/a/b = c".
TEST(InstallHistory, KeyLinesAreNamedBeforeTheEqualsSign)
{
    using namespace InstallHistoryFile;
    struct Case
    {
        const char* szLine;
        EKey eKey;
        const char* szValue;
    };
    const Case aCases[] = {
        {"tswfile=/a/b", eKeyTSWFile, "/a/b"},
        {"TSWFile = /a/b = c", eKeyTSWFile, "/a/b = c"},
        {"BoxDest=/opt/suite", eKeyBoxDest, "/opt/suite"},
        {"BOXKEY = Suite", eKeyBoxKey, "Suite"},
        {"BoxSharedDest = /opt/shared", eKeyBoxSharedDest, "/opt/shared"},
        {"SetupPath =", eKeySetupPath, ""},
        // Without "=" the line is a record line, whatever it names.
        {"TSWFile /a/b", eNoKey, ""},
        // A key name in a value does not make a key line.
        {"Writer,9.0,/opt/x=TSWFile,1,1", eNoKey, ""},
        {"Writer,9.0,/opt/x,1,1", eNoKey, ""},
    };
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(c.szLine);
        CStringEx strValue;
        EXPECT_EQ(ParseKeyLine(c.szLine, strValue), c.eKey);
        // The value is checked only for key lines, since nothing is expected of it otherwise.
        if (c.eKey != eNoKey)
            EXPECT_EQ(strValue, c.szValue);
    }
}

// The fourth field is the type: 1, 2, 3, 4 and 6 are accepted, with spaces or '+' allowed, while
// 0, 5, 7 and empty are rejected. The fifth field sets installed: it is 1 when empty or missing, 0
// when not a number, and otherwise kept, so 2 stays 2.
TEST(InstallHistory, RecordsOfAcceptedTypesOnly)
{
    struct Case
    {
        const char* szLine;
        bool bAccepted;
        int nInstalled;
        int nType;
    };
    const Case aCases[] = {
        {"Writer,9.0,/opt/x,1,", true, 1, 1},   {"Writer,9.0,/opt/x,2", true, 1, 2},
        {"Writer,9.0,/opt/x,3,0", true, 0, 3},  {"Writer,9.0,/opt/x, 4 , 1", true, 1, 4},
        {"Writer,9.0,/opt/x,6,2", true, 2, 6},  {"Writer,9.0,/opt/x,+6,x", true, 0, 6},
        {"Writer,9.0,/opt/x,5,1", false, 0, 0}, {"Base,9.0,/opt/x,0,1", false, 0, 0},
        {"Writer,9.0,/opt/x,7,1", false, 0, 0}, {"Writer,9.0,/opt/x,,1", false, 0, 0},
        {"TSWFile /a/b", false, 0, 0},
    };
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(c.szLine);
        VInstallHistory history;
        VPrevInstComp* pRecord = history.AddComponentRecord(c.szLine);
        ASSERT_EQ(pRecord != nullptr, c.bAccepted);
        if (!pRecord)
        {
            EXPECT_TRUE(history.m_mapRecords.isEmpty());
            continue;
        }
        history.m_aRecords.Add(pRecord);
        EXPECT_EQ(pRecord->m_nInstalled, c.nInstalled);
        EXPECT_EQ(pRecord->m_nType, c.nType);
        EXPECT_EQ(pRecord->m_strLine, c.szLine);
    }
}

// A record takes the section name, box key and setup path that the history held when the record
// was made. Its fields are trimmed of spaces. FindComponent matches names with case.
TEST(InstallHistory, RecordTakesTheHistorysValuesAndTheLookupKeepsTheLastOfAName)
{
    VInstallHistory history;
    history.SetSectionName("Other::9");
    history.SetBoxKey("Other");
    history.SetSetupPath("/media/setup");
    VPrevInstComp* pFirst = history.AddComponentRecord(" Writer , 9.0 , /opt/x , 1 , 0 ");
    VPrevInstComp* pSecond = history.AddComponentRecord("Writer,9.1,/opt/y,2,1");
    ASSERT_TRUE(pFirst && pSecond);
    history.m_aRecords.Add(pFirst);
    history.m_aRecords.Add(pSecond);

    EXPECT_EQ(pFirst->m_strSectionName, "Other::9");
    EXPECT_EQ(pFirst->m_strBoxKey, "Other");
    EXPECT_EQ(pFirst->m_strSetupPath, "/media/setup");
    EXPECT_EQ(pFirst->GetName(), "Writer");
    EXPECT_EQ(pFirst->GetVersion(), "9.0");
    EXPECT_EQ(pFirst->GetDestination(), "/opt/x");
    EXPECT_EQ(pFirst->GetTypeText(), "1");

    // Both Writer records stay in m_aRecords, but the lookup keeps the later one.
    EXPECT_EQ(history.FindComponent("Writer"), pSecond);
    EXPECT_EQ(history.FindComponent("writer"), nullptr);
    EXPECT_EQ(history.FindComponent("Calc"), nullptr);
}

// A default record has an empty name. GetLine rebuilds the line from the first four fields, adds 1
// for any nonzero installed value (3 gives 1) or 0 otherwise, and ends with a comma.
TEST(InstallHistory, RecordLineCarriesTheInstalledFlag)
{
    VPrevInstComp record;
    EXPECT_EQ(record.GetName(), "");
    record.m_strLine = "Writer,9.0,/opt/x,1,1";
    record.m_nInstalled = 0;
    EXPECT_EQ(record.GetLine(), "Writer,9.0,/opt/x,1,0,");
    record.m_nInstalled = 3;
    EXPECT_EQ(record.GetLine(), "Writer,9.0,/opt/x,1,1,");
}

// Clear empties both record containers, the section name, the component file and the box
// destination. It keeps the box key, shared destination and setup path. GetVersion comes from the
// section name, so it goes from 9 to empty.
TEST(InstallHistory, ClearKeepsKeySharedDestinationAndSetupPath)
{
    VInstallHistory history;
    history.SetSectionName("Suite::9");
    history.SetBoxKey("Suite");
    history.SetTSWFile("/opt/suite/comp.tsw");
    history.SetBoxDest("/opt/suite");
    history.SetBoxSharedDest("/opt/shared");
    history.SetSetupPath("/media/install");
    EXPECT_EQ(history.GetVersion(), "9");
    // A record the caller never appended is released as well (the leak
    // checker of the sanitizer build watches this).
    ASSERT_NE(history.AddComponentRecord("Lost,9,/x,1,1"), nullptr);
    history.m_aRecords.Add(history.AddComponentRecord("Kept,9,/x,1,1"));

    history.Clear();
    EXPECT_TRUE(history.m_aRecords.isEmpty());
    EXPECT_TRUE(history.m_mapRecords.isEmpty());
    EXPECT_EQ(history.GetSectionName(), "");
    EXPECT_EQ(history.GetTSWFile(), "");
    EXPECT_EQ(history.GetBoxDest(), "");
    EXPECT_EQ(history.GetBoxKey(), "Suite");
    EXPECT_EQ(history.GetBoxSharedDest(), "/opt/shared");
    EXPECT_EQ(history.GetSetupPath(), "/media/install");
    EXPECT_EQ(history.GetVersion(), "");
}

class InstallHistoryLoad : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_strPath = PathIn(m_dir, "history");
        // The file has a key and a record before any header, a comment, a blank line, a type-0
        // record and three sections. Alpha holds Writer, Beta holds Writer and Calc, and Gamma
        // holds Draw.
        WriteBytes(m_strPath, "TSWFile = /before/first.tsw\n"
                              "Stray,1.0,/x,1,1\n"
                              "[Alpha::9.0.1]\n"
                              "TSWFile = /opt/alpha/comp.tsw\n"
                              "BoxDest = /opt/alpha\n"
                              "BoxKey = AlphaKey\n"
                              "; a comment\n"
                              "\n"
                              "  Writer , 9.0 , /opt/alpha , 1 ,1  \n"
                              "Base,9.0,/opt/alpha,0,1\n"
                              "[Beta::8.2]\n"
                              "BoxDest = /opt/beta\n"
                              "SetupPath = /media/beta/install\n"
                              "Writer,8.2,/opt/beta,1,0\n"
                              "Calc,8.2,/opt/beta,2,1\n"
                              "[Gamma::7]\n"
                              "TSWFile = /opt/gamma/comp.tsw\n"
                              "Draw,7.0,/opt/gamma,3,1\n");
    }

    QTemporaryDir m_dir;
    std::string m_strPath;
};

// Given a section name, the whole section is read and the record with the third argument's name is
// returned.
TEST_F(InstallHistoryLoad, NamedSectionIsReadWhole)
{
    VInstallHistory history;
    VPrevInstComp* pRecord = history.LoadFromFile(m_strPath.c_str(), "Beta::8", "Calc");
    ASSERT_NE(pRecord, nullptr);
    EXPECT_EQ(pRecord->GetName(), "Calc");
    EXPECT_EQ(pRecord->m_strSectionName, "Beta::8");
    ASSERT_EQ(history.m_aRecords.count(), 2);
    EXPECT_EQ(history.m_aRecords.at(0)->GetName(), "Writer");
    EXPECT_EQ(history.m_aRecords.at(0)->m_nInstalled, 0);
    EXPECT_EQ(history.GetBoxDest(), "/opt/beta");
    EXPECT_EQ(history.GetSetupPath(), "/media/beta/install");
    // The section's own keys were read after the Clear of its header: Beta
    // names no component file. The header does not set the history's name.
    EXPECT_EQ(history.GetTSWFile(), "");
    EXPECT_EQ(history.GetSectionName(), "");

    VInstallHistory other;
    // An empty component name yields null, yet the section is still loaded.
    EXPECT_EQ(other.LoadFromFile(m_strPath.c_str(), "Alpha::9", ""), nullptr);
    ASSERT_EQ(other.m_aRecords.count(), 1) << "the type-0 record is left out";
    EXPECT_EQ(other.GetTSWFile(), "/opt/alpha/comp.tsw");
    EXPECT_EQ(other.GetBoxKey(), "") << "BoxKey lines are not read here";
}

// With an empty section name, sections are read in order until one holds the component. The
// history keeps that section, or the last one read when none holds it.
TEST_F(InstallHistoryLoad, WithoutASectionTheFirstSectionHoldingTheComponentWins)
{
    VInstallHistory history;
    VPrevInstComp* pRecord = history.LoadFromFile(m_strPath.c_str(), "", "Writer");
    ASSERT_NE(pRecord, nullptr);
    EXPECT_EQ(pRecord->m_strSectionName, "Alpha::9");
    EXPECT_EQ(pRecord->GetVersion(), "9.0");
    EXPECT_EQ(history.GetBoxDest(), "/opt/alpha");

    VInstallHistory last;
    EXPECT_EQ(last.LoadFromFile(m_strPath.c_str(), "", "Nothing"), nullptr);
    ASSERT_EQ(last.m_aRecords.count(), 1);
    EXPECT_EQ(last.m_aRecords.at(0)->GetName(), "Draw") << "the history holds the last section";
}

// Each call starts afresh: a failed lookup and a missing file both leave the history without
// records, even after Gamma was loaded.
TEST_F(InstallHistoryLoad, MissingSectionOrFileGivesNoRecord)
{
    VInstallHistory history;
    EXPECT_EQ(history.LoadFromFile(m_strPath.c_str(), "Delta::1", "Draw"), nullptr);
    EXPECT_EQ(history.LoadFromFile(m_strPath.c_str(), "gamma::7", "Draw"), nullptr) << "section names match by case";
    EXPECT_NE(history.LoadFromFile(m_strPath.c_str(), "Gamma::7", "Draw"), nullptr);
    EXPECT_EQ(history.LoadFromFile(PathIn(m_dir, "missing").c_str(), "Gamma::7", "Draw"), nullptr);
    EXPECT_TRUE(history.m_aRecords.isEmpty());
}

// A 2000-character line ends the reading. Writer before it is kept, and Calc after it is never
// seen, so null is returned.
TEST_F(InstallHistoryLoad, AnOverlongLineEndsTheReading)
{
    WriteBytes(m_strPath, "[Alpha::9]\nWriter,9,/x,1,1\n" + std::string(2000, 'x') + "\nCalc,9,/x,1,1\n");
    VInstallHistory history;
    EXPECT_EQ(history.LoadFromFile(m_strPath.c_str(), "Alpha::9", "Calc"), nullptr);
    EXPECT_EQ(history.m_aRecords.count(), 1);
}
