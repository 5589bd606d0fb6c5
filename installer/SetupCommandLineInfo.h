// VSetupCommandLineInfo: every setting the installer's command line can
// give, each with its default, and the parser that reads the arguments into
// them one at a time. The program has one instance, gCommandLineInfo.
#ifndef SETUPCOMMANDLINEINFO_H
#define SETUPCOMMANDLINEINFO_H

#include "SetupTypes.h"
#include "StringEx.h"

#include <QObject>

class VSetupCommandLineInfo : public QObject
{
    Q_OBJECT

public:
    VSetupCommandLineInfo();
    ~VSetupCommandLineInfo() override;

    // Parses one argument. szParam is the argument without its "/" or "-";
    // bFlag tells whether it had one, bLast whether it is the last argument.
    void ParseArgument(const char* szParam, int bFlag, int bLast);
    // Forgets the flag the parser saw last, so a new command line starts
    // afresh. The option set itself keeps its values.
    static void ResetParser();

    static CStringEx fixTrailingQuote(CStringEx& str);
    static int hasLongPathComponent(const CStringEx& strPath);
    int getItemList(CStringArray& astrOut) const;
    // The parser's report hook: strMessage holds "%1" for the argument.
    // The messages are neither shown nor logged.
    virtual void reportError(CStringEx strMessage, const char* szParam);

    int hasFlags() const { return m_bFlagSeen; }
    int isAdmin() const { return m_bAdmin; }
    void setAdmin(int b) { m_bAdmin = b; }
    int isInstallTypeFour() const { return m_bInstallTypeFour; }
    void setInstallTypeFour(int b) { m_bInstallTypeFour = b; }
    int isCreateRsp() const { return m_bCreateRsp; }
    int isDebug() const { return m_bDebug; }
    int isDmap() const { return m_bDmap; }
    void setDmap(int b) { m_bDmap = b; }
    int isFloppy() const { return m_bFloppy; }
    int isHelp() const { return m_bHelp; }
    int isLog() const { return m_bLog; }
    int isNoIcons() const { return m_bNoIcons; }
    int isSafe() const { return m_bSafe; }
    int isShortOnly() const { return m_bShortOnly; }
    void setShortOnly(int b) { m_bShortOnly = b; }
    int isSilent() const { return m_bSilent; }
    void setSilent(int b) { m_bSilent = b; }
    int isUNC() const { return m_bUNC; }
    void setUNC(int b) { m_bUNC = b; }
    int isRspFile() const { return m_bRspFile; }
    int isGPlus() const { return m_bGPlus; }
    int isN() const { return m_bN; }
    int isO() const { return m_bO; }
    int isDf() const { return m_bDf; }
    int isI() const { return m_bI; }
    int isIList() const { return m_bIList; }
    int isNoCopy() const { return m_bNoCopy; }
    int isSPath() const { return m_bSPath; }
    int isDPath() const { return m_bDPath; }
    void setDPathFlag(int b) { m_bDPath = b; }
    int isLang() const { return m_bLang; }
    int isMulti() const { return m_bMulti; }
    int isG() const { return m_bG; }
    int isConfigure() const { return m_bConfigure; }
    int isReserved() const { return m_bReserved; }
    int getLog() const { return m_nLog; }
    int isNotSoft() const { return m_bNotSoft; }
    int isShowComp() const { return m_bShowComp; }
    int isNoDest() const { return m_bNoDest; }
    int isBatch() const { return m_bBatch; }
    int isCheck() const { return m_bCheck; }
    int isClose() const { return m_bClose; }
    int isNoReboot() const { return m_bNoReboot; }
    void setNoReboot(int b) { m_bNoReboot = b; }
    int isCreateIcon() const { return m_bCreateIcon; }
    int getBatchMask() const { return m_nBatchMask; }
    // Returns the same field as the const overload; overload resolution picks this one on a
    // non-const object.
    int getBatchMask() { return m_nBatchMask; }
    void setBatchMask(int n) { m_nBatchMask = n; }
    int getAuto() const { return m_nAuto; }
    int getLogLevel() const { return m_nLogLevel; }
    int getOem() const { return m_nOem; }
    CStringEx getRspFile() const { return m_strRspFile; }
    void setRspFile(const CStringEx& str) { m_strRspFile = str; }
    CStringEx getI() const { return m_strI; }
    CStringEx getN() const { return m_strN; }
    CStringEx getO() const { return m_strO; }
    CStringEx getDf1() const { return m_strDf1; }
    CStringEx getDf2() const { return m_strDf2; }
    CStringEx getSPath() const { return m_strSPath; }
    CStringEx getDPath() const { return m_strDPath; }
    void setDPath(const CStringEx& str) { m_strDPath = str; }
    CStringEx getLang() const { return m_strLang; }
    CStringEx getUNCPath() const { return m_strUNCPath; }
    CStringEx getCommandLine() const { return m_strCommandLine; }
    void setCommandLine(const CStringEx& str) { m_strCommandLine = str; }
    CStringEx getShowComp() const { return m_strShowComp; }
    void setShowComp(const CStringEx& str) { m_strShowComp = str; }

