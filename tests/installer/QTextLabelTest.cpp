/*
 * Tests the helpers that turn the two-character escape backslash-n into a blank plus a newline
 * when char text reaches a QLabel or a tooltip. The static QTextLabel::setText converts for any
 * QLabel. A QTextLabel object converts char strings passed to its own setText, but passes QString
 * text through unchanged. Inputs are cut to 511 characters for labels and 255 for tips before
 * conversion. A tip bound to a rectangle is not stored as the widget's tooltip; it is shown from
 * help events that fall inside the rectangle.
 */
#include "QTextLabel.h"

#include "QTextToolTip.h"

#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QToolTip>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{
// Builds the expected text from raw bytes the same way the helpers read char input, as Latin-1.
QString Latin1(const std::string& str)
{
    return QString::fromLatin1(str.c_str());
}
} // namespace

TEST(QTextLabel, ConvertsEscapedLineBreaksOnPlainLabels)
{
    struct Case
    {
        const char* szInput;
        const char* szShown;
    };
    // Each case holds an input and the text expected on the label. Each converted pair keeps two
    // characters, so lengths never change.
    const Case cases[] = {
        {"Hello\\nWorld", "Hello \nWorld"}, // the pair becomes a blank and a newline
        {"a\\\\nb", "a\\ \nb"},             // left to right: the second pair converts
        {"ends with\\", "ends with\\"},     // a lone last backslash stays
        {"\\n\\n", " \n \n"},               //
        {"no \\t escape", "no \\t escape"}, // other escapes stay
        {"", ""},                           //
        {"Caf\xe9\\nOK", "Caf\xe9 \nOK"},   // Latin-1 text
    };
    for (const Case& c : cases)
    {
        QLabel label;
        QTextLabel::setText(&label, c.szInput);
        EXPECT_EQ(label.text(), QString::fromLatin1(c.szShown)) << c.szInput;
        // Length is preserved because each backslash-n pair becomes exactly two characters.
        EXPECT_EQ(label.text().size(), static_cast<qsizetype>(std::strlen(c.szInput)));
    }

    QLabel label;
    label.setText(QStringLiteral("old"));
    // A null string clears the earlier "old" text rather than leaving it in place.
    QTextLabel::setText(&label, nullptr);
    EXPECT_TRUE(label.text().isEmpty());
}

TEST(QTextLabel, LongTextsAreCutToTheHelpersBufferSize)
{
    const std::string strLong(600, 'x');
    QLabel label;
    QTextLabel::setText(&label, strLong.c_str());
    // From 600 characters, a label keeps the first 511 and a tooltip the first 255.
    EXPECT_EQ(label.text(), Latin1(strLong.substr(0, 511)));

    QWidget widget;
    QTextToolTip::add(&widget, strLong.c_str());
    EXPECT_EQ(widget.toolTip(), Latin1(strLong.substr(0, 255)));

    // A pair cut in half at the limit is not converted.
    const std::string strCut = std::string(510, 'y') + "\\n";
    // The input has 512 characters: 510 y's, a backslash and an n. Cutting at 511 drops the n, and
    // the lone last backslash is left as it is.
    QTextLabel::setText(&label, strCut.c_str());
    EXPECT_EQ(label.text(), Latin1(std::string(510, 'y') + "\\"));
}

TEST(QTextLabel, ObjectOfTheClassTakesNameAndConvertsToo)
{
    QTextLabel label(nullptr, "Label_1");
    EXPECT_EQ(label.objectName(), QStringLiteral("Label_1"));
    QTextLabel::setText(&label, "one\\ntwo");
    EXPECT_EQ(label.text(), QStringLiteral("one \ntwo"));
    // The QString overload reaches QLabel unconverted, so the escape stays literal.
    label.setText(QStringLiteral("raw\\n"));
    EXPECT_EQ(label.text(), QStringLiteral("raw\\n"));

    // A character string set on the label itself is converted as well.
    label.setText("three\\nfour\\");
    EXPECT_EQ(label.text(), QStringLiteral("three \nfour\\"));
    // The cast selects the char overload; a null pointer there clears the text.
    label.setText(static_cast<const char*>(nullptr));
    EXPECT_TRUE(label.text().isEmpty());
}

TEST(QTextToolTip, GroupFormsConvertOnlyTheTip)
{
    QWidget widget;
    // Only the first string, the tip, is converted; the long text goes to the status tip
    // unchanged.
    QTextToolTip::add(&widget, "tip\\nline", nullptr, "long\\ntext");
    EXPECT_EQ(widget.toolTip(), QStringLiteral("tip \nline"));
    EXPECT_EQ(widget.statusTip(), QStringLiteral("long\\ntext"));
}

TEST(QTextToolTip, RectangleTipShowsOnlyInsideItsRectangle)
{
    QWidget widget;
    widget.resize(200, 100);
    widget.show();
    // The widget's toolTip property stays empty because the rectangle tip is served only through
    // help events.
    QTextToolTip::add(&widget, QRect(0, 0, 50, 50), "in\\nside");
    EXPECT_TRUE(widget.toolTip().isEmpty());

    QHelpEvent outside(QEvent::ToolTip, QPoint(150, 80), widget.mapToGlobal(QPoint(150, 80)));
    QApplication::sendEvent(&widget, &outside);
    // Written as a combined check because some other tooltip could be visible; only this text must
    // not appear.
    EXPECT_FALSE(QToolTip::isVisible() && QToolTip::text() == QStringLiteral("in \nside"));

    QHelpEvent inside(QEvent::ToolTip, QPoint(10, 10), widget.mapToGlobal(QPoint(10, 10)));
    QApplication::sendEvent(&widget, &inside);
    EXPECT_EQ(QToolTip::text(), QStringLiteral("in \nside"));
    // Hides the tip so later tests do not find it still visible.
    QToolTip::hideText();
}
