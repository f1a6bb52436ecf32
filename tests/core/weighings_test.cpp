// SPDX-FileCopyrightText: 2026 The Tarvoline developers
// SPDX-License-Identifier: MIT
// The two weighings: the result for every count and selector, the score, and
// what each weighing leaves behind.
#include "board_fixture.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <vector>

using namespace tarvoline;
using namespace tarvoline::test;

namespace {

// Short names let the result tables below read as grids, one column per selector value.
constexpr auto L = ScalePicture::Level;
constexpr auto LD = ScalePicture::LeftDown;
constexpr auto RD = ScalePicture::RightDown;

// The pan tilt that goes with a picture: Top of slot 10 and of slot 15.
std::array<int, 2> tiltOf(ScalePicture p)
{
    // The lowest slot of both pans rests at 3000 and moves by 150 either way. A larger Top lies
    // lower on the board, so LeftDown puts slot 15, the left pan's first, at 3150 and lifts slot
    // 10 to 2850.
    switch (p) {
    case ScalePicture::LeftDown: return {2850, 3150};
    case ScalePicture::RightDown: return {3150, 2850};
    default: return {3000, 3000};
    }
}

// The pan with more boxes goes down, whatever the selector.
std::optional<ScalePicture> heavierSide(int left, int right)
{
    if (right > left) {
        return RD;
    }
    if (left > right) {
        return LD;
    }
    // Equal counts have no heavier side; the caller must then look the result up by selector, and
    // may dereference the return value only when the counts differ.
    return std::nullopt;
}

// First weighing, equal pans: result by number of boxes per pan and by the
// first selector 0 to 3.
const std::array<std::array<ScalePicture, 4>, 5> kFirstEqual{{
    {L, L, L, L},     // 0 against 0
    {L, L, L, L},     // 1 against 1
    {L, L, L, L},     // 2 against 2
    {RD, L, LD, L},   // 3 against 3
    {RD, RD, LD, LD}, // 4 against 4
}};

// Second weighing, equal pans: the first row whose count matches and whose
// off-scale limit holds gives the result by the second selector 0 to 2;
// nullopt keeps the first weighing's picture.
struct SecondRow {
    // Boxes on either pan; rows are for equal pans only.
    int perPan;
    // Inclusive limit on the boxes in the answer slot and tray together, trash not counted. A
    // limit of 9, the number of boxes in the game, shuts nothing out.
    int maxOffScale;
    std::array<std::optional<ScalePicture>, 3> bySelector;
};
// Order matters: the row with the tight limit must stand before the row with limit 9 for the same
// count, or it would never be reached. One against one with one box off the scale takes {1, 1};
// with two off it falls through to {1, 9} and keeps the picture.
const SecondRow kSecondEqual[] = {
    {0, 9, {L, L, L}},
    {1, 1, {RD, LD, L}},
    {1, 9, {std::nullopt, std::nullopt, std::nullopt}},
    {2, 2, {RD, RD, LD}},
    {2, 9, {std::nullopt, std::nullopt, std::nullopt}},
    {3, 9, {std::nullopt, std::nullopt, std::nullopt}},
    {4, 9, {std::nullopt, std::nullopt, std::nullopt}},
};

std::optional<ScalePicture> secondEqual(int perPan, int offScale, int selector)
{
    for (const SecondRow& row : kSecondEqual) {
        if (row.perPan == perPan && offScale <= row.maxOffScale) {
            return row.bySelector.at(static_cast<std::size_t>(selector));
        }
    }
    // Reported with ADD_FAILURE because FAIL() returns without a value and so cannot be used in a
    // function that has a result. The loops below stay clear of this point: five against five
    // would need ten boxes.
    ADD_FAILURE() << "no row for " << perPan << " against " << perPan;
    return std::nullopt;
}

} // namespace

