// SPDX-FileCopyrightText: 2026 The Tarvoline developers
// SPDX-License-Identifier: MIT
// Draws the game's pictures. Every picture is drawn by code, the same pixels on
// every run; the generator writes them out and the program embeds the result.
#pragma once

#include "controls/controls.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QSize>
#include <QString>

namespace tarvoline::pictures {

// Pixel size of an asset's picture (32 x 32 for the icon, empty for None).
QSize pictureSize(Asset asset);

// File name of an asset in the picture folder: "box.png", ..., "icon.ico".
QString fileName(Asset asset);

// The picture of an asset in QImage::Format_ARGB32, transparent (alpha 0)
// outside what it shows. For the icon, the first of its three images. A null
// image for Asset::None.
QImage draw(Asset asset);

// The same picture drawn for a screen with `ratio` device pixels to each pixel
// of the window's design: pictureSize(asset) * ratio pixels, the same shapes
// and colours with finer edges. draw(asset, 1) is draw(asset). A null image
// for Asset::None or a ratio below 1.
QImage draw(Asset asset, int ratio);

// The assets that the window shows larger than half their own size, so that
// a screen with 2 device pixels per pixel would blow them up: they also ship
// drawn at ratio 2 ("background@2x.png"). The others have at least twice as
// many pixels each way as the window shows, and stay sharp at ratio 2.
QList<Asset> doubleDensityAssets();

// File name of an asset drawn at a ratio: fileName(asset) for 1, otherwise
// with "@<ratio>x" before the extension.
QString fileName(Asset asset, int ratio);

// The three 32 x 32 images of the window icon: white disc with a red question
// mark, white disc with a black one, green disc with a white one.
QList<QImage> drawIconImages();

// The design of the icon's first image (white disc, red question mark, black
// rim) drawn on size x size pixels for the desktop's icon theme, the edges of
// the disc and its rim smoothed. A null image for a size below 1.
QImage drawIcon(int size);

// The icon sizes a desktop's icon theme asks for: 16, 22, 24, 32, 48, 64,
// 128 and 256 pixels.
QList<int> desktopIconSizes();

// An ICO file holding the given 32 x 32 images as 32-bit bitmaps with masks.
QByteArray encodeIcon(const QList<QImage>& images);

// Every asset that has a picture, in the order of the Asset enumeration.
QList<Asset> allAssets();

} // namespace tarvoline::pictures
