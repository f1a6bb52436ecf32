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

// The conversions are the game's own, not the library's: every count the
// game can write (tallies, selectors, score, recorded pan counts) reads back
// to the same text, and text the game never writes reads as 0.
TEST(Tally, EveryCountTheGameWritesReadsBackTheSame)
{
    for (int n = 0; n <= 1000; ++n) {
        const std::string text = std::to_string(n);
        ASSERT_EQ(toNumber(text), static_cast<double>(n)) << text;
        ASSERT_EQ(toText(toNumber(text)), text);
    }
    EXPECT_EQ(toText(-3.0), "-3");
    EXPECT_EQ(toNumber("-3"), -3.0);
    EXPECT_EQ(toNumber("2.5"), 2.5);
    EXPECT_EQ(toText(2.5), "2.5");
    EXPECT_EQ(toText(0.1), "0.1");
    for (const char* bad : {"", "-", ".", " 1", "1 ", "1e3", "0x10", "abc", "1,5"}) {
        EXPECT_EQ(toNumber(bad), 0.0) << '"' << bad << '"';
    }
}
