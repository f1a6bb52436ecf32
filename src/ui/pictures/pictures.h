// SPDX-FileCopyrightText: 2026 The Tarvoline developers
// SPDX-License-Identifier: MIT
// The game's pictures, embedded in the program as resources.
#pragma once

#include "controls/controls.h"
#include "ui/pictures/draw.h"

#include <QString>

namespace tarvoline::pictures {

// Resource path of an asset's picture, e.g. ":/pictures/box.png"; empty for
// Asset::None. Load it with QPixmap(path), or QIcon(path) for the icon.
QString resourcePath(Asset asset);

// Resource path of an asset drawn for `ratio` device pixels per pixel of the
// window's design, e.g. ":/pictures/background@2x.png" for 2; empty when the
// program carries no such variant (see doubleDensityAssets()). Ratio 1 is
// resourcePath(asset).
QString resourcePath(Asset asset, int ratio);

// Makes sure the embedded pictures are registered. Safe to call any number of
// times; the resources also register themselves when the program starts.
void initResources();

} // namespace tarvoline::pictures
