// SPDX-FileCopyrightText: 2026 The Tarvoline developers
// SPDX-License-Identifier: MIT
// What a press of the pointer is: with nothing lifted, the mouse press it
// always was (a drag, or a tap that lifts the box); while a box is lifted, a
// press that waits for its release (a tap: a drop on a place, another box
// lifted, the box put back) or its first move past a tap's reach (a drag).
// And a screen reader's activation of one of the board's items.
#include "ui/keyboard.h"

#include "ui/names.h"

#include <cstdint>

namespace tarvoline {

using layout::ImageName;

BoardKeys::Result BoardKeys::press(int x, int y)
{
    if (gesture_.active) {
        return {}; // one press at a time: a second finger or button starts nothing
    }
    if (pointerCarries()) {
        return {}; // a drag is already under way
    }
    if (lifted_) {
        // What this press is waits for its release or its first move.
        gesture_ = {true, Gesture::Holds::Decision, x, y, false};
        return {.handled = true};
    }
    if (!form_.pressAt(x, y)) {
        return {}; // nothing there to lift: a tap there does nothing
    }
    gesture_ = {true, Gesture::Holds::Box, x, y, false};
    return {.handled = true, .dragStarted = true};
}

BoardKeys::Result BoardKeys::moveBy(int dx, int dy)
{
    if (!gesture_.active || gesture_.moved ||
        static_cast<std::int64_t>(dx) * dx + static_cast<std::int64_t>(dy) * dy <=
            static_cast<std::int64_t>(kTapSlop) * kTapSlop) {
        return {};
    }
    gesture_.moved = true;
    if (gesture_.holds != Gesture::Holds::Decision) {
        return {};
    }
    // A drag while a box is lifted: that lift ends first, then the press
    // takes what lies under it, as it would have with nothing lifted.
    Result back = lifted_ ? putBack() : Result{};
    const bool took = form_.pressAt(gesture_.x, gesture_.y);
    gesture_.holds = took ? Gesture::Holds::Box : Gesture::Holds::Nothing;
    back.handled = true;
    back.dragStarted = took;
    return back;
}

BoardKeys::Result BoardKeys::release(int x, int y)
{
    if (!gesture_.active) {
        return {};
    }
    const Gesture g = gesture_;
    gesture_ = {};
    if (g.holds == Gesture::Holds::Decision) {
        // A tap while a box is lifted (a move would have decided already).
        return lifted_ ? tapWhileLifted(g.x, g.y) : Result{};
    }
    // The box the press took, unless the game has let go of it since.
    const bool holding = g.holds == Gesture::Holds::Box && form_.dragging();
    if (g.moved) {
        if (!holding) {
            return {};
        }
        // The end of a drag: the release drops the box where it is.
        form_.releaseAt(x, y);
        return {.handled = true};
    }
    if (!holding) {
        return {}; // a tap where no press takes a box does nothing
    }
    // A tap on a box: the press took it; now it is lifted, as with Space.
    return liftedNow();
}

void BoardKeys::cancelPress()
{
    const Gesture g = gesture_;
    gesture_ = {};
    if (g.holds == Gesture::Holds::Box && !lifted_ && form_.dragging()) {
        form_.cancelDrag();
    }
}

std::optional<ImageName> BoardKeys::placeAt(int x, int y) const
{
    for (const ImageName zone : layout::kDropZones) {
        const Image& img = form_.image(layout::image(zone));
        if (img.visible && img.frame().contains(x, y)) {
            return zone;
        }
    }
    return std::nullopt;
}

BoardKeys::Result BoardKeys::tapWhileLifted(int x, int y)
{
    const std::optional<std::int16_t> box = form_.boxSlotAt(x, y);
    if (box == form_.draggedSlot) {
        return putBack(); // the lifted box itself
    }
    if (const auto zone = placeAt(x, y)) {
        // Anywhere on a place, its boxes included: the box is dropped there.
        return dropOn(*zone);
    }
    if (box) {
        if (!liftable(*box)) {
            return {}; // a box no press takes: nothing happens
        }
        return liftBox(*box); // another box: it is lifted instead
    }
    return putBack(); // empty board
}

BoardKeys::Result BoardKeys::activate(const Ring& item)
{
    if (pointerCarries()) {
        return {.handled = true}; // the pointer is carrying a box
    }
    if (liftLost()) {
        refresh();
    }
    gesture_ = {};
    switch (item.kind) {
    case Ring::Kind::Box: {
        if (lifted_ && item.slot == form_.draggedSlot) {
            return putBack();
        }
        if (item.slot < 0 || item.slot >= layout::kSlotCount || !liftable(item.slot)) {
            return {.handled = true}; // no press takes it: nothing happens
        }
        return liftBox(item.slot);
    }
    case Ring::Kind::Zone:
        if (!lifted_) {
            return {.handled = true};
        }
        return dropOn(item.zone);
    case Ring::Kind::Back: return lifted_ ? putBack() : Result{.handled = true};
    case Ring::Kind::None: break;
    }
    return {.handled = true};
}

} // namespace tarvoline
