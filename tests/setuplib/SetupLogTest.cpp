/*
 * Tests VSetupLog, which writes each entry as one line and creates the directory chain and the
 * file on the first entry. The first open truncates unless the append flag is set, and
 * m_nOpenCount records that this first open has happened. WriteIfLevel writes only at or above the
 * log's level and reports failures on standard error. The tests also check creation modes and
 * refusals to write through links or into places another user controls. Lines must also stay whole
 * when several threads and forked processes write at once.
 */
#include "SetupLog.h"

#include "ChildProcess.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <map>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{
// Returns a marker instead of an empty array, so an unreadable file cannot pass for an empty log.
QByteArray ReadAll(const QString& strPath)
{
    QFile file(strPath);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("<unreadable>");
    return file.readAll();
}

void WriteFile(const QString& strPath, const QByteArray& data)
{
    QFile file(strPath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(data);
}

// lstat reports a link itself, not its target; a missing path gives 0. Only permission and special
// bits are kept.
mode_t ModeOf(const QString& strPath)
{
    struct stat info = {};
    if (lstat(strPath.toLocal8Bit().constData(), &info) != 0)
        return 0;
    return info.st_mode & 07777;
}

CStringEx Str(const QString& str)
{
    return CStringEx(str);
}

// Sets the process's file-creation mask for the life of the object.
class UmaskScope
{
public:
    // umask returns the old mask, which the destructor puts back.
    explicit UmaskScope(mode_t nMask) : m_nPrevious(umask(nMask)) {}
    ~UmaskScope() { umask(m_nPrevious); }

private:
    mode_t m_nPrevious;
};
} // namespace

TEST(SetupLog, DefaultLogNamesItsFileOnStandardError)
{
    testing::internal::CaptureStderr();
    VSetupLog log;
    // A log built without a name uses /tmp/tavik/Setup.log and prints that name once; the global
    // log uses the same default.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Log file name:/tmp/tavik/Setup.log\n");
    EXPECT_EQ(log.GetFileName(), "/tmp/tavik/Setup.log");
    EXPECT_EQ(log.GetLevel(), 0);
    EXPECT_EQ(log.GetAppend(), 1);
    EXPECT_EQ(gSetupLog.GetFileName(), "/tmp/tavik/Setup.log");

    testing::internal::CaptureStderr();
    VSetupLog named("/somewhere/x.log");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(named.GetFileName(), "/somewhere/x.log");
}

TEST(SetupLog, FirstEntryCreatesTheDirectoryChainAndEntriesAppend)
{
    QTemporaryDir dir;
    const QString strFile = dir.path() + "/a/tavik/Setup.log";
    VSetupLog log(Str(strFile));
    // Constructing the log must not create any directory.
    EXPECT_FALSE(QDir(dir.path() + "/a").exists()) << "nothing is touched before the first entry";

    EXPECT_EQ(log.Write("first"), 1);
    // An entry ending in a newline gets another one, so a blank line follows. An empty entry
    // writes a lone newline, and a byte above 0x7F is written as is.
    EXPECT_EQ(log.Write("abc\n"), 1);
    EXPECT_EQ(log.Write(CStringEx()), 1);
    EXPECT_EQ(log.Write("caf\xe9"), 1);
    EXPECT_EQ(ReadAll(strFile), QByteArray("first\nabc\n\n\ncaf\xe9\n"));
}

TEST(SetupLog, AppendFlagDecidesWhetherTheFirstEntryKeepsOldContents)
{
    for (int bAppend : {1, 0})
    {
        SCOPED_TRACE(bAppend);
        QTemporaryDir dir;
        const QString strFile = dir.path() + "/Setup.log";
        WriteFile(strFile, "earlier run\n");
        VSetupLog log(Str(strFile));
        log.SetAppend(bAppend);
        EXPECT_EQ(log.Write("one"), 1);
        EXPECT_EQ(log.Write("two"), 1);
        EXPECT_EQ(ReadAll(strFile), QByteArray(bAppend ? "earlier run\none\ntwo\n" : "one\ntwo\n"));
    }
}

