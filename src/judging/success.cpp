// SPDX-FileCopyrightText: 2026 The Tarvoline developers
// SPDX-License-Identifier: MIT
// The answer-slot drop and the success check.
#include "controls/tally.h"
#include "ui/form.h"

namespace tarvoline {

// The order matters: checkSuccess reads the captions, so the move and the recount come first. The
// recount skips the answer flag because moveBoxToAnswerSlot sets it.
void Form1::Image9_DragDrop()
{
    moveBoxToAnswerSlot();
    recountTallies(false);
    checkSuccess();
}

void Form1::checkSuccess()
{
    if (Command1.enabled || Command2.enabled) {
        return;
    }
    // Twelve is 5 for a three-against-three weighing, 5 for a one-against-one, and 1 for each of
    // two cleared boxes thrown away afterwards.
    const bool scoreFull = toNumber(score().caption) == 12;
    const bool leftEmpty = toNumber(leftPanTally().caption) == 0;
    const bool rightEmpty = toNumber(rightPanTally().caption) == 0;
    const bool answered = toNumber(answerFlag().caption) == 1;
    const bool trayEmpty = toNumber(trayTally().caption) == 0;
    if (scoreFull && leftEmpty && rightEmpty && answered && trayEmpty) {
        successBubble().visible = true;
    }
}

} // namespace tarvoline
