// SPDX-FileCopyrightText: 2026 The Tarvoline developers
// SPDX-License-Identifier: MIT
// The web page's way into the game: the same Form1 and handlers as the
// desktop window, behind a few plain calls (game.js wraps them). The page
// forwards presses, releases, pointer moves (in twips), button clicks and
// timer ticks, and draws what controls and state report; every rule stays
// here in the core. The board's keys go to the same keyboard model as the
// desktop window's.
//
// Numbers go both ways as they are. What is more than a number comes back
// as JSON text in the game's own buffer, read by the page before its next
// call; one text for a whole answer keeps the page's calls few and cheap.
#include "ui/arrangement.h"
#include "ui/form.h"
#include "ui/keyboard.h"
#include "ui/layout.h"
#include "ui/names.h"
#include "ui/web/board_data.h"

#include <emscripten/emscripten.h>

#include <array>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace tarvoline::web {

namespace {

// A JSON text written as it goes: objects, arrays, numbers, strings.
class Json {
  public:
    Json& open(char bracket)
    {
        separate();
        text_ += bracket;
        first_ = true;
        return *this;
    }
    Json& close(char bracket)
    {
        text_ += bracket;
        first_ = false;
        return *this;
    }
    Json& key(std::string_view name)
    {
        separate();
        quote(name);
        text_ += ':';
        first_ = true;
        return *this;
    }
    Json& value(std::string_view s)
    {
        separate();
        quote(s);
        return *this;
    }
    Json& value(const char* s) { return value(std::string_view(s)); }
    Json& value(int n)
    {
        separate();
        text_ += std::to_string(n);
        return *this;
    }
    Json& value(double d)
    {
        separate();
        char number[32];
        std::snprintf(number, sizeof number, "%.17g", d);
        text_ += number;
        return *this;
    }
    Json& value(bool b)
    {
        separate();
        text_ += b ? "true" : "false";
        return *this;
    }
    template <typename T> Json& field(std::string_view name, const T& v)
    {
        return key(name).value(v);
    }
    // A rectangle in twips: {"left":..,"top":..,"width":..,"height":..}.
    Json& value(const Frame& f)
    {
        return open('{')
            .field("left", f.left)
            .field("top", f.top)
            .field("width", f.width)
            .field("height", f.height)
            .close('}');
    }

    const char* finish(std::string& into)
    {
        into = std::move(text_);
        text_.clear();
        first_ = true;
        return into.c_str();
    }

  private:
    void separate()
    {
        if (!first_) {
            text_ += ',';
        }
        first_ = false;
    }
    void quote(std::string_view s)
    {
        text_ += '"';
        for (const char c : s) {
            if (c == '"' || c == '\\') {
                text_ += '\\';
                text_ += c;
            } else if (static_cast<unsigned char>(c) < 0x20) {
                char escape[8];
                std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
                text_ += escape;
            } else {
                text_ += c;
            }
        }
        text_ += '"';
    }

    std::string text_;
    bool first_ = true;
};

const char* kindName(layout::ControlKind k)
{
    switch (k) {
    case layout::ControlKind::Button: return "button";
    case layout::ControlKind::Label: return "label";
    case layout::ControlKind::Image: return "image";
    case layout::ControlKind::Shape: return "shape";
    }
    return "";
}

// The board's keys in the order the page numbers them (game.js).
constexpr BoardKey kKeys[] = {
    BoardKey::Up,       BoardKey::Down, BoardKey::Left, BoardKey::Right,    BoardKey::Next,
    BoardKey::Previous, BoardKey::Home, BoardKey::End,  BoardKey::Activate, BoardKey::Escape};

} // namespace

// One game: the window as data and the page's handle on it.
class Game {
  public:
    Game()
    {
        // The page runs the clocks: it reads each timer's interval, and
        // restarts its clock when the game sets it, even to the same value.
        form_.Timer1.onIntervalChanged = [this](int) { ++timerSets_[0]; };
        form_.Timer2.onIntervalChanged = [this](int) { ++timerSets_[1]; };
    }

    // ---- Input ---------------------------------------------------------------
    // The pointer's press, its moves (CSS pixels from where it pressed) and
    // its release: the keyboard model tells drags from taps.
    const char* press(int x, int y)
    {
        return result(form_.ended() ? BoardKeys::Result{} : keys_.press(x, y));
    }
    const char* moveBy(int dx, int dy)
    {
        return result(form_.ended() ? BoardKeys::Result{} : keys_.moveBy(dx, dy));
    }
    const char* release(int x, int y)
    {
        return result(form_.ended() ? BoardKeys::Result{} : keys_.release(x, y));
    }
    // The pointer was taken away: a drag ends without a drop.
    void cancelPress() { keys_.cancelPress(); }
    int draggedSlot() const { return form_.draggedSlot; }
    // 0 plain, 1 can grab, 2 cannot grab, 3 will drop, 4 will not drop.
    int pointerAt(int x, int y) const { return static_cast<int>(form_.pointerAt(x, y)); }

