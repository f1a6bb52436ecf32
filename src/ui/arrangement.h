// SPDX-FileCopyrightText: 2026 The Tarvoline developers
// SPDX-License-Identifier: MIT
// The same board arranged for other shapes of screen. The game always plays
// on the design board (layout.h): every press, release and key is routed in
// its twips. An arrangement only says where each part of that board is shown:
// a few rectangles of the board ("panels"), each shown whole at another place
// and the same size, and a few controls shown in a rectangle of their own
// (buttons taller than designed, texts re-wrapped). A point of the screen
// maps back to the board through the panel under it. Nothing here depends on
// a toolkit; the web page places the controls from these tables.
//
// A phone's browser keeps its own bars on the screen and leaves the page much
// less height than the phone has. For such windows an arrangement may have a
// fold: above it the playing part, everything a player uses during a game,
// which must fit the window; below it only texts to read (the instructions,
// the title, the mottos), reached by scrolling the page.
#pragma once

#include "controls/controls.h"
#include "ui/layout.h"

#include <array>
#include <optional>
#include <span>
#include <string_view>

namespace tarvoline::layout {

// A rectangle of the design board shown at (left, top) of the arrangement.
// All in twips, at the board's own scale.
struct Panel {
    Frame board;
    int left = 0, top = 0;

    Frame shown() const { return {left, top, board.width, board.height}; }
};

// A control shown in a rectangle of its own instead of through a panel.
struct Placement {
    ControlRef control;
    Frame shown;
};

struct Arrangement {
    std::string_view name;
    int width = 0, height = 0; // twips
    std::span<const Panel> panels;
    std::span<const Placement> placements;
    // Where the playing part ends (twips from the top); 0 where the whole
    // arrangement is played and shows at once.
    int fold = 0;

