// SPDX-FileCopyrightText: 2026 The Tarvoline developers
// SPDX-License-Identifier: MIT
// The faces and sizes of the window's texts: the labels' Arabic captions and
// the buttons' captions.
#pragma once

#include "ui/layout.h"

#include <QFont>
#include <QStringList>

namespace tarvoline::view {

// Text size in points to pixels at 96 dots per inch, so the texts keep their
// place whatever the screen's resolution.
int fontPixels(double points);

// The faces asked for the labels, best first. Look them up once per window.
QStringList labelFamilies();

// A label's font: bold, at the label's size, or smaller where the face found
// runs wider than the design's, so that the whole caption fits the label.
QFont labelFont(const layout::LabelLayout& l, const QStringList& families);

// The window's own font (the buttons'): the platform's default face with an
// Arabic face behind it, at a fixed size.
QFont windowFont(const QFont& platformDefault);

} // namespace tarvoline::view
