/*
 * Tests the release-note dialog. It is built modal at a given position and fixed size, with a
 * banner picture from the medium on top and a title, read-only text view and Close button beneath.
 * Without the picture, the title and view move up. load reads a file from the medium line by line
 * into the view, replacing earlier contents, and writes the file name to the log. A missing file
 * leaves the view empty and adds an error line. MediumDir supplies the files and LogFile collects
 * the log lines.
 */
#include "RelNotePage.h"

#include "MessageCapture.h"
#include "WizardTestKit.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

TEST(ReleaseNote, BuildsItsWidgetsUnderThePicture)
{
    MediumDir medium;
    // A 420x60 picture makes the image label 420x60 and puts the title at y 70, ten pixels below
    // it.
    medium.AddPicture(QStringLiteral("Setup/wizard/relnote2p.bmp"), 420, 60);

    // The arguments are x, y, width and height, as the position and size checks below show.
    CReleaseNote dialog(190, 65, 420, 470);
    EXPECT_TRUE(dialog.isModal());
    EXPECT_EQ(dialog.windowTitle(), QString::fromLatin1("Tavik\xae Application Installer"));
    EXPECT_EQ(dialog.minimumSize(), QSize(420, 470));
    EXPECT_EQ(dialog.maximumSize(), QSize(420, 470));
    EXPECT_EQ(dialog.pos(), QPoint(190, 65));

    EXPECT_EQ(dialog.m_pImage->objectName(), QStringLiteral("Image"));
    EXPECT_EQ(dialog.m_pImage->geometry(), QRect(0, 0, 420, 60));
    EXPECT_FALSE(dialog.m_pImage->pixmap().isNull());

    EXPECT_EQ(dialog.m_pTitle->objectName(), QStringLiteral("title"));
    EXPECT_EQ(dialog.m_pTitle->text(), QStringLiteral("Release Notes"));
    EXPECT_EQ(dialog.m_pTitle->font().pointSize(), 14);
    EXPECT_EQ(dialog.m_pTitle->pos(), QPoint(10, 70));
    EXPECT_EQ(dialog.m_pTitle->width(), 400);
    // As tall as the title's text needs, at least 16 pixels.
    EXPECT_EQ(dialog.m_pTitle->height(), std::max(16, dialog.m_pTitle->sizeHint().height()));

    EXPECT_EQ(dialog.Edit_1->objectName(), QStringLiteral("Edit_1"));
    EXPECT_TRUE(dialog.Edit_1->isReadOnly());
    // The view starts 26 below the title (70+26 = 96). It ends 5 above the button: 96+334 = 430,
    // with the button at 470-35 = 435.
    EXPECT_EQ(dialog.Edit_1->geometry(), QRect(10, 96, 400, 334));

    EXPECT_EQ(dialog.PushButton_1->objectName(), QStringLiteral("PushButton_1"));
    EXPECT_EQ(dialog.PushButton_1->text(), QStringLiteral("&Close"));
    EXPECT_TRUE(dialog.PushButton_1->isDefault());
    // The 75x25 button sits 10 from the right edge: 420-10-75 = 335.
    EXPECT_EQ(dialog.PushButton_1->geometry(), QRect(335, 435, 75, 25));
}

TEST(ReleaseNote, MissingPictureMovesTheTitleToTheTop)
{
    MediumDir medium;
    CReleaseNote dialog(0, 0, 300, 200);
    // Without the picture the image label is 0x0, so the title moves to y 10. The view then runs
    // from 36 to 200-35-5 = 160, giving a height of 124.
    EXPECT_EQ(dialog.m_pImage->size(), QSize(0, 0));
    EXPECT_EQ(dialog.m_pTitle->pos(), QPoint(10, 10));
    EXPECT_EQ(dialog.Edit_1->geometry(), QRect(10, 36, 280, 124));
}

TEST(ReleaseNote, CloseButtonEndsWithOne)
{
    MediumDir medium;
    CReleaseNote dialog(0, 0, 300, 200);
    dialog.show();
    dialog.PushButton_1->click();
    // Close ends the dialog with result 1 and hides it.
    EXPECT_EQ(dialog.result(), 1);
    EXPECT_FALSE(dialog.isVisible());
}

