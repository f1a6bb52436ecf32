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

// The three 32 x 32 images of the window icon: white disc with a red question
// mark, white disc with a black one, green disc with a white one.
QList<QImage> drawIconImages();

// An ICO file holding the given 32 x 32 images as 32-bit bitmaps with masks.
QByteArray encodeIcon(const QList<QImage>& images);

// Every asset that has a picture, in the order of the Asset enumeration.
QList<Asset> allAssets();

} // namespace tarvoline::pictures
