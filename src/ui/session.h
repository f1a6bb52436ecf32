// SPDX-FileCopyrightText: 2026 The Tarvoline developers
// SPDX-License-Identifier: MIT
// One game being played, behind one door for every input: a key, a press,
// a pointer's move and release, an activation of a board item, a click on
// a button, a tick of a timer. Each returns an Outcome that says all a front
// end needs to show and say: which controls changed, the words to say (the
// ring's place kept apart from the rest), where the ring and the
// see-through box are in the arrangement shown, and where the focus goes
// when a button goes grey under it, what each changed control now shows,
// the board's items, the timers set, the end. The desktop window and the web
// page show and say the Outcome as it is and read nothing else of the game:
// neither decides what a button says, nor looks into the words. No toolkit.
#pragma once

#include "ui/arrangement.h"
#include "ui/form.h"
#include "ui/keyboard.h"
#include "ui/layout.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tarvoline {

// What a front end shows of a control: shown, enabled (a button, an image),
// an image's top (twips, where the arrangement shown puts it; a control the
// arrangement shows nowhere keeps its design top) and picture, a caption (a
// button's, a shown label's: a hidden label's holds the game's secret
// counters) and the name a screen reader gives it.
struct ControlShown {
    bool visible = false;
    bool enabled = false;
    int top = 0;
    Asset picture = Asset::None;
    std::string caption;
    std::string name;
    friend bool operator==(const ControlShown&, const ControlShown&) = default;
};
// What a control of the game shows, its top where the design puts it.
ControlShown controlShown(const Form1& form, const layout::ControlRef& ref);

// One item of the board for a screen reader (a box, a drop zone, the lifted
// box's own place): what activating it means, an id that stays with it
// ("box-4", "zone-Image9", "back"), where it stands for a tap in its middle
// (twips of the arrangement shown), its name (the item the ring is on says
// where the ring is) and whether the ring is on it.
struct BoardItem {
    BoardKeys::Ring ring;
    std::string id;
    Frame frame;
    std::string name;
    bool current = false;
    friend bool operator==(const BoardItem&, const BoardItem&) = default;
};

struct Outcome {
    // The input was the board's (a key the board did not take is the front
    // end's: Tab away from the board, say).
    bool handled = false;
    // A drag of the box in draggedSlot began: the see-through box follows
    // the pointer.
    bool dragStarted = false;
    // The controls whose state changed (shown, enabled, top, picture,
    // caption or name), by their place in layout::kStacking, front to back,
    // each with its new state. The first outcome (start()) and a change of
    // arrangement list every control.
    struct Change {
        std::size_t index = 0;
        ControlShown now;
    };
    std::vector<Change> changed;
    // The words, in the order they are said: what the input did; where the
    // ring is now, when it moved; what followed (a result bubble's message,
    // said last). A front end whose screen reader says the ring's item by
    // itself (the focused item of a list) leaves out the ring's part.
    std::string said;
    std::string ring;
    std::string after;
    // Where things are now, in every outcome, whatever the input did:
    // where the ring is drawn and the lifted box's see-through copy is shown,
    // in twips of the arrangement shown (empty without), the lifted box, the
    // dragged box, the end.
    Frame ringFrame;
    Frame ghostFrame;
    bool lifted = false;
    // The lifted box's slot, -1 without one.
    int liftedSlot = -1;
    // The slot whose box a drag carries, -1 without a drag.
    int draggedSlot = -1;
    // The board's items, when they changed (the first outcome always has
    // them); activate() takes an item by its place in this list.
    std::optional<std::vector<BoardItem>> items;
    // Each time the game set a timer's interval, in order: the timer's clock
    // starts again (even at the same interval), 0 stops it.
    struct TimerSet {
        int timer = 0; // 1 or 2
        int interval = 0;
    };
    std::vector<TimerSet> timers;
    // What the pointer shows where it is (hover(), press(), release()).
    std::optional<Form1::Pointer> pointer;
    // A button that stopped taking clicks hands the keyboard's focus, if it
    // had it, to the next button that takes it now, in the tab order.
    struct FocusMove {
        layout::ButtonName from;
        layout::ButtonName to;
    };
    std::vector<FocusMove> focus;
    // Exit: the game is over, and nothing more comes in.
    bool ended = false;

