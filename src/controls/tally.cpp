// SPDX-FileCopyrightText: 2026 The Tarvoline developers
// SPDX-License-Identifier: MIT
#include "controls/tally.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace tarvoline {

// The conversions are written by hand on integer arithmetic so that they give
// the same text on every standard library the game is built with (the web
// build's library has no floating-point charconv) and ignore the locale.

double toNumber(std::string_view text)
{
    std::size_t i = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (negative) {
        ++i;
    }
    std::uint64_t mantissa = 0;
    int digits = 0;
    int fractionDigits = 0;
    bool inFraction = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '.' && !inFraction) {
            inFraction = true;
            continue;
        }
        if (c < '0' || c > '9') {
            return 0.0;
        }
        // Seventeen significant digits are all a double holds.
        if (digits < 18) {
            mantissa = mantissa * 10 + static_cast<std::uint64_t>(c - '0');
            if (mantissa != 0) {
                ++digits;
            }
            if (inFraction) {
                ++fractionDigits;
            }
        } else if (!inFraction) {
            --fractionDigits; // a whole digit beyond the precision kept
        }
    }
    const bool hasDigit = text.size() > (negative ? 1U : 0U) + (inFraction ? 1U : 0U);
    if (!hasDigit) {
        return 0.0;
    }
    double value = static_cast<double>(mantissa);
    if (fractionDigits > 0) {
        value /= std::pow(10.0, fractionDigits);
    } else if (fractionDigits < 0) {
        value *= std::pow(10.0, -fractionDigits);
    }
    return negative ? -value : value;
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
    // Whole numbers, all the game ever writes, on integer conversion.
    if (std::isfinite(value) && value == std::floor(value) && std::fabs(value) < 1e15) {
        const auto result =
            std::to_chars(buffer, buffer + sizeof buffer, static_cast<long long>(value));
        return std::string(buffer, result.ptr);
    }
    // Anything else in the shortest form that reads back the same.
    for (int precision = 1; precision <= 17; ++precision) {
        const int n = std::snprintf(buffer, sizeof buffer, "%.*g", precision, value);
        const std::string text(buffer, static_cast<std::size_t>(n));
        if (precision == 17 || std::strtod(text.c_str(), nullptr) == value) {
            return text;
        }
    }
    return {};
}

void incrementTally(std::string& caption)
{
    caption = toText(toNumber(caption) + 1.0);
}

} // namespace tarvoline