    // A click on Command1..Command5 (1-based, as the buttons are named).
    void click(int number)
    {
        if (number < 1 || number > 5 || form_.ended()) {
            return;
        }
        // A lifted box goes back first; then the button does what it does.
        keys_.cancelPress();
        keys_.focusOut();
        form_.button(layout::button(static_cast<layout::ButtonName>(number - 1))).click();
    }

    // ---- Timers --------------------------------------------------------------
    void tick(int number)
    {
        if (form_.ended()) {
            return;
        }
        if (number == 1) {
            form_.Timer1_Timer();
        } else if (number == 2) {
            form_.Timer2_Timer();
        }
    }
    int interval(int number) const
    {
        return number == 1 ? form_.Timer1.interval() : number == 2 ? form_.Timer2.interval() : 0;
    }
    // How many times the game has set the timer's interval.
    int timerSets(int number) const
    {
        return number == 1 || number == 2 ? timerSets_[static_cast<std::size_t>(number - 1)] : 0;
    }

    bool ended() const { return form_.ended(); }

    // ---- What to draw --------------------------------------------------------
    // Every control, front to back, with what the page needs of what never
    // changes: its key ("Image3(4)", the element the page came with), its
    // kind, a button's number, a label's font size (points, fitted by the
    // page) and an image's drawn size ("sizes"). The rest is in the page.
    const char* controls()
    {
        json_.open('[');
        for (const ControlData& d : boardControls()) {
            json_.open('{').field("key", d.key).field("kind", kindName(d.kind));
            switch (d.kind) {
            case layout::ControlKind::Button: json_.field("number", d.number); break;
            case layout::ControlKind::Label: json_.field("points", d.points); break;
            case layout::ControlKind::Image: json_.field("sizes", d.sizes); break;
            case layout::ControlKind::Shape: break;
            }
            json_.close('}');
        }
        return json_.close(']').finish(out_);
    }

    // What changes, for the same controls in the same order: shown,
    // enabled, top (twips), the picture's 1x file and its srcset, the
    // caption and the name a screen reader gives it.
    const char* state()
    {
        json_.open('[');
        for (const ControlState& s : boardState(form_)) {
            json_.open('{')
                .field("visible", s.visible)
                .field("enabled", s.enabled)
                .field("caption", s.caption)
                .field("top", s.top)
                .field("picture", s.picture)
                .field("srcset", s.srcset)
                .field("name", s.name)
                .close('}');
        }
        return json_.close(']').finish(out_);
    }

    // What the scale says after the latest weighing.
    const char* weighingResult() { return text(names::weighingResult(form_)); }
    // What New attempt did to the board.
    const char* newAttempt() { return text(names::newAttempt(form_)); }

    // ---- The board with the keyboard -------------------------------------------
    // A board key by its number in kKeys: whether the board used the key, and
    // what a screen reader says now.
    const char* key(int number)
    {
        if (number < 0 || number >= static_cast<int>(std::size(kKeys)) || form_.ended()) {
            return result({});
        }
        return result(keys_.key(kKeys[number]));
    }
    const char* focusIn() { return result(form_.ended() ? BoardKeys::Result{} : keys_.focusIn()); }
    const char* focusOut() { return result(keys_.focusOut()); }
    // A screen reader or voice control activates an item of items() by its
    // number there.
    const char* activate(int item)
    {
        if (form_.ended() || item < 0 || item >= static_cast<int>(itemRings_.size())) {
            return result({});
        }
        return result(keys_.activate(itemRings_.at(static_cast<std::size_t>(item))));
    }
    const char* refresh() { return result(keys_.refresh()); }
    bool lifted() const { return keys_.lifted(); }
    int liftedSlot() const { return keys_.lifted() ? keys_.liftedSlot() : -1; }
    // In twips of the arrangement shown; empty (all 0) without a ring or a
    // lifted box.
    const char* ringFrame() { return frame(shown(keys_.ringFrame())); }
    const char* ghostFrame() { return frame(shown(keys_.ghostFrame())); }

