// SPDX-FileCopyrightText: 2026 The Tarvoline developers
// SPDX-License-Identifier: MIT
// The board arranged for other screens: every part of the board that is
// played shows once, whole, inside the arrangement; every point shown maps
// back to the point of the board it shows; a drag played on the screen of an
// arrangement is the same drag on the board; the keys' left and right follow
// what the screen shows.
#include "board_fixture.h"
#include "ui/arrangement.h"
#include "ui/keyboard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

using namespace tarvoline;
using namespace tarvoline::test;
using layout::Arrangement;
using layout::ControlKind;
using layout::ControlRef;

namespace {

bool overlap(const Frame& a, const Frame& b)
{
    return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height &&
           b.top < a.top + a.height;
}

bool inside(const Frame& inner, const Frame& outer)
{
    return inner.left >= outer.left && inner.top >= outer.top &&
           inner.left + inner.width <= outer.left + outer.width &&
           inner.top + inner.height <= outer.top + outer.height;
}

std::string named(const ControlRef& ref)
{
    std::ostringstream os;
    layout::PrintTo(ref, &os);
    return os.str();
}

// Every control that can show during a game, with its design rectangle:
// the shown buttons and labels, every box slot, the zones, the scale, the
// bubbles and the circle.
std::vector<std::pair<ControlRef, Frame>> showable()
{
    std::vector<std::pair<ControlRef, Frame>> out;
    for (const auto& b : layout::kButtons) {
        if (b.visible) {
            out.push_back({layout::button(b.name), {b.left, b.top, b.width, b.height}});
        }
    }
    for (const auto& l : layout::kLabels) {
        if (l.visible) {
            out.push_back({layout::label(l.name, l.index), {l.left, l.top, l.width, l.height}});
        }
    }
    for (const auto& s : layout::kSlots) {
        out.push_back({layout::image(s.name, s.index), {s.left, s.top, s.width, s.height}});
    }
    for (const auto& i : layout::kImages) {
        if (i.name != layout::ImageName::Image2) { // the scale's hidden sources
            out.push_back({layout::image(i.name, i.index), {i.left, i.top, i.width, i.height}});
        }
    }
    const auto& s = layout::kShape;
    out.push_back({layout::shape(), {s.left, s.top, s.width, s.height}});
    return out;
}

// What a press or a release can reach: the slots wherever a box can stand
// in them (a pan's raised or lowered by the scale) and the four drop zones.
std::vector<Frame> targets()
{
    std::vector<Frame> out;
    for (const auto& s : layout::kSlots) {
        const bool pan = s.index >= kRightPanFirst && s.index <= kLeftPanLast;
        for (const int tilt : pan ? std::vector<int>{-kTiltTwips, 0, kTiltTwips} : std::vector{0}) {
            out.push_back({s.left, s.top + tilt, s.width, s.height});
        }
    }
    for (const auto& i : layout::kImages) {
        using N = layout::ImageName;
        if (i.name == N::Image4 || i.name == N::Image5 || i.name == N::Image8 ||
            i.name == N::Image9) {
            out.push_back({i.left, i.top, i.width, i.height});
        }
    }
    return out;
}

Frame arrangementFrame(const Arrangement& a)
{
    return {0, 0, a.width, a.height};
}

} // namespace

TEST(Arrangement, TheDesignBoardIsShownAsItIs)
{
    const Arrangement& design = layout::kArrangements[0];
    EXPECT_EQ(design.width, layout::kClientWidth);
    EXPECT_EQ(design.height, layout::kClientHeight);
    for (int y = 0; y < layout::kClientHeight; y += 7) {
        for (int x = 0; x < layout::kClientWidth; x += 7) {
            ASSERT_EQ(layout::boardPoint(design, x, y), (layout::Point{x, y}));
        }
    }
    for (const auto& [ref, frame] : showable()) {
        const Frame shown = layout::shownControl(design, ref, frame);
        EXPECT_TRUE(shown.left == frame.left && shown.top == frame.top &&
                    shown.width == frame.width && shown.height == frame.height)
            << named(ref);
    }
}

