// VSetupCustFile: an installed text file in which a search text is replaced
// by a replacement text in every line; folder macros in the replacement
// text are expanded when the replacement is applied. Its element line
// ("CustFile" sections) is
//   key,destFolder,name,search,replace,flags4,removable,flags32,trailingFlag,
// so neither text can hold a comma.
#ifndef VSETUPCUSTFILE_H
#define VSETUPCUSTFILE_H

#include "VSetupElement.h"

class VSetupCustFile : public VSetupElement
{
public:
    // Search "Search", replacement "Replace".
    VSetupCustFile();
    VSetupCustFile(CStringEx strLine, BOOL bResolve);
    ~VSetupCustFile() override;

    // Names between percent signs in the file name and the replacement text
    // are expanded when bResolve is set.
    void ParseLine(CStringEx strLine, BOOL bResolve) override;
    // Removes nothing: 0.
    int Remove() override;
    // 0 when the file exists, 1 when it does not.
    int Verify() override;
    CStringEx GetRecord() const override;
    CStringEx GetLine() const override;
    // Always "".
    CStringEx GetShortLine() const override;

    // Replaces the search text in every line of the file, case-sensitively:
    // 0 done (also when nothing matched), 1 no such file, 2 the file could
    // not be made writable, 3 the replacement failed. The file keeps its own
    // mode. m_nResult is left alone.
    virtual int Apply(BOOL bShortNames);

    CStringEx GetSearch() const { return m_strSearch; }
    void SetSearch(CStringEx strSearch) { m_strSearch = strSearch; }
    CStringEx GetReplace() const { return m_strReplace; }
    void SetReplace(CStringEx strReplace) { m_strReplace = strReplace; }

    CStringEx m_strSearch = "Search";
    CStringEx m_strReplace = "Replace";
};

#endif
