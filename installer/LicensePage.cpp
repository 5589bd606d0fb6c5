#include "LicensePage.h"

#include "PathUtil.h"
#include "QTextLabel.h"
#include "SetupLog.h"
#include "SetupProduct.h"
#include "pageSupport.h"
#include "wizard.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QTextCursor>

#include <fstream>

namespace
{
constexpr LPCTSTR kInstruction = "You must read the following license agreement to be able\nto continue. Read the "
                                 "following text and if you accept all\nterms of the agreement click 'Accept'.\n";
constexpr LPCTSTR kLicenseFile = "Setup/license.txt";
} // namespace

LicensePage::LicensePage(QWidget* parent, const char* name) : LicensePageData(parent, name)
{
    QTextLabel::setText(Label_1, kInstruction);
    Label_1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_bAccepted = 0;
}

CTavikWizard* LicensePage::wizard()
{
    auto* pw = qobject_cast<CTavikWizard*>(parentWidget());
    SETUP_ASSERT(pw, "LicensePage");
    return pw;
}

bool LicensePage::leave(bool bForward)
{
    if (CTavikWizard* pw = wizard())
    {
        pw->setButtonText(CTavikWizard::eButtonNext, "&Next >");
        pw->setButtonText(CTavikWizard::eButtonCancel, "&Cancel");
    }
    if (bForward)
        m_bAccepted = 1;
    return true;
}

void LicensePage::activate()
{
    if (!m_pProduct)
        return;
    takePageTitleAndImage(this, "PageLicense");
    loadLicenseFile(JoinPath(m_pProduct->m_strSourcePath, kLicenseFile, 1));

    CTavikWizard* pw = wizard();
    if (!m_bAccepted && pw)
    {
        pw->setButtonText(CTavikWizard::eButtonNext, "&Accept");
        pw->setButtonText(CTavikWizard::eButtonCancel, "&Decline");
    }
}

void LicensePage::loadLicenseFile(const char* szFile)
{
    label_2->setUpdatesEnabled(false);
    label_2->clear();
    gSetupLog.Write("Loading License file : ");
    gSetupLog.Write(szFile);

    std::ifstream file;
    if (szFile)
        file.open(szFile, std::ios::in);
    if (!file.is_open())
    {
        gSetupLog.Write("Error : could not open file : ");
        label_2->setUpdatesEnabled(true);
        return;
    }

    // Each read becomes a line of its own, the empty read after a last
    // newline included. The reading ends at the end of the file, and also
    // when a line too long for the buffer fails the read, keeping what was
    // read of it.
    QTextCursor cursor(label_2->document());
    bool bFirstLine = true;
    char szLine[kLineBufferSize];
    for (;;)
    {
        file.getline(szLine, kLineBufferSize);
        PumpMessages();
        if (!bFirstLine)
            cursor.insertBlock();
        cursor.insertText(QString::fromLatin1(szLine));
        bFirstLine = false;
        if (file.eof() || file.fail())
            break;
    }
    file.close();

    label_2->setUpdatesEnabled(true);
    label_2->viewport()->update();
    label_2->setFocus();
}
