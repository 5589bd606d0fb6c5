/*
 * Reads and rewrites profile files line by line through CTextLineFile. A section line holds a name
 * in brackets before any ';', and a key line holds a non-blank key before the first '='. Lookups
 * scan from the top, first to the wanted section header and then to the key, and stop at the next
 * header. Extracting and deleting sections copy lines to a target, and a keep flag that each
 * section header resets decides which lines go. Deleting filters into a temporary file beside the
 * source and then copies that file back over it.
 */
#include "ProfileUtil.h"

#include "FileUtil.h"
#include "PathUtil.h"
#include "Strutil.h"
#include "TextLineFile.h"

namespace
{
// The shorter limit is used by every profile operation, the longer one by the whole-file reads and
// writes.
constexpr int kMaxProfileLineLength = 1022;
constexpr int kMaxFileLineLength = 2046;

// Only space, tab and newline count as blanks, so a carriage return stays part of the text.
bool IsLineBlank(char16_t c)
{
    return c == ' ' || c == '\t' || c == '\n';
}

// The text between nStart and nEnd without the blanks at either end, as ""
// rather than a null string when nothing is left.
CStringEx TrimmedPart(const CStringEx& strLine, qsizetype nStart, qsizetype nEnd)
{
    const QString& str = strLine.qstring();
    while (nStart < nEnd && IsLineBlank(str.at(nStart).unicode()))
        ++nStart;
    while (nEnd > nStart && IsLineBlank(str.at(nEnd - 1).unicode()))
        --nEnd;
    if (nStart == nEnd)
        return CStringEx("");
    // When nothing is trimmed, the original string is returned without building a new one.
    if (nStart == 0 && nEnd == str.size())
        return strLine;
    return CStringEx(str.mid(nStart, nEnd - nStart));
}
} // namespace

CStringEx GetLineKey(CStringEx strLine)
{
    // Example: "  Path = /opt/x " gives the key "Path", and a line without '=' gives "".
    const qsizetype nEquals = strLine.qstring().indexOf(QLatin1Char('='));
    if (nEquals < 0)
        return CStringEx("");
    return TrimmedPart(strLine, 0, nEquals);
}

CStringEx GetLineValue(CStringEx strLine)
{
    const qsizetype nEquals = strLine.qstring().indexOf(QLatin1Char('='));
    if (nEquals < 0)
        return CStringEx("");
    // The value is everything after the first '=', trimmed, so "a=b=c" gives "b=c".
    return TrimmedPart(strLine, nEquals + 1, strLine.GetLength());
}

CStringEx GetLineSection(CStringEx strLine)
{
    const QString& str = strLine.qstring();
    // Everything from the first ';' is a comment and is ignored, so "; [x]" has no section.
    qsizetype nEnd = str.indexOf(QLatin1Char(';'));
    if (nEnd < 0)
        nEnd = str.size();
    const qsizetype nOpen = QStringView(str).first(nEnd).indexOf(QLatin1Char('['));
    if (nOpen < 0)
        return CStringEx("");
    const qsizetype nClose = QStringView(str).first(nEnd).indexOf(QLatin1Char(']'), nOpen + 1);
    // A missing ']' lets the name run to the comment or the line end: "[Setup" gives "Setup". "[
    // ]" gives "", which counts as no section.
    return TrimmedPart(strLine, nOpen + 1, nClose < 0 ? nEnd : nClose);
}

BOOL IsKeyLine(CStringEx strLine)
{
    const QString& str = strLine.qstring();
    // TRUE only when a non-blank character comes before the first '='. With no '=', nEquals is -1
    // and the loop does not run.
    const qsizetype nEquals = str.indexOf(QLatin1Char('='));
    for (qsizetype i = 0; i < nEquals; ++i)
    {
        if (!IsLineBlank(str.at(i).unicode()))
            return TRUE;
    }
    return FALSE;
}

BOOL IsSectionLine(CStringEx strLine)
{
    return GetLineSection(strLine).IsEmpty() ? FALSE : TRUE;
}

// Returns a view into the caller's bytes, so the result is valid only as long as that buffer is.
QByteArrayView TrimLineBytes(QByteArrayView line)
{
    qsizetype nStart = 0;
    qsizetype nEnd = line.size();
    while (nStart < nEnd && IsLineBlank(static_cast<unsigned char>(line[nStart])))
        ++nStart;
    while (nEnd > nStart && IsLineBlank(static_cast<unsigned char>(line[nEnd - 1])))
        --nEnd;
    return line.sliced(nStart, nEnd - nStart);
}