// Runs the first weighing on each split the nine boxes allow with up to five per pan. Unequal pans
// are judged by heavierSide, equal ones by kFirstEqual, and the rest of the checks pin down what
// the click records, stops and enables.
TEST(FirstWeighing, ResultForEveryCountAndSelector)
{
    int cases = 0;
    for (int left = 0; left <= 5; ++left) {
        // Of the 36 pairs the limit of nine cuts only five against five, which is why kFirstEqual
        // can end at four.
        for (int right = 0; right <= 5 && left + right <= 9; ++right) {
            for (int selector = 0; selector <= 3; ++selector) {
                SCOPED_TRACE(std::to_string(left) + " against " + std::to_string(right) +
                             ", selector " + std::to_string(selector));
                Form1 f;
                // Boxes not on a pan all go to the tray, so the answer slot and the trash stay
                // empty.
                placeCounts(f, left, right, 0, 9 - left - right);
                // Brings Label2 to the wanted selector before the click; the caption check below
                // confirms that the weighing leaves it there.
                tick(&Form1::Timer1_Timer, f, selector);
                f.Command1.click();
                const ScalePicture expected = left != right
                                                  ? *heavierSide(left, right)
                                                  : kFirstEqual.at(static_cast<std::size_t>(left))
                                                        .at(static_cast<std::size_t>(selector));
                EXPECT_EQ(f.currentScalePicture(), expected);
                // The extra parentheses are needed: the preprocessor does not treat braces as
                // grouping, so the comma inside them would split the macro's arguments.
                EXPECT_EQ((std::array{topOf(f, 10), topOf(f, 15)}), tiltOf(expected));
                EXPECT_EQ(f.weighedLeft, left);
                EXPECT_EQ(f.weighedRight, right);
                // The first weighing stops its own timer and leaves the second one running, since
                // the second selector is still to be read.
                EXPECT_EQ(f.Timer1.interval(), 0);
                EXPECT_EQ(f.Timer2.interval(), 6000);
                EXPECT_EQ(f.Label2.caption, std::to_string(selector)) << "frozen as read";
                EXPECT_EQ(f.currentPhase(), Phase::BetweenWeighings);
                // Three against three leaves three boxes in the tray here, which is the one count
                // in these loops that pays.
                EXPECT_EQ(f.Label4.caption, left == 3 && right == 3 ? "5" : "0");
                ++cases;
            }
        }
    }
    EXPECT_EQ(cases, 35 * 4);
}

// The score needs both conditions at once: three boxes on each pan, and answer slot plus tray
// adding up to three. Two against two with 1 + 2 still in play fails the first; three against
// three with 1 + 1 fails the second.
TEST(FirstWeighing, PaysOnlyForThreeAgainstThreeWithThreeStillInPlay)
{
    struct Case {
        const char* what;
        int left, right, answer, tray; // the rest lie in the trash
        const char* score;
    };
    for (const Case& c : {
             Case{"three in the tray", 3, 3, 0, 3, "5"},
             {"two in the tray, one in the answer slot", 3, 3, 1, 2, "5"},
             {"one already thrown away", 3, 3, 0, 2, "0"},
             {"answer slot and tray, one thrown away", 3, 3, 1, 1, "0"},
             {"answer slot only", 3, 3, 1, 0, "0"},
             {"four against four", 4, 4, 0, 1, "0"},
             {"four against four, answer slot", 4, 4, 1, 0, "0"},
             {"two against two, three still in play", 2, 2, 1, 2, "0"},
             {"two against two", 2, 2, 0, 5, "0"},
             {"three against four", 3, 4, 0, 2, "0"},
         }) {
        // For three against three the selectors give right, level, left and level, yet the score
        // must come out the same: it depends on the counts, not on the picture.
        for (int selector = 0; selector <= 3; ++selector) {
            Form1 f;
            placeCounts(f, c.left, c.right, c.answer, c.tray);
            tick(&Form1::Timer1_Timer, f, selector);
            f.Command1.click();
            EXPECT_EQ(f.Label4.caption, c.score) << c.what << ", selector " << selector;
        }
    }
}

// Clicks a paying board twice. A second run of the handler would show up in the score or elsewhere
// in the snapshot.
TEST(FirstWeighing, ButtonWorksOnceAndOnlyBeforeWeighing)
{
    Form1 f;
    placeCounts(f, 3, 3, 0, 3);
    f.Command1.click();
    const Snapshot after = snapshot(f);
    f.Command1.click(); // disabled now
    EXPECT_EQ(differences(after, snapshot(f)), "");
    EXPECT_EQ(f.Label4.caption, "5");
}

