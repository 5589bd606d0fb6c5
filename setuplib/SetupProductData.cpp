/*
 * Gives a product data object its list of section names by pointing the inherited section pointer
 * at a fixed table that ends in a null pointer. This happens once, at construction.
 */
#include "SetupProductData.h"

// Nothing stores a count, so a reader can only find the end of the list through its null pointer,
// and the nullptr must stay last. "PageUser" is listed twice in a row, and a walk through the list
// meets it twice.
const char* const gaszProductSections[] = {"Product",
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
                                           "Strings",
                                           nullptr};

VSetupProductData::VSetupProductData()
{
    // The table has static storage, so the stored pointer stays valid for the whole life of the
    // object and no copy of the names is made.
    m_paszSections = gaszProductSections;
}

// Nothing to release, since the object does not own the section table.
VSetupProductData::~VSetupProductData() = default;
