/*
 * Hands every argument to DistroSelData, which builds and runs the dialog.
 */
#include "DistroSel.h"

DistroSel::DistroSel(VSetupProduct* pProduct, QWidget* parent, const char* name, CStringEx strEtcDir)
    : DistroSelData(pProduct, parent, name, strEtcDir)
{
}
