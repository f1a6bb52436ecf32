// SPDX-FileCopyrightText: 2026 The Tarvoline developers
// SPDX-License-Identifier: MIT
#include "controls/tally.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace tarvoline {

double toNumber(std::string_view text)
{
    double value = 0.0;
    const auto* first = text.data();
    const auto* last = text.data() + text.size();
    const auto result = std::from_chars(first, last, value);
    if (result.ec != std::errc{} || result.ptr != last) {
        return 0.0;
    }
    return value;
}

namespace {
template <typename Int> Int roundHalfEven(double value)
{
    // std::nearbyint honours the current rounding mode, which is
    // round-to-nearest-even unless someone changed it; do it by hand.
    const double floor = std::floor(value);
    const double diff = value - floor;
    double rounded = floor;
    if (diff > 0.5 || (diff == 0.5 && std::fmod(floor, 2.0) != 0.0)) {
        rounded = floor + 1.0;
    }
    constexpr double lo = std::numeric_limits<Int>::min();
    constexpr double hi = std::numeric_limits<Int>::max();
    if (rounded < lo) {
        rounded = lo;
    }
    if (rounded > hi) {
        rounded = hi;
    }
    return static_cast<Int>(rounded);
}
} // namespace

std::int16_t toInt16(double value)
{
    return roundHalfEven<std::int16_t>(value);
}
std::int32_t toInt32(double value)
{
    return roundHalfEven<std::int32_t>(value);
}

std::string toText(double value)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

void incrementTally(std::string& caption)
{
    caption = toText(toNumber(caption) + 1.0);
}

} // namespace tarvoline
