#ifndef SETUPBILBOARDDATA_H
#define SETUPBILBOARDDATA_H

#include "SetupData.h"

// The section names a billboard data file defines, ended by a null pointer.
extern const char* const gaszBilboardSections[];

class VSetupBilboardData : public VSetupData
{
public:
    VSetupBilboardData();
    ~VSetupBilboardData() override;
};

#endif
