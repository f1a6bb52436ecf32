// SPDX-FileCopyrightText: 2026 The Tarvoline developers
// SPDX-License-Identifier: MIT
// One door for every input: what each outcome tells a front end (the
// controls that changed, the words in their parts, the focus, the frames in
// the arrangement shown), and the board placed on a page.
#include "board_fixture.h"
#include "ui/arrangement.h"
#include "ui/session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <set>
#include <string>
#include <vector>

namespace tarvoline {
namespace {

using layout::ButtonName;
using K = BoardKey;

std::size_t stackingOf(const layout::ControlRef& ref)
{
    return static_cast<std::size_t>(
        std::find(layout::kStacking.begin(), layout::kStacking.end(), ref) -
        layout::kStacking.begin());
}

Frame frameOfSlot(const Form1& f, std::int16_t slot)
{
    const Image& img = f.Image3.at(static_cast<std::size_t>(slot));
    return {img.left, static_cast<int>(img.top), img.width, img.height};
}

bool changed(const Outcome& o, const layout::ControlRef& ref)
{
    return o.change(stackingOf(ref)) != nullptr;
}

// The first box of the tray onto the left pan, by the keys.
Outcome boxToLeftPan(Session& s)
{
    s.focusIn();
    s.key(K::Activate);
    s.key(K::Next);
    return s.key(K::Activate);
}

TEST(Session, TheWordsComeInPartsTheRingsPlaceApart)
{
    Session s;
    const Outcome in = s.focusIn();
    EXPECT_EQ(in.said, "");
    EXPECT_EQ(in.ring, "علبة في صينية العلب، ١ من ٩");
    EXPECT_TRUE(in.changed.empty()) << "the focus changes no control";

    const Outcome down = s.key(K::Down);
    EXPECT_EQ(down.said, "");
    EXPECT_EQ(down.ring, "علبة في صينية العلب، ٢ من ٩");

    s.key(K::Up);
    s.key(K::Activate);
    s.key(K::Next);
    const Outcome drop = s.key(K::Activate);
    EXPECT_EQ(drop.said, "وضعت العلبة في الكفة اليسرى، فيها علبة واحدة");
    EXPECT_EQ(drop.ring, "علبة في صينية العلب، ١ من ٨");
    EXPECT_EQ(drop.speech(),
              "وضعت العلبة في الكفة اليسرى، فيها علبة واحدة. علبة في صينية العلب، ١ من ٨");
    EXPECT_EQ(drop.after, "");
}

TEST(Session, ADropSaysExactlyTheControlsThatChanged)
{
    Session s;
    const std::vector<int> before = test::boxes(s.form());
    const Outcome drop = boxToLeftPan(s);
    const std::vector<int> after = test::boxes(s.form());
    // The box left its slot in the tray for the left pan's first.
    std::vector<int> moved;
    std::set_symmetric_difference(before.begin(), before.end(), after.begin(), after.end(),
                                  std::back_inserter(moved));
    ASSERT_EQ(moved.size(), 2U);
    for (std::int16_t slot = 0; slot < layout::kSlotCount; ++slot) {
        const bool boxMoved = std::find(moved.begin(), moved.end(), slot) != moved.end();
        EXPECT_EQ(changed(drop, layout::boxSlot(slot)), boxMoved) << "slot " << slot;
    }
    EXPECT_FALSE(changed(drop, layout::button(ButtonName::Command5)));
    // Each comes with what it shows now: the left pan's first slot a box.
    const ControlShown* pan = drop.change(stackingOf(layout::boxSlot(kLeftPanFirst)));
    ASSERT_NE(pan, nullptr);
    EXPECT_TRUE(pan->visible);
    EXPECT_EQ(pan->picture, Asset::Box);
    EXPECT_EQ(pan->name, "علبة في الكفة اليسرى");
    // Nothing more changes with nothing done.
    EXPECT_TRUE(s.refresh().changed.empty());
}

TEST(Session, EachButtonSaysWhatItDidAndHandsTheFocusOn)
{
    Session s;
    boxToLeftPan(s);
    // One box against none: the left pan is heavier, whatever the selectors.
    const Outcome first = s.click(ButtonName::Command1);
    EXPECT_EQ(first.said, "مال الميزان: الكفة اليسرى أثقل");
    // Gone grey under the focus: the second weighing takes it.
    ASSERT_EQ(first.focus.size(), 1U);
    EXPECT_EQ(first.focus[0].from, ButtonName::Command1);
    EXPECT_EQ(first.focus[0].to, ButtonName::Command2);

    const Outcome again = s.click(ButtonName::Command3);
    EXPECT_EQ(again.said, "محاولة جديدة: العلب في صينية العلب، فيها ٩ علب");

    // A button that says nothing of its own: the words stay empty, and a
    // click on a grey button does nothing at all.
    Session t;
    const Outcome grey = t.click(ButtonName::Command2);
    EXPECT_TRUE(grey.changed.empty());
    EXPECT_EQ(grey.speech(), "");
}

TEST(Session, AClickPutsALiftedBoxBackFirst)
{
    Session s;
    s.focusIn();
    s.key(K::Activate);
    ASSERT_TRUE(s.keys().lifted());
    const Outcome o = s.click(ButtonName::Command1);
    EXPECT_FALSE(o.lifted);
    EXPECT_FALSE(s.form().dragging());
    EXPECT_EQ(test::boxes(s.form()).size(), 9U);
}

TEST(Session, ABubbleIsSaidLastOnceWhenItShows)
{
    // Eight boxes thrown, the last one in the tray, a score of 12: the drop
    // into the answer slot wins.
    Session s([](Form1& f) {
        test::placeBoxes(f, {1, 20, 21, 22, 23, 24, 25, 26, 27});
        test::setPhase(f, Phase::AfterBothWeighings);
        test::showPicture(f, ScalePicture::Level);
        f.Label4.caption = "12";
    });
    const Form1& f = s.form();
    s.focusIn();
    s.key(K::Activate);
    // Past the pans to the answer slot.
    s.key(K::Next);
    s.key(K::Next);
    s.key(K::Next);
    const Outcome win = s.key(K::Activate);
    ASSERT_TRUE(f.Image7[1].visible);
    EXPECT_EQ(win.after, "أحسنت، ممتاز");
    EXPECT_EQ(win.speech(), "وضعت العلبة في مكان العلبة الناقصة. علبة في مكان العلبة الناقصة. "
                            "أحسنت، ممتاز");
    // Still showing: not said again.
    EXPECT_EQ(s.tick(1).after, "");
}

TEST(Session, TheFramesAreInTheArrangementShown)
{
    for (std::size_t a = 0; a < layout::kArrangements.size(); ++a) {
        SCOPED_TRACE(layout::kArrangements[a].name);
        Session s;
        s.setArrangement(a);
        const Outcome in = s.focusIn();
        const Frame slot = frameOfSlot(s.form(), s.keys().ring().slot);
        EXPECT_EQ(in.ringFrame.left, layout::shownFrame(layout::kArrangements[a], slot).left);
        const Outcome lifted = s.key(K::Activate);
        EXPECT_TRUE(lifted.lifted);
        EXPECT_GT(lifted.ghostFrame.width, 0);
        // The lifted box is drawn where the arrangement shows its place.
        const Frame shown = layout::shownFrame(layout::kArrangements[a], slot);
        EXPECT_EQ(lifted.ghostFrame.left, shown.left);
        EXPECT_EQ(lifted.ghostFrame.top, shown.top);
    }
}

TEST(Session, AHeldKeyIsTakenAndTheBoardShownAsItIs)
{
    Session s;
    s.focusIn();
    const Outcome lifted = s.key(K::Activate);
    ASSERT_TRUE(lifted.lifted);
    for (const K key : {K::Activate, K::Escape}) {
        const Outcome held = s.key(key, true);
        EXPECT_TRUE(held.handled);
        EXPECT_EQ(held.speech(), "");
        EXPECT_TRUE(held.changed.empty());
        // Still lifted, the ring and the see-through box where they were.
        EXPECT_TRUE(held.lifted);
        EXPECT_EQ(held.liftedSlot, lifted.liftedSlot);
        EXPECT_EQ(held.ringFrame, lifted.ringFrame);
        EXPECT_EQ(held.ghostFrame, lifted.ghostFrame);
    }
}

TEST(Session, LeavingTheBoardPutsABoxBackWithoutAWord)
{
    Session s;
    s.focusIn();
    s.key(K::Activate);
    const Outcome left = s.boardLeft();
    EXPECT_FALSE(left.lifted);
    EXPECT_EQ(left.speech(), "");
    s.focusIn();
    s.key(K::Activate);
    EXPECT_EQ(s.focusOut().said, "أعيدت العلبة إلى مكانها في صينية العلب");
}

// The board's list marks the item the ring is on, one at a time: a box, each
// zone a lifted box is carried over, its own place.
TEST(Session, TheItemTheRingIsOnIsTheCurrentOne)
{
    Session s;
    const auto current = [](const Outcome& o) {
        std::vector<std::string> ids;
        for (const BoardItem& item : o.items.value_or(std::vector<BoardItem>{})) {
            if (item.current) {
                ids.push_back(item.id);
            }
        }
        return ids;
    };
    using Ids = std::vector<std::string>;
    EXPECT_EQ(current(s.focusIn()), Ids{"box-9"});
    EXPECT_EQ(current(s.key(K::Activate)), Ids{"back"});
    for (const char* zone : {"zone-Image4", "zone-Image5", "zone-Image9", "zone-Image8"}) {
        EXPECT_EQ(current(s.key(K::Down)), Ids{zone});
    }
    EXPECT_EQ(current(s.key(K::Down)), Ids{"back"});
}

// ---- The board on a page ------------------------------------------------------------

TEST(PageView, TheBoardFitsInTheMiddleOrScrollsToItsTexts)
{
    using layout::pageView;
    // The design board in a large window: whole, in the middle.
    const layout::PageView wide = pageView(1280, 800, {});
    EXPECT_EQ(layout::kArrangements.at(wide.arrangement).name, "design");
    EXPECT_FALSE(wide.scrolls);
    EXPECT_DOUBLE_EQ(wide.scale, 800.0 / (layout::kClientHeight / layout::kTwipsPerPixel));
    EXPECT_GE(wide.left, 0);
    EXPECT_EQ(wide.top, 0);

    // A phone upright, short: the playing part in the window, the page
    // scrolling to the texts.
    const layout::PageView phone = pageView(360, 560, {});
    const layout::Arrangement& a = layout::kArrangements.at(phone.arrangement);
    ASSERT_GT(a.fold, 0) << a.name;
    EXPECT_TRUE(phone.scrolls);
    EXPECT_GE(phone.top, 0);
    EXPECT_GT(phone.pageHeight, 560);

    // The bars show and hide: the same board, fitted to the steady height.
    const layout::PageView barsGone = pageView(360, 560 + layout::kBrowserBars, phone);
    EXPECT_EQ(barsGone.windowHeight, 560);
    EXPECT_EQ(barsGone.scale, phone.scale);
    // A turn of the phone, or more than the bars: fitted anew.
    EXPECT_NE(pageView(560, 360, phone).windowWidth, 360);
    EXPECT_EQ(pageView(360, 561 + layout::kBrowserBars, phone).windowHeight,
              561 + layout::kBrowserBars);
    // Once the board is gone (Exit), nothing is left to scroll to.
    EXPECT_FALSE(pageView(360, 560, phone, false).scrolls);
}

TEST(PageView, APointOfThePageIsThePointOfTheBoardUnderIt)
{
    // Upright on a phone: the tray's first box, where the page shows it.
    const layout::PageView v = layout::pageView(390, 844, {});
    const layout::Arrangement& a = layout::kArrangements.at(v.arrangement);
    ASSERT_EQ(a.name, "upright");
    Form1 f;
    const Frame box = frameOfSlot(f, kTrayFirst);
    const Frame shown = layout::shownFrame(a, box);
    const double px = static_cast<double>(layout::kTwipsPerPixel);
    const double x = v.left + (shown.left / px + shown.width / px / 2) * v.scale;
    const double y = v.top + (shown.top / px + shown.height / px / 2) * v.scale;
    const auto at = layout::boardPointAt(v, x, y);
    ASSERT_TRUE(at.has_value());
    EXPECT_TRUE(box.contains(at->x, at->y));
    EXPECT_EQ(f.boxSlotAt(at->x, at->y), kTrayFirst);
    // Outside every panel of the arrangement: no point of the board.
    EXPECT_FALSE(layout::boardPointAt(v, v.left - 50, v.top - 50).has_value());
}

TEST(PageView, NumbersAPageCannotMeanAreRefusedOrTakenAtTheNearestSize)
{
    using layout::pageView;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const layout::PageView good = pageView(1280, 800, {});
    // Not a number, or infinite: the board stays where it was.
    for (const auto& [w, h] :
         std::vector<std::pair<double, double>>{{nan, nan}, {nan, 800}, {1280, inf}, {-inf, 800}}) {
        const layout::PageView v = pageView(w, h, good);
        EXPECT_EQ(v.windowWidth, 1280);
        EXPECT_EQ(v.scale, good.scale);
    }
    // No size, a negative one, or past any screen: a board at a scale above
    // 0 and finite, whose points map back.
    for (const auto& [w, h] :
         std::vector<std::pair<double, double>>{{0, 0}, {-5, 300}, {1e300, 1e300}, {1e-300, 800}}) {
        const layout::PageView v = pageView(w, h, {});
        EXPECT_GT(v.scale, 0) << w << "x" << h;
        EXPECT_TRUE(std::isfinite(v.scale) && std::isfinite(v.left) && std::isfinite(v.top));
        EXPECT_TRUE(std::isfinite(v.pageHeight));
    }
    // A point that is not one is no point of the board; a view of no scale
    // maps nothing.
    for (const auto& [x, y] :
         std::vector<std::pair<double, double>>{{nan, 10}, {10, nan}, {inf, 10}, {10, -inf}}) {
        EXPECT_FALSE(layout::boardPointAt(good, x, y).has_value()) << x << "," << y;
    }
    layout::PageView none = good;
    none.scale = 0;
    EXPECT_FALSE(layout::boardPointAt(none, 640, 400).has_value());
    none.scale = nan;
    EXPECT_FALSE(layout::boardPointAt(none, 640, 400).has_value());
}

} // namespace
} // namespace tarvoline
