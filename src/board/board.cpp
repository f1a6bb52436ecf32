// SPDX-FileCopyrightText: 2026 The Tarvoline developers
// SPDX-License-Identifier: MIT
// Board state: start-up capture, the phase and the recount of the tallies.
#include "controls/tally.h"
#include "ui/form.h"

namespace tarvoline {

void Form1::Form_Load()
{
    // The tilt in tiltPans is added to these tops, and a new attempt restores slots 10 to 19 from
    // them, so they must be read before any pan has tilted.
    for (std::size_t i = 0; i < restTop.size(); ++i) {
        restTop[i] = toInt16(static_cast<double>(Image3[i].top));
    }
    weighedLeft = 0;
}

// The phase isn't stored; the two weighing buttons carry it. With both disabled the answer is
// AfterBothWeighings, which is also what a board frozen by lockAfterFailure reports.
Phase Form1::currentPhase() const
{
    if (Command1.enabled) {
        return Phase::BeforeWeighing;
    }
    if (Command2.enabled) {
        return Phase::BetweenWeighings;
    }
    return Phase::AfterBothWeighings;
}

void Form1::recountTallies(bool withAnswerFlag)
{
    // Counting restarts from zero on visible slots, so the tallies can't drift from the boxes
    // shown and a repeated call changes nothing.
    leftPanTally().caption = "0";
    rightPanTally().caption = "0";
    trayTally().caption = "0";
    for (int i = kTrayFirst; i <= kTrayLast; ++i) {
        if (Image3[static_cast<std::size_t>(i)].visible) {
            incrementTally(trayTally().caption);
        }
    }
    for (int i = kRightPanFirst; i <= kRightPanLast; ++i) {
        if (Image3[static_cast<std::size_t>(i)].visible) {
            incrementTally(rightPanTally().caption);
        }
    }
    for (int i = kLeftPanFirst; i <= kLeftPanLast; ++i) {
        if (Image3[static_cast<std::size_t>(i)].visible) {
            incrementTally(leftPanTally().caption);
        }
    }
    if (withAnswerFlag) {
        answerFlag().caption = Image3[kAnswerSlot].visible ? "1" : "0";
    }
}

} // namespace tarvoline
