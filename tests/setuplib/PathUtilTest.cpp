/*
 * Exercises the path helpers: splitting, trimming, joining and normalising path strings, resolving
 * relative paths, checking existence and access, creating and removing directory chains, making
 * unique file names, the working directory, deleting trees, free space, drive letters and
 * splitting tokens. Most tests build a table of cases and compare each result with the expected
 * CStringEx, printing the case and the actual value on failure. Tests that touch the file system
 * work inside a QTemporaryDir. Checks that must be denied run through RunInChild, once
 * SKIP_UNLESS_UNPRIVILEGED_CAN_REACH has confirmed that the other user can reach the directory.
 */
#include "PathUtil.h"

#include "ChildProcess.h"
#include "WorkingDirScope.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// A default-constructed CStringEx, used so that the functions are fed a null string as well as an
// empty one; both are expected to give the same results.
const CStringEx kNull;

CStringEx Str(const QString& str)
{
    return CStringEx(str);
}

// ASSERT_TRUE in a void helper only returns from this helper, so a failed open is reported but the
// calling test goes on.
void MakeFile(const QString& strPath, const QByteArray& data = QByteArray())
{
    QFile file(strPath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(data);
}

// A temporary directory that the unprivileged test user can enter.
class SharedTempDir
{
public:
    // Mode 0755 lets the child running as another user enter and list the directory that
    // QTemporaryDir created.
    SharedTempDir() { chmod(m_dir.path().toLocal8Bit().constData(), 0755); }
    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
};
} // namespace

