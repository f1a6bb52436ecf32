// SPDX-FileCopyrightText: 2026 The Tarvoline developers
// SPDX-License-Identifier: MIT
// Moving a box without dragging: a tap lifts a box, a tap on a place puts it
// there, and a screen reader's activation of the board's items does the
// same. Every move made so must leave exactly the board the same mouse drag
// leaves, and everything else a tap meets (a drag, a key, a button, Exit)
// must find the board as if the lift had never been.
#include "board_fixture.h"
#include "ui/keyboard.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

using namespace tarvoline;
using namespace tarvoline::test;
using K = BoardKey;
using Ring = BoardKeys::Ring;

namespace {

// A point of the board with nothing on it that takes a press or a drop.
constexpr Point kBare{2700, 500};

struct Player {
    explicit Player(Form1& form) : f(form) {}
    Form1& f;
    BoardKeys keys{f};
    std::string said;

    void note(const BoardKeys::Result& r)
    {
        if (!r.speech().empty()) {
            said = r.speech();
        }
    }
    // A press and release with at most a small movement.
    void tap(Point p, int wobble = 0)
    {
        note(keys.press(p.x, p.y));
        note(keys.moveBy(wobble, wobble));
        note(keys.release(p.x + wobble, p.y));
    }
    void tapBox(int slot) { tap(onBox(f, slot)); }
    void tapZone(Zone z) { tap(inZone(z)); }
    // A press on a box that moves away and is released over a zone.
    void drag(int slot, Zone z)
    {
        const Point from = onBox(f, slot);
        const Point to = inZone(z);
        note(keys.press(from.x, from.y));
        note(keys.moveBy(40, 0));
        note(keys.release(to.x, to.y));
    }
};

// What the board must be after the sequence: as after one mouse drag of a
// box onto a zone (or no move at all), and whether a box is still lifted.
struct Expect {
    int draggedFrom = -1; // -1: no box moved
    Zone onto = Zone::LeftPan;
    int lifted = -1; // the slot still lifted, or -1
    const char* said = "";
};

struct Case {
    const char* what;
    std::vector<int> boxes;
    bool locked;
    std::function<void(Player&)> play;
    Expect expect;
};

// The opening board's tray, from the top: 9 is the top box of the pile.
const std::vector<int> kOpening{1, 2, 3, 4, 5, 6, 7, 8, 9};
const std::vector<int> kFullAnswer{0, 1, 2, 3, 4, 10, 15, 16, 17};

const Case kCases[] = {
    {"a tap on a box, a tap on a place",
     kOpening,
     false,
     [](Player& p) {
         p.tapBox(9);
         p.tapZone(Zone::LeftPan);
     },
     {9, Zone::LeftPan, -1, "وضعت العلبة في الكفة اليسرى"}},
    {"a finger's small wobble is still a tap",
     kOpening,
     false,
     [](Player& p) {
         p.tap(onBox(p.f, 8), 5);
         p.tap(inZone(Zone::Trash), 6);
     },
     {8, Zone::Trash, -1, "وضعت العلبة في المهملات"}},
    {"a tap on the boxes lying on a place drops there",
     kFullAnswer,
     false,
     [](Player& p) {
         p.tapBox(4);
         p.tapBox(16); // on the left pan
     },
     {4, Zone::LeftPan, -1, "وضعت العلبة في الكفة اليسرى"}},
    {"a box from a pan into the trash",
     kFullAnswer,
     false,
     [](Player& p) {
         p.tapBox(10);
         p.tapZone(Zone::Trash);
     },
     {10, Zone::Trash, -1, "وضعت العلبة في المهملات"}},
    {"a tap on the lifted box puts it back",
     kOpening,
     false,
     [](Player& p) {
         p.tapBox(9);
         p.tapBox(9);
     },
     {-1, {}, -1, "أعيدت العلبة إلى مكانها"}},
    {"a tap on empty board puts it back",
     kOpening,
     false,
     [](Player& p) {
         p.tapBox(9);
         p.tap(kBare);
     },
     {-1, {}, -1, "أعيدت العلبة إلى مكانها"}},
    {"a taken answer slot refuses, and the box stays lifted",
     kFullAnswer,
     false,
     [](Player& p) {
         p.tapBox(4);
         p.tapZone(Zone::Answer);
     },
     {-1, {}, 4, "لا يمكن وضع العلبة هنا"}},
    {"a tap on another box lifts that one instead",
     kOpening,
     false,
     [](Player& p) {
         p.tapBox(9);
         p.tapBox(8);
     },
     {-1, {}, 8, "رفعت العلبة من صينية العلب"}},
    {"the second box lifted is the one that moves",
     kOpening,
     false,
     [](Player& p) {
         p.tapBox(9);
         p.tapBox(8);
         p.tapZone(Zone::RightPan);
     },
     {8, Zone::RightPan, -1, "وضعت العلبة في الكفة اليمنى"}},
    {"a drag of another box while one is lifted",
     kOpening,
     false,
     [](Player& p) {
         p.tapBox(9);
         p.drag(8, Zone::RightPan);
     },
     {8, Zone::RightPan, -1, "أعيدت العلبة إلى مكانها"}},
    {"a drag of the lifted box itself",
     kOpening,
     false,
     [](Player& p) {
         p.tapBox(9);
         p.drag(9, Zone::Trash);
     },
     {9, Zone::Trash, -1, "أعيدت العلبة إلى مكانها"}},
    {"a tap, then the keys carry it on",
     kOpening,
     false,
     [](Player& p) {
         p.tapBox(9);
         p.note(p.keys.key(K::Next)); // the left pan
         p.note(p.keys.key(K::Next)); // the right pan
         p.note(p.keys.key(K::Activate));
     },
     {9, Zone::RightPan, -1, "وضعت العلبة في الكفة اليمنى"}},
    {"a tap, then Escape",
     kOpening,
     false,
     [](Player& p) {
         p.tapBox(9);
         p.note(p.keys.key(K::Escape));
     },
     {-1, {}, -1, "أعيدت العلبة إلى مكانها"}},
    {"a key lifts, a tap puts it down",
     kOpening,
     false,
     [](Player& p) {
         p.keys.focusIn();
         p.note(p.keys.key(K::Activate));
         p.tapZone(Zone::Answer);
     },
     {9, Zone::Answer, -1, "وضعت العلبة في مكان العلبة الناقصة"}},
    {"a tap on a locked box does nothing",
     kOpening,
     true,
     [](Player& p) {
         p.tapBox(9);
         p.tapZone(Zone::LeftPan);
     },
     {-1, {}, -1, ""}},
    {"activated by a screen reader: a box, then a place",
     kOpening,
     false,
     [](Player& p) {
         p.note(p.keys.activate({Ring::Kind::Box, 7, {}}));
         p.note(p.keys.activate({Ring::Kind::Zone, -1, ImageName::Image8}));
     },
     {7, Zone::Trash, -1, "وضعت العلبة في المهملات"}},
    {"activated: the lifted box's own place puts it back",
     kOpening,
     false,
     [](Player& p) {
         p.note(p.keys.activate({Ring::Kind::Box, 7, {}}));
         p.note(p.keys.activate({Ring::Kind::Back, 7, {}}));
     },
     {-1, {}, -1, "أعيدت العلبة إلى مكانها"}},
    {"activated: a place with nothing lifted does nothing",
     kOpening,
     false,
     [](Player& p) {
         p.note(p.keys.activate({Ring::Kind::Zone, -1, ImageName::Image4}));
     },
     {-1, {}, -1, ""}},
};

void setUp(Form1& f, const Case& c)
{
    placeBoxes(f, c.boxes);
    if (c.locked) {
        f.Image7[0].visible = true;
        f.lockAfterFailure();
    }
}

} // namespace

