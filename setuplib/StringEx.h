// CStringEx: the string type of the setup library and the installer.
//
// A thin value class over Qt's shared QString that keeps the older string
// rules the library was written against, which QString itself no longer
// follows:
//  - a null string (default, null pointer, unset environment variable) and ""
//    are both empty but not equal, and a null string converts to a null
//    LPCTSTR;
//  - left/right/mid give a null string in the documented corner cases;
//  - searching starts at an index and never finds anything at or past the
//    end, not even "";
//  - case mapping is one character for one character and stays inside
//    Latin-1, so it never changes the length ("ß" stays "ß");
//  - text crosses every character-pointer boundary as Latin-1.
#ifndef STRINGEX_H
#define STRINGEX_H

#include "SetupTypes.h"

#include <QByteArray>
#include <QList>
#include <QRegularExpression>
#include <QString>

#include <cstdarg>
#include <clocale>
#include <cstdio>
#include <locale.h>
#include <ostream>
#include <type_traits>
#include <utility>
#include <vector>

class CStringEx
{
public:
    CStringEx() = default;
    CStringEx(LPCTSTR sz) : m_str(sz ? QString::fromLatin1(sz) : QString()) {}
    // Only a real char makes a one-character string, so that NULL (an
    // integer constant) still means the null character pointer.
    template <class TChar, std::enable_if_t<std::is_same_v<TChar, char>, int> = 0>
    CStringEx(TChar c) : m_str(QChar(static_cast<unsigned char>(c)))
    {
    }
    CStringEx(const QString& str) : m_str(str) {}
    CStringEx(QString&& str) : m_str(std::move(str)) {}

    CStringEx& operator=(LPCTSTR sz)
    {
        m_str = sz ? QString::fromLatin1(sz) : QString();
        Changed();
        return *this;
    }

    static CStringEx fromLatin1(LPCTSTR sz, int nLength = -1)
    {
        if (!sz)
            return CStringEx();
        return CStringEx(QString::fromLatin1(sz, nLength < 0 ? qsizetype(-1) : qsizetype(nLength)));
    }

    int GetLength() const { return static_cast<int>(m_str.size()); }
    int length() const { return GetLength(); }
    bool IsEmpty() const { return m_str.isEmpty(); }
    bool isEmpty() const { return IsEmpty(); }
    bool isNull() const { return m_str.isNull(); }

    // The character at nIndex as a Latin-1 byte; NUL past the end or for a
    // character outside Latin-1.
    char GetAt(int nIndex) const
    {
        if (nIndex < 0 || nIndex >= GetLength())
            return '\0';
        const char16_t c = m_str.at(nIndex).unicode();
        return c > 0xFF ? '\0' : static_cast<char>(c);
    }
    char operator[](int nIndex) const { return GetAt(nIndex); }
    char at(int nIndex) const { return GetAt(nIndex); }

    // Latin-1 copy owned by this string, valid until the string changes.
    LPCTSTR latin1() const
    {
        if (m_str.isNull())
            return nullptr;
        if (!m_bLatin1Valid)
        {
            m_latin1 = m_str.toLatin1();
            m_bLatin1Valid = true;
        }
        return m_latin1.constData();
    }
    operator LPCTSTR() const { return latin1(); }
    // Never null: "" for a null string, for C calls that cannot take null.
    LPCTSTR c_str() const
    {
        LPCTSTR sz = latin1();
        return sz ? sz : "";
    }

    const QString& qstring() const { return m_str; }

    int find(char c, int nIndex = 0, bool bCaseSensitive = true) const
    {
        if (!bCaseSensitive)
            return find(CStringEx(c), nIndex, bCaseSensitive);
        if (nIndex < 0)
            nIndex = 0;
        if (nIndex >= GetLength())
            return -1;
        return static_cast<int>(m_str.indexOf(QChar(static_cast<unsigned char>(c)), nIndex, Qt::CaseSensitive));
    }
    int find(const CStringEx& str, int nIndex = 0, bool bCaseSensitive = true) const
    {
        if (nIndex < 0)
            nIndex = 0;
        if (nIndex >= GetLength())
            return -1;
        if (!bCaseSensitive)
            return lower().find(str.lower(), nIndex, true);
        return static_cast<int>(m_str.indexOf(str.m_str, nIndex, Qt::CaseSensitive));
    }
    int findRev(char c, int nIndex = -1, bool bCaseSensitive = true) const
    {
        return findRev(CStringEx(c), nIndex, bCaseSensitive);
    }
    int findRev(const CStringEx& str, int nIndex = -1, bool bCaseSensitive = true) const
    {
        const int nLength = GetLength();
        if (nIndex < 0)
            nIndex += nLength;
        if (nIndex < 0 || nLength == 0)
            return -1;
        if (nIndex >= nLength)
            nIndex = nLength - 1;
        if (!bCaseSensitive)
            return lower().findRev(str.lower(), nIndex, true);
        return static_cast<int>(m_str.lastIndexOf(str.m_str, nIndex, Qt::CaseSensitive));
    }

