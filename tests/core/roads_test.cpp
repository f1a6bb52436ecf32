// SPDX-FileCopyrightText: 2026 The Tarvoline developers
// SPDX-License-Identifier: MIT
// Whole games played with the mouse, from the first drag to the verdict.
#include "board_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace tarvoline;
using namespace tarvoline::test;

namespace {

std::vector<int> shownIn(const Form1& f, int first, int last)
{
    std::vector<int> slots;
    for (int i = first; i <= last; ++i) {
        if (f.Image3[static_cast<std::size_t>(i)].visible) {
            slots.push_back(i);
        }
    }
    return slots;
}

int topOfPile(const Form1& f, int first, int last)
{
    const std::vector<int> pile = shownIn(f, first, last);
    return pile.empty() ? -1 : pile.back();
}

// A throw that must be accepted.
void throwAway(Form1& f, int slot)
{
    ASSERT_NO_FATAL_FAILURE(mouseDrag(f, slot, Zone::Trash));
    ASSERT_FALSE(f.Image7[0].visible) << "throwing slot " << slot << " failed";
}

// Three tray boxes on each pan, the first weighing at the given selector.
void firstWeighing(Form1& f, int selector)
{
    for (int i = 0; i < 3; ++i) {
        ASSERT_NO_FATAL_FAILURE(mouseDrag(f, topOfPile(f, 1, 9), Zone::LeftPan));
        ASSERT_NO_FATAL_FAILURE(mouseDrag(f, topOfPile(f, 1, 9), Zone::RightPan));
    }
    tick(&Form1::Timer1_Timer, f, selector);
    f.Command1.click();
    ASSERT_EQ(f.Label4.caption, "5");
}

// What the player learns from a picture: where the lighter box lies.
std::vector<int> candidatesAfter(const Form1& f, ScalePicture picture)
{
    switch (picture) {
    case ScalePicture::LeftDown: return shownIn(f, 10, 14);
    case ScalePicture::RightDown: return shownIn(f, 15, 19);
    default: {
        std::vector<int> offScale = shownIn(f, 0, 9);
        return offScale;
    }
    }
}

// Every box not in the trash and not a candidate is thrown away.
void throwAllBut(Form1& f, const std::vector<int>& keep)
{
    for (int slot = 19; slot >= 0; --slot) {
        const bool shown = f.Image3[static_cast<std::size_t>(slot)].visible;
        if (shown && std::find(keep.begin(), keep.end(), slot) == keep.end()) {
            ASSERT_NO_FATAL_FAILURE(throwAway(f, slot));
        }
    }
}

ScalePicture firstResult(int selector)
{
    constexpr ScalePicture bySelector[] = {ScalePicture::RightDown, ScalePicture::Level,
                                           ScalePicture::LeftDown, ScalePicture::Level};
    return bySelector[selector];
}

ScalePicture secondResult(int selector)
{
    constexpr ScalePicture bySelector[] = {ScalePicture::RightDown, ScalePicture::LeftDown,
                                           ScalePicture::Level};
    return bySelector[selector];
}

// The textbook game: three against three, throw the six cleared boxes, one
// candidate on each pan with the third off the scale, one against one, throw
// the two cleared boxes, the last one into the answer slot.
void playTextbook(Form1& f, int first, int second, bool thirdInAnswerSlot)
{
    ASSERT_NO_FATAL_FAILURE(firstWeighing(f, first));
    const ScalePicture p1 = f.currentScalePicture();
    ASSERT_EQ(p1, firstResult(first));
    const std::vector<int> candidates = candidatesAfter(f, p1);
    ASSERT_EQ(candidates.size(), 3U);
    ASSERT_NO_FATAL_FAILURE(throwAllBut(f, candidates));
    ASSERT_EQ(f.Label4.caption, "5") << "no points between the weighings";

    // One candidate on each pan; the third stays in the tray or goes to the
    // answer slot (it must when the candidates lie on a pan).
    ASSERT_NO_FATAL_FAILURE(mouseDrag(f, candidates[2], Zone::LeftPan));
    if (p1 == ScalePicture::LeftDown) {
        // Candidates on the right pan: one crosses over, one leaves the scale.
        ASSERT_NO_FATAL_FAILURE(mouseDrag(f, candidates[1], Zone::Answer));
    } else {
        ASSERT_NO_FATAL_FAILURE(mouseDrag(f, candidates[1], Zone::RightPan));
        if (p1 == ScalePicture::RightDown || thirdInAnswerSlot) {
            ASSERT_NO_FATAL_FAILURE(mouseDrag(f, candidates[0], Zone::Answer));
        }
    }
    ASSERT_EQ(shownIn(f, 15, 19).size(), 1U);
    ASSERT_EQ(shownIn(f, 10, 14).size(), 1U);
    ASSERT_EQ(shownIn(f, 0, 9).size(), 1U);

    tick(&Form1::Timer2_Timer, f, second);
    f.Command2.click();
    ASSERT_EQ(f.Label4.caption, "10");
    const ScalePicture p2 = f.currentScalePicture();
    ASSERT_EQ(p2, secondResult(second));

    const std::vector<int> lighter = candidatesAfter(f, p2);
    ASSERT_EQ(lighter.size(), 1U);
    ASSERT_NO_FATAL_FAILURE(throwAllBut(f, lighter));
    ASSERT_EQ(f.Label4.caption, "12");
    if (lighter[0] != kAnswerSlot) {
        ASSERT_FALSE(f.Image7[1].visible);
        ASSERT_NO_FATAL_FAILURE(mouseDrag(f, lighter[0], Zone::Answer));
    }
}

} // namespace