TEST(Taps, EachSequenceLeavesTheBoardOfTheSameMouseDrag)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        Form1 f;
        setUp(f, c);
        Snapshot start = snapshot(f);
        Player p(f);
        c.play(p);

        Form1 mouse;
        setUp(mouse, c);
        if (c.expect.draggedFrom >= 0) {
            ASSERT_NO_FATAL_FAILURE(mouseDrag(mouse, c.expect.draggedFrom, c.expect.onto));
        }
        const Snapshot want = snapshot(mouse);
        Snapshot got = snapshot(f);
        if (c.expect.draggedFrom < 0) {
            // Nothing moved; a lift or a tap may have recorded its press.
            got["draggedSlot"] = start["draggedSlot"];
            EXPECT_EQ(differences(start, got), "");
        } else {
            EXPECT_EQ(differences(want, got), "");
        }
        EXPECT_FALSE(p.keys.pressing());
        if (c.expect.lifted >= 0) {
            EXPECT_TRUE(p.keys.lifted());
            EXPECT_TRUE(f.dragging());
            EXPECT_EQ(p.keys.liftedSlot(), c.expect.lifted);
            EXPECT_EQ(p.keys.ring().slot, c.expect.lifted);
        } else {
            EXPECT_FALSE(p.keys.lifted());
            EXPECT_FALSE(f.dragging());
        }
        EXPECT_EQ(p.said.rfind(c.expect.said, 0), 0U) << p.said;
    }
}

