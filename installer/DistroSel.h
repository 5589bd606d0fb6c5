// DistroSel: the distribution selection dialog that start-up runs before
// the wizard opens. All of its work is done by its base.
#ifndef DISTROSEL_H
#define DISTROSEL_H

#include "DistroSelData.h"

class DistroSel : public DistroSelData
{
    Q_OBJECT

public:
    DistroSel(VSetupProduct* pProduct, QWidget* parent = nullptr, const char* name = nullptr,
              CStringEx strEtcDir = "/etc");
};

#endif
