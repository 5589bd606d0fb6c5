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

bool IsTrimBlank(QChar c)
{
    return c == QLatin1Char('\n') || c == QLatin1Char('\t') || c == QLatin1Char(' ');
}

} // namespace

CFieldReader::CFieldReader(const CStringEx& strLine, char cDelimiter)
    : m_str(strLine.qstring()), m_cDelimiter(QLatin1Char(cDelimiter))
{
}

QStringView CFieldReader::NextView()
{
    const qsizetype nLength = m_str.size();
    if (m_nPos >= nLength)
        return QStringView();
    const qsizetype nStart = m_nPos;
    qsizetype nEnd = m_str.indexOf(m_cDelimiter, nStart);
    if (nEnd < 0)
    {
        nEnd = nLength;
        m_nPos = nLength;
    }
    else
        m_nPos = nEnd + 1;
    return QStringView(m_str).sliced(nStart, nEnd - nStart);
}

CStringEx CFieldReader::Next()
{
    const QStringView field = NextView();
    if (field.isEmpty())
        return CStringEx("");
    return CStringEx(field.toString());
}

void CFieldReader::Skip(int nCount)
{
    for (int i = 0; i < nCount; ++i)
        NextView();
}

long CFieldReader::ToLong(QStringView field)
{
    const CLatin1Field text(field);
    return std::strtol(text.Text(), nullptr, 10);
}

long long CFieldReader::ToLongLong(QStringView field)
{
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
