// SPDX-FileCopyrightText: 2026 The Tarvoline developers
// SPDX-License-Identifier: MIT
// Moving boxes: the first empty slot of a zone, the answer slot, the recount,
// and which control a press or a release reaches.
#include "board_fixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using namespace tarvoline;
using namespace tarvoline::test;
using layout::ImageName;

namespace {

// Between the weighings, with a level picture and equal pans, a throw of a
// pan box or of the first trash box is judged harmless: the moves show alone.
void quietBoard(Form1& f)
{
    setPhase(f, Phase::BetweenWeighings);
    showPicture(f, ScalePicture::Level);
    // Equal values agree with the level picture. AFullTrashStillJudgesTheThrow sets 1 and 2 under
    // the same picture, in the later phase, and there the throw ends in failure.
    f.weighedLeft = 3;
    f.weighedRight = 3;
}

} // namespace

// Runs one drop per row on a fresh form, then compares the occupied slots, the tallies and the
// names of the changed properties. The slot number tells the zone: 0 is the answer slot, 1 to 9
// the tray, 10 to 14 the right pan, 15 to 19 the left pan and 20 to 28 the trash.
TEST(Moves, EachDropFillsTheFirstEmptySlotOfItsZone)
{
    // The after list is compared as a vector with the result of boxes(), so it has to be in
    // ascending slot order. A drop neither adds nor removes a box, hence nine entries on both
    // sides. The trash has no tally: eight boxes in the tray and one in the trash read 0, 0, 8, 0.
    struct Case {
        const char* what;
        std::vector<int> before;
        int dragged;
        Zone zone;
        std::vector<int> after;
        Tallies tallies; // left, right, tray, answer flag
    };
    // The search for a free slot runs from the lowest number up, and the dragged box still
    // occupies its own slot meanwhile. With 15, 16 and 17 filled, dropping 15 on the left pan
    // therefore finds 18 and leaves 16, 17, 18. With 11 and 12 filled, dropping 12 on the right
    // pan finds 10 and leaves 10, 11. When nothing is free, the box stays where it was.
    const Case cases[] = {
        {"tray box to the empty left pan",
         {1, 2, 3, 4, 5, 6, 7, 8, 9},
         9,
         Zone::LeftPan,
         {1, 2, 3, 4, 5, 6, 7, 8, 15},
         {"1", "0", "8", "0"}},
        {"tray box to the empty right pan",
         {1, 2, 3, 4, 5, 6, 7, 8, 9},
         4,
         Zone::RightPan,
         {1, 2, 3, 5, 6, 7, 8, 9, 10},
         {"0", "1", "8", "0"}},
        {"bottom box of a pile onto its own pan goes on top",
         {1, 2, 3, 4, 5, 6, 15, 16, 17},
         15,
         Zone::LeftPan,
         {1, 2, 3, 4, 5, 6, 16, 17, 18},
         {"3", "0", "6", "0"}},
        {"the next box fills the gap at the bottom",
         {1, 2, 3, 4, 5, 6, 16, 17, 18},
         6,
         Zone::LeftPan,
         {1, 2, 3, 4, 5, 15, 16, 17, 18},
         {"4", "0", "5", "0"}},
        {"a box onto its own pan moves down to an empty lower slot",
         {1, 2, 3, 4, 5, 6, 7, 11, 12},
         12,
         Zone::RightPan,
         {1, 2, 3, 4, 5, 6, 7, 10, 11},
         {"0", "2", "7", "0"}},
        {"a full pan takes no box",
         {1, 2, 3, 4, 15, 16, 17, 18, 19},
         4,
         Zone::LeftPan,
         {1, 2, 3, 4, 15, 16, 17, 18, 19},
         {"5", "0", "4", "0"}},
        {"a pan box onto the other pan",
         {1, 2, 3, 4, 5, 6, 7, 15, 16},
         16,
         Zone::RightPan,
         {1, 2, 3, 4, 5, 6, 7, 10, 15},
         {"1", "1", "7", "0"}},
        {"tray box into the empty answer slot",
         {1, 2, 3, 4, 5, 6, 7, 8, 9},
         5,
         Zone::Answer,
         {0, 1, 2, 3, 4, 6, 7, 8, 9},
         {"0", "0", "8", "1"}},
        {"answer slot full: the box stays in the tray",
         {0, 1, 2, 3, 4, 5, 6, 7, 8},
         8,
         Zone::Answer,
         {0, 1, 2, 3, 4, 5, 6, 7, 8},
         {"0", "0", "8", "1"}},
        {"the answer box dropped on its own zone",
         {0, 1, 2, 3, 4, 5, 6, 7, 8},
         0,
         Zone::Answer,
         {0, 1, 2, 3, 4, 5, 6, 7, 8},
         {"0", "0", "8", "1"}},
        {"the answer box onto a pan clears the answer flag",
         {0, 1, 2, 3, 4, 5, 6, 7, 8},
         0,
         Zone::LeftPan,
         {1, 2, 3, 4, 5, 6, 7, 8, 15},
         {"1", "0", "8", "0"}},
        {"a pan box into the answer slot",
         {1, 2, 3, 4, 5, 6, 7, 8, 12},
         12,
         Zone::Answer,
         {0, 1, 2, 3, 4, 5, 6, 7, 8},
         {"0", "0", "8", "1"}},
        {"a pan box into the empty trash",
         {1, 2, 3, 4, 5, 6, 7, 8, 12},
         12,
         Zone::Trash,
         {1, 2, 3, 4, 5, 6, 7, 8, 20},
         {"0", "0", "8", "0"}},
        {"the trash fills upwards",
         {1, 2, 3, 4, 5, 6, 13, 20, 21},
         13,
         Zone::Trash,
         {1, 2, 3, 4, 5, 6, 20, 21, 22},
         {"0", "0", "6", "0"}},
        {"the first trash box thrown again goes to the next free trash slot",
         {1, 2, 3, 4, 5, 6, 7, 8, 20},
         20,
         Zone::Trash,
         {1, 2, 3, 4, 5, 6, 7, 8, 21},
         {"0", "0", "8", "0"}},
        {"a full trash takes nothing",
         {20, 21, 22, 23, 24, 25, 26, 27, 28},
         20,
         Zone::Trash,
         {20, 21, 22, 23, 24, 25, 26, 27, 28},
         {"0", "0", "0", "0"}},
        {"the first trash box onto a pan leaves the trash",
         {1, 2, 3, 4, 5, 6, 7, 8, 20},
         20,
         Zone::RightPan,
         {1, 2, 3, 4, 5, 6, 7, 8, 10},
         {"0", "1", "8", "0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Form1 f;
        quietBoard(f);
        placeBoxes(f, c.before);
        // Started before the snapshot, so that whatever the start of a drag writes is already part
        // of it and only the effects of the drop count as changes. The handler is called directly
        // because a press on a freshly placed trash box is refused, and some rows drag slot 20.
        f.Image3_MouseDown(static_cast<std::int16_t>(c.dragged));
        // Stale zone tallies: the recount after the drop must rewrite them,
        // whether or not a box moved.
        f.Label1[0].caption = f.Label1[1].caption = f.Label1[2].caption = "7";
        // Taken after the captions were made stale, so their rewriting shows up as a change, which
        // the filter below has to allow even in rows where no box moves.
        const Snapshot before = snapshot(f);
        drop(f, c.dragged, c.zone);
        EXPECT_EQ(boxes(f), c.after);
        EXPECT_EQ(tallies(f), c.tallies);
        // A move shows and hides slots and rewrites tallies; nothing else.
        for (const std::string& name : changedNames(before, snapshot(f))) {
            // Changed names look like "Image3(15).visible". Checking both ends of the name means
            // that a slot whose position or enabled state changed fails the test, although it
            // belongs to the same control array.
            const bool slotShown = name.starts_with("Image3(") && name.ends_with(".visible");
            const bool tally = name.starts_with("Label1(") && name.ends_with(".caption");
            EXPECT_TRUE(slotShown || tally) << name << " changed";
        }
    }
}

// Throws the tray's boxes from the top slot down, while the trash fills from slot 20 up. After the
// third throw (k = 2) slot 7 is empty, the tray holds 1 to 6, the trash holds 20 to 22 and the
// tray tally reads 6.
TEST(Moves, NineBoxesFillTheTrashInOrder)
{
    Form1 f;
    // After both weighings under the right-down picture every tray box is
    // cleared, so no throw fails.
    setPhase(f, Phase::AfterBothWeighings);
    showPicture(f, ScalePicture::RightDown);
    for (int k = 0; k < 9; ++k) {
        drop(f, 9 - k, Zone::Trash);
        std::vector<int> expected;
        // The tray part comes first to keep the expected list ascending. On the last throw (k = 8)
        // this loop adds nothing and only the nine trash slots remain.
        for (int i = 1; i <= 8 - k; ++i) {
            expected.push_back(i);
        }
        for (int i = 0; i <= k; ++i) {
            expected.push_back(20 + i);
        }
        EXPECT_EQ(boxes(f), expected) << "after throw " << k + 1;
        EXPECT_EQ(f.Label1[2].caption, std::to_string(8 - k));
    }
    EXPECT_FALSE(f.Image7[0].visible);
}

// A box has no position of its own: a move hides one slot and shows another, and the position and
// the enabled state belong to the slot. The test follows boxes through tilted pans, the trash and
// the answer slot, checking both the slot filled and the slot left behind.
TEST(Moves, ABoxTakesTheTargetSlotsPlaceAndGrabbability)
{
    Form1 f;
    setPhase(f, Phase::BetweenWeighings);
    showPicture(f, ScalePicture::LeftDown);
    // Both pans are still empty here, so the tilt has to shift hidden slots too. Otherwise a box
    // dropped later would appear at the level height. Tops grow downwards: 3150 on the heavy left
    // side is lower on the screen than 2850 on the right.
    f.tiltPans();
    drop(f, 9, Zone::LeftPan);
    EXPECT_EQ(topOf(f, 15), 3150) << "shown where the tilted slot stands";
    drop(f, 8, Zone::RightPan);
    EXPECT_EQ(topOf(f, 10), 2850);
    EXPECT_EQ(topOf(f, 9), 600) << "the emptied tray slot stays in place";
    EXPECT_TRUE(f.Image3[15].enabled);

    drop(f, 15, Zone::Trash); // a left-pan box is cleared by the left-down picture
    // Stops the test if a box went elsewhere, since the checks below read slots 15 and 20 on the
    // assumption that the throw emptied one and filled the other.
    ASSERT_EQ(boxes(f), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 10, 20}));
    EXPECT_EQ(topOf(f, 20), 2760) << "the trash slot keeps its fixed place";
    EXPECT_EQ(topOf(f, 15), 3150) << "the emptied pan slot stays tilted";
    EXPECT_FALSE(f.Image3[20].enabled) << "the box lands in a disabled trash slot";
    EXPECT_FALSE(f.Image7[0].visible);

    drop(f, 10, Zone::Answer);
    EXPECT_EQ(topOf(f, 0), 720);
    EXPECT_EQ(topOf(f, 10), 2850);
}