TEST(Road, TextbookGameWinsForEveryOutcomeOfBothWeighings)
{
    int roads = 0;
    for (int first = 0; first <= 3; ++first) {
        for (int second = 0; second <= 2; ++second) {
            for (const bool thirdInAnswerSlot : {false, true}) {
                if (thirdInAnswerSlot && firstResult(first) != ScalePicture::Level) {
                    continue; // the third candidate is on a pan: it goes to the answer slot
                }
                SCOPED_TRACE(::testing::Message()
                             << "selectors " << first << ", " << second
                             << (thirdInAnswerSlot ? ", third in the answer slot" : ""));
                Form1 f;
                ASSERT_NO_FATAL_FAILURE(playTextbook(f, first, second, thirdInAnswerSlot));
                EXPECT_TRUE(f.Image7[1].visible);
                EXPECT_FALSE(f.Image7[0].visible);
                EXPECT_EQ(f.Label4.caption, "12");
                EXPECT_EQ(shownIn(f, 20, 28).size(), 8U);
                EXPECT_EQ(tallies(f), (Tallies{"0", "0", "0", "1"}));
                ++roads;
            }
        }
    }
    EXPECT_EQ(roads, 18);
}

TEST(Road, ASecondAttemptPlaysLikeTheFirst)
{
    Form1 f;
    ASSERT_NO_FATAL_FAILURE(playTextbook(f, 0, 1, false));
    f.Command3.click();
    ASSERT_NO_FATAL_FAILURE(playTextbook(f, 3, 2, true));
    EXPECT_TRUE(f.Image7[1].visible);
}

TEST(Road, ThrowingTheAnswerBoxAwayAfterWinning)
{
    struct Case {
        int second;
        const char* score;
        bool failure;
    };
    for (const Case c : {Case{0, "13", false}, {1, "13", false}, {2, "12", true}}) {
        SCOPED_TRACE(::testing::PrintToString(secondResult(c.second)));
        Form1 f;
        ASSERT_NO_FATAL_FAILURE(playTextbook(f, 0, c.second, false));
        ASSERT_TRUE(f.Image7[1].visible);
        ASSERT_NO_FATAL_FAILURE(mouseDrag(f, kAnswerSlot, Zone::Trash));
        EXPECT_EQ(f.Label4.caption, c.score);
        EXPECT_EQ(f.Image7[0].visible, c.failure);
        EXPECT_EQ(locked(f), c.failure);
        EXPECT_TRUE(f.Image7[1].visible) << "the success bubble stays";
        EXPECT_EQ(shownIn(f, 20, 28).size(), 9U);
        EXPECT_EQ(tallies(f), (Tallies{"0", "0", "0", "0"})) << "no new success can follow";
    }
}

TEST(Road, ALockedBoardJudgesTheAnswerBoxAsAfterBothWeighings)
{
    // First weighing three against three under selector 2: the left pan goes
    // down, the lighter box is on the right pan. One box waits in the answer
    // slot; then a right-pan box is thrown away.
    Form1 f;
    ASSERT_NO_FATAL_FAILURE(mouseDrag(f, 9, Zone::Answer));
    ASSERT_NO_FATAL_FAILURE(firstWeighing(f, 2));
    ASSERT_EQ(f.currentScalePicture(), ScalePicture::LeftDown);
    ASSERT_NO_FATAL_FAILURE(mouseDrag(f, 12, Zone::Trash));
    ASSERT_TRUE(f.Image7[0].visible);
    ASSERT_TRUE(locked(f));
    EXPECT_FALSE(f.Command2.enabled) << "the second weighing is gone";

    // Only the answer box can still be grabbed.
    const Point tray = onBox(f, 1);
    EXPECT_FALSE(f.pressAt(tray.x, tray.y));
    // Under the left-down picture a box from the answer slot is cleared: as
    // after both weighings, the throw scores.
    ASSERT_NO_FATAL_FAILURE(mouseDrag(f, kAnswerSlot, Zone::Trash));
    EXPECT_EQ(f.Label4.caption, "6");
    EXPECT_EQ(shownIn(f, 20, 28), (std::vector<int>{20, 21}));
    EXPECT_TRUE(locked(f));
}

