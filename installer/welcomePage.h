// welcomePage: the first page of the wizard. It greets the user with an
// introduction that names the product and shows the setup wizard's about
// text beside the maker's icon.
#ifndef WELCOMEPAGE_H
#define WELCOMEPAGE_H

#include "welcomePageData.h"

class welcomePage : public welcomePageData
{
    Q_OBJECT

public:
    explicit welcomePage(QWidget* parent = nullptr, const char* name = nullptr);

    // The user may always leave the page, in either direction.
    bool leave(bool bForward) override;
    // Puts the product's display name into the introduction and takes the
    // page title and image from the product data file.
    void activate() override;
};

#endif
