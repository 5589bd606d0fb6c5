#include "FieldReader.h"

#include <cstdlib>
#include <cstring>

namespace
{

// The field's Latin-1 bytes, NUL-terminated: a character outside Latin-1
// becomes "?", as in every conversion of the library's strings. Short fields
// stay in the fixed buffer; a long one takes the heap.
class CLatin1Field
{
public:
    explicit CLatin1Field(QStringView field)
    {
        if (field.size() < qsizetype(sizeof(m_szBuffer)))
        {
            for (qsizetype i = 0; i < field.size(); ++i)
            {
                const char16_t c = field[i].unicode();
                m_szBuffer[i] = c > 0xFF ? '?' : static_cast<char>(c);
            }
            m_szBuffer[field.size()] = '\0';
            m_szText = m_szBuffer;
        }
        else
        {
            m_long = field.toLatin1();
            m_szText = m_long.constData();
        }
    }
    const char* Text() const { return m_szText; }

private:
    char m_szBuffer[64];
    QByteArray m_long;
    const char* m_szText = nullptr;
};

// Texts that most element lines repeat: a field equal to one of them shares
// its text instead of taking a copy of its own.
const CStringEx* CommonText(QStringView field)
{
    static const CStringEx astrCommon[] = {"<S>",  "<D>",    "0",    "1",
                                           "1111", "100000", "|||0", "11111111111111111111111111111111"};
    for (const CStringEx& str : astrCommon)
    {
        if (str.qstring() == field)
            return &str;
    }
    return nullptr;
}

bool IsDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// The common case of a number field read directly: an optional sign and at
// most 18 digits, so that no value can leave the range, up to the end or the
// first other character. Anything else (leading white space, no digits, a
// longer number) is left to the C library; false then.
bool ReadPlainNumber(QStringView field, long long& llValue)
{
    qsizetype i = 0;
    const bool bNegative = !field.isEmpty() && field[0] == QLatin1Char('-');
    if (!field.isEmpty() && (bNegative || field[0] == QLatin1Char('+')))
        ++i;
    const qsizetype nDigitsStart = i;
    long long llDigits = 0;
    while (i < field.size() && IsDigit(field[i]))
    {
        if (i - nDigitsStart == 18)
            return false;
        llDigits = llDigits * 10 + (field[i].unicode() - '0');
        ++i;
    }
    if (i == nDigitsStart)
        return false;
    llValue = bNegative ? -llDigits : llDigits;
    return true;
}

bool IsTrimBlank(QChar c)
{
    return c == QLatin1Char('\n') || c == QLatin1Char('\t') || c == QLatin1Char(' ');
}

} // namespace

CFieldReader::CFieldReader(const CStringEx& strLine, char cDelimiter)
    : m_str(strLine.qstring()), m_cDelimiter(QLatin1Char(cDelimiter))
{
}

// Fields are short: a plain scan finds their end sooner than a search call.
QStringView CFieldReader::NextView()
{
    const qsizetype nLength = m_str.size();
    if (m_nPos >= nLength)
        return QStringView();
    const QChar* pText = m_str.constData();
    const qsizetype nStart = m_nPos;
    qsizetype nEnd = nStart;
    while (nEnd < nLength && pText[nEnd] != m_cDelimiter)
        ++nEnd;
    m_nPos = nEnd < nLength ? nEnd + 1 : nLength;
    return QStringView(pText + nStart, nEnd - nStart);
}

CStringEx CFieldReader::Next()
{
    const QStringView field = NextView();
    if (field.isEmpty())
        return CStringEx("");
    if (const CStringEx* pCommon = CommonText(field))
        return *pCommon;
    return CStringEx(field.toString());
}

void CFieldReader::Skip(int nCount)
{
    for (int i = 0; i < nCount; ++i)
        NextView();
}

long CFieldReader::ToLong(QStringView field)
{
    long long llValue = 0;
    if (ReadPlainNumber(field, llValue))
        return static_cast<long>(llValue);
    const CLatin1Field text(field);
    return std::strtol(text.Text(), nullptr, 10);
}

long long CFieldReader::ToLongLong(QStringView field)
{
    long long llValue = 0;
    if (ReadPlainNumber(field, llValue))
        return llValue;
    const CLatin1Field text(field);
    return std::strtoll(text.Text(), nullptr, 10);
}

QStringView CFieldReader::Trimmed(QStringView field)
{
    qsizetype nStart = 0;
    qsizetype nEnd = field.size();
    while (nStart < nEnd && IsTrimBlank(field[nStart]))
        ++nStart;
    while (nEnd > nStart && IsTrimBlank(field[nEnd - 1]))
        --nEnd;
    return field.sliced(nStart, nEnd - nStart);
}

bool CFieldReader::IsText(QStringView field, const char* szText)
{
    const qsizetype nLength = static_cast<qsizetype>(std::strlen(szText));
    if (field.size() != nLength)
        return false;
    for (qsizetype i = 0; i < nLength; ++i)
    {
        if (field[i].unicode() != static_cast<unsigned char>(szText[i]))
            return false;
    }
    return true;
}