    int isBatchBit(int n) const;
    int getUn(int& nUn) const;
    int getUpdate(int* pnR) const;
    int getVerify(int& nR) const;
    int getG(int& bPlus, CStringEx& strG) const;

    int m_bFlagSeen;
    // AdjustInstallType clears this for install types 2 to 4 and forces it to 1 for a floppy or
    // admin command line or for type 1. It then clears it again for a floppy install in floppy
    // mode 1.
    int m_bAdmin;
    // Set by AdjustInstallType when the product's install type is 4, and cleared for an admin or
    // floppy install; type 4 also sets m_bNoReboot.
    int m_bInstallTypeFour;
    int m_bCreateRsp;
    int m_bDebug;
    int m_bDmap;
    // A floppy install makes AdjustInstallType treat the product as an admin install and turn off
    // its net admin options and workspace pages.
    int m_bFloppy;
    int m_bHelp;
    int m_bLog;
    int m_bNoIcons;
    int m_bSafe;
    int m_bShortOnly;
    // With this set and a log given, VSetupProduct::ReportError writes read errors to the log
    // instead of showing a message box.
    int m_bSilent;
    int m_bUNC;
    int m_bRspFile;
    int m_bUpdate;
    int m_bVerify;
    int m_bOptionR;
    int m_bGPlus;
    int m_bUn;
    int m_bN;
    int m_bO;
    int m_bDf;
    // Either this or m_bIList makes ReadPageFlags force setup type 2 and take the residual setting
    // from the product's forced residual value, overriding the select mode.
    int m_bI;
    int m_bIList;
    // Copied into the product's own no-copy flag by AdjustInstallType.
    int m_bNoCopy;
    int m_bSPath;
    // When set, ReadProduct skips reading the Destination entry, so a missing one is then no
    // error.
    int m_bDPath;
    int m_bLang;
    int m_bMulti;
    int m_bG;
    // The level passed with every product read error; in silent mode, a level at or above the
    // log's own level also clears the product's success flag.
    int m_nLog;
    int m_bConfigure;
    int m_bReserved;
    int m_bNotSoft;
    int m_bShowComp;
    int m_bNoDest;
    int m_bBatch;
    int m_bCheck;
    int m_bClose;
    // AdjustInstallType sets this for install type 4 and never clears it.
    int m_bNoReboot;
    int m_bCreateIcon;
    int m_nUn;
    int m_nBatchMask;
    int m_nAuto;
    int m_nLogLevel;
    int m_nOem;
    CStringEx m_strRspFile;
    CStringEx m_strI;
    CStringEx m_strN;
    CStringEx m_strO;
    CStringEx m_strDf1;
    CStringEx m_strDf2;
    CStringEx m_strG;
    CStringEx m_strSPath;
    CStringEx m_strDPath;
    CStringEx m_strLang;
    CStringEx m_strUNCPath;
    CStringEx m_strCommandLine;
    CStringEx m_strShowComp;
    CStringArray m_astrI;
    CStringEx m_strKnownOptions;

private:
    bool ParseExactFlag(const CStringEx& strLower);
    bool ParsePrefixFlag(const CStringEx& strParam, const CStringEx& strLower, CStringEx& strEcho);
    void ParseValue(const CStringEx& strParam, const CStringEx& strLower);
    void ReportStrayValue(const CStringEx& strParam, const CStringEx& strLower);
    void SplitItems(const CStringEx& strValue);
};

// The command-line option set of the installer.
extern VSetupCommandLineInfo gCommandLineInfo;

#endif
