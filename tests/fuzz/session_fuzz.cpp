// SPDX-FileCopyrightText: 2026 The Tarvoline developers
// SPDX-License-Identifier: MIT
// The game's one door driven with any sequence of every input a front end
// can pass, numbers a page cannot mean included (libFuzzer). After each
// input the fuzzer checks what a player would see, from the outcomes alone,
// as a front end shows them:
// - the board drawn from the outcomes is the game's own (nothing changed
//   without being reported, nothing reported wrong);
// - nine boxes, always;
// - a lifted box has the ring on a place, and its see-through copy drawn;
//   the ring put back on its own place goes round that box;
// - the clocks run at the intervals the game set;
// - the board's items: exactly one under the ring while there is a ring;
// - after Exit nothing changes any more.
#include "ui/arrangement.h"
#include "ui/session.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace tarvoline {
namespace {

// The bytes of one run, read as numbers; past the end, zeros.
class Reader {
  public:
    Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool more() const { return at_ < size_; }
    std::uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
    int int16()
    {
        const int hi = byte();
        return static_cast<std::int16_t>((hi << 8) | byte());
    }
    double real()
    {
        std::uint64_t bits = 0;
        for (int i = 0; i < 8; ++i) {
            bits = (bits << 8) | byte();
        }
        double d = 0;
        std::memcpy(&d, &bits, sizeof d);
        return d;
    }

