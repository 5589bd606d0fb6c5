// The tests' scratch folder: it goes with all it holds, names that are no
// UTF-8 included, never follows a link out of itself, and is removed only by
// the process that made it.
#include "ScratchDir.h"

#include "ChildProcess.h"
#include "TestFiles.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// lstat looks at the entry itself, so a link counts as existing even when its target is gone, and
// the check never follows it.
bool Exists(const std::string& strPath)
{
    struct stat st;
    return lstat(strPath.c_str(), &st) == 0;
}
} // namespace

TEST(ScratchDir, GoesWithEverythingInItButNotWhatItsLinksName)
{
    QTemporaryDir outside;
    ASSERT_TRUE(outside.isValid());
    const std::string strOutside = outside.path().toStdString();
    WriteBytes(strOutside + "/kept", "x");

    std::string strPath;
    {
        ScratchDir dir;
        ASSERT_TRUE(dir.isValid());
        strPath = dir.path().toStdString();
        // rfind with start position 0 can only match at the beginning, so this is a prefix test:
        // the folder must sit under Qt's temporary path.
        EXPECT_EQ(strPath.rfind(QDir::tempPath().toStdString() + "/", 0), 0u) << strPath;
        // The lone byte "\xE9" is not valid UTF-8, so both the folder and the file inside it carry
        // names that cannot round-trip through a UTF-8 string.
        ASSERT_EQ(mkdir((strPath + "/caf\xE9").c_str(), 0755), 0);
        WriteBytes(strPath + "/caf\xE9/data\xE9", "x");
        // One link names a folder and one a file outside the scratch folder; removing the scratch
        // folder must delete the links, not what they point to, which the check on "kept" below
        // confirms.
        ASSERT_EQ(symlink(strOutside.c_str(), (strPath + "/to-folder").c_str()), 0);
        ASSERT_EQ(symlink((strOutside + "/kept").c_str(), (strPath + "/to-file").c_str()), 0);
    }
    EXPECT_FALSE(Exists(strPath)) << strPath;
    EXPECT_EQ(ReadBytes(strOutside + "/kept"), "x");
}

TEST(ScratchDir, AChildThatEndsLeavesItsParentsFolder)
{
    auto pDir = std::make_unique<ScratchDir>();
    ASSERT_TRUE(pDir->isValid());
    const std::string strPath = pDir->path().toStdString();
    // The child destroys its copy of the object; the parent's folder must survive that, and goes
    // only when the parent's own reset runs.
    EXPECT_EQ(RunInChild(
                  [&pDir]
                  {
                      pDir.reset();
                      return 0;
                  },
                  false),
              0);
    EXPECT_TRUE(Exists(strPath));
    pDir.reset();
    EXPECT_FALSE(Exists(strPath));
}

TEST(ScratchDir, RemoveTreeTakesAFileOrALinkAndFindsNothingToTakeAsDone)
{
    ScratchDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string strBase = dir.path().toStdString();
    WriteBytes(strBase + "/file", "x");
    ASSERT_EQ(symlink("file", (strBase + "/link").c_str()), 0);
    // Removing the link leaves its target file in place; a path that does not exist still counts
    // as success.
    EXPECT_TRUE(RemoveTree(strBase + "/link"));
    EXPECT_TRUE(Exists(strBase + "/file"));
    EXPECT_TRUE(RemoveTree(strBase + "/file"));
    EXPECT_FALSE(Exists(strBase + "/file"));
    EXPECT_TRUE(RemoveTree(strBase + "/missing"));
}