BOOL IsKeyLineBytes(QByteArrayView line)
{
    const qsizetype nEquals = line.indexOf('=');
    // The same rule as IsKeyLine, applied to raw bytes.
    return nEquals > 0 && !TrimLineBytes(line.first(nEquals)).isEmpty() ? TRUE : FALSE;
}

BOOL IsLineSectionNamed(QByteArrayView line, QByteArrayView strName)
{
    const qsizetype nSemicolon = line.indexOf(';');
    if (nSemicolon >= 0)
        line = line.first(nSemicolon);
    const qsizetype nOpen = line.indexOf('[');
    // A line without '[' matches only an empty name.
    if (nOpen < 0)
        return strName.isEmpty() ? TRUE : FALSE;
    line = line.sliced(nOpen + 1);
    const qsizetype nClose = line.indexOf(']');
    if (nClose >= 0)
        line = line.first(nClose);
    // The name is compared byte for byte with strName.
    return TrimLineBytes(line) == strName ? TRUE : FALSE;
}

CStringEx GetProfileValue(CStringEx strFile, CStringEx strSection, CStringEx strKey)
{
    strSection = TrimString(strSection);
    strKey = TrimString(strKey);
    // An empty key can never match, so nothing is read.
    if (strKey.IsEmpty())
        return CStringEx("");
    CTextLineFile file(kMaxProfileLineLength);
    if (!file.OpenRead(strFile))
        return CStringEx("");
    CStringEx strLine;
    // With a section, lines are skipped up to its header. Reaching the end or a failed read first
    // gives "".
    if (!strSection.IsEmpty())
    {
        do
        {
            PumpMessages();
            if (file.ReadLine(strLine) != CTextLineFile::eLineRead)
                return CStringEx("");
        } while (!IsEqualString(GetLineSection(strLine), strSection, 0));
    }
    for (;;)
    {
        PumpMessages();
        if (file.ReadLine(strLine) != CTextLineFile::eLineRead)
            return CStringEx("");
        // In a named section the next header ends the search. With no section, the whole file is
        // searched across all sections.
        if (!strSection.IsEmpty() && IsSectionLine(strLine))
            return CStringEx("");
        // The first matching key wins, and later duplicates are never seen.
        if (IsKeyLine(strLine) && IsEqualString(GetLineKey(strLine), strKey, 0))
            return GetLineValue(strLine);
    }
}

BOOL GetProfileSections(CStringEx strFile, CStringArray& astrSections)
{
    astrSections.DeleteAll();
    CTextLineFile file(kMaxProfileLineLength);
    if (!file.OpenRead(strFile))
        return FALSE;
    CStringEx strLine;
    for (;;)
    {
        PumpMessages();
        // The end of the file and a failed read both end the list with TRUE.
        if (file.ReadLine(strLine) != CTextLineFile::eLineRead)
            return TRUE;
        // Only lines whose first character is '[' are counted, so an indented header is not
        // listed.
        if (strLine.GetAt(0) == '[' && IsSectionLine(strLine))
            astrSections.Add(new CStringEx(GetLineSection(strLine)));
    }
}

BOOL GetProfileSection(CStringEx strFile, CStringEx strSection, CStringArray& astrLines, BOOL bIncludeAll)
{
    astrLines.DeleteAll();
    CTextLineFile file(kMaxProfileLineLength);
    if (!file.OpenRead(strFile))
        return FALSE;
    bool bInSection = false;
    CStringEx strLine;
    for (;;)
    {
        PumpMessages();
        if (file.ReadLine(strLine) != CTextLineFile::eLineRead)
            return TRUE;
        // Each header turns collecting on or off, so a section name that appears again later adds
        // its lines as well. With bIncludeAll, comments and blank lines inside the section are
        // collected too.
        if (IsSectionLine(strLine))
            bInSection = IsEqualString(GetLineSection(strLine), strSection, 0);
        else if (bInSection && (bIncludeAll || IsKeyLine(strLine)))
            astrLines.Add(new CStringEx(strLine));
    }
}

