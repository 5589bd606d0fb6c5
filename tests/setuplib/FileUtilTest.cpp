/*
 * Tests the free file helpers and the CFileEx wrapper: extension and size texts, path shortening,
 * a word checksum, size, time and mode queries, and copying, appending, removing, searching and
 * editing files in place. File tests run in a ScratchDir fixture, and BinaryContent supplies data
 * long enough to cross several copy blocks. Most tests lay out files with the TestFiles helpers,
 * call one function with good and bad input, and compare the bytes, mode and folder entries
 * afterwards. Tests that need another user open the folder to it, run their steps through
 * RunInChild and skip when that user cannot reach the folder.
 */
#include "FileUtil.h"

#include "ChildProcess.h"
#include "FileEx.h"
#include "ScratchDir.h"
#include "TestFiles.h"

#include <QDateTime>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

namespace
{
// Every byte value, repeated past two copy blocks of 64 KiB.
std::string BinaryContent()
{
    std::string str;
    // 140000 bytes is past the 131072 of two blocks, so a copy in 64 KiB blocks ends with a
    // partial third block of 8928 bytes.
    for (int i = 0; i < 140000; ++i)
        str.push_back(static_cast<char>((i * 7 + i / 256) & 0xFF));
    return str;
}

class FileUtilTest : public ::testing::Test
{
protected:
    std::string Path(const std::string& strName) const { return m_dir.path().toStdString() + "/" + strName; }
    int EntryCount() const
    {
        // Counts only ordinary entries, so a temporary file left beside an edited one raises it.
        return static_cast<int>(QDir(m_dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size());
    }

    // Removed by bytes: a test leaves a Latin-1 name in it.
    ScratchDir m_dir;
};
} // namespace

TEST(FileUtil, FileExtension)
{
    struct Case
    {
        const char* szPath;
        const char* szExtension;
    };
    // The extension is what follows the last dot of the last path part; a dot in a folder name, a
    // leading dot or a trailing dot gives none.
    const Case aCases[] = {
        {"/tmp/a.tar.gz", "gz"}, {"/tmp/.profile", ""}, {"/tmp/name.", ""},    {"/tmp/name", ""},
        {"readme.txt", "txt"},   {"/a.b/name", ""},     {"/tmp/a.b/c.d", "d"}, {"", ""},
    };
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(c.szPath);
        EXPECT_EQ(GetFileExtension(c.szPath), c.szExtension);
    }
}

TEST(FileUtil, SizeTexts)
{
    struct Case
    {
        double dBytes;
        const char* szSize;
        const char* szSizeMB;
    };
    // In these cases KB is shown whole, while MB and above carry one decimal below 10 and none
    // from 10 up, and FormatSizeMB never goes past MB, so 1 TiB shows as 1048576 MB. 1048575 bytes
    // is 1023.999 KB, just below 1 MiB, so it stays in KB and rounds to 1024.
    const Case aCases[] = {
        {10485760.0, "10 MB", "10 MB"},
        {1572864.0, "1.5 MB", "1.5 MB"},
        {512000.0, "500 KB", "500 KB"},
        {1099511627776.0, "1.0 TB", "1048576 MB"},
        {3145728.0, "3.0 MB", "3.0 MB"}, // the true size, not 3.5 MB
        {2097152.0, "2.0 MB", "2.0 MB"},
        {5.0 * 1024 * 1024 * 1024, "5.0 GB", "5120 MB"},
        {20.0 * 1024 * 1024 * 1024 * 1024, "20 TB", "20971520 MB"},
        {12.0 * 1024 * 1024 * 1024, "12 GB", "12288 MB"},
        {0.0, "0 KB", "0 KB"},
        {1048575.0, "1024 KB", "1024 KB"},
    };
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(c.dBytes);
        EXPECT_EQ(FormatSize(c.dBytes), c.szSize);
        EXPECT_EQ(FormatSizeMB(c.dBytes), c.szSizeMB);
    }
}

