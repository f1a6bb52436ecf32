// SPDX-FileCopyrightText: 2026 The Tarvoline developers
// SPDX-License-Identifier: MIT
// The board as the page draws it, in plain data: every control front to
// back with what never changes (its key, place, colours, picture size) and
// what the game changes (shown, enabled, top, picture files, caption and
// spoken name). The page's binding hands these to the script; the build
// writes the board's first frame into the page from the same data, so the
// page shows the board before its script has run.
#pragma once

#include "ui/form.h"
#include "ui/layout.h"
#include "ui/picture_sizes.h"
#include "ui/session.h"

#include <string>
#include <vector>

namespace tarvoline::web {

// What never changes. Colours are "#RRGGBB", empty when the control has none.
struct ControlData {
    std::string key; // "Command1", "Label1(3)", "Image3(4)", "Shape1"
    layout::ControlKind kind = layout::ControlKind::Image;
    Frame rect;        // twips
    int number = 0;    // buttons: 1..5
    std::string face;  // buttons
    double points = 0; // labels: font size in points (15.75), 0 for the default
    std::string color; // labels
    std::string background;
    const char* align = "left";
    bool border = false; // images
    std::string sizes;   // images: how wide the picture is drawn in the window, as
                         // `sizes` for srcset(); empty where boardSizes() says it
    std::string fill;    // the shape
};

// What the game changes.
struct ControlState {
    bool visible = false;
    bool enabled = false;
    std::string caption; // buttons and shown labels
    int top = 0;         // images, twips
    std::string picture; // images: the 1x file, empty for none
    std::string srcset;  // and its files at each density, as a srcset
    std::string name;    // what a screen reader calls it
};

// "Command1", "Label1(3)", "Image3(4)", "Shape1": as the page names it.
std::string controlKey(const layout::ControlRef& ref);

// Every control, front to back (the board's stacking).
std::vector<ControlData> boardControls();
// What the page shows of a control (its place in layout::kStacking) as the
// session's outcome has it: its picture's files at the size the control
// draws it, and no name for a box's or a place's picture (the board's list
// names them, once).
ControlState pageState(std::size_t index, const ControlShown& shown);
// Every control as the game starts (the session's first outcome).
std::vector<ControlState> boardState();

// "pictures/box-55x27.webp 792w, pictures/box-55x27@2x.webp 1584w": a
// picture's files at each density, as a srcset. Every picture of the board
// is described as though it were as wide as the design board, so that one
// `sizes` serves them all (boardSizes()): the density a browser works out
// from the two is the picture's own, as every picture is drawn at the
// board's scale. The background, which covers each arrangement, has its own
// (backgroundSrcset(), pictureSizes(backgroundWidths())).
std::string srcset(Asset asset, layout::PictureSize size);

// Where each arrangement of the board is shown: one media condition on the
// window for each part of the windows it is chosen for, in the order the
// page tries them (the first that holds wins; together they cover every
// window). The same choice as layout::arrangementFor(): the design board
// where it shows at kSmallestDesignScale of its size or more; a whole
// arrangement where it shows the board largest of those and at that scale;
// in a window larger than a phone's, the whole arrangement shown largest;
// in a phone's, the one whose playing part is shown largest. Where no
// arrangement reaches that scale the choice depends on the window's shape
// alone, and the build finds the shapes where it changes and asks the core
// between them.
struct ArrangementMedia {
    std::size_t arrangement = 0;
    std::string media;
};
std::vector<ArrangementMedia> arrangementMedia();

// A width in twips, num / den.
struct Width {
    long long num = 0, den = 1;
};

// A picture's drawn width as a "sizes" value, for every arrangement: in
// each, the board is scaled to the largest size that fits the window, so a
// picture `width` wide on the board (one width per arrangement) is drawn
// min(width / the board's width of the window's width, width / its playing
// part's height of the window's height). The fractions are cut short, never rounded up:
// at scale 1 the 1x file is asked for, as it fits exactly.
std::string pictureSizes(const std::vector<Width>& widths);

// How wide the background is drawn in each arrangement: it covers the
// arrangement without stretching.
std::vector<Width> backgroundWidths();

// The background's files at each density, as a srcset (their own widths).
std::string backgroundSrcset();

// How wide the design board's width is drawn in the window, in every
// arrangement: the `sizes` of every picture but the background.
std::string boardSizes();

} // namespace tarvoline::web