// The first open counts even when it fails: the next entry appends, so a
// truncating log cannot wipe what was written meanwhile.
TEST(SetupLog, FailedFirstOpenStillCountsAsTheFirst)
{
    QTemporaryDir dir;
    const QString strDir = dir.path() + "/logs";
    const QString strFile = strDir + "/Setup.log";
    // A plain file where the directory should be makes the first open fail.
    WriteFile(strDir, "a file where the directory should be");
    VSetupLog log(Str(strFile));
    log.SetAppend(0);
    EXPECT_EQ(log.m_nOpenCount, 0);
    EXPECT_EQ(log.Write("lost"), 0);
    // The failed open still counts, so the log will not truncate later.
    EXPECT_EQ(log.m_nOpenCount, 1);

    ASSERT_TRUE(QFile::remove(strDir));
    ASSERT_TRUE(QDir().mkdir(strDir));
    WriteFile(strFile, "meanwhile\n");
    EXPECT_EQ(log.Write("kept"), 1);
    EXPECT_EQ(log.m_nOpenCount, 1);
    EXPECT_EQ(ReadAll(strFile), QByteArray("meanwhile\nkept\n"));
}

TEST(SetupLog, CreationModes)
{
    // With a zero mask the modes seen are exactly the ones the log asks for.
    UmaskScope mask(0);
    struct Case
    {
        const char* szWhat;
        bool bIfLevel;
        int bAppend;
        mode_t nFirstMode;
    };
    // The first file is 0664, except with WriteIfLevel in append mode, where it is 0644.
    const Case cases[] = {
        {"Write, append", false, 1, 0664},
        {"Write, truncate", false, 0, 0664},
        {"WriteIfLevel, append", true, 1, 0644},
        {"WriteIfLevel, truncate", true, 0, 0664},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.szWhat);
        QTemporaryDir dir;
        const QString strFile = dir.path() + "/tavik/Setup.log";
        VSetupLog log(Str(strFile));
        log.SetAppend(c.bAppend);
        auto write = [&](const char* sz) { return c.bIfLevel ? log.WriteIfLevel(sz, 0) : log.Write(sz); };

        EXPECT_EQ(write("x"), 1);
        EXPECT_EQ(ModeOf(strFile), c.nFirstMode);
        // The directory the log makes for itself is closed to others even
        // with an open file-creation mask, so the log keeps working.
        EXPECT_EQ(ModeOf(dir.path() + "/tavik"), mode_t(0755));

        // After the file is removed, the next entry creates it again holding only that entry.
        ASSERT_TRUE(QFile::remove(strFile));
        EXPECT_EQ(write("y"), 1);
        EXPECT_EQ(ModeOf(strFile), mode_t(0644)) << "a file created by a later entry";
        EXPECT_EQ(ReadAll(strFile), QByteArray("y\n"));
    }
}

TEST(SetupLog, LevelThresholdAndFailureReports)
{
    QTemporaryDir dir;
    const QString strFile = dir.path() + "/Setup.log";
    VSetupLog log(Str(strFile));

    // Level -1 is below the default 0, so nothing is written and no file is created.
    EXPECT_EQ(log.WriteIfLevel("below", -1), 0);
    EXPECT_FALSE(QFile::exists(strFile));
    EXPECT_EQ(log.WriteIfLevel("at", 0), 1);
    log.SetLevel(5);
    EXPECT_EQ(log.GetLevel(), 5);
    EXPECT_EQ(log.WriteIfLevel("four", 4), 0);
    EXPECT_EQ(log.WriteIfLevel("six", 6), 1);
    EXPECT_EQ(ReadAll(strFile), QByteArray("at\nsix\n"));

    // A log that cannot be opened: Write is silent, WriteIfLevel says so.
    VSetupLog broken(Str(dir.path() + "/missing/dir/x.log"));
    // A file named "missing" makes the directory chain impossible to create.
    ASSERT_TRUE(QFile(dir.path() + "/missing").open(QIODevice::WriteOnly)) << "a file blocks the directory chain";
    testing::internal::CaptureStderr();
    EXPECT_EQ(broken.Write("lost"), 0);
    EXPECT_EQ(broken.WriteIfLevel("also lost", 0), 0);
    // Only WriteIfLevel prints, and only its own entry.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Couldn't write to log : also lost\n");
}

