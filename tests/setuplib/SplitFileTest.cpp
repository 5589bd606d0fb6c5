/*
 * Checks that a component writes its split file: a header block, the component's own record, its
 * line elements and the string-table entries they refer to. The fixture registers three strings in
 * the global table, builds a component and one directory element from comma-separated records, and
 * adds the element. TearDown detaches the element and removes the strings, so the global table
 * ends as it began.
 */
#include "Component.h"
#include "SetupHeader.h"
#include "StringTable.h"
#include "TestFiles.h"
#include "VSetupDir.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <unistd.h>

namespace
{

// Strings the split file refers to, taken out of the global table again.
class SplitFileTest : public ::testing::Test
{
protected:
    // Refuses to run if a name is already registered, so the test neither overwrites nor later
    // deletes another test's strings.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        for (const char* szName : {"SplitApp", "SplitEmpty", "SplitSub"})
            ASSERT_FALSE(gStringTable.HasString(szName));
        gStringTable.AddString("SplitApp", "Editor");
        gStringTable.AddString("SplitEmpty", "");
        gStringTable.AddString("SplitSub", "share");
        m_pComponent = std::make_unique<VSetupComponent>(
            "Tools/Extra,001,<D>,0,0,1111,0,%SplitApp% tools,%SplitEmpty%,,,,,1,9.0,0,", 0);
        m_pDir = std::make_unique<VSetupDir>(",<D>,%SplitSub%,1111,100000,1,0,,0,", 0);
        ASSERT_EQ(m_pComponent->AddElement(m_pDir.get()), 1);
    }
    void TearDown() override
    {
        // Detaching comes first because m_pDir, declared last, is destroyed before m_pComponent.
        m_pComponent->RemoveAllElements();
        for (const char* szName : {"SplitApp", "SplitEmpty", "SplitSub"})
            gStringTable.m_mapStrings.remove(szName);
    }

    std::string PathIn(const char* szName) const { return (m_dir.path() + "/" + szName).toStdString(); }

    QTemporaryDir m_dir;
    std::unique_ptr<VSetupComponent> m_pComponent;
    std::unique_ptr<VSetupDir> m_pDir;
};

// The file's text after its header block.
std::string BodyOf(const std::string& strFile)
{
    // Returns a marker text when the header end is absent, so the comparison fails by showing that
    // marker instead of the whole file.
    const std::string strEnd = "[Tavik Setup Header End]\n";
    const size_t nEnd = strFile.find(strEnd);
    return nEnd == std::string::npos ? "<no header>" : strFile.substr(nEnd + strEnd.size());
}

} // namespace

TEST_F(SplitFileTest, WritesLineElementsAndTheStringsTheyUse)
{
    const QByteArray dirPath = m_dir.path().toLatin1();
    ASSERT_EQ(m_pComponent->WriteSplitFile(dirPath.constData(), 1), 1);
    // The slash in the component name becomes a dash in the file name.
    const std::string strFile = ReadBytes(PathIn("Tools-Extra.tsw"));
    EXPECT_NE(strFile.find("ModuleType=TSW-SPLIT\n"), std::string::npos) << strFile;
    // Some fields of the written records differ from the ones given, and the empty string is
    // written as a comment line, so the whole body is compared.
    EXPECT_EQ(BodyOf(strFile), "[Identification]\n"
                               "Tools/Extra,000,<D>,0,0,1111,0,%SplitApp% tools,%SplitEmpty%,,,,,1,9.0,4,"
                               "11111111111111111111111111111111,\n"
                               "\n"
                               "[Dir]\n"
                               ",<D>,%SplitSub%,1111,100000,1,0,11111111111111111111111111111111,0,\n"
                               "\n"
                               "[Strings]\n"
                               "SplitApp = Editor\n"
                               "; Empty String.... SplitEmpty = \n"
                               "SplitSub = share\n");
    EXPECT_EQ(m_pComponent->GetName(), "Tools/Extra");
    EXPECT_EQ(m_pComponent->GetSplitFlag(), 0);
    ASSERT_NE(m_pComponent->GetSplitHeader(), nullptr);
    EXPECT_EQ(m_pComponent->GetSplitHeader()->Read(1, 1), 0) << "the header's checksum covers the body";
}

TEST_F(SplitFileTest, KeepsItsFirstPathAndNeverWritesThroughALink)
{
    const QByteArray dirPath = m_dir.path().toLatin1();
    ASSERT_EQ(m_pComponent->WriteSplitFile(dirPath.constData(), 0), 1);
    // A second call with another directory still succeeds and leaves the file in the first
    // directory.
    ASSERT_EQ(m_pComponent->WriteSplitFile("/elsewhere/never/made", 0), 1);
    EXPECT_NE(ReadBytes(PathIn("Tools-Extra.tsw")), "<missing>");

    const std::string strVictim = PathIn("victim");
    WriteBytes(strVictim, "keep me");
    chmod(strVictim.c_str(), 0600);
    ASSERT_EQ(unlink(PathIn("Tools-Extra.tsw").c_str()), 0);
    ASSERT_EQ(symlink(strVictim.c_str(), PathIn("Tools-Extra.tsw").c_str()), 0);
    // With a link at the file's path, the write returns 0 and the link's target keeps both its
    // text and its mode 0600.
    EXPECT_EQ(m_pComponent->WriteSplitFile(dirPath.constData(), 0), 0);
    EXPECT_EQ(ReadBytes(strVictim), "keep me");
    EXPECT_EQ(ModeOf(strVictim), 0600);
}
