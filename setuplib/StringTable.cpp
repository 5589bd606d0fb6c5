/*
 * Keeps a table of named strings and expands two kinds of placeholders in text: %name% references,
 * resolved by repeated lookups in that table, and angle-bracket tags, resolved from folder, user
 * and language fields. Init or Merge must have filled those fields before ExpandTags replaces
 * anything. Custom tags are fixed-size "name,value" buffers created by AddCustomTag.
 * RedirectTargetTags rewrites standard target tags into a custom tag's name, and ExpandTags then
 * resolves them through ExpandCustomTags. SaveStrings appends the string table to a file as a
 * [Strings] section.
 */
#include "StringTable.h"

#include "FileUtil.h"
#include "MessageBox.h"
#include "PathUtil.h"
#include "StringList.h"
#include "Strutil.h"
#include "SystemPaths.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{
// Reference expansion repeats passes until its stop rule fires, and a table
// whose texts refer to each other in a cycle never lets it fire: the text
// then either comes back to a state it had before, or keeps growing. A state
// that comes back is caught by CExpansionGuard, and that check ends only
// expansions that would never end. Growth is bounded by size: the text may
// not grow past kMaxExpandedLength characters (the expansion stops before
// that replacement), and all passes together may scan no more than
// kMaxExpansionWork characters. Both lie far beyond what string files
// produce, so their expansions give the full result.
const qsizetype kMaxExpandedLength = qsizetype(1) << 20;
// 1 << 26 is 67,108,864 characters, 64 times the 1,048,576 of the length cap, so at least 64
// passes over a text at full length fit in the budget.
const qint64 kMaxExpansionWork = qint64(1) << 26;

// Watches the passes of one expansion. Each pass is a function of the text
// and the previous name only, so when both come back the expansion would
// repeat itself for ever. Comparing with a state saved at passes 1, 2, 4, 8,
// ... finds any such repetition soon after it starts: within about twice
// the passes before it plus its period.
class CExpansionGuard
{
public:
    // false when the pass that starts from this state must not run.
    bool MayContinue(const CStringEx& strText, const CStringEx& strPrevious)
    {
        // Until the first pass has saved a state the stored strings are empty, so the pass count
        // keeps the first call from comparing against them.
        if (m_nPasses > 0 && strText.qstring() == m_strSavedText && strPrevious.qstring() == m_strSavedPrevious)
            return false;
        // Adds the length of the text this pass is about to scan, so the budget covers all passes
        // of one expansion together.
        m_nWork += strText.GetLength();
        if (m_nWork > kMaxExpansionWork)
            return false;
        // With a cycle of three states starting at pass 1, the state saved at pass 4 comes back at
        // pass 7, and pass 7 is refused.
        if (++m_nPasses == m_nNextSave)
        {
            m_strSavedText = strText.qstring();
            m_strSavedPrevious = strPrevious.qstring();
            m_nNextSave *= 2;
        }
        return true;
    }

private:
    QString m_strSavedText;
    QString m_strSavedPrevious;
    // Counts calls that passed both checks, that is, passes allowed to run.
    qint64 m_nPasses = 0;
    // Pass number of the next snapshot; it doubles after each one (1, 2, 4, 8, ...).
    qint64 m_nNextSave = 1;
    qint64 m_nWork = 0;
};

// Replaces every occurrence of strFind, left to right, without rescanning
// the inserted text. Returns false, leaving the text as it was, when the
// result would be longer than kMaxExpandedLength.
bool ReplaceReference(CStringEx& strText, const CStringEx& strFind, const CStringEx& strValue)
{
    // Counts the matches first, so the final length is known before any text is built and an
    // oversized result leaves strText untouched.
    const QString& str = strText.qstring();
    const QString& strNeedle = strFind.qstring();
    qsizetype nCount = 0;
    // Each search resumes after the whole match, so occurrences are counted without overlap.
    for (qsizetype i = str.indexOf(strNeedle); i >= 0; i = str.indexOf(strNeedle, i + strNeedle.size()))
        ++nCount;
    // Example: "a%X%b" (5 characters) with needle "%X%" (3) and value "hello" (5) gives 5 + 1 * (5
    // - 3) = 7; a shorter value makes the text shrink.
    const qsizetype nNewLength = str.size() + nCount * (strValue.GetLength() - strNeedle.size());
    if (nNewLength > kMaxExpandedLength)
        return false;
    if (nCount > 0)
    {
        QString strNew = str;
        strNew.replace(strNeedle, strValue.qstring(), Qt::CaseSensitive);
        strText = CStringEx(strNew);
    }
    return true;
}