TEST(Taps, ALiftIsThePressAndSpeechOfSpace)
{
    // The same box lifted by a tap and by Space: the same press recorded,
    // the same ring, see-through box and words.
    Form1 tapped;
    Player p(tapped);
    p.tapBox(9);

    Form1 keyed;
    BoardKeys keys(keyed);
    keys.focusIn();
    const auto r = keys.key(K::Activate);
    ASSERT_EQ(keys.liftedSlot(), 9);

    EXPECT_EQ(differences(snapshot(keyed), snapshot(tapped)), "");
    EXPECT_EQ(p.keys.ring(), keys.ring());
    const auto same = [](const Frame& a, const Frame& b) {
        return a.left == b.left && a.top == b.top && a.width == b.width && a.height == b.height;
    };
    EXPECT_TRUE(same(p.keys.ringFrame(), keys.ringFrame()));
    EXPECT_TRUE(same(p.keys.ghostFrame(), keys.ghostFrame()));
    EXPECT_EQ(p.said, r.speech());
}

TEST(Taps, AButtonFindsTheLiftUndone)
{
    // A weighing pressed while a box is lifted weighs the board as it lies:
    // the same as pressing it after the lift was put back.
    Form1 f;
    placeBoxes(f, {1, 2, 3, 10, 11, 12, 15, 16, 17});
    Player p(f);
    p.tapBox(3);
    ASSERT_TRUE(p.keys.lifted());
    p.keys.focusOut();
    f.Command1_Click();

    Form1 plain;
    placeBoxes(plain, {1, 2, 3, 10, 11, 12, 15, 16, 17});
    plain.Image3_MouseDown(3);
    plain.cancelDrag();
    plain.Command1_Click();
    EXPECT_EQ(differences(snapshot(plain), snapshot(f)), "");
    EXPECT_FALSE(p.keys.lifted());
    EXPECT_FALSE(f.dragging());

    // A press that waited on a lift which then went back is no tap.
    Form1 g;
    Player q(g);
    q.tapBox(9);
    q.keys.press(inZone(Zone::LeftPan).x, inZone(Zone::LeftPan).y);
    q.keys.focusOut();
    EXPECT_FALSE(q.keys.release(inZone(Zone::LeftPan).x, inZone(Zone::LeftPan).y).handled);
    EXPECT_EQ(boxes(g), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

TEST(Taps, OnePressAtATime)
{
    Form1 f;
    BoardKeys keys(f);
    const Point nine = onBox(f, 9);
    const Point eight = onBox(f, 8);
    ASSERT_TRUE(keys.press(nine.x, nine.y).dragStarted);
    // A second finger on another box starts nothing and moves nothing.
    EXPECT_FALSE(keys.press(eight.x, eight.y).handled);
    EXPECT_EQ(f.draggedSlot, 9);
    keys.moveBy(30, 30);
    keys.release(inZone(Zone::RightPan).x, inZone(Zone::RightPan).y);
    EXPECT_TRUE(f.Image3[10].visible);
    EXPECT_FALSE(f.Image3[9].visible);
    // A press taken away mid-drag drops nothing.
    keys.press(eight.x, eight.y);
    keys.moveBy(30, 0);
    keys.cancelPress();
    EXPECT_FALSE(f.dragging());
    EXPECT_TRUE(f.Image3[8].visible);
}

TEST(Taps, AnItemsMiddleIsWhereATapDoesWhatActivatingItDoes)
{
    // A phone's screen reader may activate an item with a tap in its middle,
    // or with a click on the item itself: the two must do the same, with a
    // box lifted or not, on boards with piles, tilted pans and full places.
    // One exception is by design: while a box is lifted, a tap on a box that
    // lies on a place puts the lifted box on that place, and activating that
    // box's item lifts that box instead.
    const std::vector<std::vector<int>> boards{kOpening,
                                               kFullAnswer,
                                               {1, 2, 3, 15, 16, 17, 18, 19, 20},
                                               {0, 10, 11, 12, 20, 21, 22, 23, 24}};
    for (const auto& board : boards) {
        for (const bool liftFirst : {false, true}) {
            Form1 probe;
            placeBoxes(probe, board);
            BoardKeys items(probe);
            std::vector<Ring> all;
            for (int s = 0; s < layout::kSlotCount; ++s) {
                if (probe.Image3.at(static_cast<std::size_t>(s)).visible) {
                    all.push_back({Ring::Kind::Box, static_cast<std::int16_t>(s), {}});
                }
            }
            for (const ImageName z : BoardKeys::kStops) {
                all.push_back({Ring::Kind::Zone, -1, z});
            }
            for (const Ring& item : all) {
                const bool onAPlace = item.kind == Ring::Kind::Box &&
                                      (item.slot == kAnswerSlot || item.slot >= kRightPanFirst);
                if (liftFirst && onAPlace && item.slot != board.back()) {
                    continue;
                }
                SCOPED_TRACE(testing::Message()
                             << "board " << boxes(probe).front() << ".. item "
                             << static_cast<int>(item.kind) << " " << item.slot << " zone "
                             << static_cast<int>(item.zone) << (liftFirst ? ", a box lifted" : ""));
                const auto play = [&](bool byTap) {
                    auto f = std::make_unique<Form1>();
                    placeBoxes(*f, board);
                    if (board == boards[2]) {
                        showPicture(*f, ScalePicture::LeftDown);
                        f->tiltPans();
                    }
                    auto keys = std::make_unique<BoardKeys>(*f);
                    if (liftFirst) {
                        keys->activate(
                            {Ring::Kind::Box, static_cast<std::int16_t>(board.back()), {}});
                    }
                    const Frame at = keys->itemFrame(item);
                    EXPECT_GT(at.width * at.height, 0);
                    if (byTap) {
                        const int x = at.left + at.width / 2;
                        const int y = at.top + at.height / 2;
                        keys->press(x, y);
                        keys->release(x, y);
                    } else {
                        keys->activate(item);
                    }
                    return std::make_tuple(snapshot(*f), keys->lifted(),
                                           keys->lifted() ? keys->liftedSlot() : -1);
                };
                const auto [tapped, tapLifted, tapSlot] = play(true);
                const auto [activated, actLifted, actSlot] = play(false);
                EXPECT_EQ(differences(activated, tapped), "");
                EXPECT_EQ(tapLifted, actLifted);
                EXPECT_EQ(tapSlot, actSlot);
            }
        }
    }
}
