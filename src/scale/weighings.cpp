// SPDX-FileCopyrightText: 2026 The Tarvoline developers
// SPDX-License-Identifier: MIT
// The two weighings: record the pans, decide, show, tilt, score, move on.
#include "controls/tally.h"
#include "ui/form.h"

namespace tarvoline {

namespace {
constexpr int kLevel = 0;
constexpr int kLeftDown = 1;
constexpr int kRightDown = 2;
} // namespace

void Form1::Command1_Click()
{
    // 1. Record the counts.
    weighedLeft = toInt16(toNumber(leftPanTally().caption));
    weighedRight = toInt16(toNumber(rightPanTally().caption));

    // 2. Decide. The pan tallies are single digits, compared as text.
    const std::string& left = leftPanTally().caption;
    const std::string& right = rightPanTally().caption;
    const auto selector = [this] { return toNumber(firstSelector().caption); };
    const double leftCount = toNumber(left);
    int picture = kLevel;
    if (right > left) {
        picture = kRightDown;
    } else if (left > right) {
        picture = kLeftDown;
    } else if (leftCount == 4 && selector() < 2) {
        picture = kRightDown;
    } else if (leftCount == 4) {
        picture = kLeftDown;
    } else if (leftCount == 3 && selector() < 1) {
        picture = kRightDown;
    } else if (leftCount == 3 && selector() == 2) {
        picture = kLeftDown;
    }
    setScalePicture(picture);

    // 3. Tilt. 4. Freeze the first selector.
    tiltPans();
    Timer1.setInterval(0);

    // 5. Three against three with the other three still in play.
    if (toNumber(leftPanTally().caption) == 3 && toNumber(rightPanTally().caption) == 3 &&
        toNumber(answerFlag().caption) + toNumber(trayTally().caption) == 3) {
        score().caption = toText(toNumber(score().caption) + 5);
    }

    // 6. On to the second weighing.
    Command1.enabled = false;
    Command2.enabled = true;
}

void Form1::Command2_Click()
{
    // 1. Record the counts, overwriting the first weighing's.
    weighedLeft = toInt16(toNumber(leftPanTally().caption));
    weighedRight = toInt16(toNumber(rightPanTally().caption));

    // 2. Decide, or keep the first weighing's picture.
    const std::string& left = leftPanTally().caption;
    const std::string& right = rightPanTally().caption;
    const double leftCount = toNumber(left);
    const double offScale = toNumber(answerFlag().caption) + toNumber(trayTally().caption);
    const auto selectorMod3 = [this] { return toInt32(toNumber(secondSelector().caption)) % 3; };
    const auto selector = [this] { return toNumber(secondSelector().caption); };
    std::optional<int> picture; // nullopt: keep
    if (right > left) {
        picture = kRightDown;
    } else if (left > right) {
        picture = kLeftDown;
    } else if (leftCount == 2) {
        if (offScale < 3) {
            picture = (selectorMod3() == 0 || selectorMod3() == 1) ? kRightDown : kLeftDown;
        }
    } else if (leftCount == 1) {
        if (offScale < 2) {
            if (selector() == 0) {
                picture = kRightDown;
            } else if (selector() == 1) {
                picture = kLeftDown;
            } else {
                picture = kLevel;
            }
        }
    } else if (leftCount == 0) {
        picture = kLevel;
    }
    if (picture) {
        setScalePicture(*picture);
    }

    // 3. Tilt, in every case.
    tiltPans();

    // 4. One against one with exactly one more still in play.
    if (toNumber(leftPanTally().caption) == 1 && toNumber(rightPanTally().caption) == 1 &&
        toNumber(answerFlag().caption) + toNumber(trayTally().caption) == 1) {
        score().caption = toText(toNumber(score().caption) + 5);
    }

    // 5. The weighings are over. 6. Freeze the second selector.
    Command2.enabled = false;
    Timer2.setInterval(0);
}

} // namespace tarvoline
