// lastpg: the install summary, the last page of the wizard. It shows the
// chosen setup type, the packages it installs, the installation folder and a
// hint to read the readme file; its Install button starts the installation.
#ifndef LASTPG_H
#define LASTPG_H

#include "StringEx.h"
#include "lastpgData.h"

class lastpg : public lastpgData
{
    Q_OBJECT

public:
    explicit lastpg(QWidget* parent = nullptr, const char* name = nullptr);

    // The page may always be left.
    bool leave(bool bForward) override;
    // Rebuilds the heading and the summary from the product description.
    void activate() override;

private:
    CStringEx summaryText() const;
};

#endif
