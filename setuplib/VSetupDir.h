// VSetupDir: a directory that a component creates, checks and removes. Its
// element line ("Dir" sections) is
//   key,destFolder,name,flags4,attributes,removable,removeEmptyParents,
//   flags32,trailingFlag,
// and its short form leaves out the last two fields and the final comma.
#ifndef VSETUPDIR_H
#define VSETUPDIR_H

#include "VSetupElement.h"

class VSetupDir : public VSetupElement
{
public:
    VSetupDir();
    VSetupDir(CStringEx strLine, BOOL bResolve);
    ~VSetupDir() override;

    // Names between percent signs in the directory name are expanded when
    // bResolve is set.
    void ParseLine(CStringEx strLine, BOOL bResolve) override;
    // 0 removed, 1 not removable, 3 removal with the emptied parents failed,
    // 4 the directory's mode could not be changed, 5 removal failed.
    int Remove() override;
    // 0 present with the expected mode, 1 cannot be entered, 2 mode differs.
    // The working directory is the caller's again afterwards.
    int Verify() override;
    CStringEx GetRecord() const override;
    CStringEx GetLine() const override;
    CStringEx GetShortLine() const override;

    // 0 made (or already there), 1 cannot be made. The directory keeps the
    // mode it was made with.
    virtual int Create(BOOL bShortNames);

    BOOL GetRemoveEmptyParents() const { return m_bRemoveEmptyParents; }
    void SetRemoveEmptyParents(BOOL bRemove) { m_bRemoveEmptyParents = bRemove != 0; }
    CStringEx GetAttributes() const { return m_strAttributes; }
    void SetAttributes(CStringEx strAttributes) { m_strAttributes = strAttributes; }
    void SetAttributes(int nAttributes);

    CStringEx m_strAttributes = "100000";
    // The attributes as the line gave them.
    CStringEx m_strOriginalAttributes = "100000";
    // Removal also takes away the parents that became empty.
    bool m_bRemoveEmptyParents = true;
};

#endif
