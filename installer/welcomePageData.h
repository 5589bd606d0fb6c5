// welcomePageData: the designer-style base of the welcome page. It only
// builds the child widgets by object name, at fixed places.
#ifndef WELCOMEPAGEDATA_H
#define WELCOMEPAGEDATA_H

#include "wizardPage.h"

#include <QFrame>
#include <QLabel>

class welcomePageData : public CWizardPage
{
    Q_OBJECT

public:
    explicit welcomePageData(QWidget* parent = nullptr, const char* name = nullptr);

    QLabel* Label_1 = nullptr;   // the introduction text
    QLabel* TavikIcon = nullptr; // the maker's icon
    QLabel* Label_2 = nullptr;   // the about text
    QFrame* Frame_1 = nullptr;   // a thin separator strip
};

#endif
