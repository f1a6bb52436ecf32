// SPDX-FileCopyrightText: 2026 The Tarvoline developers
// SPDX-License-Identifier: MIT
// The pictures the window shows, each made once and kept: prepared when the
// game was built for a screen of one device pixel per pixel, otherwise
// decoded from the program's resources and scaled to its control for the
// screen's density, from the picture drawn for the nearest density at or
// above it, so that a picture is never blown up.
#pragma once

#include "controls/controls.h"
#include "ui/qt/prepared_pictures.h"

#include <QIcon>
#include <QPixmap>
#include <QSize>

#include <limits>
#include <map>
#include <tuple>

namespace tarvoline::view {

class WindowPictures {
  public:
    // False once a picture could not be read from the program's resources.
    bool loaded() const { return loaded_; }

    // The one shared pixmap of an asset, as the resources hold it.
    const QPixmap& pixmap(Asset asset);

    // The background for a window of `ratio` device pixels per pixel: its
    // @2x drawing from ratio 2 on.
    const QPixmap& background(qreal ratio);

    // An asset's picture stretched to a control's picture area of `size`
    // pixels, in device pixels at `ratio`. Null for a picture that draws
    // nothing.
    const QPixmap& forControl(Asset asset, QSize size, qreal ratio);

    // The window icon: the desktop icon's drawing at every size of an icon
    // theme (prepared::iconSizes()) up to `largest` pixels, so that the
    // window manager hands each panel and switcher an image of its own size.
    QIcon icon(int largest = std::numeric_limits<int>::max());

  private:
    const QPixmap& dense(Asset asset, int ratio);
    const QPixmap* prepared(Asset asset, QSize size);

    bool loaded_ = true;
    prepared::Store prepared_;
    std::map<Asset, QPixmap> pixmaps_;
    // Pictures drawn for 2 device pixels per pixel.
    std::map<Asset, QPixmap> densePixmaps_;
    // Keyed by asset, size and ratio in hundredths.
    std::map<std::tuple<Asset, int, int, int>, QPixmap> scaled_;
};

} // namespace tarvoline::view
