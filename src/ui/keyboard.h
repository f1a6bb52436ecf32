// SPDX-FileCopyrightText: 2026 The Tarvoline developers
// SPDX-License-Identifier: MIT
// Playing the board without dragging: with the keyboard alone, or with taps
// (a tap on a box lifts it, a tap on a place puts it there), or through a
// screen reader's or voice control's activation of the board's items. The
// board is one stop of the window's tab chain; on it a ring shows one box,
// and the keys move the ring, lift the box, carry it from one drop zone to
// the next and drop it. A lift is the press a mouse makes on the box
// (Image3_MouseDown) and a drop is the release over a zone (the zone's drop
// handler), so the game cannot tell a keyboard or tap move from a mouse
// drag. Every step is described in Arabic for a screen reader. No toolkit:
// the desktop window and the web page both use it, and pass every press and
// release of the pointer through it.
#pragma once

#include "ui/arrangement.h"
#include "ui/form.h"
#include "ui/layout.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tarvoline {

enum class BoardKey : std::uint8_t {
    Up,
    Down,
    Left,     // the arrow pointing left on screen, whatever the writing direction
    Right,    // the arrow pointing right on screen
    Next,     // Tab
    Previous, // Shift+Tab
    Home,
    End,
    Activate, // Space or Enter
    Escape,
};

class BoardKeys {
  public:
    explicit BoardKeys(Form1& form) : form_(form) {}

    // The lifted box visits the drop zones with Tab or the up and down
    // arrows in the order of layout::kDropZones; after the last comes the
    // box's own place.
    static constexpr const auto& kStops = layout::kDropZones;

    // Where the ring is: on a box, or, while a box is lifted, on the zone it
    // would be dropped into, or on the box's own place ("back where it was").
    struct Ring {
        enum class Kind : std::uint8_t { None, Box, Zone, Back };
        Kind kind = Kind::None;
        std::int16_t slot = -1;                             // Box, Back: the slot
        layout::ImageName zone = layout::ImageName::Image4; // Zone: the drop zone
        friend bool operator==(const Ring&, const Ring&) = default;
    };

    // The outcome of a key, for the front end: whether the board used it
    // (Tab or Shift+Tab without a lifted box leaves the board, and the front
    // end moves the focus on), and what a screen reader says now, in two
    // parts: what the step did, and where the ring is now when it moved
    // (both empty when nothing changed). A front end that shows the ring's
    // place as the focused item of a list lets that item say the second
    // part.
    struct Result {
        bool handled = false;
        std::string said{};
        std::string ring{};
        // A press or a pointer move: a drag of the box in draggedSlot began,
        // and the see-through box now follows the pointer.
        bool dragStarted = false;

        // Both parts, as one sentence.
        std::string speech() const;
    };

    // The farthest a press may move, in pixels of the screen (CSS pixels on
    // the page), and still be a tap rather than a drag.
    static constexpr int kTapSlop = 10;

    // The board has received the keyboard focus: the ring comes to the box it
    // was on when that box can still be lifted, otherwise to the first box a
    // press could take, in reading order (right to left, top to bottom).
    Result focusIn();
    // The board has lost the focus, or the window has, or it turned, or a
    // button was pressed, or Escape away from the board: a lifted box goes
    // back (and says so).
    Result focusOut();

    Result key(BoardKey key);

    // ---- The pointer: drags and taps --------------------------------------
    // A press of the mouse, a pen or a finger at a point of the board
    // (twips). With nothing lifted it is the mouse press it always was: on a
    // box a press can take, a drag of that box begins (dragStarted). While a
    // box is lifted the press waits: a tap decides, or a move makes it a drag.
    Result press(int x, int y);
    // The pointer has moved this far from where it pressed (pixels of the
    // screen). Past kTapSlop the press is a drag; a press that waited while a
    // box was lifted puts that box back and takes the box under it
    // (dragStarted when it took one).
    Result moveBy(int dx, int dy);
    // The press ends at a point of the board (twips). After a drag it is the
    // release that drops the box. After a tap: on a box, it lifts it as Space
    // does; while a box is lifted, on a drop zone (its boxes included) the
    // box is dropped there as a release over the zone would drop it, or kept
    // lifted where it cannot go; on another box that can be lifted, that box
    // is lifted instead; on the lifted box itself or on empty board the box
    // goes back.
    Result release(int x, int y);
    // The pointer was taken away before it was released: a drag ends without
    // a drop; a box lifted by a tap stays lifted.
    void cancelPress();
    bool pressing() const { return gesture_.active; }

