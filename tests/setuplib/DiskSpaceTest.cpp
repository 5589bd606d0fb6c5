/*
 * Tests how an element map totals the sizes of the files it holds: per setup type into a six-slot
 * array, into one running total, and per destination folder into a table of rows. Files are built
 * from a comma-separated line carrying name, destination folder and size, and are then given a
 * typical, compact and custom counter. A file counts for a type only when that counter is
 * positive. The totals here come only from elements filed under the plain file kind, and residual
 * folders can be left out on request.
 */
#include "ElementMap.h"
#include "MessageCapture.h"
#include "PathUtil.h"
#include "StringTable.h"
#include "VSetupElement.h"
#include "VSetupFile.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace
{
// -1 has every bit set, so it passes any bit test made against it.
const int kAllBits = -1;

// Builds a file line with the name in the third and fifth fields, the destination folder in the
// fourth and the size in the sixth; the remaining fields are fixed.
CStringEx FileLine(const std::string& strName, const std::string& strDestFolder, long lSize)
{
    const std::string strLine = "Owner,<S>," + strName + "," + strDestFolder + "," + strName + "," +
                                std::to_string(lSize) + ",100000,1,1111,0,|||0,1,1,1,,0,0,0";
    return CStringEx(strLine.c_str());
}

// Adds a file of kind eFile and sets its three counters directly, so a test chooses which types
// count it without going through components.
VSetupElement* AddFile(VSetupElementMap& map, const std::string& strName, const std::string& strDestFolder, long lSize,
                       int nTypical, int nCompact, int nCustom)
{
    VSetupElement* pFile = map.AddElement(FileLine(strName, strDestFolder, lSize), eFile, 15, kAllBits, FALSE, FALSE);
    pFile->SetCounter(eTypicalMask, nTypical);
    pFile->SetCounter(eCompactMask, nCompact);
    pFile->SetCounter(eCustomMask, nCustom);
    return pFile;
}

// Files of distinct sizes, one residual, one held by no selected component
// and one with a negative (broken) custom counter, beside a directory, a
// custom text file and a file filed under the TrueType kind, all with
// counters that would count if those kinds added anything.
class DiskSpace : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The sizes are chosen so that each sum is unique: with a at 1000, b at 300, c at 40, d at
        // 5 and e at 2, any total shows exactly which files were counted.
        AddFile(m_map, "a", "<D>", 1000, 1, 0, 1);
        AddFile(m_map, "b", "<DR>", 300, 1, 1, 0);
        AddFile(m_map, "c", "<D>/lib", 40, 0, 2, 1);
        AddFile(m_map, "d", "<D>", 5, 0, 0, 0);
        AddFile(m_map, "e", "<D>", 2, 0, 0, -1);

        VSetupElement* pDir = m_map.AddElement("O,<D>,bin,1111,100000,1,1,,0", eDir, 15, kAllBits, FALSE, FALSE);
        VSetupElement* pCust = m_map.AddElement("O,<D>,rc,x,y,1111,1,,0", eCustFile, 15, kAllBits, FALSE, FALSE);
        VSetupFile* pFont = new VSetupFile(FileLine("font", "<D>", 70000), FALSE);
        // The font is stored under the eTTFFile kind with SetElement, although it is a VSetupFile
        // built from a file line.
        m_map.SetElement(",font", eTTFFile, pFont);
        for (VSetupElement* pOther : {pDir, pCust, static_cast<VSetupElement*>(pFont)})
        {
            // Each of these three gets a large size of 90000 and counters raised with
            // IncrementCounters(111), so any of them slipping into a total would show at once.
            pOther->SetSize(90000);
            pOther->IncrementCounters(111);
        }
    }

    VSetupElementMap m_map;
};

// Turns the table into pairs of folder name and total so a whole table can be compared in one
// check.
std::vector<std::pair<std::string, double>> Rows(CArrayEx<CDestDirSize>& aSizes)
{
    std::vector<std::pair<std::string, double>> rows;
    for (int i = 0; i < aSizes.count(); ++i)
        rows.emplace_back(aSizes[i]->m_strDir.c_str(), aSizes[i]->m_dTotal);
    return rows;
}

// Gives a tag folder in the form the rows are expected to hold: tags expanded by the global string
// table, then the path cleaned.
std::string Resolved(const char* szDir)
{
    return CleanPath(gStringTable.ExpandTags(szDir)).c_str();
}
} // namespace

