/*
 * Turns installer command-line arguments, fed one at a time through ParseArgument, into option
 * fields and an echoed copy of the command line. A flag argument is first matched as a whole word
 * by ParseExactFlag, then by its start by ParsePrefixFlag. A bare argument goes to ParseValue,
 * which reads it according to the most recent flag. That flag sits in one static shared by every
 * instance, so ResetParser should run before a new command line, and arguments must arrive in
 * order. The get and is methods then read the results.
 */
#include "SetupCommandLineInfo.h"

#include "Strutil.h"

#include <climits>
#include <cstdlib>

namespace
{
// The most recent flag argument in lower case; shared by every option set,
// as the value arguments that follow a flag belong to it.
CStringEx& LastFlag()
{
    // A function-local static, built on its first call and kept until exit.
    static CStringEx strLastFlag;
    return strLastFlag;
}

// A decimal value: leading blanks and a sign, then digits up to the first
// other character; 0 when there are none. A number beyond the range of a
// 32-bit long stops at that range's end, as the option values always have.
int DecimalValue(const CStringEx& str)
{
    // Example: "12abc" gives 12 and "abc" gives 0. Where long is 64 bits, "99999999999" gives
    // INT_MAX.
    const long lValue = std::strtol(str.c_str(), nullptr, 10);
    return lValue > INT_MAX ? INT_MAX : lValue < INT_MIN ? INT_MIN : static_cast<int>(lValue);
}

// The text after the first "=", or "" when there is none.
CStringEx ValueAfterEquals(const CStringEx& str)
{
    const int nEquals = str.find('=');
    // Example: "n=abc" gives "abc". A null result from mid, as for "n=", becomes an empty,
    // non-null string.
    const CStringEx strValue = nEquals < 0 ? CStringEx() : str.mid(nEquals + 1);
    return strValue.isNull() ? CStringEx("") : strValue;
}

// A backslash after a drive letter and colon when the path goes on without one.
void ApplyDriveRule(CStringEx& str)
{
    // Example: "c:dir" becomes "c:\dir". "c:" and "c:\dir" are left unchanged.
    if (str.GetLength() > 2 && str[1] == ':' && str[2] != '\\')
        str.insert(2, '\\');
}

// The text ends in one backslash, or two when it ended in two.
void ApplyBackslashRule(CStringEx& str)
{
    str = RemoveTrailing(str, "\\");
    str += '\\';
}

// Example: Quoted("n=", "My Name") gives n="My Name", the form used for the echoed command line.
CStringEx Quoted(LPCTSTR szPrefix, const CStringEx& str)
{
    return CStringEx(szPrefix) + "\"" + str + "\"";
}

// The match is case-sensitive, so callers pass lower-cased text and lower-case prefixes.
bool HasPrefix(const CStringEx& strLower, LPCTSTR szPrefix)
{
    return strLower.qstring().startsWith(QLatin1String(szPrefix));
}
} // namespace

// m_nLog, m_bNotSoft and m_bCheck start at 1, so only the nolog, soft and nocheck flags clear
// them. m_nLogLevel starts at 2.
VSetupCommandLineInfo::VSetupCommandLineInfo()
    : QObject(nullptr), m_bFlagSeen(0), m_bAdmin(0), m_bInstallTypeFour(0), m_bCreateRsp(0), m_bDebug(0), m_bDmap(0),
      m_bFloppy(0), m_bHelp(0), m_bLog(0), m_bNoIcons(0), m_bSafe(0), m_bShortOnly(0), m_bSilent(0), m_bUNC(0),
      m_bRspFile(0), m_bUpdate(0), m_bVerify(0), m_bOptionR(0), m_bGPlus(0), m_bUn(0), m_bN(0), m_bO(0), m_bDf(0),
      m_bI(0), m_bIList(0), m_bNoCopy(0), m_bSPath(0), m_bDPath(0), m_bLang(0), m_bMulti(0), m_bG(0), m_nLog(1),
      m_bConfigure(0), m_bReserved(0), m_bNotSoft(1), m_bShowComp(0), m_bNoDest(0), m_bBatch(0), m_bCheck(1),
      m_bClose(0), m_bNoReboot(0), m_bCreateIcon(0), m_nUn(0), m_nBatchMask(0), m_nAuto(0), m_nLogLevel(2), m_nOem(0),
      m_strRspFile(""), m_strI(""), m_strN(""), m_strO(""), m_strDf1(""), m_strDf2(""), m_strG(""), m_strSPath(),
      m_strDPath(), m_strLang(), m_strUNCPath(), m_strCommandLine(""), m_strShowComp("")
{
    // ReportStrayValue uses this comma-separated list to tell a known option typed without its /
    // or - from an unknown word.
    m_strKnownOptions = CStringEx("admin,net,debug,dmap,floppy,fromfloppy,noicons,safe,shortonly,silent,log,nolog,"
                                  "nocopy,creatersp,rspfile,soft,un,update") +
                        ",verify,multi,configure,?,h,help,g,g+,i,ilist,n,o,df,unc,spath,dpath,lang,showcomp,nodest,"
                        "batch,createicon";
}

