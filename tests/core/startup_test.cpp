// SPDX-FileCopyrightText: 2026 The Tarvoline developers
// SPDX-License-Identifier: MIT
// The board as the window opens it, and what Form_Load records.
#include "board_fixture.h"

#include <gtest/gtest.h>

#include <vector>

using namespace tarvoline;
using namespace tarvoline::test;

// Walks a zone table in which a slot's number is the zone's first slot plus its index in tops: the
// left pan's k = 2 is slot 17 at Top 2760. The form is const and no load is called, so
// construction alone must yield this board, restTop included.
TEST(StartUp, SlotsStandAsDesigned)
{
    const Form1 f;
    struct ZoneCase {
        const char* zone;
        int first;
        int left;
        std::vector<int> tops; // lowest slot first
        bool shown;
        bool enabled;
    };
    const ZoneCase zones[] = {
        {"answer slot", 0, 8400, {720}, false, true},
        {"tray", 1, 10200, {2520, 2280, 2040, 1800, 1560, 1320, 1080, 840, 600}, true, true},
        {"right pan", 10, 6480, {3000, 2880, 2760, 2640, 2520}, false, true},
        {"left pan", 15, 3480, {3000, 2880, 2760, 2640, 2520}, false, true},
        {"trash", 20, 960, {2760, 2520, 2280, 2040, 1800, 1560, 1320, 1080, 840}, false, false},
    };
    int slotsSeen = 0;
    for (const ZoneCase& z : zones) {
        for (std::size_t k = 0; k < z.tops.size(); ++k) {
            const int slot = z.first + static_cast<int>(k);
            const Image& img = f.Image3[static_cast<std::size_t>(slot)];
            SCOPED_TRACE(std::string(z.zone) + ", slot " + std::to_string(slot));
            EXPECT_EQ(img.visible, z.shown);
            EXPECT_EQ(img.enabled, z.enabled);
            EXPECT_EQ(img.left, z.left);
            EXPECT_EQ(topOf(f, slot), z.tops[k]);
            EXPECT_EQ(img.width, 825);
            EXPECT_EQ(img.height, 405);
            if (slot < 20) {
                // Form_Load keeps every untilted Top of slots 0 to 19.
                EXPECT_EQ(f.restTop[static_cast<std::size_t>(slot)], z.tops[k]);
            }
            ++slotsSeen;
        }
    }
    // The zones hold 1 + 9 + 5 + 5 + 9 slots. Without this total, a Top dropped from the table
    // would just shorten the inner loop and pass unnoticed.
    EXPECT_EQ(slotsSeen, 29);
}

TEST(StartUp, CountersButtonsTimersAndFields)
{
    const Form1 f;
    // Tallies, selectors and score: the window's design, no count made.
    const std::vector<const Label*> counters{&f.Label1[0], &f.Label1[1], &f.Label1[2], &f.Label1[3],
                                             &f.Label2,    &f.Label3,    &f.Label4};
    const std::vector<std::string> captions{"0", "0", "9", "0", "0", "0", "0"};
    for (std::size_t i = 0; i < counters.size(); ++i) {
        EXPECT_EQ(counters[i]->caption, captions[i]) << "counter " << i;
        EXPECT_FALSE(counters[i]->visible) << "counter " << i;
    }

    struct ButtonCase {
        const char* name;
        const Button* button;
        bool shown;
        bool enabled;
    };
    // The first entry names ButtonCase because the list's element type is deduced from it; the
    // bare braces after it cannot supply one.
    for (const ButtonCase& b : {ButtonCase{"Command1", &f.Command1, true, true},
                                {"Command2", &f.Command2, true, false},
                                {"Command3", &f.Command3, true, true},
                                {"Command4", &f.Command4, false, true},
                                {"Command5", &f.Command5, true, true}}) {
        EXPECT_EQ(b.button->visible, b.shown) << b.name;
        EXPECT_EQ(b.button->enabled, b.enabled) << b.name;
    }
    EXPECT_EQ(f.currentPhase(), Phase::BeforeWeighing);

    // Neither timer starts out stopped: a weighing stops its own by setting the interval to 0.
    EXPECT_EQ(f.Timer1.interval(), 6000);
    EXPECT_EQ(f.Timer2.interval(), 6000);

    for (const Image& source : f.Image2) {
        EXPECT_FALSE(source.visible);
    }
    EXPECT_FALSE(f.Image7[0].visible);
    EXPECT_FALSE(f.Image7[1].visible);
    EXPECT_TRUE(f.Image1.visible);

    // 0 is also the answer slot's number, so this start value alone does not tell whether a drag
    // is under way.
    EXPECT_EQ(f.draggedSlot, 0);
    EXPECT_EQ(f.weighedLeft, 0);
    EXPECT_EQ(f.weighedRight, 0);
    EXPECT_FALSE(f.ended());
}

