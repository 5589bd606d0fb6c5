// CFieldReader: reads the delimited fields of one line from the front, one
// after the other, the way ExtractToken takes them off a copy of the line,
// without copying the rest of the line for each field. Fields that are only
// looked at (flags, numbers) are read as views, without a copy at all.
#ifndef FIELDREADER_H
#define FIELDREADER_H

#include "StringEx.h"

#include <QStringView>

class CFieldReader
{
public:
    CFieldReader(const CStringEx& strLine, char cDelimiter);

    // The text up to the next delimiter, never null; "" once the line is
    // used up.
    CStringEx Next();
    void Next(CStringEx& strField) { strField = Next(); }
    QStringView NextView();
    // Passes over nCount fields.
    void Skip(int nCount);

    // The number strtol/strtoll read from the field's Latin-1 text: leading
    // white space and a sign allowed, reading stops at the first other
    // character, no digits give 0, and values beyond the range stop at its
    // ends.
    static long ToLong(QStringView field);
    static long long ToLongLong(QStringView field);
    // The field without the blanks, tabs and newlines at both of its ends.
    static QStringView Trimmed(QStringView field);
    // Whether the field's text is exactly szText (Latin-1).
    static bool IsText(QStringView field, const char* szText);

private:
    QString m_str;
    QChar m_cDelimiter;
    qsizetype m_nPos = 0;
};

#endif