// With all nine trash slots taken the thrown box has nowhere to go, yet the throw is still judged:
// the boxes stay put while the failure picture appears and the board locks.
TEST(Moves, AFullTrashStillJudgesTheThrow)
{
    Form1 f;
    // Has to come first: this click starts a new attempt and puts the boxes back in the tray,
    // which would undo the placement made on the next line.
    f.Command3_Click(); // lets the box of slot 20 be picked up
    placeBoxes(f, {20, 21, 22, 23, 24, 25, 26, 27, 28});
    setPhase(f, Phase::AfterBothWeighings);
    showPicture(f, ScalePicture::Level);
    f.weighedLeft = 1;
    f.weighedRight = 2;
    // Without this check the last expectation would prove nothing, because a trash slot can be
    // disabled from the start, and then no lock would be needed to make it so.
    ASSERT_TRUE(f.Image3[20].enabled);
    drop(f, 20, Zone::Trash);
    EXPECT_EQ(boxes(f), (std::vector<int>{20, 21, 22, 23, 24, 25, 26, 27, 28}));
    EXPECT_TRUE(f.Image7[0].visible) << "unequal last weighing";
    EXPECT_FALSE(f.Image3[20].enabled) << "and the lock ran";
}

// ---- Which control a press or a release reaches ------------------------------

