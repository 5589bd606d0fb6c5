// VSetupProduct: the product description. It holds the product data file
// (Setup/project.tsw) as loaded, the product's own keys read from it, the
// page switches of the wizard, the package list of the chosen setup type
// with one distribution mask per package, and the values that start-up, the
// distribution dialog and the pages store in it.
#ifndef SETUPPRODUCT_H
#define SETUPPRODUCT_H

#include "SetupProductData.h"
#include "SetupRecoverData.h"
#include "SetupTypes.h"
#include "StringEx.h"

class VSetupLog;
class VSetupManager;

class VSetupProduct
{
public:
    VSetupProduct();
    // The description owns its strings and data files: it is never copied.
    VSetupProduct(const VSetupProduct&) = delete;
    VSetupProduct& operator=(const VSetupProduct&) = delete;
    virtual ~VSetupProduct();

    // Reading the product data file.
    BOOL ReadProduct(CStringEx strFile);

    // Services.
    void ReportError(CStringEx strMessage, int bSilent, VSetupLog* pLog, int nLevel);
    BOOL ReadAdminComponents();
    void SelectAdminComponents();
    void SetComponentManager(VSetupManager* pManager);
    CStringEx FindPackagePattern(CStringEx strDir, CStringEx strPattern);
    BOOL WriteProduct(CStringEx strFile);
    BOOL AdjustInstallType();
    BOOL MarkRecoveryElements();

    // Small queries.
    int GetInstallState() const;
    int GetInstallStateMask() const;
    CStringEx GetReleaseNotes() const;
    CStringEx GetHistoryKey() const;
    BOOL ValidateProduct() const { return TRUE; }

    // Accessors.
    void SetDistribution(int n) { m_nDistribution = n; }
    int GetDistribution() const { return m_nDistribution; }
    void SetLibcVersion(CStringEx str) { m_strLibcVersion = str; }
    CStringEx GetLibcVersion() const { return m_strLibcVersion; }
    void SetPackageManager(CStringEx str) { m_strPackageManager = str; }
    CStringEx GetPackageManager() const { return m_strPackageManager; }
    int GetAddExecToSelfreg() const { return m_bAddExecToSelfreg; }
    int GetNoDest() const { return m_bNoDest; }
    void SetResidualMode(int n) { m_nResidualMode = n; }
    int GetResidualMode() const { return m_nResidualMode; }
    void SetUNCPath(int n) { m_nUNCPath = n; }
    int GetUNCPath() const { return m_nUNCPath; }
    void SetBoxRegName(CStringEx str) { m_strBoxRegName = str; }
    CStringEx GetBoxRegName() const { return m_strBoxRegName; }
    void SetDefaultLanguage(CStringEx str) { m_strDefaultLanguage = str; }
    CStringEx GetDefaultLanguage() const { return m_strDefaultLanguage; }
    CStringEx GetVersion() const { return m_strVersion; }
    void SetDeselectInstalled(int b) { m_bDeselectInstalled = b; }
    int GetDeselectInstalled() const { return m_bDeselectInstalled; }
    void SetSuccess(int b) { m_bSuccess = b; }
    int GetSuccess() const { return m_bSuccess; }
    void SetSelectComponents(int b) { m_bSelectComponents = b; }
    int GetSelectComponents() const { return m_bSelectComponents; }
    void SetForceReboot(int b) { m_bForceReboot = b; }
    int GetForceReboot() const { return m_bForceReboot; }
    void SetResidual(int b) { m_bResidual = b; }
    int GetResidual() const { return m_bResidual; }
    int GetForcedResidual() const { return m_bForcedResidual; }
    void SetSelectMode(int n) { m_nSelectMode = n; }
    int GetSelectMode() const { return m_nSelectMode; }
    void SetSetupType(int n) { m_nSetupType = n; }
    int GetSetupType() const { return m_nSetupType; }
    void SetInstallState(int n) { m_nInstallState = n; }
    int GetInstallStateValue() const { return m_nInstallState; }
    void SetInstallType(int n) { m_nInstallType = n; }
    int GetInstallType() const { return m_nInstallType; }
    void SetFloppyInstallMode(int n) { m_nFloppyInstallMode = n; }
    int GetFloppyInstallMode() const { return m_nFloppyInstallMode; }
    void SetShortcutFolder(CStringEx str) { m_strShortcutFolder = str; }
    CStringEx GetShortcutFolder() const { return m_strShortcutFolder; }
    void SetProductKeyName(CStringEx str) { m_strProductKeyName = str; }
    CStringEx GetProductKeyName() const { return m_strProductKeyName; }
    void SetProductKey(CStringEx str) { m_strProductKey = str; }
    CStringEx GetProductKey() const { return m_strProductKey; }
    void SetFontsDestination(CStringEx str) { m_strFontsDestination = str; }
    CStringEx GetFontsDestination() const { return m_strFontsDestination; }
    void SetAdminDestination(CStringEx str) { m_strAdminDestination = str; }
    CStringEx GetAdminDestination() const { return m_strAdminDestination; }
    void SetDestination(CStringEx str) { m_strDestination = str; }
    CStringEx GetDestination() const { return m_strDestination; }
    void SetSourcePath(CStringEx str) { m_strSourcePath = str; }
    CStringEx GetSourcePath() const { return m_strSourcePath; }
    void SetProductDisplayName(CStringEx str) { m_strProductDisplayName = str; }
    CStringEx GetProductDisplayName() const { return m_strProductDisplayName; }
    void SetProductName(CStringEx str) { m_strProductName = str; }
    CStringEx GetProductName() const { return m_strProductName; }
    CStringEx GetCustomCode() const { return m_strCustomCode; }
    CStringEx GetStringFile() const { return m_strStringFile; }
    VSetupManager* GetComponentManager() const { return m_pComponentManager; }
    // The setter keeps copies of the given strings; the getter empties the
    // caller's list and fills it with copies of the held ones.
    void SetOptionList(const CStringArray& astrList);
    void GetOptionList(CStringArray& astrList) const;