// The text form of a reference, so the needle passed to ReplaceReference always contains two %
// signs and is never empty.
CStringEx Reference(const CStringEx& strName)
{
    return CStringEx("%") + strName + "%";
}

CStringEx FirstReferenceName(const CStringEx& strText)
{
    // An empty name means no reference remains and ends the expansion loop.
    return GetStringBetween(strText, "%", "%");
}

// Runs the reference expansion on strText. With bCollect set, a reference
// whose text is empty is replaced too, and each name met is added to
// pCollected as "name = text" unless that line is there already.
CStringEx Expand(CStringTable& table, CStringEx strText, bool bCollect, CStringList* pCollected)
{
    // Text with no % cannot hold a reference, so no guard is set up and the text comes back
    // unchanged.
    if (!strText.qstring().contains(QLatin1Char('%')))
        return strText;
    CExpansionGuard guard;
    // Names in the loop are never empty, so an empty previous name lets the first pass run.
    CStringEx strPrevious("");
    CStringEx strName = FirstReferenceName(strText);
    // The loop also stops when the same name turns up twice in a row. Example: with X empty and no
    // collection, "%X%" is not replaced, the next name is X again, and the text keeps "%X%". A
    // value that contains its own reference ends the loop the same way.
    while (!strName.IsEmpty() && strName != strPrevious)
    {
        if (!guard.MayContinue(strText, strPrevious))
            break;
        // A missing name and a name stored with an empty value both give "" here.
        const CStringEx strValue = table.GetString(strName);
        if (bCollect)
        {
            const CStringEx strLine = strName + " = " + strValue;
            // Find returns a 1-based position, or 0 when the line is absent, so each "name = text"
            // line is added once.
            if (!pCollected->Find(strLine))
                pCollected->AddTail(strLine);
        }
        // Without collection, references to empty values stay in the text. A replacement that
        // would pass the length cap ends the expansion, and the text stays as it was before that
        // replacement.
        if ((bCollect || !strValue.IsEmpty()) && !ReplaceReference(strText, Reference(strName), strValue))
            break;
        strPrevious = strName;
        strName = FirstReferenceName(strText);
    }
    return strText;
}

// Each backslash becomes two, so "C:\App" gives "C:\\App".
CStringEx Doubled(const CStringEx& str)
{
    return ReplaceAll(str, "\\", "\\\\", 1);
}

struct CTag
{
    // Tag text such as "<D>", matched literally and case as given.
    LPCTSTR szTag;
    CStringEx strValue;
};
using CTagGroup = std::vector<CTag>;

// Entries hold at most eBufferSize - 1 characters and their NUL.
bool FitsCustomTag(const CStringEx& strText)
{
    return strText.GetLength() < CStringTable::CCustomTag::eBufferSize;
}
} // namespace

void CStringTable::CCustomTag::SetText(const CStringEx& strText)
{
    // Clearing the whole buffer first leaves no bytes of a longer earlier entry. strncpy then
    // copies at most size - 1 bytes, so the last byte stays NUL.
    std::memset(m_szText, 0, sizeof(m_szText));
    std::strncpy(m_szText, strText.c_str(), sizeof(m_szText) - 1);
}

CStringEx CStringTable::CCustomTag::GetName() const
{
    // The entry "<CUST0_,C:\App" gives the name "<CUST0_" and, through GetValue, the value
    // "C:\App".
    return TrimString(GetStringBefore(GetText(), ","));
}

