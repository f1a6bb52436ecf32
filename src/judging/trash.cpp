// SPDX-FileCopyrightText: 2026 The Tarvoline developers
// SPDX-License-Identifier: MIT
// Throwing a box away: the verdicts that show the failure bubble, and the
// point for each cleared box thrown away after both weighings.
#include "controls/tally.h"
#include "ui/form.h"

namespace tarvoline {

void Form1::Image8_DragDrop()
{
    moveBoxToZone(kTrashFirst, kTrashLast);
    judgeUnequalCounts();
    recountTallies(true);
    judgeSlotsAndScore();
    checkSuccess();
    // After every throw: the lock looks at the failure bubble.
    Command4.setValue(true);
}

// Rules 1 and 2: the latest weighing compared unequal numbers of boxes, so
// it cleared nothing.
void Form1::judgeUnequalCounts()
{
    const bool between = Command2.enabled;
    const bool after = !Command1.enabled && !Command2.enabled;
    if ((between || after) && weighedLeft != weighedRight) {
        failureBubble().visible = true;
    }
}

// Rules 3 to 6: a throw fails when the box may still be the lighter one;
// after both weighings every other throw scores a point.
void Form1::judgeSlotsAndScore()
{
    const std::int16_t slot = draggedSlot;
    const ScalePicture picture = currentScalePicture();
    const bool before = Command1.enabled;
    const bool between = Command2.enabled;
    const bool after = !Command1.enabled && !Command2.enabled;

    // Rule 3: before the first weighing nothing has been cleared.
    if (before && slot < 20) {
        failureBubble().visible = true;
    }

    // Rules 4 and 5: the candidates the latest picture leaves.
    const bool candidate = (picture == ScalePicture::Level && slot < 10) ||
                           (picture == ScalePicture::LeftDown && slot > 9 && slot < 15) ||
                           (picture == ScalePicture::RightDown && slot > 14 && slot < 20);
    if ((between || after) && candidate) {
        failureBubble().visible = true;
    }

    // Rule 6: after both weighings, a cleared box scores.
    if (after) {
        bool cleared = false;
        switch (picture) {
        case ScalePicture::Level: cleared = slot > 9 && slot < 20; break;
        case ScalePicture::LeftDown: cleared = (slot > 14 && slot < 20) || slot < 10; break;
        case ScalePicture::RightDown: cleared = slot < 15; break;
        case ScalePicture::None: break;
        }
        if (cleared) {
            incrementTally(score().caption);
        }
    }
}

} // namespace tarvoline