    // ---- The board's arrangement on the screen --------------------------------
    // Every arrangement, each with its size, the height of its playing part
    // (the whole height where it has no fold) and, for every control in the
    // order of controls(), where it is shown (twips); for an image, dy is
    // what its top moves by from the board to the screen.
    const char* arrangements()
    {
        const std::vector<ControlData> controls = boardControls();
        json_.open('[');
        for (const layout::Arrangement& a : layout::kArrangements) {
            json_.open('{')
                .field("name", a.name)
                .field("width", a.width)
                .field("height", a.height)
                .field("fold", a.playingHeight())
                .key("controls")
                .open('[');
            for (std::size_t i = 0; i < controls.size(); ++i) {
                const Frame& board = controls[i].rect;
                const Frame f = layout::shownControl(a, layout::kStacking.at(i), board);
                json_.open('{')
                    .field("left", f.left)
                    .field("top", f.top)
                    .field("width", f.width)
                    .field("height", f.height)
                    .field("dy", f.top - board.top)
                    .close('}');
            }
            json_.close(']').close('}');
        }
        return json_.close(']').finish(out_);
    }
    // The page shows this arrangement now: the keys follow it.
    void setArrangement(int index)
    {
        if (index >= 0 && index < static_cast<int>(layout::kArrangements.size())) {
            arrangement_ = static_cast<std::size_t>(index);
            keys_.setArrangement(layout::kArrangements.at(arrangement_));
        }
    }
    // The point of the board shown at a point of the arrangement (twips), as
    // x * 16384 + y, or -1 where no part of the board is shown.
    int boardPoint(int x, int y) const
    {
        const auto p = layout::boardPoint(layout::kArrangements.at(arrangement_), x, y);
        return p ? p->x * 16384 + p->y : -1;
    }

    // The board's items for a screen reader: the boxes on the board, the
    // drop zones and, while a box is lifted, its own place; each with an id,
    // the number activate() takes, where it stands for a tap (twips of the
    // arrangement shown), its name (the one the ring is on: what the model
    // says of it) and whether the ring is on it.
    const char* items()
    {
        using RingKind = BoardKeys::Ring::Kind;
        const BoardKeys::Ring r = keys_.ring();
        json_.open('[');
        itemRings_.clear();
        const auto add = [&](const std::string& id, const BoardKeys::Ring& item,
                             const std::string& name, bool current) {
            itemRings_.push_back(item);
            json_.open('{')
                .field("id", id)
                .field("item", static_cast<int>(itemRings_.size()) - 1)
                .field("frame", shown(keys_.itemFrame(item)))
                .field("name", current ? keys_.describeRing() : name)
                .field("current", current)
                .close('}');
        };
        for (std::int16_t s = 0; s < layout::kSlotCount; ++s) {
            if (form_.Image3.at(static_cast<std::size_t>(s)).visible) {
                add("box-" + std::to_string(s), {RingKind::Box, s, {}},
                    keys_.itemName({RingKind::Box, s, {}}), r.kind == RingKind::Box && r.slot == s);
            }
        }
        for (const layout::ImageName zone : BoardKeys::kStops) {
            add("zone-" + controlKey(layout::image(zone)), {RingKind::Zone, -1, zone},
                keys_.itemName({RingKind::Zone, -1, zone}),
                r.kind == RingKind::Zone && r.zone == zone);
        }
        if (keys_.lifted()) {
            add("back", {RingKind::Back, keys_.liftedSlot(), {}},
                keys_.itemName({RingKind::Back, keys_.liftedSlot(), {}}), r.kind == RingKind::Back);
        }
        return json_.close(']').finish(out_);
    }

  private:
    const char* text(std::string s)
    {
        out_ = std::move(s);
        return out_.c_str();
    }
    const char* result(const BoardKeys::Result& r)
    {
        return json_.open('{')
            .field("handled", r.handled)
            .field("speech", r.speech)
            .field("dragStarted", r.dragStarted)
            .close('}')
            .finish(out_);
    }
    const char* frame(const Frame& f) { return json_.value(f).finish(out_); }
    Frame shown(const Frame& f) const
    {
        return f.width == 0 ? f : layout::shownFrame(layout::kArrangements.at(arrangement_), f);
    }

    Form1 form_;
    // The same keyboard model for the life of the game.
    BoardKeys keys_{form_};
    std::array<int, 2> timerSets_{};
    std::size_t arrangement_ = 0;
    // What each item of the latest items() is, by its number.
    std::vector<BoardKeys::Ring> itemRings_;
    Json json_;
    // The latest text handed to the page.
    std::string out_;
};

} // namespace tarvoline::web

// ---- The calls the page makes -----------------------------------------------------
// Each takes the game the page made with tv_new.
using tarvoline::web::Game;