    CStringEx left(int n) const
    {
        if (IsEmpty())
            return CStringEx();
        if (n < 0 || n >= GetLength())
            return *this;
        return CStringEx(NonNull(m_str.left(n)));
    }
    CStringEx right(int n) const
    {
        if (IsEmpty() || n == 0)
            return CStringEx();
        if (n < 0 || n >= GetLength())
            return *this;
        return CStringEx(m_str.right(n));
    }
    CStringEx mid(int nIndex, int n = -1) const
    {
        if (nIndex < 0 || nIndex >= GetLength() || n == 0)
            return CStringEx();
        if (n < 0 || n > GetLength() - nIndex)
            n = GetLength() - nIndex;
        return CStringEx(m_str.mid(nIndex, n));
    }

    CStringEx lower() const { return CaseMapped(false); }
    CStringEx upper() const { return CaseMapped(true); }

    // Inserting past the end pads with spaces up to nIndex first.
    CStringEx& insert(int nIndex, const CStringEx& str)
    {
        if (str.IsEmpty())
            return *this;
        if (nIndex < 0)
            nIndex = 0;
        QString strNew = NonNull(m_str);
        if (nIndex > strNew.size())
            strNew = strNew.leftJustified(nIndex, QLatin1Char(' '));
        strNew.insert(nIndex, str.m_str);
        m_str = strNew;
        Changed();
        return *this;
    }
    CStringEx& insert(int nIndex, char c) { return insert(nIndex, CStringEx(c)); }

    CStringEx& remove(int nIndex, int n)
    {
        if (nIndex < 0 || nIndex >= GetLength() || n <= 0)
            return *this;
        if (n >= GetLength() - nIndex)
            truncate(nIndex);
        else
        {
            m_str.remove(nIndex, n);
            Changed();
        }
        return *this;
    }
    CStringEx& replace(int nIndex, int n, const CStringEx& str)
    {
        remove(nIndex, n);
        return insert(nIndex, str);
    }
    CStringEx& replace(const QRegularExpression& rx, const CStringEx& str)
    {
        if (!m_str.isNull())
        {
            m_str.replace(rx, str.m_str);
            Changed();
        }
        return *this;
    }

    void truncate(int n)
    {
        if (n < 0 || n >= GetLength())
            return;
        m_str = NonNull(m_str.left(n));
        Changed();
    }

    // Appending an empty string changes nothing: a null string stays null.
    CStringEx& operator+=(const CStringEx& str)
    {
        if (str.IsEmpty())
            return *this;
        if (m_str.isNull())
            m_str = str.m_str;
        else
            m_str += str.m_str;
        Changed();
        return *this;
    }
    CStringEx& operator+=(LPCTSTR sz) { return *this += CStringEx(sz); }
    CStringEx& operator+=(char c) { return *this += CStringEx(c); }

    // Equal when both are null or both are not, and the characters match.
    bool operator==(const CStringEx& str) const { return isNull() == str.isNull() && m_str == str.m_str; }
    bool operator==(LPCTSTR sz) const { return *this == CStringEx(sz); }
    bool operator!=(const CStringEx& str) const { return !(*this == str); }
    bool operator<(const CStringEx& str) const { return m_str < str.m_str; }

    // Replaces the contents with printf-style formatted Latin-1 text.
    CStringEx& Format(LPCTSTR szFormat, ...) __attribute__((format(printf, 2, 3)))
    {
        va_list args;
        va_start(args, szFormat);
        FormatV(szFormat, args);
        va_end(args);
        return *this;
    }
    // Numbers are always formatted the C way ("2048.500000"), whatever
    // locale the application set: formatted texts end up in data files,
    // where a decimal comma would split a field in two.
    CStringEx& FormatV(LPCTSTR szFormat, va_list args)
    {
        static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(0));
        const locale_t previous = uselocale(cLocale);
        va_list argsCopy;
        va_copy(argsCopy, args);
        const int nNeeded = std::vsnprintf(nullptr, 0, szFormat ? szFormat : "", argsCopy);
        va_end(argsCopy);
        std::vector<char> buffer(nNeeded > 0 ? nNeeded + 1 : 1, '\0');
        if (nNeeded > 0)
            std::vsnprintf(buffer.data(), buffer.size(), szFormat, args);
        uselocale(previous);
        m_str = QString::fromLatin1(buffer.data(), nNeeded > 0 ? nNeeded : 0);
        Changed();
        return *this;
    }

