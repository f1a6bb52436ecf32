// SPDX-FileCopyrightText: 2026 The Tarvoline developers
// SPDX-License-Identifier: MIT
// New attempt puts the board back as it opened, with a few lasting
// differences; Exit ends the program.
#include "board_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace tarvoline;
using namespace tarvoline::test;

namespace {

// One situation to leave: the New attempt test and the Exit test both walk the whole table, so a
// row added here is covered by both.
struct State {
    const char* what;
    std::function<void(Form1&)> reach;
};

const State kStates[] = {
    {"start-up", [](Form1&) {}},
    {"first weighing tipped right, a box thrown away",
     [](Form1& f) {
         // Slots 9, 8, 7 go left and 6, 5, 4 go right: three against three, so an unequal count
         // cannot fail the throw below.
         for (int i = 0; i < 3; ++i) {
             drop(f, 9 - i, Zone::LeftPan);
             drop(f, 6 - i, Zone::RightPan);
         }
         f.Command1.click(); // selector 0: right pan down
         // With the right pan down its boxes are cleared, so throwing slot 12 away does not lock
         // the board.
         drop(f, 12, Zone::Trash);
         drop(f, 1, Zone::Answer);
     }},
    {"locked before any weighing",
     [](Form1& f) {
         drop(f, 9, Zone::Answer);
         drop(f, 8, Zone::LeftPan);
         drop(f, 7, Zone::Trash);
     }},
    {"locked between the weighings, a box on a locked pan",
     [](Form1& f) {
         tick(&Form1::Timer1_Timer, f, 2);
         tick(&Form1::Timer2_Timer, f, 1);
         drop(f, 9, Zone::LeftPan);
         drop(f, 8, Zone::RightPan);
         drop(f, 7, Zone::Answer);
         f.Command1.click(); // one against one: level
         // After a level weighing slots 0 to 9 are still candidates, so this throw fails and locks
         // the board.
         drop(f, 6, Zone::Trash);
         // The lock leaves slot 0 enabled, so the answer box can still be moved onto a frozen pan.
         drop(f, 0, Zone::RightPan);
     }},
    {"won, pans tilted, timers stopped",
     [](Form1& f) {
         placeBoxes(f, {0, 20, 21, 22, 23, 24, 25, 26, 27});
         setPhase(f, Phase::AfterBothWeighings);
         showPicture(f, ScalePicture::LeftDown);
         f.tiltPans();
         f.Label2.caption = "2";
         f.Label3.caption = "1";
         f.Label4.caption = "12";
         f.Image7[1].visible = true;
         f.Timer1.setInterval(0);
         f.Timer2.setInterval(0);
         f.weighedLeft = f.weighedRight = 1;
         f.draggedSlot = 13;
     }},
    {"every box thrown away, locked",
     [](Form1& f) {
         placeBoxes(f, {20, 21, 22, 23, 24, 25, 26, 27, 28});
         setPhase(f, Phase::BetweenWeighings);
         // Shown first, because the lock freezes nothing while this bubble is hidden.
         f.Image7[0].visible = true;
         f.lockAfterFailure();
     }},
    {"second attempt with a box in the first trash slot",
     [](Form1& f) {
         f.Command3_Click();
         for (int i = 0; i < 3; ++i) {
             drop(f, 9 - i, Zone::LeftPan);
             drop(f, 6 - i, Zone::RightPan);
         }
         tick(&Form1::Timer1_Timer, f, 1);
         f.Command1.click(); // level
         // The level weighing clears the pan boxes, so this one reaches slot 20 without a lock.
         drop(f, 17, Zone::Trash);
     }},
};

} // namespace

TEST(NewAttempt, BoardEqualsStartUpExceptTheLastingDifferences)
{
    const Form1 fresh;
    const Snapshot startUp = snapshot(fresh);
    for (const State& s : kStates) {
        SCOPED_TRACE(s.what);
        Form1 f;
        s.reach(f);
        // Read before the click, because New attempt keeps the last pressed slot and each row
        // leaves its own.
        const std::int16_t lastPressed = f.draggedSlot;
        f.Command3.click();

        Snapshot expected = startUp;
        expected["Image3(20).enabled"] = "1";
        expected["Timer1.interval"] = "5000";
        expected["Timer2.interval"] = "4500";
        // At start-up the display has a picture object of its own; afterwards it shares the handle
        // of Image2[0], so the picture reads as Level instead of None.
        expected["Image1.picture"] = std::to_string(fresh.Image2[0].picture.handle);
        expected["draggedSlot"] = std::to_string(lastPressed);
        EXPECT_EQ(differences(expected, snapshot(f)), "");
        EXPECT_EQ(f.currentScalePicture(), ScalePicture::Level);

        f.Command3.click();
        EXPECT_EQ(differences(expected, snapshot(f)), "") << "twice is once";
    }
}

TEST(NewAttempt, RestartsBothTimersWithTheirNewPeriods)
{
    Form1 f;
    f.Command1.click();
    f.Command2.click();
    // Hooked up after both weighings, so the lists hold just what Command3 reports; a second
    // notification would make a list too long and fail.
    std::vector<int> told1, told2;
    f.Timer1.onIntervalChanged = [&](int ms) { told1.push_back(ms); };
    f.Timer2.onIntervalChanged = [&](int ms) { told2.push_back(ms); };
    f.Command3.click();
    EXPECT_EQ(told1, std::vector<int>{5000});
    EXPECT_EQ(told2, std::vector<int>{4500});
    EXPECT_TRUE(f.Timer1.running());
    EXPECT_TRUE(f.Timer2.running());
}

TEST(Exit, EndsTheProgramInAnyPhaseWithoutTouchingTheBoard)
{
    for (const State& s : kStates) {
        SCOPED_TRACE(s.what);
        Form1 f;
        s.reach(f);
        int ends = 0;
        f.onEnd = [&] { ++ends; };
        // Taken before the click, so that the ended flag is the one difference allowed.
        Snapshot expected = snapshot(f);
        expected["ended"] = "1";
        f.Command5.click();
        EXPECT_EQ(ends, 1);
        EXPECT_TRUE(f.ended());
        EXPECT_EQ(differences(expected, snapshot(f)), "");
    }
}

TEST(Exit, WithNobodyListeningItStillRecordsTheEnd)
{
    Form1 f;
    f.Command5_Click();
    EXPECT_TRUE(f.ended());
}
