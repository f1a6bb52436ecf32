// SPDX-FileCopyrightText: 2026 The Tarvoline developers
// SPDX-License-Identifier: MIT
// The two hidden selectors and the scale display with its tilt.
#include "board_fixture.h"

#include <gtest/gtest.h>

#include <vector>

using namespace tarvoline;
using namespace tarvoline::test;

// The first selector cycles through four values (0 to 3) and the second through three (0 to 2), so
// they wrap at different ticks. Eight ticks give the first two full cycles, ending on 0, while the
// second ends on 2.
TEST(Selectors, EachTickAdvancesOnlyItsOwnSelectorThroughItsRange)
{
    Form1 f;
    const std::vector<std::string> first{"1", "2", "3", "0", "1", "2", "3", "0"};
    const std::vector<std::string> second{"1", "2", "0", "1", "2", "0", "1", "2"};
    for (std::size_t i = 0; i < first.size(); ++i) {
        // Both selectors move in every pass, so the one that must stay still is read just before
        // the other's tick instead of being compared with a fixed value.
        const std::string secondBefore = f.Label3.caption;
        f.Timer1_Timer();
        EXPECT_EQ(f.Label2.caption, first[i]) << "tick " << i + 1;
        EXPECT_EQ(f.Label3.caption, secondBefore);
        const std::string firstBefore = f.Label2.caption;
        f.Timer2_Timer();
        EXPECT_EQ(f.Label3.caption, second[i]) << "tick " << i + 1;
        EXPECT_EQ(f.Label2.caption, firstBefore);
    }
}

TEST(Selectors, EachWeighingStopsItsOwnTimerAndTellsWhoeverDrivesIt)
{
    Form1 f;
    std::vector<int> told1, told2;
    // Each list collects the intervals reported from here on. Comparing it with a single 0
    // therefore checks both the value and that it was reported just once.
    f.Timer1.onIntervalChanged = [&](int ms) { told1.push_back(ms); };
    f.Timer2.onIntervalChanged = [&](int ms) { told2.push_back(ms); };
    ASSERT_TRUE(f.Timer1.running());

    f.Command1.click();
    EXPECT_EQ(f.Timer1.interval(), 0);
    EXPECT_FALSE(f.Timer1.running());
    EXPECT_EQ(told1, std::vector<int>{0});
    EXPECT_EQ(f.Timer2.interval(), 6000) << "the second selector keeps advancing";
    EXPECT_TRUE(told2.empty());

    f.Command2.click();
    EXPECT_EQ(f.Timer2.interval(), 0);
    EXPECT_EQ(told2, std::vector<int>{0});
    // Checked again because the second weighing must not report the first timer's stop a second
    // time.
    EXPECT_EQ(told1, std::vector<int>{0});
}

// The picture shown is recognised by which Image2 entry it equals, not by how it looks, so
// setScalePicture has to hand over the source's own picture.
TEST(ScaleDisplay, SetScalePictureSharesTheSourcesPictureObject)
{
    const ScalePicture expected[] = {ScalePicture::Level, ScalePicture::LeftDown,
                                     ScalePicture::RightDown};
    Form1 f;
    const Snapshot sources = snapshot(f);
    // The order moves between different pictures, sets 2 twice in a row and returns to 0, so
    // neither a repeat nor a way back may go wrong.
    for (int k : {1, 0, 2, 2, 0}) {
        f.setScalePicture(k);
        EXPECT_EQ(f.Image1.picture, f.Image2[static_cast<std::size_t>(k)].picture);
        EXPECT_EQ(f.currentScalePicture(), expected[k]);
    }
    for (const std::string& name : changedNames(sources, snapshot(f))) {
        EXPECT_EQ(name, "Image1.picture");
    }
    // A separately loaded level picture looks the same but is none of them.
    f.Image1.picture = f.loadPicture(Asset::ScaleLevel);
    EXPECT_EQ(f.currentScalePicture(), ScalePicture::None);
}

// A tilt is computed from restTop, not from where a slot is now. Slot 10 rests at 3000, so
// left-down puts it at 2850 even from 1234; adding to the current top would give 1084.
TEST(ScaleDisplay, TiltPansPlacesEveryPanSlotFromItsRestPosition)
{
    struct Case {
        ScalePicture picture;
        int rightShift; // twips added to slots 10 to 14
        int leftShift;  // twips added to slots 15 to 19
    };
    for (const Case c : {Case{ScalePicture::None, 0, 0},
                         {ScalePicture::Level, 0, 0},
                         {ScalePicture::LeftDown, -150, 150},
                         {ScalePicture::RightDown, 150, -150}}) {
        SCOPED_TRACE(::testing::PrintToString(c.picture));
        Form1 f;
        placeBoxes(f, {1, 2, 3, 4, 5, 6, 10, 11, 17}); // empty pan slots move too
        for (int i = 10; i <= 19; ++i) {
            f.Image3[static_cast<std::size_t>(i)].top = 1234.0F; // wherever they were
        }
        // Taken after the slots are displaced and before the picture changes. Only the ten tops
        // and Image1's picture are then overwritten, so any other control that tiltPans touches
        // shows up as a difference.
        Snapshot expected = snapshot(f);
        for (int i = 10; i <= 19; ++i) {
            const int shift = i < 15 ? c.rightShift : c.leftShift;
            const int rest = f.restTop[static_cast<std::size_t>(i)];
            expected["Image3(" + std::to_string(i) + ").top"] = std::to_string(rest + shift);
        }
        showPicture(f, c.picture);
        expected["Image1.picture"] = std::to_string(f.Image1.picture.handle);
        f.tiltPans();
        EXPECT_EQ(differences(expected, snapshot(f)), "");
        f.tiltPans();
        EXPECT_EQ(differences(expected, snapshot(f)), "") << "a second tilt changes nothing";
    }
}

// Fixed numbers here also pin the rest positions, which the test above reads from restTop itself.
// Slots 10 and 15 rest at 3000, slots 14 and 19 at 2520; right-down gives 3000 + 150 = 3150 for
// slot 10 and 2520 - 150 = 2370 for slot 19.
TEST(ScaleDisplay, TiltedPositionsInTwips)
{
    struct Case {
        ScalePicture picture;
        int slot;
        int top;
    };
    for (const Case c : {Case{ScalePicture::RightDown, 10, 3150},
                         {ScalePicture::RightDown, 15, 2850},
                         {ScalePicture::RightDown, 14, 2670},
                         {ScalePicture::RightDown, 19, 2370},
                         {ScalePicture::LeftDown, 14, 2370},
                         {ScalePicture::LeftDown, 19, 2670},
                         {ScalePicture::LeftDown, 10, 2850},
                         {ScalePicture::LeftDown, 15, 3150},
                         {ScalePicture::Level, 10, 3000},
                         {ScalePicture::Level, 19, 2520}}) {
        Form1 f;
        // Start from the other tilt, so that a level picture has to undo it.
        showPicture(f, c.picture == ScalePicture::LeftDown ? ScalePicture::RightDown
                                                           : ScalePicture::LeftDown);
        // This tilt really moves the slots. In the level case slot 10 goes to 2850 first, so
        // finding it at 3000 afterwards proves that it was moved back.
        f.tiltPans();
        showPicture(f, c.picture);
        f.tiltPans();
        EXPECT_EQ(topOf(f, c.slot), c.top)
            << ::testing::PrintToString(c.picture) << ", slot " << c.slot;
    }
}
