// SPDX-FileCopyrightText: 2026 The Tarvoline developers
// SPDX-License-Identifier: MIT
// The faces and sizes of the window's texts: the labels' Arabic captions and
// the buttons' captions.
#pragma once

#include "ui/layout.h"

#include <QFont>
#include <QRectF>
#include <QStringList>

namespace tarvoline::view {

// Text size in points to pixels at 96 dots per inch, so the texts keep their
// place whatever the screen's resolution.
int fontPixels(double points);

// The faces asked for the labels, best first: Arial where it is installed,
// otherwise the naskh face, otherwise an installed face that has Arabic
// letters. Look them up once per window.
QStringList labelFamilies();

// How many lines a label's caption takes in the design: the instructions
// three, every other caption one.
int designLines(const layout::LabelLayout& l);

// A caption laid out the way a word-wrapping label draws it (top-aligned,
// right to left, wrapped at spaces to the label's width), in pixels from the
// label's top-left corner. `box` holds the lines' boxes as Qt stacks them;
// `ink` the part that glyphs can colour, from the tight outlines of the text.
struct WrappedText {
    int lines = 0;
    QRectF box;
    QRectF ink;
};
WrappedText wrapText(const QFont& font, const QString& text, int width);

// A label's font: bold, at the label's size, or smaller where the face found
// runs wider or taller than the design's, so that the caption keeps the
// design's number of lines and its ink lies wholly inside the label. `top`:
// how far below the label's top the text must start, for faces whose marks
// reach above their line (0 for most).
struct LabelFont {
    QFont font;
    int top = 0;
};
LabelFont labelFont(const layout::LabelLayout& l, const QStringList& families);

// The window's own font (the buttons'): the platform's default face with an
// Arabic face behind it, at a fixed size.
QFont windowFont(const QFont& platformDefault);

} // namespace tarvoline::view