TEST(Routing, APressReachesTheFrontmostShownBox)
{
    // The two results are kept apart because a press can reach a box without lifting it. A box in
    // trash slot 20 is the control found at the point, yet no drag begins, so reaches is set and
    // drags is empty.
    struct Case {
        const char* what;
        std::vector<int> boxes;
        bool locked;
        Point at;
        std::optional<layout::ControlRef> reaches;
        std::optional<int> drags; // the slot whose drag begins
    };
    const std::vector<int> tray{1, 2, 3, 4, 5, 6, 7, 8, 9};
    // Neighbouring tray slots overlap, with the higher number in front. The point 10205, 2525 lies
    // in slots 1 and 2 and so reaches 2; once 2 is hidden, the same point reaches 1. An empty pan
    // slot likewise lets the point through to the zone image behind it.
    const Case cases[] = {
        {"transparent lower-right corner of the bottom tray box",
         tray,
         false,
         {11020, 2920},
         layout::boxSlot(1),
         1},
        {"upper-left corner of the bottom box, under the box above",
         tray,
         false,
         {10205, 2525},
         layout::boxSlot(2),
         2},
        {"the same point with the box above gone",
         {1, 3, 4, 5, 6, 7, 8, 9},
         false,
         {10205, 2525},
         layout::boxSlot(1),
         1},
        {"top of the pile", tray, false, {10205, 605}, layout::boxSlot(9), 9},
        {"tray frame beside the pile",
         tray,
         false,
         {9800, 3000},
         layout::image(ImageName::Image6),
         std::nullopt},
        {"an empty pan slot covers nothing",
         tray,
         false,
         {3600, 3100},
         layout::image(ImageName::Image4),
         std::nullopt},
        {"a box in the trash cannot be picked up",
         {1, 2, 3, 4, 5, 6, 7, 8, 20},
         false,
         {1000, 3100},
         layout::boxSlot(20),
         std::nullopt},
        {"a locked tray box", tray, true, {11020, 2920}, layout::boxSlot(1), std::nullopt},
        {"the answer box, even locked",
         {0, 1, 2, 3, 4, 5, 6, 7, 8},
         true,
         {8800, 1070},
         layout::boxSlot(0),
         0},
        {"a locked pan box",
         {1, 2, 3, 4, 5, 6, 7, 8, 15},
         true,
         {3880, 3350},
         layout::boxSlot(15),
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Form1 f;
        placeBoxes(f, c.boxes);
        if (c.locked) {
            // Sets by hand the two marks that a failed throw leaves together, the shown failure
            // picture and the lock, without having to play a losing game first.
            f.Image7[0].visible = true;
            f.lockAfterFailure();
        }
        f.draggedSlot = 27; // a value no press here writes
        EXPECT_EQ(f.controlAt(c.at.x, c.at.y), c.reaches);
        EXPECT_EQ(f.pressAt(c.at.x, c.at.y), c.drags.has_value());
        EXPECT_EQ(f.dragging(), c.drags.has_value());
        // A refused press must leave the old value alone, not just report false. Pressing the tray
        // frame keeps 27, while pressing the top of the pile writes 9.
        EXPECT_EQ(f.draggedSlot, c.drags.value_or(27));
        EXPECT_EQ(boxes(f), c.boxes) << "a press moves nothing";
    }
}

TEST(Routing, AReleaseOverADropZoneWhereNoBoxCoversItDropsThere)
{
    struct Case {
        const char* what;
        Point at;
        layout::ControlRef reaches;
        std::vector<int> after;
    };
    // Slot 15 empty, slot 16 holds a box.
    const std::vector<int> before{0, 1, 2, 3, 4, 5, 6, 7, 16};
    // Slot 15 is hidden, so a point over it reaches the pan image and the box from slot 7 lands in
    // 15, below the one in 16. The two rows over the scale display show that the pan zones lie in
    // front of it. In the last row the zone is found but its slot is taken, so the board stays as
    // it was.
    const Case cases[] = {
        {"over the empty lowest slot of the left pan",
         {3600, 3350},
         layout::image(ImageName::Image4),
         {0, 1, 2, 3, 4, 5, 6, 15, 16}},
        {"left zone where it lies over the scale display",
         {4500, 3300},
         layout::image(ImageName::Image4),
         {0, 1, 2, 3, 4, 5, 6, 15, 16}},
        {"right zone where it lies over the scale display",
         {7500, 3400},
         layout::image(ImageName::Image5),
         {0, 1, 2, 3, 4, 5, 6, 10, 16}},
        {"trash zone", {700, 600}, layout::image(ImageName::Image8), {0, 1, 2, 3, 4, 5, 6, 16, 20}},
        {"answer zone beside the answer box: the slot is full",
         {9600, 1200},
         layout::image(ImageName::Image9),
         {0, 1, 2, 3, 4, 5, 6, 7, 16}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Form1 f;
        placeBoxes(f, before);
        ASSERT_TRUE(f.pressAt(onBox(f, 7).x, onBox(f, 7).y));
        EXPECT_EQ(f.controlAt(c.at.x, c.at.y), c.reaches);
        f.releaseAt(c.at.x, c.at.y);
        // Holds for the full answer slot too: a release ends the drag whether or not the box found
        // a place.
        EXPECT_FALSE(f.dragging());
        EXPECT_EQ(boxes(f), c.after);
    }
}

// A box in front of a zone hides it from the release: letting go over the box in slot 15 reaches
// that box and not the left pan, so nothing is dropped although the pan has room.
TEST(Routing, AReleaseOffEveryDropZoneChangesNothing)
{
    struct Case {
        const char* what;
        std::optional<Point> at; // nullopt: on a box, taken from the board
        // Decides the point only in rows without one of their own; the 0 in the other rows is a
        // filler.
        int boxSlot;
        std::optional<layout::ControlRef> reaches;
    };
    const Case cases[] = {
        {"a shown tray box", std::nullopt, 2, layout::boxSlot(2)},
        {"the dragged box itself", std::nullopt, 4, layout::boxSlot(4)},
        {"a box on the left pan", std::nullopt, 15, layout::boxSlot(15)},
        {"a box on the right pan", std::nullopt, 10, layout::boxSlot(10)},
        {"the answer box", std::nullopt, 0, layout::boxSlot(0)},
        {"the tray frame", Point{9800, 3000}, 0, layout::image(ImageName::Image6)},
        {"the scale display", Point{5000, 3600}, 0, layout::image(ImageName::Image1)},
        {"the red dot on the scale", Point{5340, 4140}, 0, layout::shape()},
        {"the instructions", Point{5000, 6500}, 0, layout::label(layout::LabelName::Label5)},
        {"the trash caption", Point{1000, 3500}, 0, layout::label(layout::LabelName::Label6, 2)},
        {"the answer caption", Point{8000, 1500}, 0, layout::label(layout::LabelName::Label6, 0)},
        {"the first weighing button", Point{5000, 4500}, 0,
         layout::button(layout::ButtonName::Command1)},
        {"the exit button", Point{5000, 5800}, 0, layout::button(layout::ButtonName::Command5)},
        {"where the hidden scale pictures lie", Point{10500, 4600}, 0, std::nullopt},
        {"the bare window", Point{100, 8400}, 0, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Form1 f;
        placeBoxes(f, {0, 1, 2, 3, 4, 10, 15, 16, 20});
        // The argument of value_or is evaluated even when a point is given, so onBox is also asked
        // about the filler slot 0. The board placed above has a box there.
        const Point at = c.at.value_or(onBox(f, c.boxSlot));
        ASSERT_TRUE(f.pressAt(onBox(f, 4).x, onBox(f, 4).y));
        const Snapshot before = snapshot(f);
        EXPECT_EQ(f.controlAt(at.x, at.y), c.reaches);
        f.releaseAt(at.x, at.y);
        // Needs its own check, because the snapshot does not record a running drag: the one above
        // was taken during the drag and still has to equal the one taken after it.
        EXPECT_FALSE(f.dragging());
        EXPECT_EQ(differences(before, snapshot(f)), "");
    }
}

// The first three points lie where a zone and a bubble overlap, and the zone must win and take the
// box. The last two lie on a bubble alone, where the release finds no zone and the box stays in
// slot 9.
TEST(Routing, TheBubblesLieBehindTheDropZones)
{
    struct Case {
        const char* what;
        Point at;
        layout::ControlRef reaches;
        std::vector<int> after;
    };
    const Case cases[] = {
        {"left zone over the failure bubble",
         {3200, 1300},
         layout::image(ImageName::Image4),
         {1, 2, 3, 4, 5, 6, 7, 8, 15}},
        {"right zone over the success bubble",
         {6200, 1200},
         layout::image(ImageName::Image5),
         {1, 2, 3, 4, 5, 6, 7, 8, 10}},
        {"trash zone over the failure bubble's tail",
         {2200, 1000},
         layout::image(ImageName::Image8),
         {1, 2, 3, 4, 5, 6, 7, 8, 20}},
        {"the failure bubble alone",
         {2500, 300},
         layout::image(ImageName::Image7, 0),
         {1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"the success bubble alone",
         {5500, 2000},
         layout::image(ImageName::Image7, 1),
         {1, 2, 3, 4, 5, 6, 7, 8, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Form1 f;
        quietBoard(f);
        // Hidden pictures cover nothing, so both bubbles must be shown. Otherwise the zones would
        // be reached whatever the stacking order, and the overlap rows would pass without testing
        // it.
        f.Image7[0].visible = true;
        f.Image7[1].visible = true;
        ASSERT_TRUE(f.pressAt(onBox(f, 9).x, onBox(f, 9).y));
        EXPECT_EQ(f.controlAt(c.at.x, c.at.y), c.reaches);
        f.releaseAt(c.at.x, c.at.y);
        EXPECT_EQ(boxes(f), c.after);
    }
}

// The point lies inside a real drop zone, so it is the missing press, not the place, that must
// keep the release from moving a box.
TEST(Routing, AReleaseWithoutADragDoesNothing)
{
    Form1 f;
    const Snapshot before = snapshot(f);
    const Point zone = inZone(Zone::LeftPan);
    f.releaseAt(zone.x, zone.y);
    EXPECT_EQ(differences(before, snapshot(f)), "");
}

// The pointer foretells the press and the release: at every point of the
// window (a grid of 8-pixel steps) and on boards of every kind, an open hand
// shows exactly where a press takes a box, and during a drag a closed hand
// exactly where the release moves the dragged box into a zone.
TEST(Pointer, ForetellsWhatAPressAndAReleaseDoEverywhere)
{
    using P = Form1::Pointer;
    struct Board {
        const char* what;
        std::vector<int> boxes;
        bool locked;
        // Has to be a box that a press can lift on this board, since the drag is started anew at
        // every grid point. On the locked board that leaves the answer box, slot 0.
        int dragged; // the box dragged for the release half
    };
    const Board boards[] = {
        {"as the window opens", {1, 2, 3, 4, 5, 6, 7, 8, 9}, false, 5},
        {"a pile in the trash, full answer slot", {0, 10, 15, 20, 21, 22, 23, 24, 25}, false, 10},
        {"a full left pan", {1, 2, 3, 4, 15, 16, 17, 18, 19}, false, 2},
        {"locked after a failure, the answer box kept", {0, 1, 2, 3, 10, 15, 20, 21, 22}, true, 0},
    };
    // Converts pixels to twips, the unit of the window's coordinates. The loops start at half a
    // step, so the samples sit in the middle of the cells: 4, 12, 20 pixels and so on.
    const int step = 8 * layout::kTwipsPerPixel;
    for (const Board& b : boards) {
        SCOPED_TRACE(b.what);
        // Counts how often each pointer appeared, indexed by its enum value. The values have to
        // stay below 5, as the index is not checked.
        std::array<int, 5> seen{};
        // A board is set up anew only after a release has changed it.
        std::optional<Form1> f;
        // emplace destroys the previous form and builds a new one in the same optional. Starting
        // over matters because a throw can lock the board as well as move a box, so moving the box
        // back would not restore it.
        const auto setUp = [&] {
            f.emplace();
            placeBoxes(*f, b.boxes);
            if (b.locked) {
                f->Image7[0].visible = true;
                f->lockAfterFailure();
            }
        };
        setUp();
        for (int y = step / 2; y < layout::kClientHeight; y += step) {
            for (int x = step / 2; x < layout::kClientWidth; x += step) {
                // Asked before the press, so that it is a forecast and cannot simply reflect a
                // drag already under way.
                const P hover = f->pointerAt(x, y);
                ++seen[static_cast<std::size_t>(hover)];
                const auto reached = f->controlAt(x, y);
                // Tells a box that refuses the press from any other control. The kind is compared
                // as well as the name, since the name is held as a bare number. The index is left
                // out because any slot will do.
                const bool overBox = reached && reached->kind == layout::ControlKind::Image &&
                                     reached->name == static_cast<std::uint8_t>(ImageName::Image3);
                ASSERT_EQ(hover,
                          f->pressAt(x, y) ? P::CanGrab : (overBox ? P::CannotGrab : P::Plain))
                    << "at " << x << "," << y;
                // The press just made may have begun a drag, which must be over before the release
                // half starts its own from the chosen box.
                f->cancelDrag();

                ASSERT_TRUE(f->pressAt(onBox(*f, b.dragged).x, onBox(*f, b.dragged).y));
                const P during = f->pointerAt(x, y);
                ++seen[static_cast<std::size_t>(during)];
                const std::vector<int> before = boxes(*f);
                f->releaseAt(x, y);
                // Comparing slots is enough to notice a move, because a box only goes to an empty
                // slot and so cannot land where it started. Dragging 10 onto its own pan with 11
                // free ends in 11, which counts as moved and calls for the closed hand.
                const bool moved = boxes(*f) != before;
                ASSERT_EQ(during, moved ? P::WillDrop : P::WillNotDrop) << "at " << x << "," << y;
                ASSERT_FALSE(f->dragging());
                if (moved) {
                    setUp();
                }
            }
        }
        // Every board shows the hands and the forbidden sign somewhere.
        EXPECT_GT(seen[static_cast<std::size_t>(P::CanGrab)], 0);
        // Guards against an empty success: a pointer that foretold no drop anywhere, paired with a
        // release that moved nothing, would agree at every point of the grid.
        EXPECT_GT(seen[static_cast<std::size_t>(P::WillDrop)], 0);
        EXPECT_GT(seen[static_cast<std::size_t>(P::WillNotDrop)], 0);
    }
}
