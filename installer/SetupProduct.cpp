/*
 * Reads a product data file into VSetupProduct, derives page flags, package lists and destinations
 * from it, and saves a changed copy back. ReadProduct reads values in a fixed order and stops at
 * the first missing string file, product name or destination (unless the command line gave one),
 * or at an out-of-range install type. Each such error goes through ReportError, which either shows
 * a message box or, in silent mode with a log, logs it and may clear m_bSuccess. AdjustInstallType
 * then reconciles the install type with gCommandLineInfo, changing fields on both sides. Component
 * selection and recovery marking need the manager given to SetComponentManager.
 */
#include "SetupProduct.h"

#include "Component.h"
#include "ElemFunct.h"
#include "FileUtil.h"
#include "MessageBox.h"
#include "PathUtil.h"
#include "SetupCommandLineInfo.h"
#include "SetupLog.h"
#include "SetupManager.h"
#include "ShellProbe.h"
#include "StringTable.h"
#include "Strutil.h"
#include "SystemPaths.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fnmatch.h>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace
{
const char* const kszNoStrFile = "StrFile not defined in: ";
const char* const kszNoProductName = "No product name defined in the Product data File";
const char* const kszBadInstallType = "INSTALLTYPE can only be between 0 and 3.\nChange Setup data file.";
const char* const kszNoDestination = "No PRODUCT DESTINATION PATH defined in the Product data File";

// A decimal value as strtol reads it on the 32-bit machines the product
// data files were written for: a value beyond the range of a long there
// stops at that range's end instead of wrapping.
int Decimal32(const CStringEx& str)
{
    const long lValue = std::strtol(str.c_str(), nullptr, 10);
    // Example: "5000000000" is held at INT_MAX (2147483647); text with no leading digits, empty
    // text included, gives 0.
    return lValue > INT_MAX ? INT_MAX : lValue < INT_MIN ? INT_MIN : static_cast<int>(lValue);
}

// Empties astrTo, then adds a new heap copy of each string, so the two arrays never share string
// objects.
void CopyStrings(const CStringArray& astrFrom, CStringArray& astrTo)
{
    astrTo.DeleteAll();
    for (int i = 0; i < astrFrom.count(); ++i)
        astrTo.Add(new CStringEx(*astrFrom.at(i)));
}

// The names in strDirectory that the shell pattern strName matches, in the
// order a directory listing sorts them; directories are left out.
std::vector<std::string> MatchingFiles(const CStringEx& strDirectory, const CStringEx& strName)
{
    std::vector<std::string> names;
    DIR* pDir = opendir(strDirectory.c_str());
    if (!pDir)
        return names;
    while (const dirent* pEntry = readdir(pDir))
    {
        // FNM_PERIOD keeps a leading dot from matching a wildcard, so hidden files are skipped.
        if (fnmatch(strName.c_str(), pEntry->d_name, FNM_PERIOD) != 0)
            continue;
        struct stat st;
        const std::string strPath = std::string(strDirectory.c_str()) + "/" + pEntry->d_name;
        // stat follows links, so a link to a directory is dropped too; an entry that stat cannot
        // read is kept.
        if (stat(strPath.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
            continue;
        names.emplace_back(pEntry->d_name);
    }
    closedir(pDir);
    // strcoll follows the current locale's collation, so which name FindPackagePattern takes first
    // can depend on the locale.
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return std::strcoll(a.c_str(), b.c_str()) < 0; });
    return names;
}

// Permission bits for a file made by the program: those of the file it
// replaces, else read and write for owner and group and read for others,
// less the umask.
mode_t ModeForReplacement(const CStringEx& strFile)
{
    struct stat st;
    if (stat(strFile.c_str(), &st) == 0)
        return st.st_mode & 07777;
    // The umask can only be read by setting it, so it is set to 0 and restored at once. Example: a
    // umask of 022 gives 0664 & ~022 = 0644.
    const mode_t nMask = umask(0);
    umask(nMask);
    return 0664 & ~nMask;
}
} // namespace

