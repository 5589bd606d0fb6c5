// Loading the setup data: the manager takes the product's settings, the
// string file is read, and the administrator's components are marked by the
// install type.
#include "AppTestKit.h"
#include "Component.h"
#include "SetupManager.h"
#include "SetupProduct.h"

namespace
{
// Components as the sample medium describes them; the product names the
// first two as administrator components.
const char* const kaszComponents[][2] = {{"SampleBase,111,<D>,0,0,1111,12000,Base,,,,,,0,2.0.1,4,", "0"},
                                         {"SampleWriter,110,<D>,0,0,1111,20000,Writer,,,,SampleBase,1,2.0.1,4,", "1"},
                                         {"SampleSheets,001,<D>,0,0,1111,24000,Sheets,,,,SampleBase,1,2.0.1,4,", "1"}};

struct SStates
{
    int anState[4];
    bool operator==(const SStates& other) const { return std::equal(anState, anState + 4, other.anState); }
};

SStates StatesOf(const VSetupComponent* pComponent)
{
    SStates states{};
    std::copy(pComponent->m_anState, pComponent->m_anState + 4, states.anState);
    return states;
}
} // namespace

class LoadSetupDataTest : public AppTest
{
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        CSetupApp& app = App();
        app.m_pProduct = new VSetupProduct;
        app.m_pSetupManager = new VSetupManager;
        app.m_pProduct->m_strSourcePath = CStringEx(Medium());
        ASSERT_TRUE(app.m_pProduct->ReadProduct(CStringEx(Medium() + "/Setup/project.tsw")));
        for (const auto& component : kaszComponents)
            ASSERT_NE(app.m_pSetupManager->AddComponent(component[0], atoi(component[1]), TRUE, FALSE), nullptr);
    }

    VSetupComponent* Component(const char* szName) const { return App().m_pSetupManager->FindComponent(szName); }
};

TEST_F(LoadSetupDataTest, ManagerTakesTheProductSettings)
{
    CSetupApp& app = App();
    app.m_pProduct->m_nInstallType = 1;

    ASSERT_TRUE(app.LoadSetupData());

    VSetupManager& manager = *app.m_pSetupManager;
    EXPECT_EQ(app.m_pProduct->GetComponentManager(), &manager);
    EXPECT_EQ(manager.GetAdminInstall(), TRUE);
    EXPECT_EQ(manager.GetProductKey(), CStringEx("Tavik Sample Office"));
    EXPECT_EQ(manager.GetProductVersion(), CStringEx("2.0.1"));
    EXPECT_EQ(manager.GetFilterMask32(), 0xFFFFFF);
    EXPECT_EQ(app.m_pProduct->m_astrAdminComponents.count(), 2);
}

TEST_F(LoadSetupDataTest, AdministratorInstallShowsTheComponentsAndSelectsBaseOnes)
{
    CSetupApp& app = App();
    app.m_pProduct->m_nInstallType = 1;
    const SStates writerBefore = StatesOf(Component("SampleWriter"));
    const SStates sheetsBefore = StatesOf(Component("SampleSheets"));

    ASSERT_TRUE(app.LoadSetupData());

    EXPECT_TRUE(Component("SampleBase")->m_nFlags & 2);
    EXPECT_TRUE(Component("SampleWriter")->m_nFlags & 2);
    EXPECT_FALSE(Component("SampleSheets")->m_nFlags & 2);
    EXPECT_EQ(Component("SampleBase")->m_bAdminComponent, 1);
    EXPECT_EQ(Component("SampleWriter")->m_bAdminComponent, 1);
    EXPECT_EQ(Component("SampleSheets")->m_bAdminComponent, 0);
    // Only the base component (type 0) is selected.
    EXPECT_EQ(Component("SampleBase")->m_anState[2], 2);
    EXPECT_TRUE(StatesOf(Component("SampleWriter")) == writerBefore);
    EXPECT_TRUE(StatesOf(Component("SampleSheets")) == sheetsBefore);
}

TEST_F(LoadSetupDataTest, OtherInstallTypesDeselectTheAdministratorComponentsEverywhere)
{
    CSetupApp& app = App();
    app.m_pProduct->m_nInstallType = 0;
    const int nBaseFlags = Component("SampleBase")->m_nFlags;
    const SStates sheetsBefore = StatesOf(Component("SampleSheets"));

    ASSERT_TRUE(app.LoadSetupData());

    EXPECT_EQ(app.m_pSetupManager->GetAdminInstall(), FALSE);
    for (const char* szName : {"SampleBase", "SampleWriter"})
    {
        EXPECT_TRUE(StatesOf(Component(szName)) == (SStates{{1, 1, 1, 1}})) << szName;
        EXPECT_EQ(Component(szName)->m_bAdminComponent, 1) << szName;
    }
    EXPECT_EQ(Component("SampleBase")->m_nFlags, nBaseFlags);
    EXPECT_TRUE(StatesOf(Component("SampleSheets")) == sheetsBefore);
}

TEST_F(LoadSetupDataTest, UnknownAdministratorComponentsAreSkipped)
{
    CSetupApp& app = App();
    app.m_pProduct->m_dataProduct.SetValue("AdminComponents", "Components", "Nowhere, SampleWriter", TRUE);

    ASSERT_TRUE(app.LoadSetupData());

    EXPECT_EQ(Component("SampleWriter")->m_bAdminComponent, 1);
    EXPECT_EQ(Component("SampleBase")->m_bAdminComponent, 0);
}

// A product that selects components in mode 2 starts from no component
// selected and then selects the ones it lists; any other setting leaves the
// selection as the manager holds it.
TEST_F(LoadSetupDataTest, SelectModeTwoReplacesTheSelectionWithTheProductsList)
{
    const struct
    {
        int bSelectComponents;
        int nSelectMode;
        int nSheetsState; // not listed by the product
        int nWriterState; // listed by the product
    } aCases[] = {{1, 2, eUnselected, eSelected}, {1, 1, eSelected, eUnselected}, {0, 2, eSelected, eUnselected}};
    for (const auto& test : aCases)
    {
        SCOPED_TRACE(::testing::Message() << "select " << test.bSelectComponents << ", mode " << test.nSelectMode);
        CSetupApp& app = App();
        // An administrator install leaves the state of a component of type 1
        // alone, so only the selection step changes it.
        app.m_pProduct->m_nInstallType = 1;
        app.m_pProduct->m_bSelectComponents = test.bSelectComponents;
        app.m_pProduct->m_nSelectMode = test.nSelectMode;
        app.m_pProduct->m_astrSelectedComponents.DeleteAll();
        app.m_pProduct->m_astrSelectedComponents.Add(new CStringEx("SampleWriter"));
        Component("SampleSheets")->SetState(eSelected);
        Component("SampleWriter")->SetState(eUnselected);

        ASSERT_TRUE(app.LoadSetupData());

        EXPECT_EQ(Component("SampleSheets")->m_anState[eCustomState], test.nSheetsState);
        EXPECT_EQ(Component("SampleWriter")->m_anState[eCustomState], test.nWriterState);
    }
}
