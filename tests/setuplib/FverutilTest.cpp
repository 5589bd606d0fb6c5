#include "Fverutil.h"

#include <gtest/gtest.h>

TEST(Fverutil, CompareVersions)
{
    struct Case
    {
        const char* szFirst;
        const char* szSecond;
        int nExpected;
    };
    const Case aCases[] = {
        {"2.2.12", "2.2.0", 1},
        {"2.2.0", "2.2.12", -1},
        {"2.2", "2.2.0.0", 0},
        {"2.2.12-20", "2.2.12", 0},
        {"10", "9", 1},
        {"1.2.3.4.9", "1.2.3.4.1", 0},
        {"", "", 0},
        {"", "1", -1},
        {"abc", "", 1},
        {"abc", "0", 0},
        {"2.4.18-smp", "2.2.0", 1},
        {"2.0.7", "2.0", 1},
        {"1.9.9", "2.0", -1},
        {" 2 . 3 ", "2.3", 0},
        {"2.-1", "2.0", -1},
        {"1..5", "1.0.5", 0},
        {"4294967296", "2147483647", 0},
    };
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(std::string(c.szFirst) + " vs " + c.szSecond);
        EXPECT_EQ(CompareVersions(c.szFirst, c.szSecond), c.nExpected);
    }
    EXPECT_EQ(CompareVersions(CStringEx(), ""), 0);
    EXPECT_EQ(CompareVersions(CStringEx(), "0"), -1);
}
