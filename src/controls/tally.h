// SPDX-FileCopyrightText: 2026 The Tarvoline developers
// SPDX-License-Identifier: MIT
// Counts are kept as text in the captions of hidden labels ("tally text").
// These are the conversions the handlers use on them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tarvoline {

// Plain decimal text to a double. The game only ever writes digits, so
// anything else is a programming error and reads as 0.
double toNumber(std::string_view text);

// Rounds to the nearest whole number, halves to the even neighbour.
std::int16_t toInt16(double value);
std::int32_t toInt32(double value);

// Whole numbers are written without a decimal point ("12").
std::string toText(double value);

// Reads the caption, adds 1 and writes the sum back.
void incrementTally(std::string& caption);

} // namespace tarvoline
