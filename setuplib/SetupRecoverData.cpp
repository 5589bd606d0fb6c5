/*
 * Gives a recovery data object its list of section names by pointing the inherited section pointer
 * at a fixed table that ends in a null pointer. The list repeats the product sections up to
 * "BOXID". It then adds "RecoveryElements" and the "...Selected" sections before ending with
 * "Strings".
 */
#include "SetupRecoverData.h"

// No count is stored anywhere, so the nullptr must stay the last entry. "PageUser" appears twice
// in a row here as well.
const char* const gaszRecoverSections[] = {"Product",
                                           "UI",
                                           "BACKGROUND",
                                           "AdminComponents",
                                           "SystemRequirements",
                                           "PageComponents",
                                           "PageColorProfiles",
                                           "PageDigitalCameras",
                                           "PageDestination",
                                           "PageFilters",
                                           "PageFonts",
                                           "PageDictionary",
                                           "PageLicense",
                                           "PageNetAdminOptions",
                                           "PageInstallType",
                                           "PageReady",
                                           "PageRecover",
                                           "PageWorkspace",
                                           "PageShortcutFolder",
                                           "PageTempFolder",
                                           "PageUser",
                                           "PageUser",
                                           "PageAbout",
                                           "PageWSResidual",
                                           "BOXID",
                                           "RecoveryElements",
                                           "ComponentsSelected",
                                           "FiltersSelected",
                                           "DictionarySelected",
                                           "FontsSelected",
                                           "CProfilesSelected",
                                           "TempDrivesSelected",
                                           "DCamerasSelected",
                                           "WorkspaceProfilesSelected",
                                           "Strings",
                                           nullptr};

VSetupRecoverData::VSetupRecoverData()
{
    // Static storage keeps this table alive as long as the object, so storing the bare pointer is
    // enough.
    m_paszSections = gaszRecoverSections;
}

// The object owns nothing from the table, so the default destructor is enough.
VSetupRecoverData::~VSetupRecoverData() = default;