TEST(PathUtil, PartsOfAPath)
{
    struct Case
    {
        const char* szWhat;
        CStringEx strResult;
        CStringEx strExpected;
    };
    // Each result is computed while the table is built. GetParentDir("/usr") gives "" and not "/",
    // and a trailing slash makes the whole path its own parent. CleanPath trims blanks and drops
    // one trailing slash, so "/" becomes "" and "\t/a//" becomes "/a/". GetNetworkPath drops a
    // drive or a //server/share prefix and gives "" for a path that has neither.
    const Case cases[] = {
        {"GetParentDir /usr", GetParentDir("/usr"), ""},
        {"GetParentDir /usr/lib/", GetParentDir("/usr/lib/"), "/usr/lib"},
        {"GetParentDir /usr/lib/x.so", GetParentDir("/usr/lib/x.so"), "/usr/lib"},
        {"GetParentDir file", GetParentDir("file"), ""},
        {"GetFileName /usr/lib/x.so", GetFileName("/usr/lib/x.so"), "x.so"},
        {"GetFileName name", GetFileName("name"), "name"},
        {"GetFileName /usr/", GetFileName("/usr/"), ""},
        {"CleanPath blanks", CleanPath(" /tmp/ \n"), "/tmp"},
        {"CleanPath /", CleanPath("/"), ""},
        {"CleanPath keeps all but one slash", CleanPath("\t/a//"), "/a/"},
        {"GetPathDrive", GetPathDrive(" /opt/x ", 1), "/opt/x"},
        {"GetPathDrive ignores the flag", GetPathDrive("\tD:/x\n", 0), "D:/x"},
        {"GetNetworkPath drive", GetNetworkPath("D:/dir/x"), "dir/x"},
        {"GetNetworkPath drive without slash", GetNetworkPath(" d:dir "), "dir"},
        {"GetNetworkPath share", GetNetworkPath("//srv/share/dir"), "dir"},
        {"GetNetworkPath share only", GetNetworkPath("//srv/share"), ""},
        {"GetNetworkPath plain", GetNetworkPath("/opt/x"), ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.strResult, c.strExpected) << c.szWhat << ": got '" << c.strResult << "'";

    struct FlagCase
    {
        const char* szPath;
        int bUnc;
        int bDriveRoot;
    };
    // Blanks are ignored, so " D: / " counts as a drive root, and so does the empty string. "//"
    // alone is not a UNC path, but "//a" is.
    const FlagCase flagCases[] = {
        {"", 0, 1},   {"//", 0, 0},  {"//a", 1, 0},  {"/x", 0, 0},
        {"D:", 0, 1}, {"D:/", 0, 1}, {"D:/x", 0, 0}, {" D: / ", 0, 1},
    };
    for (const FlagCase& c : flagCases)
    {
        EXPECT_EQ(IsUncPath(c.szPath), c.bUnc) << "'" << c.szPath << "'";
        EXPECT_EQ(IsDriveRootPath(c.szPath), c.bDriveRoot) << "'" << c.szPath << "'";
    }
}

TEST(PathUtil, JoinAndNormalize)
{
    struct Case
    {
        const char* szWhat;
        CStringEx strResult;
        CStringEx strExpected;
    };
    // NormalizePath changes its argument in place. The lambda works on a copy and returns it, so
    // the result can sit in the table.
    auto normalized = [](CStringEx strPath, int bTrim)
    {
        NormalizePath(strPath, bTrim);
        return strPath;
    };
    // JoinPath always inserts a slash, so "/tmp/" plus "a" keeps "//" even with the third argument
    // set. That argument only drops the trailing slash left by an empty name. In a name, "c:x"
    // becomes "c:\x", while "c:\x:y" and any name joined to "<DIR>" stay as given. For
    // `\\server\\share`, backslashes become slashes, the leading pair stays and the inner pair
    // collapses.
    const Case cases[] = {
        {"empty directory", JoinPath("", " name ", 0), "name"},
        {"plain", JoinPath("/tmp", "tavik", 1), "/tmp/tavik"},
        {"no check for a slash already there", JoinPath("/tmp/", "a", 1), "/tmp//a"},
        {"empty name", JoinPath("dir", "", 0), "dir/"},
        {"empty name, normalised", JoinPath("dir", "", 1), "dir"},
        {"parts trimmed", JoinPath(" /a\t", "\nb ", 0), "/a/b"},
        {"colon gets a backslash", JoinPath("/mnt", "c:x", 1), "/mnt/c:\\x"},
        {"colon and backslash kept", JoinPath("/mnt", "c:\\x:y", 1), "/mnt/c:\\x:y"},
        {"colon next to a tag kept", JoinPath("<DIR>", "c:x", 1), "<DIR>/c:x"},
        {"network path with backslash pairs", normalized("\\\\server\\\\share", 0), "//server/share"},
        {"trailing slash and blanks", normalized(" /usr/lib/", 0), "/usr/lib"},
        {"components trimmed", normalized("/usr/ lib", 1), "/usr/lib"},
        {"empty", normalized("", 0), ""},
        {"null", normalized(kNull, 1), ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.strResult, c.strExpected) << c.szWhat << ": got '" << c.strResult << "'";
}

TEST(PathUtil, ResolveAndRelativePaths)
{
    struct ResolveCase
    {
        const char* szBase;
        const char* szPath;
        int nResult;
        const char* szExpected;
    };
    // The path is rewritten in place as base plus path, with "." and ".." applied and duplicate
    // slashes removed. A 0 result empties it when ".." climbs past "/", past a relative base's
    // first component or past a //srv/share prefix. For example, "/usr" plus ".." gives "/", but
    // "rel" plus "../.." fails.
    const ResolveCase resolveCases[] = {
        {"/usr/lib", "../share/./doc", 1, "/usr/share/doc"},
        {"/usr/lib/", "x//y", 1, "/usr/lib/x/y"},
        {"/usr", "..", 1, "/"},
        {"/usr", "../etc", 1, "/etc"},
        {"/usr", "../..", 0, ""},
        {"/", "..", 0, ""},
        {"rel/a", "../b", 1, "rel/b"},
        {"rel", "../..", 0, ""},
        {"//srv/share/dir", "../x", 1, "//srv/share/x"},
        {"//srv/share/dir", "../../x", 0, ""},
        {"D:/dir", "../x", 1, "D:/x"},
    };
    for (const ResolveCase& c : resolveCases)
    {
        // The path argument is both input and output, so each row gets a fresh copy.
        CStringEx strPath(c.szPath);
        EXPECT_EQ(ResolveRelativePath(c.szBase, strPath), c.nResult) << c.szBase << " + " << c.szPath;
        EXPECT_EQ(strPath, c.szExpected) << c.szBase << " + " << c.szPath << ": got '" << strPath << "'";
    }

    struct RelativeCase
    {
        const char* szFrom;
        const char* szTo;
        int nResult;
        const char* szExpected;
    };
    // The first case expects "..\share/doc/", with a backslash after ".." and a trailing slash.
    // Directory names are compared case-insensitively, since "/USR/lib" matches "/usr/lib". A
    // target equal to the source, or directly below "/", yields "". A different drive, or a
    // relative source against an absolute target, returns 0 and leaves strTo untouched.
    const RelativeCase relativeCases[] = {
        {"/usr/lib", "/usr/share/doc", 1, "..\\share/doc/"},
        {"/USR/lib", "/usr/lib/x", 1, "x/"},
        {"/usr/lib/", "/usr/lib", 1, ""},
        {"/", "/x", 1, ""},
        {"/usr", "D:/usr", 0, "D:/usr"},
        {"rel/a", "/rel/a", 0, "/rel/a"},
    };
    for (const RelativeCase& c : relativeCases)
    {
        CStringEx strTo(c.szTo);
        EXPECT_EQ(GetRelativePath(c.szFrom, strTo), c.nResult) << c.szFrom << " -> " << c.szTo;
        EXPECT_EQ(strTo, c.szExpected) << c.szFrom << " -> " << c.szTo << ": got '" << strTo << "'";
    }
}

TEST(PathUtil, ExistenceTests)
{
    QTemporaryDir dir;
    const CStringEx strDir = Str(dir.path());
    const CStringEx strFile = Str(dir.path() + "/file");
    MakeFile(dir.path() + "/file", "x");

    struct Case
    {
        CStringEx strPath;
        int bFileExists;
        int bPathExists;
        int nAccess;
    };
    // A trailing slash is accepted. "/" is an odd case: FileExists gives 1, while PathExists gives
    // 0 and GetPathAccess gives ePathNotFound. Blanks, empty and null all count as not found.
    const Case cases[] = {
        {strFile, 1, 1, ePathAccessOk},      {strDir, 1, 1, ePathAccessOk},
        {strDir + "/", 1, 1, ePathAccessOk}, {strDir + "/missing", 0, 0, ePathNotFound},
        {"/tmp/", 1, 1, ePathAccessOk},      {"/", 1, 0, ePathNotFound},
        {" \n", 0, 0, ePathNotFound},        {"", 0, 0, ePathNotFound},
        {kNull, 0, 0, ePathNotFound},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(FileExists(c.strPath), c.bFileExists) << "'" << c.strPath << "'";
        EXPECT_EQ(PathExists(c.strPath), c.bPathExists) << "'" << c.strPath << "'";
        EXPECT_EQ(GetPathAccess(c.strPath), c.nAccess) << "'" << c.strPath << "'";
    }
    EXPECT_EQ(IsPathWritable(strFile), 1);
    EXPECT_EQ(IsPathWritable(strDir + "/missing"), 0);
    EXPECT_EQ(CanWriteToPath(strFile), 1);
    EXPECT_EQ(HasLongFileNames(), 1);
    // Only checks that PumpMessages returns.
    PumpMessages();
}

// Root passes every access check, so the denied cases run as another user.
TEST(PathUtil, AccessAsAnUnprivilegedUser)
{
    SharedTempDir dir;
    const QString strPath = dir.path();
    SKIP_UNLESS_UNPRIVILEGED_CAN_REACH(strPath.toStdString());
    MakeFile(strPath + "/secret", "x");
    chmod((strPath + "/secret").toLocal8Bit().constData(), 0600);
    MakeFile(strPath + "/public", "x");
    chmod((strPath + "/public").toLocal8Bit().constData(), 0644);
    QDir().mkdir(strPath + "/readonly");
    chmod((strPath + "/readonly").toLocal8Bit().constData(), 0555);
    QDir().mkdir(strPath + "/closed");
    chmod((strPath + "/closed").toLocal8Bit().constData(), 0700);
    QDir().mkdir(strPath + "/mine");
    // The unprivileged user owns "mine", which makes it the only case expected to be writable.
    chown((strPath + "/mine").toLocal8Bit().constData(), kUnprivilegedUid, kUnprivilegedGid);

    struct Case
    {
        const char* szName;
        int bFileExists;
        int nAccess;
        int bWritable;
    };
    // Each case runs as the unprivileged user against root-owned entries. The file "secret" (0600)
    // and the directory "closed" (0700) cannot be read, so FileExists also gives 0 for them. The
    // file "public" (0644) and the directory "readonly" (0555) can be read but not written.
    const Case cases[] = {
        {"secret", 0, ePathNotReadable, 0}, {"public", 1, ePathReadOnly, 0}, {"readonly", 1, ePathReadOnly, 0},
        {"closed", 0, ePathNotReadable, 0}, {"mine", 1, ePathAccessOk, 1},   {"missing", 0, ePathNotFound, 0},
    };
    for (const Case& c : cases)
    {
        const CStringEx strFile = Str(strPath + "/" + c.szName);
        const int nResult = RunInChild(
            [&]
            {
                // The child can report only an exit code, so each check that fails sets its own
                // bit. A result of 5, for example, means FileExists and IsPathWritable were wrong
                // while GetPathAccess was right.
                return (FileExists(strFile) == c.bFileExists ? 0 : 1) | (GetPathAccess(strFile) == c.nAccess ? 0 : 2) |
                       (IsPathWritable(strFile) == c.bWritable ? 0 : 4);
            });
        EXPECT_EQ(nResult, 0) << c.szName << " (1: FileExists, 2: GetPathAccess, 4: IsPathWritable)";
    }
}

TEST(PathUtil, CreateAndRemoveDirectoryChains)
{
    QTemporaryDir dir;
    const QString strRoot = dir.path();
    const CStringEx strChain = Str(strRoot + "/a/b/c");

    // Every missing level of a/b/c is created. A second call on the existing chain, with a
    // trailing slash, still returns 1.
    EXPECT_EQ(CreateDirPath(strChain), 1);
    EXPECT_TRUE(QFileInfo(strRoot + "/a/b/c").isDir());
    EXPECT_EQ(CreateDirPath(strChain + "/"), 1) << "an existing directory";

    MakeFile(strRoot + "/a/keep");
    // Removal climbs from c: c and b go, but "a" stays because it holds "keep". The two calls that
    // follow return 0: the chain no longer exists, and "a" is not empty.
    EXPECT_EQ(RemoveEmptyDirs(strChain), 1);
    EXPECT_FALSE(QFileInfo::exists(strRoot + "/a/b"));
    EXPECT_TRUE(QFileInfo(strRoot + "/a").isDir()) << "a directory that is not empty stays";
    EXPECT_EQ(RemoveEmptyDirs(strChain), 0) << "already gone";
    EXPECT_EQ(RemoveEmptyDirs(Str(strRoot + "/a")), 0);

    MakeFile(strRoot + "/blocker");
    // Fails when a component of the chain is a regular file, and also for an empty path.
    EXPECT_EQ(CreateDirPath(Str(strRoot + "/blocker/x/y")), 0);
    EXPECT_EQ(CreateDirPath(""), 0);

    // A relative chain is made below the working directory.
    WorkingDirScope cwd(strRoot);
    EXPECT_EQ(CreateDirPath("rel/x"), 1);
    EXPECT_TRUE(QFileInfo(strRoot + "/rel/x").isDir());
}

TEST(PathUtil, NewDirectoriesAreNeverWritableForOthers)
{
    QTemporaryDir dir;
    const QString strRoot = dir.path();
    struct Case
    {
        mode_t nMask;
        int nExpected;
    };
    // New directories never get write permission for group or others. Mask 0 and mask 002 both
    // give 0755, while 027 still removes its own bits and gives 0750.
    const Case cases[] = {{0, 0755}, {002, 0755}, {027, 0750}};
    for (const Case& c : cases)
    {
        // Each chain is named after its mask in octal, for example "/m27/a" for 027, so the cases
        // never share directories. Both new levels are checked, because section() drops the last
        // component.
        const QString strChain = strRoot + QString::asprintf("/m%o/a", c.nMask);
        const mode_t nOldMask = umask(c.nMask);
        EXPECT_EQ(CreateDirPath(Str(strChain)), 1);
        umask(nOldMask);
        for (const QString& strDir : {strChain, strChain.section('/', 0, -2)})
        {
            struct stat st;
            ASSERT_EQ(stat(strDir.toLocal8Bit().constData(), &st), 0);
            EXPECT_EQ(static_cast<int>(st.st_mode & 07777), c.nExpected) << strDir.toStdString();
        }
    }
}

TEST(PathUtil, RemoveEmptyDirsStopsAtShortParents)
{
    // A parent of three characters or fewer is never tried, even when empty.
    QTemporaryDir dir;
    const QString strRoot = dir.path();
    WorkingDirScope cwd(strRoot);
    struct Case
    {
        const char* szParent;
        bool bParentRemoved;
    };
    // With the working directory set to the root, the parents are short relative names. "abc"
    // (three characters) stays even though it is empty once x is gone, while "abcd" is removed.
    const Case cases[] = {{"abc", false}, {"abcd", true}};
    for (const Case& c : cases)
    {
        ASSERT_TRUE(QDir().mkpath(strRoot + "/" + c.szParent + "/x"));
        EXPECT_EQ(RemoveEmptyDirs(CStringEx(c.szParent) + "/x"), 1) << c.szParent;
        EXPECT_FALSE(QFileInfo::exists(strRoot + "/" + c.szParent + "/x")) << c.szParent;
        EXPECT_EQ(QFileInfo::exists(strRoot + "/" + c.szParent), !c.bParentRemoved) << c.szParent;
    }
    EXPECT_TRUE(QFileInfo(strRoot).isDir());
}

TEST(PathUtil, UniqueNamesAreCreatedExclusively)
{
    QTemporaryDir dir;
    const CStringEx strDir = Str(dir.path());

    // Each result is a full path in strDir whose name has at least five digits. It names an empty
    // regular file that is not a link, so the file exists by the time the name is returned.
    const CStringEx strFirst = MakeUniqueFileName(strDir);
    const CStringEx strSecond = MakeUniqueFileName(strDir);
    for (const CStringEx& strName : {strFirst, strSecond})
    {
        EXPECT_EQ(GetParentDir(strName), strDir);
        EXPECT_TRUE(QRegularExpression("^[0-9]{5,}$").match(GetFileName(strName).qstring()).hasMatch()) << strName;
        const QFileInfo info(strName.qstring());
        EXPECT_TRUE(info.isFile() && !info.isSymLink() && info.size() == 0) << strName;
    }
    EXPECT_NE(strFirst, strSecond) << "a second call in the same second takes the next free name";

    // A directory that does not exist yields an empty name.
    EXPECT_EQ(MakeUniqueFileName(strDir + "/missing"), "");

    // Relative to the working directory.
    WorkingDirScope cwd(dir.path());
    // MakeTempFileName returns a bare name and creates the file in the working directory.
    const CStringEx strTemp = MakeTempFileName();
    EXPECT_TRUE(QRegularExpression("^[0-9]{5,}$").match(strTemp.qstring()).hasMatch()) << strTemp;
    EXPECT_TRUE(QFileInfo(dir.path() + "/" + strTemp.qstring()).isFile());
}

// Names once followed from the time in seconds, so anyone could predict
// them and take them all ahead of time. Planting the names that seeding
// rand() with the time gives changes nothing now, and the process's own
// rand() sequence is left alone.
TEST(PathUtil, UniqueNamesCannotBePredicted)
{
    QTemporaryDir dir;
    MakeFile(dir.path() + "/victim", "precious");
    const std::time_t now = std::time(nullptr);
    // Covers one second before the current time through two seconds after it. For each second, the
    // first 100 rand() values are formatted as five-digit names and each is made a link to the
    // victim.
    for (std::time_t t = now - 1; t <= now + 2; ++t)
    {
        std::srand(static_cast<unsigned int>(t));
        for (int i = 0; i < 100; ++i)
            QFile::link(dir.path() + "/victim", dir.path() + "/" + QString::asprintf("%05d", std::rand()));
    }

    // Seeding 42 on both sides of the call shows whether MakeUniqueFileName consumed rand() or
    // reseeded it: the next value must still be the first one of seed 42.
    std::srand(42);
    const int nExpected = std::rand();
    std::srand(42);
    const CStringEx strName = MakeUniqueFileName(Str(dir.path()));
    EXPECT_EQ(std::rand(), nExpected);

    // The name returned must be a fresh empty regular file, not one of the links, and the victim
    // must keep its text.
    const QFileInfo info(strName.qstring());
    EXPECT_TRUE(info.isFile() && !info.isSymLink() && info.size() == 0) << strName;
    QFile victim(dir.path() + "/victim");
    ASSERT_TRUE(victim.open(QIODevice::ReadOnly));
    EXPECT_EQ(victim.readAll(), QByteArray("precious"));
}

TEST(PathUtil, CurrentDirectory)
{
    QTemporaryDir dir;
    // Resolves symbolic links in the temporary path, because the working directory that the system
    // reports is the resolved one.
    const QString strRoot = QFileInfo(dir.path()).canonicalFilePath();
    WorkingDirScope cwd(QDir::currentPath());

    EXPECT_EQ(ChangeDir(strRoot.toLocal8Bit().constData()), 1);
    EXPECT_EQ(GetCurrentDir(), Str(strRoot));
    // A failed ChangeDir, including one given null, returns 0 and leaves the working directory
    // where it was.
    EXPECT_EQ(ChangeDir("missing"), 0);
    EXPECT_EQ(ChangeDir(nullptr), 0);
    EXPECT_EQ(GetCurrentDir(), Str(strRoot));

    // A directory path of 259 characters is handed back whole; a longer one
    // cannot be read.
    const int nPad = 259 - static_cast<int>(strRoot.size()) - 1;
    ASSERT_GT(nPad, 0);
    const QString strExact = strRoot + "/" + QString(nPad, 'd');
    ASSERT_TRUE(QDir().mkpath(strExact + "/e"));
    ASSERT_EQ(ChangeDir(strExact.toLocal8Bit().constData()), 1);
    EXPECT_EQ(GetCurrentDir(), Str(strExact));
    ASSERT_EQ(ChangeDir("e"), 1);
    EXPECT_EQ(GetCurrentDir(), "");
}

TEST(PathUtil, CanEnterDirLeavesTheWorkingDirectoryAlone)
{
    QTemporaryDir dir;
    const QString strRoot = QFileInfo(dir.path()).canonicalFilePath();
    WorkingDirScope cwd(QDir::currentPath());
    ASSERT_TRUE(QDir().mkdir(strRoot + "/sub"));
    MakeFile(strRoot + "/file", "x");
    ASSERT_EQ(ChangeDir(strRoot.toLocal8Bit().constData()), 1);

    // Each probe returns the right answer for a directory, a file and a missing name, and the
    // working directory is the same afterwards.
    EXPECT_TRUE(CanEnterDir("sub"));
    EXPECT_EQ(GetCurrentDir(), Str(strRoot));
    EXPECT_FALSE(CanEnterDir("file"));
    EXPECT_FALSE(CanEnterDir("missing"));
    EXPECT_EQ(GetCurrentDir(), Str(strRoot));
}

TEST(PathUtil, DeleteTreeTakesAnyNameLiterally)
{
    QTemporaryDir dir;
    const QString strRoot = dir.path();
    // The names hold a quote, a semicolon, $(), backticks and a leading dash. If any of them
    // reached a shell unquoted, INJECTED would appear in the working directory, which is set to
    // the root below.
    const QStringList names = {"plain", "it's here", "a; touch INJECTED", "$(touch INJECTED)", "`touch INJECTED`",
                               "-rf"};
    for (const QString& strName : names)
    {
        ASSERT_TRUE(QDir().mkpath(strRoot + "/" + strName + "/sub"));
        MakeFile(strRoot + "/" + strName + "/sub/file");
    }
    MakeFile(strRoot + "/sibling");

    WorkingDirScope cwd(strRoot);
    for (const QString& strName : names)
    {
        EXPECT_EQ(DeleteTree(Str(strRoot + "/" + strName)), 1) << strName.toStdString();
        EXPECT_FALSE(QFileInfo::exists(strRoot + "/" + strName)) << strName.toStdString();
    }
    // A relative name that looks like an option is still a name.
    ASSERT_TRUE(QDir().mkpath(strRoot + "/--help"));
    EXPECT_EQ(DeleteTree("--help"), 1);
    EXPECT_FALSE(QFileInfo::exists(strRoot + "/--help"));

    EXPECT_TRUE(QFileInfo::exists(strRoot + "/sibling"));
    EXPECT_FALSE(QFileInfo::exists(strRoot + "/INJECTED"));
    // Apart from the sibling, nothing is left and nothing new was created.
    EXPECT_EQ(QDir(strRoot).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{"sibling"});
}

TEST(PathUtil, DeleteTreeReportsWhatRmCouldNotRemove)
{
    // A folder the unprivileged user may not change: rm fails inside it.
    QTemporaryDir dir;
    // The root-owned parent with mode 0755 lets the child read the tree but not delete entries in
    // it. DeleteTree returns 0 there and the file remains, and the same call as root then
    // succeeds.
    chmod(dir.path().toLocal8Bit().constData(), 0755);
    SKIP_UNLESS_UNPRIVILEGED_CAN_REACH(dir.path().toStdString());
    ASSERT_TRUE(QDir().mkpath(dir.path() + "/tree/sub"));
    MakeFile(dir.path() + "/tree/sub/file");
    const CStringEx strTree = Str(dir.path() + "/tree");
    EXPECT_EQ(RunInChild([&] { return DeleteTree(strTree); }), 0);
    EXPECT_TRUE(QFileInfo::exists(dir.path() + "/tree/sub/file"));
    EXPECT_EQ(DeleteTree(strTree), 1);
    EXPECT_FALSE(QFileInfo::exists(dir.path() + "/tree"));
}

TEST(PathUtil, DiskSpaceAndDriveLetters)
{
    // A missing path reports 0.0 and not an error code.
    EXPECT_GT(GetFreeDiskSpace("/tmp"), 0.0);
    EXPECT_EQ(GetFreeDiskSpace("/no/such/path"), 0.0);

    QTemporaryDir dir;
    WorkingDirScope cwd(dir.path());
    // Letters are tried from F in the working directory, and any entry counts as taken. A
    // directory F and a file G therefore lead to H. Once H to Z exist as well, no letter is left
    // and the result is "".
    EXPECT_EQ(GetFreeDriveLetter(), "F");
    QDir().mkdir("F");
    MakeFile(dir.path() + "/G");
    EXPECT_EQ(GetFreeDriveLetter(), "H");
    for (char c = 'H'; c <= 'Z'; ++c)
        QDir().mkdir(QString(QChar(c)));
    EXPECT_EQ(GetFreeDriveLetter(), "");
}

TEST(PathUtil, ExtractToken)
{
    struct Case
    {
        CStringEx strLine;
        char cDelimiter;
        const char* szToken;
        const char* szRest;
    };
    // The token takes the text before the first delimiter and the line keeps the text after it.
    // Without a delimiter, the whole line is the token and the line becomes empty. The token
    // starts as "stale", which shows it is overwritten even when the result is empty.
    const Case cases[] = {
        {"a,b,c", ',', "a", "b,c"}, {",x", ',', "", "x"}, {"abc", ',', "abc", ""}, {"a,", ',', "a", ""},
        {"12:34", ':', "12", "34"}, {"", ',', "", ""},    {kNull, ',', "", ""},
    };
    for (const Case& c : cases)
    {
        CStringEx strLine = c.strLine;
        CStringEx strToken = "stale";
        ExtractToken(strLine, strToken, c.cDelimiter);
        EXPECT_EQ(strToken, c.szToken) << "'" << c.strLine << "'";
        EXPECT_EQ(strLine, c.szRest) << "'" << c.strLine << "'";
    }
}