    void SetOption1(int n) { m_nOption1 = n; }
    int GetOption1() const { return m_nOption1; }
    void SetOption2(int n) { m_nOption2 = n; }
    int GetOption2() const { return m_nOption2; }
    void SetOption3(int n) { m_nOption3 = n; }
    int GetOption3() const { return m_nOption3; }
    void SetOption4(int n) { m_nOption4 = n; }
    int GetOption4() const { return m_nOption4; }
    void SetOption5(int n) { m_nOption5 = n; }
    int GetOption5() const { return m_nOption5; }
    void SetOption6(int n) { m_nOption6 = n; }
    int GetOption6() const { return m_nOption6; }
    void SetOption7(int n) { m_nOption7 = n; }
    int GetOption7() const { return m_nOption7; }
    void SetOption8(int n) { m_nOption8 = n; }
    int GetOption8() const { return m_nOption8; }
    void SetOption9(int n) { m_nOption9 = n; }
    int GetOption9() const { return m_nOption9; }
    void SetOption10(int n) { m_nOption10 = n; }
    int GetOption10() const { return m_nOption10; }
    void SetOption11(int n) { m_nOption11 = n; }
    int GetOption11() const { return m_nOption11; }
    void SetOption12(int n) { m_nOption12 = n; }
    int GetOption12() const { return m_nOption12; }
    void SetOption13(int n) { m_nOption13 = n; }
    int GetOption13() const { return m_nOption13; }
    CStringEx GetOptionText1() const { return m_strOptionText1; }
    void SetOptionText2(CStringEx str) { m_strOptionText2 = str; }
    CStringEx GetOptionText2() const { return m_strOptionText2; }
    void SetOptionText3(CStringEx str) { m_strOptionText3 = str; }
    CStringEx GetOptionText3() const { return m_strOptionText3; }
    void SetOptionText4(CStringEx str) { m_strOptionText4 = str; }
    CStringEx GetOptionText4() const { return m_strOptionText4; }
    void SetOptionText5(CStringEx str) { m_strOptionText5 = str; }
    CStringEx GetOptionText5() const { return m_strOptionText5; }

