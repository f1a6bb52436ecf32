// SPDX-FileCopyrightText: 2026 The Tarvoline developers
// SPDX-License-Identifier: MIT
#include "ui/arrangement.h"

#include <algorithm>
#include <cmath>

namespace tarvoline::layout {

// The smaller ratio wins, so both sides fit. A playing part of 352 by 576 pixels in a 390 by 664
// window gives min(1.108, 1.153) = 1.108.
double fitScale(const Arrangement& a, double windowWidth, double windowHeight)
{
    const double width = static_cast<double>(a.width) / kTwipsPerPixel;
    const double height = static_cast<double>(a.playingHeight()) / kTwipsPerPixel;
    return std::min(windowWidth / width, windowHeight / height);
}

std::size_t arrangementFor(double windowWidth, double windowHeight)
{
    // The arrangement, whole or with a fold, that shows the board largest.
    const auto largest = [&](bool folded, std::size_t best, double& bestScale) {
        // Entry 0, the design board, is tried separately and sets the scale to beat.
        for (std::size_t i = 1; i < kArrangements.size(); ++i) {
            if ((kArrangements[i].fold > 0) != folded) {
                continue;
            }
            const double scale = fitScale(kArrangements[i], windowWidth, windowHeight);
            // A tie keeps the earlier choice. bestScale is the caller's variable, so the folded
            // search has to beat the scale the whole arrangements reached.
            if (scale > bestScale) {
                best = i;
                bestScale = scale;
            }
        }
        return best;
    };
    double scale = fitScale(kArrangements[0], windowWidth, windowHeight);
    if (scale >= kSmallestDesignScale) {
        return 0;
    }
    const std::size_t whole = largest(false, 0, scale);
    if (scale >= kSmallestDesignScale || std::min(windowWidth, windowHeight) > kLargestPhoneSide) {
        return whole;
    }
    return largest(true, whole, scale);
}

std::optional<Point> boardPoint(const Arrangement& a, int x, int y)
{
    for (const Panel& p : a.panels) {
        if (p.shown().contains(x, y)) {
            // Panels are moved but never resized, so an offset is enough: with a panel showing
            // board x 32 at 4, a point at 10 is board x 38.
            return Point{x - p.left + p.board.left, y - p.top + p.board.top};
        }
    }
    return std::nullopt;
}

// Testing the middle gives a rectangle that juts over a panel's edge to one panel still. The
// pointer refers to the arrangement's own table; null means no panel holds the middle.
const Panel* panelOf(const Arrangement& a, const Frame& board)
{
    const int x = board.left + board.width / 2;
    const int y = board.top + board.height / 2;
    for (const Panel& p : a.panels) {
        if (p.board.contains(x, y)) {
            return &p;
        }
    }
    return nullptr;
}

Frame shownFrame(const Arrangement& a, const Frame& board)
{
    const Panel* p = panelOf(a, board);
    if (p == nullptr) {
        return {};
    }
    return {board.left - p->board.left + p->left, board.top - p->board.top + p->top, board.width,
            board.height};
}

Frame shownControl(const Arrangement& a, const ControlRef& ref, const Frame& board)
{
    // A control's own rectangle takes precedence over any panel that also covers its design
    // position.
    for (const Placement& placed : a.placements) {
        if (placed.control == ref) {
            return placed.shown;
        }
    }
    return shownFrame(a, board);
}

namespace {

// Rounded as the page rounds (half up).
double roundHalfUp(double v)
{
    // Halves go up for negative values too: -2.5 becomes -2, where std::round gives -3.
    return std::floor(v + 0.5);
}

} // namespace

PageView pageView(double width, double height, const PageView& before, bool boardShown)
{
    // A window the page cannot have (not a number, infinite) changes
    // nothing; one of no size, or past any screen, is taken at the nearest
    // size a window can have.
    if (!std::isfinite(width) || !std::isfinite(height)) {
        return before;
    }
    width = std::clamp(width, kSmallestWindow, kLargestWindow);
    height = std::clamp(height, kSmallestWindow, kLargestWindow);
    // The height is compared with the one the board was fitted to, not the last one seen, so small
    // changes can't add up. Fitted at 664, a height of 740 keeps the view and 790 fits it anew.
    if (boardShown && before.scrolls && width == before.windowWidth &&
        std::abs(height - before.windowHeight) <= kBrowserBars) {
        return before;
    }
    PageView v;
    v.windowWidth = width;
    v.windowHeight = height;
    v.arrangement = arrangementFor(width, height);
    const Arrangement& a = kArrangements.at(v.arrangement);
    const double w = static_cast<double>(a.width) / kTwipsPerPixel;
    const double h = static_cast<double>(a.height) / kTwipsPerPixel;
    v.scale = fitScale(a, width, height);
    v.left = roundHalfUp((width - w * v.scale) / 2);
    v.top = roundHalfUp((height - h * v.scale) / 2);
    // The scale fits only the playing part, so a negative top means the whole board is too tall.
    // At 390 by 664 with upright-short, 844 pixels become 935 and top is -136; the fold then gives
    // top 13 and a page height of 962.
    v.scrolls = v.top < 0 && boardShown;
    if (v.scrolls) {
        const double fold = static_cast<double>(a.playingHeight()) / kTwipsPerPixel;
        v.top = std::max(0.0, roundHalfUp((height - fold * v.scale) / 2));
        v.pageHeight = std::ceil(2 * v.top + h * v.scale);
    }
    return v;
}

std::optional<Point> boardPointAt(const PageView& view, double x, double y)
{
    if (!(view.scale > 0)) {
        return std::nullopt;
    }
    // Floor, not truncation: a point just left of or above the board must become -1, not pixel 0.
    const double bx = std::floor((x - view.left) / view.scale);
    const double by = std::floor((y - view.top) / view.scale);
    // Far outside any board, or no point at all (not a number): nothing
    // there.
    if (!(std::abs(bx) <= 1e6) || !(std::abs(by) <= 1e6)) {
        // The negated comparisons also catch NaN, and they must precede the casts, since
        // converting an out-of-range double to int is undefined.
        return std::nullopt;
    }
    const int half = kTwipsPerPixel / 2;
    return boardPoint(kArrangements.at(view.arrangement),
                      static_cast<int>(bx) * kTwipsPerPixel + half,
                      static_cast<int>(by) * kTwipsPerPixel + half);
}

} // namespace tarvoline::layout
