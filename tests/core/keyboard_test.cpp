// SPDX-FileCopyrightText: 2026 The Tarvoline developers
// SPDX-License-Identifier: MIT
// The board played with the keyboard: the keys reach every box a press could
// take, and a keyboard move leaves exactly the board the same mouse drag does.
#include "board_fixture.h"
#include "ui/keyboard.h"
#include "ui/names.h"

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <optional>

using namespace tarvoline;
using namespace tarvoline::test;
using K = BoardKey;
using Ring = BoardKeys::Ring;

namespace {

struct Board {
    const char* what;
    std::vector<int> boxes;
    bool locked;
};

// The boards of the pointer tests: the opening, a pile in the trash with the
// answer slot full, a full left pan, and a locked board.
const Board kBoards[] = {
    {"as the window opens", {1, 2, 3, 4, 5, 6, 7, 8, 9}, false},
    {"a pile in the trash, full answer slot", {0, 10, 15, 20, 21, 22, 23, 24, 25}, false},
    {"a full left pan", {1, 2, 3, 4, 15, 16, 17, 18, 19}, false},
    {"a full right pan, a tilted scale", {1, 2, 3, 10, 11, 12, 13, 14, 15}, false},
    {"locked after a failure, the answer box kept", {0, 1, 2, 3, 10, 15, 20, 21, 22}, true},
};

void setUp(Form1& f, const Board& b)
{
    placeBoxes(f, b.boxes);
    if (b.locked) {
        f.Image7[0].visible = true;
        f.lockAfterFailure();
    }
    if (b.boxes == kBoards[3].boxes) {
        showPicture(f, ScalePicture::LeftDown);
        f.tiltPans();
    }
}

std::vector<int> liftable(const Form1& f)
{
    std::vector<int> out;
    for (int s = 0; s < layout::kSlotCount; ++s) {
        if (f.Image3.at(static_cast<std::size_t>(s)).visible &&
            f.takesPress(static_cast<std::int16_t>(s))) {
            out.push_back(s);
        }
    }
    return out;
}

// The arrow keys that bring the ring from where it is to a box, found by
// trying them (breadth first); nullopt when no sequence of arrows reaches it.
std::optional<std::vector<K>> arrowsTo(const Board& b, const std::vector<K>& prefix, int slot)
{
    std::deque<std::vector<K>> open{prefix};
    std::set<int> seen;
    while (!open.empty()) {
        const std::vector<K> path = open.front();
        open.pop_front();
        Form1 f;
        setUp(f, b);
        BoardKeys keys(f);
        keys.focusIn();
        for (const K k : path) {
            keys.key(k);
        }
        if (keys.ring().slot == slot) {
            return path;
        }
        if (!seen.insert(keys.ring().slot).second) {
            continue;
        }
        for (const K k : {K::Up, K::Down, K::Left, K::Right}) {
            auto next = path;
            next.push_back(k);
            open.push_back(next);
        }
    }
    return std::nullopt;
}

ImageName zoneImage(Zone z)
{
    return static_cast<ImageName>(zoneControl(z).name);
}

} // namespace

TEST(Keyboard, ArrowsReachEveryBoxAPressCouldTakeAndNoOther)
{
    for (const Board& b : kBoards) {
        SCOPED_TRACE(b.what);
        Form1 f;
        setUp(f, b);
        for (const int slot : liftable(f)) {
            EXPECT_TRUE(arrowsTo(b, {}, slot)) << "slot " << slot << " is out of reach";
        }
        // Wherever the arrows lead, the ring is on a box a press could take.
        BoardKeys keys(f);
        keys.focusIn();
        for (const K k : {K::Down, K::Left, K::Left, K::Up, K::Right, K::End, K::Left, K::Home}) {
            keys.key(k);
            const auto can = liftable(f);
            if (can.empty()) {
                EXPECT_EQ(keys.ring().kind, Ring::Kind::None);
            } else {
                EXPECT_NE(std::find(can.begin(), can.end(), keys.ring().slot), can.end());
            }
        }
    }
}

