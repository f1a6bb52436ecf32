// SPDX-FileCopyrightText: 2026 The Tarvoline developers
// SPDX-License-Identifier: MIT
// New attempt puts everything back; Exit leaves.
#include "ui/form.h"

namespace tarvoline {

void Form1::Command3_Click()
{
    leftPanTally().caption = "0";
    trayTally().caption = "9";
    rightPanTally().caption = "0";
    answerFlag().caption = "0";
    weighedLeft = 0;
    weighedRight = 0;
    firstSelector().caption = "0";
    secondSelector().caption = "0";
    score().caption = "0";
    failureBubble().visible = false;
    successBubble().visible = false;
    Timer1.setInterval(5000);
    Timer2.setInterval(4500);
    for (std::size_t i = 1; i <= 9; ++i) {
        Image3[i].visible = true;
        trayTally().caption = "9";
    }
    for (std::size_t i = 10; i <= 28; ++i) {
        Image3[i].visible = false;
    }
    for (std::size_t i = 10; i <= 19; ++i) {
        Image3[i].top = static_cast<float>(restTop[i]);
    }
    // Slots 1 to 20: this also lets a box in the first trash slot be picked
    // up again, and undoes the failure lock.
    for (std::size_t i = 1; i <= 20; ++i) {
        Image3[i].enabled = true;
    }
    Image3[kAnswerSlot].visible = false;
    Command1.enabled = true;
    Command2.enabled = false;
    setScalePicture(0);
}

void Form1::Command5_Click()
{
    ended_ = true;
    if (onEnd) {
        onEnd();
    }
}

} // namespace tarvoline