VSetupProduct::VSetupProduct()
    : m_nOption1(1), m_strAdminReleaseNotes(""), m_strReleaseNotes(""), m_ulSize1(640000000), m_ulSize2(720000),
      m_strOptionText1(""), m_strStringFile(""), m_strCustomCode(""), m_strProductName(""), m_strProductDisplayName(""),
      m_strSourcePath(""), m_strDestination(""), m_strOptionText2(""), m_strAdminDestination(""), m_strOptionText3(""),
      m_strProductKey(""), m_strProductKeyName(""), m_strOEMRebootKey(""), m_strShortcutFolder(""), m_strVersion(""),
      m_strDefaultLanguage(""), m_strBoxRegName(""), m_strAvailableLocale(""), m_strDefaultLocale(""),
      m_strForceLocale(""), m_strOptionText4(""), m_nOption2(0), m_strPackageManager(""), m_strLibcVersion(""),
      m_strPackageFile(""), m_nDistribution(1), m_nFloppyInstallMode(2), m_nInstallType(0), m_nInstallState(2),
      m_nSetupType(0), m_nSelectMode(2), m_bResidual(0), m_bForcedResidual(0), m_bForceReboot(0),
      m_bSelectComponents(0), m_nOption3(0), m_nOption4(0), m_bSuccess(0), m_strOptionText5(""),
      m_bDeselectInstalled(0), m_nResidualMode(2), m_nUNCPath(0), m_nOption5(1), m_nOption6(0), m_bNoDest(0),
      m_nOption7(1), m_bAddExecToSelfreg(1), m_pComponentManager(nullptr), m_nOption8(0), m_nOption9(0), m_nOption10(0),
      m_nOption11(0), m_nOption12(0), m_nOption13(0), m_bNoCopy(0), m_strFinalText(""), m_strCharset(""),
      m_strFontName(""), m_bPageWelcome(0), m_bPageLicense(0), m_bPageUser(0), m_bPageUserExtended(0),
      m_bPageInstallType(0), m_bPageComponents(0), m_bPageFilters(0), m_bPageFonts(0), m_bPageDictionary(0),
      m_bPageColorProfiles(0), m_bPageNetAdminOptions(0), m_bPageWSResidual(0), m_bPageDestination(0),
      m_bPageCompDestination(0), m_bPageShortcutFolder(0), m_bPageTempPath(0), m_bPageWorkspace(0), m_bPageDCameras(0),
      m_bShowDestination(0), m_strRegistrationProgram(""), m_strBillboardScript(""), m_strLoader(""),
      m_strProcessName("")
{
    m_strPages = "";
    std::fill(std::begin(m_adDiskSpace), std::end(m_adDiskSpace), 0.0);
    // ReadProduct overwrites this default with the FontsDestination value, even an empty one.
    m_strFontsDestination = gSystemPaths.m_astrPath[ePathHome];
    m_strProcessName = GetProcessName();
}

VSetupProduct::~VSetupProduct()
{
    m_astrAdminComponents.DeleteAll();
    m_astrSelectedComponents.DeleteAll();
    m_astrPackages.DeleteAll();
    m_astrDistros.DeleteAll();
    m_astrOptionList.DeleteAll();
}

// ---------------------------------------------------------------------------
// Small queries and list accessors

int VSetupProduct::GetInstallState() const
{
    // Example: -1 and 7 both give 3.
    return m_nInstallState >= 0 && m_nInstallState <= 2 ? m_nInstallState : 3;
}

int VSetupProduct::GetInstallStateMask() const
{
    // Each state gets a decimal digit position: 0 gives 100, 1 gives 10 and 2 gives 1; any other
    // state gives 3.
    switch (m_nInstallState)
    {
    case 0:
        return 100;
    case 1:
        return 10;
    case 2:
        return 1;
    default:
        return 3;
    }
}

CStringEx VSetupProduct::GetReleaseNotes() const
{
    // Install type 1 is the one AdjustInstallType pairs with admin mode.
    return m_nInstallType == 1 ? m_strAdminReleaseNotes : m_strReleaseNotes;
}

CStringEx VSetupProduct::GetHistoryKey() const
{
    return m_strProductName + "::" + GetStringBeforeNoCase(m_strVersion, ".");
}

// Both directions go through CopyStrings, so caller and product never share strings; GetOptionList
// discards whatever astrList held.
void VSetupProduct::SetOptionList(const CStringArray& astrList)
{
    CopyStrings(astrList, m_astrOptionList);
}

