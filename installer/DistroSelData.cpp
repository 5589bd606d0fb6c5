/*
 * Builds a fixed-size modal dialog that guesses the Linux distribution and lets the user correct
 * it. After laying out the widgets, the constructor calls DetectDistribution, which picks a
 * marker-file branch and has ProbeFirst ask ProbeIssue, name by name, whether the issue file
 * mentions it. Preselect then makes the found name the current row and writes its bit to the
 * product. Later choices reach the product through DistroChanged, and a null product pointer means
 * no bit is written.
 */
#include "DistroSelData.h"

#include "PathUtil.h"
#include "SetupProduct.h"
#include "Strutil.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include <cstdio>

namespace
{
// Pairs a distribution name with its bit; the bits are powers of two, 1 to 256, one per name.
struct SDistribution
{
    const char* szName;
    int nBit;
};

// In the order the names are matched; the list shows every one of them but
// "Slackware".
const SDistribution kaDistributions[] = {{"Tavik LINUX", 1}, {"Debian GNU", 2}, {"Red Hat", 4},
                                         {"Mandrake", 8},    {"Caldera", 16},   {"TurboLinux", 32},
                                         {"Slackware", 64},  {"SuSE", 128},     {"STORM", 256}};

// The combo box rows in display order; each row is turned back into a bit through kaDistributions,
// so a row must match a name there, letter case aside.
const char* const kaszRows[] = {"Tavik LINUX", "Debian GNU", "Red Hat", "Mandrake",
                                "Caldera",     "TurboLinux", "SuSE",    "STORM"};

const int kDialogWidth = 410;
const int kDialogHeight = 250;

// The first of the names that the issue file mentions; "" when none.
CStringEx ProbeFirst(std::initializer_list<const char*> names, const CStringEx& strEtcDir)
{
    // Names are tried in list order, so when the issue file mentions both "Red Hat" and
    // "Mandrake", "Red Hat" is returned.
    for (const char* szName : names)
    {
        const CStringEx strFound = DistroSelData::ProbeIssue(szName, strEtcDir);
        if (!strFound.IsEmpty())
            return strFound;
    }
    return CStringEx("");
}
} // namespace

DistroSelData::DistroSelData(VSetupProduct* pProduct, QWidget* parent, const char* name, CStringEx strEtcDir)
    : QDialog(parent), m_pProduct(pProduct)
{
    setObjectName(QString::fromLatin1(name));
    setModal(true);
    resize(kDialogWidth, kDialogHeight);
    setMinimumSize(kDialogWidth, kDialogHeight);
    setMaximumSize(kDialogWidth, kDialogHeight);

    ComboBox_1 = new QComboBox(this);
    ComboBox_1->setObjectName("ComboBox_1");
    ComboBox_1->setEditable(false);
    ComboBox_1->setGeometry(70, 100, 210, 30);
    ComboBox_1->setMinimumSize(0, 0);
    ComboBox_1->setMaximumSize(32767, 32767);
    ComboBox_1->setFocusPolicy(Qt::StrongFocus);
    ComboBox_1->setMaxVisibleItems(10);
    // textActivated fires only on a choice of the user, not on setCurrentIndex, which is why
    // Preselect writes the product's bit itself.
    connect(ComboBox_1, &QComboBox::textActivated, this, &DistroSelData::DistroChanged);
    for (const char* szRow : kaszRows)
        ComboBox_1->addItem(QString::fromLatin1(szRow));

    Label_1 = new QLabel(this);
    Label_1->setObjectName("Label_1");
    Label_1->setGeometry(20, 20, 400, 70);
    Label_1->setMinimumSize(0, 0);
    Label_1->setMaximumSize(32767, 32767);
    Label_1->setFocusPolicy(Qt::NoFocus);
    Label_1->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The second line of the message is wider than the dialog; wrapping keeps
    // all of it readable.
    Label_1->setWordWrap(true);

    PushButton_1 = new QPushButton(this);
    PushButton_1->setObjectName("PushButton_1");
    PushButton_1->setGeometry(140, kDialogHeight - 40, 75, 25);
    PushButton_1->setText("Ok");
    PushButton_1->setDefault(true);
    connect(PushButton_1, &QPushButton::clicked, this, &DistroSelData::onOK);

    setWindowTitle("Distribution Selection");

    // Detection runs after the combo box is filled, since Preselect searches its rows. A detected
    // name with no row, such as "Slackware", leaves the first row current and the product's
    // distribution unchanged, while the label still names it.
    const CStringEx strDetected = DetectDistribution(strEtcDir);
    Preselect(strDetected);
    if (strDetected.IsEmpty())
        Label_1->setText("Please select which distribution is your system:");
    else
        Label_1->setText(("Your system appears to be " + strDetected +
                          ".\n\nIf it's different please select the correct distribution from the list below:")
                             .qstring());
}