extern "C" {
EMSCRIPTEN_KEEPALIVE Game* tv_new()
{
    return new Game();
}
EMSCRIPTEN_KEEPALIVE const char* tv_press(Game* g, int x, int y)
{
    return g->press(x, y);
}
EMSCRIPTEN_KEEPALIVE const char* tv_move_by(Game* g, int dx, int dy)
{
    return g->moveBy(dx, dy);
}
EMSCRIPTEN_KEEPALIVE const char* tv_release(Game* g, int x, int y)
{
    return g->release(x, y);
}
EMSCRIPTEN_KEEPALIVE void tv_cancel_press(Game* g)
{
    g->cancelPress();
}
EMSCRIPTEN_KEEPALIVE int tv_dragged_slot(Game* g)
{
    return g->draggedSlot();
}
EMSCRIPTEN_KEEPALIVE int tv_pointer_at(Game* g, int x, int y)
{
    return g->pointerAt(x, y);
}
EMSCRIPTEN_KEEPALIVE void tv_click(Game* g, int number)
{
    g->click(number);
}
EMSCRIPTEN_KEEPALIVE void tv_tick(Game* g, int number)
{
    g->tick(number);
}
EMSCRIPTEN_KEEPALIVE int tv_interval(Game* g, int number)
{
    return g->interval(number);
}
EMSCRIPTEN_KEEPALIVE int tv_timer_sets(Game* g, int number)
{
    return g->timerSets(number);
}
EMSCRIPTEN_KEEPALIVE int tv_ended(Game* g)
{
    return g->ended();
}
EMSCRIPTEN_KEEPALIVE const char* tv_controls(Game* g)
{
    return g->controls();
}
EMSCRIPTEN_KEEPALIVE const char* tv_state(Game* g)
{
    return g->state();
}
EMSCRIPTEN_KEEPALIVE const char* tv_weighing_result(Game* g)
{
    return g->weighingResult();
}
EMSCRIPTEN_KEEPALIVE const char* tv_new_attempt(Game* g)
{
    return g->newAttempt();
}
EMSCRIPTEN_KEEPALIVE const char* tv_key(Game* g, int number)
{
    return g->key(number);
}
EMSCRIPTEN_KEEPALIVE const char* tv_focus_in(Game* g)
{
    return g->focusIn();
}
EMSCRIPTEN_KEEPALIVE const char* tv_focus_out(Game* g)
{
    return g->focusOut();
}
EMSCRIPTEN_KEEPALIVE const char* tv_activate(Game* g, int item)
{
    return g->activate(item);
}
EMSCRIPTEN_KEEPALIVE const char* tv_refresh(Game* g)
{
    return g->refresh();
}
EMSCRIPTEN_KEEPALIVE int tv_lifted(Game* g)
{
    return g->lifted();
}
EMSCRIPTEN_KEEPALIVE int tv_lifted_slot(Game* g)
{
    return g->liftedSlot();
}
EMSCRIPTEN_KEEPALIVE const char* tv_ring_frame(Game* g)
{
    return g->ringFrame();
}
EMSCRIPTEN_KEEPALIVE const char* tv_ghost_frame(Game* g)
{
    return g->ghostFrame();
}
EMSCRIPTEN_KEEPALIVE const char* tv_items(Game* g)
{
    return g->items();
}
EMSCRIPTEN_KEEPALIVE const char* tv_arrangements(Game* g)
{
    return g->arrangements();
}
EMSCRIPTEN_KEEPALIVE int tv_arrangement_for(double width, double height)
{
    return static_cast<int>(tarvoline::layout::arrangementFor(width, height));
}
// The scale arrangement `index` is drawn at in a window (CSS pixels).
EMSCRIPTEN_KEEPALIVE double tv_fit_scale(int index, double width, double height)
{
    const auto& all = tarvoline::layout::kArrangements;
    return index >= 0 && index < static_cast<int>(all.size())
               ? tarvoline::layout::fitScale(all.at(static_cast<std::size_t>(index)), width, height)
               : 1.0;
}
EMSCRIPTEN_KEEPALIVE void tv_set_arrangement(Game* g, int index)
{
    g->setArrangement(index);
}
EMSCRIPTEN_KEEPALIVE int tv_board_point(Game* g, int x, int y)
{
    return g->boardPoint(x, y);
}
// The board's size in twips, and twips per pixel.
EMSCRIPTEN_KEEPALIVE int tv_board_width()
{
    return tarvoline::layout::kClientWidth;
}
EMSCRIPTEN_KEEPALIVE int tv_board_height()
{
    return tarvoline::layout::kClientHeight;
}
EMSCRIPTEN_KEEPALIVE int tv_twips_per_pixel()
{
    return tarvoline::layout::kTwipsPerPixel;
}
}