VSetupCommandLineInfo::~VSetupCommandLineInfo()
{
    // m_astrI holds the strings that SplitItems creates with new, and they are handed to DeleteAll
    // here.
    m_astrI.DeleteAll();
}

void VSetupCommandLineInfo::ResetParser()
{
    // Without this, the first bare value of a new command line would be read against the last flag
    // of the previous one.
    LastFlag() = CStringEx();
}

void VSetupCommandLineInfo::ParseArgument(const char* szParam, int bFlag, int bLast)
{
    // A null argument is parsed as an empty one.
    const CStringEx strParam(szParam ? szParam : "");
    const CStringEx strLower = strParam.lower();
    CStringEx strEcho = strParam;

    if (bFlag)
    {
        m_strCommandLine += "/";
        if (!ParseExactFlag(strLower) && !ParsePrefixFlag(strParam, strLower, strEcho))
            reportError("Invalid Command Line Parameter: %1", strParam.c_str());
        // This is set even when the flag is rejected, so "/oem 5" still stores 5 in m_nOem. The
        // whole lowered text is kept, so after "/n=x" the last flag is "n=x", not "n".
        LastFlag() = strLower;
        m_bFlagSeen = 1;
    }
    else
        ParseValue(strParam, strLower);

    // The echo keeps the argument's own case, except where ParsePrefixFlag replaced it with a
    // quoted form.
    m_strCommandLine += strEcho;
    if (!bLast)
        m_strCommandLine += " ";
}

// Some flags set several fields: creatersp also sets nocopy, configure also sets silent, and
// createicon also sets creatersp and nocopy.
bool VSetupCommandLineInfo::ParseExactFlag(const CStringEx& strLower)
{
    const QString& str = strLower.qstring();
    if (str == "admin" || str == "net")
        m_bAdmin = 1;
    else if (str == "debug")
        m_bDebug = 1;
    else if (str == "dmap")
        m_bDmap = 1;
    else if (str == "floppy" || str == "fromfloppy")
        m_bFloppy = 1;
    else if (str == "noicons")
        m_bNoIcons = 1;
    else if (str == "safe")
        m_bSafe = 1;
    else if (str == "shortonly")
        m_bShortOnly = 1;
    else if (str == "silent")
        m_bSilent = 1;
    else if (str == "log")
        m_bLog = 1;
    else if (str == "nolog")
        m_nLog = 0;
    else if (str == "nocopy")
        m_bNoCopy = 1;
    else if (str == "creatersp")
        m_bCreateRsp = m_bNoCopy = 1;
    else if (str == "rspfile")
        m_bRspFile = 1;
    else if (str == "soft")
        m_bNotSoft = 0;
    else if (str == "un")
        m_bUn = 1;
    else if (str == "update")
        m_bUpdate = 1;
    else if (str == "verify")
        m_bVerify = 1;
    else if (str == "multi")
        m_bMulti = 1;
    else if (str == "configure")
        m_bConfigure = m_bSilent = 1;
    else if (str == "?" || str == "h" || str == "help")
        m_bHelp = 1;
    else if (str == "g")
        ; // only becomes the last flag
    else if (str == "showcomp")
        m_bShowComp = 1;
    else if (str == "nodest")
        m_bNoDest = 1;
    else if (str == "batch")
        m_bBatch = 1;
    else if (str == "nocheck")
        m_bCheck = 0;
    else if (str == "close")
        m_bClose = 1;
    else if (str == "noreboot")
        m_bNoReboot = 1;
    else if (str == "createicon")
        m_bCreateIcon = m_bCreateRsp = m_bNoCopy = 1;
    else
        return false;
    // A false return sends the flag on to ParsePrefixFlag.
    return true;
}

