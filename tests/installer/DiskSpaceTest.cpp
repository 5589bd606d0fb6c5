// The free-space check per mount point: which mount point a size counts on,
// what counts, the 64-bit totals, the log lines and the low-space question.
#include "DiskSpace.h"

#include "InstallerTestUtil.h"
#include "MessageBoxCatcher.h"
#include "MountPoints.h"
#include "SetupData.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace
{
// The array is emptied before anything is added, so each call replaces the mount list; an empty
// list leaves it empty.
void Fill(CStringArray& astr, std::initializer_list<const char*> items)
{
    astr.DeleteAll();
    for (const char* sz : items)
        astr.Add(new CStringEx(sz));
}

// A product data file holding only the given size sections.
void LoadData(VSetupData& data, const TestFolder& folder, const std::string& strSections)
{
    // The [Product] section with a product name comes first, then the size sections as given; the
    // file goes into the test's own folder.
    ASSERT_TRUE(data.Load(folder.Write("project.tsw", "[Product]\nProductName=X\n" + strSections).c_str(), FALSE));
}
} // namespace

// Types 0 to 2 each name one size section; 3, 4 and negative types get an empty name, so nothing
// is counted for them.
TEST(DiskSpace, SectionNamesBySetupType)
{
    const struct
    {
        int nType;
        const char* szSection;
    } cases[] = {
        {0, "TypicalPathSizes"}, {1, "CompletePathSizes"}, {2, "CompactPathSizes"}, {3, ""}, {4, ""}, {-1, ""}};
    for (const auto& c : cases)
        EXPECT_EQ(std::string(CDiskSpace::GetSizeSectionName(c.nType).c_str()), c.szSection) << c.nType;
}