CStringEx CStringTable::CCustomTag::GetValue() const
{
    return TrimString(GetStringAfter(GetText(), ","));
}

CStringEx CStringTable::AddString(CStringEx strKey, CStringEx strValue)
{
    // An existing non-empty value wins. A missing key or a key stored with "" gets strValue, and
    // the call returns whatever is now stored.
    CStringEx strCurrent = GetString(strKey);
    if (strCurrent.IsEmpty())
    {
        m_mapStrings.insert(strKey.qstring(), strValue.qstring());
        strCurrent = GetString(strKey);
    }
    return strCurrent;
}

CStringEx CStringTable::SetString(CStringEx strKey, CStringEx strValue)
{
    // Overwrites any earlier value, including one set through AddString.
    m_mapStrings.insert(strKey.qstring(), strValue.qstring());
    return strValue;
}

CStringEx CStringTable::GetString(CStringEx strKey) const
{
    const auto it = m_mapStrings.constFind(strKey.qstring());
    // A missing key returns "", the same as an empty value; HasString tells the two apart.
    if (it == m_mapStrings.constEnd())
        return CStringEx("");
    return CStringEx(it.value());
}

int CStringTable::HasString(CStringEx strKey) const
{
    return m_mapStrings.contains(strKey.qstring()) ? 1 : 0;
}

CStringTable& CStringTable::Merge(const CStringTable& other)
{
    for (auto it = other.m_mapStrings.constBegin(); it != other.m_mapStrings.constEnd(); ++it)
    {
        // Entries with an empty key or an empty value are skipped, so other's blanks never clear
        // values held here.
        if (!it.key().isEmpty() && !it.value().isEmpty())
            SetString(it.key(), it.value());
    }
    // Strings merge even from an uninitialised table; folder and identity fields, and custom tags,
    // are copied only from one that was initialised.
    if (!other.m_bInitialised)
        return *this;

    m_strSourceFolder = other.m_strSourceFolder;
    m_strTargetFolder = other.m_strTargetFolder;
    m_strWindowsFolder = other.m_strWindowsFolder;
    m_strSystemFolder = other.m_strSystemFolder;
    m_strProgramFilesFolder = other.m_strProgramFilesFolder;
    m_strFontsFolder = other.m_strFontsFolder;
    m_strTempFolder = other.m_strTempFolder;
    m_strUserName = other.m_strUserName;
    m_strCompany = other.m_strCompany;
    m_strDesktopFolder = other.m_strDesktopFolder;
    m_strProgramsFolder = other.m_strProgramsFolder;
    m_strStartMenuFolder = other.m_strStartMenuFolder;
    m_strStartupFolder = other.m_strStartupFolder;
    m_strPersonalFolder = other.m_strPersonalFolder;
    m_strShortcutFolder = other.m_strShortcutFolder;
    m_strLogFile = other.m_strLogFile;
    m_strLogonId = other.m_strLogonId;
    m_strBdeFolder = other.m_strBdeFolder;
    m_strLanguage = other.m_strLanguage;
    m_strSubLanguage = other.m_strSubLanguage;
    m_strSystemLanguage = other.m_strSystemLanguage;
    m_strSystemSubLanguage = other.m_strSystemSubLanguage;
    m_strDefaultLanguage = other.m_strDefaultLanguage;
    m_strProduct = other.m_strProduct;
    m_strBoxName = other.m_strBoxName;
    m_strBoxKey = other.m_strBoxKey;
    m_strOtherBoxKey = other.m_strOtherBoxKey;
    m_strProductFolder = other.m_strProductFolder;
    m_bResidual = other.m_bResidual;
    m_bInitialised = other.m_bInitialised;

    // Counted first: merging a table into itself must copy its entries once.
    const int nCount = other.m_aCustomTags.count();
    for (int i = 0; i < nCount; ++i)
    {
        CCustomTag* pCopy = new CCustomTag;
        // Copies the whole fixed buffer, NUL included. Each tag is appended as a new object after
        // this table's own tags, so neither table shares tag objects with the other.
        std::memcpy(pCopy->m_szText, other.m_aCustomTags[i]->m_szText, sizeof(pCopy->m_szText));
        m_aCustomTags.Add(pCopy);
    }
    return *this;
}

