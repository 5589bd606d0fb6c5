/*
 * Checks a writer that puts new bytes into a temporary file beside a target and swaps it in only
 * on Commit, or drops it on Abandon. The fixture gives each test a fresh temporary folder, lists
 * its entries (System is included so that a dangling symlink shows) and writes through the
 * replacer's file descriptor. The tests follow the target's bytes and inode across Open, Write,
 * Commit and Abandon. They also cover the mode and owner a replacement keeps, a no-replace Commit
 * that meets a new entry, and which targets Open refuses, part of it as the unprivileged user in a
 * child process.
 */
#include "FileReplacer.h"

#include "FileUtil.h"

#include "ChildProcess.h"
#include "TestFiles.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
class FileReplacerTest : public ::testing::Test
{
protected:
    std::string Path(const std::string& strName) const { return m_dir.path().toStdString() + "/" + strName; }
    QStringList Entries() const
    {
        return QDir(m_dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System, QDir::Name);
    }
    static bool Write(CFileReplacer& file, const std::string& strBytes)
    {
        // The descriptor belongs to what Open set up, not to the target, which is why the target
        // still reads "old" after a write.
        return WriteAllBytes(file.GetFd(), strBytes.data(), static_cast<ssize_t>(strBytes.size()));
    }

    QTemporaryDir m_dir;
};
} // namespace

TEST_F(FileReplacerTest, TargetChangesOnlyAtCommit)
{
    const std::string strTarget = Path("target");
    WriteBytes(strTarget, "old");
    struct stat before;
    ASSERT_EQ(stat(strTarget.c_str(), &before), 0);

    CFileReplacer file;
    ASSERT_TRUE(file.Open(strTarget.c_str()));
    ASSERT_TRUE(Write(file, "new"));
    EXPECT_EQ(ReadBytes(strTarget), "old");
    EXPECT_EQ(Entries().size(), 2) << "the temporary file lies beside the target";
    file.Abandon();
    EXPECT_EQ(ReadBytes(strTarget), "old");
    EXPECT_EQ(Entries(), QStringList{"target"});

    ASSERT_TRUE(file.Open(strTarget.c_str()));
    ASSERT_TRUE(Write(file, "new"));
    ASSERT_TRUE(file.Commit());
    EXPECT_EQ(ReadBytes(strTarget), "new");
    EXPECT_EQ(Entries(), QStringList{"target"});
    struct stat after;
    ASSERT_EQ(stat(strTarget.c_str(), &after), 0);
    EXPECT_NE(after.st_ino, before.st_ino) << "a new file took the name; the old one was not written";
}

TEST_F(FileReplacerTest, ReplacedFileKeepsModeAndOwner)
{
    const std::string strTarget = Path("target");
    WriteBytes(strTarget, "old");
    // Giving the file to another user needs root, which the test assumes.
    ASSERT_EQ(chown(strTarget.c_str(), kUnprivilegedUid, kUnprivilegedGid), 0);
    ASSERT_EQ(chmod(strTarget.c_str(), 04750), 0);
    WriteBytes(Path("source"), "new");
    // CopyFile over an existing target is expected to keep the target's setuid bit, owner and
    // group rather than take the source's.
    ASSERT_TRUE(CopyFile(Path("source").c_str(), strTarget.c_str(), FALSE));
    struct stat st;
    ASSERT_EQ(stat(strTarget.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 04750u);
    EXPECT_EQ(st.st_uid, kUnprivilegedUid);
    EXPECT_EQ(st.st_gid, kUnprivilegedGid);

    // A new file gets the bits asked for, less the umask.
    const mode_t nOldMask = umask(027);
    CFileReplacer file;
    ASSERT_TRUE(file.Open(Path("fresh").c_str()));
    // With umask 027, 0664 & ~027 gives the 0640 read back below.
    EXPECT_TRUE(file.Commit(FALSE, 0664));
    umask(nOldMask);
    EXPECT_EQ(ModeOf(Path("fresh")), 0640);
}

TEST_F(FileReplacerTest, NoReplaceFailsOnAnythingThatAppearedMeanwhile)
{
    const std::string strTarget = Path("target");
    CFileReplacer file;
    ASSERT_TRUE(file.Open(strTarget.c_str()));
    ASSERT_TRUE(Write(file, "mine"));
    // A dangling link takes the name after Open, standing for an entry that appeared before
    // Commit.
    ASSERT_EQ(symlink(Path("elsewhere").c_str(), strTarget.c_str()), 0);
    errno = 0;
    EXPECT_FALSE(file.Commit(TRUE));
    EXPECT_EQ(errno, EEXIST);
    EXPECT_EQ(Entries(), QStringList{"target"});
    // The link was not followed: nothing was made at its destination, and the temporary file is
    // gone as well.
    EXPECT_EQ(ReadBytes(Path("elsewhere")), "<missing>");

    ASSERT_EQ(unlink(strTarget.c_str()), 0);
    // Once the name is free again, a fresh Open and a no-replace Commit succeed.
    ASSERT_TRUE(file.Open(strTarget.c_str()));
    ASSERT_TRUE(Write(file, "mine"));
    EXPECT_TRUE(file.Commit(TRUE));
    EXPECT_EQ(ReadBytes(strTarget), "mine");
}

TEST_F(FileReplacerTest, WhatMayBeReplaced)
{
    CFileReplacer file;
    ASSERT_TRUE(QDir(m_dir.path()).mkdir("dir"));
    EXPECT_FALSE(file.Open(Path("dir").c_str()));
    EXPECT_EQ(errno, EISDIR);
    // Open makes no missing parent folder.
    EXPECT_FALSE(file.Open(Path("missing/target").c_str()));
    EXPECT_EQ(errno, ENOENT);

    // In a folder open to all, the unprivileged user may replace a
    // read-only file of their own, but not a file of someone else.
    chmod(m_dir.path().toLocal8Bit().constData(), 0777);
    SKIP_UNLESS_UNPRIVILEGED_CAN_REACH(m_dir.path().toStdString());
    WriteBytes(Path("own"), "old");
    chmod(Path("own").c_str(), 0444);
    ASSERT_EQ(chown(Path("own").c_str(), kUnprivilegedUid, kUnprivilegedGid), 0);
    WriteBytes(Path("foreign"), "old");
    chmod(Path("foreign").c_str(), 0644);
    const int nResult = RunInChild(
        [&]
        {
            CFileReplacer child;
            if (!child.Open(Path("own").c_str()) || !Write(child, "new") || !child.Commit())
                return 1;
            // The root-owned 0644 file is refused at Open with EACCES; return codes 1 and 2 tell
            // which step in the child went wrong.
            if (child.Open(Path("foreign").c_str()) || errno != EACCES)
                return 2;
            return 0;
        });
    EXPECT_EQ(nResult, 0);
    EXPECT_EQ(ReadBytes(Path("own")), "new");
    EXPECT_EQ(ModeOf(Path("own")), 0444);
    EXPECT_EQ(ReadBytes(Path("foreign")), "old");
}
