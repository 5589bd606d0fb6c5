#include "ProfileUtil.h"

#include <gtest/gtest.h>

TEST(ProfileUtil, KeyAndValueOfALine)
{
    struct Case
    {
        const char* szLine;
        const char* szKey;
        const char* szValue;
        BOOL bKeyLine;
    };
    const Case aCases[] = {
        {"key = value", "key", "value", TRUE},
        {"a=b=c", "a", "b=c", TRUE},
        {"=x", "", "x", FALSE},
        {"name=v ; note", "name", "v ; note", TRUE},
        {"\t Name\t=\tProduct one \n", "Name", "Product one", TRUE},
        {"key=", "key", "", TRUE},
        {"no equals sign", "", "", FALSE},
        {"", "", "", FALSE},
        {"[Main]", "", "", FALSE},
        {";comment=1", ";comment", "1", TRUE},
    };
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(c.szLine);
        EXPECT_EQ(GetLineKey(c.szLine), c.szKey);
        EXPECT_EQ(GetLineValue(c.szLine), c.szValue);
        EXPECT_EQ(IsKeyLine(c.szLine), c.bKeyLine);
    }
    EXPECT_EQ(GetLineKey(CStringEx()), "");
    EXPECT_EQ(GetLineValue(CStringEx()), "");
}

TEST(ProfileUtil, SectionOfALine)
{
    struct Case
    {
        const char* szLine;
        const char* szSection;
    };
    const Case aCases[] = {
        {"[Product]", "Product"},
        {"[ Main ] ; note", "Main"},
        {"[Main", "Main"},
        {"; [Main]", ""},
        {"Main]", ""},
        {"path=[x]", "x"},
        {"[]", ""},
        {"[  ]", ""},
        {"  [A B]  ", "A B"},
        {"[a;b]", "a"},
        {"[x]y]", "x"},
        {"", ""},
        {"key=value", ""},
        {"[", ""},
    };
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(c.szLine);
        EXPECT_EQ(GetLineSection(c.szLine), c.szSection);
        EXPECT_EQ(IsSectionLine(c.szLine), c.szSection[0] ? TRUE : FALSE);
    }
}
