/*
 * Tests VSetupInfData, an ordered list of key and value pairs. Add appends and allows duplicate
 * keys, while lookups use the first exact, case-sensitive match. Typed getters parse the found
 * value, and setters change only keys that already exist. GetFirst and GetNext walk the entries as
 * "key=value" texts, with a position that turns -1 after the last one.
 */
#include "SetupInfData.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Collects texts until the position becomes -1; the text returned together with -1 is not kept.
std::vector<std::string> Walk(const VSetupInfData& data)
{
    std::vector<std::string> texts;
    int nPosition = 0;
    CStringEx strText = data.GetFirst(nPosition);
    while (nPosition != -1)
    {
        texts.push_back(strText.c_str());
        strText = data.GetNext(nPosition);
    }
    return texts;
}
} // namespace

TEST(VSetupInfData, TypedGettersReadTheValueOfTheFirstEqualKey)
{
    VSetupInfData data;
    const struct
    {
        const char* szKey;
        const char* szValue;
        int nBool;
        long lNumber;
    } cases[] = {
        {"one", "1", 1, 1},     {"true", "true", 0, 0},     {"padded", "01", 0, 1},
        {"blank1", " 1", 0, 1}, {"mixed", " 42abc", 0, 42}, {"word", "abc", 0, 0},
        {"neg", "-7", 0, -7},   {"plus", "+12", 0, 12},     {"big", "5000000000", 0, 5000000000L},
        {"empty", "", 0, 0},
    };
    for (const auto& c : cases)
        data.Add(c.szKey, c.szValue);
    // A second "one" is added but stays hidden behind the first, so "one" still reads "1".
    data.Add("one", "hidden");

    for (const auto& c : cases)
    {
        EXPECT_EQ(data.GetString(c.szKey), c.szValue) << c.szKey;
        EXPECT_EQ(data.GetBool(c.szKey), c.nBool) << c.szKey;
        EXPECT_EQ(data.GetLong(c.szKey), c.lNumber) << c.szKey;
    }
    EXPECT_EQ(data.GetInt("neg"), -7);
    EXPECT_EQ(data.GetInt("mixed"), 42);
    EXPECT_EQ(data.GetInt("big"), 2147483647); // what a 32-bit reading gives

    EXPECT_EQ(data.GetString("missing"), "");
    EXPECT_EQ(data.GetBool("missing"), 0);
    EXPECT_EQ(data.GetInt("missing"), 0);
    EXPECT_EQ(data.GetLong("missing"), 0);
}

TEST(VSetupInfData, KeysAreCaseSensitiveAndExact)
{
    VSetupInfData data;
    data.Add("A", "upper");
    data.Add("a", "lower");
    data.Add("ab", "longer");
    // FindKey returns the entry's index in insertion order, or -1; keys are not trimmed, so "a "
    // finds nothing.
    EXPECT_EQ(data.FindKey("a"), 1);
    EXPECT_EQ(data.FindKey("A"), 0);
    EXPECT_EQ(data.FindKey("ab"), 2);
    EXPECT_EQ(data.FindKey("b"), -1);
    EXPECT_EQ(data.FindKey("a "), -1);
    EXPECT_EQ(data.GetString("a"), "lower");
}

TEST(VSetupInfData, SettersChangeOnlyExistingKeys)
{
    VSetupInfData data;
    data.Add("flag", "x");
    data.Add("count", "x");
    data.Add("size", "x");
    data.Add("name", "x");

    // Any nonzero value is stored as "1", for example 2.
    EXPECT_EQ(data.SetBool("flag", 2), 1);
    EXPECT_EQ(data.GetString("flag"), "1");
    EXPECT_EQ(data.SetBool("flag", 0), 1);
    EXPECT_EQ(data.GetString("flag"), "0");
    EXPECT_EQ(data.SetInt("count", -15), 1);
    EXPECT_EQ(data.GetString("count"), "-15");
    EXPECT_EQ(data.SetLong("size", 6000000000L), 1);
    EXPECT_EQ(data.GetString("size"), "6000000000");
    EXPECT_EQ(data.SetString("name", "Suite"), 1);
    EXPECT_EQ(data.GetString("name"), "Suite");

    // On a missing key every setter returns 0 and adds no entry, as the walk below shows.
    EXPECT_EQ(data.SetString("other", "v"), 0);
    EXPECT_EQ(data.SetBool("other", 1), 0);
    EXPECT_EQ(data.SetInt("other", 1), 0);
    EXPECT_EQ(data.SetLong("other", 1), 0);
    EXPECT_EQ(data.FindKey("other"), -1);
    EXPECT_EQ(Walk(data), (std::vector<std::string>{"flag=0", "count=-15", "size=6000000000", "name=Suite"}));
}

TEST(VSetupInfData, IterationAndKeyCopies)
{
    VSetupInfData data;
    // On an empty list GetFirst sets the position to -1 whatever it held before, here 5.
    int nPosition = 5;
    EXPECT_EQ(data.GetFirst(nPosition), "");
    EXPECT_EQ(nPosition, -1);
    EXPECT_EQ(data.GetNext(nPosition), "");
    EXPECT_EQ(nPosition, -1);

    data.Add("k1", "v1");
    data.Add("k2", "");
    EXPECT_EQ(Walk(data), (std::vector<std::string>{"k1=v1", "k2="}));
    // A position past the last entry gives an empty text and -1.
    nPosition = 2;
    EXPECT_EQ(data.GetNext(nPosition), "");
    EXPECT_EQ(nPosition, -1);

    CStringArray astrKeys;
    astrKeys.Add(new CStringEx("stale"));
    // GetKeys replaces the array's contents ("stale" is gone) with copies, so changing a copy
    // leaves the list's key alone.
    data.GetKeys(astrKeys);
    ASSERT_EQ(astrKeys.count(), 2);
    EXPECT_EQ(*astrKeys.at(0), "k1");
    EXPECT_EQ(*astrKeys.at(1), "k2");
    *astrKeys[0] = "changed";
    EXPECT_EQ(data.FindKey("k1"), 0);
}