// A write that fails (here: the file-size limit) is not reported as written.
TEST(SetupLog, FailedWriteIsNotSuccess)
{
    QTemporaryDir dir;
    const CStringEx strFile = Str(dir.path() + "/Setup.log");
    // The child process takes the size limit and the signal setting, so the test runner keeps its
    // own.
    const int nResult = RunInChild(
        [&]
        {
            // With SIGXFSZ ignored, going over the limit makes the write fail instead of killing
            // the process.
            signal(SIGXFSZ, SIG_IGN);
            // A 16-byte limit lets "short" plus its newline (6 bytes) through, but not 64
            // characters. Each failed expectation sets its own bit in the exit value.
            const struct rlimit limit = {16, 16};
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
                return 10;
            VSetupLog log(strFile);
            const CStringEx strLong(std::string(64, 'x').c_str());
            int nFailures = 0;
            nFailures |= log.Write("short") == 1 ? 0 : 1;
            nFailures |= log.Write(strLong) == 0 ? 0 : 2;
            nFailures |= log.WriteIfLevel(strLong, 0) == 0 ? 0 : 4;
            return nFailures;
        },
        false);
    EXPECT_EQ(nResult, 0) << "1: short entry, 2: Write, 4: WriteIfLevel";
}

TEST(SetupLog, FileNameAppendFlagAndCopies)
{
    VSetupLog log("/x/one.log");
    // An empty name keeps the old name, but the append flag is still taken from the call.
    log.SetFileName("", 0);
    EXPECT_EQ(log.GetFileName(), "/x/one.log");
    EXPECT_EQ(log.GetAppend(), 0);
    log.SetFileName("/x/two.log", 1);
    EXPECT_EQ(log.GetFileName(), "/x/two.log");
    EXPECT_EQ(log.GetAppend(), 1);

    log.SetLevel(3);
    log.SetAppend(0);
    VSetupLog copy(log);
    EXPECT_EQ(copy.GetFileName(), "/x/two.log");
    EXPECT_EQ(copy.GetLevel(), 3);
    // The copy constructor resets the append flag to 1; assignment below keeps the target's own
    // flag.
    EXPECT_EQ(copy.GetAppend(), 1) << "a copy starts in append mode";

    VSetupLog assigned("/y.log");
    assigned.SetAppend(0);
    log.SetAppend(1);
    assigned = log;
    EXPECT_EQ(assigned.GetFileName(), "/x/two.log");
    EXPECT_EQ(assigned.GetLevel(), 3);
    EXPECT_EQ(assigned.GetAppend(), 0) << "assignment keeps the own append flag";
}

TEST(SetupLog, CopiesCarryTheOpenCount)
{
    QTemporaryDir dir;
    const QString strFile = dir.path() + "/Setup.log";
    VSetupLog log(Str(strFile));
    EXPECT_EQ(log.Write("one"), 1);

    // A copy made after the first entry appends even in truncating mode,
    // because its first open has already been done.
    VSetupLog copy(log);
    copy.SetAppend(0);
    EXPECT_EQ(copy.Write("two"), 1);
    EXPECT_EQ(ReadAll(strFile), QByteArray("one\ntwo\n"));
}

