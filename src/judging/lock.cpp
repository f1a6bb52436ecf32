// SPDX-FileCopyrightText: 2026 The Tarvoline developers
// SPDX-License-Identifier: MIT
// The failure lock: once the failure bubble shows, the board freezes.
#include "ui/form.h"

namespace tarvoline {

void Form1::lockAfterFailure()
{
    if (!failureBubble().visible) {
        return;
    }
    // Slots 1 to 20: the tray, both pans and the first trash slot. The answer
    // slot stays grabbable.
    for (std::size_t i = 1; i <= 20; ++i) {
        Image3[i].enabled = false;
    }
    Command1.enabled = false;
    Command2.enabled = false;
}

} // namespace tarvoline