void CStringTable::RemoveAllStrings()
{
    // Clears only the named strings; folder fields and custom tags stay.
    m_mapStrings.clear();
}

CStringEx CStringTable::ExpandVariables(CStringEx strText)
{
    return Expand(*this, strText, false, nullptr);
}

void CStringTable::ExpandAndCollectVariables(CStringEx strText, CStringList& list)
{
    // The expanded text is discarded; the caller gets only the "name = text" lines gathered in
    // list.
    Expand(*this, strText, true, &list);
}

int CStringTable::GetStringList(CStringArray& astrLines)
{
    // Earlier contents of astrLines are deleted first. Entries with an empty key are skipped, so
    // the returned count may be lower than the table size.
    astrLines.DeleteAll();
    for (auto it = m_mapStrings.constBegin(); it != m_mapStrings.constEnd(); ++it)
    {
        if (it.key().isEmpty())
            continue;
        astrLines.Add(new CStringEx(CStringEx(it.key()) + " = " + CStringEx(it.value())));
    }
    return astrLines.count();
}

CStringEx CStringTable::AddCustomTag(CStringEx strValue)
{
    // An empty value makes the new tag stand for the current target folder.
    if (strValue.IsEmpty())
        strValue = m_strTargetFolder;
    // The number is the tag count before adding: the first tag is "<CUST0_", the second "<CUST1_".
    // The returned name is what RedirectTargetTags takes as strTagName.
    const CStringEx strName = CStringEx("<CUST") + IntToString(m_aCustomTags.count(), 10) + "_";
    const CStringEx strEntry = strName + "," + strValue;
    if (!FitsCustomTag(strEntry))
    {
        // An entry too long for the buffer is reported and no tag is added, so the caller gets an
        // empty name.
        SETUP_ASSERT_AT(FALSE, "StringTable", 945);
        return CStringEx("");
    }
    CCustomTag* pTag = new CCustomTag;
    pTag->SetText(strEntry);
    m_aCustomTags.Add(pTag);
    return strName;
}

void CStringTable::RewriteCustomTag(CCustomTag* pTag, const CStringEx& strName, const CStringEx& strValue, int nLine)
{
    const CStringEx strEntry = strName + "," + strValue;
    // When the new entry does not fit, the old entry stays and the report carries the caller's
    // line number.
    if (!FitsCustomTag(strEntry))
    {
        SetupAssert(false, "FALSE", "StringTable", nLine);
        return;
    }
    pTag->SetText(strEntry);
}

void CStringTable::SetCustomTag(CStringEx strName, CStringEx strValue)
{
    for (int i = 0; i < m_aCustomTags.count(); ++i)
    {
        CCustomTag* pTag = m_aCustomTags[i];
        const CStringEx strStoredName = pTag->GetName();
        // Only the first tag with a matching name is rewritten, and it keeps its stored spelling
        // of the name; a name with no tag adds nothing.
        if (IsEqualString(strStoredName, strName, 0))
        {
            RewriteCustomTag(pTag, strStoredName, strValue, 977);
            return;
        }
    }
}

void CStringTable::ReplaceCustomTagValue(CStringEx strOldValue, CStringEx strNewValue, int bAll)
{
    for (int i = 0; i < m_aCustomTags.count(); ++i)
    {
        CCustomTag* pTag = m_aCustomTags[i];
        // A nonzero bAll rewrites every tag's value. Otherwise only tags whose value equals
        // strOldValue are rewritten.
        if (bAll || IsEqualString(pTag->GetValue(), strOldValue, 0))
            RewriteCustomTag(pTag, pTag->GetName(), strNewValue, 1015);
    }
}