    // A screen reader or voice control activates one of the board's items
    // (itemName): a box is lifted (the lifted box itself goes back), a place
    // takes the lifted box, the lifted box's own place puts it back.
    Result activate(const Ring& item);

    // How the board is shown: Left and Right go to what stands on that side
    // of the screen in this arrangement (the design board's until set). The
    // arrangement is kept as a copy, so a passing one will do; its panels
    // and placements must outlive the model, as the tables in
    // arrangement.h do.
    void setArrangement(const layout::Arrangement& arrangement) { arrangement_ = arrangement; }

    // After a click or a timer tick changed the board: the ring leaves boxes
    // that can no longer be lifted, and a lift whose drag the mouse or the
    // game ended is forgotten. Returns what to say when the ring moved.
    Result refresh();

    Ring ring() const { return ring_; }
    bool lifted() const { return lifted_; }
    // The lifted box's slot (valid while lifted()).
    std::int16_t liftedSlot() const { return form_.draggedSlot; }

    // What a screen reader says for the ring where it is now.
    std::string describeRing() const;
    // What a place the ring can stand on is called away from the ring: a box
    // and its place, a drop zone with the boxes in it (the answer slot by its
    // name alone), the lifted box's own place.
    std::string itemName(const Ring& item) const;

    // Where an item of the board stands for a screen reader's or a voice
    // control's activation, which may arrive as a tap in its middle: the part
    // of a box that no box in front of it covers, the part of a place above
    // the boxes lying there. A tap in its middle does what activating the
    // item does. Twips, client coordinates; empty for a box hidden whole.
    Frame itemFrame(const Ring& item) const;

    // The rectangle the ring is drawn around: the box's slot, the zone, or
    // the lifted box's own slot. Twips, client coordinates; empty without a
    // ring.
    Frame ringFrame() const;
    // While a box is lifted, where its see-through copy is shown: at the slot
    // a drop would move it to, in the middle of a zone that has no room, or
    // over its own slot.
    Frame ghostFrame() const;

  private:
    Result moveAmongBoxes(BoardKey key);
    Result moveAmongStops(BoardKey key);
    Result lift();
    Result drop();
    Result dropOn(layout::ImageName zone);
    Result putBack();
    // Presses the box in a slot and lifts it (a lifted box goes back first).
    Result liftBox(std::int16_t slot);
    // The box in draggedSlot, held since a press, is now lifted.
    Result liftedNow();
    Result tapWhileLifted(int x, int y);
    // The drop zone whose rectangle holds a point, the boxes on it included.
    std::optional<layout::ImageName> placeAt(int x, int y) const;
    // The mouse (or a finger) is dragging a box: no box is lifted, and the
    // game holds the box in draggedSlot for the pointer.
    bool pointerCarries() const { return form_.dragging() && !lifted_; }
    // A box was lifted, and the game has let go of it since (a click, the
    // window lost): it is lifted no more.
    bool liftLost() const { return lifted_ && !form_.dragging(); }
    // A box a press could take: shown, and its slot takes presses.
    bool liftable(std::int16_t slot) const;
    // The boxes a press could take, in reading order.
    std::vector<std::int16_t> liftableBoxes() const;
    std::optional<std::int16_t> firstBox() const;
    std::optional<std::int16_t> nearestBox(std::int16_t slot) const;
    void ringOnBox(std::optional<std::int16_t> slot);
    // A rectangle of the board where the screen shows it; empty where the
    // screen does not show it.
    Frame onScreen(const Frame& board) const { return layout::shownFrame(arrangement_, board); }

    Form1& form_;
    Ring ring_;
    // A box is lifted (by a key, a tap or an activation): the game holds it
    // as a drag of the box in draggedSlot that no pointer carries.
    bool lifted_ = false;
    // A press of the pointer, from the press to its release.
    struct Gesture {
        enum class Holds : std::uint8_t {
            Nothing,  // no press, or one that took nothing: it does nothing more
            Box,      // the press took the box in draggedSlot, as a mouse press does
            Decision, // pressed while a box was lifted: a tap or a move decides
        };
        bool active = false;
        Holds holds = Holds::Nothing;
        int x = 0, y = 0;   // where it pressed, twips
        bool moved = false; // moved past kTapSlop: a drag, not a tap
    };
    Gesture gesture_;
    layout::Arrangement arrangement_ = layout::kArrangements[0];
};

} // namespace tarvoline