    // The height that must fit the window.
    constexpr int playingHeight() const { return fold > 0 ? fold : height; }
};

// Twips from pixels, for the tables below.
constexpr int px(int pixels)
{
    return pixels * kTwipsPerPixel;
}
constexpr Frame pxFrame(int left, int top, int width, int height)
{
    return {px(left), px(top), px(width), px(height)};
}

// ---- The design board as it is -----------------------------------------------
inline constexpr std::array<Panel, 1> kDesignPanels{{{{0, 0, kClientWidth, kClientHeight}, 0, 0}}};

// ---- A phone held upright ------------------------------------------------------
// The trash, then the answer slot and the tray, in one row; the scale with
// its pans below; the buttons two by two; then the texts, the instructions
// re-wrapped to the width.
inline constexpr int kUprightWidth = px(392);
inline constexpr std::array<Panel, 3> kUprightPanels{{
    {pxFrame(32, 24, 128, 232), px(4), px(0)},    // the trash
    {pxFrame(516, 24, 252, 232), px(136), px(0)}, // the answer slot and the tray
    {pxFrame(160, 4, 356, 284), px(24), px(236)}, // the scale, its pans, the bubbles
}};
inline constexpr std::array<Placement, 8> kUprightPlacements{{
    {button(ButtonName::Command1), pxFrame(200, 526, 188, 38)},
    {button(ButtonName::Command2), pxFrame(4, 526, 188, 38)},
    {button(ButtonName::Command3), pxFrame(200, 570, 188, 38)},
    {button(ButtonName::Command5), pxFrame(4, 570, 188, 38)},
    {label(LabelName::Label5), pxFrame(4, 614, 384, 170)},
    {label(LabelName::Label6, 3), pxFrame(200, 788, 188, 56)},
    {label(LabelName::Label6, 4), pxFrame(4, 788, 188, 28)},
    {label(LabelName::Label6, 5), pxFrame(4, 816, 188, 28)},
}};

// ---- A phone held sideways -----------------------------------------------------
// The board's playing part as designed, the instructions under it, and
// beside it the buttons and the other texts.
inline constexpr std::array<Panel, 1> kSidewaysPanels{{
    {pxFrame(36, 4, 730, 286), px(0), px(0)},
}};
inline constexpr std::array<Placement, 8> kSidewaysPlacements{{
    {button(ButtonName::Command1), pxFrame(738, 4, 182, 40)},
    {button(ButtonName::Command2), pxFrame(738, 48, 182, 40)},
    {button(ButtonName::Command3), pxFrame(738, 92, 182, 40)},
    {button(ButtonName::Command5), pxFrame(738, 136, 182, 40)},
    {label(LabelName::Label5), pxFrame(8, 290, 714, 86)},
    {label(LabelName::Label6, 3), pxFrame(738, 184, 182, 64)},
    {label(LabelName::Label6, 4), pxFrame(738, 256, 182, 36)},
    {label(LabelName::Label6, 5), pxFrame(738, 296, 182, 36)},
}};

// ---- A phone upright in a short window -------------------------------------------
// Narrow enough for a 320-pixel window. The trash, the answer slot and the
// tray in one row, the answer slot's caption re-wrapped under it; the scale
// with its pans below, and above them, where they do not cover the zones'
// captions, the two bubbles; the buttons two by two. The failure bubble is
// shown through a strip of empty board of its own, since beside the left pan
// as designed it would stand out of so narrow a board. The texts follow
// below the fold.
inline constexpr std::array<Panel, 5> kShortUprightPanels{{
    {pxFrame(40, 28, 113, 222), px(4), px(0)},     // the trash and its caption
    {pxFrame(536, 28, 111, 60), px(121), px(0)},   // the answer slot
    {pxFrame(648, 28, 113, 222), px(236), px(0)},  // the tray and its caption
    {pxFrame(160, 40, 120, 16), px(32), px(258)},  // above the left pan: the failure bubble
    {pxFrame(200, 70, 316, 218), px(18), px(274)}, // the scale, its pans, the success bubble
}};
inline constexpr std::array<Placement, 9> kShortUprightPlacements{{
    {label(LabelName::Label6), pxFrame(121, 62, 111, 44)},
    {button(ButtonName::Command1), pxFrame(178, 496, 170, 36)},
    {button(ButtonName::Command2), pxFrame(4, 496, 170, 36)},
    {button(ButtonName::Command3), pxFrame(178, 536, 170, 36)},
    {button(ButtonName::Command5), pxFrame(4, 536, 170, 36)},
    {label(LabelName::Label5), pxFrame(4, 580, 344, 200)},
    {label(LabelName::Label6, 3), pxFrame(180, 784, 168, 56)},
    {label(LabelName::Label6, 4), pxFrame(4, 784, 172, 28)},
    {label(LabelName::Label6, 5), pxFrame(4, 812, 172, 28)},
}};

// ---- A phone held sideways in a short window -----------------------------------------
// The board's left part as designed (the trash, the scale, the bubbles); to
// its right the answer slot over the tray; the four buttons in one row
// under the scale. The instructions, the title and the mottos follow below
// the fold.
inline constexpr std::array<Panel, 3> kShortSidewaysPanels{{
    {pxFrame(40, 4, 476, 284), px(4), px(0)},       // the trash, the scale, the bubbles
    {pxFrame(536, 28, 111, 60), px(485), px(0)},    // the answer slot
    {pxFrame(648, 28, 113, 222), px(484), px(106)}, // the tray and its caption
}};
inline constexpr std::array<Placement, 9> kShortSidewaysPlacements{{
    {label(LabelName::Label6), pxFrame(484, 62, 113, 40)},
    {button(ButtonName::Command1), pxFrame(364, 288, 116, 40)},
    {button(ButtonName::Command2), pxFrame(244, 288, 116, 40)},
    {button(ButtonName::Command3), pxFrame(124, 288, 116, 40)},
    {button(ButtonName::Command5), pxFrame(4, 288, 116, 40)},
    {label(LabelName::Label5), pxFrame(4, 336, 593, 112)},
    {label(LabelName::Label6, 3), pxFrame(364, 452, 233, 56)},
    {label(LabelName::Label6, 4), pxFrame(4, 452, 240, 28)},
    {label(LabelName::Label6, 5), pxFrame(4, 480, 240, 28)},
}};

inline constexpr std::array<Arrangement, 5> kArrangements{{
    {"design", kClientWidth, kClientHeight, kDesignPanels, {}},
    {"upright", kUprightWidth, px(844), kUprightPanels, kUprightPlacements},
    {"sideways", px(926), px(376), kSidewaysPanels, kSidewaysPlacements},
    {"upright-short", px(352), px(844), kShortUprightPanels, kShortUprightPlacements, px(576)},
    {"sideways-short", px(601), px(512), kShortSidewaysPanels, kShortSidewaysPlacements, px(332)},
}};

// Below this scale the design board is too small to play with a finger, and
// an arrangement that shows the board larger is taken.
inline constexpr double kSmallestDesignScale = 0.9;

// A phone's window is at most this many CSS pixels across, held either way.
// Only there are the texts left below the fold: a larger window (a
// tablet's, a computer's) shows every arrangement whole.
inline constexpr double kLargestPhoneSide = 480;

// The scale an arrangement is drawn at to fit a window (CSS pixels): its
// width and its playing part fit.
double fitScale(const Arrangement& a, double windowWidth, double windowHeight);

// Which arrangement a window shows: the design board where it shows at 0.9
// of its size or more; otherwise the whole arrangement that shows the board
// largest, where that is at least 0.9 too; otherwise, in a phone's window,
// the one that shows its playing part largest, texts below the fold or not.
// Given the window's steady height, it stays as a phone's browser shows and
// hides its bars.
std::size_t arrangementFor(double windowWidth, double windowHeight);

// The point of the design board shown at a point of the arrangement (twips),
// or none where the arrangement shows no panel.
struct Point {
    int x = 0, y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};
std::optional<Point> boardPoint(const Arrangement& a, int x, int y);

// The most that a phone's browser bars take of the window's height: the
// address bar, and a toolbar with it. They show and hide as the page
// scrolls.
inline constexpr double kBrowserBars = 120;

// The board on a page: the arrangement a window shows, the scale it is
// drawn at and where it stands (CSS pixels), and whether the page scrolls
// to the texts below the fold.
struct PageView {
    // The window's size the board is fitted to; negative before the first.
    double windowWidth = -1, windowHeight = -1;
    std::size_t arrangement = 0;
    double scale = 1;
    double left = 0, top = 0;
    bool scrolls = false;
    // The page's height where it scrolls: the board and as much room below
    // its texts as above its playing part; 0 where it does not.
    double pageHeight = 0;
};

// The board fitted to a window: the arrangement it chooses, scaled as a
// whole to the largest size that fits, in the middle of the window; where
// the whole board does not fit, its playing part in the middle and the page
// scrolling to the rest. While the page scrolls, a change of the height
// alone by no more than the browser's bars leaves the board as it was
// (before), fitted to the steady height, so that nothing moves under a
// finger. A board no longer shown (the game ended) never scrolls.
// A window's side is taken between these (CSS pixels); a size that is not a
// number leaves the board as it was.
inline constexpr double kSmallestWindow = 1;
inline constexpr double kLargestWindow = 100000;
PageView pageView(double width, double height, const PageView& before, bool boardShown = true);

// The point of the design board under a point of the page (CSS pixels),
// as the desktop window counts it: the middle of the board pixel there,
// through the arrangement shown; none where the page shows no part of it,
// and none for a point that is not one (not a number, infinite).
std::optional<Point> boardPointAt(const PageView& view, double x, double y);

// The panel that shows a rectangle of the board: the one holding its middle.
const Panel* panelOf(const Arrangement& a, const Frame& board);

// Where a rectangle of the board (a slot, a zone) is shown in an
// arrangement: moved with the panel that holds its middle. Empty (all 0)
// where no panel holds it: the arrangement does not show that part of the
// board anywhere.
Frame shownFrame(const Arrangement& a, const Frame& board);

// Where a control is shown: its own rectangle in the arrangement, or its
// design rectangle moved with the panel that holds it; empty (all 0) for a
// control the arrangement shows nowhere (the hidden tallies, the scale's
// hidden pictures in a phone's arrangements).
Frame shownControl(const Arrangement& a, const ControlRef& ref, const Frame& board);

// Whether a rectangle shows at all: shownFrame's and shownControl's "nowhere".
constexpr bool shows(const Frame& f)
{
    return f.width > 0 && f.height > 0;
}

} // namespace tarvoline::layout