private:
    static QString NonNull(const QString& str) { return str.isNull() ? QString(QLatin1String("")) : str; }

    // One character for one character; a mapping that would leave Latin-1
    // (such as "ÿ" to U+0178) keeps the character as it is.
    CStringEx CaseMapped(bool bUpper) const
    {
        QString strResult = NonNull(m_str);
        for (qsizetype i = 0; i < strResult.size(); ++i)
        {
            const char16_t c = strResult.at(i).unicode();
            if (c > 0xFF)
                continue;
            const char32_t cMapped = bUpper ? QChar::toUpper(char32_t(c)) : QChar::toLower(char32_t(c));
            if (cMapped <= 0xFF)
                strResult[i] = QChar(char16_t(cMapped));
        }
        return CStringEx(strResult);
    }

    void Changed() { m_bLatin1Valid = false; }

    QString m_str;
    mutable QByteArray m_latin1;
    mutable bool m_bLatin1Valid = false;
};

inline bool operator==(LPCTSTR sz, const CStringEx& str)
{
    return str == sz;
}

// Inequality against a character pointer was never developed; nothing in the
// system uses it. It reports itself and answers the plain inequality.
inline bool operator!=(const CStringEx& s1, LPCTSTR s2)
{
    std::fputs("in Not Developed Process:inline bool operator!=(const CStringEx& s1, LPCTSTR s2)\n", stderr);
    return !(s1 == s2);
}
inline bool operator!=(LPCTSTR s1, const CStringEx& s2)
{
    std::fputs("in Not Developed Process:inline bool operator!=(LPCTSTR s1, const CStringEx& s2)\n", stderr);
    return !(s2 == s1);
}

inline CStringEx operator+(const CStringEx& s1, const CStringEx& s2)
{
    CStringEx str(s1);
    str += s2;
    return str;
}
inline CStringEx operator+(const CStringEx& s1, LPCTSTR s2)
{
    return s1 + CStringEx(s2);
}
inline CStringEx operator+(LPCTSTR s1, const CStringEx& s2)
{
    return CStringEx(s1) + s2;
}
inline CStringEx operator+(const CStringEx& s1, char c)
{
    return s1 + CStringEx(c);
}
inline CStringEx operator+(char c, const CStringEx& s2)
{
    return CStringEx(c) + s2;
}

// Streams get the Latin-1 bytes; a null string writes nothing.
inline std::ostream& operator<<(std::ostream& os, const CStringEx& str)
{
    return os << str.c_str();
}

// An array of pointers in the manner of the older Qt pointer arrays: the
// array never deletes what it points to. Owners of the items use CArrayEx.
template <class T> class CPtrArray
{
public:
    CPtrArray() = default;
    CPtrArray(const CPtrArray&) = delete;
    CPtrArray& operator=(const CPtrArray&) = delete;

    int count() const { return static_cast<int>(m_items.size()); }
    int size() const { return count(); }
    bool isEmpty() const { return m_items.isEmpty(); }
    T* at(int i) const { return m_items.at(i); }
    T*& operator[](int i) { return m_items[i]; }
    T* operator[](int i) const { return m_items.at(i); }
    // Grows (new slots hold null) or shrinks; shrinking drops pointers only.
    void resize(int n) { m_items.resize(n < 0 ? 0 : n, nullptr); }
    // Grows the array by one slot holding p.
    void Add(T* p) { m_items.append(p); }
    // Drops slot i without deleting its item; later items move down.
    void RemoveSlot(int i) { m_items.removeAt(i); }
    void InsertSlot(int i, T* p) { m_items.insert(i, p); }

protected:
    QList<T*> m_items;
};

// An array of owned pointers: the owner adds items made with new, and the
// array deletes them when they are removed, when it is emptied, and (for the
// ones still held) when it is destroyed.
template <class T> class CArrayEx : public CPtrArray<T>
{
public:
    CArrayEx() = default;
    ~CArrayEx() { DeleteAll(); }

    // Deletes item i; later items move down one slot.
    void RemoveAt(int i)
    {
        delete this->m_items.at(i);
        this->m_items.removeAt(i);
    }
    // Deletes every item and leaves zero slots.
    void DeleteAll()
    {
        for (T* p : this->m_items)
            delete p;
        this->m_items.clear();
    }
};

typedef CArrayEx<CStringEx> CStringArray;

#endif
