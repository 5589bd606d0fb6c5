// The field reader against the rules it stands in for: ExtractToken for the
// fields, strtol and strtoll for the numbers.
#include "FieldReader.h"

#include "PathUtil.h"

#include <gtest/gtest.h>

#include <cstdlib>

TEST(FieldReader, FieldsAsExtractTokenTakesThem)
{
    // Lines with empty fields at the start, middle and end, spaces around fields, and a longer
    // record; ExtractToken on a copy of each line gives the reference fields.
    const char* const aszLines[] = {"",      ",", "a,,b,", "a", ",a", " a , b ,c", "1111,,<S>,<D>,100000,|||0,0,1",
                                    ",,,,,,"};
    for (const char* szLine : aszLines)
    {
        SCOPED_TRACE(szLine);
        CStringEx strRest(szLine);
        CFieldReader fields(CStringEx(szLine), ',');
        // Nine reads go past the end of every line, so the reader must keep giving empty fields
        // once its text runs out, as ExtractToken does on an exhausted remainder.
        for (int i = 0; i < 9; ++i)
        {
            CStringEx strExpected;
            ExtractToken(strRest, strExpected, ',');
            const CStringEx strField = fields.Next();
            EXPECT_EQ(strField, strExpected) << "field " << i;
            // Past the end a field is empty but never a null string.
            EXPECT_FALSE(strField.isNull()) << "field " << i;
        }
    }
    // A null source string still yields a field equal to the empty string.
    CFieldReader fields(CStringEx(), ',');
    EXPECT_EQ(fields.Next(), CStringEx(""));
}

TEST(FieldReader, NumbersAsTheCLibraryReadsThem)
{
    // Signs, leading white space, trailing letters, bare signs, values past the long and long long
    // ranges, many leading zeros and a leading non-ASCII byte. strtol and strtoll clamp
    // out-of-range values to their limits and give 0 where no digits start the text, and the
    // reader must match both.
    const char* const aszFields[] = {"",
                                     "0",
                                     "-0",
                                     "+5",
                                     " 7",
                                     "\t-3",
                                     "12abc",
                                     "+",
                                     "-",
                                     "--1",
                                     "1e5",
                                     "2147483648",
                                     "999999999999999999",
                                     "-999999999999999999",
                                     "9999999999999999999",
                                     "-9223372036854775808",
                                     "9223372036854775808",
                                     "99999999999999999999999",
                                     "000000000000000000000000012",
                                     "\xa0"
                                     "5"};
    for (const char* szField : aszFields)
    {
        SCOPED_TRACE(szField);
        const CStringEx strField(szField);
        EXPECT_EQ(CFieldReader::ToLong(strField.qstring()), std::strtol(szField, nullptr, 10));
        EXPECT_EQ(CFieldReader::ToLongLong(strField.qstring()), std::strtoll(szField, nullptr, 10));
    }
    // A character outside Latin-1 reads as "?", which ends the number.
    EXPECT_EQ(CFieldReader::ToLong(QStringLiteral("4\u0663")), 4);
    // At the front the same character leaves no digits, so the result is 0.
    EXPECT_EQ(CFieldReader::ToLong(QStringLiteral("\u06635")), 0);
}