TEST(Arrangement, EveryPartShowsOnceWholeAndMapsBack)
{
    for (const Arrangement& a : layout::kArrangements) {
        SCOPED_TRACE(std::string(a.name));
        // The panels show different parts of the board, in different places
        // of the screen; the controls placed on their own stand apart too.
        std::vector<Frame> shownParts;
        for (std::size_t i = 0; i < a.panels.size(); ++i) {
            for (std::size_t j = i + 1; j < a.panels.size(); ++j) {
                EXPECT_FALSE(overlap(a.panels[i].board, a.panels[j].board))
                    << "panels " << i << " and " << j << " show the same part of the board";
            }
            shownParts.push_back(a.panels[i].shown());
        }
        for (const auto& placed : a.placements) {
            shownParts.push_back(placed.shown);
        }
        for (std::size_t i = 0; i < shownParts.size(); ++i) {
            EXPECT_TRUE(inside(shownParts[i], arrangementFrame(a))) << "part " << i;
            for (std::size_t j = i + 1; j < shownParts.size(); ++j) {
                EXPECT_FALSE(overlap(shownParts[i], shownParts[j]))
                    << "parts " << i << " and " << j << " cover each other";
            }
        }
        // Every point the screen shows of a panel maps back to that point of
        // the board; no point outside the panels maps to any.
        for (int y = 0; y < a.height; y += 7) {
            for (int x = 0; x < a.width; x += 7) {
                const auto p = layout::boardPoint(a, x, y);
                const auto panel =
                    std::find_if(a.panels.begin(), a.panels.end(),
                                 [&](const auto& q) { return q.shown().contains(x, y); });
                if (panel == a.panels.end()) {
                    ASSERT_FALSE(p) << x << "," << y;
                    continue;
                }
                ASSERT_TRUE(p);
                ASSERT_TRUE(panel->board.contains(p->x, p->y));
                const Frame back = layout::shownFrame(a, {p->x, p->y, 1, 1});
                ASSERT_EQ(back.left, x);
                ASSERT_EQ(back.top, y);
            }
        }
        // Nothing a press or a release can reach is lost: each lies whole in
        // one panel.
        for (const Frame& t : targets()) {
            const auto* panel = layout::panelOf(a, t);
            ASSERT_NE(panel, nullptr) << t.left << "," << t.top;
            EXPECT_TRUE(inside(t, panel->board)) << t.left << "," << t.top;
        }
        // Every control that shows is in the arrangement: through a panel or
        // in a place of its own, and inside the screen.
        for (const auto& control : showable()) {
            const ControlRef& ref = control.first;
            const Frame& frame = control.second;
            const bool placed = std::any_of(a.placements.begin(), a.placements.end(),
                                            [&](const auto& p) { return p.control == ref; });
            EXPECT_TRUE(placed || layout::panelOf(a, frame) != nullptr) << named(ref);
            EXPECT_TRUE(inside(layout::shownControl(a, ref, frame), arrangementFrame(a)))
                << named(ref);
        }
    }
}