void DistroSelData::Preselect(const CStringEx& strDetected)
{
    for (int nRow = 0; nRow < ComboBox_1->count(); ++nRow)
    {
        // Compared without regard to case, so a detected "suse" would still select the "SuSE" row.
        if (ComboBox_1->itemText(nRow).compare(strDetected.qstring(), Qt::CaseInsensitive) != 0)
            continue;
        ComboBox_1->setCurrentIndex(nRow);
        if (m_pProduct)
            m_pProduct->m_nDistribution = DistributionBit(ComboBox_1->itemText(nRow));
        return;
    }
}

int DistroSelData::DistributionBit(const QString& strName)
{
    for (const SDistribution& distribution : kaDistributions)
    {
        if (strName.compare(QString::fromLatin1(distribution.szName), Qt::CaseInsensitive) == 0)
            return distribution.nBit;
    }
    return 0;
}

CStringEx DistroSelData::DetectDistribution(CStringEx strEtcDir)
{
    // The first marker file present chooses the candidate names, and only those are probed: with
    // rc.config present, rc.d/init.d/functions absent and an issue file naming "Debian GNU", the
    // result is "".
    if (FileExists(strEtcDir + "/rc.d/init.d/functions"))
        return ProbeFirst({"Red Hat", "Mandrake", "Caldera", "TurboLinux"}, strEtcDir);
    if (FileExists(strEtcDir + "/rc.config"))
        return ProbeFirst({"SuSE"}, strEtcDir);
    if (FileExists(strEtcDir + "/rc.d/rc.local"))
        return ProbeFirst({"Slackware"}, strEtcDir);
    return ProbeFirst({"Tavik LINUX", "Debian GNU", "STORM"}, strEtcDir);
}

CStringEx DistroSelData::ProbeIssue(CStringEx strName, CStringEx strEtcDir)
{
    const CStringEx strCommand =
        "less " + QuoteShellWord(strEtcDir + "/issue") + " | grep -i " + QuoteShellWord(strName);
    FILE* pPipe = popen(strCommand.c_str(), "r");
    if (!pPipe)
        return CStringEx("");
    char szLine[256] = {};
    // Only the first matching line is read, up to 255 characters; no output leaves the buffer
    // empty, which yields "".
    if (!std::fgets(szLine, sizeof szLine, pPipe))
        szLine[0] = '\0';
    pclose(pPipe);

    const CStringEx strLine = TrimString(CStringEx(szLine));
    // The name itself is returned rather than the line, so a line "Welcome to Red Hat Linux" gives
    // the table's spelling "Red Hat".
    if (!strLine.IsEmpty() && ContainsString(strLine, strName, FALSE))
        return strName;
    return CStringEx("");
}

void DistroSelData::DistroChanged(const QString& strName)
{
    const int nBit = DistributionBit(strName);
    // A name missing from the table gives bit 0, which leaves the product's earlier bit in place.
    if (nBit != 0 && m_pProduct)
        m_pProduct->m_nDistribution = nBit;
}

void DistroSelData::onOK()
{
    done(1);
}
