#ifndef SETUPRECOVERDATA_H
#define SETUPRECOVERDATA_H

#include "SetupData.h"

// The section names a recovery data file defines, ended by a null pointer.
extern const char* const gaszRecoverSections[];

class VSetupRecoverData : public VSetupData
{
public:
    VSetupRecoverData();
    ~VSetupRecoverData() override;
};

#endif
