// SPDX-FileCopyrightText: 2026 The Tarvoline developers
// SPDX-License-Identifier: MIT
// The web page's way into the game: one session of the same game as the
// desktop window's (session.h), behind a few plain calls (game.js wraps
// them). The page forwards presses, releases and pointer moves (CSS pixels
// of the page), keys, button clicks and timer ticks; each comes back as the
// session's outcome, which the page shows and says as it is. The page asks
// the core where the board stands in its window too. Every rule stays here
// in the core.
//
// Numbers go both ways as they are. What is more than a number comes back
// as JSON text in the game's own buffer, read by the page before its next
// call; one text for a whole answer keeps the page's calls few and cheap.
#include "ui/arrangement.h"
#include "ui/form.h"
#include "ui/keyboard.h"
#include "ui/layout.h"
#include "ui/names.h"
#include "ui/session.h"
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
    // A rectangle of the board, in its CSS pixels (twips / kTwipsPerPixel):
    // {"left":..,"top":..,"width":..,"height":..}.
    Json& value(const Frame& f)
    {
        const auto px = [](int twips) {
            return static_cast<double>(twips) / layout::kTwipsPerPixel;
        };
        return open('{')
            .field("left", px(f.left))
            .field("top", px(f.top))
            .field("width", px(f.width))
            .field("height", px(f.height))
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
        form().Timer1.onIntervalChanged = [this](int) { ++timerSets_[0]; };
        form().Timer2.onIntervalChanged = [this](int) { ++timerSets_[1]; };
        controls_ = boardControls();
    }

    // ---- Input ---------------------------------------------------------------
    // Every input returns the session's outcome (outcome()). The pointer's
    // points are CSS pixels of the page, its moves CSS pixels from where it
    // pressed.
    const char* press(double x, double y)
    {
        const auto at = pointAt(x, y);
        return outcome(session_.press(at.x, at.y));
    }
    const char* moveBy(int dx, int dy) { return outcome(session_.moveBy(dx, dy)); }
    const char* release(double x, double y)
    {
        const auto at = pointAt(x, y);
        return outcome(session_.release(at.x, at.y));
    }
    const char* cancelPress() { return outcome(session_.cancelPress()); }
    int draggedSlot() const { return form().draggedSlot; }
    // 0 plain, 1 can grab, 2 cannot grab, 3 will drop, 4 will not drop.
    int pointerAt(double x, double y) const
    {
        const auto at = pointAt(x, y);
        return static_cast<int>(form().pointerAt(at.x, at.y));
    }

    // A click on Command1..Command5 (1-based, as the buttons are named).
    const char* click(int number)
    {
        if (number < 1 || number > 5) {
            return outcome(session_.refresh());
        }
        return outcome(session_.click(static_cast<layout::ButtonName>(number - 1)));
    }

    // A board key by its number in kKeys.
    const char* key(int number)
    {
        if (number < 0 || number >= static_cast<int>(std::size(kKeys))) {
            return outcome(session_.refresh());
        }
        return outcome(session_.key(kKeys[number]));
    }
    const char* focusIn() { return outcome(session_.focusIn()); }
    const char* focusOut() { return outcome(session_.focusOut()); }
    const char* boardLeft() { return outcome(session_.boardLeft()); }
    // What changed with nothing done (the board arranged anew, say).
    const char* refresh() { return outcome(session_.refresh()); }
    // A screen reader or voice control activates an item of items() by its
    // number there.
    const char* activate(int item)
    {
        if (item < 0 || item >= static_cast<int>(itemRings_.size())) {
            return outcome(session_.refresh());
        }
        return outcome(session_.activate(itemRings_.at(static_cast<std::size_t>(item))));
    }

    // ---- Timers --------------------------------------------------------------
    const char* tick(int number) { return outcome(session_.tick(number)); }
    int interval(int number) const
    {
        return number == 1 ? form().Timer1.interval() : number == 2 ? form().Timer2.interval() : 0;
    }
    // How many times the game has set the timer's interval.
    int timerSets(int number) const
    {
        return number == 1 || number == 2 ? timerSets_[static_cast<std::size_t>(number - 1)] : 0;
    }

    bool ended() const { return form().ended(); }

    // ---- What to draw --------------------------------------------------------
    // Every control, front to back, with what the page needs of what never
    // changes: its key ("Image3(4)", the element the page came with), its
    // kind, a button's number and a label's font size (points, fitted by the
    // page). The rest is in the page.
    const char* controls()
    {
        json_.open('[');
        for (const ControlData& d : controls_) {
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
    // enabled, an image's top where the arrangement shown puts it (CSS
    // pixels of the board), the picture's 1x file and its srcset, the
    // caption and the name a screen reader gives it.
    const char* state()
    {
        const layout::Arrangement& a = layout::kArrangements.at(view_.arrangement);
        const std::vector<ControlState> states = boardState(form());
        json_.open('[');
        for (std::size_t i = 0; i < states.size(); ++i) {
            const ControlState& s = states[i];
            const Frame& design = controls_[i].rect;
            // Where the arrangement shows the control, it moves by this much;
            // a control it shows nowhere keeps its own top (the page's style
            // hides it).
            const Frame shown = layout::shownControl(a, layout::kStacking.at(i), design);
            const int dy = layout::shows(shown) ? shown.top - design.top : 0;
            json_.open('{')
                .field("visible", s.visible)
                .field("enabled", s.enabled)
                .field("caption", s.caption)
                .field("top", static_cast<double>(s.top + dy) / layout::kTwipsPerPixel)
                .field("picture", s.picture)
                .field("srcset", s.srcset)
                .field("name", s.name)
                .close('}');
        }
        return json_.close(']').finish(out_);
    }

    bool lifted() const { return session_.keys().lifted(); }
    int liftedSlot() const { return session_.keys().lifted() ? session_.keys().liftedSlot() : -1; }

    // ---- The board on the page -----------------------------------------------
    // The board fitted to a window of this size (CSS pixels): the
    // arrangement, the scale, where the board stands, whether the page
    // scrolls and how high it then is. The keys follow the arrangement
    // from now on.
    const char* view(double width, double height)
    {
        view_ = layout::pageView(width, height, view_, !form().ended());
        session_.setArrangement(view_.arrangement);
        const layout::Arrangement& a = layout::kArrangements.at(view_.arrangement);
        return json_.open('{')
            .field("arrangement", a.name)
            .field("scale", view_.scale)
            .field("left", view_.left)
            .field("top", view_.top)
            .field("scrolls", view_.scrolls)
            .field("pageHeight", view_.pageHeight)
            .close('}')
            .finish(out_);
    }

    // The board's items for a screen reader: the boxes on the board, the
    // drop zones and, while a box is lifted, its own place; each with an id,
    // the number activate() takes, where it stands for a tap (CSS pixels of
    // the arrangement shown), its name (the one the ring is on: what the model
    // says of it) and whether the ring is on it.
    const char* items()
    {
        using RingKind = BoardKeys::Ring::Kind;
        const BoardKeys& keys = session_.keys();
        const BoardKeys::Ring r = keys.ring();
        json_.open('[');
        itemRings_.clear();
        const auto add = [&](const std::string& id, const BoardKeys::Ring& item, bool current) {
            itemRings_.push_back(item);
            json_.open('{')
                .field("id", id)
                .field("item", static_cast<int>(itemRings_.size()) - 1)
                .field("frame", session_.shown(keys.itemFrame(item)))
                .field("name", current ? keys.describeRing() : keys.itemName(item))
                .field("current", current)
                .close('}');
        };
        for (std::int16_t s = 0; s < layout::kSlotCount; ++s) {
            if (form().Image3.at(static_cast<std::size_t>(s)).visible) {
                add("box-" + std::to_string(s), {RingKind::Box, s, {}},
                    r.kind == RingKind::Box && r.slot == s);
            }
        }
        for (const layout::ImageName zone : BoardKeys::kStops) {
            add("zone-" + controlKey(layout::image(zone)), {RingKind::Zone, -1, zone},
                r.kind == RingKind::Zone && r.zone == zone);
        }
        if (keys.lifted()) {
            add("back", {RingKind::Back, keys.liftedSlot(), {}}, r.kind == RingKind::Back);
        }
        return json_.close(']').finish(out_);
    }

  private:
    Form1& form() { return session_.form(); }
    const Form1& form() const { return session_.form(); }

    // The design board's twips under a point of the page; (-1, -1), where
    // nothing is, when the page shows no part of the board there.
    layout::Point pointAt(double x, double y) const
    {
        return layout::boardPointAt(view_, x, y).value_or(layout::Point{-1, -1});
    }

    // What an input did, for the page to show and say as it is.
    const char* outcome(const Outcome& o)
    {
        json_.open('{')
            .field("handled", o.handled)
            .field("dragStarted", o.dragStarted)
            .key("changed")
            .open('[');
        for (const std::size_t i : o.changed) {
            json_.value(static_cast<int>(i));
        }
        json_.close(']')
            .field("said", o.said)
            .field("ring", o.ring)
            .field("after", o.after)
            .field("ringFrame", o.ringFrame)
            .field("ghostFrame", o.ghostFrame)
            .field("lifted", o.lifted)
            .field("liftedSlot", o.lifted ? session_.keys().liftedSlot() : -1)
            .key("focus")
            .open('[');
        for (const Outcome::FocusMove& m : o.focus) {
            json_.open('{')
                .field("from", static_cast<int>(m.from) + 1)
                .field("to", static_cast<int>(m.to) + 1)
                .close('}');
        }
        return json_.close(']').field("ended", o.ended).close('}').finish(out_);
    }

    Session session_;
    std::vector<ControlData> controls_;
    std::array<int, 2> timerSets_{};
    layout::PageView view_;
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
EMSCRIPTEN_KEEPALIVE const char* tv_press(Game* g, double x, double y)
{
    return g->press(x, y);
}
EMSCRIPTEN_KEEPALIVE const char* tv_move_by(Game* g, int dx, int dy)
{
    return g->moveBy(dx, dy);
}
EMSCRIPTEN_KEEPALIVE const char* tv_release(Game* g, double x, double y)
{
    return g->release(x, y);
}
EMSCRIPTEN_KEEPALIVE const char* tv_cancel_press(Game* g)
{
    return g->cancelPress();
}
EMSCRIPTEN_KEEPALIVE int tv_dragged_slot(Game* g)
{
    return g->draggedSlot();
}
EMSCRIPTEN_KEEPALIVE int tv_pointer_at(Game* g, double x, double y)
{
    return g->pointerAt(x, y);
}
EMSCRIPTEN_KEEPALIVE const char* tv_click(Game* g, int number)
{
    return g->click(number);
}
EMSCRIPTEN_KEEPALIVE const char* tv_tick(Game* g, int number)
{
    return g->tick(number);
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
EMSCRIPTEN_KEEPALIVE const char* tv_board_left(Game* g)
{
    return g->boardLeft();
}
EMSCRIPTEN_KEEPALIVE const char* tv_refresh(Game* g)
{
    return g->refresh();
}
EMSCRIPTEN_KEEPALIVE const char* tv_activate(Game* g, int item)
{
    return g->activate(item);
}
EMSCRIPTEN_KEEPALIVE int tv_lifted(Game* g)
{
    return g->lifted();
}
EMSCRIPTEN_KEEPALIVE int tv_lifted_slot(Game* g)
{
    return g->liftedSlot();
}
EMSCRIPTEN_KEEPALIVE const char* tv_items(Game* g)
{
    return g->items();
}
EMSCRIPTEN_KEEPALIVE const char* tv_view(Game* g, double width, double height)
{
    return g->view(width, height);
}
}
