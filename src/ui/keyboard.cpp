// SPDX-FileCopyrightText: 2026 The Tarvoline developers
// SPDX-License-Identifier: MIT
#include "ui/keyboard.h"

#include "ui/names.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

namespace tarvoline {

using layout::ImageName;

namespace {

const layout::Zone& zoneOfSlot(int slot)
{
    for (const layout::Zone& zone : layout::kSlotZones) {
        if (slot >= zone.first && slot <= zone.last) {
            return zone;
        }
    }
    return layout::kTrashZone;
}

int centreX(const Frame& f)
{
    return f.left + f.width / 2;
}

Frame frameOf(const Image& img)
{
    return {img.left, static_cast<int>(img.top), img.width, img.height};
}

int boxesIn(const Form1& form, const layout::Zone& zone)
{
    int n = 0;
    for (int i = zone.first; i <= zone.last; ++i) {
        n += form.Image3.at(static_cast<std::size_t>(i)).visible ? 1 : 0;
    }
    return n;
}

const layout::Zone& zoneOfDrop(ImageName zone)
{
    switch (zone) {
    case ImageName::Image4: return layout::kLeftPanZone;
    case ImageName::Image5: return layout::kRightPanZone;
    case ImageName::Image9: return layout::kAnswerZone;
    default: return layout::kTrashZone;
    }
}

// How many boxes lie in a place, said of that place ("فارغة", "فيها ٣ علب");
// the answer slot holds one box at most and is spoken of as a place.
std::string contents(const Form1& form, const layout::Zone& zone)
{
    const int n = boxesIn(form, zone);
    if (zone.first == layout::kAnswerZone.first) {
        return n == 0 ? "فارغ" : "فيه علبة";
    }
    return names::boxCount(n);
}

} // namespace

bool BoardKeys::liftable(std::int16_t slot) const
{
    const Image& img = form_.Image3.at(static_cast<std::size_t>(slot));
    return img.visible && form_.takesPress(slot);
}

std::vector<std::int16_t> BoardKeys::liftableBoxes() const
{
    // Reading order: the places from right to left, in each the boxes from
    // the top down.
    std::vector<std::int16_t> boxes;
    for (std::int16_t i = 0; i < layout::kSlotCount; ++i) {
        if (liftable(i)) {
            boxes.push_back(i);
        }
    }
    std::sort(boxes.begin(), boxes.end(), [this](std::int16_t a, std::int16_t b) {
        const Image& ia = form_.Image3.at(static_cast<std::size_t>(a));
        const Image& ib = form_.Image3.at(static_cast<std::size_t>(b));
        if (ia.left != ib.left) {
            return ia.left > ib.left;
        }
        if (ia.top != ib.top) {
            return ia.top < ib.top;
        }
        return a > b;
    });
    return boxes;
}

std::optional<std::int16_t> BoardKeys::firstBox() const
{
    const auto boxes = liftableBoxes();
    if (boxes.empty()) {
        return std::nullopt;
    }
    return boxes.front();
}

std::optional<std::int16_t> BoardKeys::nearestBox(std::int16_t slot) const
{
    // The liftable box closest to where a slot stands: in its own column
    // first, then anywhere.
    const Image& from = form_.Image3.at(static_cast<std::size_t>(slot));
    std::optional<std::int16_t> best;
    long bestDistance = 0;
    for (const std::int16_t box : liftableBoxes()) {
        const Image& img = form_.Image3.at(static_cast<std::size_t>(box));
        const long dx = std::labs(static_cast<long>(img.left - from.left));
        const long dy = std::labs(static_cast<long>(img.top - from.top));
        const long distance = dx * 100 + dy;
        if (!best || distance < bestDistance) {
            best = box;
            bestDistance = distance;
        }
    }
    return best;
}

void BoardKeys::ringOnBox(std::optional<std::int16_t> slot)
{
    ring_ = slot ? Ring{Ring::Kind::Box, *slot, {}} : Ring{};
}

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

BoardKeys::Result BoardKeys::refresh()
{
    if (lifted_ && !form_.dragging()) {
        // The drag was ended elsewhere; the box never left its slot.
        lifted_ = false;
        ring_ = {Ring::Kind::Box, form_.draggedSlot, {}};
    }
    if (lifted_ || (ring_.kind == Ring::Kind::None && !firstBox())) {
        return {};
    }
    if (ring_.kind == Ring::Kind::Box && liftable(ring_.slot)) {
        return {};
    }
    const Ring before = ring_;
    ringOnBox(ring_.kind == Ring::Kind::Box ? nearestBox(ring_.slot) : firstBox());
    if (ring_ == before) {
        return {};
    }
    return {.handled = true, .ring = describeRing()};
}

BoardKeys::Result BoardKeys::key(BoardKey key)
{
    if (form_.dragging() && !lifted_) {
        return {.handled = true}; // the mouse is carrying a box
    }
    if (lifted_ && !form_.dragging()) {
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

BoardKeys::Result BoardKeys::moveAmongBoxes(BoardKey key)
{
    const auto boxes = liftableBoxes();
    if (boxes.empty()) {
        ring_ = {};
        return {.handled = true, .ring = describeRing()};
    }
    if (ring_.kind != Ring::Kind::Box || !liftable(ring_.slot)) {
        ringOnBox(boxes.front());
        return {.handled = true, .ring = describeRing()};
    }
    const Image& here = form_.Image3.at(static_cast<std::size_t>(ring_.slot));
    std::optional<std::int16_t> next;
    switch (key) {
    case BoardKey::Home: next = boxes.front(); break;
    case BoardKey::End: next = boxes.back(); break;
    case BoardKey::Up:
    case BoardKey::Down: {
        // The neighbour in the same column, above or below.
        const auto at = std::find(boxes.begin(), boxes.end(), ring_.slot);
        if (key == BoardKey::Up && at != boxes.begin()) {
            const auto prev = *(at - 1);
            if (form_.Image3.at(static_cast<std::size_t>(prev)).left == here.left) {
                next = prev;
            }
        }
        if (key == BoardKey::Down && at + 1 != boxes.end()) {
            const auto after = *(at + 1);
            if (form_.Image3.at(static_cast<std::size_t>(after)).left == here.left) {
                next = after;
            }
        }
        break;
    }
    case BoardKey::Left:
    case BoardKey::Right: {
        // The nearest column on that side of the screen, at the nearest
        // height in it, as the screen shows the board; never to a box the
        // screen does not show.
        const Frame at = onScreen(frameOf(here));
        std::optional<int> column;
        for (const std::int16_t box : boxes) {
            const Frame f = onScreen(frameOf(form_.Image3.at(static_cast<std::size_t>(box))));
            const bool side = key == BoardKey::Left ? f.left < at.left : f.left > at.left;
            if (layout::shows(f) && side &&
                (!column || std::abs(f.left - at.left) < std::abs(*column - at.left))) {
                column = f.left;
            }
        }
        if (column && layout::shows(at)) {
            int bestDy = 0;
            for (const std::int16_t box : boxes) {
                const Frame f = onScreen(frameOf(form_.Image3.at(static_cast<std::size_t>(box))));
                const int dy = std::abs(f.top - at.top);
                if (layout::shows(f) && f.left == *column && (!next || dy < bestDy)) {
                    next = box;
                    bestDy = dy;
                }
            }
        }
        break;
    }
    default: break;
    }
    if (!next) {
        return {.handled = true,
                .said = names::nothingFurther(false)}; // at the edge: the ring stays
    }
    ringOnBox(next);
    return {.handled = true, .ring = describeRing()};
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
    return {.handled = true, .said = "رفعت العلبة من " + names::placeOfSlot(slot)};
}

BoardKeys::Result BoardKeys::moveAmongStops(BoardKey key)
{
    const std::int16_t origin = form_.draggedSlot;
    // The stops in their cycle: the four zones, then back where it was.
    int at = static_cast<int>(kStops.size());
    if (ring_.kind == Ring::Kind::Zone) {
        at = static_cast<int>(std::find(kStops.begin(), kStops.end(), ring_.zone) - kStops.begin());
    }
    const int count = static_cast<int>(kStops.size()) + 1;
    switch (key) {
    case BoardKey::Next:
    case BoardKey::Down: at = (at + 1) % count; break;
    case BoardKey::Previous:
    case BoardKey::Up: at = (at + count - 1) % count; break;
    case BoardKey::Left:
    case BoardKey::Right: {
        // The zone next to this one on the screen, on that side: in the
        // same row (beside it, from top to bottom) where one is, else the
        // nearest across, whatever its height.
        const Frame here = onScreen(ringFrame());
        const int x = centreX(here);
        const auto sameRow = [&here](const Frame& f) {
            return f.top < here.top + here.height && here.top < f.top + f.height;
        };
        std::optional<int> best;
        int bestDistance = 0;
        bool bestInRow = false;
        for (int i = 0; i < static_cast<int>(kStops.size()) && layout::shows(here); ++i) {
            const ImageName zone = kStops.at(static_cast<std::size_t>(i));
            const Frame f = onScreen(frameOf(form_.image(layout::image(zone))));
            const int cx = centreX(f);
            const bool side = key == BoardKey::Left ? cx < x : cx > x;
            if (!layout::shows(f) || !side) {
                continue;
            }
            const bool inRow = sameRow(f);
            if (!best || (inRow && !bestInRow) ||
                (inRow == bestInRow && std::abs(cx - x) < bestDistance)) {
                best = i;
                bestDistance = std::abs(cx - x);
                bestInRow = inRow;
            }
        }
        if (!best) {
            return {.handled = true,
                    .said = names::nothingFurther(true)}; // no zone further that way
        }
        at = *best;
        break;
    }
    default: return {.handled = true};
    }
    if (at == static_cast<int>(kStops.size())) {
        ring_ = {Ring::Kind::Back, origin, {}};
    } else {
        ring_ = {Ring::Kind::Zone, origin, kStops.at(static_cast<std::size_t>(at))};
    }
    return {.handled = true, .ring = describeRing()};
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
    const layout::Zone& place = zoneOfDrop(zone);
    if (!form_.landingSlot(zone)) {
        // Where the mouse pointer would say no: the box stays lifted.
        return {.handled = true,
                .said = "لا يمكن وضع العلبة هنا: " + names::placeOfZone(zone) + " " +
                        (place.first == layout::kAnswerZone.first ? "مشغول" : "ممتلئة")};
    }
    const std::int16_t origin = form_.draggedSlot;
    // The release a mouse makes over the zone.
    form_.dropOn(zone);
    lifted_ = false;
    std::string speech = "وضعت العلبة في " + names::placeOfZone(zone);
    if (place.first != layout::kAnswerZone.first) {
        speech += "، " + contents(form_, place);
    }
    // The ring stays where the player was taking boxes from: on the box
    // nearest the one just moved, in the same place while any is left there.
    ringOnBox(nearestBox(origin));
    return {.handled = true, .said = speech, .ring = describeRing()};
}

// ---- The pointer ------------------------------------------------------------------

BoardKeys::Result BoardKeys::press(int x, int y)
{
    if (gesture_.active) {
        return {}; // one press at a time: a second finger or button starts nothing
    }
    if (form_.dragging() && !lifted_) {
        return {}; // a drag is already under way
    }
    gesture_ = {true, x, y, lifted_, false, false};
    if (lifted_) {
        // What this press is waits for its release or its first move.
        return {.handled = true};
    }
    if (!form_.pressAt(x, y)) {
        gesture_ = {}; // nothing there to lift: a tap there does nothing
        return {};
    }
    gesture_.dragging = true;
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
    if (!gesture_.waited) {
        return {};
    }
    // A drag while a box is lifted: that lift ends first, then the press
    // takes what lies under it, as it would have with nothing lifted.
    Result back = lifted_ ? putBack() : Result{};
    gesture_.waited = false;
    gesture_.dragging = form_.pressAt(gesture_.x, gesture_.y);
    back.handled = true;
    back.dragStarted = gesture_.dragging;
    return back;
}

BoardKeys::Result BoardKeys::release(int x, int y)
{
    if (!gesture_.active) {
        return {};
    }
    const Gesture g = gesture_;
    gesture_ = {};
    if (g.moved) {
        if (!g.dragging || !form_.dragging()) {
            return {};
        }
        // The end of a drag: the release drops the box where it is.
        form_.releaseAt(x, y);
        return {.handled = true};
    }
    if (g.waited) {
        return lifted_ ? tapWhileLifted(g.x, g.y) : Result{};
    }
    if (!g.dragging || !form_.dragging()) {
        return {}; // a tap where no press takes a box does nothing
    }
    // A tap on a box: the press took it; now it is lifted, as with Space.
    return liftedNow();
}

void BoardKeys::cancelPress()
{
    const Gesture g = gesture_;
    gesture_ = {};
    if (g.dragging && !lifted_ && form_.dragging()) {
        form_.cancelDrag();
    }
}

std::optional<ImageName> BoardKeys::placeAt(int x, int y) const
{
    for (const ImageName zone : kStops) {
        const Image& img = form_.image(layout::image(zone));
        if (img.visible && frameOf(img).contains(x, y)) {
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
    if (form_.dragging() && !lifted_) {
        return {.handled = true}; // the pointer is carrying a box
    }
    if (lifted_ && !form_.dragging()) {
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

BoardKeys::Result BoardKeys::putBack()
{
    const std::int16_t slot = form_.draggedSlot;
    form_.cancelDrag();
    lifted_ = false;
    ringOnBox(liftable(slot) ? std::optional<std::int16_t>(slot) : nearestBox(slot));
    return {.handled = true, .said = "أعيدت العلبة إلى مكانها في " + names::placeOfSlot(slot)};
}

std::string BoardKeys::describeRing() const
{
    switch (ring_.kind) {
    case Ring::Kind::None: return "لا علبة يمكن رفعها";
    case Ring::Kind::Box: {
        const layout::Zone& zone = zoneOfSlot(ring_.slot);
        std::string text = "علبة في " + names::placeOfSlot(ring_.slot);
        if (zone.first != zone.last) {
            // Counted from the top down, among the boxes lying there.
            const Image& here = form_.Image3.at(static_cast<std::size_t>(ring_.slot));
            int position = 1;
            for (int i = zone.first; i <= zone.last; ++i) {
                const Image& img = form_.Image3.at(static_cast<std::size_t>(i));
                if (img.visible && i != ring_.slot &&
                    (img.top < here.top || (img.top == here.top && i > ring_.slot))) {
                    ++position;
                }
            }
            text += "، " + names::arabicDigits(position) + " من " +
                    names::arabicDigits(boxesIn(form_, zone));
        }
        return text;
    }
    case Ring::Kind::Zone: {
        const layout::Zone& place = zoneOfDrop(ring_.zone);
        std::string text = "فوق " + names::placeOfZone(ring_.zone) + "، " + contents(form_, place);
        if (!form_.landingSlot(ring_.zone) && place.first != layout::kAnswerZone.first) {
            text += "، ممتلئة";
        }
        return text;
    }
    case Ring::Kind::Back: return "في مكانها الأول في " + names::placeOfSlot(ring_.slot);
    }
    return {};
}

std::string BoardKeys::itemName(const Ring& item) const
{
    switch (item.kind) {
    case Ring::Kind::Box: return "علبة في " + names::placeOfSlot(item.slot);
    case Ring::Kind::Back: return "مكان العلبة الأول في " + names::placeOfSlot(item.slot);
    case Ring::Kind::Zone: {
        const layout::Zone& place = zoneOfDrop(item.zone);
        std::string name = names::placeOfZone(item.zone);
        if (place.first != place.last) {
            name += "، " + names::boxCount(boxesIn(form_, place));
        }
        return name;
    }
    case Ring::Kind::None: break;
    }
    return {};
}

Frame BoardKeys::itemFrame(const Ring& item) const
{
    const auto overlaps = [](const Frame& a, const Frame& b) {
        return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height &&
               b.top < a.top + a.height;
    };
    switch (item.kind) {
    case Ring::Kind::Box:
    case Ring::Kind::Back: {
        if (item.slot < 0 || item.slot >= layout::kSlotCount) {
            return {};
        }
        // A pile grows upwards, each box in front of the one below it: what
        // shows of a box is below the boxes in front of it.
        const Frame box = frameOf(form_.Image3.at(static_cast<std::size_t>(item.slot)));
        int top = box.top;
        for (int o = item.slot + 1; o < layout::kSlotCount; ++o) {
            const Image& other = form_.Image3.at(static_cast<std::size_t>(o));
            const Frame f = frameOf(other);
            if (other.visible && overlaps(f, box) && f.top <= box.top) {
                top = std::max(top, f.top + f.height);
            }
        }
        const int bottom = box.top + box.height;
        return top >= bottom ? Frame{} : Frame{box.left, top, box.width, bottom - top};
    }
    case Ring::Kind::Zone: {
        // The place above its pile, where no box lies.
        const Frame zone = frameOf(form_.image(layout::image(item.zone)));
        const layout::Zone& slots = zoneOfDrop(item.zone);
        int bottom = zone.top + zone.height;
        for (int i = slots.first; i <= slots.last; ++i) {
            const Image& img = form_.Image3.at(static_cast<std::size_t>(i));
            if (img.visible && overlaps(frameOf(img), zone)) {
                bottom = std::min(bottom, static_cast<int>(img.top));
            }
        }
        return bottom <= zone.top ? Frame{}
                                  : Frame{zone.left, zone.top, zone.width, bottom - zone.top};
    }
    case Ring::Kind::None: break;
    }
    return {};
}

Frame BoardKeys::ringFrame() const
{
    switch (ring_.kind) {
    case Ring::Kind::Box:
    case Ring::Kind::Back: return frameOf(form_.Image3.at(static_cast<std::size_t>(ring_.slot)));
    case Ring::Kind::Zone: return frameOf(form_.image(layout::image(ring_.zone)));
    case Ring::Kind::None: break;
    }
    return {};
}

Frame BoardKeys::ghostFrame() const
{
    if (!lifted_) {
        return {};
    }
    if (ring_.kind == Ring::Kind::Zone) {
        if (const auto landing = form_.landingSlot(ring_.zone)) {
            return frameOf(form_.Image3.at(static_cast<std::size_t>(*landing)));
        }
        const Frame zone = ringFrame();
        return {zone.left + (zone.width - layout::kSlotWidth) / 2,
                zone.top + (zone.height - layout::kSlotHeight) / 2, layout::kSlotWidth,
                layout::kSlotHeight};
    }
    return frameOf(form_.Image3.at(static_cast<std::size_t>(form_.draggedSlot)));
}

} // namespace tarvoline