// The display and Image2[0] carry the same asset, yet currentScalePicture() must answer None.
// Going by the asset would give Level here, so the handles have to differ for the opening board to
// be told from a weighing that came out level.
TEST(StartUp, DisplayLooksLevelButHoldsNoneOfTheScalePictures)
{
    const Form1 f;
    EXPECT_EQ(f.Image1.picture.asset, Asset::ScaleLevel);
    EXPECT_EQ(f.Image2[0].picture.asset, Asset::ScaleLevel);
    EXPECT_EQ(f.Image2[1].picture.asset, Asset::ScaleLeftDown);
    EXPECT_EQ(f.Image2[2].picture.asset, Asset::ScaleRightDown);
    // Same look, separate objects.
    EXPECT_NE(f.Image1.picture.handle, 0U);
    for (const Image& source : f.Image2) {
        EXPECT_NE(source.picture.handle, 0U);
        EXPECT_NE(source.picture.handle, f.Image1.picture.handle);
    }
    EXPECT_NE(f.Image2[0].picture.handle, f.Image2[1].picture.handle);
    EXPECT_NE(f.Image2[1].picture.handle, f.Image2[2].picture.handle);
    EXPECT_EQ(f.currentScalePicture(), ScalePicture::None);
}

// Loads a second time over altered Tops. 2880.5 rules out rounding halves up, which would give
// 2881, and 2761.5 rules out cutting the fraction off, which would give 2761. Slot 12 also proves
// that restTop is rewritten, since its designed Top is 2760.
TEST(StartUp, FormLoadRoundsTheTopsAndWritesOnlyWeighedLeft)
{
    Form1 f;
    f.Image3[11].top = 2880.5F; // halves go to the even neighbour
    f.Image3[12].top = 2761.5F;
    f.Image3[3].top = 2040.4F;
    f.Image3[20].top = 1.0F; // the trash has no rest position
    // Both counts start non-zero so that a reset can be seen: the left one returns to 0 while the
    // right one keeps its 2.
    f.weighedLeft = 4;
    f.weighedRight = 2;
    f.Form_Load();
    EXPECT_EQ(f.restTop[11], 2880);
    EXPECT_EQ(f.restTop[12], 2762);
    EXPECT_EQ(f.restTop[3], 2040);
    EXPECT_EQ(f.restTop[19], 2520);
    EXPECT_EQ(f.weighedLeft, 0);
    EXPECT_EQ(f.weighedRight, 2);
}

// Sets nothing but the two enabled flags and expects the phase to follow, so code that changes
// either flag can also change the phase.
TEST(StartUp, PhaseIsReadFromTheWeighingButtons)
{
    struct Case {
        bool first, second;
        Phase phase;
    };
    for (const Case c : {Case{true, false, Phase::BeforeWeighing},
                         {false, true, Phase::BetweenWeighings},
                         {false, false, Phase::AfterBothWeighings}}) {
        Form1 f;
        f.Command1.enabled = c.first;
        f.Command2.enabled = c.second;
        EXPECT_EQ(f.currentPhase(), c.phase) << c.first << c.second;
    }
}
