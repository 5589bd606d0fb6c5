/*
 * Converts data-file texts for labels and tooltips, cutting each to its buffer size and turning
 * literal backslash-n pairs into line breaks.
 */
#include "QTextLabel.h"

#include <QByteArray>

QTextLabel::QTextLabel(QWidget* parent, const char* name, Qt::WindowFlags f) : QLabel(parent, f)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
}

void QTextLabel::setText(QLabel* pLabel, const char* szText)
{
    if (pLabel)
        pLabel->setText(convertText(szText, kLabelBufferSize));
}

QString QTextLabel::convertText(const char* szText, int nBufferSize)
{
    QByteArray buffer;
    // A null text or a buffer size of 1 or less gives an empty string.
    if (szText && nBufferSize > 1)
        buffer = QByteArray(szText, static_cast<qsizetype>(qstrnlen(szText, static_cast<size_t>(nBufferSize - 1))));
    for (qsizetype i = 0; i + 1 < buffer.size(); ++i)
    {
        if (buffer[i] == '\\' && buffer[i + 1] == 'n')
        {
            buffer[i] = ' ';
            buffer[i + 1] = '\n';
            // Skips the newline just written, so the scan goes on after the pair.
            ++i;
        }
    }
    return QString::fromLatin1(buffer);
}