TEST(FileUtil, ShortenPath)
{
    struct Case
    {
        const char* szPath;
        int nMax;
        const char* szShortened;
    };
    // The two cases on the 10-character /a/b/c.txt fix the limit: a length equal to nMax already
    // shortens the path, and a length below nMax keeps it.
    const Case aCases[] = {
        {"/usr/lib/office/shared/file.txt", 20, "/usr/lib/office/shar\\...\\file.txt"},
        {"Apps\\Office\\Shared\\file.txt", 18, "Apps\\...\\Apps\\Office\\Shared\\file.txt"},
        {"/a/b/c.txt", 10, "/a/b/c.txt\\...\\c.txt"},
        {"/a/b/c.txt", 11, "/a/b/c.txt"},
        {"C:\\x\\y\\z\\file", 9, "C:\\x\\y\\...\\C:\\x\\y\\z\\file"},
    };
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(c.szPath);
        EXPECT_EQ(ShortenPath(c.szPath, c.nMax), c.szShortened);
    }
}

TEST_F(FileUtilTest, Checksum)
{
    struct Case
    {
        const char* szWhat;
        std::string strBytes;
        unsigned long ulChecksum;
    };
    // The sum adds the file as little-endian 32-bit words modulo 2^32, padding a short tail with
    // zeros. So 0x00000001 plus 0x00000002 gives 3, and 0xFFFFFFFF plus 2 wraps to 1. Two words of
    // 0x80808080 give 0x101010100, cut to 0x01010100, which shows the bytes are read unsigned.
    const Case aCases[] = {
        {"empty", "", 0},
        {"five bytes", std::string("\x01\x00\x00\x00\x02", 5), 3},
        {"little-endian word", "\x01\x02\x03\x04", 0x04030201},
        {"wraps modulo 2^32", std::string("\xFF\xFF\xFF\xFF\x02\x00\x00\x00", 8), 1},
        {"tail of three bytes", std::string(1024, '\0') + "\x01\x02\x03", 0x030201},
        {"second full block", std::string(1024, '\0') + std::string("\x05", 1) + std::string(1023, '\0'), 5},
        {"high bytes", std::string(4, '\x80') + std::string(4, '\x80'), 0x01010100},
    };
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(c.szWhat);
        const std::string strPath = Path("sum");
        WriteBytes(strPath, c.strBytes);
        // Starting at 99 shows that the result is written, not left as it was.
        unsigned long ulChecksum = 99;
        EXPECT_EQ(GetFileChecksum(strPath.c_str(), ulChecksum), TRUE);
        EXPECT_EQ(ulChecksum, c.ulChecksum);
    }
    unsigned long ulChecksum = 99;
    EXPECT_EQ(GetFileChecksum(Path("missing").c_str(), ulChecksum), FALSE);
    // A failed read still sets the sum to 0.
    EXPECT_EQ(ulChecksum, 0u);
    // A folder path fails as well.
    EXPECT_EQ(GetFileChecksum(m_dir.path().toStdString().c_str(), ulChecksum), FALSE);
}

