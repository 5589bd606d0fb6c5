// VSetupFile: one file that a component copies from a source folder to a
// destination folder under a file replacement rule, and can later verify and
// delete. Its element line ("File" sections) has 18 fields:
//   key,srcFolder,srcName,destFolder,destName,size,attributes,copyMode,
//   flags4,int10,fileInfo,int12,removable,removeEmptyParents,flags32,
//   trailingFlag,listInstalled,flag18,
#ifndef VSETUPFILE_H
#define VSETUPFILE_H

#include "SetupTypes.h"
#include "StringList.h"
#include "VSetupElement.h"

class VSetupFile : public VSetupElement
{
public:
    VSetupFile();
    VSetupFile(CStringEx strLine, BOOL bResolve);
    ~VSetupFile() override;

    // Names between percent signs in the source and destination names are
    // expanded when bResolve is set.
    void ParseLine(CStringEx strLine, BOOL bResolve) override;
    // 0 present with the expected mode, 1 missing, 2 mode differs. Not kept
    // in m_nResult.
    int Verify() override;
    CStringEx GetRecord() const override;
    CStringEx GetLine() const override;
    // The line with the source folder and name, the 32-character flags, the
    // trailing flag and the list flag left empty.
    CStringEx GetShortLine() const override;

    // Copies the file under its rule. Results: 0 to 7 the copy routine's
    // successes, 8 residual file skipped, 9 to 12 replaced only after a
    // restart (the upper-cased destination goes on restartList), 13 and
    // above failures, among them 14 source missing, 15 destination folder
    // cannot be made, 16 copied but its mode could not be set. msElapsed
    // receives the copy time in milliseconds. A listed element is appended to
    // installedList in a new cell.
    virtual int Install(CStringList& restartList, CArrayEx<VSetupElement*>& installedList, BOOL bSkipResidual,
                        BOOL bAdmin, LONG& msElapsed, BOOL bShortNames);
    // Deletes the installed file (the base's Remove, kept as it is, does
    // nothing): 0 deleted, 3 not removable, 5 deletion failed, 6 its mode
    // could not be changed first.
    virtual int RemoveInstalledFile();
    virtual CStringEx GetFileInfo() const;
    virtual void SetFileInfo(CStringEx strFileInfo);

    BOOL GetLineFlag18() const { return m_bLineFlag18; }
    void SetLineFlag18(BOOL bFlag) { m_bLineFlag18 = bFlag != 0; }
    BOOL GetListInstalled() const { return m_bListInstalled; }
    void SetListInstalled(BOOL bList) { m_bListInstalled = bList != 0; }
    int GetLineInt12() const { return m_nLineInt12; }
    void SetLineInt12(int nValue) { m_nLineInt12 = nValue; }
    int GetLineInt10() const { return m_nLineInt10; }
    void SetLineInt10(int nValue) { m_nLineInt10 = nValue; }
    int GetCopyMode() const { return m_nCopyMode; }
    void SetCopyMode(int nCopyMode) { m_nCopyMode = nCopyMode; }
    BOOL GetRemoveEmptyParents() const { return m_bRemoveEmptyParents; }
    void SetRemoveEmptyParents(BOOL bRemove) { m_bRemoveEmptyParents = bRemove != 0; }
    BOOL IsResidual() const { return m_bResidual; }
    CStringEx GetAttributes() const { return m_strAttributes; }
    void SetAttributes(CStringEx strAttributes) { m_strAttributes = strAttributes; }
    void SetAttributes(int nAttributes);

    CStringEx m_strAttributes = "100000";
    // The attributes as the line gave them.
    CStringEx m_strOriginalAttributes = "100000";
    // The source name as parsed; Install starts from it every time.
    CStringEx m_strOriginalSourceName = "";
    bool m_bRemoveEmptyParents = true;
    // The file replacement rule (EFileRule); above 6 copies always.
    int m_nCopyMode = 1;
    int m_nLineInt10 = 0;
    CStringEx m_strFileInfo = "|||0";
    int m_nLineInt12 = 1;
    // The destination is a residual folder ("...R>" or "...R2>").
    bool m_bResidual = false;
    // A successful install lists the element for the caller.
    bool m_bListInstalled = false;
    bool m_bLineFlag18 = false;

protected:
    // What Install does once the copy routine has answered nResult; gives
    // the final result.
    int FinishInstall(int nResult, const CStringEx& strDestination, int nEarlierMode, CStringList& restartList,
                      CArrayEx<VSetupElement*>& installedList, BOOL bAdmin);

private:
    // Puts the permission bits of an installed file in place: those the
    // file had before it was replaced, else read and write for the owner and
    // read for everyone. Tried twice; 0 on success.
    static int SetInstalledMode(const CStringEx& strPath, int nEarlierMode);
};

#endif
