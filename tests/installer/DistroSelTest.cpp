// The distribution selection dialog: what it builds, what it detects from
// the marker files and the issue file, and what the user's choice stores.
#include "DistroSel.h"

#include "SetupProduct.h"
#include "TestFiles.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace
{
// The label text when detection finds nothing.
const char kszPrompt[] = "Please select which distribution is your system:";
// The combo rows in order; rows 0 to 5 store 1 shifted left by the row (row 3 gives 8), row 6
// stores 128 and row 7 stores 256, while the name without a row maps to 64 in DistroChanged.
const QStringList kRows = {"Tavik LINUX", "Debian GNU", "Red Hat", "Mandrake",
                           "Caldera",     "TurboLinux", "SuSE",    "STORM"};

// The label text when a name is detected, with that name in its first sentence.
QString Found(const QString& strName)
{
    return "Your system appears to be " + strName +
           ".\n\nIf it's different please select the correct distribution from the list below:";
}

// A stand-in for /etc: the marker files given and, unless null, the issue
// file. Its path holds a quote and a blank, as any folder name may.
class EtcFolder
{
public:
    // The folder sits inside a QTemporaryDir and goes away with it; each marker gets a one-line
    // body, and the issue file is written only for a non-null text, so null models a machine
    // without one.
    EtcFolder(const QStringList& astrMarkers, const char* szIssue)
    {
        m_strPath = m_dir.filePath("the machine's etc");
        QDir().mkpath(m_strPath);
        for (const QString& strMarker : astrMarkers)
            Write(strMarker, "#\n");
        if (szIssue)
            Write("issue", szIssue);
    }

    CStringEx Path() const { return CStringEx(m_strPath); }

private:
    // Parent folders are made first because markers such as "rc.d/init.d/functions" lie in
    // subfolders.
    void Write(const QString& strRelative, const QByteArray& content)
    {
        const QString strFile = m_strPath + "/" + strRelative;
        QDir().mkpath(QFileInfo(strFile).path());
        QFile file(strFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    // Declared before m_strPath, whose value the constructor builds from it.
    QTemporaryDir m_dir;
    QString m_strPath;
};

// Marker paths relative to the etc folder; the cases vary only which of them exist.
const char kszRedHatMarker[] = "rc.d/init.d/functions";
const char kszSuseMarker[] = "rc.config";
const char kszSlackwareMarker[] = "rc.d/rc.local";

struct SDetection
{
    const char* szName;
    QStringList astrMarkers;
    const char* szIssue; // null: no issue file
    QString strDetected; // "" when nothing is detected
    // The combo row that is preselected, 0 when no name with a row is detected.
    int nRow;
    int nBit; // the product's value after construction; it starts at 0
};

// Lets gtest print a case by its name instead of its bytes.
std::ostream& operator<<(std::ostream& os, const SDetection& detection)
{
    return os << detection.szName;
}

class DetectionTest : public ::testing::TestWithParam<SDetection>
{
};

TEST_P(DetectionTest, PreselectsTheDetectedDistribution)
{
    const SDetection& detection = GetParam();
    const EtcFolder etc(detection.astrMarkers, detection.szIssue);
    VSetupProduct product;
    // Set to zero beforehand, so the cases whose nBit is 0 show that construction stored nothing.
    product.m_nDistribution = 0;

    // The last argument replaces /etc as the folder that detection reads.
    DistroSel dialog(&product, nullptr, nullptr, etc.Path());

    // The static detection and the constructed dialog must agree on the name.
    EXPECT_EQ(DistroSelData::DetectDistribution(etc.Path()).qstring(), detection.strDetected);
    EXPECT_EQ(dialog.Label_1->text(), detection.strDetected.isEmpty() ? kszPrompt : Found(detection.strDetected));
    EXPECT_EQ(dialog.ComboBox_1->currentIndex(), detection.nRow);
    EXPECT_EQ(product.m_nDistribution, detection.nBit);
}

// With kszRedHatMarker the issue file only picks among three names, and an issue naming another
// system gives nothing: detection does not go on to the checks made without markers. Without
// markers the issue text matches regardless of case and on any line, as the lower-case and
// second-line cases show. A detected name without a row, as with kszSlackwareMarker, leaves row 0
// and value 0.
INSTANTIATE_TEST_SUITE_P(
    DistroSel, DetectionTest,
    ::testing::Values(
        SDetection{"RedHatMarkerAndRedHat", {kszRedHatMarker}, "Red Hat Linux release 6.2 (Zoot)\n", "Red Hat", 2, 4},
        SDetection{
            "RedHatMarkerAndMandrake", {kszRedHatMarker}, "Linux Mandrake release 7.0 (Air)\n", "Mandrake", 3, 8},
        SDetection{"RedHatMarkerAndTurboLinux", {kszRedHatMarker}, "Welcome to TurboLinux 6.0\n", "TurboLinux", 5, 32},
        SDetection{"RedHatMarkerNeverLooksFurther", {kszRedHatMarker}, "Debian GNU/Linux 2.2\n", "", 0, 0},
        SDetection{"SuseMarker", {kszSuseMarker}, "Welcome to SuSE Linux 6.4 (i386)\n", "SuSE", 6, 128},
        SDetection{"SlackwareIsNamedButNotARow", {kszSlackwareMarker}, "Welcome to Slackware 7.0\n", "Slackware", 0, 0},
        SDetection{"NoMarkerLowerCaseDebian", {}, "debian gnu/linux 12 \\n \\l\n", "Debian GNU", 1, 2},
        SDetection{"NoMarkerTavik", {}, "Tavik LINUX 1.0\n", "Tavik LINUX", 0, 1},
        SDetection{"NoMarkerStorm", {}, "Storm Linux 2000\n", "STORM", 7, 256},
        SDetection{"NoIssueFile", {}, nullptr, "", 0, 0},
        SDetection{"UnknownIssue", {}, "Some other system\n", "", 0, 0},
        SDetection{"SecondLineOnly", {}, "Kernel \\r on \\m\nDebian GNU/Linux\n", "Debian GNU", 1, 2}),
    [](const ::testing::TestParamInfo<SDetection>& info) { return std::string(info.param.szName); });

// Runs on a Debian machine only: one whose issue file names Debian GNU and
// that has no marker file of another system. A machine without an issue file
// is none; an issue file that cannot be read fails the test.
TEST(DistroSelTest, DetectsThisMachine)
{
    std::string strIssue;
    // A nonzero result is an error number; only a missing file skips the test, and any other
    // failure fails it.
    if (const int nError = ReadWholeFile("/etc/issue", strIssue); nError != 0)
    {
        const SFileFinding finding = FileFinding("/etc/issue", "read", nError);
        if (finding.bMissing)
            GTEST_SKIP() << "not a Debian machine: " << finding.strText;
        FAIL() << finding.strText;
    }
    // The three markers that detection looks at must all be absent, or it would name another
    // system.
    const bool bDebian = strIssue.find("Debian GNU") != std::string::npos &&
                         !QFile::exists("/etc/rc.d/init.d/functions") && !QFile::exists("/etc/rc.config") &&
                         !QFile::exists("/etc/rc.d/rc.local");
    if (!bDebian)
        GTEST_SKIP() << "not a Debian machine";
    VSetupProduct product;

    // With no folder argument, the dialog reads the real /etc.
    DistroSel dialog(&product, nullptr, nullptr);

    EXPECT_EQ(dialog.Label_1->text(), Found("Debian GNU"));
    // Row 1 of kRows stores 2.
    EXPECT_EQ(product.m_nDistribution, 2);
}

TEST(DistroSelTest, BuildsItsWidgets)
{
    const EtcFolder etc({}, nullptr);
    VSetupProduct product;

    // The third argument becomes the object name.
    DistroSel dialog(&product, nullptr, "distro", etc.Path());

    EXPECT_EQ(dialog.objectName(), "distro");
    EXPECT_EQ(dialog.windowTitle(), "Distribution Selection");
    EXPECT_TRUE(dialog.isModal());
    // Size, minimum and maximum are equal, so the dialog cannot be resized.
    EXPECT_EQ(dialog.size(), QSize(410, 250));
    EXPECT_EQ(dialog.minimumSize(), QSize(410, 250));
    EXPECT_EQ(dialog.maximumSize(), QSize(410, 250));

    ASSERT_EQ(dialog.findChild<QComboBox*>("ComboBox_1"), dialog.ComboBox_1);
    EXPECT_EQ(dialog.ComboBox_1->geometry(), QRect(70, 100, 210, 30));
    EXPECT_FALSE(dialog.ComboBox_1->isEditable());
    EXPECT_EQ(dialog.ComboBox_1->focusPolicy(), Qt::StrongFocus);
    EXPECT_EQ(dialog.ComboBox_1->maxVisibleItems(), 10);
    QStringList astrRows;
    for (int i = 0; i < dialog.ComboBox_1->count(); ++i)
        astrRows << dialog.ComboBox_1->itemText(i);
    EXPECT_EQ(astrRows, kRows);

    ASSERT_EQ(dialog.findChild<QLabel*>("Label_1"), dialog.Label_1);
    EXPECT_EQ(dialog.Label_1->geometry(), QRect(20, 20, 400, 70));
    EXPECT_EQ(dialog.Label_1->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(dialog.Label_1->alignment(), Qt::AlignLeft | Qt::AlignVCenter);

    ASSERT_EQ(dialog.findChild<QPushButton*>("PushButton_1"), dialog.PushButton_1);
    EXPECT_EQ(dialog.PushButton_1->geometry(), QRect(140, 210, 75, 25));
    EXPECT_EQ(dialog.PushButton_1->text(), "Ok");
    EXPECT_TRUE(dialog.PushButton_1->isDefault());
}

// Names match a row, or the name without a row, regardless of case; any other name, including one
// with a trailing blank, leaves the value as it was: the 64 set by "Slackware" stays through
// "Nowhere Linux" and "", and "STORM " keeps the 4 from "red hat".
TEST(DistroSelTest, NamesChangeTheDistributionWithoutRegardToCase)
{
    const EtcFolder etc({}, nullptr);
    VSetupProduct product;
    DistroSel dialog(&product, nullptr, nullptr, etc.Path());

    const struct
    {
        const char* szName;
        int nBit;
    } aCases[] = {{"SuSE", 128}, {"suse", 128},  {"Slackware", 64}, {"Nowhere Linux", 64},
                  {"", 64},      {"red hat", 4}, {"STORM ", 4},     {"STORM", 256}};
    for (const auto& change : aCases)
    {
        dialog.DistroChanged(change.szName);
        EXPECT_EQ(product.m_nDistribution, change.nBit) << change.szName;
    }
}

// Runs the dialog and, once it shows, hands it to the action.
int ExecWith(DistroSel& dialog, const std::function<void()>& action)
{
    // A zero-delay timer fires only once exec() has started its event loop, so the action runs
    // with the dialog shown and modal; exec() returns the result that the action's way of closing
    // gives.
    QTimer::singleShot(0, &dialog, action);
    return dialog.exec();
}

void SendKey(QWidget* pWidget, int nKey)
{
    // sendEvent delivers the event at once, so its effect can be checked on the next line.
    QKeyEvent press(QEvent::KeyPress, nKey, Qt::NoModifier);
    QCoreApplication::sendEvent(pWidget, &press);
}

TEST(DistroSelTest, PickingARowStoresItsBitAndOkEndsTheDialog)
{
    const EtcFolder etc({kszRedHatMarker}, "Linux Mandrake release 7.0\n");
    VSetupProduct product;
    DistroSel dialog(&product, nullptr, nullptr, etc.Path());
    // The marker with this issue text preselects row 3, value 8.
    ASSERT_EQ(product.m_nDistribution, 8);

    const int nResult = ExecWith(dialog,
                                 [&]
                                 {
                                     // The key moves the list to the row after Mandrake, as a user would.
                                     SendKey(dialog.ComboBox_1, Qt::Key_Down);
                                     // Row 4, one below row 3, stores 16 as soon as the row
                                     // changes, before Ok is pressed.
                                     EXPECT_EQ(product.m_nDistribution, 16);
                                     // Clicking the default Ok button accepts the dialog, so exec
                                     // returns 1.
                                     dialog.PushButton_1->click();
                                 });

    EXPECT_EQ(nResult, 1);
    EXPECT_EQ(product.m_nDistribution, 16);
}

TEST(DistroSelTest, EscapeKeepsThePreselectedDistribution)
{
    const EtcFolder etc({kszSuseMarker}, "SuSE Linux\n");
    VSetupProduct product;
    DistroSel dialog(&product, nullptr, nullptr, etc.Path());

    // Escape rejects the dialog: exec returns 0, yet the preselected 128 is not undone.
    const int nResult = ExecWith(dialog, [&] { SendKey(&dialog, Qt::Key_Escape); });

    EXPECT_EQ(nResult, 0);
    EXPECT_EQ(product.m_nDistribution, 128);
}
} // namespace