  private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

[[noreturn]] void fail(const char* what, int step)
{
    std::fprintf(stderr, "after input %d: %s\n", step, what);
    std::abort();
}

// A point of the board: mostly inside a control, so that presses meet
// boxes and zones; sometimes any point at all.
void pointOf(Reader& in, int& x, int& y)
{
    const std::uint8_t how = in.byte();
    if (how < 224) {
        const Frame f = layout::designFrame(layout::kStacking.at(how % layout::kStacking.size()));
        x = f.left + (f.width > 0 ? in.byte() % f.width : 0);
        y = f.top + (f.height > 0 ? in.byte() % f.height : 0);
    } else {
        x = in.int16();
        y = in.int16();
    }
}

struct Shown {
    std::vector<ControlShown> controls;
    std::vector<BoardItem> items;
    int intervals[2] = {0, 0};
};

void apply(Shown& shown, const Outcome& o, bool ended, int step)
{
    if (ended && (!o.changed.empty() || !o.timers.empty())) {
        fail("something changed after Exit", step);
    }
    for (const Outcome::Change& c : o.changed) {
        if (c.index >= shown.controls.size()) {
            fail("a change of no control", step);
        }
        shown.controls[c.index] = c.now;
    }
    if (o.items) {
        shown.items = *o.items;
    }
    for (const Outcome::TimerSet& t : o.timers) {
        if (t.timer != 1 && t.timer != 2) {
            fail("a set of no timer", step);
        }
        shown.intervals[t.timer - 1] = t.interval;
    }
}

void check(const Session& s, const Shown& shown, const Outcome& o, int step)
{
    const Form1& f = s.form();
    // The board as the outcomes drew it is the game's.
    for (std::size_t i = 0; i < layout::kStacking.size(); ++i) {
        const ControlShown game = controlShown(f, layout::kStacking.at(i));
        const ControlShown& drawn = shown.controls.at(i);
        if (game.visible != drawn.visible || game.enabled != drawn.enabled ||
            game.picture != drawn.picture || game.caption != drawn.caption ||
            game.name != drawn.name) {
            fail("a control shows what the game does not", step);
        }
    }
    int boxes = 0;
    for (const Image& img : f.Image3) {
        boxes += img.visible ? 1 : 0;
    }
    if (boxes != 9) {
        fail("the board does not hold nine boxes", step);
    }
    if (shown.intervals[0] != f.Timer1.interval() || shown.intervals[1] != f.Timer2.interval()) {
        fail("a clock runs at an interval the game did not set", step);
    }
    if (f.ended()) {
        return;
    }
    const BoardKeys& keys = s.keys();
    if (o.lifted != keys.lifted()) {
        fail("the outcome's lifted box is not the board's", step);
    }
    if (o.lifted) {
        const int slot = o.liftedSlot;
        if (slot < 0 || slot >= layout::kSlotCount ||
            !f.Image3.at(static_cast<std::size_t>(slot)).visible) {
            fail("a lifted box that is not on the board", step);
        }
        if (!layout::shows(o.ringFrame) || !layout::shows(o.ghostFrame)) {
            fail("a lifted box without its ring or its see-through copy", step);
        }
        if (keys.ring().kind == BoardKeys::Ring::Kind::Back) {
            // The ring on the box's own place goes round the box.
            const Image& img = f.Image3.at(static_cast<std::size_t>(slot));
            const Frame box =
                layout::shownFrame(layout::kArrangements.at(s.arrangement()),
                                   {img.left, static_cast<int>(img.top), img.width, img.height});
            if (!(o.ringFrame == box)) {
                fail("the ring is not round the lifted box's place", step);
            }
        }
    }
    int current = 0;
    for (const BoardItem& item : shown.items) {
        current += item.current ? 1 : 0;
    }
    const bool ringShown = keys.ring().kind != BoardKeys::Ring::Kind::None;
    if (current != (ringShown ? 1 : 0)) {
        fail("the board's list has not one item under the ring", step);
    }
}

} // namespace
} // namespace tarvoline

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace tarvoline;
    Reader in(data, size);
    Session s;
    Shown shown;
    shown.controls.resize(layout::kStacking.size());
    apply(shown, s.start(), false, 0);
    layout::PageView view;
    for (int step = 1; in.more() && step < 400; ++step) {
        const bool ended = s.form().ended();
        const std::uint8_t op = in.byte();
        int x = 0;
        int y = 0;
        Outcome o;
        switch (op % 16) {
        case 0: o = s.key(static_cast<BoardKey>(in.byte() % 10), (in.byte() & 1) != 0); break;
        case 1: o = s.focusIn(); break;
        case 2: o = s.focusOut(); break;
        case 3: o = s.boardLeft(); break;
        case 4:
            pointOf(in, x, y);
            o = s.press(x, y);
            break;
        case 5: {
            const int dx = in.int16();
            o = s.moveBy(dx, in.int16());
            break;
        }
        case 6: {
            pointOf(in, x, y);
            const int dx = in.int16();
            o = s.release(x, y, dx, in.int16());
            break;
        }
        case 7: o = s.cancelPress(); break;
        case 8:
            pointOf(in, x, y);
            o = s.hover(x, y);
            break;
        case 9: o = s.activate(static_cast<std::size_t>(in.byte())); break;
        case 10: {
            // Exit now and then, not at every turn.
            const std::uint8_t b = in.byte();
            o = s.click(b < 8 ? layout::ButtonName::Command5
                              : static_cast<layout::ButtonName>(b % 4));
            break;
        }
        case 11: o = s.tick(1 + in.byte() % 2); break;
        case 12: o = s.setArrangement(in.byte() % layout::kArrangements.size()); break;
        case 13: {
            // A window of any size the page might pass, and a press at any
            // point of it.
            const double w = in.real();
            const double h = in.real();
            view = layout::pageView(w, h, view, !ended);
            if (!(view.scale > 0) || !std::isfinite(view.scale) || !std::isfinite(view.left) ||
                !std::isfinite(view.top)) {
                std::abort();
            }
            o = s.setArrangement(view.arrangement);
            break;
        }
        case 14: {
            const double px = in.real();
            const auto at = layout::boardPointAt(view, px, in.real());
            o = at ? s.press(at->x, at->y) : s.refresh();
            break;
        }
        default: o = s.refresh(); break;
        }
        apply(shown, o, ended, step);
        check(s, shown, o, step);
    }
    return 0;
}
