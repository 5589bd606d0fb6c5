// VSetupManager: the setup library's engine object. On top of the component
// manager it loads string files and component description files, links the
// loaded components into their tree and dependencies, totals the disk space
// of the current selection, and evaluates a setup type into the lists of
// components to install and to leave out.
#ifndef SETUPMANAGER_H
#define SETUPMANAGER_H

#include "ComponentManager.h"
#include "MultiLineStream.h"
#include "RemoteSetupManager.h"
#include "StringEx.h"

#include <QSet>

#include <type_traits>

class VSetupManager : public VComponentManager
{
public:
    VSetupManager();
    ~VSetupManager() override;

    // String files and component description files.
    int LoadStringFile(CStringEx strPath, int nTotal, int bProgress);
    int ReadSetupFiles(CStringEx strComponentFile, CStringEx strStringFile, int bResolve, int bProgress);
    int LinkComponents(CStringEx strPrefix);
    void CollectRootComponents();

    // The six disk-space totals of the selected File elements: typical,
    // compact and custom, then the same three without residual files.
    int GetDiskSpace(double adTotals[6]);
    // The same for any description that carries the six totals as
    // m_adDiskSpace, such as the installer's product description; the
    // library needs nothing else of it.
    template <class TProduct>
    requires std::is_same_v<decltype(TProduct::m_adDiskSpace), double[6]>
    int GetDiskSpace(TProduct* pProduct) { return GetDiskSpace(pProduct->m_adDiskSpace); }

    // Install lists and selection queries.
    void BuildInstallLists(int nInstallType, int bForce);
    int CollectSelectedElements(CArrayEx<VSetupElement*>& aElements, int nKind, int nMask, int bAdminOnly,
                                int bSkipRecover, int bSumSizes);
    void GetDiskSpaceForMask(double& dTotal, int bSkipResidual, int nMask);
    int HasComponentWithField4();
    int GetSelectedComponentNames(int nType, CStringArray& astrNames);
    void ApplyInstallType(int n);
    int AssignCustomTags(CStringEx strValue);
    void RestorePreviousDestinations();
    int RemoveUnreferencedElements();

    // Component-file writers. Each gives 1 when the file was written.
    // The selection: every component type's section, the element sections
    // and the strings section.
    int WriteComponentFile(CStringEx strFileName, CStringEx strStringsText);
    // The same with the selected, not required children of grouping
    // components cut off and without the elements of dependencies.
    int WritePrunedComponentFile(CStringEx strFileName, CStringEx strStringsText);
    // The install list's components as custom lines with their elements'
    // short lines, merged with the element sections the file already holds.
    int WriteInstalledComponentFile(CStringEx strFileName, int bSkipResidual);
    // Merges the element sections of an existing component file; 1, or 0
    // when the file cannot be read or holds a line without an owner.
    int ReadElementSections(CStringEx strFileName);
    virtual void WriteSelectedComponent(VSetupStream& stream, VSetupComponent* pComponent, CStringArray& astrNames,
                                        int nType);
    virtual void WriteComponent(VSetupStream& stream, VSetupComponent* pComponent, CStringArray& astrNames,
                                int nType);

    // The queue of remote setup commands.
    RemoteSetupManager* GetRemoteSetupManager() { return &m_RemoteSetupManager; }

    // Value slots; no operation of the library reads them.
    void SetOption(int nOption) { m_nOption = nOption; }
    int GetOption() const { return m_nOption; }
    void SetAdminInstall(int bAdminInstall) { m_bAdminInstall = bAdminInstall; }
    int GetAdminInstall() const { return m_bAdminInstall; }
    void SetText1(CStringEx strText) { m_strText1 = strText; }
    CStringEx GetText1() const { return m_strText1; }
    void SetText2(CStringEx strText) { m_strText2 = strText; }
    CStringEx GetText2() const { return m_strText2; }
    void SetText3(CStringEx strText) { m_strText3 = strText; }
    CStringEx GetText3() const { return m_strText3; }
    void SetText4(CStringEx strText) { m_strText4 = strText; }
    CStringEx GetText4() const { return m_strText4; }
    // Each appends a copy of every string of its list and returns the list's
    // count; GetTextList1 empties the caller's array first.
    int GetTextList1(CStringArray& astrTexts) const;
    int GetTextList2(CStringArray& astrTexts) const;
    int GetTextList3(CStringArray& astrTexts) const;

    void SetProductKey(CStringEx strKey) { m_strProductKey = strKey; }
    CStringEx GetProductKey() const { return m_strProductKey; }
    void SetProductVersion(CStringEx strVersion) { m_strProductVersion = strVersion; }
    CStringEx GetProductVersion() const { return m_strProductVersion; }

    RemoteSetupManager m_RemoteSetupManager;
    int m_nOption = 0;
    int m_bAdminInstall = 0;
    CStringEx m_strText1 = "";
    CStringEx m_strText2 = "";
    CStringEx m_strText3 = "";
    CStringEx m_strText4 = "";
    CStringArray m_astrTextList1;
    CStringArray m_astrTextList2;
    CStringArray m_astrTextList3;

private:
    int WriteSelectionFile(const CStringEx& strFileName, const CStringEx& strStringsText, int bPruned);
    void WritePrunedGroup(VSetupStream& stream, VSetupComponent* pComponent, CStringArray& astrNames, int nType);

    // Whether the component counts as installed before when the install
    // lists are built: the previous-install value for types 1 to 4; base
    // components depend on the histories of other products.
    int CountsAsInstalledBefore(VSetupComponent* pComponent);
    int LinkComponent(VSetupComponent* pComponent, int nType, const CStringEx& strPrefix,
                      CPtrArray<VSetupComponent>& aToRequire);
    template <class WriteFunction> void WriteChildren(VSetupComponent* pComponent, WriteFunction fnWrite);

    // The components whose lines the two virtual writers are writing, from
    // the top-level component down: a child already on this path is not
    // written again, so a cycle of children ends the writing.
    QSet<const VSetupComponent*> m_setWritingPath;
};

#endif