TEST(Road, AnAnswerBoxMovedOntoALockedPanCannotBeGrabbedAgain)
{
    Form1 f;
    ASSERT_NO_FATAL_FAILURE(mouseDrag(f, 9, Zone::Answer));
    ASSERT_NO_FATAL_FAILURE(mouseDrag(f, 8, Zone::Trash)); // before weighing: fails
    ASSERT_TRUE(locked(f));
    ASSERT_NO_FATAL_FAILURE(mouseDrag(f, kAnswerSlot, Zone::LeftPan));
    EXPECT_EQ(shownIn(f, 15, 19), std::vector<int>{15});
    const Point pan = onBox(f, 15);
    EXPECT_FALSE(f.pressAt(pan.x, pan.y));
    EXPECT_FALSE(f.dragging());
}

TEST(Road, BeforeAnyWeighingALockedBoardGivesTheAnswerBoxNoVerdictNorPoint)
{
    Form1 f;
    ASSERT_NO_FATAL_FAILURE(mouseDrag(f, 9, Zone::Answer));
    ASSERT_NO_FATAL_FAILURE(mouseDrag(f, 8, Zone::Trash));
    ASSERT_TRUE(locked(f));
    ASSERT_EQ(f.currentScalePicture(), ScalePicture::None);
    ASSERT_EQ(f.currentPhase(), Phase::AfterBothWeighings);
    ASSERT_NO_FATAL_FAILURE(mouseDrag(f, kAnswerSlot, Zone::Trash));
    EXPECT_EQ(f.Label4.caption, "0");
    EXPECT_EQ(shownIn(f, 20, 28), (std::vector<int>{20, 21}));
    EXPECT_FALSE(f.Image7[1].visible);
}

TEST(Road, AfterNewAttemptTheFirstTrashBoxCanBeTakenBackOut)
{
    Form1 f;
    f.Command3.click();
    ASSERT_NO_FATAL_FAILURE(firstWeighing(f, 1)); // level: the pans are cleared
    ASSERT_NO_FATAL_FAILURE(throwAway(f, 17));
    ASSERT_EQ(shownIn(f, 20, 28), std::vector<int>{20});

    // Thrown again: it climbs to the next free trash slot and is judged
    // harmless; from there it can no longer be grabbed.
    ASSERT_NO_FATAL_FAILURE(throwAway(f, 20));
    EXPECT_EQ(shownIn(f, 20, 28), std::vector<int>{21});
    const Point up = onBox(f, 21);
    EXPECT_FALSE(f.pressAt(up.x, up.y));
    EXPECT_EQ(f.Label4.caption, "5");

    // The next throw fills slot 20 again; that box can go to the answer slot.
    ASSERT_NO_FATAL_FAILURE(throwAway(f, 16));
    EXPECT_EQ(shownIn(f, 20, 28), (std::vector<int>{20, 21}));
    ASSERT_NO_FATAL_FAILURE(mouseDrag(f, 20, Zone::Answer));
    EXPECT_EQ(shownIn(f, 20, 28), std::vector<int>{21});
    EXPECT_EQ(f.Label1[3].caption, "1");
    EXPECT_FALSE(f.Image7[0].visible);
}

TEST(Road, TheFirstTrashBoxThrownAgainFailsOnlyForAnUnequalWeighing)
{
    for (const ScalePicture second :
         {ScalePicture::Level, ScalePicture::LeftDown, ScalePicture::RightDown}) {
        for (const bool unequal : {false, true}) {
            Form1 f;
            f.Command3.click();
            placeBoxes(f, {1, 15, 20});
            setPhase(f, Phase::AfterBothWeighings);
            showPicture(f, second);
            f.weighedLeft = 1;
            f.weighedRight = static_cast<std::int16_t>(unequal ? 0 : 1);
            f.Label4.caption = "10";
            ASSERT_NO_FATAL_FAILURE(mouseDrag(f, 20, Zone::Trash));
            EXPECT_EQ(f.Image7[0].visible, unequal) << ::testing::PrintToString(second);
            EXPECT_EQ(f.Label4.caption, "10") << "no slot rule matches slot 20";
        }
    }
}
