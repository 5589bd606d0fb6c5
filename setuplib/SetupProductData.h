#ifndef SETUPPRODUCTDATA_H
#define SETUPPRODUCTDATA_H

#include "SetupData.h"

// The section names a product data file defines, ended by a null pointer.
extern const char* const gaszProductSections[];

class VSetupProductData : public VSetupData
{
public:
    VSetupProductData();
    ~VSetupProductData() override;
};

#endif