// Builds the board between the weighings by hand, so that any first picture can be combined with
// any count, then checks the second result against heavierSide and kSecondEqual.
TEST(SecondWeighing, ResultForEveryCountOffScaleCountAndSelector)
{
    int cases = 0;
    for (int left = 0; left <= 5; ++left) {
        for (int right = 0; right <= 5; ++right) {
            for (int answer = 0; answer <= 1; ++answer) {
                // Off-scale totals run from 0 to 4 where the boxes allow, which reaches both sides
                // of the limits 1 and 2 in kSecondEqual. Boxes not placed by these four counts lie
                // in the trash.
                for (int tray = 0; tray <= 3 && left + right + answer + tray <= 9; ++tray) {
                    for (int selector = 0; selector <= 2; ++selector) {
                        // The first weighing's picture, varied from case to case.
                        const ScalePicture first = std::array{L, LD, RD}.at(
                            static_cast<std::size_t>(left + right + answer + tray + selector) % 3);
                        SCOPED_TRACE(::testing::Message()
                                     << left << " against " << right << ", answer " << answer
                                     << ", tray " << tray << ", selector " << selector << ", first "
                                     << ::testing::PrintToString(first));
                        Form1 f;
                        placeCounts(f, left, right, answer, tray);
                        // Stands in for a first weighing: button flags, stopped timer, picture and
                        // tilt. The picture is set before tiltPans(), which takes no argument to
                        // say which way to tilt.
                        f.Command1.enabled = false;
                        f.Command2.enabled = true;
                        f.Timer1.setInterval(0);
                        showPicture(f, first);
                        f.tiltPans();
                        const std::uint32_t firstHandle = f.Image1.picture.handle;
                        // A score already earned, so that paying another 5 must read 10;
                        // overwriting the score instead of adding would leave 5.
                        f.Label4.caption = "5";
                        tick(&Form1::Timer2_Timer, f, selector);
                        f.Command2.click();

                        const int offScale = answer + tray;
                        // Unequal pans override the first picture. For equal pans nullopt becomes
                        // first: three against three after LeftDown must still be LeftDown.
                        const ScalePicture expected =
                            left != right ? *heavierSide(left, right)
                                          : secondEqual(left, offScale, selector).value_or(first);
                        EXPECT_EQ(f.currentScalePicture(), expected);
                        // Holds when the row keeps the picture and also when the new result
                        // happens to equal it: the display must carry the very same handle, not
                        // just the same look.
                        if (expected == first) {
                            EXPECT_EQ(f.Image1.picture.handle, firstHandle);
                        }
                        EXPECT_EQ((std::array{topOf(f, 10), topOf(f, 15)}), tiltOf(expected));
                        EXPECT_EQ(f.weighedLeft, left);
                        EXPECT_EQ(f.weighedRight, right);
                        EXPECT_EQ(f.Timer2.interval(), 0);
                        EXPECT_EQ(f.Label3.caption, std::to_string(selector));
                        EXPECT_EQ(f.currentPhase(), Phase::AfterBothWeighings);
                        // Needs exactly one box off the scale, while the table row for one against
                        // one also accepts none: with none the picture still follows the selector,
                        // but nothing is paid.
                        const bool pays = left == 1 && right == 1 && offScale == 1;
                        EXPECT_EQ(f.Label4.caption, pays ? "10" : "5");
                        ++cases;
                    }
                }
            }
        }
    }
    // The loops make 234 count combinations with three selectors each, 702 cases, so a narrowed
    // loop bound falls below this floor.
    EXPECT_GT(cases, 700);
}