TEST_F(DiskSpace, GetDiskSpaceFillsTheSixTotals)
{
    // The 7s show that every slot is overwritten, not added to.
    double adDiskSpace[6] = {7, 7, 7, 7, 7, 7};
    MessageCapture capture;
    EXPECT_EQ(m_map.GetDiskSpace(adDiskSpace), 1);
    // Typical a+b, compact b+c, custom a+c; then the same without residual b.
    // The negative counter of e counts as not installed, and is reported.
    const std::vector<double> expected = {1300, 340, 1040, 1000, 40, 1040};
    EXPECT_EQ(std::vector<double>(adDiskSpace, adDiskSpace + 6), expected);
    EXPECT_TRUE(capture.Contains("ASSERT: \"nReturnValue >= 0\" in VSetupElement (226)"));
}

TEST_F(DiskSpace, SumElementSizesTotalsOneSetupType)
{
    struct Case
    {
        int nMask;
        BOOL bSkipResidual;
        double dTotal;
    } cases[] = {
        {100, FALSE, 1300},
        {100, TRUE, 1000},
        {10, FALSE, 340},
        {10, TRUE, 40},
        {1, FALSE, 1040},
        {1, TRUE, 1040},
        // Any mask other than 10 and 100 totals the custom counters.
        {101, FALSE, 1040},
        {110, FALSE, 1040},
        {0, FALSE, 1040},
        {111, TRUE, 1040},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.nMask) + (c.bSkipResidual ? " skipping residual" : ""));
        // The starting 123 is discarded, because the call sets the total rather than adding to it.
        double dTotal = 123;
        m_map.SumElementSizes(dTotal, c.bSkipResidual, c.nMask);
        EXPECT_EQ(dTotal, c.dTotal);
    }
}

TEST_F(DiskSpace, PerKindStepsAddForTheFileKindOnly)
{
    double adDiskSpace[6] = {1, 1, 1, 1, 1, 1};
    // Directories and the TrueType kind add nothing even though the fixture holds such elements
    // with counters set, and eUndefined adds nothing either.
    m_map.AddDiskSpaceOfType(adDiskSpace, eTTFFile);
    m_map.AddDiskSpaceOfType(adDiskSpace, eDir);
    m_map.AddDiskSpaceOfType(adDiskSpace, eUndefined);
    EXPECT_EQ(std::vector<double>(adDiskSpace, adDiskSpace + 6), std::vector<double>(6, 1));
    // The file kind adds to what is there.
    m_map.AddDiskSpaceOfType(adDiskSpace, eFile);
    // The 1 already in the slot plus the typical total of 1300.
    EXPECT_EQ(adDiskSpace[0], 1301);

    // SumElementSizesOfType, unlike SumElementSizes, adds to the total it is given: 5 plus the
    // typical 1300 gives 1305.
    double dTotal = 5;
    m_map.SumElementSizesOfType(dTotal, eCustFile, FALSE, 1);
    m_map.SumElementSizesOfType(dTotal, eUndefined, FALSE, 1);
    EXPECT_EQ(dTotal, 5);
    m_map.SumElementSizesOfType(dTotal, eFile, FALSE, 100);
    EXPECT_EQ(dTotal, 1305);
}

TEST(DiskSpaceEmpty, AnEmptyMapGivesZeroTotals)
{
    VSetupElementMap map;
    double adDiskSpace[6] = {1, 2, 3, 4, 5, 6};
    // An empty map still returns 1 and sets every slot to 0.
    EXPECT_EQ(map.GetDiskSpace(adDiskSpace), 1);
    EXPECT_EQ(std::vector<double>(adDiskSpace, adDiskSpace + 6), std::vector<double>(6, 0));
    double dTotal = 9;
    map.SumElementSizes(dTotal, FALSE, 100);
    EXPECT_EQ(dTotal, 0);
}