void CStringTable::UseOtherBoxKey(CStringEx& strText)
{
    // After this, the text expands to the other box key value in ExpandTags.
    if (strText.find("<BOXKEY>") >= 0)
        strText = ReplaceAll(strText, "<BOXKEY>", "<OTHERBOXKEY>", 1);
}

void CStringTable::RedirectTargetTags(CStringEx& strText, CStringEx strTagName)
{
    // Without '<' no tag can be present, so no replacement is tried; the second check skips the
    // rest once the first group has left no '<'.
    if (strText.find('<') < 0)
        return;
    // Example: with strTagName "<CUST0_", "<D>\bin" becomes "<CUST0_D>\bin", which
    // ExpandCustomTags turns into tag 0's value followed by "\bin"; "<CUSTOM>" is redirected like
    // "<D>".
    strText = ReplaceAll(strText, "<CUSTOM>", strTagName + "D>", 1);
    strText = ReplaceAll(strText, "<D>", strTagName + "D>", 1);
    strText = ReplaceAll(strText, "<D2>", strTagName + "D2>", 1);
    strText = ReplaceAll(strText, "<DR>", strTagName + "DR>", 1);
    strText = ReplaceAll(strText, "<DR2>", strTagName + "DR2>", 1);
    if (strText.find('<') < 0)
        return;
    strText = ReplaceAll(strText, "<DL>", strTagName + "DL>", 1);
    strText = ReplaceAll(strText, "<DL:>", strTagName + "DL:>", 1);
    strText = ReplaceAll(strText, "<ND>", strTagName + "ND>", 1);
    strText = ReplaceAll(strText, "<ND2>", strTagName + "ND2>", 1);
}

int CStringTable::SaveStrings(CStringEx strFileName)
{
    if (strFileName.IsEmpty())
    {
        MessageBox("Error while opening file : Must specify a string filename", eMsgOk | eMsgIconWarning, nullptr);
        return 0;
    }
    // The strings are never appended through a link planted at the name.
    const int nFile = ::open(strFileName.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0664);
    if (nFile < 0)
        return 0;

    QByteArray text;
    struct stat status;
    // A non-empty file gets a blank line first so the new section starts on its own line; a failed
    // fstat counts as an empty file.
    if (::fstat(nFile, &status) == 0 && status.st_size > 0)
        text += '\n';
    text += "[Strings]\n";
    for (auto it = m_mapStrings.constBegin(); it != m_mapStrings.constEnd(); ++it)
    {
        if (it.key().isEmpty())
            continue;
        // Keys and values are written as Latin-1, one "key = value" line each, skipping empty
        // keys.
        text += it.key().toLatin1() + " = " + it.value().toLatin1() + '\n';
    }
    const bool bWritten = WriteAllBytes(nFile, text.constData(), text.size());
    // Returns 1 only when every byte was written and the close succeeded; otherwise 0.
    return (::close(nFile) == 0 && bWritten) ? 1 : 0;
}

int CStringTable::Init(CStringEx strSourceFolder, CStringEx strTargetFolder, CStringEx strWindowsFolder,
                       CStringEx strSystemFolder, CStringEx strFontsFolder, CStringEx strTempFolder,
                       CStringEx strUserName, CStringEx strCompany, CStringEx strDesktopFolder,
                       CStringEx strProgramsFolder, CStringEx strStartMenuFolder, CStringEx strStartupFolder,
                       CStringEx strShortcutFolder, CStringEx strLogFile, CStringEx strLogonId, int bResidual)
{
    // The BDE, program files, personal and product folders come from gSystemPaths, not from the
    // arguments.
    m_strBdeFolder = gSystemPaths.m_astrPath[ePathBde];
    // The source folder is stored without a trailing backslash.
    m_strSourceFolder = RemoveTrailing(strSourceFolder, "\\");
    m_strTargetFolder = strTargetFolder;
    m_strWindowsFolder = strWindowsFolder;
    m_strSystemFolder = strSystemFolder;
    m_strProgramFilesFolder = gSystemPaths.m_astrPath[ePathProgramFiles];
    m_strFontsFolder = strFontsFolder;
    m_strTempFolder = strTempFolder;
    m_strUserName = strUserName;
    m_strCompany = strCompany;
    m_strDesktopFolder = strDesktopFolder;
    m_strProgramsFolder = strProgramsFolder;
    m_strStartMenuFolder = strStartMenuFolder;
    m_strStartupFolder = strStartupFolder;
    m_strShortcutFolder = strShortcutFolder;
    m_strPersonalFolder = gSystemPaths.m_astrPath[ePathPersonal];
    m_strLogFile = strLogFile;
    m_strLogonId = strLogonId;
    m_bResidual = bResidual;
    m_strProductFolder = gSystemPaths.m_astrPath[ePathNv9];
    // Without this flag ExpandTags returns text unchanged and Merge copies no fields from this
    // table.
    m_bInitialised = 1;
    return 1;
}