    // What the input did and the ring's place, as one sentence (for a front
    // end that says them together); every word, with the bubble's last.
    std::string step() const;
    std::string speech() const;
    // Whether the control at this place in layout::kStacking changed.
    const ControlShown* change(std::size_t index) const;
};

class Session {
  public:
    Session();
    // For tests: a game whose board is set up by `prepare` before the
    // session first looks at it (boxes placed, a phase, a score).
    explicit Session(const std::function<void(Form1&)>& prepare);
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // For tests, to check what the outcomes say against the game itself.
    const Form1& form() const { return form_; }
    const BoardKeys& keys() const { return keys_; }

    // ---- Input ----------------------------------------------------------------
    // The first outcome: every control, the board's items and both timers.
    Outcome start();
    // A key. On the board (between focusIn and boardLeft) every board key;
    // elsewhere only Escape, which puts a lifted box back (a tap lifts a box
    // without the focus). A held Space, Enter or Escape (repeat) does
    // nothing again: it is taken and swallowed.
    Outcome key(BoardKey key, bool repeat = false);
    // The board has taken the keyboard's focus.
    Outcome focusIn();
    // A lifted box goes back, and says so: the window gone or turned.
    Outcome focusOut();
    // The board lost the keyboard's focus: a lifted box goes back without a
    // word (the screen reader is telling where the focus went).
    Outcome boardLeft();
    // The pointer (twips of the design board; see BoardKeys). One press at
    // a time: a press while another is held does nothing. A release comes
    // with how far it is from its press (pixels of the screen), so that a
    // release far from the press with no move between is a drag all the
    // same.
    Outcome press(int x, int y);
    Outcome moveBy(int dx, int dy);
    Outcome release(int x, int y, int dx, int dy);
    Outcome cancelPress();
    // The pointer over a point of the board, no button held: what a press
    // there would do (pointer).
    Outcome hover(int x, int y);
    // A screen reader or voice control activates an item of the board: by
    // its place in the latest items, or by what it is.
    Outcome activate(std::size_t item);
    Outcome activate(const BoardKeys::Ring& item);
    // A click on a button: a lifted box goes back first, then the button does
    // what it does, and its words are said (a weighing's result, what New
    // attempt did).
    Outcome click(layout::ButtonName button);
    // A tick of Timer1 or Timer2 (1 or 2).
    Outcome tick(int timer);
    // What changed since the last outcome, with nothing done.
    Outcome refresh();

    // ---- The board on the screen ------------------------------------------------
    // The board is shown in another arrangement (an index of
    // layout::kArrangements): a press under way ends, a lifted box goes back
    // (and says so), the keys' Left and Right follow the new arrangement,
    // and the answer has every control where it now stands. The same
    // arrangement again, or any after Exit, answers nothing.
    Outcome setArrangement(std::size_t index);
    std::size_t arrangement() const { return arrangement_; }

  private:
    Outcome finish(const BoardKeys::Result& result, bool all = false);
    // An outcome of an input that changed nothing: only where things are.
    Outcome nothing() const;
    // Where the ring, the lifted box, a drag and the game are now.
    void where(Outcome& out) const;
    // Where a rectangle of the board is shown in the arrangement; empty
    // stays empty.
    Frame shown(const Frame& board) const;
    ControlShown shownNow(std::size_t index) const;
    std::vector<BoardItem> boardItems() const;
    void listenToTimers();

    Form1 form_;
    BoardKeys keys_{form_};
    std::size_t arrangement_ = 0;
    // What each control showed at the last outcome, and the board's items.
    std::vector<ControlShown> shown_;
    std::vector<BoardItem> items_;
    bool started_ = false;
    // The timers' sets since the last outcome.
    std::vector<Outcome::TimerSet> timerSets_;
    // Between focusIn and boardLeft: the ring moving by itself (off a box
    // that can no longer be taken) is said.
    bool boardFocused_ = false;
};

} // namespace tarvoline
