// The setup manager's component-file writers and the reader that merges the
// element sections of an existing component file.
#include "ElemFunct.h"
#include "MessageBox.h"
#include "MultiLineStream.h"
#include "PathUtil.h"
#include "ProfileUtil.h"
#include "SetupManager.h"
#include "StringTable.h"
#include "Strutil.h"
#include "TextLineFile.h"

#include <cstdlib>
#include <ostream>

namespace
{

const LPCTSTR kszNoOutputFileName = "Error while opening file : Must specify an output filename";
// A reader line holds at most this many characters.
const int kMaxElementLineLength = 1022;

// The element lines collected for one file, by component type and element
// kind.
struct SElementLines
{
    CStringArray m_aLines[NUMBER_OF_COMPONENT_TYPE][NUMBER_OF_ELEMENT_TYPE];
};

// Whether a writer keeps the component: selected, required, installed
// before, or above such a component.
bool IsWanted(VSetupComponent* pComponent)
{
    return pComponent->IsSelected() || pComponent->IsRequired(0, 0) || pComponent->m_nPrevInstalled != 0 ||
           pComponent->HasSelectedDescendant(pComponent, 1);
}

// The element sections in kind order, and within a kind in type order; only
// the (type, kind) pairs that collected lines get a section. Each line goes
// through fnLine first, and a line that comes back empty is left out.
template <class Stream, class LineFunction>
void WriteElementSections(Stream& stream, SElementLines& lines, LineFunction fnLine)
{
    for (int nKind = 0; nKind < NUMBER_OF_ELEMENT_TYPE; ++nKind)
    {
        for (int nType = 0; nType < NUMBER_OF_COMPONENT_TYPE; ++nType)
        {
            const CStringArray& astrLines = lines.m_aLines[nType][nKind];
            if (astrLines.isEmpty())
                continue;
            stream << std::endl << "[" << GetElementTypeName(nKind) << IntToString(nType, 10) << "]" << std::endl;
            for (int i = 0; i < astrLines.count(); ++i)
            {
                const CStringEx strLine = fnLine(*astrLines.at(i));
                if (!strLine.IsEmpty())
                    stream << strLine << std::endl;
            }
        }
    }
}

// Opens the file for writing, emptied; a missing file is created with the
// permission bits 0664, and a link at the name makes the open fail.
bool OpenOutput(VSetupStream& stream, const CStringEx& strFileName)
{
    stream.open(strFileName.c_str(), std::ios_base::out | std::ios_base::trunc, 0664);
    return stream.is_open();
}

// The component type an element section's name ends in: its digits read
// backwards, so "File3" is 3.
int GetSectionType(const CStringEx& strSectionName)
{
    return static_cast<int>(std::strtol(ReverseString(strSectionName).c_str(), nullptr, 10));
}

} // namespace

// A component reached again below itself is left out with its children; a
// component reached along two separate paths is written under both.
template <class WriteFunction> void VSetupManager::WriteChildren(VSetupComponent* pComponent, WriteFunction fnWrite)
{
    const bool bEntered = !m_setWritingPath.contains(pComponent);
    m_setWritingPath.insert(pComponent);
    for (int i = 0; i < pComponent->m_aChildren.count(); ++i)
    {
        VSetupComponent* pChild = pComponent->m_aChildren.at(i);
        if (!m_setWritingPath.contains(pChild))
            fnWrite(pChild);
    }
    if (bEntered)
        m_setWritingPath.remove(pComponent);
}

void VSetupManager::WriteSelectedComponent(VSetupStream& stream, VSetupComponent* pComponent, CStringArray& astrNames,
                                           int nType)
{
    SetupAssert(!stream.fail(), "OutputFile", "SetupManager", 863);
    SetupAssert(pComponent != nullptr, "pComponent", "SetupManager", 864);
    if (!pComponent || !IsWanted(pComponent))
        return;
    stream << pComponent->GetSelectedChildrenLine() << std::endl;
    if (pComponent->m_bHasChildren)
        WriteChildren(pComponent,
                      [&](VSetupComponent* pChild) { WriteSelectedComponent(stream, pChild, astrNames, nType); });
}

void VSetupManager::WriteComponent(VSetupStream& stream, VSetupComponent* pComponent, CStringArray& astrNames,
                                   int nType)
{
    SetupAssert(!stream.fail(), "OutputFile", "SetupManager", 920);
    SetupAssert(pComponent != nullptr, "pComponent", "SetupManager", 921);
    if (!pComponent)
        return;
    if (!pComponent->IsRequired(0, 0) && !pComponent->HasSelectedDescendant(pComponent, 1))
        return;
    stream << pComponent->GetSelectedChildrenLine() << std::endl;
    if (pComponent->m_bHasChildren)
        WriteChildren(pComponent, [&](VSetupComponent* pChild) { WriteComponent(stream, pChild, astrNames, nType); });
}

int VSetupManager::WriteComponentFile(CStringEx strFileName, CStringEx strStringsText)
{
    return WriteSelectionFile(strFileName, strStringsText, 0);
}

int VSetupManager::WritePrunedComponentFile(CStringEx strFileName, CStringEx strStringsText)
{
    return WriteSelectionFile(strFileName, strStringsText, 1);
}

// A top-level component whose flags are exactly one of these has its
// selected, not required children cut off by the pruned writer.
static bool IsPrunedGroup(VSetupComponent* pComponent)
{
    const int nFlags = pComponent->m_nFlags;
    return pComponent->m_nType == 1 && (nFlags == 4 || nFlags == 8 || nFlags == 16);
}