// The windows of phones and tablets, and what they show: the design board
// where it shows at 0.9 of its size or more, else the arrangement for the
// shape of the screen, at a scale where a finger can take a box (a box at
// least 24 pixels high) and a button (44 by 24). A phone's browser leaves
// the page less height than the phone has (375x548 to 412x780 upright,
// 568x320 to 740x360 sideways): there the playing part fills the window and
// the texts follow below.
TEST(Arrangement, EachWindowShowsTheBoardLargeEnoughForAFinger)
{
    struct Window {
        int width, height;
        const char* arrangement;
        double smallestScale;
    };
    // The last ten at the edges: the design board at 0.9 of its size (712.8
    // by 509.4 pixels), upright at 0.9 (352.8 by 759.6), sideways at 0.9
    // (833.4 by 338.4), and a phone's window, at most 480 pixels across. The
    // design board at 0.9 is no phone's window: its buttons, 25 pixels high,
    // are under a finger's 24 there.
    const Window windows[] = {
        {792, 566, "design", 1.0},          {1280, 800, "design", 1.41},
        {768, 1024, "design", 0.96},        {360, 780, "upright", 0.9},
        {390, 844, "upright", 0.95},        {412, 915, "upright", 1.0},
        {844, 390, "sideways", 0.9},        {700, 500, "design", 0.88},
        {375, 548, "upright-short", 0.95},  {390, 664, "upright-short", 1.1},
        {360, 640, "upright-short", 1.02},  {412, 780, "upright", 0.92},
        {320, 568, "upright-short", 0.9},   {667, 375, "sideways-short", 1.1},
        {740, 360, "sideways-short", 1.08}, {568, 320, "sideways-short", 0.94},
        {713, 510, "design", 0.89},         {712, 510, "design", 0.89},
        {400, 760, "upright", 0.9},         {400, 759, "upright-short", 1.13},
        {481, 759, "upright", 0.89},        {480, 759, "upright-short", 1.31},
        {834, 339, "sideways", 0.9},        {833, 339, "sideways-short", 1.02},
        {833, 481, "sideways", 0.89},       {833, 480, "sideways-short", 1.38},
    };
    for (const Window& w : windows) {
        SCOPED_TRACE(std::to_string(w.width) + "x" + std::to_string(w.height));
        const Arrangement& a = layout::kArrangements[layout::arrangementFor(w.width, w.height)];
        EXPECT_EQ(a.name, w.arrangement);
        const double scale = layout::fitScale(a, w.width, w.height);
        EXPECT_GE(scale, w.smallestScale);
        const double pixel = scale / layout::kTwipsPerPixel;
        // The playing part is in the window.
        EXPECT_LE(a.width * pixel, w.width + 1e-6);
        EXPECT_LE(a.playingHeight() * pixel, w.height + 1e-6);
        if (w.smallestScale < 0.9) {
            continue; // a window shaped like no phone: as large as it can
        }
        EXPECT_GE(layout::kSlotHeight * pixel, 24.0);
        for (const auto& b : layout::kButtons) {
            if (b.visible) {
                const Frame shown = layout::shownControl(a, layout::button(b.name),
                                                         {b.left, b.top, b.width, b.height});
                EXPECT_GE(shown.width * pixel, 44.0);
                EXPECT_GE(shown.height * pixel, 24.0);
            }
        }
    }
}

// Above an arrangement's fold stands everything a player uses during a game:
// the zones and every place a box can stand, the scale, the bubbles, the
// buttons and the zones' captions. Below it, only the instructions, the
// title and the two mottos, to read.
TEST(Arrangement, OnlyTheTextsToReadLieBelowTheFold)
{
    using layout::LabelName;
    const ControlRef texts[] = {
        layout::label(LabelName::Label5), layout::label(LabelName::Label6, 3),
        layout::label(LabelName::Label6, 4), layout::label(LabelName::Label6, 5)};
    int folded = 0;
    for (const Arrangement& a : layout::kArrangements) {
        SCOPED_TRACE(std::string(a.name));
        ASSERT_GT(a.playingHeight(), 0);
        ASSERT_LE(a.playingHeight(), a.height);
        folded += a.fold > 0 ? 1 : 0;
        const Frame playing{0, 0, a.width, a.playingHeight()};
        for (const auto& [ref, frame] : showable()) {
            const Frame shown = layout::shownControl(a, ref, frame);
            if (std::find(std::begin(texts), std::end(texts), ref) != std::end(texts)) {
                // Texts under the fold stand wholly under it.
                EXPECT_TRUE(a.fold == 0 || shown.top >= a.fold || inside(shown, playing))
                    << named(ref);
                continue;
            }
            EXPECT_TRUE(inside(shown, playing)) << named(ref);
        }
        for (const Frame& t : targets()) {
            EXPECT_TRUE(inside(layout::shownFrame(a, t), playing)) << t.left << "," << t.top;
        }
    }
    EXPECT_EQ(folded, 2) << "an arrangement for short windows upright and one sideways";
}