TEST(ReleaseNote, LoadShowsEveryLineReadAndAnEmptyOneAfterAFinalNewline)
{
    struct Case
    {
        std::string strFile;
        QString strShown;
    };
    // A final newline adds one empty block. Carriage returns are dropped, including a lone one at
    // the end of the file.
    const Case cases[] = {
        {"first\nsecond\n", QStringLiteral("first\nsecond\n")},
        {"first\nsecond", QStringLiteral("first\nsecond")},
        {"", QString()},
        {"\n\nthird", QStringLiteral("\n\nthird")},
        {"caf\xe9\n", QString::fromLatin1("caf\xe9\n")},
        // CRLF line ends: the carriage return is no part of the line.
        {"first\r\nsecond\r\n", QStringLiteral("first\nsecond\n")},
        {"first\r\n\r\nthird\r", QStringLiteral("first\n\nthird")},
    };
    // One dialog is reused for every case, so each load must replace the previous text.
    MediumDir medium;
    LogFile log;
    CReleaseNote dialog(0, 0, 420, 470);
    for (const Case& c : cases)
    {
        medium.AddFile(QStringLiteral("notes.txt"), c.strFile);
        dialog.load("notes.txt");
        EXPECT_EQ(dialog.Edit_1->toPlainText(), c.strShown) << c.strFile;
        // The block count is the number of newlines plus one, so a trailing newline leaves an
        // empty last block rather than being lost.
        EXPECT_EQ(dialog.Edit_1->document()->blockCount(), c.strShown.count('\n') + 1) << c.strFile;
        EXPECT_TRUE(dialog.Edit_1->updatesEnabled());
    }
}

TEST(ReleaseNote, DefaultLoadReadsTheMediumsNotesAndLogsTheFile)
{
    MediumDir medium;
    LogFile log;
    medium.AddFile(QStringLiteral("Setup/relnotes.txt"), "Release 1\n");
    CReleaseNote dialog(0, 0, 420, 470);
    // With no argument, load reads Setup/relnotes.txt. The log gets the label and the file name as
    // two separate lines.
    dialog.load();
    EXPECT_EQ(dialog.Edit_1->toPlainText(), QStringLiteral("Release 1\n"));
    EXPECT_EQ(log.Lines(),
              (QStringList{QStringLiteral("Loading Release Note file : "), QStringLiteral("Setup/relnotes.txt")}));
}

TEST(ReleaseNote, SecondLoadReplacesTheFirstAndAMissingFileLeavesTheViewEmpty)
{
    MediumDir medium;
    LogFile log;
    medium.AddFile(QStringLiteral("a.txt"), "one\ntwo\n");
    medium.AddFile(QStringLiteral("b.txt"), "three");
    CReleaseNote dialog(0, 0, 420, 470);
    dialog.load("a.txt");
    dialog.load("b.txt");
    EXPECT_EQ(dialog.Edit_1->toPlainText(), QStringLiteral("three"));

    // After a successful load, a missing file still empties the view. It adds the label, name and
    // error as the last three log lines.
    dialog.load("missing.txt");
    EXPECT_TRUE(dialog.Edit_1->toPlainText().isEmpty());
    EXPECT_TRUE(dialog.Edit_1->updatesEnabled());
    const QStringList lines = log.Lines();
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines.mid(lines.size() - 3),
              (QStringList{QStringLiteral("Loading Release Note file : "), QStringLiteral("missing.txt"),
                           QStringLiteral("Error : could not open file : ")}));
}

// A 1022-character line plus its newline is read whole, and reading goes on to "next". A
// 1500-character line yields only its first 1022 characters and stops the reading, so "after"
// never appears.
TEST(ReleaseNote, LineTooLongForTheBufferEndsTheReadingWithWhatWasRead)
{
    MediumDir medium;
    LogFile log;
    const std::string strWhole(1022, 'w');
    medium.AddFile(QStringLiteral("fits.txt"), strWhole + "\nnext");
    medium.AddFile(QStringLiteral("long.txt"), "before\n" + std::string(1500, 'x') + "\nafter\n");

    CReleaseNote dialog(0, 0, 420, 470);
    dialog.load("fits.txt");
    EXPECT_EQ(dialog.Edit_1->toPlainText(), QString::fromStdString(strWhole + "\nnext"));

    dialog.load("long.txt");
    EXPECT_EQ(dialog.Edit_1->toPlainText(), QString::fromStdString("before\n" + std::string(1022, 'x')));
}
