// Every writer of the library, run as root against symbolic links that an
// unprivileged user planted in a folder of their own: a link is replaced or
// the write is refused, but nothing outside the folder is ever created or
// changed.
#include "ChildProcess.h"
#include "FileUtil.h"
#include "Fverutil.h"
#include "MultiLineStream.h"
#include "ProfileUtil.h"
#include "SetupData.h"
#include "SetupHeader.h"
#include "StringTable.h"
#include "TestFiles.h"
#include "TextLineFile.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
const std::string kVictimText = "precious\n";
const std::string kSourceText = "new\n";

// One row per library writer: a name for the trace, a call that writes to the planted link, and
// the expected outcome for each kind of link.
struct Writer
{
    const char* szName;
    // Takes the link path and the source file holding kSourceText; writers that need no source
    // ignore the second argument.
    std::function<void(const std::string& strTarget, const std::string& strSource)> write;
    // Whether the writer puts a file of its own in place of a live link and
    // of a dangling one; otherwise the link must stay as it was.
    bool bReplacesLive;
    bool bReplacesDangling;
};

// Returns whether opening, writing and closing all succeeded. The table discards this result and
// judges the writer only by what is on disk afterwards.
BOOL WriteLines(const std::string& strTarget, BOOL bAppend)
{
    CTextLineFile file(1022);
    return file.OpenWrite(strTarget.c_str(), bAppend) && file.WriteLine("new") && file.Close();
}

void WriteStream(const std::string& strTarget, std::ios_base::openmode nMode)
{
    // Asks for mode 0664 and writes only when the open succeeded, so a refused open leaves nothing
    // written.
    VSetupStream stream(strTarget.c_str(), nMode, 0664);
    if (stream.is_open())
        stream << "new" << std::endl;
}

CStringArray& OneLine()
{
    // Static and filled only on its first use, so both profile writers share one single-line array
    // and repeated calls never add lines.
    static CStringArray astrLines;
    if (astrLines.isEmpty())
        astrLines.Add(new CStringEx("new"));
    return astrLines;
}

const Writer kWriters[] = {
    {"CopyFile", [](auto& t, auto& s) { CopyFile(s.c_str(), t.c_str(), FALSE); }, true, true},
    {"CopyFile, fail if exists", [](auto& t, auto& s) { CopyFile(s.c_str(), t.c_str(), TRUE); }, false, false},
    {"AppendFile", [](auto& t, auto& s) { AppendFile(s.c_str(), t.c_str()); }, false, false},
    {"SetFileMode", [](auto& t, auto&) { SetFileMode(t.c_str(), 0666); }, false, false},
    {"ReplaceInFile", [](auto& t, auto&) { ReplaceInFile(t.c_str(), "precious", "stolen", 1); }, false, false},
    {"rule: always", [](auto& t, auto& s) { CopyFileByRuleEx(s.c_str(), t.c_str(), eAlwaysCopy, TRUE); }, true, true},
    // A live link makes the target exist, so it is kept.
    {"rule: if absent", [](auto& t, auto& s) { CopyFileByRuleEx(s.c_str(), t.c_str(), eCopyIfAbsent, TRUE); }, false,
     true},
    {"rule: newer time", [](auto& t, auto& s) { CopyFileByRuleEx(s.c_str(), t.c_str(), eCopyIfNewerTime, TRUE); }, true,
     true},
    {"rule: append", [](auto& t, auto& s) { CopyFileByRuleEx(s.c_str(), t.c_str(), eAppendFile, TRUE); }, false, false},
    {"boolean rule: always",
     [](auto& t, auto& s)
     {
         BOOL bNeedReboot = FALSE;
         CopyFileByRule(s.c_str(), t.c_str(), eAlwaysCopy, bNeedReboot);
     },
     true, true},
    {"boolean rule: append",
     [](auto& t, auto& s)
     {
         BOOL bNeedReboot = FALSE;
         CopyFileByRule(s.c_str(), t.c_str(), eAppendFile, bNeedReboot);
     },
     false, false},
    {"text lines", [](auto& t, auto&) { WriteLines(t, FALSE); }, true, true},
    {"text lines, appended", [](auto& t, auto&) { WriteLines(t, TRUE); }, false, false},
    {"profile lines", [](auto& t, auto&) { WriteFileLines(t.c_str(), OneLine(), FALSE); }, true, true},
    {"profile section appended", [](auto& t, auto&) { AppendProfileSection(t.c_str(), "S", OneLine()); }, false, false},
    {"setup stream", [](auto& t, auto&) { WriteStream(t, std::ios_base::out | std::ios_base::trunc); }, false, false},
    {"setup stream, appended", [](auto& t, auto&) { WriteStream(t, std::ios_base::out | std::ios_base::app); }, false,
     false},
    {"setup data",
     [](auto& t, auto& s)
     {
         VSetupData data;
         data.Load(s.c_str(), FALSE);
         data.SaveAs(t.c_str());
     },
     false, false},
    {"setup header",
     [](auto& t, auto&)
     {
         CSetupHeader header;
         header.m_strDataFileName = t.c_str();
         header.Write();
     },
     false, false},
    {"string table strings",
     [](auto& t, auto&)
     {
         CStringTable table;
         table.SetString("Name", "new");
         table.SaveStrings(t.c_str());
     },
     false, false},
};

class PlantedLinkTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // Lets the unprivileged child reach the "user" folder below the root-owned directory.
        chmod(m_dir.path().toLocal8Bit().constData(), 0755);
        ASSERT_TRUE(QDir(m_dir.path()).mkdir("user"));
        ASSERT_TRUE(QDir(m_dir.path()).mkdir("outside"));
        // The folder belongs to the unprivileged user so that the child can plant links in it.
        // "outside" stays root-owned and empty, and the victim is made read-only.
        ASSERT_EQ(chown(Folder().c_str(), kUnprivilegedUid, kUnprivilegedGid), 0);
        WriteBytes(Victim(), kVictimText);
        chmod(Victim().c_str(), 0444);
        WriteBytes(Source(), kSourceText);
        m_nOldMask = umask(022);
    }
    void TearDown() override { umask(m_nOldMask); }

    std::string Path(const std::string& strName) const { return m_dir.path().toStdString() + "/" + strName; }
    std::string Folder() const { return Path("user"); }
    std::string Victim() const { return Path("victim"); }
    std::string Source() const { return Path("source"); }

    // The unprivileged user plants the link in their folder.
    bool Plant(const std::string& strLink, const std::string& strTo) const
    {
        // The child's exit code is 0 only when symlink() succeeded.
        return RunInChild([&] { return symlink(strTo.c_str(), strLink.c_str()) == 0 ? 0 : 1; }) == 0;
    }

    QTemporaryDir m_dir;
    // Holds 022 before SetUp runs, so TearDown restores a sensible mask even when an ASSERT stops
    // SetUp before umask() is called.
    mode_t m_nOldMask = 022;
};
} // namespace

TEST_F(PlantedLinkTest, LinksAreReplacedOrRefusedNeverFollowed)
{
    SKIP_UNLESS_UNPRIVILEGED_CAN_REACH(m_dir.path().toStdString());
    const std::string strDangling = Path("outside/created");
    // Numbers the links so that each writer and link kind gets its own target. After each case it
    // also equals the number of entries the folder should hold.
    int nCase = 0;
    for (const Writer& writer : kWriters)
    {
        for (const bool bLive : {true, false})
        {
            SCOPED_TRACE(std::string(writer.szName) + (bLive ? ", live link" : ", dangling link"));
            // A live link points at the victim, and a dangling one points at a path in "outside"
            // that does not exist.
            const std::string strLinkTo = bLive ? Victim() : strDangling;
            const std::string strName = Folder() + "/target" + std::to_string(nCase++);
            ASSERT_TRUE(Plant(strName, strLinkTo));

            writer.write(strName, Source());

            // These checks hold whatever the writer did: the victim's text and mode are unchanged
            // and nothing was created in "outside".
            EXPECT_EQ(ReadBytes(Victim()), kVictimText);
            EXPECT_EQ(ModeOf(Victim()), 0444);
            EXPECT_TRUE(QDir(QString::fromStdString(Path("outside"))).isEmpty());

            struct stat st;
            ASSERT_EQ(lstat(strName.c_str(), &st), 0);
            // A replaced link must now be a regular file without group or other write bits. A kept
            // link must still be a link to the same target.
            if (bLive ? writer.bReplacesLive : writer.bReplacesDangling)
            {
                EXPECT_TRUE(S_ISREG(st.st_mode));
                EXPECT_EQ(st.st_mode & 022, 0u);
            }
            else
            {
                ASSERT_TRUE(S_ISLNK(st.st_mode));
                // readlink() does not add a terminator, so the buffer is zeroed and the read
                // leaves its last byte free.
                char szTo[4096] = {};
                ASSERT_GT(readlink(strName.c_str(), szTo, sizeof(szTo) - 1), 0);
                EXPECT_EQ(std::string(szTo), strLinkTo);
            }
            // No temporary file is left behind.
            EXPECT_EQ(QDir(QString::fromStdString(Folder()))
                          .entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System)
                          .size(),
                      nCase);
        }
    }
}