void VSetupProduct::GetOptionList(CStringArray& astrList) const
{
    CopyStrings(m_astrOptionList, astrList);
}

// ---------------------------------------------------------------------------
// Reading the product data file

CStringEx VSetupProduct::Value(LPCTSTR szSection, LPCTSTR szKey)
{
    CStringEx strValue;
    // Callers test the result with IsEmpty, so a missing key and an empty value count alike.
    m_dataProduct.GetValue(strValue, szSection, szKey);
    return strValue;
}

int VSetupProduct::DecimalValue(LPCTSTR szSection, LPCTSTR szKey)
{
    return Decimal32(Value(szSection, szKey));
}

void VSetupProduct::ReportReadError(CStringEx strMessage)
{
    ReportError(strMessage, gCommandLineInfo.m_bSilent, &gSetupLog, gCommandLineInfo.m_nLog);
}

BOOL VSetupProduct::ReadProduct(CStringEx strFile)
{
    // Cleared first so that a read which fails early leaves no page text from an earlier file.
    m_strPages = "";
    m_dataProduct.Load(strFile, FALSE);

    m_strProductKey = Value("Product", "Product Key");
    m_strOEMRebootKey = Value("Product", "OEMRebootKey");
    // The data file's loader has turned the key's backslashes into "/", so
    // either separator divides the key.
    const CStringEx strKey = ReplaceAll(m_strProductKey, "/", "\\", TRUE);
    m_strProductKeyName = GetStringBefore(GetStringAfterNoCase(strKey, "SOFTWARE\\Tavik\\"), "\\");

    m_strStringFile = Value("UI", "StrFile");
    if (m_strStringFile.IsEmpty())
    {
        ReportReadError(kszNoStrFile + strFile);
        return FALSE;
    }
    m_strCustomCode = JoinPath(gSystemPaths.m_astrPath[ePathProgramDir], Value("Product", "CustomCode"), TRUE);

    m_strProductName = Value("Product", "ProductName");
    if (m_strProductName.IsEmpty())
    {
        ReportReadError(kszNoProductName);
        return FALSE;
    }
    m_strProductDisplayName = Value("Product", "ProductDisplayName");
    if (m_strProductDisplayName.IsEmpty())
        m_strProductDisplayName = m_strProductName;

    m_strFontsDestination = Value("Product", "FontsDestination");
    m_strAdminReleaseNotes = Value("PageAbout", "AdminReleaseNotes");
    m_strReleaseNotes = Value("PageAbout", "ReleaseNotes");
    m_strRegistrationProgram = Value("Product", "Registration Program");
    m_strBillboardScript = Value("Product", "Billboard Script");
    m_strLoader = Value("Product", "Loader");
    m_strFinalText = Value("Product", "Final Text");
    m_strAvailableLocale = Value("Product", "Available Locale");
    m_strDefaultLocale = Value("Product", "Default Locale");
    m_strForceLocale = Value("Product", "Force Locale");
    m_strDefaultLanguage = Value("PageDictionary", "DefaultLanguage");
    gStringTable.m_strDefaultLanguage = m_strDefaultLanguage;
    m_strCharset = Value("UI", "Charset");
    m_strFontName = Value("UI", "FontName");

    m_bForceReboot = 0;
    // Only the exact number 1 sets these flags; 2 or "yes" leaves them clear.
    if (DecimalValue("Product", "FORCEREBOOT") == 1)
        m_bForceReboot = 1;
    CStringEx strSelfreg;
    // The default of 1 is cleared only when GetValue finds the key and its value reads as 0, which
    // non-numeric text also does.
    if (m_dataProduct.GetValue(strSelfreg, "Product", "Add Exec to Selfreg") && Decimal32(strSelfreg) == 0)
        m_bAddExecToSelfreg = 0;
    m_nInstallType = 0;
    // Residual is only ever raised here, so without a 1 it keeps its earlier value.
    if (DecimalValue("Product", "Residual") == 1)
        m_bResidual = 1;

    // A value out of range stays stored, as every value read before an error.
    m_nInstallType = DecimalValue("Product", "InstallType");
    // Type 4 passes this check; AdjustInstallType later folds 3 and 4 into 0.
    if (m_nInstallType < 0 || m_nInstallType > 4)
    {
        ReportReadError(kszBadInstallType);
        return FALSE;
    }

    // The package lists use m_nSetupType as it stands now, before ReadPageFlags may change it.
    ReadPackageLists();
    if (DecimalValue("Product", "NoDest") == 1)
        m_bNoDest = 1;
    // A destination given on the command line skips this read, so a missing Destination is then no
    // error.
    if (!gCommandLineInfo.m_bDPath && !ReadDestination())
        return FALSE;
    m_strShortcutFolder = Value("Product", "ShortcutFolder");
    ReadPageFlags();

    m_strVersion = Value("Product", "Version");
    m_strBoxRegName = Value("PageDictionary", "BoxRegName");
    m_nUNCPath = DecimalValue("PageNetAdminOptions", "UNCPath");
    return TRUE;
}