CStringEx CStringTable::ResidualValue(const CStringEx& strFolder) const
{
    // In residual mode every residual tag (<DR>, <WR>, ...) yields the source folder instead of
    // its own folder.
    return m_bResidual ? m_strSourceFolder : strFolder;
}

CStringEx CStringTable::ExpandTags(CStringEx strText)
{
    // Text is returned unchanged before Init, or when it holds no '<'.
    if (!m_bInitialised || strText.find('<') < 0)
        return strText;

    // The groups run in order over the whole text, so a value put in by one group is scanned by
    // every later group and by the custom tags. Tags include their closing '>', so "<D>" never
    // matches inside "<DL>".
    const CTagGroup groups[] = {
        {
            {"<BDE>", m_strBdeFolder},
            {"<S>", m_strSourceFolder},
            {"<D>", m_strTargetFolder},
            {"<SF>", m_strSharedFolder},
            {"<W>", m_strWindowsFolder},
            {"<Y>", m_strSystemFolder},
            {"<WPF>", m_strProgramFilesFolder},
            {"<F>", m_strFontsFolder},
            {"<T>", m_strTempFolder},
            {"<NV9>", m_strProductFolder},
        },
        {
            {"<DL>", GetPathDrive(m_strTargetFolder, 0)},
            {"<SFDL>", GetPathDrive(m_strSharedFolder, 0)},
            {"<SDL>", GetPathDrive(m_strSourceFolder, 0)},
            {"<DL:>", GetPathDrive(m_strTargetFolder, 1)},
            {"<SFDL:>", GetPathDrive(m_strSharedFolder, 1)},
            {"<SDL:>", GetPathDrive(m_strSourceFolder, 1)},
            {"<ND>", GetNetworkPath(m_strTargetFolder)},
            {"<ND2>", Doubled(GetNetworkPath(m_strTargetFolder))},
            {"<SND>", GetNetworkPath(m_strSourceFolder)},
            {"<SND2>", Doubled(GetNetworkPath(m_strSourceFolder))},
            {"<WDL:>", GetPathDrive(m_strWindowsFolder, 1)},
            {"<WDL>", GetPathDrive(m_strWindowsFolder, 0)},
        },
        {
            {"<DR>", ResidualValue(m_strTargetFolder)},
            {"<SFR>", ResidualValue(m_strSharedFolder)},
            {"<WR>", ResidualValue(m_strWindowsFolder)},
            {"<YR>", ResidualValue(m_strSystemFolder)},
            {"<WPF_R>", ResidualValue(m_strProgramFilesFolder)},
            {"<FR>", ResidualValue(m_strFontsFolder)},
            {"<TR>", ResidualValue(m_strTempFolder)},
        },
        {
            {"<BDE2>", Doubled(m_strBdeFolder)},
            {"<S2>", Doubled(m_strSourceFolder)},
            {"<D2>", Doubled(m_strTargetFolder)},
            {"<SF2>", Doubled(m_strSharedFolder)},
            {"<W2>", Doubled(m_strWindowsFolder)},
            {"<Y2>", Doubled(m_strSystemFolder)},
            {"<WPF_2>", Doubled(m_strProgramFilesFolder)},
            {"<F2>", Doubled(m_strFontsFolder)},
            {"<T2>", Doubled(m_strTempFolder)},
        },
        {
            {"<DR2>", Doubled(ResidualValue(m_strTargetFolder))},
            {"<SFR2>", Doubled(ResidualValue(m_strSharedFolder))},
            {"<WR2>", Doubled(ResidualValue(m_strWindowsFolder))},
            {"<YR2>", Doubled(ResidualValue(m_strSystemFolder))},
            {"<WPF_R2>", Doubled(ResidualValue(m_strProgramFilesFolder))},
            {"<FR2>", Doubled(ResidualValue(m_strFontsFolder))},
            {"<TR2>", Doubled(ResidualValue(m_strTempFolder))},
        },
        {
            {"<N>", m_strUserName},
            {"<C>", m_strCompany},
            {"<G>", m_strShortcutFolder},
            {"<K>", m_strDesktopFolder},
            {"<O>", m_strProgramsFolder},
            {"<R>", m_strStartMenuFolder},
            {"<U>", m_strStartupFolder},
            {"<P>", m_strPersonalFolder},
            {"<P_2>", Doubled(m_strPersonalFolder)},
            {"<L>", m_strLogFile},
            {"<LOGONID>", m_strLogonId},
            {"<LANG>", m_strLanguage},
            {"<SUBLANG>", m_strSubLanguage},
            {"<SYSLANG>", m_strSystemLanguage},
            {"<SYSSUBLANG>", m_strSystemSubLanguage},
            {"<WT_DEFAULT>", m_strDefaultLanguage},
            {"<PRODUCT>", m_strProduct},
            {"<NEWLINE>", CStringEx("\n")},
            {"<BOXNAME>", m_strBoxName},
            {"<BOXKEY>", m_strBoxKey},
            {"<OTHERBOXKEY>", m_strOtherBoxKey},
        },
    };
    for (const CTagGroup& group : groups)
    {
        // Once no '<' remains, no tag can match, and the remaining groups and the custom tags are
        // skipped.
        if (strText.find('<') < 0)
            return strText;
        for (const CTag& tag : group)
            strText = ReplaceAll(strText, tag.szTag, tag.strValue, 1);
    }
    // Custom tags are resolved last, after the redirected target tags have been left in place by
    // the groups above.
    if (strText.find("<CUST") < 0)
        return strText;
    return ExpandCustomTags(strText);
}