TEST_F(DiskSpace, SumSizesPerDestDirMakesOneRowPerDirectoryInTheOrderFirstMet)
{
    CArrayEx<CDestDirSize> aSizes;
    aSizes.Add(new CDestDirSize); // emptied first

    // Rows appear in the order the files are met, a in <D> and then b in <DR>; c, d and e have no
    // typical count and make no row.
    m_map.SumSizesPerDestDir(100, &aSizes, FALSE, FALSE);
    EXPECT_EQ(Rows(aSizes),
              (std::vector<std::pair<std::string, double>>{{Resolved("<D>"), 1000}, {Resolved("<DR>"), 300}}));
    // Skipping residual folders drops b, and with it the <DR> row.
    m_map.SumSizesPerDestDir(100, &aSizes, TRUE, FALSE);
    EXPECT_EQ(Rows(aSizes), (std::vector<std::pair<std::string, double>>{{Resolved("<D>"), 1000}}));
    // For compact, b (counter 1) and c (counter 2) count while a has no compact count, so <D>
    // itself gets no row and the subfolder <D>/lib gets its own.
    m_map.SumSizesPerDestDir(10, &aSizes, FALSE, FALSE);
    EXPECT_EQ(Rows(aSizes),
              (std::vector<std::pair<std::string, double>>{{Resolved("<DR>"), 300}, {Resolved("<D>/lib"), 40}}));

    // Root only: every counted file in the one row of the target folder,
    // residual ones too, whatever the skip flag says.
    m_map.SumSizesPerDestDir(10, &aSizes, TRUE, TRUE);
    EXPECT_EQ(Rows(aSizes), (std::vector<std::pair<std::string, double>>{{Resolved("<D>"), 340}}));

    // A null table is allowed: the sums are made and dropped.
    m_map.SumSizesPerDestDir(10, nullptr, FALSE, FALSE);
}

TEST(DiskSpacePerDir, RowTotalsAreWholeNumbersCutTowardZero)
{
    VSetupElementMap map;
    VSetupElement* pFirst = AddFile(map, "a", "/opt/suite/", 0, 1, 0, 0);
    VSetupElement* pSecond = AddFile(map, "b", "/opt/suite/", 0, 1, 0, 0);
    VSetupElement* pOther = AddFile(map, "c", "/opt/other", 0, 1, 0, 0);
    // The files were added with size 0 and now get fractional sizes.
    pFirst->SetSize(1.7);
    pSecond->SetSize(2.6);
    pOther->SetSize(0.9);

    CArrayEx<CDestDirSize> aSizes;
    // The running row total is cut after each addition, not once at the end: the two suite files
    // give 3, where 4.3 cut once would give 4, and 0.9 alone gives 0 yet still makes a row.
    map.SumSizesPerDestDir(100, &aSizes, FALSE, FALSE);
    // 1.7 gives 1; 1 + 2.6 gives 3. The directory is cleaned of its
    // trailing slash.
    EXPECT_EQ(Rows(aSizes), (std::vector<std::pair<std::string, double>>{{"/opt/suite", 3}, {"/opt/other", 0}}));
}

TEST(DiskSpacePerDir, FlaggedFilesCountAsNothingButKeepTheirRow)
{
    VSetupElementMap map;
    AddFile(map, "a", "/opt/a", 100, 0, 0, 1);
    AddFile(map, "b", "/opt/b", 20, 0, 0, 1)->SetRecover(1);
    AddFile(map, "c", "/opt/a", 3, 0, 0, 1)->SetRecover(1);

    CArrayEx<CDestDirSize> aSizes;
    // SumSizesPerDestDirSkippingFlagged counts files marked with SetRecover(1) as size 0 but still
    // opens a row for their folder, so /opt/b appears with 0; SumSizesPerDestDir counts them in
    // full.
    map.SumSizesPerDestDirSkippingFlagged(1, &aSizes, FALSE, FALSE);
    EXPECT_EQ(Rows(aSizes), (std::vector<std::pair<std::string, double>>{{"/opt/a", 100}, {"/opt/b", 0}}));
    map.SumSizesPerDestDir(1, &aSizes, FALSE, FALSE);
    EXPECT_EQ(Rows(aSizes), (std::vector<std::pair<std::string, double>>{{"/opt/a", 103}, {"/opt/b", 20}}));
}

TEST(DiskSpacePerDir, ADirectoryHoldingACommaKeepsItsTotal)
{
    VSetupElementMap map;
    AddFile(map, "a", "/opt/x", 10, 1, 0, 0)->SetDestFolder("/opt/a,b");
    AddFile(map, "b", "/opt/x", 5, 1, 0, 0)->SetDestFolder("/opt/a,b");

    CArrayEx<CDestDirSize> aSizes;
    // SetDestFolder replaced the folder from the line with one holding a comma, and both files
    // still land in a single row whose name keeps the comma.
    map.SumSizesPerDestDir(100, &aSizes, FALSE, FALSE);
    EXPECT_EQ(Rows(aSizes), (std::vector<std::pair<std::string, double>>{{"/opt/a,b", 15}}));
}
