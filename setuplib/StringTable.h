// CStringTable: the setup library's one dictionary of named texts.
//
// It holds three things:
//  - named strings, loaded from string files; a name written between two
//    percent signs in a text (a reference) is replaced by ExpandVariables;
//  - the tag fields, the texts that ExpandTags puts in place of folder-macro
//    tags such as "<S>" or "<D>" once Init has run;
//  - the custom destination tags ("<CUST0_", "<CUST1_", ...), each standing
//    for a destination folder of a component's own, whose forms ("<CUST0_D>",
//    "<CUST0_D2>", ...) ExpandTags expands like the target-folder tags.
//
// The table is used from the main thread only.
#ifndef STRINGTABLE_H
#define STRINGTABLE_H

#include "StringEx.h"

#include <QMap>
#include <QString>

class CStringList;

class CStringTable
{
public:
    // One custom tag: its name, a comma and its value, held as Latin-1 text
    // ended by a NUL in a fixed buffer, so an entry has at most 299
    // characters.
    struct CCustomTag
    {
        enum
        {
            eBufferSize = 300
        };
        char m_szText[eBufferSize] = {};

        CStringEx GetText() const { return CStringEx::fromLatin1(m_szText); }
        // Copies strText in; the caller has checked that it fits.
        void SetText(const CStringEx& strText);
        CStringEx GetName() const;
        CStringEx GetValue() const;
    };

    CStringTable() = default;
    CStringTable(const CStringTable&) = delete;
    CStringTable& operator=(const CStringTable&) = delete;

    CStringEx AddString(CStringEx strKey, CStringEx strValue);
    CStringEx SetString(CStringEx strKey, CStringEx strValue);
    CStringEx GetString(CStringEx strKey) const;
    int HasString(CStringEx strKey) const;
    CStringTable& Merge(const CStringTable& other);
    void RemoveAllStrings();

    CStringEx ExpandVariables(CStringEx strText);
    void ExpandAndCollectVariables(CStringEx strText, CStringList& list);

    int SaveStrings(CStringEx strFileName);
    int GetStringList(CStringArray& astrLines);

    CStringEx AddCustomTag(CStringEx strValue);
    void SetCustomTag(CStringEx strName, CStringEx strValue);
    void ReplaceCustomTagValue(CStringEx strOldValue, CStringEx strNewValue, int bAll);
    void UseOtherBoxKey(CStringEx& strText);
    void RedirectTargetTags(CStringEx& strText, CStringEx strTagName);

    int Init(CStringEx strSourceFolder, CStringEx strTargetFolder, CStringEx strWindowsFolder,
             CStringEx strSystemFolder, CStringEx strFontsFolder, CStringEx strTempFolder, CStringEx strUserName,
             CStringEx strCompany, CStringEx strDesktopFolder, CStringEx strProgramsFolder,
             CStringEx strStartMenuFolder, CStringEx strStartupFolder, CStringEx strShortcutFolder,
             CStringEx strLogFile, CStringEx strLogonId, int bResidual);
    CStringEx ExpandTags(CStringEx strText);

    QMap<QString, QString> m_mapStrings;

    CStringEx m_strSourceFolder;
    CStringEx m_strTargetFolder;
    CStringEx m_strSharedFolder;
    CStringEx m_strWindowsFolder;
    CStringEx m_strSystemFolder;
    CStringEx m_strProgramFilesFolder;
    CStringEx m_strFontsFolder;
    CStringEx m_strTempFolder;
    CStringEx m_strUserName;
    CStringEx m_strCompany;
    CStringEx m_strDesktopFolder;
    CStringEx m_strProgramsFolder;
    CStringEx m_strStartMenuFolder;
    CStringEx m_strStartupFolder;
    CStringEx m_strPersonalFolder;
    CStringEx m_strShortcutFolder;
    CStringEx m_strLogFile;
    CStringEx m_strLogonId;
    CStringEx m_strBdeFolder;
    CStringEx m_strLanguage;
    CStringEx m_strSubLanguage;
    CStringEx m_strSystemLanguage;
    CStringEx m_strSystemSubLanguage;
    CStringEx m_strDefaultLanguage;
    CStringEx m_strProduct;
    CStringEx m_strBoxName;
    CStringEx m_strBoxKey;
    CStringEx m_strOtherBoxKey;
    CStringEx m_strProductFolder;

    CArrayEx<CCustomTag> m_aCustomTags;

    int m_bResidual = 0;
    int m_bInitialised = 0;

private:
    // Sets the entry's text to strName + "," + strValue unless that is too
    // long for an entry; then it prints an assertion naming nLine and leaves
    // the entry as it was.
    static void RewriteCustomTag(CCustomTag* pTag, const CStringEx& strName, const CStringEx& strValue, int nLine);
    CStringEx ResidualValue(const CStringEx& strFolder) const;
    CStringEx ExpandCustomTags(CStringEx strText) const;
};

extern CStringTable gStringTable;

#endif