// strValue comes from the original text, so most values keep their case. ilist, df and lang read
// the lowered text instead. "setup=" is accepted and ignored.
bool VSetupCommandLineInfo::ParsePrefixFlag(const CStringEx& strParam, const CStringEx& strLower, CStringEx& strEcho)
{
    CStringEx strValue = ValueAfterEquals(strParam);
    if (HasPrefix(strLower, "i="))
    {
        // "i=a" stores a single item. "i=a,b" fills the item list instead.
        if (strValue.find(',') < 0)
        {
            m_strI = strValue;
            m_bI = 1;
        }
        else
        {
            SplitItems(strValue);
            m_bIList = 1;
        }
    }
    else if (HasPrefix(strLower, "ilist="))
    {
        m_strDf2 = ValueAfterEquals(strLower);
        m_bIList = 1;
    }
    else if (HasPrefix(strLower, "creatersp="))
    {
        // fixTrailingQuote also rewrites strValue in place.
        m_strRspFile = fixTrailingQuote(strValue);
        ApplyDriveRule(m_strRspFile);
        m_bCreateRsp = m_bNoCopy = 1;
    }
    else if (HasPrefix(strLower, "n="))
    {
        m_strN = strValue;
        m_bN = 1;
        strEcho = Quoted("n=", m_strN);
    }
    else if (HasPrefix(strLower, "o="))
    {
        m_strO = strValue;
        m_bO = 1;
        strEcho = Quoted("o=", m_strO);
    }
    else if (HasPrefix(strLower, "rspfile="))
    {
        m_strRspFile = fixTrailingQuote(strValue);
        ApplyDriveRule(m_strRspFile);
        m_bRspFile = 1;
        strEcho = Quoted("rspfile=", m_strRspFile);
    }
    else if (HasPrefix(strLower, "df="))
    {
        // For "df=A,B" the list is "a,b", split on its commas into the first and second tokens.
        const CStringEx strList = ValueAfterEquals(strLower);
        m_strDf1 = GetToken(strList, ",", 1);
        m_strDf2 = GetToken(strList, ",", 2);
        m_bDf = 1;
        strEcho = Quoted("df=", strList);
    }
    else if (HasPrefix(strLower, "unc"))
    {
        m_bUNC = 1;
        // A bare "/unc" sets m_bUNC without a path.
        if (strLower.find('=') >= 0)
        {
            m_strUNCPath = fixTrailingQuote(strValue);
            ApplyBackslashRule(m_strUNCPath);
        }
    }
    else if (HasPrefix(strLower, "spath="))
    {
        m_strSPath = fixTrailingQuote(strValue);
        // The echo is taken before the trailing-backslash rule, so it shows the path as typed.
        strEcho = Quoted("spath=", m_strSPath);
        ApplyBackslashRule(m_strSPath);
        m_bSPath = 1;
    }
    else if (HasPrefix(strLower, "dpath="))
    {
        m_strDPath = fixTrailingQuote(strValue);
        strEcho = Quoted("dpath=", m_strDPath);
        ApplyBackslashRule(m_strDPath);
        m_bDPath = 1;
    }
    else if (HasPrefix(strLower, "lang="))
    {
        // Example: "lang=en" stores "EN".
        m_strLang = ValueAfterEquals(strLower).upper();
        m_bLang = 1;
    }
    else if (HasPrefix(strLower, "g=") || HasPrefix(strLower, "g+="))
    {
        m_bG = 1;
        m_strG = fixTrailingQuote(strValue);
        // The second character is '+' only for the "g+=" form, and case does not affect it.
        if (strParam[1] == '+')
            m_bGPlus = 1;
    }
    else if (strLower == "g+")
        m_bGPlus = 1;
    else if (HasPrefix(strLower, "showcomp="))
    {
        m_strShowComp = fixTrailingQuote(strValue);
        ApplyDriveRule(m_strShowComp);
        m_bShowComp = 1;
    }
    else if (!HasPrefix(strLower, "setup="))
        return false;
    return true;
}

void VSetupCommandLineInfo::SplitItems(const CStringEx& strValue)
{
    CStringEx strRest = strValue;
    int nComma;
    while ((nComma = strRest.find(',')) >= 0)
    {
        const CStringEx strItem = strRest.left(nComma);
        // An empty item between two commas is stored as "", not as a null string.
        m_astrI.Add(new CStringEx(strItem.isNull() ? CStringEx("") : strItem));
        strRest = strRest.mid(nComma + 1);
    }
    // Example: "a,,b," adds "a", "" and "b". The empty text after the final comma is not added.
    if (!strRest.IsEmpty())
        m_astrI.Add(new CStringEx(strRest));
}

