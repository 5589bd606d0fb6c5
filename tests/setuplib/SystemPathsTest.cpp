/*
 * Starts a separate driver program from a shell, with the driver copied under chosen names into
 * temporary folders, and reads back the path table it prints as one slot=value line each. The
 * tests check how the program's folder and name follow from the way it was started, which slots
 * come from HOME and REGAPIPREFIX, and where the libc version helper is looked up. Names hold
 * quotes, semicolons and blanks, and the tests check that no file X appears, so no name ran as
 * shell text. The last test checks the table and helpers in this process.
 */
#include "SystemPaths.h"

#include "PathKit.h"
#include "PathUtil.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <gnu/libc-version.h>
#include <map>
#include <string>

namespace
{
// What the driver printed: "0".."21", "cwd" and "libc", a null slot as
// "<null>".
using Table = std::map<std::string, std::string>;

const char* const kLongName = "a_setup_program_with_a_long_name";

// Copies the built driver and makes it executable by its owner; it fails if the target already
// exists, since QFile::copy does not overwrite.
bool CopyDriver(const QString& strTarget)
{
    return QFile::copy(SYSTEMPATHS_DRIVER, strTarget) &&
           QFile::setPermissions(strTarget, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Starts the driver from a shell as one would type it: strStartAs becomes
// its first argument.
Table StartDriver(const QString& strWorkDir, const QString& strStartAs, const QProcessEnvironment& environment,
                  const QStringList& astrArguments = {})
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(strWorkDir);
    // The command text is fixed and the name is passed as $0, so the shell never parses the name:
    // exec runs it as typed, finds bare names through PATH, and passes the extra arguments on
    // unchanged.
    process.start("/bin/sh", QStringList{"-c", "exec \"$0\" \"$@\"", strStartAs} + astrArguments);
    Table table;
    // A timeout, crash or non-zero exit yields a table holding only "failed" with the error
    // output, so the slot checks fail and show that output.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
    {
        table["failed"] = process.readAllStandardError().toStdString();
        return table;
    }
    const QList<QByteArray> lines = process.readAllStandardOutput().split('\n');
    for (const QByteArray& line : lines)
    {
        const qsizetype nEqual = line.indexOf('=');
        const qsizetype nBlank = line.indexOf(' ');
        // A line is key=value when its '=' is not first and comes before any blank. Otherwise a
        // line ending in " null" marks the text before its first blank as a null slot.
        if (nEqual > 0 && (nBlank < 0 || nEqual < nBlank))
            table[line.left(nEqual).toStdString()] = line.mid(nEqual + 1).toStdString();
        else if (line.endsWith(" null"))
            table[line.left(nBlank).toStdString()] = "<null>";
    }
    return table;
}

std::string Canonical(const QString& strPath)
{
    // Resolves links and dot components, as the driver reports resolved folders; a path that does
    // not exist gives an empty string.
    return QFileInfo(strPath).canonicalFilePath().toStdString();
}
} // namespace

TEST(SystemPaths, ProgramDirectoryFromTheWayItWasStarted)
{
    PathKit kit;
    QTemporaryDir root;
    const QString strCd = root.filePath("cd");
    const QString strWork = root.filePath("work");
    ASSERT_TRUE(QDir().mkpath(strCd) && QDir().mkpath(strWork));
    const QString strHostileName = "set'up;touch X";
    // Each name is placed both in cd and in the kit's bin folder, which is on the PATH of the
    // kit's environment.
    for (const QString& strName : {QString("setup"), QString(kLongName), strHostileName})
    {
        ASSERT_TRUE(CopyDriver(strCd + "/" + strName));
        ASSERT_TRUE(CopyDriver(kit.BinDir() + "/" + strName));
    }

    // Slot 16 is the folder the program was started from, and cwd, the working directory it ends
    // in, follows that folder rather than the start folder. Slot 17 is the name, cut to 15
    // characters and at a blank, as "set'up;touch X" gives "set'up;touch".
    struct Case
    {
        const char* szWhat;
        QString strWorkDir;
        QString strStartAs;
        std::string strExpectedDir;
        std::string strExpectedCwd;
        std::string strExpectedName;
    } cases[] = {
        {"absolute path", strWork, strCd + "/setup", Canonical(strCd), Canonical(strCd), "setup"},
        {"./name", strCd, "./setup", Canonical(strCd), Canonical(strCd), "setup"},
        {"relative path", root.path(), "cd/setup", Canonical(strCd), Canonical(strCd), "setup"},
        {"through PATH", strWork, "setup", Canonical(kit.BinDir()), Canonical(kit.BinDir()), "setup"},
        {"long name, absolute path", strWork, strCd + "/" + kLongName, Canonical(strCd), Canonical(strCd),
         std::string(kLongName, 15)},
        {"long name through PATH", strWork, kLongName, Canonical(kit.BinDir()), Canonical(kit.BinDir()),
         std::string(kLongName, 15)},
        {"hostile name through PATH", strWork, strHostileName, Canonical(kit.BinDir()), Canonical(kit.BinDir()),
         "set'up;touch"},
        {"hostile name, ./name", strCd, "./" + strHostileName, Canonical(strCd), Canonical(strCd), "set'up;touch"},
    };
    for (const Case& c : cases)
    {
        Table table = StartDriver(c.strWorkDir, c.strStartAs, kit.Environment());
        EXPECT_EQ(table["16"], c.strExpectedDir) << c.szWhat << table["failed"];
        EXPECT_EQ(table["cwd"], c.strExpectedCwd) << c.szWhat;
        EXPECT_EQ(table["17"], c.strExpectedName) << c.szWhat;
    }
    // No X in any folder shows the part of the name after the semicolon never ran as a command.
    EXPECT_FALSE(QFile::exists(strWork + "/X"));
    EXPECT_FALSE(QFile::exists(strCd + "/X"));
    EXPECT_FALSE(QFile::exists(kit.BinDir() + "/X"));
}

TEST(SystemPaths, SlotsFromTheEnvironment)
{
    QTemporaryDir root;
    ASSERT_TRUE(CopyDriver(root.filePath("setup")));
    const std::string strDir = Canonical(root.path());
    // These slots do not depend on HOME or REGAPIPREFIX; the driver starts in "/" yet reports its
    // own folder as cwd.
    const Table fixed = {
        {"0", "/usr/lib/tavik/other/Borland/Common Files/Bde"},
        {"6", "/usr/bin"},
        {"10", ""},
        {"11", "/tmp"},
        {"13", "/usr/lib"},
        {"14", "/usr/lib"},
        {"15", "/usr/lib/tavik/other/system"},
        {"16", strDir},
        {"17", "setup"},
        {"18", "/usr/lib/Tavik"},
        {"21", "<null>"},
        {"cwd", strDir},
    };

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", "/home/u");
    environment.insert("REGAPIPREFIX", "/opt/reg");
    Table expected = fixed;
    // With HOME set these slots all take it, slots 5 and 9 add /Desktop to it, and slot 3 takes
    // REGAPIPREFIX.
    for (const char* szSlot : {"1", "2", "4", "7", "8", "12", "19", "20"})
        expected[szSlot] = "/home/u";
    expected["5"] = expected["9"] = "/home/u/Desktop";
    expected["3"] = "/opt/reg";
    EXPECT_EQ(StartDriver("/", root.filePath("setup"), environment), expected);

    environment.remove("HOME");
    environment.remove("REGAPIPREFIX");
    // Without the variables those slots are null, while 5 and 9 still get /Desktop appended to
    // nothing.
    for (const char* szSlot : {"1", "2", "3", "4", "7", "8", "12", "19", "20"})
        expected[szSlot] = "<null>";
    expected["5"] = expected["9"] = "/Desktop";
    EXPECT_EQ(StartDriver("/", root.filePath("setup"), environment), expected);
}

TEST(SystemPaths, LibcVersionFromTheHelperBesideTheProgram)
{
    PathKit kit;
    // The fake getlibcver on the PATH answers 9.99, so a result matching the real libc shows the
    // helper beside the program was run.
    kit.AddTool("getlibcver", "9.99\n");
    QTemporaryDir root;
    // The folder name holds a quote and a semicolon; the X checks below show the helper's path was
    // not run as shell text.
    const QString strWithHelper = root.filePath("cd 'x;touch X");
    const QString strWithout = root.filePath("bare");
    ASSERT_TRUE(QDir().mkpath(strWithHelper) && QDir().mkpath(strWithout));
    ASSERT_TRUE(CopyDriver(strWithHelper + "/install") && CopyDriver(strWithout + "/install"));
    ASSERT_TRUE(QFile::copy(GETLIBCVER_PROGRAM, strWithHelper + "/getlibcver"));

    Table table = StartDriver(root.path(), strWithHelper + "/install", kit.Environment(), {"libc"});
    EXPECT_EQ(table["libc"], gnu_get_libc_version()) << table["failed"];
    EXPECT_EQ(table["17"], "install");
    EXPECT_FALSE(QFile::exists(root.filePath("X")));
    EXPECT_FALSE(QFile::exists(strWithHelper + "/X"));

    // A helper that is not beside the program is missing, whatever the PATH
    // holds.
    table = StartDriver(root.path(), strWithout + "/install", kit.Environment(), {"libc"});
    EXPECT_EQ(table["libc"], "") << table["failed"];
    EXPECT_TRUE(kit.Calls("getlibcver").isEmpty());
}

TEST(SystemPaths, TestProgramTableAndHelpers)
{
    // This test program was started with a path: its own directory is slot 16
    // and the working directory.
    const std::string strOwnDir = Canonical(QCoreApplication::applicationDirPath());
    // The process-wide table's program folder slot matches the resolved folder of this test
    // binary.
    EXPECT_STREQ(gSystemPaths.m_astrPath[ePathProgramDir].c_str(), strOwnDir.c_str());
    EXPECT_STREQ(GetCurrentDir().c_str(), strOwnDir.c_str());

    CSystemPaths paths;
    // SetPath stores only non-empty text and returns 1; an empty or null value returns 0 and keeps
    // the value already set.
    EXPECT_EQ(paths.SetPath(ePathReserved, "/opt/x"), 1);
    EXPECT_EQ(paths.SetPath(ePathReserved, ""), 0);
    EXPECT_EQ(paths.SetPath(ePathReserved, CStringEx()), 0);
    EXPECT_STREQ(paths.m_astrPath[ePathReserved].c_str(), "/opt/x");
    // The NUL string holds one character, a NUL byte, so it differs from the empty string.
    EXPECT_EQ(CSystemPaths::GetNulString().GetLength(), 1);
    EXPECT_EQ(CSystemPaths::GetNulString()[0], '\0');
    EXPECT_TRUE(CSystemPaths::GetEmptyString() == CStringEx(""));
    EXPECT_STREQ(CSystemPaths::GetLibDir().c_str(), "/usr/lib");
}