void VSetupManager::WritePrunedGroup(VSetupStream& stream, VSetupComponent* pComponent, CStringArray& astrNames,
                                     int nType)
{
    if (!pComponent->HasSelectedDescendant(pComponent, 1))
        return;
    VSetupComponent::ComponentArray aChildren;
    pComponent->GetChildren(aChildren);
    for (int i = 0; i < aChildren.count(); ++i)
    {
        VSetupComponent* pChild = *aChildren.at(i);
        if (pChild->IsSelected() && !pChild->IsRequired(0, 0))
            pComponent->RemoveChild(pChild);
    }
    WriteComponent(stream, pComponent, astrNames, nType);
}

int VSetupManager::WriteSelectionFile(const CStringEx& strFileName, const CStringEx& strStringsText, int bPruned)
{
    if (strFileName.IsEmpty())
    {
        MessageBox(kszNoOutputFileName, eMsgOk | eMsgIconWarning);
        return 0;
    }
    VSetupStream stream;
    if (!OpenOutput(stream, strFileName))
        return 0;

    m_aInstallList.resize(0);
    SElementLines lines;
    CStringArray astrNames;
    for (int nType = 0; nType < NUMBER_OF_COMPONENT_TYPE; ++nType)
    {
        stream << std::endl << "[Identification." << IntToString(nType, 10) << "]" << std::endl;
        for (int i = 0; i < m_aRootComponents[nType].count(); ++i)
        {
            VSetupComponent* pComponent = m_aRootComponents[nType].at(i);
            if (bPruned && IsPrunedGroup(pComponent))
                WritePrunedGroup(stream, pComponent, astrNames, nType);
            else
                WriteSelectedComponent(stream, pComponent, astrNames, nType);
        }
    }

    for (int nType = 0; nType < NUMBER_OF_COMPONENT_TYPE; ++nType)
    {
        for (int i = 0; i < m_aComponents[nType].count(); ++i)
        {
            VSetupComponent* pComponent = m_aComponents[nType].at(i);
            if (!IsWanted(pComponent))
                continue;
            pComponent->GetElementLines(lines.m_aLines[nType], 0, 0);
            if (!bPruned)
                pComponent->GetDependencyElementLines(lines.m_aLines[nType], 0, 0, nullptr);
            m_aInstallList.Add(pComponent);
        }
    }

    WriteElementSections(stream, lines, [](const CStringEx& strLine) { return strLine; });
    stream << std::endl << "[Strings]" << std::endl << strStringsText << std::endl;
    stream.close();
    return 1;
}

int VSetupManager::WriteInstalledComponentFile(CStringEx strFileName, int bSkipResidual)
{
    ReadElementSections(strFileName);
    if (strFileName.IsEmpty())
    {
        MessageBox(kszNoOutputFileName, eMsgOk | eMsgIconWarning);
        return 0;
    }
    if (m_aInstallList.isEmpty())
        return 0;
    VSetupStream file;
    if (!OpenOutput(file, strFileName))
        return 0;
    // This file's lines are never broken: they go past the setup stream's
    // own writer.
    std::ostream& stream = file;

    SElementLines lines;
    stream << std::endl << "[Identification]" << std::endl;
    for (int i = 0; i < m_aInstallList.count(); ++i)
    {
        VSetupComponent* pComponent = m_aInstallList.at(i);
        if (pComponent->m_nType == 0 || pComponent->m_nType == 5)
            continue;
        stream << gStringTable.ExpandVariables(gStringTable.ExpandTags(pComponent->GetCustomLine())) << std::endl;
        // The type is read from the component's line and may be one that
        // has no element sections; such a component's elements are left out.
        if (!IsValidComponentType(pComponent->m_nType))
            continue;
        CStringArray* paLists = lines.m_aLines[pComponent->m_nType];
        pComponent->GetDependencyElementLines(paLists, 2, bSkipResidual, nullptr);
        pComponent->GetElementLines(paLists, 2, bSkipResidual);
    }
    WriteElementSections(stream, lines,
                         [](const CStringEx& strLine) {
                             return strLine.IsEmpty() ? strLine
                                                      : gStringTable.ExpandTags(gStringTable.ExpandVariables(strLine));
                         });
    file.close();
    return 1;
}

int VSetupManager::ReadElementSections(CStringEx strFileName)
{
    if (!FileExists(strFileName))
        return 1;
    CTextLineFile file(kMaxElementLineLength);
    if (!file.OpenRead(strFileName))
        return 0;

    int nResult = 1;
    CStringEx strSectionName("");
    int nKind = eUndefined;
    int nType = 0;
    CStringEx strLine;
    while (nResult == 1)
    {
        const CTextLineFile::EReadResult eRead = file.ReadLine(strLine);
        if (eRead == CTextLineFile::eEndOfFile)
            break;
        if (eRead == CTextLineFile::eReadFailed)
        {
            // An overlong line or a read error: what was merged stays, and
            // the caller learns that the file was not read whole.
            nResult = 0;
            break;
        }
        strLine = TrimString(strLine);
        if (strLine.IsEmpty() || strLine.GetAt(0) == ';')
            continue;
        if (strLine.GetAt(0) == '[')
        {
            strSectionName = GetLineSection(strLine);
            nKind = GetElementType(strSectionName);
            if (nKind != eUndefined)
                nType = GetSectionType(strSectionName);
            continue;
        }
        if (GetToken(strLine, ",", 1).IsEmpty())
        {
            nResult = 0;
            break;
        }
        if (ContainsString(strSectionName, "Identification", 1))
            continue;
        AddElement(strLine, nKind, nType, 1, 1);
    }
    file.Close();
    return nResult;
}