void VSetupProduct::ReadPackageLists()
{
    static const char* const aszTypes[] = {"Typical", "Complete", "Compact", "Custom"};
    m_astrPackages.DeleteAll();
    m_astrDistros.DeleteAll();
    if (m_nSetupType < 0 || m_nSetupType > 3)
        return;
    const CStringEx strType = aszTypes[m_nSetupType];
    // Example: setup type 3 reads the comma-separated CustomPackages and CustomDistros values.
    SplitString(Value("PageInstallType", (strType + "Packages").c_str()), &m_astrPackages, ',');
    SplitString(Value("PageInstallType", (strType + "Distros").c_str()), &m_astrDistros, ',');
}

BOOL VSetupProduct::ReadDestination()
{
    m_strDestination = Value("Product", "Destination");
    if (m_strDestination.IsEmpty())
    {
        ReportReadError(kszNoDestination);
        return FALSE;
    }
    // Example: "<WPF>/Suite" becomes the program files path followed by "/Suite".
    if (m_strDestination.find('<') >= 0)
        m_strDestination = ReplaceAll(m_strDestination, "<WPF>", gSystemPaths.m_astrPath[ePathProgramFiles], TRUE);
    // When CleanPath yields nothing for the destination, the destination is joined under the
    // cleaned system path.
    if (CleanPath(m_strDestination).IsEmpty())
        m_strDestination = JoinPath(CleanPath(gSystemPaths.m_astrPath[ePathSystem]), m_strDestination, TRUE);
    return TRUE;
}

int VSetupProduct::HasPage(LPCTSTR szWord) const
{
    return ContainsString(m_strPages, szWord, FALSE);
}

void VSetupProduct::ReadPageFlags()
{
    m_strPages = Value("UI", "Pages").upper();
    m_bPageWelcome = HasPage("WELCOME");
    m_bPageLicense = HasPage("LICENSE");
    m_bPageUser = 0;
    m_bPageUserExtended = 0;
    // The two user pages exclude each other: with USER listed, an Extended value of 0 picks the
    // plain page and any other number picks the extended one.
    if (HasPage("USER"))
    {
        if (DecimalValue("PageUser", "Extended") == 0)
            m_bPageUser = 1;
        else
            m_bPageUserExtended = 1;
    }
    m_bPageInstallType = HasPage("InstallType");
    m_bPageComponents = HasPage("Components");
    m_bPageFilters = HasPage("Filters");
    m_bPageFonts = HasPage("Fonts");
    m_bPageDictionary = HasPage("Dictionary");
    m_bPageColorProfiles = HasPage("ColorProfiles");
    m_bPageDCameras = HasPage("DCameras");
    m_bPageNetAdminOptions = HasPage("NetAdminOptions");
    m_bPageWorkspace = HasPage("Workspace");
    m_bPageWSResidual = HasPage("WSResidual");

    // With component selection on, the setup type follows the select mode. Any mode but 2 hides
    // the component, filter, font, dictionary, color profile and camera pages.
    if (m_bSelectComponents)
    {
        m_nSetupType = m_nSelectMode;
        if (m_nSetupType != 2)
            m_bPageComponents = m_bPageFilters = m_bPageFonts = m_bPageDictionary = m_bPageColorProfiles =
                m_bPageDCameras = 0;
    }
    // Checked after the select mode so that m_bI or m_bIList wins; the forced residual value
    // replaces any Residual of 1 read earlier.
    if (gCommandLineInfo.m_bI || gCommandLineInfo.m_bIList)
    {
        m_nSetupType = 2;
        m_bResidual = m_bForcedResidual;
    }

    m_bPageDestination = m_bShowDestination = HasPage("Destination");
    m_bPageCompDestination = HasPage("CompDestination");
    m_bPageTempPath = HasPage("TempPath");
    m_bPageShortcutFolder = HasPage("ShortcutFolder");
}

