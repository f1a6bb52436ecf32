// SPDX-FileCopyrightText: 2026 The Tarvoline developers
// SPDX-License-Identifier: MIT
// The web page's door into the game: one session of the same game as the
// desktop window's (session.h), behind a few plain calls (game.js wraps
// them). Every call is an input (a press, a pointer's move and release in
// CSS pixels of the page, a key, a button's click, a timer's tick, the
// board's focus, an item activated), answered with the session's outcome;
// the one question is where the board stands in a window of a size (view).
// Nothing of the game is read any other way: the page shows and says the
// outcomes as they are.
//
// Only what changed crosses: each changed control's new state (its top in
// CSS pixels of the board, its picture's files), the board's items when
// they changed, the timers set. What never changes about a control is in
// the page, which the build writes (board_html.cpp). Numbers go in as they
// are, and every one the page can pass is checked here; what is more than a
// number comes back as JSON text in the game's own buffer, read by the page
// before its next call.
#include "ui/arrangement.h"
#include "ui/layout.h"
#include "ui/session.h"
#include "ui/web/board_data.h"
#include "ui/web/json.h"

#include <emscripten/emscripten.h>

#include <functional>
#include <string>
#include <vector>

namespace tarvoline::web {

namespace {

// The board's keys in the order the page numbers them (game.js).
constexpr BoardKey kKeys[] = {
    BoardKey::Up,       BoardKey::Down, BoardKey::Left, BoardKey::Right,    BoardKey::Next,
    BoardKey::Previous, BoardKey::Home, BoardKey::End,  BoardKey::Activate, BoardKey::Escape};

// A rectangle of the board, in its CSS pixels (twips / kTwipsPerPixel).
void writeFrame(Json& json, const Frame& f)
{
    const auto px = [](int twips) { return static_cast<double>(twips) / layout::kTwipsPerPixel; };
    json.open('{')
        .field("left", px(f.left))
        .field("top", px(f.top))
        .field("width", px(f.width))
        .field("height", px(f.height))
        .close('}');
}

} // namespace

// One game: the session and the page's handle on it.
class Game {
  public:
    // ---- Input ---------------------------------------------------------------
    // Every input returns the session's outcome (outcome()). The pointer's
    // points are CSS pixels of the page, its moves CSS pixels from where it
    // pressed.
    // The first outcome (every control, the board's items, both timers),
    // with each control's key ("Image3(4)", the element the page came
    // with) by its place in the stacking.
    const char* start()
    {
        write(session_.start(), [this] {
            json_.key("keys").open('[');
            for (const layout::ControlRef& ref : layout::kStacking) {
                json_.value(controlKey(ref));
            }
            json_.close(']');
        });
        return finish(json_);
    }
    const char* press(double x, double y)
    {
        const auto at = pointAt(x, y);
        return outcome(session_.press(at.x, at.y));
    }
    const char* moveBy(int dx, int dy) { return outcome(session_.moveBy(dx, dy)); }
    const char* release(double x, double y, int dx, int dy)
    {
        const auto at = pointAt(x, y);
        return outcome(session_.release(at.x, at.y, dx, dy));
    }
    const char* cancelPress() { return outcome(session_.cancelPress()); }
    const char* hover(double x, double y)
    {
        const auto at = pointAt(x, y);
        return outcome(session_.hover(at.x, at.y));
    }
    // A click on Command1..Command5 (1-based, as the buttons are named).
    const char* click(int number)
    {
        if (number < 1 || number > 5) {
            return outcome({});
        }
        return outcome(session_.click(static_cast<layout::ButtonName>(number - 1)));
    }
    // A board key by its number in kKeys; held down (repeat) or not.
    const char* key(int number, bool repeat)
    {
        if (number < 0 || number >= static_cast<int>(std::size(kKeys))) {
            return outcome({});
        }
        return outcome(session_.key(kKeys[number], repeat));
    }
    const char* focusIn() { return outcome(session_.focusIn()); }
    const char* focusOut() { return outcome(session_.focusOut()); }
    const char* boardLeft() { return outcome(session_.boardLeft()); }
    // An item of the latest items, by its place there.
    const char* activate(int item)
    {
        if (item < 0) {
            return outcome({});
        }
        return outcome(session_.activate(static_cast<std::size_t>(item)));
    }
    // A tick of Timer1 or Timer2 (1 or 2).
    const char* tick(int number) { return outcome(session_.tick(number)); }

    // ---- The board on the page -----------------------------------------------
    // The board fitted to a window of this size (CSS pixels): the
    // arrangement, the scale, where the board stands, whether the page
    // scrolls and how high it then is. Where the arrangement changes, the
    // board is shown in it from now on, and the answer has its outcome
    // (every control where it now stands).
    const char* view(double width, double height)
    {
        // A size that is no number leaves the board as it was, any other is
        // taken between a pixel and the largest window (pageView).
        view_ = layout::pageView(width, height, view_, !ended_);
        const layout::Arrangement& a = layout::kArrangements.at(view_.arrangement);
        json_.open('{')
            .field("arrangement", a.name)
            .field("scale", view_.scale)
            .field("left", view_.left)
            .field("top", view_.top)
            .field("scrolls", view_.scrolls)
            .field("pageHeight", view_.pageHeight);
        if (view_.arrangement != session_.arrangement()) {
            json_.key("outcome");
            write(session_.setArrangement(view_.arrangement));
        }
        return finish(json_.close('}'));
    }

