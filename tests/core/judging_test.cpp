// SPDX-FileCopyrightText: 2026 The Tarvoline developers
// SPDX-License-Identifier: MIT
// Judging: the success check, the trash verdicts and scoring, the lock.
#include "board_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <vector>

using namespace tarvoline;
using namespace tarvoline::test;

namespace {

// A run of slot numbers with both ends included, so {10, 14} covers five slots.
struct Range {
    int first, last;
};

// An empty list gives false, so under ScalePicture::None no slot counts as a candidate or as
// cleared.
bool inAny(const std::vector<Range>& ranges, int slot)
{
    for (const Range& r : ranges) {
        if (slot >= r.first && slot <= r.last) {
            return true;
        }
    }
    return false;
}

// The boxes each picture leaves as candidates for the lighter one: throwing
// one away after a weighing fails.
const std::map<ScalePicture, std::vector<Range>> kCandidates{
    {ScalePicture::None, {}},
    {ScalePicture::Level, {{0, 9}}},
    {ScalePicture::LeftDown, {{10, 14}}},
    {ScalePicture::RightDown, {{15, 19}}},
};

// The boxes each picture clears: throwing one away after both weighings
// scores a point.
const std::map<ScalePicture, std::vector<Range>> kCleared{
    {ScalePicture::None, {}},
    {ScalePicture::Level, {{10, 19}}},
    {ScalePicture::LeftDown, {{15, 19}, {0, 9}}},
    {ScalePicture::RightDown, {{0, 14}}},
};

// The verdict, answer slot and lock tests loop over these lists, so a new phase or picture has to
// be added here to be covered; the case count in the verdict test then changes too.
constexpr Phase kPhases[] = {Phase::BeforeWeighing, Phase::BetweenWeighings,
                             Phase::AfterBothWeighings};
constexpr ScalePicture kPictures[] = {ScalePicture::None, ScalePicture::Level,
                                      ScalePicture::LeftDown, ScalePicture::RightDown};

// Enabled of every slot, then of the two weighing buttons.
std::vector<bool> enabledStates(const Form1& f)
{
    // The order is fixed, so two results can be compared element by element to show that a throw
    // left every slot and both buttons as they were.
    std::vector<bool> states;
    for (const Image& slot : f.Image3) {
        states.push_back(slot.enabled);
    }
    states.push_back(f.Command1.enabled);
    states.push_back(f.Command2.enabled);
    return states;
}

// A complete board: answer box in place, eight in the trash, both weighings
// done, full score.
void completeBoard(Form1& f)
{
    // One box in the answer slot and eight in slots 20 to 27 make the nine; the pans and the tray
    // stay empty.
    placeBoxes(f, {0, 20, 21, 22, 23, 24, 25, 26, 27});
    setPhase(f, Phase::AfterBothWeighings);
    f.Label4.caption = "12";
}

} // namespace

// ---- Success check ---------------------------------------------------------------

