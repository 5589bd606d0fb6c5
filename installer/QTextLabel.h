// QTextLabel: shows texts from data files on labels. Data files write a line
// break as the two characters backslash and "n"; the helper turns each such
// pair into a blank and a newline before the label gets the text.
//
// The pages call the static setText on their ordinary QLabel widgets; a
// QTextLabel object is never needed for that.
#ifndef QTEXTLABEL_H
#define QTEXTLABEL_H

#include <QLabel>
#include <QString>

class QTextLabel : public QLabel
{
    Q_OBJECT

public:
    QTextLabel(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags f = Qt::WindowFlags());

    // Converts szText (at most its first 511 characters, Latin-1) and sets
    // it on pLabel. A null text is an empty one.
    static void setText(QLabel* pLabel, const char* szText);
    // The same on this label. A character string given to a QTextLabel is
    // always converted; a QString is set as it is.
    void setText(const char* szText) { setText(this, szText); }
    using QLabel::setText;

    // The conversion shared by the label and tooltip helpers: the text cut
    // to nBufferSize - 1 characters, each backslash directly followed by "n"
    // replaced by a blank and a newline, walking left to right. The length
    // stays the same.
    static QString convertText(const char* szText, int nBufferSize);

    // Buffer sizes of the two helpers, terminating zero included.
    static constexpr int kLabelBufferSize = 512;
    static constexpr int kToolTipBufferSize = 256;
};

#endif