TEST_F(FileUtilTest, SizeDateAndMode)
{
    // A lone 0xE9 byte is not valid UTF-8, so the helpers must hand this name to the system byte
    // for byte to find the file.
    const std::string strPath = Path("data\xE9"); // a Latin-1 name
    WriteBytes(strPath, "12345");
    struct utimbuf times = {1000000000, 1000000000};
    ASSERT_EQ(utime(strPath.c_str(), &times), 0);

    long lSize = -1;
    EXPECT_EQ(GetFileSize(strPath.c_str(), lSize), TRUE);
    EXPECT_EQ(lSize, 5);
    QDateTime dateTime;
    EXPECT_EQ(GetFileDateTime(strPath.c_str(), dateTime), TRUE);
    EXPECT_EQ(dateTime.toSecsSinceEpoch(), 1000000000);
    // The time comes back as local time, not UTC.
    EXPECT_EQ(dateTime.timeSpec(), Qt::LocalTime);

    EXPECT_EQ(GetFileSize(Path("missing").c_str(), lSize), FALSE);
    // On failure the outputs are reset: the size to 0 and, below, the time to the epoch.
    EXPECT_EQ(lSize, 0);
    EXPECT_EQ(GetFileDateTime(Path("missing").c_str(), dateTime), FALSE);
    EXPECT_EQ(dateTime.toSecsSinceEpoch(), 0);

    EXPECT_EQ(SetFileMode(strPath.c_str(), 0640), 0);
    // GetFileMode gives the whole st_mode, file type bits included, while SetFileMode takes only
    // the permission bits.
    EXPECT_EQ(GetFileMode(strPath.c_str()), S_IFREG | 0640);
    EXPECT_EQ(SetFileMode(Path("missing").c_str(), 0640), -1);
    // The error comes back through GetLastErrorCode as an errno value.
    EXPECT_EQ(GetLastErrorCode(), ENOENT);
    EXPECT_EQ(GetFileMode(Path("missing").c_str()), 0);
    EXPECT_EQ(GetFileMode(nullptr), 0);
}

TEST_F(FileUtilTest, AddOwnerWriteBitHandsBackTheEarlierModeAndNeverFollowsALink)
{
    const std::string strPath = Path("readonly");
    WriteBytes(strPath, "x");
    ASSERT_EQ(chmod(strPath.c_str(), 0444), 0);
    // The return is the earlier permission bits without the type, 0444; 0444 | 0200 gives the 0644
    // read back next.
    EXPECT_EQ(AddOwnerWriteBit(strPath.c_str()), 0444);
    EXPECT_EQ(GetFileMode(strPath.c_str()), S_IFREG | 0644);

    ASSERT_EQ(symlink(strPath.c_str(), Path("link").c_str()), 0);
    ASSERT_EQ(chmod(strPath.c_str(), 0444), 0);
    // Through a link the call fails with -1, and the file behind it keeps 0444.
    EXPECT_EQ(AddOwnerWriteBit(Path("link").c_str()), -1);
    EXPECT_EQ(GetFileMode(strPath.c_str()), S_IFREG | 0444);
    EXPECT_EQ(AddOwnerWriteBit(Path("missing").c_str()), -1);
}

TEST_F(FileUtilTest, CopyFile)
{
    const std::string strSource = Path("source");
    const std::string strContent = BinaryContent();
    WriteBytes(strSource, strContent);

    // Into a directory chain that does not exist yet; the new file gets 0664
    // less the umask.
    const mode_t nOldMask = umask(022);
    const std::string strTarget = Path("a/b/target");
    EXPECT_EQ(CopyFile(strSource.c_str(), strTarget.c_str(), TRUE), TRUE);
    umask(nOldMask);
    EXPECT_EQ(ReadBytes(strTarget), strContent);
    EXPECT_EQ(ModeOf(strTarget), 0644);

    // Over a longer existing target, whose own mode stays.
    WriteBytes(strTarget, std::string(200000, 'x'));
    chmod(strTarget.c_str(), 0600);
    EXPECT_EQ(CopyFile(strSource.c_str(), strTarget.c_str(), FALSE), TRUE);
    EXPECT_EQ(ReadBytes(strTarget), strContent);
    EXPECT_EQ(ModeOf(strTarget), 0600);

    // A readable target with the fail-if-exists flag, and a missing source,
    // leave the target alone.
    WriteBytes(strTarget, "old");
    EXPECT_EQ(CopyFile(strSource.c_str(), strTarget.c_str(), TRUE), FALSE);
    EXPECT_EQ(GetLastErrorCode(), EEXIST);
    EXPECT_EQ(CopyFile(Path("missing").c_str(), strTarget.c_str(), FALSE), FALSE);
    EXPECT_EQ(GetLastErrorCode(), ENOENT);
    EXPECT_EQ(ReadBytes(strTarget), "old");
}