TEST(SecondWeighing, KeepLeavesTheFirstResultExactlyAsItWas)
{
    // A first weighing of three against three under selector 0 tips the
    // scale right; the second weighing then finds a count it keeps.
    struct Case {
        const char* what;
        // Played in order, and the order counts: slot 13 is filled only once the box from 16 has
        // landed on the right pan, so it can be thrown away only after that move.
        std::vector<std::pair<int, Zone>> between; // moves between the weighings
    };
    for (const Case& c : {
             Case{"three against three again", {}},
             Case{"four against four", {{3, Zone::LeftPan}, {2, Zone::RightPan}}},
             // The left pan holds the candidates: its boxes leave by the
             // answer slot and the right pan, never by the trash.
             Case{"one against one, four off the scale",
                  {{17, Zone::Answer},
                   {16, Zone::RightPan},
                   {13, Zone::Trash},
                   {12, Zone::Trash},
                   {11, Zone::Trash}}},
             Case{"two against two, three off the scale", {{17, Zone::Answer}, {12, Zone::Trash}}},
         }) {
        SCOPED_TRACE(c.what);
        Form1 f;
        // Moves tray boxes 9, 8, 7 to the left pan and 6, 5, 4 to the right, which leaves slots 1
        // to 3 in the tray.
        for (int i = 0; i < 3; ++i) {
            drop(f, 9 - i, Zone::LeftPan);
            drop(f, 6 - i, Zone::RightPan);
        }
        f.Command1.click();
        // No tick has been made, so the selector still reads 0 and kFirstEqual gives RD for three
        // against three. The rest of the case rests on this picture.
        ASSERT_EQ(f.currentScalePicture(), RD);
        for (const auto& [slot, zone] : c.between) {
            drop(f, slot, zone);
        }
        // Image7[0] goes with the failed, locked board, so the moves must not have brought it up
        // before the second weighing.
        ASSERT_FALSE(f.Image7[0].visible);
        const Snapshot before = snapshot(f);
        // Selector 1 would tip one against one to the left if the off-scale limit were ignored,
        // which would show against the RD picture.
        tick(&Form1::Timer2_Timer, f, 1);
        f.Command2.click();
        // Only the record, the phase, the stopped timer and the selector change.
        std::set<std::string> allowed{"weighedLeft", "weighedRight", "Command2.enabled",
                                      "Timer2.interval", "Label3.caption"};
        // Names outside the set, such as the score, the picture or a Top, must not change. Those
        // inside may stay the same too: three against three again records the same counts.
        for (const std::string& name : changedNames(before, snapshot(f))) {
            EXPECT_TRUE(allowed.contains(name)) << name << " changed";
        }
    }
}

// Feeds selector texts above 2. Two against two reduces 3, 4, 5 to 0, 1, 2 and gets RD, RD, LD.
// One against one must give Level for 3 and 4; reduced to 0 and 1 they would give RD and LD.
TEST(SecondWeighing, OnlyTwoAgainstTwoReadsTheSelectorModuloThree)
{
    struct Case {
        int perPan;
        const char* selector;
        ScalePicture picture;
    };
    for (const Case c : {Case{2, "3", RD}, {2, "4", RD}, {2, "5", LD}, {1, "3", L}, {1, "4", L}}) {
        Form1 f;
        // One box in the tray keeps both counts within their off-scale limits, so the selector
        // decides the picture.
        placeCounts(f, c.perPan, c.perPan, 0, 1);
        setPhase(f, Phase::BetweenWeighings);
        f.Label3.caption = c.selector;
        f.Command2.click();
        EXPECT_EQ(f.currentScalePicture(), c.picture)
            << c.perPan << " against " << c.perPan << ", selector " << c.selector;
    }
}

// One against one with one box off the scale pays in the second weighing, so a click that wrongly
// got through would show in the score as well.
TEST(SecondWeighing, ButtonWorksOnlyBetweenWeighings)
{
    Form1 f;
    placeCounts(f, 1, 1, 0, 1);
    const Snapshot start = snapshot(f);
    f.Command2.click(); // still disabled before the first weighing
    EXPECT_EQ(differences(start, snapshot(f)), "");
    f.Command1.click();
    f.Command2.click();
    const Snapshot after = snapshot(f);
    f.Command2.click();
    EXPECT_EQ(differences(after, snapshot(f)), "");
}
