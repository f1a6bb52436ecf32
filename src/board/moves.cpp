// SPDX-FileCopyrightText: 2026 The Tarvoline developers
// SPDX-License-Identifier: MIT
// Moving boxes: the grab, the moves into a zone, and the two pan drops.
#include "ui/form.h"

namespace tarvoline {

void Form1::Image3_MouseDown(std::int16_t index)
{
    draggedSlot = index;
    beginDrag();
}

std::optional<std::int16_t> Form1::firstEmptySlot(std::int16_t first, std::int16_t last) const
{
    for (std::int16_t k = first; k <= last; ++k) {
        if (!Image3.at(static_cast<std::size_t>(k)).visible) {
            return k;
        }
    }
    return std::nullopt;
}

void Form1::moveBoxToZone(std::int16_t first, std::int16_t last)
{
    if (const auto k = firstEmptySlot(first, last)) {
        // Show the target before hiding the source; Top and Enabled stay.
        Image3.at(static_cast<std::size_t>(*k)).visible = true;
        Image3.at(static_cast<std::size_t>(draggedSlot)).visible = false;
    }
}

std::optional<std::int16_t> Form1::landingSlot(layout::ImageName zone) const
{
    const layout::SlotRange* slots = layout::slotsOfDropZone(zone);
    return slots == nullptr ? std::nullopt : firstEmptySlot(slots->first, slots->last);
}

void Form1::moveBoxToAnswerSlot()
{
    if (!Image3[kAnswerSlot].visible) {
        Image3[kAnswerSlot].visible = true;
        answerFlag().caption = "1";
        Image3.at(static_cast<std::size_t>(draggedSlot)).visible = false;
    }
}

void Form1::Image4_DragDrop()
{
    moveBoxToZone(kLeftPanFirst, kLeftPanLast);
    recountTallies(true);
}

void Form1::Image5_DragDrop()
{
    moveBoxToZone(kRightPanFirst, kRightPanLast);
    recountTallies(true);
}

} // namespace tarvoline