    double m_adDiskSpace[6];
    CStringArray m_astrAdminComponents;
    CStringArray m_astrSelectedComponents;
    CStringArray m_astrPackages;
    CStringArray m_astrDistros;
    CStringEx m_strPages;
    VSetupProductData m_dataProduct;
    VSetupRecoverData m_dataRecover;
    int m_nOption1;
    CStringEx m_strAdminReleaseNotes;
    CStringEx m_strReleaseNotes;
    unsigned long m_ulSize1;
    unsigned long m_ulSize2;
    CStringEx m_strOptionText1;
    CStringEx m_strStringFile;
    CStringEx m_strCustomCode;
    CStringEx m_strProductName;
    CStringEx m_strProductDisplayName;
    CStringEx m_strSourcePath;
    CStringEx m_strDestination;
    CStringEx m_strOptionText2;
    CStringEx m_strAdminDestination;
    CStringEx m_strOptionText3;
    CStringArray m_astrOptionList;
    CStringEx m_strFontsDestination;
    CStringEx m_strProductKey;
    CStringEx m_strProductKeyName;
    CStringEx m_strOEMRebootKey;
    CStringEx m_strShortcutFolder;
    CStringEx m_strVersion;
    CStringEx m_strDefaultLanguage;
    CStringEx m_strBoxRegName;
    CStringEx m_strAvailableLocale;
    CStringEx m_strDefaultLocale;
    CStringEx m_strForceLocale;
    CStringEx m_strOptionText4;
    int m_nOption2;
    CStringEx m_strPackageManager;
    CStringEx m_strLibcVersion;
    CStringEx m_strPackageFile;
    int m_nDistribution;
    int m_nFloppyInstallMode;
    int m_nInstallType;
    int m_nInstallState;
    int m_nSetupType;
    int m_nSelectMode;
    int m_bResidual;
    int m_bForcedResidual;
    int m_bForceReboot;
    int m_bSelectComponents;
    int m_nOption3;
    int m_nOption4;
    int m_bSuccess;
    CStringEx m_strOptionText5;
    int m_bDeselectInstalled;
    int m_nResidualMode;
    int m_nUNCPath;
    int m_nOption5;
    int m_nOption6;
    int m_bNoDest;
    int m_nOption7;
    int m_bAddExecToSelfreg;
    VSetupManager* m_pComponentManager;
    int m_nOption8;
    int m_nOption9;
    int m_nOption10;
    int m_nOption11;
    int m_nOption12;
    int m_nOption13;
    int m_bNoCopy;
    CStringEx m_strFinalText;
    CStringEx m_strCharset;
    CStringEx m_strFontName;
    int m_bPageWelcome;
    int m_bPageLicense;
    int m_bPageUser;
    int m_bPageUserExtended;
    int m_bPageInstallType;
    int m_bPageComponents;
    int m_bPageFilters;
    int m_bPageFonts;
    int m_bPageDictionary;
    int m_bPageColorProfiles;
    int m_bPageNetAdminOptions;
    int m_bPageWSResidual;
    int m_bPageDestination;
    int m_bPageCompDestination;
    int m_bPageShortcutFolder;
    int m_bPageTempPath;
    int m_bPageWorkspace;
    int m_bPageDCameras;
    int m_bShowDestination;
    CStringEx m_strRegistrationProgram;
    CStringEx m_strBillboardScript;
    CStringEx m_strLoader;
    CStringEx m_strProcessName;

private:
    // Reads one key of the product data file; "" when it is missing.
    CStringEx Value(LPCTSTR szSection, LPCTSTR szKey);
    // The key's value as a decimal number, as strtol reads it into a 32-bit
    // long.
    int DecimalValue(LPCTSTR szSection, LPCTSTR szKey);
    // Reports a reading error the way start-up reports its errors.
    void ReportReadError(CStringEx strMessage);
    void ReadPackageLists();
    BOOL ReadDestination();
    void ReadPageFlags();
    int HasPage(LPCTSTR szWord) const;
};

#endif