TEST_F(FileUtilTest, CopyAndAppendRefuseTheSameFile)
{
    const std::string strSource = Path("source");
    WriteBytes(strSource, "content\n");
    ASSERT_EQ(link(strSource.c_str(), Path("hardlink").c_str()), 0);
    ASSERT_EQ(symlink(strSource.c_str(), Path("symlink").c_str()), 0);
    // The same file under five names: the plain path, two spellings through . and .., a hard link
    // and a symlink. Copying or appending a file onto itself must fail and leave its bytes whole.
    const std::string astrSpellings[] = {strSource, Path("./source"), Path("sub/../source"), Path("hardlink"),
                                         Path("symlink")};
    // sub must exist for sub/../source to resolve, because the system walks through sub before
    // going back up.
    QDir(m_dir.path()).mkdir("sub");
    for (const std::string& strTarget : astrSpellings)
    {
        SCOPED_TRACE(strTarget);
        EXPECT_EQ(CopyFile(strSource.c_str(), strTarget.c_str(), FALSE), FALSE);
        EXPECT_EQ(AppendFile(strSource.c_str(), strTarget.c_str()), FALSE);
        EXPECT_EQ(ReadBytes(strSource), "content\n");
    }
}

TEST_F(FileUtilTest, AppendFile)
{
    const std::string strSource = Path("source");
    const std::string strContent = BinaryContent();
    WriteBytes(strSource, strContent);
    const std::string strTarget = Path("new/target");
    // The first call makes the new folder and the file; the second adds the content again at the
    // end.
    EXPECT_EQ(AppendFile(strSource.c_str(), strTarget.c_str()), TRUE);
    EXPECT_EQ(AppendFile(strSource.c_str(), strTarget.c_str()), TRUE);
    EXPECT_EQ(ReadBytes(strTarget), strContent + strContent);

    // A missing source still leaves an empty target behind.
    EXPECT_EQ(AppendFile(Path("missing").c_str(), Path("empty").c_str()), FALSE);
    EXPECT_EQ(ReadBytes(Path("empty")), "");
}

TEST_F(FileUtilTest, WriteFailuresAreReported)
{
    // /dev/full opens but fails every write with ENOSPC. When it is missing the test is skipped,
    // and any other failure to reach it fails the test.
    if (access("/dev/full", W_OK) != 0)
    {
        const int nError = errno;
        const SFileFinding finding = FileFinding("/dev/full", "access", nError);
        if (finding.bMissing)
            GTEST_SKIP() << finding.strText;
        FAIL() << finding.strText;
    }
    const std::string strSource = Path("source");
    WriteBytes(strSource, "some bytes");
    EXPECT_EQ(CopyFile(strSource.c_str(), "/dev/full", FALSE), FALSE);
    EXPECT_EQ(GetLastErrorCode(), ENOSPC);
    // Only failure is checked for AppendFile here, not its error code.
    EXPECT_EQ(AppendFile(strSource.c_str(), "/dev/full"), FALSE);
}

TEST_F(FileUtilTest, RemoveFile)
{
    const std::string strPath = Path("file");
    WriteBytes(strPath, "x");
    EXPECT_EQ(RemoveFile(strPath.c_str()), TRUE);
    EXPECT_EQ(ReadBytes(strPath), "<missing>");
    EXPECT_EQ(RemoveFile(strPath.c_str()), FALSE);
    // An empty or a null path is refused.
    EXPECT_EQ(RemoveFile(""), FALSE);
    EXPECT_EQ(RemoveFile(nullptr), FALSE);
}

