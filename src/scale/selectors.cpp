// SPDX-FileCopyrightText: 2026 The Tarvoline developers
// SPDX-License-Identifier: MIT
// The two hidden outcome selectors, stepped by their timers.
#include "controls/tally.h"
#include "ui/form.h"

namespace tarvoline {

namespace {
void advance(std::string& caption, std::int32_t modulus)
{
    const std::int32_t next = toInt32(toNumber(caption) + 1.0);
    caption = toText(static_cast<double>(next % modulus));
}
} // namespace

void Form1::Timer1_Timer()
{
    advance(firstSelector().caption, 4);
}

void Form1::Timer2_Timer()
{
    advance(secondSelector().caption, 3);
}

} // namespace tarvoline
