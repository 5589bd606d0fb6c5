// A component written on its own: its line, its elements and the strings
// they refer to, in a split file under a data-file header.
#include "Component.h"
#include "ElemFunct.h"
#include "MultiLineStream.h"
#include "PathUtil.h"
#include "ProfileUtil.h"
#include "SetupHeader.h"
#include "StringList.h"
#include "StringTable.h"
#include "Strutil.h"
#include "VSetupElement.h"

#include <ostream>

namespace
{

const LPCTSTR kszSplitModuleType = "TSW-SPLIT";
// Marks a string without a text, so that it reads back as a comment.
const LPCTSTR kszEmptyStringPrefix = "; Empty String.... ";

// Writes the line and collects the definitions of the names it refers to.
void WriteCollecting(std::ostream& stream, const CStringEx& strLine, CStringList& listStrings)
{
    stream << strLine << std::endl;
    if (strLine.find('%') >= 0)
        gStringTable.ExpandAndCollectVariables(strLine, listStrings);
}

} // namespace

int VSetupComponent::WriteSplitFile(CStringEx strDirectory, int bUseFields)
{
    // The component keeps its name; only the file name has "/" replaced.
    const CStringEx strNamePart = ReplaceAll(m_szName, "/", "-", 1);
    if (!m_pSplitHeader)
        m_pSplitHeader = new CSetupHeader;
    if (m_pSplitHeader->m_strDataFileName.IsEmpty())
        m_pSplitHeader->m_strDataFileName = JoinPath(strDirectory, strNamePart + ".tsw", 1);
    m_pSplitHeader->m_strModuleType = kszSplitModuleType;

    // A link at the name makes the open fail; a new file gets 0664.
    VSetupStream file(m_pSplitHeader->m_strDataFileName.c_str(), std::ios_base::out | std::ios_base::trunc, 0664);
    if (!file.is_open())
        return 0;
    // The split file's lines are never broken: they go past the setup
    // stream's own writer.
    std::ostream& stream = file;

    CStringList listStrings;
    stream << "[Identification]" << std::endl;
    WriteCollecting(stream, GetLine(bUseFields), listStrings);
    for (int nKind = 0; nKind < NUMBER_OF_ELEMENT_TYPE; ++nKind)
    {
        const CPtrArray<VSetupElement>& aElements = m_aElementsByKind[nKind];
        if (aElements.isEmpty())
            continue;
        stream << std::endl << "[" << GetElementTypeName(nKind) << "]" << std::endl;
        for (int i = 0; i < aElements.count(); ++i)
            WriteCollecting(stream, aElements.at(i)->GetLine(), listStrings);
    }

    stream << std::endl << "[Strings]" << std::endl;
    while (!listStrings.IsEmpty())
    {
        const CStringEx strLine = listStrings.GetAt(1);
        listStrings.RemoveAt(1);
        if (GetLineValue(strLine).IsEmpty())
            stream << kszEmptyStringPrefix;
        stream << strLine << std::endl;
    }
    file.close();

    m_pSplitHeader->Write();
    m_nSplitFlag = 0;
    return 1;
}