void VSetupCommandLineInfo::ParseValue(const CStringEx& strParam, const CStringEx& strLower)
{
    const QString& strFlag = LastFlag().qstring();
    if (strFlag == "oem")
        m_nOem = DecimalValue(strParam);
    else if (strFlag == "batch")
    {
        // Example: "/batch 0 2" adds 1 and 4, giving a mask of 5. A value outside 0 to 3 clears
        // m_bBatch.
        const int n = DecimalValue(strParam);
        if (n >= 0 && n <= 3)
            m_nBatchMask += 1 << n;
        else
            m_bBatch = 0;
    }
    else if (strFlag == "auto")
        m_nAuto = DecimalValue(strParam);
    else if (strFlag == "loglevel")
        m_nLogLevel = DecimalValue(strParam);
    else if (strFlag == "un")
        m_nUn = DecimalValue(strParam);
    else if (strFlag == "n")
        m_strN = strLower;
    else if (strFlag == "o")
        m_strO = strLower;
    else if (strFlag == "update" || strFlag == "verify")
    {
        // Only "r", in any case, after /update or /verify sets m_bOptionR.
        if (strLower == "r")
            m_bOptionR = 1;
    }
    else
        ReportStrayValue(strParam, strLower);
}

void VSetupCommandLineInfo::ReportStrayValue(const CStringEx& strParam, const CStringEx& strLower)
{
    const int nEquals = strLower.find('=');
    // Only the part before the first "=" is looked up. When "=" comes first, the whole text is
    // used.
    const CStringEx strName = nEquals > 0 ? strLower.left(nEquals) : strLower;
    if (ContainsString(m_strKnownOptions, strName, 0))
        reportError("You forgot to put / or - in front of your Command:(%1)\n it will not be executed.",
                    strParam.c_str());
    else
        reportError("Invalid Command Line Parameter: %1", strParam.c_str());
}

CStringEx VSetupCommandLineInfo::fixTrailingQuote(CStringEx& str)
{
    // A final quote is replaced by two backslash characters. For example, abc" becomes abc\\. The
    // string is changed in place and a copy is returned.
    if (!str.IsEmpty() && str[str.GetLength() - 1] == '"')
        str.replace(str.GetLength() - 1, 1, "\\\\");
    return str;
}

int VSetupCommandLineInfo::hasLongPathComponent(const CStringEx& strPath)
{
    const CStringEx strTrimmed = TrimString(strPath);
    // The loop stops at the first empty token, so nothing after an empty segment, such as the one
    // between two adjacent backslashes, is checked.
    for (int nToken = 1;; ++nToken)
    {
        const CStringEx strToken = GetToken(strTrimmed, "\\", nToken);
        if (strToken.IsEmpty())
            return 0;
        // Example: "abc\defghijkl" returns 1, because its second token has nine characters.
        if (strToken.find(' ') >= 0 || strToken.GetLength() > 8)
            return 1;
    }
}

int VSetupCommandLineInfo::getItemList(CStringArray& astrOut) const
{
    // The caller receives new copies and keeps its existing entries. The count returned is the
    // number of stored items, not the size of astrOut.
    for (int i = 0; i < m_astrI.count(); ++i)
        astrOut.Add(new CStringEx(*m_astrI[i]));
    return m_astrI.count();
}

void VSetupCommandLineInfo::reportError(CStringEx strMessage, const char* szParam)
{
    Q_UNUSED(strMessage);
    Q_UNUSED(szParam);
}

int VSetupCommandLineInfo::isBatchBit(int n) const
{
    if (n < 0 || n > 31)
        return 0;
    // Using an unsigned shift keeps bit 31 from sign-extending. Example: a mask of 5 gives 1 for
    // bits 0 and 2.
    return (static_cast<unsigned>(m_nBatchMask) >> n) & 1;
}

int VSetupCommandLineInfo::getUn(int& nUn) const
{
    // nUn is written only when /un was given. Otherwise the caller's value stays as it was.
    if (m_bUn)
        nUn = m_nUn;
    return m_bUn;
}

int VSetupCommandLineInfo::getUpdate(int* pnR) const
{
    // A null pnR is allowed, and then only the flag is returned.
    if (m_bUpdate && pnR)
        *pnR = m_bOptionR;
    return m_bUpdate;
}

int VSetupCommandLineInfo::getVerify(int& nR) const
{
    if (m_bVerify)
        nR = m_bOptionR;
    return m_bVerify;
}

int VSetupCommandLineInfo::getG(int& bPlus, CStringEx& strG) const
{
    // A bare "/g+" sets m_bGPlus but not m_bG, so this returns 0 and leaves both outputs
    // untouched.
    if (m_bG)
    {
        bPlus = m_bGPlus;
        strG = m_strG;
    }
    return m_bG;
}