// For every board, every box the keys can lift and every zone: the keyboard
// drop leaves the board the mouse drag leaves, or, where the pointer would
// show the forbidden sign, keeps the box lifted and the board untouched.
TEST(Keyboard, ADropIsTheMouseDropOfTheSameBoxOnTheSameZone)
{
    for (const Board& b : kBoards) {
        SCOPED_TRACE(b.what);
        Form1 probe;
        setUp(probe, b);
        for (const int slot : liftable(probe)) {
            const auto path = arrowsTo(b, {}, slot);
            ASSERT_TRUE(path);
            for (const Zone zone : {Zone::LeftPan, Zone::RightPan, Zone::Answer, Zone::Trash}) {
                SCOPED_TRACE(testing::Message()
                             << "slot " << slot << " to zone " << static_cast<int>(zone));
                Form1 mouse;
                setUp(mouse, b);
                const Point p = inZone(zone);
                ASSERT_TRUE(mouse.pressAt(onBox(mouse, slot).x, onBox(mouse, slot).y));
                const bool forbidden = mouse.pointerAt(p.x, p.y) == Form1::Pointer::WillNotDrop;
                mouse.releaseAt(p.x, p.y);

                Form1 f;
                setUp(f, b);
                BoardKeys keys(f);
                keys.focusIn();
                for (const K k : *path) {
                    keys.key(k);
                }
                ASSERT_TRUE(keys.key(K::Activate).handled);
                ASSERT_TRUE(keys.lifted());
                ASSERT_TRUE(f.dragging());
                int steps = 0;
                while (!(keys.ring().kind == Ring::Kind::Zone &&
                         keys.ring().zone == zoneImage(zone))) {
                    ASSERT_LT(++steps, 6);
                    keys.key(K::Next);
                }
                const Snapshot before = snapshot(f);
                const auto result = keys.key(K::Activate);
                if (forbidden) {
                    EXPECT_TRUE(keys.lifted());
                    EXPECT_TRUE(f.dragging());
                    EXPECT_EQ(differences(before, snapshot(f)), "");
                    EXPECT_NE(result.speech().find("لا يمكن"), std::string::npos)
                        << result.speech();
                    keys.key(K::Escape);
                    EXPECT_FALSE(f.dragging());
                } else {
                    EXPECT_FALSE(keys.lifted());
                    EXPECT_FALSE(f.dragging());
                    EXPECT_EQ(differences(snapshot(mouse), snapshot(f)), "");
                    EXPECT_EQ(result.speech().rfind("وضعت العلبة في ", 0), 0U) << result.speech();
                }
            }
        }
    }
}

TEST(Keyboard, TheLiftedBoxVisitsTheZonesInOrderAndComesBack)
{
    Form1 f;
    BoardKeys keys(f);
    EXPECT_EQ(keys.focusIn().speech(), "علبة في صينية العلب، ١ من ٩");
    EXPECT_EQ(keys.ring().slot, 9); // the top box of the tray
    EXPECT_EQ(keys.key(K::Down).speech(), "علبة في صينية العلب، ٢ من ٩");
    EXPECT_EQ(keys.key(K::Activate).speech(), "رفعت العلبة من صينية العلب");
    EXPECT_EQ(f.draggedSlot, 8);

    const std::vector<std::string> heard = {
        keys.key(K::Next).speech(), keys.key(K::Next).speech(), keys.key(K::Down).speech(),
        keys.key(K::Next).speech(), keys.key(K::Next).speech(), keys.key(K::Previous).speech(),
    };
    EXPECT_EQ(heard, (std::vector<std::string>{
                         "فوق الكفة اليسرى، فارغة",
                         "فوق الكفة اليمنى، فارغة",
                         "فوق مكان العلبة الناقصة، فارغ",
                         "فوق المهملات، فارغة",
                         "في مكانها الأول في صينية العلب",
                         "فوق المهملات، فارغة",
                     }));
    // The arrows pointing left and right go to the zone next on the screen.
    EXPECT_EQ(keys.key(K::Right).speech(), "فوق الكفة اليسرى، فارغة");
    EXPECT_EQ(keys.key(K::Right).speech(), "فوق الكفة اليمنى، فارغة");
    EXPECT_TRUE(keys.key(K::Left).handled);
    EXPECT_EQ(keys.ring().zone, ImageName::Image4);
    EXPECT_EQ(keys.key(K::Activate).speech(),
              "وضعت العلبة في الكفة اليسرى، فيها علبة واحدة. علبة في صينية العلب، ١ من ٨");
    EXPECT_EQ(boxes(f), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 9, 15}));
    EXPECT_EQ(tallies(f), (Tallies{"1", "0", "8", "0"}));
}

TEST(Keyboard, EscapeAndTheBoxsOwnPlacePutItBackUntouched)
{
    for (const K how : {K::Escape, K::Activate}) {
        Form1 f;
        BoardKeys keys(f);
        keys.focusIn();
        keys.key(K::Activate);
        const Snapshot before = snapshot(f);
        keys.key(K::Next);
        keys.key(K::Previous); // back where it was
        EXPECT_EQ(keys.ring().kind, Ring::Kind::Back);
        EXPECT_EQ(keys.key(how).speech(), "أعيدت العلبة إلى مكانها في صينية العلب");
        EXPECT_FALSE(f.dragging());
        EXPECT_EQ(keys.ring(), (Ring{Ring::Kind::Box, 9, {}}));
        EXPECT_EQ(differences(before, snapshot(f)), "");
    }
}

