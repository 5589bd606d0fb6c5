/*
 * Checks that OpenOutputFile opens a path for writing only when that path names a regular file or
 * can be created as one. A small helper opens the path, writes text, closes the stream and reports
 * whether every step succeeded. The first test checks the mode of a new file and what happens to
 * an existing one. The second test passes paths that must be refused: a live symbolic link, a
 * dangling one, a FIFO, a directory and an empty path.
 */
#include "OutputFile.h"

#include "TestFiles.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

bool WriteThrough(const std::string& strPath, const char* szText)
{
    std::ofstream stream;
    // A refused path returns false here before anything is written, so each refusal case below
    // appears as a false result.
    if (!OpenOutputFile(stream, strPath.c_str()))
        return false;
    stream << szText;
    stream.close();
    // Buffered text is flushed only at close(), so a write error is caught only by testing fail()
    // after closing.
    return !stream.fail();
}

} // namespace

TEST(OutputFile, CreatesWithoutWorldWriteAndEmptiesAnExistingFile)
{
    QTemporaryDir dir;
    const std::string strPath = (dir.path() + "/out.tsw").toStdString();
    // With the mask cleared, the 0664 expected below comes from the mode OpenOutputFile asks for
    // itself and not from the process mask.
    const mode_t nOldMask = umask(0);
    ASSERT_TRUE(WriteThrough(strPath, "first and longer"));
    umask(nOldMask);
    EXPECT_EQ(ModeOf(strPath), 0664);

    // Narrowing the mode to 0600 first lets the second write show two things. Reopening truncates
    // the longer old text, so only "second" is left, and it does not reset the mode.
    chmod(strPath.c_str(), 0600);
    ASSERT_TRUE(WriteThrough(strPath, "second"));
    EXPECT_EQ(ReadBytes(strPath), "second");
    EXPECT_EQ(ModeOf(strPath), 0600) << "an existing file keeps its mode";
}

TEST(OutputFile, NeverWritesThroughALinkOrIntoAnythingButAFile)
{
    QTemporaryDir dir;
    const std::string strVictim = (dir.path() + "/victim").toStdString();
    const std::string strLink = (dir.path() + "/out.tsw").toStdString();
    WriteBytes(strVictim, "keep me");
    ASSERT_EQ(symlink(strVictim.c_str(), strLink.c_str()), 0);
    EXPECT_FALSE(WriteThrough(strLink, "planted"));
    EXPECT_EQ(ReadBytes(strVictim), "keep me");

    const std::string strDangling = (dir.path() + "/dangling.tsw").toStdString();
    const std::string strMissing = (dir.path() + "/created-by-link").toStdString();
    ASSERT_EQ(symlink(strMissing.c_str(), strDangling.c_str()), 0);
    EXPECT_FALSE(WriteThrough(strDangling, "planted"));
    // "<missing>" is the expected result of reading the link's target path. The write through the
    // dangling link must not have created that target.
    EXPECT_EQ(ReadBytes(strMissing), "<missing>");

    const std::string strFifo = (dir.path() + "/fifo").toStdString();
    ASSERT_EQ(mkfifo(strFifo.c_str(), 0600), 0);
    EXPECT_FALSE(WriteThrough(strFifo, "x")) << "returns at once instead of waiting for a reader";
    EXPECT_FALSE(WriteThrough(dir.path().toStdString(), "x"));
    EXPECT_FALSE(WriteThrough("", "x"));
}
