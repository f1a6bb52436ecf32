// SPDX-FileCopyrightText: 2026 The Tarvoline developers
// SPDX-License-Identifier: MIT
// The board's keys: a lift is the press a mouse makes on the box, a drop
// the release over a zone, Escape puts the box back. Each step says what it
// did in the words of names.h.
#include "ui/keyboard.h"

#include "ui/names.h"

namespace tarvoline {

using layout::ImageName;

std::string BoardKeys::Result::speech() const
{
    return said.empty() ? ring : ring.empty() ? said : said + ". " + ring;
}

BoardKeys::Result BoardKeys::focusIn()
{
    if (!(ring_.kind == Ring::Kind::Box && liftable(ring_.slot)) && !lifted_) {
        ringOnBox(firstBox());
    }
    return {.handled = true, .ring = describeRing()};
}

BoardKeys::Result BoardKeys::focusOut()
{
    return lifted_ ? putBack() : Result{};
}

BoardKeys::Result BoardKeys::key(BoardKey key)
{
    if (pointerCarries()) {
        return {.handled = true}; // the mouse is carrying a box
    }
    if (liftLost()) {
        refresh();
    }
    if (lifted_) {
        switch (key) {
        case BoardKey::Activate: return drop();
        case BoardKey::Escape: return putBack();
        case BoardKey::Home:
        case BoardKey::End: return {.handled = true};
        default: return moveAmongStops(key);
        }
    }
    switch (key) {
    case BoardKey::Next:
    case BoardKey::Previous: return {}; // leaves the board
    case BoardKey::Escape: return {};
    case BoardKey::Activate: return lift();
    default: return moveAmongBoxes(key);
    }
}

BoardKeys::Result BoardKeys::lift()
{
    if (ring_.kind != Ring::Kind::Box || !liftable(ring_.slot)) {
        ringOnBox(firstBox());
        if (ring_.kind == Ring::Kind::None) {
            return {.handled = true, .ring = describeRing()};
        }
    }
    return liftBox(ring_.slot);
}

BoardKeys::Result BoardKeys::liftBox(std::int16_t slot)
{
    if (lifted_) {
        putBack(); // one box lifted at a time: the first goes back
    }
    // The press a mouse makes on the box.
    form_.Image3_MouseDown(slot);
    return liftedNow();
}

BoardKeys::Result BoardKeys::liftedNow()
{
    if (!form_.dragging()) {
        return {.handled = true};
    }
    const std::int16_t slot = form_.draggedSlot;
    lifted_ = true;
    ring_ = {Ring::Kind::Back, slot, {}};
    return {.handled = true, .said = names::liftedFrom(slot)};
}

BoardKeys::Result BoardKeys::drop()
{
    if (ring_.kind == Ring::Kind::Back) {
        return putBack();
    }
    return dropOn(ring_.zone);
}

BoardKeys::Result BoardKeys::dropOn(ImageName zone)
{
    // The ring on the place tried: where a refused box stays lifted over it.
    ring_ = {Ring::Kind::Zone, form_.draggedSlot, zone};
    if (!form_.landingSlot(zone)) {
        // Where the mouse pointer would say no: the box stays lifted.
        return {.handled = true, .said = names::cannotDrop(zone)};
    }
    const std::int16_t origin = form_.draggedSlot;
    // The release a mouse makes over the zone.
    form_.dropOn(zone);
    lifted_ = false;
    std::string speech = names::droppedOn(form_, zone);
    // The ring stays where the player was taking boxes from: on the box
    // nearest the one just moved, in the same place while any is left there.
    ringOnBox(nearestBox(origin));
    return {.handled = true, .said = speech, .ring = describeRing()};
}

BoardKeys::Result BoardKeys::putBack()
{
    const std::int16_t slot = form_.draggedSlot;
    form_.cancelDrag();
    lifted_ = false;
    ringOnBox(liftable(slot) ? std::optional<std::int16_t>(slot) : nearestBox(slot));
    return {.handled = true, .said = names::putBack(slot)};
}

std::string BoardKeys::describeRing() const
{
    return names::ringPlace(form_, ring_);
}

std::string BoardKeys::itemName(const Ring& item) const
{
    return names::itemName(form_, item);
}

} // namespace tarvoline