TEST_F(FileUtilTest, FileContainsString)
{
    const std::string strPath = Path("text");
    WriteBytes(strPath, "first line\nSecond Line\nlast");
    struct Case
    {
        const char* szText;
        int bCaseSensitive;
        BOOL bExpected;
    };
    // A bCaseSensitive of 0 ignores case. Text is matched within one line, so a string spanning a
    // newline is never found.
    const Case aCases[] = {
        {"second", 0, TRUE}, {"second", 1, FALSE},       {"Second", 1, TRUE},
        {"last", 1, TRUE},   {"line\nSecond", 0, FALSE}, {"absent", 0, FALSE},
    };
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(c.szText);
        EXPECT_EQ(FileContainsString(strPath.c_str(), c.szText, c.bCaseSensitive), c.bExpected);
    }
    EXPECT_EQ(FileContainsString(Path("missing").c_str(), "x", 0), FALSE);

    // A line over 1022 characters ends the search.
    WriteBytes(strPath, std::string(1022, 'a') + "\nneedle\n" + std::string(1023, 'b') + "\nlate\n");
    // The 1022-character line and its newline are still read, so the search passes it and finds
    // needle.
    EXPECT_EQ(FileContainsString(strPath.c_str(), "needle", 1), TRUE);
    EXPECT_EQ(FileContainsString(strPath.c_str(), "late", 1), FALSE);
}

TEST_F(FileUtilTest, ReplaceInFile)
{
    const std::string strPath = Path("text");
    WriteBytes(strPath, "Name=OLD old\nkeep\nold\n");
    chmod(strPath.c_str(), 0444);
    // 0 ignores case, so OLD is replaced too, and the read-only file is still edited.
    EXPECT_EQ(ReplaceInFile(strPath.c_str(), "old", "new", 0), TRUE);
    // The piece after the last newline is a line too, so the file gains one
    // more newline; the read-only mode comes back.
    EXPECT_EQ(ReadBytes(strPath), "Name=new new\nkeep\nnew\n\n");
    EXPECT_EQ(ModeOf(strPath), 0444);
    // NEW matches nothing case-sensitively, yet the call succeeds and the rewrite still adds a
    // newline.
    EXPECT_EQ(ReplaceInFile(strPath.c_str(), "NEW", "x", 1), TRUE);
    EXPECT_EQ(ReadBytes(strPath), "Name=new new\nkeep\nnew\n\n\n");
    EXPECT_EQ(EntryCount(), 1); // no temporary file left

    // A missing file fails and leaves no temporary file.
    EXPECT_EQ(ReplaceInFile(Path("missing").c_str(), "a", "b", 1), FALSE);
    EXPECT_EQ(EntryCount(), 1);

    // A line over the limit leaves the file, its mode and the folder as they
    // were.
    const std::string strLong = "old\n" + std::string(1023, 'o') + "\n";
    WriteBytes(strPath, strLong);
    chmod(strPath.c_str(), 0640);
    // The edit is all or nothing: the "old" on the first line, before the long line, is not
    // replaced either.
    EXPECT_EQ(ReplaceInFile(strPath.c_str(), "old", "new", 1), FALSE);
    EXPECT_EQ(ReadBytes(strPath), strLong);
    EXPECT_EQ(ModeOf(strPath), 0640);
    EXPECT_EQ(EntryCount(), 1);
}

TEST_F(FileUtilTest, ReplaceInFileWorksBesideTheFileAndReportsAFailedCopyBack)
{
    // The folder is open to the unprivileged user; the working directory
    // "/" is not, so the temporary file must go beside the file.
    chmod(m_dir.path().toLocal8Bit().constData(), 0777);
    SKIP_UNLESS_UNPRIVILEGED_CAN_REACH(m_dir.path().toStdString());
    const std::string strOwn = Path("own");
    WriteBytes(strOwn, "a\n");
    ASSERT_EQ(chown(strOwn.c_str(), kUnprivilegedUid, kUnprivilegedGid), 0);
    const std::string strForeign = Path("foreign");
    WriteBytes(strForeign, "a\n");
    chmod(strForeign.c_str(), 0644);

    const int nResult = RunInChild(
        [&]()
        {
            // Codes 10 to 12 tell which step failed in the child.
            if (chdir("/") != 0)
                return 10;
            if (!ReplaceInFile(strOwn.c_str(), "a", "b", 1))
                return 11;
            // Readable but not writable: the edit cannot be copied back.
            if (ReplaceInFile(strForeign.c_str(), "a", "b", 1))
                return 12;
            return 0;
        });
    EXPECT_EQ(nResult, 0);
    // One newline more, as in ReplaceInFile above.
    EXPECT_EQ(ReadBytes(strOwn), "b\n\n");
    EXPECT_EQ(ReadBytes(strForeign), "a\n");
    // Only own and foreign remain, so the failed copy-back left no temporary file.
    EXPECT_EQ(EntryCount(), 2);
}