TEST(Keyboard, TabLeavesTheBoardOnlyWhenNothingIsLifted)
{
    Form1 f;
    BoardKeys keys(f);
    keys.focusIn();
    EXPECT_FALSE(keys.key(K::Next).handled);
    EXPECT_FALSE(keys.key(K::Previous).handled);
    EXPECT_FALSE(keys.key(K::Escape).handled);
    keys.key(K::Activate);
    EXPECT_TRUE(keys.key(K::Next).handled);
    // Losing the focus puts the box back.
    keys.focusOut();
    EXPECT_FALSE(keys.lifted());
    EXPECT_FALSE(f.dragging());
    EXPECT_EQ(boxes(f), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

TEST(Keyboard, TheRingLeavesBoxesThatCanNoLongerBeLifted)
{
    // A wrong throw locks the board: only the answer slot's box may still be
    // lifted, and with none there the ring has nowhere to go.
    for (const bool answerBox : {true, false}) {
        Form1 f;
        placeCounts(f, 3, 3, answerBox ? 1 : 0, 2);
        BoardKeys keys(f);
        keys.focusIn();
        f.Image7[0].visible = true;
        f.lockAfterFailure();
        const auto moved = keys.refresh();
        if (answerBox) {
            EXPECT_EQ(keys.ring(), (Ring{Ring::Kind::Box, 0, {}}));
            EXPECT_EQ(moved.speech(), "علبة في مكان العلبة الناقصة");
        } else {
            EXPECT_EQ(keys.ring().kind, Ring::Kind::None);
            EXPECT_EQ(moved.speech(), "لا علبة يمكن رفعها");
            const Snapshot before = snapshot(f);
            EXPECT_EQ(keys.key(K::Activate).speech(), "لا علبة يمكن رفعها");
            EXPECT_FALSE(f.dragging());
            EXPECT_EQ(differences(before, snapshot(f)), "");
        }
    }
}

TEST(Keyboard, KeysWaitWhileTheMouseCarriesABoxAndFollowItsDrop)
{
    Form1 f;
    BoardKeys keys(f);
    keys.focusIn();                                          // ring on slot 9
    ASSERT_NO_FATAL_FAILURE(mouseDrag(f, 9, Zone::LeftPan)); // the box leaves the tray
    EXPECT_EQ(keys.refresh().speech(), "علبة في صينية العلب، ١ من ٨");
    EXPECT_EQ(keys.ring().slot, 8);

    ASSERT_TRUE(f.pressAt(onBox(f, 8).x, onBox(f, 8).y));
    const Snapshot during = snapshot(f);
    for (const K k : {K::Activate, K::Down, K::Escape}) {
        EXPECT_TRUE(keys.key(k).handled);
    }
    EXPECT_FALSE(keys.lifted());
    EXPECT_EQ(differences(during, snapshot(f)), "");
    EXPECT_TRUE(f.dragging()); // still the mouse's drag
}

// An arrow that finds nothing further that way leaves the ring where it is
// and says why, for a box as for a carried box, wherever the edge is met.
TEST(Keyboard, AnArrowAtTheEdgeSaysWhyNothingMoved)
{
    for (const bool carrying : {false, true}) {
        SCOPED_TRACE(carrying ? "carrying a box" : "on the boxes");
        const std::string why =
            carrying ? "لا مكان آخر في هذا الاتجاه" : "لا علبة أخرى في هذا الاتجاه";
        for (const K k : {K::Up, K::Down, K::Left, K::Right}) {
            if (carrying && (k == K::Up || k == K::Down)) {
                continue; // these go round the places, with no edge
            }
            SCOPED_TRACE(testing::Message() << "key " << static_cast<int>(k));
            Form1 f;
            BoardKeys keys(f);
            keys.focusIn();
            if (carrying) {
                keys.key(K::Activate);
                keys.key(K::Next);
            }
            // Until the ring no longer moves; the edge is met within the board.
            BoardKeys::Result r;
            Ring was;
            int presses = 0;
            do {
                was = keys.ring();
                r = keys.key(k);
                ASSERT_LT(++presses, 12);
            } while (keys.ring() != was);
            EXPECT_TRUE(r.handled);
            EXPECT_EQ(r.speech(), why);
            EXPECT_EQ(keys.lifted(), carrying);
        }
    }
    // Only the edge says so: a move says where the ring is now. Three boxes
    // in the tray, one on each pan: each key from a box it moves away from.
    struct Move {
        int from;
        K key;
        int to;
        const char* words; // the ring's new place, its rank in the pile from the top
    };
    const Move moves[] = {
        {2, K::Up, 3, "علبة في صينية العلب، ١ من ٣"},
        {2, K::Down, 1, "علبة في صينية العلب، ٣ من ٣"},
        {2, K::Left, 10, "علبة في الكفة اليمنى، ١ من ١"},
        {10, K::Left, 15, "علبة في الكفة اليسرى، ١ من ١"},
        {10, K::Right, 1, "علبة في صينية العلب، ٣ من ٣"},
    };
    for (const Move& m : moves) {
        SCOPED_TRACE(testing::Message()
                     << "from " << m.from << ", key " << static_cast<int>(m.key));
        Form1 f;
        placeBoxes(f, {1, 2, 3, 10, 15});
        BoardKeys keys(f);
        keys.focusIn();
        // Lifted and put back: the ring stays on that box.
        keys.activate({Ring::Kind::Box, static_cast<std::int16_t>(m.from), {}});
        keys.activate({Ring::Kind::Box, static_cast<std::int16_t>(m.from), {}});
        ASSERT_EQ(keys.ring(), (Ring{Ring::Kind::Box, static_cast<std::int16_t>(m.from), {}}));
        ASSERT_FALSE(keys.lifted());
        const auto moved = keys.key(m.key);
        EXPECT_EQ(keys.ring(), (Ring{Ring::Kind::Box, static_cast<std::int16_t>(m.to), {}}));
        EXPECT_EQ(moved.speech(), m.words);
    }
}

TEST(Names, NewAttemptSaysTheBoxesAreBackInTheTray)
{
    Form1 f;
    BoardKeys keys(f);
    keys.focusIn();
    keys.key(K::Activate);
    keys.key(K::Next);
    keys.key(K::Activate); // a box on the left pan
    ASSERT_EQ(tallies(f)[0], "1");
    f.Command3_Click();
    EXPECT_EQ(names::newAttempt(f), "محاولة جديدة: العلب في صينية العلب، فيها ٩ علب");
}

TEST(Names, CountsAndDigitsReadAsArabic)
{
    EXPECT_EQ(names::arabicDigits(0), "٠");
    EXPECT_EQ(names::arabicDigits(209), "٢٠٩");
    const std::map<int, std::string> counts{{0, "فارغة"},       {1, "فيها علبة واحدة"},
                                            {2, "فيها علبتان"}, {3, "فيها ٣ علب"},
                                            {9, "فيها ٩ علب"},  {11, "فيها ١١ علبة"}};
    for (const auto& [n, text] : counts) {
        EXPECT_EQ(names::boxCount(n), text);
    }
    EXPECT_EQ(names::spoken("  تحرير الميزان  المرة الأولى "), "تحرير الميزان المرة الأولى");
}

TEST(Names, TheKeysHelpNamesTheZonesInTheOrderTheLiftedBoxVisitsThem)
{
    EXPECT_EQ(names::dropZonesInOrder(),
              "الكفة اليسرى فالكفة اليمنى فمكان العلبة الناقصة فالمهملات");
    EXPECT_EQ(names::keysHelp(),
              "اللعب بلوحة المفاتيح: الأسهم تنقل بين العلب، و Home و End إلى أول علبة وآخرها، "
              "والمسافة أو Enter ترفع العلبة، ثم Tab أو الأسهم تنقلها إلى الكفة اليسرى فالكفة "
              "اليمنى فمكان العلبة الناقصة فالمهملات، والمسافة أو Enter تضعها، وEscape تعيدها "
              "إلى مكانها.");
    EXPECT_EQ(names::keysHint().front(), "لوحة المفاتيح");
}

TEST(Names, HiddenControlsTellNothingAndTheScaleSaysHowItLeans)
{
    Form1 f;
    EXPECT_EQ(names::controlName(f, layout::label(layout::LabelName::Label4)), "");
    EXPECT_EQ(names::controlName(f, layout::button(layout::ButtonName::Command4)), "");
    EXPECT_EQ(names::controlName(f, layout::boxSlot(20)), "");
    EXPECT_EQ(names::controlName(f, layout::boxSlot(3)), "علبة في صينية العلب");
    EXPECT_EQ(names::controlName(f, layout::button(layout::ButtonName::Command1)),
              "تحرير الميزان المرة الأولى");
    for (const auto& [shown, said] : std::map<ScalePicture, std::string>{
             {ScalePicture::Level, "بقي الميزان متوازنا"},
             {ScalePicture::LeftDown, "مال الميزان: الكفة اليسرى أثقل"},
             {ScalePicture::RightDown, "مال الميزان: الكفة اليمنى أثقل"}}) {
        showPicture(f, shown);
        EXPECT_EQ(names::weighingResult(f), said);
    }
}