// The log lives in a world-writable place and runs as root: it must never
// write through a planted link, nor into a directory or file that someone
// else controls. The refusal is told once on standard error, naming the
// path and the reason, and the caller goes on.
TEST(SetupLog, RefusesPlantedLinksAndForeignPlaces)
{
    struct Case
    {
        const char* szWhat;
        std::function<void(const QString& strDir, const QString& strTarget)> plant;
        const char* szRefused; // "dir" or "file": the path the report names
        const char* szReason;
    };
    const Case cases[] = {
        {"link at the file",
         [](const QString& strDir, const QString& strTarget)
         {
             QDir().mkpath(strDir);
             ASSERT_TRUE(QFile::link(strTarget + "/victim", strDir + "/Setup.log"));
         },
         "file", "is a symbolic link"},
        {"dangling link at the file",
         [](const QString& strDir, const QString& strTarget)
         {
             QDir().mkpath(strDir);
             ASSERT_TRUE(QFile::link(strTarget + "/new-file", strDir + "/Setup.log"));
         },
         "file", "is a symbolic link"},
        {"link at the directory",
         [](const QString& strDir, const QString& strTarget) { ASSERT_TRUE(QFile::link(strTarget, strDir)); }, "dir",
         "is a symbolic link"},
        {"directory writable by others",
         [](const QString& strDir, const QString&)
         {
             QDir().mkpath(strDir);
             ASSERT_EQ(chmod(strDir.toLocal8Bit().constData(), 01777), 0);
         },
         "dir", "is writable by group or others"},
        {"directory writable by the group",
         [](const QString& strDir, const QString&)
         {
             QDir().mkpath(strDir);
             ASSERT_EQ(chmod(strDir.toLocal8Bit().constData(), 0775), 0);
         },
         "dir", "is writable by group or others"},
        {"directory owned by someone else",
         [](const QString& strDir, const QString&)
         {
             QDir().mkpath(strDir);
             ASSERT_EQ(chown(strDir.toLocal8Bit().constData(), kUnprivilegedUid, kUnprivilegedGid), 0);
         },
         "dir", "is owned by another user"},
        {"file owned by someone else",
         [](const QString& strDir, const QString&)
         {
             QDir().mkpath(strDir);
             WriteFile(strDir + "/Setup.log", "theirs\n");
             ASSERT_EQ(chown((strDir + "/Setup.log").toLocal8Bit().constData(), kUnprivilegedUid, kUnprivilegedGid), 0);
         },
         "file", "is owned by another user"},
        {"FIFO at the file",
         [](const QString& strDir, const QString&)
         {
             QDir().mkpath(strDir);
             ASSERT_EQ(mkfifo((strDir + "/Setup.log").toLocal8Bit().constData(), 0600), 0);
         },
         "file", "is not a regular file"},
    };

    for (const Case& c : cases)
    {
        for (int bAppend : {1, 0})
        {
            SCOPED_TRACE(std::string(c.szWhat) + (bAppend ? ", append" : ", truncate"));
            QTemporaryDir root;
            const QString strTarget = root.path() + "/target";
            ASSERT_TRUE(QDir().mkpath(strTarget));
            WriteFile(strTarget + "/victim", "precious\n");
            const QString strDir = root.path() + "/tavik";
            c.plant(strDir, strTarget);

            VSetupLog log(Str(strDir + "/Setup.log"));
            log.SetAppend(bAppend);
            testing::internal::CaptureStderr();
            // In the FIFO case the log writes once, while a reader is open.
            if (std::string(c.szWhat).rfind("FIFO", 0) == 0)
            {
                // A FIFO without a reader would block a writer; open one.
                const int fdReader =
                    open((strDir + "/Setup.log").toLocal8Bit().constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
                ASSERT_GE(fdReader, 0);
                EXPECT_EQ(log.Write("entry"), 0);
                char buffer[16];
                EXPECT_LE(read(fdReader, buffer, sizeof(buffer)), 0) << "nothing went into the FIFO";
                close(fdReader);
            }
            else
            {
                EXPECT_EQ(log.Write("entry"), 0);
                // The second write must not repeat the report: the captured output holds exactly
                // one line.
                EXPECT_EQ(log.Write("entry"), 0);
            }
            const QString strRefused = std::string(c.szRefused) == "dir" ? strDir : strDir + "/Setup.log";
            EXPECT_EQ(QString::fromStdString(testing::internal::GetCapturedStderr()),
                      "Setup log refused: " + strRefused + " " + c.szReason + "\n");

            EXPECT_EQ(ReadAll(strTarget + "/victim"), QByteArray("precious\n"));
            // Nothing new may appear in the target, for example through the dangling link.
            EXPECT_EQ(QDir(strTarget).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{"victim"});
            // A real file in a real directory is read to show the entry never landed there, for
            // instance in the other user's file.
            if (QFileInfo(strDir + "/Setup.log").isFile() && !QFileInfo(strDir + "/Setup.log").isSymLink() &&
                QFileInfo(strDir).isDir() && !QFileInfo(strDir).isSymLink())
            {
                const QByteArray contents = ReadAll(strDir + "/Setup.log");
                EXPECT_FALSE(contents.contains("entry")) << contents.constData();
            }
        }
    }
}

// Entries from two threads of two processes (the install child is forked
// while the main thread keeps logging) must stay whole lines.
TEST(SetupLog, ConcurrentWritersKeepLinesWhole)
{
    QTemporaryDir dir;
    const QString strFile = dir.path() + "/Setup.log";
    VSetupLog log(Str(strFile));
    ASSERT_EQ(log.Write("start"), 1);

    constexpr int kEntries = 300;
    // Each line is tag, four-digit index, colon and 400 tag characters, 406 bytes in all. A split
    // or interleaved line then shows as a wrong length or a mixed tail.
    auto writeMany = [&log](char cTag)
    {
        int nFailed = 0;
        for (int i = 0; i < kEntries; ++i)
        {
            CStringEx strLine;
            strLine.Format("%c%04d:%s", cTag, i, std::string(400, cTag).c_str());
            nFailed += log.Write(strLine) ? 0 : 1;
        }
        return nFailed;
    };

    const int nChild = RunInChild(
        [&]
        {
            // This child writes from two threads, tagged c and d.
            int nFailed = 0;
            std::thread other([&] { nFailed += writeMany('c'); });
            nFailed += writeMany('d');
            other.join();
            return nFailed == 0 ? 0 : 1;
        },
        false);
    // RunInChild waits for its child; a parent thread keeps writing meanwhile.
    EXPECT_EQ(nChild, 0);
    // The second child runs beside two parent threads. It is forked before
    // they start: a process forked while another of its threads holds a lock
    // (the allocator's, say) can hang in the child.
    std::fflush(nullptr);
    const pid_t pidSecond = fork();
    ASSERT_GE(pidSecond, 0);
    if (pidSecond == 0)
        _exit(writeMany('e'));
    int nParentFailed = 0;
    std::thread thread([&] { nParentFailed += writeMany('a'); });
    nParentFailed += writeMany('b');
    thread.join();
    int nStatus = 0;
    ASSERT_EQ(waitpid(pidSecond, &nStatus, 0), pidSecond);
    EXPECT_TRUE(WIFEXITED(nStatus) && WEXITSTATUS(nStatus) == 0);
    EXPECT_EQ(nParentFailed, 0);

    std::map<char, int> counts;
    const QList<QByteArray> lines = ReadAll(strFile).split('\n');
    // The log ends with a newline, so the last piece of the split is empty.
    ASSERT_EQ(lines.back(), QByteArray());
    // Skips the "start" line and the empty last piece.
    for (qsizetype i = 1; i + 1 < lines.size(); ++i)
    {
        const QByteArray& line = lines[i];
        ASSERT_EQ(line.size(), 406) << line.left(40).constData();
        const char cTag = line[0];
        EXPECT_EQ(line.mid(6), QByteArray(400, cTag));
        ++counts[cTag];
    }
    EXPECT_EQ(lines[0], QByteArray("start"));
    // All five writers must have every entry in the file, none lost or merged.
    EXPECT_EQ(counts, (std::map<char, int>{
                          {'a', kEntries}, {'b', kEntries}, {'c', kEntries}, {'d', kEntries}, {'e', kEntries}}));
}
