#include "welcomePageData.h"

#include "MediumFile.h"
#include "pageSupport.h"

#include <QBitmap>
#include <QColor>
#include <QFrame>
#include <QLabel>
#include <QPalette>
#include <QPixmap>

namespace
{
// One colour group of the strip's palette: foreground, background (also the
// button colour), light, dark, mid, text and base.
void SetColourGroup(QPalette& palette, QPalette::ColorGroup group, const char* const aszColours[7])
{
    palette.setColor(group, QPalette::WindowText, QColor(aszColours[0]));
    palette.setColor(group, QPalette::Window, QColor(aszColours[1]));
    palette.setColor(group, QPalette::Button, QColor(aszColours[1]));
    palette.setColor(group, QPalette::Light, QColor(aszColours[2]));
    palette.setColor(group, QPalette::Dark, QColor(aszColours[3]));
    palette.setColor(group, QPalette::Mid, QColor(aszColours[4]));
    palette.setColor(group, QPalette::Text, QColor(aszColours[5]));
    palette.setColor(group, QPalette::Base, QColor(aszColours[6]));
}

// The strip is painted in the background colour of the normal group: a dark
// grey line. The normal group serves active and inactive windows alike; the
// third group of the design, meant for the widget with the keyboard focus,
// has no counterpart here, and the strip never takes the focus.
QPalette StripPalette()
{
    static const char* const aszNormal[7] = {"#5d5d5d", "#464646", "#ffffff", "#808080",
                                             "#a4a0a0", "#000000", "#ffffff"};
    static const char* const aszDisabled[7] = {"#808080", "#c0c0c0", "#ffffff", "#808080",
                                               "#a4a0a0", "#808080", "#c0c0c0"};
    QPalette palette;
    SetColourGroup(palette, QPalette::Active, aszNormal);
    SetColourGroup(palette, QPalette::Inactive, aszNormal);
    SetColourGroup(palette, QPalette::Disabled, aszDisabled);
    return palette;
}

QLabel* NewLabel(QWidget* pParent, const char* szName, int x, int y, int w, int h)
{
    auto* pLabel = new QLabel(pParent);
    pLabel->setObjectName(QString::fromLatin1(szName));
    pLabel->setGeometry(x, y, w, h);
    setDesignerDefaults(pLabel);
    return pLabel;
}
} // namespace

welcomePageData::welcomePageData(QWidget* parent, const char* name) : CWizardPage(parent, name)
{
    Label_1 = NewLabel(this, "Label_1", 0, 0, 330, 140);
    Label_1->setText(QStringLiteral("Welcome"));
    Label_1->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    Frame_1 = new QFrame(this);
    Frame_1->setObjectName(QStringLiteral("Frame_1"));
    Frame_1->setGeometry(15, 200, 360, 5);
    setDesignerDefaults(Frame_1);
    Frame_1->setFrameStyle(QFrame::NoFrame | QFrame::Plain);
    Frame_1->setPalette(StripPalette());
    Frame_1->setAutoFillBackground(true);

    Label_2 = NewLabel(this, "Label_2", 60, 225, 260, 70);
    Label_2->setText(QStringLiteral("welcomePage"));
    Label_2->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    // Loaded relative to the working directory, the medium's folder; a
    // missing picture leaves the label empty.
    TavikIcon = NewLabel(this, "TavikIcon", 20, 237, 32, 32);
    TavikIcon->setPixmap(LoadMediumPixmap(QStringLiteral("Setup/wizard/tavik.bmp")));
    const QBitmap mask = LoadMediumBitmap(QStringLiteral("Setup/wizard/tavik_mask.bmp"));
    if (!mask.isNull())
        TavikIcon->setMask(mask);

    resize(330, 240);
    setMinimumSize(0, 0);
    setMaximumSize(32767, 32767);
}