CStringEx CStringTable::ExpandCustomTags(CStringEx strText) const
{
    for (int i = 0; i < m_aCustomTags.count(); ++i)
    {
        const CCustomTag* pTag = m_aCustomTags[i];
        const CStringEx strName = pTag->GetName();
        // A tag whose name is absent from the text is skipped, sparing its eight replacements.
        if (strText.find(strName) < 0)
            continue;
        const CStringEx strValue = pTag->GetValue();
        const CStringEx strResidual = ResidualValue(strValue);
        // Example: name "<CUST0_" and value "C:\App" turn "<CUST0_D>" into "C:\App" and
        // "<CUST0_D2>" into "C:\\App".
        strText = ReplaceAll(strText, strName + "D>", strValue, 1);
        strText = ReplaceAll(strText, strName + "D2>", Doubled(strValue), 1);
        strText = ReplaceAll(strText, strName + "DR>", strResidual, 1);
        strText = ReplaceAll(strText, strName + "DR2>", Doubled(strResidual), 1);
        strText = ReplaceAll(strText, strName + "DL>", GetPathDrive(strValue, 0), 1);
        strText = ReplaceAll(strText, strName + "DL:>", GetPathDrive(strValue, 1), 1);
        strText = ReplaceAll(strText, strName + "ND>", GetNetworkPath(strValue), 1);
        strText = ReplaceAll(strText, strName + "ND2>", Doubled(GetNetworkPath(strValue)), 1);
    }
    return strText;
}
