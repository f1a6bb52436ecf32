// SPDX-FileCopyrightText: 2026 The Tarvoline developers
// SPDX-License-Identifier: MIT
// Where the ring goes: the boxes a press could take, in reading order; the
// next box or drop zone an arrow, Tab or Home points to, as the screen
// shows the board; the ring leaving a box that can no longer be taken; and
// the rectangles the ring, the see-through box and the board's items stand
// in.
#include "ui/keyboard.h"

#include "ui/names.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace tarvoline {

using layout::ImageName;

namespace {

int centreX(const Frame& f)
{
    return f.left + f.width / 2;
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

BoardKeys::Result BoardKeys::refresh()
{
    if (liftLost()) {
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
        const Frame at = onScreen(here.frame());
        std::optional<int> column;
        for (const std::int16_t box : boxes) {
            const Frame f = onScreen(form_.Image3.at(static_cast<std::size_t>(box)).frame());
            const bool side = key == BoardKey::Left ? f.left < at.left : f.left > at.left;
            if (layout::shows(f) && side &&
                (!column || std::abs(f.left - at.left) < std::abs(*column - at.left))) {
                column = f.left;
            }
        }
        if (column && layout::shows(at)) {
            int bestDy = 0;
            for (const std::int16_t box : boxes) {
                const Frame f = onScreen(form_.Image3.at(static_cast<std::size_t>(box)).frame());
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

BoardKeys::Result BoardKeys::moveAmongStops(BoardKey key)
{
    const std::int16_t origin = form_.draggedSlot;
    // The stops in their cycle: the four zones, then back where it was.
    int at = static_cast<int>(layout::kDropZones.size());
    if (ring_.kind == Ring::Kind::Zone) {
        at = static_cast<int>(
            std::find(layout::kDropZones.begin(), layout::kDropZones.end(), ring_.zone) -
            layout::kDropZones.begin());
    }
    const int count = static_cast<int>(layout::kDropZones.size()) + 1;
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
        for (int i = 0; i < static_cast<int>(layout::kDropZones.size()) && layout::shows(here);
             ++i) {
            const ImageName zone = layout::kDropZones.at(static_cast<std::size_t>(i));
            const Frame f = onScreen(form_.image(layout::image(zone)).frame());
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
    if (at == static_cast<int>(layout::kDropZones.size())) {
        ring_ = {Ring::Kind::Back, origin, {}};
    } else {
        ring_ = {Ring::Kind::Zone, origin, layout::kDropZones.at(static_cast<std::size_t>(at))};
    }
    return {.handled = true, .ring = describeRing()};
}

Frame BoardKeys::ringFrame() const
{
    switch (ring_.kind) {
    case Ring::Kind::Box:
    case Ring::Kind::Back: return form_.Image3.at(static_cast<std::size_t>(ring_.slot)).frame();
    case Ring::Kind::Zone: return form_.image(layout::image(ring_.zone)).frame();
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
            return form_.Image3.at(static_cast<std::size_t>(*landing)).frame();
        }
        const Frame zone = ringFrame();
        return {zone.left + (zone.width - layout::kSlotWidth) / 2,
                zone.top + (zone.height - layout::kSlotHeight) / 2, layout::kSlotWidth,
                layout::kSlotHeight};
    }
    return form_.Image3.at(static_cast<std::size_t>(form_.draggedSlot)).frame();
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
        const Frame box = form_.Image3.at(static_cast<std::size_t>(item.slot)).frame();
        int top = box.top;
        for (int o = item.slot + 1; o < layout::kSlotCount; ++o) {
            const Image& other = form_.Image3.at(static_cast<std::size_t>(o));
            const Frame f = other.frame();
            if (other.visible && overlaps(f, box) && f.top <= box.top) {
                top = std::max(top, f.top + f.height);
            }
        }
        const int bottom = box.top + box.height;
        return top >= bottom ? Frame{} : Frame{box.left, top, box.width, bottom - top};
    }
    case Ring::Kind::Zone: {
        // The place above its pile, where no box lies.
        const Frame zone = form_.image(layout::image(item.zone)).frame();
        const layout::SlotRange& slots = *layout::slotsOfDropZone(item.zone);
        int bottom = zone.top + zone.height;
        for (int i = slots.first; i <= slots.last; ++i) {
            const Image& img = form_.Image3.at(static_cast<std::size_t>(i));
            if (img.visible && overlaps(img.frame(), zone)) {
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

} // namespace tarvoline