TEST(FileEx, OpensByLatin1Name)
{
    ScratchDir dir;
    const std::string strPath = dir.path().toStdString() + "/caf\xE9";
    {
        FILE* pFile = fopen(strPath.c_str(), "w");
        ASSERT_NE(pFile, nullptr);
        fputs("abc", pFile);
        fclose(pFile);
    }
    CFileEx file;
    ASSERT_EQ(file.Open(CStringEx(strPath.c_str()), QIODevice::ReadOnly | QIODevice::Unbuffered), TRUE);
    EXPECT_EQ(file.readAll(), QByteArray("abc"));
    file.close();
    EXPECT_EQ(file.Open(CStringEx((dir.path().toStdString() + "/none").c_str()), QIODevice::ReadOnly), FALSE);
    // QObject::inherits confirms that CFileEx is a QFile, so QFile calls such as readAll and write
    // apply to it.
    EXPECT_TRUE(file.inherits("QFile"));
}

// The open modes mean what they mean for QFile: writing alone empties the
// file, reading and writing or appending keep it, NewOnly and ExistingOnly
// decide whether the file must or must not exist.
TEST(FileEx, OpenModesAsForQFile)
{
    using Mode = QIODevice::OpenMode;
    struct Case
    {
        const char* szWhat;
        bool bExists;
        Mode mode;
        BOOL bOpened;
        std::string strAfter; // the file's bytes after "xy" was written; "<none>" when missing
    };
    // ReadWrite writes xy over the first two bytes of abc and keeps the c.
    const Case aCases[] = {
        {"write only empties", true, Mode(QIODevice::WriteOnly), TRUE, "xy"},
        {"write only creates", false, Mode(QIODevice::WriteOnly), TRUE, "xy"},
        {"read and write keep the rest", true, Mode(QIODevice::ReadWrite), TRUE, "xyc"},
        {"append keeps", true, Mode(QIODevice::Append), TRUE, "abcxy"},
        {"write and append keep", true, QIODevice::WriteOnly | QIODevice::Append, TRUE, "abcxy"},
        {"truncate with read and write", true, QIODevice::ReadWrite | QIODevice::Truncate, TRUE, "xy"},
        {"new only on an existing file", true, QIODevice::WriteOnly | QIODevice::NewOnly, FALSE, "abc"},
        {"new only creates", false, QIODevice::WriteOnly | QIODevice::NewOnly, TRUE, "xy"},
        {"existing only on a missing file", false, QIODevice::WriteOnly | QIODevice::ExistingOnly, FALSE, "<none>"},
        {"existing only empties", true, QIODevice::WriteOnly | QIODevice::ExistingOnly, TRUE, "xy"},
    };
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(c.szWhat);
        // A fresh folder for each case, so a file from an earlier case never counts.
        QTemporaryDir dir;
        const std::string strPath = dir.path().toStdString() + "/f";
        if (c.bExists)
            WriteBytes(strPath, "abc");
        CFileEx file;
        ASSERT_EQ(file.Open(CStringEx(strPath.c_str()), c.mode), c.bOpened);
        if (c.bOpened)
        {
            EXPECT_EQ(file.write("xy", 2), 2);
            file.close();
        }
        EXPECT_EQ(QFile::exists(QString::fromStdString(strPath)) ? ReadBytes(strPath) : std::string("<none>"),
                  c.strAfter);
    }
}