// A path is matched to the deepest listed mount point that holds it as a whole leading part:
// "/opt/bigger" is not under "/opt/big" and so counts on "/" at index 0, matching is
// case-sensitive, and a relative path also lands on "/".
TEST(DiskSpace, PathClimbsToItsMountPoint)
{
    CStringArray astrMounts;
    Fill(astrMounts, {"/", "/usr", "/opt/big"});
    const struct
    {
        const char* szPath;
        int nExpected;
    } cases[] = {
        {"/usr/lib/foo", 1}, {"/usr", 1},     {"/opt/big/x/y", 2}, {"/opt/bigger", 0},
        {"/home", 0},        {"/USR/lib", 0}, {"relative", 0},     {"/", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CDiskSpace::FindMountPoint(c.szPath, astrMounts), c.nExpected) << c.szPath;

    // Without "/" in the list, a path under no listed mount point gives -1, and so does an empty
    // list.
    Fill(astrMounts, {"/boot", "/usr"});
    EXPECT_EQ(CDiskSpace::FindMountPoint("/var/lib", astrMounts), -1);
    Fill(astrMounts, {});
    EXPECT_EQ(CDiskSpace::FindMountPoint("/usr/lib", astrMounts), -1);
}

TEST(DiskSpace, NeededBytesSkipEmptyPathsAndSizesNotAboveZero)
{
    CStringArray astrMounts;
    Fill(astrMounts, {"/", "/usr"});
    CStringArray astrLines;
    // Only lines with a path, an equals sign and a size above zero count: the header, "=500",
    // "/tmp=0", "/var=-5", "/srv=abc" and the line without '=' add nothing, while blanks around
    // '=' are accepted.
    Fill(astrLines, {"[CompactPathSizes]", "/usr/lib/extra=2048000", "/opt=100", "=500", "/tmp=0", "/var=-5",
                     "/srv=abc", "no equals sign", "/usr/share = 3000000000", "/usr/local=3000000000"});
    // There is one total per listed mount point, in list order: index 0 gets only "/opt=100", and
    // index 1 gets 2048000 plus two sizes of 3000000000, 6002048000 in all, beyond 2^32.
    const std::vector<qint64> alNeeded = CDiskSpace::GetNeededBytes(astrLines, astrMounts);
    ASSERT_EQ(alNeeded.size(), 2u);
    EXPECT_EQ(alNeeded[0], 100);
    // Beyond 32 bits: two sizes of 3 GB on one mount point.
    EXPECT_EQ(alNeeded[1], 2048000LL + 6000000000LL);
}

TEST(DiskSpace, CheckLogsEachMountPointWithANeed)
{
    TestFolder folder;
    VSetupData data;
    // "/nowhere/below/root" climbs to "/", so both typical sizes add up there; the compact 1023
    // bytes become 0 KB after division by 1024.
    LoadData(data, folder,
             "[TypicalPathSizes]\n/=4096\n/nowhere/below/root=1000000000000000000\n[CompactPathSizes]\n/=1023\n");
    CStringArray astrMounts;
    Fill(astrMounts, {"/", "/no-such-mount-point"});

    qint64 lTotal = 0;
    qint64 lFree = 0;
    ASSERT_TRUE(CDiskSpace::GetFileSystemKBytes("/", lTotal, lFree));
    EXPECT_GE(lTotal, lFree);

    // 10^18 bytes on "/": short.
    EXPECT_FALSE(CDiskSpace::HasEnoughSpace(data, "TypicalPathSizes", astrMounts));
    // Under 1 KB needs nothing: no line, not short.
    EXPECT_TRUE(CDiskSpace::HasEnoughSpace(data, "CompactPathSizes", astrMounts));
    // No section: nothing counted.
    EXPECT_TRUE(CDiskSpace::HasEnoughSpace(data, "CompletePathSizes", astrMounts));

    const std::string strLog = folder.LogText();
    // Needs are logged in KB: (10^18 + 4096) / 1024 = 976562500000004.
    const std::string strLine =
        "Mount point : / needs : " + std::to_string((1000000000000000000LL + 4096) / 1024) + " has : ";
    EXPECT_NE(strLog.find("Number of mount points : 2\n" + strLine), std::string::npos) << strLog;
    EXPECT_EQ(strLog.find("needs : 0"), std::string::npos) << strLog;
    EXPECT_EQ(strLog.find("/no-such-mount-point needs"), std::string::npos) << strLog;
    // No mount-point line follows that one, so the three checks together log only the one need.
    EXPECT_EQ(strLog.find("Mount point :", strLog.find(strLine) + 1), std::string::npos) << strLog;
}

TEST(DiskSpace, ShortSpaceAsksAndTheAnswerDecides)
{
    TestFolder folder;
    MessageBoxCatcher boxes;
    VSetupData data;
    // A mount point from the system's list, so that the huge size counts on a real file system.
    const std::string strMount = ListedMountPoint();
    ASSERT_FALSE(strMount.empty());
    LoadData(data, folder,
             "[TypicalPathSizes]\n" + strMount + "=1000000000000000000\n[CompletePathSizes]\n" + strMount + "=1\n");

    boxes.Answer({1});
    // Answer 1 makes ConfirmSpace refuse and answer 0 lets it go on; type 1 needs 1 byte, under 1
    // KB, so it asks nothing.
    EXPECT_FALSE(CDiskSpace::ConfirmSpace(data, 0));
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(std::string(boxes.Last().strCaption.c_str()), "Tavik\xae Application Installer");
    EXPECT_EQ(boxes.Last().nButtonCount, 2);
    EXPECT_EQ(std::string(boxes.Last().astrButtons[0].c_str()), "&Yes");
    EXPECT_NE(std::string(boxes.Last().strText.c_str()).find("You might not have enough space"), std::string::npos);

    boxes.Answer({0});
    EXPECT_TRUE(CDiskSpace::ConfirmSpace(data, 0));
    EXPECT_EQ(boxes.Count(), 2);

    // Enough space, or Custom with no section: no question.
    EXPECT_TRUE(CDiskSpace::ConfirmSpace(data, 1));
    EXPECT_TRUE(CDiskSpace::ConfirmSpace(data, 3));
    EXPECT_EQ(boxes.Count(), 2);
}
