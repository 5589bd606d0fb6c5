// The progress timer's computations: the bar's percent from the running
// total and the used-space growth, and when the next billboard is due.
#include "SetupApp.h"

#include <gtest/gtest.h>

#include <string>

TEST(InstallProgress, PercentIsTheLargerShareAtMostHundred)
{
    const struct
    {
        LONG lCopied, lUsed, lUsedAtStart, lTotal;
        int nPercent;
    } cases[] = {
        {250, 10300, 10000, 1000, 30},   // disk 30, file 25
        {250, 10100, 10000, 1000, 25},   // disk 10, file 25
        {2000, 99999, 0, 1000, 100},     // both over 100
        {1000, 11000, 10000, 1000, 100}, // both exactly 100
        {400, 5000, 10000, 1000, 40},    // used space shrank: the disk share is negative
        {0, 0, 10000, 1000, 0},          // no progress file, no statfs
        {999, 10000, 10000, 1000, 99},   // fractions are dropped
        {5, 10000, 10000, 0, -1},        // nothing to install: nothing moves
        {5, 10000, 10000, -3, -1},
        // 64-bit sizes: 3 TB total, half copied.
        {1500000000000L, 0, 0, 3000000000000L, 50},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(CSetupApp::GetProgressPercent(c.lCopied, c.lUsed, c.lUsedAtStart, c.lTotal), c.nPercent)
            << c.lCopied << " " << c.lUsed << " " << c.lUsedAtStart << " " << c.lTotal;
    }
}

TEST(InstallProgress, NextBillboardIsDueAtItsShareOfTheBar)
{
    const struct
    {
        int nPercent, nShown, nCount, nNext;
    } cases[] = {
        // Four billboards: the second at 25, the third at 50, the fourth at 75.
        {24, 0, 4, -1},
        {25, 0, 4, 1},
        {50, 1, 4, 2},
        {74, 2, 4, -1},
        {75, 2, 4, 3},
        // A jump from 10 to 80 moves one step per call.
        {80, 0, 4, 1},
        {80, 1, 4, 2},
        {80, 2, 4, 3},
        {80, 3, 4, -1},
        // At 100 the index passes the last billboard; it never starts over.
        {100, 3, 4, 4},
        {100, 4, 4, -1},
        // Three billboards: step 33.
        {32, 0, 3, -1},
        {33, 0, 3, 1},
        {66, 1, 3, 2},
        // 150 billboards: step 0, so every call moves on.
        {0, 0, 150, 1},
        {0, 149, 150, 150},
        // No billboards.
        {100, -1, 0, -1},
        // The first one before anything was shown.
        {0, -1, 4, 0},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(CSetupApp::GetNextBillboard(c.nPercent, c.nShown, c.nCount), c.nNext)
            << c.nPercent << " " << c.nShown << " " << c.nCount;
    }
}

TEST(InstallProgress, RegistrationAddressIsBuiltFromTheHost)
{
    const std::string strAddress = CSetupApp::GetRegistrationAddress().c_str();
    EXPECT_EQ(strAddress.rfind("http://", 0), 0u) << strAddress;
    EXPECT_EQ(strAddress.substr(strAddress.size() - 27), "/support/register/index.htm");
    EXPECT_GT(strAddress.size(), std::string("http:///support/register/index.htm").size());
}