  private:
    // The design board's twips under a point of the page; (-1, -1), where
    // nothing is, when the page shows no part of the board there or the
    // point is no point (boardPointAt refuses it).
    layout::Point pointAt(double x, double y) const
    {
        return layout::boardPointAt(view_, x, y).value_or(layout::Point{-1, -1});
    }

    const char* outcome(const Outcome& o)
    {
        write(o);
        return finish(json_);
    }

    // What an input did, for the page to show and say as it is; what is
    // empty is left out.
    void write(const Outcome& o, const std::function<void()>& more = {})
    {
        ended_ = ended_ || o.ended;
        json_.open('{').field("handled", o.handled);
        if (o.dragStarted) {
            json_.field("dragStarted", true);
        }
        if (!o.changed.empty()) {
            json_.key("changed").open('[');
            for (const Outcome::Change& c : o.changed) {
                const ControlState s = pageState(c.index, c.now);
                json_.open('{')
                    .field("index", static_cast<int>(c.index))
                    .field("visible", s.visible)
                    .field("enabled", s.enabled)
                    .field("top", static_cast<double>(s.top) / layout::kTwipsPerPixel)
                    .field("picture", s.picture)
                    .field("srcset", s.srcset)
                    .field("caption", s.caption)
                    .field("name", s.name)
                    .close('}');
            }
            json_.close(']');
        }
        for (const auto& [name, words] : {std::pair{"said", &o.said}, std::pair{"ring", &o.ring},
                                          std::pair{"after", &o.after}}) {
            if (!words->empty()) {
                json_.field(name, *words);
            }
        }
        json_.key("ringFrame");
        writeFrame(json_, o.ringFrame);
        json_.key("ghostFrame");
        writeFrame(json_, o.ghostFrame);
        json_.field("lifted", o.lifted)
            .field("liftedSlot", o.liftedSlot)
            .field("draggedSlot", o.draggedSlot);
        if (o.items) {
            json_.key("items").open('[');
            for (const BoardItem& item : *o.items) {
                json_.open('{').field("id", item.id).key("frame");
                writeFrame(json_, item.frame);
                json_.field("name", item.name).field("current", item.current).close('}');
            }
            json_.close(']');
        }
        if (!o.timers.empty()) {
            json_.key("timers").open('[');
            for (const Outcome::TimerSet& t : o.timers) {
                json_.open('{').field("timer", t.timer).field("interval", t.interval).close('}');
            }
            json_.close(']');
        }
        if (o.pointer) {
            // 0 plain, 1 can grab, 2 cannot grab, 3 will drop, 4 will not drop.
            json_.field("pointer", static_cast<int>(*o.pointer));
        }
        if (!o.focus.empty()) {
            json_.key("focus").open('[');
            for (const Outcome::FocusMove& m : o.focus) {
                json_.open('{')
                    .field("from", static_cast<int>(m.from) + 1)
                    .field("to", static_cast<int>(m.to) + 1)
                    .close('}');
            }
            json_.close(']');
        }
        if (more) {
            more();
        }
        json_.field("ended", o.ended).close('}');
    }

    const char* finish(Json& json)
    {
        out_ = json.take();
        return out_.c_str();
    }

    Session session_;
    layout::PageView view_;
    bool ended_ = false;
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
EMSCRIPTEN_KEEPALIVE const char* tv_start(Game* g)
{
    return g->start();
}
EMSCRIPTEN_KEEPALIVE const char* tv_press(Game* g, double x, double y)
{
    return g->press(x, y);
}
EMSCRIPTEN_KEEPALIVE const char* tv_move_by(Game* g, int dx, int dy)
{
    return g->moveBy(dx, dy);
}
EMSCRIPTEN_KEEPALIVE const char* tv_release(Game* g, double x, double y, int dx, int dy)
{
    return g->release(x, y, dx, dy);
}
EMSCRIPTEN_KEEPALIVE const char* tv_cancel_press(Game* g)
{
    return g->cancelPress();
}
EMSCRIPTEN_KEEPALIVE const char* tv_hover(Game* g, double x, double y)
{
    return g->hover(x, y);
}
EMSCRIPTEN_KEEPALIVE const char* tv_click(Game* g, int number)
{
    return g->click(number);
}
EMSCRIPTEN_KEEPALIVE const char* tv_tick(Game* g, int number)
{
    return g->tick(number);
}
EMSCRIPTEN_KEEPALIVE const char* tv_key(Game* g, int number, int repeat)
{
    return g->key(number, repeat != 0);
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
EMSCRIPTEN_KEEPALIVE const char* tv_activate(Game* g, int item)
{
    return g->activate(item);
}
EMSCRIPTEN_KEEPALIVE const char* tv_view(Game* g, double width, double height)
{
    return g->view(width, height);
}
}