namespace
{
// Copies the lines of the source to the target, keeping those of the
// sections for which bKeepNamed says so: with bKeepNamed the named sections
// are kept and lines before the first section dropped, without it the named
// sections are dropped and the lines before the first section kept. FALSE
// when a read or a write fails.
bool FilterSections(CTextLineFile& source, CTextLineFile& target, CStringArray& astrSections, bool bKeepNamed)
{
    bool bKeep = !bKeepNamed;
    CStringEx strLine;
    for (;;)
    {
        PumpMessages();
        const CTextLineFile::EReadResult eRead = source.ReadLine(strLine);
        if (eRead == CTextLineFile::eEndOfFile)
            return true;
        if (eRead == CTextLineFile::eReadFailed)
            return false;
        if (IsSectionLine(strLine))
            bKeep = (IsStringInArray(astrSections, GetLineSection(strLine), 0) != 0) == bKeepNamed;
        if (bKeep && !target.WriteLine(strLine))
            return false;
    }
}

BOOL WriteLines(CTextLineFile& file, CStringArray& astrLines)
{
    for (int i = 0; i < astrLines.count(); ++i)
    {
        if (!file.WriteLine(*astrLines[i]))
            return FALSE;
    }
    // A failing close also gives FALSE, after all writes succeeded.
    return file.Close();
}
} // namespace

BOOL ExtractProfileSections(CStringEx strSource, CStringEx strTarget, CStringArray& astrSections)
{
    CTextLineFile source(kMaxProfileLineLength);
    if (!source.OpenRead(strSource))
        return FALSE;
    CTextLineFile target(kMaxProfileLineLength);
    // The target is opened with append off.
    if (!target.OpenWrite(strTarget, FALSE))
        return FALSE;
    const bool bFiltered = FilterSections(source, target, astrSections, true);
    // The target is closed even after a failed filter, and both the filter and the close must
    // succeed.
    return target.Close() && bFiltered ? TRUE : FALSE;
}

BOOL ExtractProfileSection(CStringEx strSource, CStringEx strTarget, CStringEx strSection)
{
    CStringArray astrSections;
    astrSections.Add(new CStringEx(strSection));
    return ExtractProfileSections(strSource, strTarget, astrSections);
}

BOOL DeleteProfileSections(CStringEx strFile, CStringArray& astrSections)
{
    CTextLineFile file(kMaxProfileLineLength);
    if (!file.OpenRead(strFile))
        return FALSE;
    CTextLineFile temp(kMaxProfileLineLength);
    // The filtered copy goes to a temporary file next to the source, so the source stays whole
    // until filtering has succeeded.
    const CStringEx strTemp = temp.OpenTempNextTo(strFile);
    if (strTemp.IsEmpty())
        return FALSE;
    const bool bFiltered = FilterSections(file, temp, astrSections, false);
    // The source is closed before CopyFile writes over it.
    file.Close();
    if (!temp.Close() || !bFiltered)
    {
        // On any failure the temporary file is removed and the source is left untouched.
        RemoveFile(strTemp);
        return FALSE;
    }
    // The result is copied over the source rather than renamed, and the temporary file is removed
    // whatever the copy returns.
    const BOOL bCopied = CopyFile(strTemp, strFile, FALSE);
    RemoveFile(strTemp);
    return bCopied;
}

BOOL DeleteProfileSection(CStringEx strFile, CStringEx strSection)
{
    CStringArray astrSections;
    astrSections.Add(new CStringEx(strSection));
    return DeleteProfileSections(strFile, astrSections);
}

BOOL AppendProfileSection(CStringEx strFile, CStringEx strSection, CStringArray& astrLines)
{
    CTextLineFile file(kMaxProfileLineLength);
    if (!file.OpenWrite(strFile, TRUE))
        return FALSE;
    // A blank line goes before the new header. No check is made for an existing section of the
    // same name, so appending twice gives two sections.
    if (!file.WriteLine("") || !file.WriteLine("[" + strSection + "]"))
        return FALSE;
    return WriteLines(file, astrLines);
}

BOOL ReadFileLines(CStringEx strFile, CStringArray& astrLines, BOOL bSkipEmpty)
{
    astrLines.DeleteAll();
    CTextLineFile file(kMaxFileLineLength);
    if (!file.OpenRead(strFile))
        return FALSE;
    CStringEx strLine;
    for (;;)
    {
        PumpMessages();
        const CTextLineFile::EReadResult eRead = file.ReadLine(strLine);
        if (eRead == CTextLineFile::eEndOfFile)
            return TRUE;
        // Unlike the profile readers, a failed read here gives FALSE, and astrLines keeps the
        // lines read so far.
        if (eRead == CTextLineFile::eReadFailed)
            return FALSE;
        // bSkipEmpty drops only the lines that ReadLine returns empty.
        if (!bSkipEmpty || !strLine.IsEmpty())
            astrLines.Add(new CStringEx(strLine));
    }
}

BOOL WriteFileLines(CStringEx strFile, CStringArray& astrLines, BOOL bAppend)
{
    CTextLineFile file(kMaxFileLineLength);
    if (!file.OpenWrite(strFile, bAppend))
        return FALSE;
    return WriteLines(file, astrLines);
}