// ---------------------------------------------------------------------------
// Services

void VSetupProduct::ReportError(CStringEx strMessage, int bSilent, VSetupLog* pLog, int nLevel)
{
    // Outside silent mode, or with no log, the message box appears and m_bSuccess stays as it is.
    if (!bSilent || !pLog)
    {
        MessageBox(strMessage.c_str(), eMsgOk | eMsgIconCritical, nullptr);
        return;
    }
    pLog->WriteIfLevel(strMessage, nLevel);
    // Example: level 3 against log level 2 clears m_bSuccess; level 1 leaves it.
    if (nLevel >= pLog->GetLevel())
        m_bSuccess = 0;
}

BOOL VSetupProduct::ReadAdminComponents()
{
    m_astrAdminComponents.DeleteAll();
    const CStringEx strComponents = Value("AdminComponents", "Components");
    // A value without a comma, even an empty one, becomes a single entry.
    if (strComponents.find(',') >= 0)
        SplitString(strComponents, &m_astrAdminComponents, ',');
    else
        m_astrAdminComponents.Add(new CStringEx(strComponents));
    return TRUE;
}

void VSetupProduct::SelectAdminComponents()
{
    // Works on m_astrSelectedComponents, not the admin list; names the manager cannot find are
    // skipped.
    if (!m_pComponentManager)
        return;
    for (int i = 0; i < m_astrSelectedComponents.count(); ++i)
    {
        if (VSetupComponent* pComponent = m_pComponentManager->FindComponent(*m_astrSelectedComponents[i]))
            pComponent->SetState(eSelected);
    }
}

void VSetupProduct::SetComponentManager(VSetupManager* pManager)
{
    m_pComponentManager = pManager;
    if (pManager)
        pManager->GetRemoteSetupManager()->Attach(this, pManager);
}

CStringEx VSetupProduct::FindPackagePattern(CStringEx strDir, CStringEx strPattern)
{
    const CStringEx strPath = strDir + strPattern;
    const int nSlash = strPath.findRev('/');
    CStringEx strDirPart = nSlash < 0 ? CStringEx(".") : nSlash == 0 ? CStringEx("/") : strPath.left(nSlash);
    // Example: dir "/mnt/cd/" and pattern "pkg-*.rpm" give directory "/mnt/cd" and name
    // "pkg-*.rpm". A path whose only slash leads gives "/", and a path with no slash gives ".".
    const CStringEx strName = nSlash < 0 ? strPath : strPath.mid(nSlash + 1);

    gSetupLog.Write("ls " + strName + " 2>> " + gSetupLog.GetFileName());

    // Only a plain file-name pattern is looked up: nothing that would climb
    // into another directory or read as an option of a listing command.
    std::vector<std::string> names;
    if (!strName.IsEmpty() && strName[0] != '-' && strPattern.find('/') < 0)
        names = MatchingFiles(strDirPart, strName);

    if (names.empty())
    {
        gSetupLog.Write("ls: cannot access '" + strName + "': No such file or directory");
        m_strPackageFile = "";
    }
    else
    {
        // Only the first name in sorted order is used.
        const CStringEx strJoined = JoinPath(nSlash < 0 ? CStringEx("") : strDirPart, names.front().c_str(), TRUE);
        // An empty prefix occurs at the start: the result is the whole name.
        const int nAt = strDir.IsEmpty() ? 0 : strJoined.find(strDir);
        // The result is what follows strDir in the joined path: "/mnt/cd/pkg-1.rpm" with strDir
        // "/mnt/cd/" gives "pkg-1.rpm". If strDir is not found, the result is empty.
        m_strPackageFile = nAt < 0 ? CStringEx("") : strJoined.mid(nAt + strDir.GetLength());
        if (m_strPackageFile.isNull())
            m_strPackageFile = "";
    }
    gSetupLog.Write("--Pattern to be used :" + m_strPackageFile);
    return m_strPackageFile;
}

