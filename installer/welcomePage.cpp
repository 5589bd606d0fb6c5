/*
 * Gives the welcome page its texts. The constructor sets the introduction template and the about
 * text. Each activation fills the product's display name into the introduction and takes the page
 * title and image from the "PageAbout" section.
 */
#include "welcomePage.h"

#include "QTextLabel.h"
#include "SetupProduct.h"
#include "Strutil.h"
#include "pageSupport.h"

#include <QLabel>

namespace
{
constexpr LPCTSTR kIntroduction =
    "This setup wizard will install components of\n%1 to your system.\n\nClick 'Next' to start the installation.";
constexpr LPCTSTR kAbout = "Tavik Setup Wizard\n"
                           "Copyright (C) 1999-2001 Tavik Software.\n"
                           "All rights reserved.\n";
} // namespace

welcomePage::welcomePage(QWidget* parent, const char* name) : welcomePageData(parent, name)
{
    QTextLabel::setText(Label_1, kIntroduction);
    Label_1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label_2->setText(QString::fromLatin1(kAbout));
}

bool welcomePage::leave(bool)
{
    return true;
}

void welcomePage::activate()
{
    // Each activation starts again from the template, so "%1" is still there to replace; without a
    // product, the placeholder is shown as written.
    CStringEx strText = kIntroduction;
    if (m_pProduct)
        strText = ReplaceAll(strText, "%1", m_pProduct->m_strProductDisplayName, TRUE);
    QTextLabel::setText(Label_1, strText);
    takePageTitleAndImage(this, "PageAbout");
}
