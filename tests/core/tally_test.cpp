// SPDX-FileCopyrightText: 2026 The Tarvoline developers
// SPDX-License-Identifier: MIT
#include "controls/tally.h"

#include <gtest/gtest.h>

using namespace tarvoline;

TEST(Tally, RoundsHalvesToEven)
{
    struct Case {
        double in;
        int out;
    };
    for (const Case c : {Case{0.5, 0},
                         {1.5, 2},
                         {2.5, 2},
                         {-0.5, 0},
                         {-1.5, -2},
                         {2.4, 2},
                         {2.6, 3},
                         {3000.0, 3000}}) {
        EXPECT_EQ(toInt16(c.in), c.out) << c.in;
        EXPECT_EQ(toInt32(c.in), c.out) << c.in;
    }
}

TEST(Tally, WholeNumbersAreWrittenWithoutPoint)
{
    EXPECT_EQ(toText(0), "0");
    EXPECT_EQ(toText(12), "12");
    EXPECT_EQ(toText(13.0), "13");
    std::string caption = "9";
    incrementTally(caption);
    EXPECT_EQ(caption, "10");
}

TEST(Tally, ReadsPlainDecimalText)
{
    EXPECT_EQ(toNumber("0"), 0.0);
    EXPECT_EQ(toNumber("12"), 12.0);
}