BOOL VSetupProduct::WriteProduct(CStringEx strFile)
{
    // These edits change m_dataProduct in memory, so they remain even if saving fails.
    m_dataProduct.SetValue("Product", "InstallType", "2", TRUE);
    // Residual mode 0 writes 1, modes 1 and 2 write 0, and other modes leave the key alone. Modes
    // 0 and 1 also drop WSRESIDUAL from the pages.
    if (m_nResidualMode == 0)
        m_dataProduct.SetValue("Product", "Residual", "1", TRUE);
    else if (m_nResidualMode == 1 || m_nResidualMode == 2)
        m_dataProduct.SetValue("Product", "Residual", "0", TRUE);
    if (m_nResidualMode == 0 || m_nResidualMode == 1)
        m_dataProduct.SetValue("UI", "Pages", ReplaceAll(Value("UI", "Pages").upper(), "WSRESIDUAL", "", TRUE), TRUE);
    m_dataProduct.SetValue("PageDictionary", "DefaultLanguage", m_strDefaultLanguage, TRUE);

    // The file is written beside its place and renamed over it, so a link
    // planted at the name is replaced, never written through.
    const CStringEx strTemp = MakeTempFileNextTo(strFile);
    if (strTemp.IsEmpty())
        return FALSE;
    const mode_t nMode = ModeForReplacement(strFile);
    // The steps stop at the first failure, which removes the temporary file and leaves the
    // original in place.
    if (!m_dataProduct.SaveAs(strTemp) || chmod(strTemp.c_str(), nMode) != 0 ||
        std::rename(strTemp.c_str(), strFile.c_str()) != 0)
    {
        std::remove(strTemp.c_str());
        return FALSE;
    }
    // The data's header names the new file only after a successful rename.
    m_dataProduct.GetHeader()->m_strDataFileName = strFile;
    return TRUE;
}

BOOL VSetupProduct::AdjustInstallType()
{
    VSetupCommandLineInfo& options = gCommandLineInfo;
    // Install types 2 to 4 always drop admin mode, even with a floppy or admin command line.
    if (m_nInstallType >= 2 && m_nInstallType <= 4)
        options.m_bAdmin = 0;
    else if (options.m_bFloppy || options.m_bAdmin || m_nInstallType == 1)
    {
        m_nInstallType = 1;
        options.m_bAdmin = 1;
        options.m_bInstallTypeFour = 0;
        m_bResidual = m_bPageShortcutFolder = m_bPageTempPath = m_bForceReboot = 0;
        if (options.m_bFloppy)
        {
            m_bPageNetAdminOptions = m_bPageWorkspace = 0;
            if (m_nFloppyInstallMode == 1)
            {
                // Floppy mode 1 returns to type 0 without admin, but the pages turned off above
                // stay off.
                m_nInstallType = 0;
                options.m_bAdmin = 0;
            }
        }
    }
    // Type 4 sets its flags before being folded to 0 below, so it ends as type 0 with type-four
    // and no-reboot set.
    if (m_nInstallType == 4)
    {
        options.m_bInstallTypeFour = 1;
        options.m_bNoReboot = 1;
    }
    if (m_nInstallType == 3 || m_nInstallType == 4)
        m_nInstallType = 0;
    if (m_nInstallType == 1)
    {
        // Only an admin install gets an admin destination; one that CleanPath reduces to nothing
        // goes under the cleaned library path.
        m_strAdminDestination = m_strDestination;
        if (CleanPath(m_strAdminDestination).IsEmpty())
            m_strAdminDestination = JoinPath(CleanPath(gSystemPaths.m_astrPath[ePathLib]), m_strAdminDestination, TRUE);
    }
    m_bNoCopy = options.m_bNoCopy;
    return TRUE;
}

BOOL VSetupProduct::MarkRecoveryElements()
{
    CStringArray astrLines;
    // Fails when GetSection fails or no manager is set. Each line is looked up as a file element,
    // and unknown ones are skipped.
    if (!m_dataRecover.GetSection("RecoveryElements", astrLines, TRUE))
        return FALSE;
    if (!m_pComponentManager)
        return FALSE;
    for (int i = 0; i < astrLines.count(); ++i)
    {
        if (VSetupElement* pElement = m_pComponentManager->FindElement(*astrLines[i], eFile))
            pElement->m_bRecover = 1;
    }
    return TRUE;
}