TEST(Success, CheckNeedsAllSixConditionsAndNeverHides)
{
    // Each change starts from the complete board and spoils one condition, so a failing row points
    // at the condition that is not checked.
    struct Case {
        const char* what;
        std::function<void(Form1&)> change;
        bool success;
    };
    const Case cases[] = {
        {"complete board", [](Form1&) {}, true},
        {"first weighing still to come", [](Form1& f) { f.Command1.enabled = true; }, false},
        {"second weighing still to come", [](Form1& f) { f.Command2.enabled = true; }, false},
        {"score 11", [](Form1& f) { f.Label4.caption = "11"; }, false},
        {"score 13", [](Form1& f) { f.Label4.caption = "13"; }, false},
        {"a box on the left pan",
         [](Form1& f) {
             // Still nine boxes: slot 15 replaces one trash slot, so the occupied left pan is what
             // prevents success, not a missing box.
             placeBoxes(f, {0, 15, 20, 21, 22, 23, 24, 25, 26});
         },
         false},
        {"a box on the right pan",
         [](Form1& f) {
             placeBoxes(f, {0, 14, 20, 21, 22, 23, 24, 25, 26});
         },
         false},
        {"a box in the tray",
         [](Form1& f) {
             placeBoxes(f, {0, 9, 20, 21, 22, 23, 24, 25, 26});
         },
         false},
        {"answer slot empty",
         [](Form1& f) {
             // All nine boxes are in the trash, so pans and tray are empty and the answer slot
             // alone is at fault.
             placeBoxes(f, {20, 21, 22, 23, 24, 25, 26, 27, 28});
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Running each row with the bubble hidden and already showing proves that the check can
        // show it but never hides it: with score 11 and the bubble showing beforehand, it must
        // still show afterwards.
        for (const bool shownBefore : {false, true}) {
            Form1 f;
            completeBoard(f);
            c.change(f);
            f.Image7[1].visible = shownBefore;
            const Snapshot before = snapshot(f);
            f.checkSuccess();
            EXPECT_EQ(f.Image7[1].visible, c.success || shownBefore);
            // The set is empty when the bubble keeps its state; any other name in it means the
            // check has a side effect.
            for (const std::string& name : changedNames(before, snapshot(f))) {
                EXPECT_EQ(name, "Image7(1).visible");
            }
        }
    }
}

// Here success has to come out of the drop handlers themselves, without a direct call to
// checkSuccess.
TEST(Success, TheDropThatCompletesTheBoardWins)
{
    struct Case {
        const char* what;
        std::vector<int> boxes;
        const char* score;
        ScalePicture picture;
        int dragged;
        Zone zone;
        const char* scoreAfter;
        bool success;
    };
    const std::vector<int> eightThrown{20, 21, 22, 23, 24, 25, 26, 27};
    // Adds the eight thrown boxes to the given ones, so with({15}) is a full set of nine with the
    // last box on the left pan.
    auto with = [&](std::vector<int> extra) {
        extra.insert(extra.end(), eightThrown.begin(), eightThrown.end());
        return extra;
    };
    // In the rows with a last throw, slot 10 is on the right pan and the picture is RightDown, so
    // the box is cleared and 11 becomes 12. The first of them wins in the same drop, which
    // requires the point to be added before success is checked; the second has a box left in slot
    // 1 and does not win.
    const Case cases[] = {
        {"last box into the empty answer slot", with({1}), "12", ScalePicture::Level, 1,
         Zone::Answer, "12", true},
        {"last box from a pan into the answer slot", with({15}), "12", ScalePicture::RightDown, 15,
         Zone::Answer, "12", true},
        {"same drop with score 11", with({1}), "11", ScalePicture::Level, 1, Zone::Answer, "11",
         false},
        {"the answer box dropped on its own full slot", with({0}), "12", ScalePicture::Level, 0,
         Zone::Answer, "12", true},
        {"last throw brings the score to 12",
         {0, 10, 20, 21, 22, 23, 24, 25, 26},
         "11",
         ScalePicture::RightDown,
         10,
         Zone::Trash,
         "12",
         true},
        {"last throw leaves the tray non-empty",
         {0, 1, 10, 20, 21, 22, 23, 24, 25},
         "11",
         ScalePicture::RightDown,
         10,
         Zone::Trash,
         "12",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Form1 f;
        placeBoxes(f, c.boxes);
        setPhase(f, Phase::AfterBothWeighings);
        showPicture(f, c.picture);
        f.Label4.caption = c.score;
        drop(f, c.dragged, c.zone);
        EXPECT_EQ(f.Image7[1].visible, c.success);
        EXPECT_EQ(f.Label4.caption, c.scoreAfter);
        EXPECT_FALSE(f.Image7[0].visible);
        EXPECT_TRUE(f.Image3[1].enabled) << "success freezes nothing";
    }
}

TEST(AnswerSlot, ADropThereIsNeverJudged)
{
    // Boards that would fail any throw into the trash: unequal last weighing,
    // and every slot a candidate in some phase.
    for (const Phase phase : kPhases) {
        for (const ScalePicture picture : kPictures) {
            // Both ends of each pan, two tray slots and the first trash slot, so that a verdict
            // wrongly applied at the edge of a range shows up.
            for (const int dragged : {1, 9, 10, 14, 15, 19, 20}) {
                SCOPED_TRACE(::testing::Message()
                             << ::testing::PrintToString(phase) << ", "
                             << ::testing::PrintToString(picture) << ", slot " << dragged);
                Form1 f;
                // The second box stays in the tray, so the board is never complete and the success
                // bubble has no reason to appear. It moves to slot 2 when slot 1 is the one
                // dragged.
                placeBoxes(f, {dragged == 1 ? 2 : 1, dragged});
                setPhase(f, phase);
                showPicture(f, picture);
                // Slot 20 is disabled at start-up and enabled by New attempt; the row that drags
                // from it needs it enabled.
                f.Image3[20].enabled = true;
                f.weighedLeft = 1;
                f.weighedRight = 2;
                f.Label4.caption = "7";
                // A failure bubble left showing without the lock: the drop
                // must not run the lock either.
                f.Image7[0].visible = true;
                // The press comes before the snapshot because it changes draggedSlot; what is
                // compared afterwards is the work of the drop handler alone.
                f.Image3_MouseDown(static_cast<std::int16_t>(dragged));
                const Snapshot before = snapshot(f);
                f.Image9_DragDrop();
                for (const std::string& name : changedNames(before, snapshot(f))) {
                    // Moving a box may change which slots show one and the tallies. A score, a
                    // bubble, a button or an enabled flag in the set means the drop was judged.
                    const bool slotShown =
                        name.starts_with("Image3(") && name.ends_with(".visible");
                    const bool tally = name.starts_with("Label1(");
                    EXPECT_TRUE(slotShown || tally) << name << " changed";
                }
                EXPECT_TRUE(f.Image3[0].visible);
            }
        }
    }
}

// ---- Trash verdicts and scoring --------------------------------------------------

TEST(Trash, VerdictsAndScoreForEveryPhasePictureSlotAndRecord)
{
    struct Record {
        int left, right;
    };
    int cases = 0;
    for (const Phase phase : kPhases) {
        for (const ScalePicture picture : kPictures) {
            // Three equal records and two unequal ones: after a weighing, unequal counts fail a
            // throw whichever box it is.
            for (const Record rec : {Record{0, 0}, {3, 3}, {1, 1}, {4, 2}, {1, 2}}) {
                // Slot 0 is the answer box, 20 is already in the trash, and the others are the
                // ends and middles of the piles.
                for (const int slot : {0, 1, 9, 10, 12, 14, 15, 17, 19, 20}) {
                    SCOPED_TRACE(::testing::Message()
                                 << ::testing::PrintToString(phase) << ", "
                                 << ::testing::PrintToString(picture) << ", weighed " << rec.left
                                 << " against " << rec.right << ", slot " << slot);
                    Form1 f;
                    // A second box in the tray keeps the board incomplete, so no throw here can
                    // bring up the success bubble.
                    placeBoxes(f, {slot == 1 ? 2 : 1, slot});
                    setPhase(f, phase);
                    showPicture(f, picture);
                    f.Image3[20].enabled = true; // as New attempt leaves it
                    f.weighedLeft = static_cast<std::int16_t>(rec.left);
                    f.weighedRight = static_cast<std::int16_t>(rec.right);
                    // Starting at 7 makes a point visible as 8 and stays well away from the
                    // winning 12.
                    f.Label4.caption = "7";
                    const std::vector<bool> enabledBefore = enabledStates(f);

                    drop(f, slot, Zone::Trash);

                    const bool weighed = phase != Phase::BeforeWeighing;
                    // Before any weighing the record is ignored and every slot below 20 fails.
                    // Later, unequal counts fail any slot, and equal counts fail only candidates:
                    // with LeftDown and 3 against 3, slot 12 fails and slot 17 does not.
                    const bool fails = (weighed && rec.left != rec.right) ||
                                       (!weighed && slot < 20) ||
                                       (weighed && inAny(kCandidates.at(picture), slot));
                    // Worked out separately from the failure, since one throw can do both: after
                    // both weighings, with LeftDown and 1 against 2, slot 17 fails and still takes
                    // the score to 8.
                    const bool scores =
                        phase == Phase::AfterBothWeighings && inAny(kCleared.at(picture), slot);
                    EXPECT_EQ(f.Image7[0].visible, fails);
                    EXPECT_EQ(f.Label4.caption, scores ? "8" : "7");
                    EXPECT_EQ(locked(f), fails);
                    // The answer slot stays enabled even when the throw locks the board.
                    EXPECT_TRUE(f.Image3[0].enabled);
                    if (!fails) {
                        EXPECT_EQ(enabledStates(f), enabledBefore) << "no lock";
                    }
                    EXPECT_FALSE(f.Image7[1].visible);
                    ++cases;
                }
            }
        }
    }
    // Guards the loops themselves: 3 phases, 4 pictures, 5 records and 10 slots give 600 cases, so
    // a loop cut short cannot pass unnoticed.
    EXPECT_EQ(cases, 3 * 4 * 5 * 10);
}

TEST(Trash, AfterBothWeighingsEveryPileBoxEitherFailsOrScores)
{
    // None is left out because it has neither candidates nor cleared boxes, so a throw under it
    // would neither fail nor score.
    for (const ScalePicture picture :
         {ScalePicture::Level, ScalePicture::LeftDown, ScalePicture::RightDown}) {
        for (int slot = 0; slot <= 19; ++slot) {
            Form1 f;
            placeBoxes(f, {slot});
            setPhase(f, Phase::AfterBothWeighings);
            showPicture(f, picture);
            // Equal counts rule out a failure by unequal weighing, leaving the picture and the
            // slot to decide.
            f.weighedLeft = f.weighedRight = 1;
            drop(f, slot, Zone::Trash);
            const bool failed = f.Image7[0].visible;
            const bool scored = f.Label4.caption == "1";
            // Unequal flags mean exactly one of them is set. With Level, slot 9 must fail and slot
            // 10 must score; a gap or an overlap between the two ranges breaks this.
            EXPECT_NE(failed, scored) << ::testing::PrintToString(picture) << ", slot " << slot;
        }
    }
}

TEST(Trash, AnUnequalLastWeighingFailsEvenAThrowThatScores)
{
    Form1 f;
    placeBoxes(f, {1, 17});
    setPhase(f, Phase::AfterBothWeighings);
    // LeftDown clears slots 15 to 19, so slot 17 earns its point, 10 to 11, while 1 against 2
    // fails the same throw and locks the board.
    showPicture(f, ScalePicture::LeftDown);
    f.weighedLeft = 1;
    f.weighedRight = 2;
    f.Label4.caption = "10";
    drop(f, 17, Zone::Trash);
    EXPECT_TRUE(f.Image7[0].visible);
    EXPECT_EQ(f.Label4.caption, "11");
    EXPECT_TRUE(locked(f));
}

// ---- The lock ---------------------------------------------------------------------

TEST(Lock, FreezesOnlyWhenTheFailureBubbleShows)
{
    for (const Phase phase : kPhases) {
        for (const bool failure : {false, true}) {
            SCOPED_TRACE(::testing::Message()
                         << ::testing::PrintToString(phase) << (failure ? ", failure" : ""));
            Form1 f;
            f.Command3_Click(); // slot 20 enabled, as after New attempt
            placeBoxes(f, {0, 1, 2, 10, 15, 20, 21, 22, 23});
            setPhase(f, phase);
            f.Image7[0].visible = failure;
            const Snapshot before = snapshot(f);
            // Starts as a copy, so without the failure bubble the lock is expected to change
            // nothing at all.
            Snapshot expected = before;
            if (failure) {
                // Starts at 1 because slot 0, the answer slot, is never frozen.
                for (int i = 1; i <= 20; ++i) {
                    expected["Image3(" + std::to_string(i) + ").enabled"] = "0";
                }
                expected["Command1.enabled"] = "0";
                expected["Command2.enabled"] = "0";
            }
            f.Command4.click(); // never shown: the player cannot click it
            EXPECT_EQ(differences(before, snapshot(f)), "");
            // Setting the value runs the button's handler although the button is hidden, which a
            // click does not do.
            f.Command4.setValue(true);
            EXPECT_EQ(differences(expected, snapshot(f)), "");
            EXPECT_TRUE(f.Image3[0].enabled);
            f.Command4.setValue(true);
            EXPECT_EQ(differences(expected, snapshot(f)), "") << "twice is once";
            if (failure) {
                // The phase follows from the two weighing buttons, and the lock disables both, so
                // even a board locked before its first weighing reads as being after both.
                EXPECT_EQ(f.currentPhase(), Phase::AfterBothWeighings);
            }
        }
    }
}