// A drag played on the screen of each arrangement moves the box the same
// drag on the board moves: the press and the release map back through the
// panels to the box and the zone they show.
TEST(Arrangement, ADragOnTheScreenIsTheDragOnTheBoard)
{
    const std::pair<Zone, std::vector<int>> moves[] = {
        {Zone::LeftPan, {1, 2, 3, 4, 5, 6, 7, 8, 15}},
        {Zone::RightPan, {1, 2, 3, 4, 5, 6, 7, 10, 15}},
        {Zone::Answer, {0, 1, 2, 3, 4, 5, 6, 10, 15}},
        {Zone::Trash, {0, 1, 2, 3, 4, 5, 10, 15, 20}},
    };
    for (const Arrangement& a : layout::kArrangements) {
        SCOPED_TRACE(std::string(a.name));
        Form1 f;
        for (const auto& [zone, after] : moves) {
            // The top box of the tray.
            int slot = 0;
            for (const int s : boxes(f)) {
                slot = s >= kTrayFirst && s <= kTrayLast ? s : slot;
            }
            const test::Point onBoard = onBox(f, slot);
            const Frame shownBox = layout::shownFrame(a, {onBoard.x, onBoard.y, 1, 1});
            const auto press = layout::boardPoint(a, shownBox.left, shownBox.top);
            ASSERT_TRUE(press);
            ASSERT_TRUE(f.pressAt(press->x, press->y)) << "slot " << slot;
            ASSERT_EQ(f.draggedSlot, slot);
            const test::Point target = inZone(zone);
            const Frame shownZone = layout::shownFrame(a, {target.x, target.y, 1, 1});
            const auto release = layout::boardPoint(a, shownZone.left, shownZone.top);
            ASSERT_TRUE(release);
            f.releaseAt(release->x, release->y);
            EXPECT_EQ(boxes(f), after);
        }
        // A release where the screen shows no panel (under the texts) drops
        // nothing: the box goes back.
        if (a.placements.size() > 0) {
            Form1 g;
            const test::Point onBoard = onBox(g, 9);
            ASSERT_TRUE(g.pressAt(onBoard.x, onBoard.y));
            const Frame text = a.placements.back().shown;
            EXPECT_FALSE(layout::boardPoint(a, text.left + 1, text.top + 1));
            g.releaseAt(-1, -1);
            EXPECT_EQ(boxes(g), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
        }
    }
}

// With a box lifted, the arrows pointing left and right go to the drop zone
// beside the ring on that side of the screen: in the same row where there is
// one (the zone's height overlaps the ring's), else the nearest across.
// Written from the pictures of the arrangements (pixels of the screen):
//  design, sideways (the same, moved): the trash, the left pan, the right
//    pan, the answer slot and the tray from left to right; the answer slot
//    is short (rows 32 to 86), the trash and the pans reach down to 230;
//  upright, upright-short: the trash, the answer slot and the tray in the
//    top row, the left and the right pan in a row of their own below;
//  sideways-short: the trash, the left and the right pan in one row, the
//    answer slot at the top right and the tray under it.
// `from` is a zone, or the lifted box's own place (the tray's top box 9,
// its bottom box 1); no `to`: nothing further that way, the ring stays.
TEST(Arrangement, TheKeysLeftAndRightFollowTheScreen)
{
    using N = ImageName;
    using Ring = BoardKeys::Ring;
    struct Step {
        const char* arrangement;
        int lifted;            // the box lifted
        std::optional<N> from; // none: its own place
        BoardKey key;
        std::optional<N> to;
    };
    const auto L = BoardKey::Left;
    const auto R = BoardKey::Right;
    const Step steps[] = {
        {"design", 9, {}, L, N::Image9},
        {"design", 9, {}, R, {}},
        {"design", 1, {}, L, N::Image5},
        {"design", 9, N::Image9, L, N::Image5},
        {"design", 9, N::Image5, L, N::Image4},
        {"design", 9, N::Image4, L, N::Image8},
        {"design", 9, N::Image8, L, {}},
        {"design", 9, N::Image8, R, N::Image4},
        {"design", 9, N::Image4, R, N::Image5},
        {"design", 9, N::Image5, R, N::Image9},
        {"design", 9, N::Image9, R, {}},

        {"sideways", 9, {}, L, N::Image9},
        {"sideways", 9, N::Image9, L, N::Image5},
        {"sideways", 9, N::Image4, L, N::Image8},
        {"sideways", 9, N::Image5, R, N::Image9},

        // The answer slot beside the tray, not the right pan a row down.
        {"upright", 9, {}, L, N::Image9},
        {"upright", 9, {}, R, {}},
        {"upright", 9, N::Image9, L, N::Image8},
        {"upright", 9, N::Image8, L, {}},
        {"upright", 9, N::Image8, R, N::Image9},
        {"upright", 9, N::Image9, R, N::Image5},
        {"upright", 9, N::Image5, L, N::Image4},
        {"upright", 9, N::Image4, L, N::Image8},
        {"upright", 9, N::Image4, R, N::Image5},
        {"upright", 9, N::Image5, R, {}},

        {"upright-short", 9, {}, L, N::Image9},
        {"upright-short", 9, {}, R, {}},
        {"upright-short", 9, N::Image9, L, N::Image8},
        {"upright-short", 9, N::Image9, R, N::Image5},
        {"upright-short", 9, N::Image5, L, N::Image4},
        {"upright-short", 9, N::Image4, L, N::Image8},
        {"upright-short", 9, N::Image5, R, {}},

        // The tray under the answer slot: beside it the right pan.
        {"sideways-short", 9, {}, L, N::Image5},
        {"sideways-short", 9, {}, R, {}},
        {"sideways-short", 9, N::Image5, L, N::Image4},
        {"sideways-short", 9, N::Image4, L, N::Image8},
        {"sideways-short", 9, N::Image8, L, {}},
        {"sideways-short", 9, N::Image8, R, N::Image4},
        {"sideways-short", 9, N::Image4, R, N::Image5},
        {"sideways-short", 9, N::Image5, R, N::Image9},
        {"sideways-short", 9, N::Image9, L, N::Image8},
        {"sideways-short", 9, N::Image9, R, {}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << s.arrangement << ": box " << s.lifted << " from "
                                        << (s.from ? static_cast<int>(*s.from) : -1) << ", key "
                                        << (s.key == L ? "Left" : "Right"));
        const auto* a = std::find_if(layout::kArrangements.begin(), layout::kArrangements.end(),
                                     [&](const Arrangement& x) { return x.name == s.arrangement; });
        ASSERT_NE(a, layout::kArrangements.end());
        Form1 f;
        BoardKeys keys(f);
        keys.setArrangement(*a);
        keys.activate({Ring::Kind::Box, static_cast<std::int16_t>(s.lifted), {}});
        ASSERT_TRUE(keys.lifted());
        for (int i = 0; s.from && i < 5 && keys.ring().zone != *s.from; ++i) {
            keys.key(BoardKey::Next);
        }
        const Ring from = keys.ring();
        ASSERT_EQ(from.kind, s.from ? Ring::Kind::Zone : Ring::Kind::Back);
        const auto r = keys.key(s.key);
        if (s.to) {
            EXPECT_EQ(keys.ring(), (Ring{Ring::Kind::Zone, from.slot, *s.to}));
            // Nothing lies on any place yet.
            const std::map<N, std::string> over{{N::Image4, "فوق الكفة اليسرى، فارغة"},
                                                {N::Image5, "فوق الكفة اليمنى، فارغة"},
                                                {N::Image8, "فوق المهملات، فارغة"},
                                                {N::Image9, "فوق مكان العلبة الناقصة، فارغ"}};
            EXPECT_EQ(r.speech(), over.at(*s.to));
        } else {
            EXPECT_EQ(keys.ring(), from);
            EXPECT_EQ(r.speech(), "لا مكان آخر في هذا الاتجاه");
        }
    }
}

// The model keeps the arrangement it was given, not a reference to it: an
// arrangement that passes away (here freed, and its memory taken by the
// design board's) still steers the keys.
TEST(Arrangement, TheKeysKeepTheArrangementTheyWereGiven)
{
    Form1 f;
    BoardKeys keys(f);
    auto passing = std::make_unique<Arrangement>(layout::kArrangements[4]); // sideways-short
    ASSERT_EQ(passing->name, "sideways-short");
    keys.setArrangement(*passing);
    passing.reset();
    const auto other = std::make_unique<Arrangement>(layout::kArrangements[0]);
    keys.activate({BoardKeys::Ring::Kind::Box, 9, {}});
    keys.key(BoardKey::Left);
    // Sideways and short, the right pan stands beside the tray; on the
    // design board the answer slot would.
    EXPECT_EQ(keys.ring().zone, ImageName::Image5);
    EXPECT_EQ(other->name, "design");
}

// A control an arrangement neither places nor shows through a panel shows
// nowhere in it, rather than at its place on the design board (which, held
// upright, is over the scale or off the screen). A control a panel holds
// (even a hidden one) moves with that panel, inside the arrangement.
TEST(Arrangement, AControlNotArrangedShowsNowhere)
{
    using layout::ButtonName;
    using layout::LabelName;
    using N = ImageName;
    const auto byName = [](std::string_view name) -> const Arrangement& {
        return *std::find_if(layout::kArrangements.begin(), layout::kArrangements.end(),
                             [&](const Arrangement& a) { return a.name == name; });
    };
    const auto frameOf = [](const ControlRef& ref) -> Frame {
        for (const auto& b : layout::kButtons) {
            if (layout::button(b.name) == ref) {
                return {b.left, b.top, b.width, b.height};
            }
        }
        for (const auto& l : layout::kLabels) {
            if (layout::label(l.name, l.index) == ref) {
                return {l.left, l.top, l.width, l.height};
            }
        }
        for (const auto& i : layout::kImages) {
            if (layout::image(i.name, i.index) == ref) {
                return {i.left, i.top, i.width, i.height};
            }
        }
        return {};
    };
    // Where the hidden controls show (pixels), or nowhere (no `at`), read
    // from the tables: the scale's pictures stand right of the board's
    // bottom (664, 296 and below), the locking button bottom left (48, 304),
    // the selector Label2 under the left pan (88, 264), the answer flag
    // Label1(3) under the answer slot (600, 136).
    struct Case {
        const char* arrangement;
        ControlRef control;
        std::optional<std::pair<int, int>> at;
    };
    const Case cases[] = {
        {"design", layout::image(N::Image2, 1), std::pair{664, 328}},
        {"design", layout::button(ButtonName::Command4), std::pair{48, 304}},
        {"upright", layout::image(N::Image2, 0), {}},
        {"upright", layout::image(N::Image2, 1), {}},
        {"upright", layout::button(ButtonName::Command4), {}},
        {"upright", layout::label(LabelName::Label2), {}},
        {"upright", layout::label(LabelName::Label1, 3), std::pair{600 - 380, 136 - 24}},
        {"sideways", layout::image(N::Image2, 2), {}},
        {"sideways", layout::button(ButtonName::Command4), {}},
        {"sideways", layout::label(LabelName::Label2), std::pair{88 - 36, 264 - 4}},
        {"upright-short", layout::label(LabelName::Label1, 3), {}},
        {"upright-short", layout::image(N::Image2, 1), {}},
        {"sideways-short", layout::label(LabelName::Label1, 3), {}},
        {"sideways-short", layout::label(LabelName::Label4), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.arrangement) + " " + named(c.control));
        const Frame design = frameOf(c.control);
        ASSERT_TRUE(layout::shows(design));
        const Frame shown = layout::shownControl(byName(c.arrangement), c.control, design);
        if (!c.at) {
            EXPECT_EQ(shown.left, 0);
            EXPECT_EQ(shown.top, 0);
            EXPECT_FALSE(layout::shows(shown));
            continue;
        }
        EXPECT_EQ(shown.left, layout::px(c.at->first));
        EXPECT_EQ(shown.top, layout::px(c.at->second));
        EXPECT_EQ(shown.width, design.width);
        EXPECT_EQ(shown.height, design.height);
    }
    // A part of the board no panel shows (below the tray, right of the
    // scale) is nowhere on a phone's screen.
    for (const char* name : {"upright", "sideways", "upright-short", "sideways-short"}) {
        EXPECT_FALSE(
            layout::shows(layout::shownFrame(byName(name), layout::pxFrame(700, 400, 20, 20))))
            << name;
    }
    EXPECT_TRUE(
        layout::shows(layout::shownFrame(byName("design"), layout::pxFrame(700, 400, 20, 20))));
}
