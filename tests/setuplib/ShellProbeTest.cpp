/*
 * Tests the shell probes: quoting a word for the shell, reading the first word of a command's
 * output, and finding the user, kernel, process name, package manager, browser, package versions
 * and sizes, mount points and the libc helper. Most cases run inside a PathKit child, where tools
 * added with AddTool print fixed output and their argument lists come back from Calls, and Hide
 * makes a tool unfindable, so each check covers both the result and the exact command. Other cases
 * compare against the real system: getpwuid, uname, /proc and packages built with dpkg-deb or
 * rpmbuild. Hostile names are fed through the commands with an empty temporary folder as the
 * working folder; its staying empty shows that no "touch X" ran.
 */
#include "ShellProbe.h"

#include "ChildProcess.h"
#include "PathKit.h"
#include "SetupLog.h"
#include "Strutil.h"
#include "SystemPaths.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/utsname.h>
#include <unistd.h>

namespace
{
// File names that would run something if they reached the shell unquoted.
const QStringList kHostileNames = {"a b'c",     "a;touch X",           "$(touch X)",
                                   "`touch X`", "a'; touch X; echo '", "quote\"s and \\ back"};

// Returns an empty array when the file cannot be opened, so a Setup.log that was never written
// compares equal to an expected empty log.
QByteArray ReadFile(const QString& strPath)
{
    QFile file(strPath);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteFile(const QString& strPath, const QByteArray& content)
{
    QFile file(strPath);
    // Truncates any existing file; the fatal assertion returns from this helper only, so the
    // caller goes on after a failed open.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << strPath.toStdString();
    file.write(content);
}

bool RunTool(const QString& strProgram, const QStringList& astrArguments, const QString& strWorkDir = QString())
{
    QProcess process;
    process.setWorkingDirectory(strWorkDir);
    process.start(strProgram, astrArguments);
    // True only if the program started, finished within 60 seconds, exited normally and returned
    // 0; a program that cannot start fails waitForFinished and gives false.
    return process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// A Debian package whose control file states the installed size in KB.
QString BuildDeb(const QString& strDir, int nInstalledSizeKb)
{
    const QString strRoot = strDir + "/debroot";
    QDir().mkpath(strRoot + "/DEBIAN");
    WriteFile(strRoot + "/DEBIAN/control", "Package: tavik-probe-test\nVersion: 1.2-3\nArchitecture: all\n"
                                           "Maintainer: Test <test@example.invalid>\nInstalled-Size: " +
                                               QByteArray::number(nInstalledSizeKb) + "\nDescription: test\n");
    const QString strPackage = strDir + "/probe.deb";
    // --root-owner-group gives the packed files root ownership without running as root; an empty
    // string means the build failed, which callers assert against.
    return RunTool("dpkg-deb", {"--root-owner-group", "--build", strRoot, strPackage}) ? strPackage : QString();
}

// An RPM package holding one file of nBytes bytes, so its Size is nBytes.
QString BuildRpm(const QString& strDir, int nBytes)
{
    const QString strSpec = strDir + "/probe.spec";
    WriteFile(strSpec, "Name: tavik-probe-test\nVersion: 1.2\nRelease: 3\nSummary: test\nLicense: none\n"
                       "BuildArch: noarch\n%description\ntest\n%install\nmkdir -p %{buildroot}/opt/tavikprobe\n"
                       "head -c " +
                           QByteArray::number(nBytes) +
                           " /dev/zero > %{buildroot}/opt/tavikprobe/data\n"
                           "%files\n/opt/tavikprobe/data\n");
    // _topdir keeps rpmbuild's working folders and output inside strDir, and _build_id_links none
    // keeps build-id links out of the package.
    if (!RunTool("rpmbuild", {"-bb", "--quiet", "--define", "_topdir " + strDir + "/top", "--define",
                              "_build_id_links none", strSpec}))
        return QString();
    // The file name follows name-version-release.arch from the spec's Name, Version, Release and
    // BuildArch.
    return strDir + "/top/RPMS/noarch/tavik-probe-test-1.2-3.noarch.rpm";
}

// Runs body in a PATH-kit child whose working directory is strDir and whose
// log goes to strDir/Setup.log (started fresh).
QString RunLogged(const PathKit& kit, const QString& strDir, const std::function<QString()>& body)
{
    return kit.Run(
        [&]
        {
            // A folder that cannot be entered gives "<no dir>", which matches no expected value,
            // instead of logging somewhere else.
            if (!QDir::setCurrent(strDir))
                return QString("<no dir>");
            gSetupLog.SetFileName(CStringEx(strDir + "/Setup.log"), 0);
            return body();
        });
}

QString Text(const CStringEx& str)
{
    // A null string prints as "<null>", so a probe that returns null cannot pass for one that
    // returns an empty string.
    return str.isNull() ? QString("<null>") : str.qstring();
}
} // namespace

TEST(ShellProbe, QuotedWordsReachCommandsUnchanged)
{
    // Each word is closed in single quotes; an inner quote ends the quoting, is escaped and
    // reopens it, and an empty string still gives an empty quoted word.
    EXPECT_STREQ(QuoteShellWord("abc").c_str(), "'abc'");
    EXPECT_STREQ(QuoteShellWord("a'b").c_str(), "'a'\\''b'");
    EXPECT_STREQ(QuoteShellWord(CStringEx()).c_str(), "''");

    PathKit kit;
    kit.AddTool("probe", "word\n");
    QTemporaryDir dir;
    for (const QString& strName : kHostileNames)
    {
        const QString strResult = kit.Run(
            [&]
            {
                QDir::setCurrent(dir.path());
                CStringEx strWord;
                // Quoting must hand each hostile name to probe as one argument, unchanged, which
                // the Calls check below compares.
                ReadCommandWord("probe " + QuoteShellWord(CStringEx(strName)), 0, strWord);
                return Text(strWord);
            });
        EXPECT_EQ(strResult, "word");
    }
    QList<QStringList> expected;
    for (const QString& strName : kHostileNames)
        expected.append(QStringList{strName});
    EXPECT_EQ(kit.Calls("probe"), expected);
    // Any name that broke out of its quotes would have created X in this folder.
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

TEST(ShellProbe, CommandLengthLimit)
{
    // "echo " and 506 characters make 511, the longest command that runs.
    const CStringEx strLongest = "echo " + CStringEx(QString(506, 'x'));
    CStringEx strWord = "stale";
    EXPECT_EQ(ReadCommandWord(strLongest, 0, strWord), 1);
    EXPECT_EQ(strWord.GetLength(), 255); // the first line counts up to 255 characters
    // One character more and the command is refused: the result is 0 and the stale word is cleared
    // rather than left in place.
    EXPECT_EQ(ReadCommandWord(strLongest + "x", 0, strWord), 0);
    EXPECT_STREQ(strWord.c_str(), "");

    PathKit kit;
    kit.AddTool("dpkg", " Installed-Size: 7\n");
    // The 600-character path pushes the dpkg command past the limit, so dpkg is never called and
    // the size is 0.
    const QString strResult =
        kit.Run([] { return QString::number(GetPackageSize("dpkg", CStringEx("/" + QString(600, 'p')))); });
    EXPECT_EQ(strResult, "0");
    EXPECT_TRUE(kit.Calls("dpkg").isEmpty());
}

TEST(ShellProbe, FirstWordOfFirstLine)
{
    // Leading blanks are skipped and the word ends at the next blank; an empty first line gives an
    // empty word rather than the second line; a 300-character word is cut to 255.
    struct Case
    {
        QByteArray output;
        QString strExpected;
    } cases[] = {
        {"alice\n", "alice"},
        {"  bob  second word\nnext line\n", "bob"},
        {"", ""},
        {"\nsecond line\n", ""},
        {"no-newline", "no-newline"},
        {QByteArray(300, 'w') + "\n", QString(255, 'w')},
    };
    for (const Case& c : cases)
    {
        PathKit kit;
        kit.AddTool("whoami", c.output);
        kit.AddTool("uname", c.output);
        EXPECT_EQ(kit.Run([] { return Text(GetCurrentUserName()); }), c.strExpected) << c.output.toStdString();
        EXPECT_EQ(kit.Run([] { return Text(GetKernelVersion()); }), c.strExpected) << c.output.toStdString();
        // uname is called with -r and nothing else; a fresh kit per case keeps its call list to
        // one entry.
        EXPECT_EQ(kit.Calls("uname"), QList<QStringList>{QStringList{"-r"}});
    }
}

TEST(ShellProbe, RealUserKernelAndProcessName)
{
    // The expected name comes from the effective user, the one whoami reports.
    const passwd* pUser = getpwuid(geteuid());
    ASSERT_NE(pUser, nullptr);
    EXPECT_STREQ(GetCurrentUserName().c_str(), pUser->pw_name);
    // The unprivileged user needs "/" to start a shell at all.
    const SReachFinding reach = UnprivilegedReach("/");
    EXPECT_NE(reach.eKind, SReachFinding::eFailed) << reach.strText;
    // Only when the unprivileged user reaches "/" does the child check that it runs as nobody;
    // otherwise that check is skipped.
    if (reach.eKind == SReachFinding::eReached)
        EXPECT_EQ(RunInChild([] { return GetCurrentUserName() == CStringEx("nobody") ? 0 : 1; }), 0);

    struct utsname name;
    ASSERT_EQ(uname(&name), 0);
    EXPECT_STREQ(GetKernelVersion().c_str(), name.release);

    // trimmed drops the newline that ends /proc/self/comm.
    const QByteArray comm = ReadFile("/proc/self/comm").trimmed();
    EXPECT_STREQ(GetProcessName().c_str(), comm.constData());
}

TEST(ShellProbe, PackageManagerChoice)
{
    // dpkg wins when both are present, rpm is taken only when dpkg is hidden, and finding neither
    // logs nothing. In the last case which prints an error line on standard output for dpkg and
    // still exits 0; that output must not count as finding dpkg.
    struct Case
    {
        const char* szWhat;
        QStringList astrHidden;
        QByteArray whichScript; // a stand-in for "which", when not empty
        QString strExpected;
        QByteArray log;
    } cases[] = {
        {"both installed", {}, "", "dpkg", "\"dpkg\" found as the Package Manager\n\n"},
        {"no dpkg", {"dpkg"}, "", "rpm", "\"rpm\" found as the Package Manager\n\n"},
        {"neither", {"dpkg", "rpm"}, "", "", ""},
        {"which prints its error on standard output",
         {},
         "case \"$1\" in dpkg) echo \"which: no dpkg in ($PATH)\";; *) exec /usr/bin/which \"$@\";; esac\n",
         "rpm",
         "\"rpm\" found as the Package Manager\n\n"},
    };
    for (const Case& c : cases)
    {
        PathKit kit;
        for (const QString& strName : c.astrHidden)
            kit.Hide(strName);
        // The script answers only for dpkg and hands every other name to /usr/bin/which.
        if (!c.whichScript.isEmpty())
            kit.AddScript("which", c.whichScript);
        QTemporaryDir dir;
        EXPECT_EQ(RunLogged(kit, dir.path(), [] { return Text(GetPackageManager()); }), c.strExpected) << c.szWhat;
        // A found manager writes one line and a blank line to Setup.log; with none found the log
        // stays empty or is never created.
        EXPECT_EQ(ReadFile(dir.filePath("Setup.log")), c.log) << c.szWhat;
    }
}

TEST(ShellProbe, BrowserChoice)
{
    struct Case
    {
        QStringList astrInstalled;
        QString strExpected;
    } cases[] = {
        {{"netscape", "mozilla", "qtmozilla"}, "netscape"},
        {{"qtmozilla", "mozilla"}, "mozilla"},
        {{"qtmozilla"}, "qtmozilla"},
        {{}, ""},
    };
    for (const Case& c : cases)
    {
        PathKit kit;
        // All three are hidden first, so only the tools each case adds can be found, whatever the
        // host has installed; the first present one in the order netscape, mozilla, qtmozilla
        // wins.
        for (const char* szName : {"netscape", "mozilla", "qtmozilla"})
            kit.Hide(szName);
        for (const QString& strName : c.astrInstalled)
            kit.AddTool(strName, "");
        QTemporaryDir dir;
        EXPECT_EQ(RunLogged(kit, dir.path(), [] { return Text(GetBrowserName()); }), c.strExpected);
        const QByteArray log =
            c.strExpected.isEmpty() ? QByteArray() : "\"" + c.strExpected.toLatin1() + "\" found as the browser\n\n";
        EXPECT_EQ(ReadFile(dir.filePath("Setup.log")), log) << c.strExpected.toStdString();
        // Only "which" looks for them; none of them is started.
        for (const QString& strName : c.astrInstalled)
            EXPECT_TRUE(kit.Calls(strName).isEmpty());
    }
}

TEST(ShellProbe, PackageVersion)
{
    QProcess query;
    // The real dpkg-query gives the installed version of dpkg itself as the expected value; an
    // unknown package gives an empty string.
    query.start("dpkg-query", {"-W", "-f=${Version}", "dpkg"});
    ASSERT_TRUE(query.waitForFinished(30000));
    const QByteArray dpkgVersion = query.readAllStandardOutput();
    ASSERT_FALSE(dpkgVersion.isEmpty());
    EXPECT_STREQ(GetPackageVersion("dpkg", "dpkg").c_str(), dpkgVersion.constData());
    EXPECT_STREQ(GetPackageVersion("dpkg", "tavik-no-such-package").c_str(), "");

    PathKit kit;
    // Each tool prints its query output with the version on a labelled line, from which
    // GetPackageVersion takes the value.
    kit.AddTool("rpm", "Name        : x\nVersion     : 4.5.6\nRelease     : 1\n");
    kit.AddTool("dpkg", "Package: x\nStatus: install ok installed\nVersion: 7.8-9\n");
    QTemporaryDir dir;
    const QString strResult = kit.Run(
        [&]
        {
            QDir::setCurrent(dir.path());
            QStringList astrResults;
            for (const QString& strName : kHostileNames)
            {
                astrResults.append(Text(GetPackageVersion("rpm", CStringEx(strName))));
                astrResults.append(Text(GetPackageVersion("dpkg", CStringEx(strName))));
            }
            // Manager names match exactly: "DPKG" and "tar" give empty results and call no tool,
            // as the call lists below hold only the hostile names.
            astrResults.append(Text(GetPackageVersion("DPKG", "x")));
            astrResults.append(Text(GetPackageVersion("tar", "x")));
            return astrResults.join('|');
        });
    QStringList astrExpected;
    QList<QStringList> rpmCalls, dpkgCalls;
    for (const QString& strName : kHostileNames)
    {
        astrExpected << "4.5.6"
                     << "7.8-9";
        // "--" ends option parsing, so a name starting with "-" stays the package operand.
        rpmCalls.append(QStringList{"-qi", "--", strName});
        dpkgCalls.append(QStringList{"-s", "--", strName});
    }
    astrExpected << ""
                 << "";
    EXPECT_EQ(strResult, astrExpected.join('|'));
    EXPECT_EQ(kit.Calls("rpm"), rpmCalls);
    EXPECT_EQ(kit.Calls("dpkg"), dpkgCalls);
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

TEST(ShellProbe, DebianPackageSize)
{
    QTemporaryDir dir;
    // Installed-Size in the control file is already in KB, so the size comes back as 350
    // unchanged.
    const QString strPackage = BuildDeb(dir.path(), 350);
    ASSERT_FALSE(strPackage.isEmpty());
    EXPECT_EQ(GetPackageSize("dpkg", CStringEx(strPackage)), 350);

    // The same package under names that only one quoted word keeps whole.
    PathKit kit;
    QTemporaryDir hostileDir;
    for (const QString& strName : kHostileNames)
    {
        // Each copy is removed after its check, so the folder ends empty unless some name's
        // command created a file.
        const QString strCopy = hostileDir.filePath(strName + ".deb");
        ASSERT_TRUE(QFile::copy(strPackage, strCopy));
        const QString strSize = kit.Run(
            [&]
            {
                QDir::setCurrent(hostileDir.path());
                return QString::number(GetPackageSize("dpkg", CStringEx(strCopy)));
            });
        EXPECT_EQ(strSize, "350") << strName.toStdString();
        QFile::remove(strCopy);
    }
    EXPECT_TRUE(QDir(hostileDir.path()).isEmpty());
}

TEST(ShellProbe, RpmPackageSizeInWholeKilobytes)
{
    // Sizes are bytes divided by 1024 and rounded down: 1023 gives 0, 2047 gives 1, and 5000 gives
    // 4.
    struct Case
    {
        int nBytes;
        long nExpectedKb;
    } cases[] = {{1023, 0}, {1024, 1}, {2047, 1}, {5000, 4}};
    for (const Case& c : cases)
    {
        QTemporaryDir dir;
        const QString strPackage = BuildRpm(dir.path(), c.nBytes);
        ASSERT_FALSE(strPackage.isEmpty()) << c.nBytes;
        EXPECT_EQ(GetPackageSize("rpm", CStringEx(strPackage)), c.nExpectedKb) << c.nBytes;
        if (c.nBytes == 5000)
        {
            // rpm itself takes quotes out of file arguments, so a blank and
            // a semicolon stand for the hostile names here; the stand-in
            // test below sees quotes arrive.
            const QString strCopy = dir.filePath("a b;touch X.rpm");
            ASSERT_TRUE(QFile::copy(strPackage, strCopy));
            EXPECT_EQ(GetPackageSize("rpm", CStringEx(strCopy)), 4);
            // Had the semicolon reached the shell, "touch X.rpm" would have made X.rpm in the
            // current folder.
            EXPECT_FALSE(QFile::exists(QDir::current().filePath("X.rpm")));
        }
    }
}

TEST(ShellProbe, PackageSizeFromStandInOutput)
{
    // dpkg sizes are read as KB from the leading number, so "12kB" gives 12; rpm sizes are bytes,
    // so 1048576 gives 1024; text or an empty value gives 0, and only the exact names dpkg and rpm
    // call a tool.
    struct Case
    {
        const char* szManager;
        QByteArray output;
        long nExpected;
    } cases[] = {
        {"dpkg", " Installed-Size: 12kB\n", 12},  {"dpkg", " Installed-Size: abc\n", 0}, {"dpkg", "", 0},
        {"rpm", "Size        : 1048576\n", 1024}, {"rpm", "Size        : none\n", 0},    {"rpm", "Size        :\n", 0},
        {"tar", " Installed-Size: 12\n", 0},      {"Dpkg", " Installed-Size: 12\n", 0},
    };
    for (const Case& c : cases)
    {
        PathKit kit;
        kit.AddTool("dpkg", c.output);
        kit.AddTool("rpm", c.output);
        // The path holds a blank, a quote and a semicolon; the call lists check that it reaches
        // the tool as one argument after "--".
        const QString strFile = "/media/cd/dists/a b'c;touch X.pkg";
        const QString strResult =
            kit.Run([&] { return QString::number(GetPackageSize(c.szManager, CStringEx(strFile))); });
        EXPECT_EQ(strResult, QString::number(c.nExpected)) << c.szManager << " " << c.output.toStdString();
        QList<QStringList> dpkgCalls, rpmCalls;
        if (QByteArray(c.szManager) == "dpkg")
            dpkgCalls.append(QStringList{"--info", "--", strFile});
        if (QByteArray(c.szManager) == "rpm")
            rpmCalls.append(QStringList{"-qi", "-p", "--", strFile});
        EXPECT_EQ(kit.Calls("dpkg"), dpkgCalls) << c.szManager;
        EXPECT_EQ(kit.Calls("rpm"), rpmCalls) << c.szManager;
    }
}

TEST(ShellProbe, MountPointsFromStandInMount)
{
    const QByteArray longOptions(300, 'o');
    struct Case
    {
        const char* szWhat;
        QByteArray output;
        QStringList astrExpected;
    } cases[] = {
        {"three lines",
         "/dev/sda1 on / type ext4 (rw)\nproc on /proc type proc (rw)\n/dev/sda2 on /usr type ext4 (rw)\n",
         {"/", "/proc", "/usr"}},
        {"short lines add nothing", "none\n\none two\n/dev/x on /mnt type ext2 (ro)\n", {"/mnt"}},
        {"a line longer than 255 characters stays one line",
         "/dev/sda1 on / type ext4 (rw," + longOptions + " a b c d e)\n/dev/sdb on /data type xfs (rw)\n",
         {"/", "/data"}},
        {"no output", "", {}},
    };
    for (const Case& c : cases)
    {
        PathKit kit;
        kit.AddTool("mount", c.output);
        const QString strResult = kit.Run(
            []
            {
                CStringArray astrPoints;
                // The array starts with four stale entries; the result holds only the new points,
                // so GetMountPoints empties it first and returns the new count.
                for (const char* szOld : {"old1", "old2", "old3", "old4"})
                    astrPoints.Add(new CStringEx(szOld));
                const int nCount = GetMountPoints(astrPoints);
                QStringList astrResult{QString::number(nCount)};
                for (int i = 0; i < astrPoints.count(); ++i)
                    astrResult.append(astrPoints[i]->qstring());
                return astrResult.join('\n');
            });
        EXPECT_EQ(strResult, (QStringList{QString::number(c.astrExpected.size())} + c.astrExpected).join('\n'))
            << c.szWhat;
        // mount runs once, with no arguments.
        EXPECT_EQ(kit.Calls("mount"), QList<QStringList>{QStringList{}}) << c.szWhat;
    }
}

// The real mount table: one absolute mount point per line. (Inside a
// chroot the table names the host's folders, so "/" itself may be missing.)
TEST(ShellProbe, RealMountPointsAreAbsolutePaths)
{
    CStringArray astrPoints;
    const int nCount = GetMountPoints(astrPoints);
    EXPECT_GT(nCount, 0);
    EXPECT_EQ(nCount, astrPoints.count());
    for (int i = 0; i < astrPoints.count(); ++i)
        EXPECT_EQ((*astrPoints[i])[0], '/') << *astrPoints[i];
    // /proc/self/mounts has one line per mount, so its line count must equal the number of points.
    const int nLines = ReadFile("/proc/self/mounts").count('\n');
    EXPECT_EQ(nCount, nLines);
}

TEST(ShellProbe, LibcHelperOnlyFromTheProgramDirectory)
{
    PathKit kit;
    kit.AddTool("getlibcver", "9.99\n");
    QTemporaryDir dir;
    const QString strHostileDir = dir.filePath("cd 'x;touch X");
    ASSERT_TRUE(QDir().mkpath(strHostileDir));
    // The helper sits only in a folder whose name holds a quote and a semicolon; it prints 2.36
    // and its argument count, and only the first word becomes the result.
    WriteFile(strHostileDir + "/getlibcver", "#!/bin/sh\necho 2.36 \"$#\"\n");
    // Owner read and execute only, enough for the probe to run it.
    QFile::setPermissions(strHostileDir + "/getlibcver", QFile::ReadOwner | QFile::ExeOwner);

    // Only an absolute program folder that holds the helper gives a version; an empty, relative or
    // missing folder gives an empty string, and the getlibcver on PATH is never called.
    struct Case
    {
        QString strProgramDir;
        QString strExpected;
    } cases[] = {
        {strHostileDir, "2.36"},
        {"", ""},
        {"relative/dir", ""},
        {dir.filePath("missing"), ""},
    };
    for (const Case& c : cases)
    {
        const QString strResult = kit.Run(
            [&]
            {
                QDir::setCurrent(dir.path());
                // The program folder comes from the global path table, set inside the child for
                // each case.
                gSystemPaths.m_astrPath[ePathProgramDir] = CStringEx(c.strProgramDir);
                return Text(GetLibcVersion());
            });
        EXPECT_EQ(strResult, c.strExpected) << c.strProgramDir.toStdString();
    }
    EXPECT_TRUE(kit.Calls("getlibcver").isEmpty());
    EXPECT_FALSE(QFile::exists(dir.filePath("X")));
}

// Values that rpm or dpkg would take for options, or in which rpm would
// expand a macro, reach the real tools as plain operands: nothing runs.
TEST(ShellProbe, OptionLikeValuesStayOperands)
{
    // Each value looks like an option, or holds an rpm %(...) expansion that would create a file
    // in the working folder.
    const QStringList astrValues = {"--eval=%(touch X1)", "-%(touch X2)", "%(touch X3)",
                                    "--info=%(touch X4)", "-e",           "--root=."};
    QTemporaryDir dir;
    for (const char* szManager : {"rpm", "dpkg"})
    {
        // A manager missing on the host is skipped rather than failed.
        if (QStandardPaths::findExecutable(szManager).isEmpty())
            continue;
        SCOPED_TRACE(szManager);
        const int nResult = RunInChild(
            [&]
            {
                if (!QDir::setCurrent(dir.path()))
                    return 1;
                for (const QString& strValue : astrValues)
                {
                    GetPackageVersion(szManager, CStringEx(strValue));
                    GetPackageSize(szManager, CStringEx(strValue));
                }
                return 0;
            },
            false);
        EXPECT_EQ(nResult, 0);
        // Any file listed here was created by a value taken as an option or a macro.
        EXPECT_TRUE(QDir(dir.path()).isEmpty()) << QDir(dir.path()).entryList().join(' ').toStdString();
    }
}

TEST(ShellProbe, PercentSignsReachRpmEscaped)
{
    PathKit kit;
    kit.AddTool("rpm", "Size        : 2048\nVersion     : 1\n");
    // The path's "%" must reach rpm doubled, so rpm reads a literal percent instead of starting a
    // macro; the 2048 bytes give a size of 2.
    const QString strResult = kit.Run(
        [&]
        {
            return QString::number(GetPackageSize("rpm", "/media/%(touch X).rpm")) + "|" +
                   QString::fromLatin1(GetPackageVersion("rpm", "name%{x}").c_str());
        });
    EXPECT_EQ(strResult, "2|");
    // A package name with "%" is no rpm name: it is refused unasked.
    EXPECT_EQ(kit.Calls("rpm"), QList<QStringList>{(QStringList{"-qi", "-p", "--", "/media/%%(touch X).rpm"})});
}
