#include "MultiLineStream.h"
#include "SetupManager.h"
#include "StringTable.h"
#include "TestFiles.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// Sets the target folder and one string whose text holds a folder tag, and
// puts the global table back afterwards.
class ExpansionScope
{
public:
    ExpansionScope() : m_strTarget(gStringTable.m_strTargetFolder), m_bInitialised(gStringTable.m_bInitialised)
    {
        gStringTable.m_strTargetFolder = "/tgt";
        gStringTable.m_bInitialised = 1;
        gStringTable.AddString("WriterOrderSub", "<D>/sub");
    }
    ~ExpansionScope()
    {
        gStringTable.m_mapStrings.remove("WriterOrderSub");
        gStringTable.m_strTargetFolder = m_strTarget;
        gStringTable.m_bInitialised = m_bInitialised;
    }

private:
    CStringEx m_strTarget;
    int m_bInitialised;
};

// Remembers which component every call of the two writers was given.
class RecordingManager : public VSetupManager
{
public:
    void WriteSelectedComponent(VSetupStream& stream, VSetupComponent* pComponent, CStringArray& astrNames,
                                int nType) override
    {
        m_astrCalls.push_back("selected:" + std::string(pComponent->GetName().c_str()));
        VSetupManager::WriteSelectedComponent(stream, pComponent, astrNames, nType);
    }
    void WriteComponent(VSetupStream& stream, VSetupComponent* pComponent, CStringArray& astrNames, int nType) override
    {
        m_astrCalls.push_back("component:" + std::string(pComponent->GetName().c_str()));
        VSetupManager::WriteComponent(stream, pComponent, astrNames, nType);
    }

    std::vector<std::string> m_astrCalls;
};

// Group (flags 8) holds a selected child and a required one; Solo and its
// child are neither, so the child is never visited.
const char* const kszGroups = "[Identification.1]\n"
                              "Group,111,<D>,0,0,1111,0,Group,,,,Picked | Needed,,1,9.0,8,\n"
                              "Picked,111,<D>,0,0,1111,100,Picked,,,,,Needed,1,9.0,0,\n"
                              "Needed,000,<D>,0,0,1111,0,Needed,,,,,,1,9.0,0,\n"
                              "Solo,000,<D>,0,0,1111,0,Solo,,,,Idle,,1,9.0,0,\n"
                              "Idle,000,<D>,0,0,1111,0,Idle,,,,,,1,9.0,0,\n"
                              "[Dir1]\n"
                              "Picked,<D>,%WriterOrderSub%,1111,100000,1,0,,0,\n";

} // namespace

TEST(ComponentFileWriterDetail, DerivedWritersAreCalledForEveryVisitedComponent)
{
    QTemporaryDir dir;
    const std::string strSource = (dir.path() + "/groups.tsw").toStdString();
    WriteBytes(strSource, kszGroups);

    RecordingManager plain;
    ASSERT_EQ(plain.ReadSetupFiles(strSource.c_str(), strSource.c_str(), 0, 0), 1);
    ASSERT_EQ(plain.WriteComponentFile((dir.path() + "/plain.tsw").toLatin1().constData(), ""), 1);
    EXPECT_EQ(plain.m_astrCalls,
              std::vector<std::string>({"selected:Group", "selected:Picked", "selected:Needed", "selected:Solo"}));

    RecordingManager pruned;
    ASSERT_EQ(pruned.ReadSetupFiles(strSource.c_str(), strSource.c_str(), 0, 0), 1);
    ASSERT_EQ(pruned.FindComponent("Group")->m_nFlags, 8) << "the group must keep the flags the pruning looks for";
    ASSERT_EQ(pruned.WritePrunedComponentFile((dir.path() + "/pruned.tsw").toLatin1().constData(), ""), 1);
    EXPECT_EQ(pruned.m_astrCalls, std::vector<std::string>({"component:Group", "component:Needed", "selected:Solo"}));
}

TEST(ComponentFileWriterDetail, InstalledFileExpandsComponentAndElementLinesInTheirOwnOrder)
{
    QTemporaryDir dir;
    const std::string strSource = (dir.path() + "/groups.tsw").toStdString();
    WriteBytes(strSource, kszGroups);
    VSetupManager manager;
    ASSERT_EQ(manager.ReadSetupFiles(strSource.c_str(), strSource.c_str(), 0, 0), 1);
    manager.FindComponent("Picked")->m_szDisplayName = "%WriterOrderSub%";

    ExpansionScope scope;
    ASSERT_EQ(manager.WriteComponentFile((dir.path() + "/selection.tsw").toLatin1().constData(), ""), 1);
    const std::string strPath = (dir.path() + "/installed.tsw").toStdString();
    ASSERT_EQ(manager.WriteInstalledComponentFile(strPath.c_str(), 0), 1);
    const std::string strText = ReadBytes(strPath);

    // A component line has its tags expanded before its references, so a
    // tag that a reference brings in stays; an element line the other way
    // round.
    EXPECT_NE(strText.find("\nPicked,001,/tgt,0,0,1111,100,<D>/sub,"), std::string::npos) << strText;
    EXPECT_NE(strText.find("\n[Dir1]\nPicked,/tgt,/tgt/sub,"), std::string::npos) << strText;
}

TEST(ComponentFileWriterDetail, InstalledFileTakesAComponentWhoseLineNamesAnUnknownType)
{
    // Filed as type 1, the line says type 9: there are no element sections
    // for it, so its elements are left out and its line is kept.
    QTemporaryDir dir;
    const std::string strPath = (dir.path() + "/installed.tsw").toStdString();
    VSetupManager manager;
    VSetupComponent* pOdd = manager.AddComponent("Odd,111,<D>,0,0,1111,0,,,,,,,9,9.0,0,", 1, 1, 0);
    ASSERT_NE(pOdd, nullptr);
    ASSERT_EQ(pOdd->m_nType, 9);
    WriteBytes(strPath, "[Dir1]\nOdd,<D>,odd,1111,100000,1,0,,0,\n");
    ASSERT_EQ(manager.ReadElementSections(strPath.c_str()), 1);
    manager.m_aInstallList.Add(pOdd);
    ASSERT_EQ(manager.WriteInstalledComponentFile(strPath.c_str(), 0), 1);
    EXPECT_EQ(ReadBytes(strPath), "\n[Identification]\nOdd,001,<D>,0,0,1111,0,,,,,,,9,9.0,4,\n");
}
