// SPDX-FileCopyrightText: 2026 The Tarvoline developers
// SPDX-License-Identifier: MIT
// One game being played, behind one door for every input: a key, a press,
// a pointer's move and release, an activation of a board item, a click on
// a button, a tick of a timer. Each returns an Outcome that says all a front
// end needs to show and say: which controls changed, the words to say (the
// ring's place kept apart from the rest), where the ring and the
// see-through box are in the arrangement shown, and where the focus goes
// when a button goes grey under it. The desktop window and the web page
// both show and say the Outcome as it is: neither decides what a button
// says, nor looks into the words. No toolkit.
#pragma once

#include "ui/arrangement.h"
#include "ui/form.h"
#include "ui/keyboard.h"
#include "ui/layout.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tarvoline {

// What a front end shows of a control: shown, enabled (a button, an image),
// an image's top (twips of the design board) and picture, a caption (a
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
ControlShown controlShown(const Form1& form, const layout::ControlRef& ref);

struct Outcome {
    // The input was the board's (a key the board did not take is the front
    // end's: Tab away from the board, say).
    bool handled = false;
    // A drag of the box in draggedSlot began: the see-through box follows
    // the pointer.
    bool dragStarted = false;
    // The controls whose state changed (shown, enabled, top, picture,
    // caption or name), by their place in layout::kStacking, front to back.
    std::vector<std::size_t> changed;
    // The words, in the order they are said: what the input did; where the
    // ring is now, when it moved; what followed (a result bubble's message,
    // said last). A front end whose screen reader says the ring's item by
    // itself (the focused item of a list) leaves out the ring's part.
    std::string said;
    std::string ring;
    std::string after;
    // Where the ring is drawn and the lifted box's see-through copy is shown,
    // in twips of the arrangement shown; empty without.
    Frame ringFrame;
    Frame ghostFrame;
    bool lifted = false;
    // A button that stopped taking clicks hands the keyboard's focus, if it
    // had it, to the next button that takes it now, in the tab order.
    struct FocusMove {
        layout::ButtonName from;
        layout::ButtonName to;
    };
    std::vector<FocusMove> focus;
    bool ended = false;

    // What the input did and the ring's place, as one sentence (for a front
    // end that says them together); every word, with the bubble's last.
    std::string step() const;
    std::string speech() const;
};

class Session {
  public:
    Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    Form1& form() { return form_; }
    const Form1& form() const { return form_; }
    const BoardKeys& keys() const { return keys_; }

    // ---- Input ----------------------------------------------------------------
    Outcome key(BoardKey key);
    // The board has taken the keyboard's focus.
    Outcome focusIn();
    // A lifted box goes back, and says so: Escape away from the board, the
    // window gone or turned.
    Outcome focusOut();
    // The board lost the keyboard's focus: a lifted box goes back without a
    // word (the screen reader is telling where the focus went).
    Outcome boardLeft();
    // The pointer (twips of the design board; see BoardKeys).
    Outcome press(int x, int y);
    Outcome moveBy(int dx, int dy);
    Outcome release(int x, int y);
    Outcome cancelPress();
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
    // The arrangement the board is shown in (an index of layout::kArrangements):
    // the keys' Left and Right follow it, and the outcome's frames are in it.
    void setArrangement(std::size_t index);
    std::size_t arrangement() const { return arrangement_; }
    // Where a rectangle of the board is shown in that arrangement; empty
    // stays empty.
    Frame shown(const Frame& board) const;

  private:
    Outcome finish(const BoardKeys::Result& result);

    Form1 form_;
    BoardKeys keys_{form_};
    std::size_t arrangement_ = 0;
    // What each control showed at the last outcome.
    std::vector<ControlShown> shown_;
    // Between focusIn and boardLeft: the ring moving by itself (off a box
    // that can no longer be taken) is said.
    bool boardFocused_ = false;
};

} // namespace tarvoline
