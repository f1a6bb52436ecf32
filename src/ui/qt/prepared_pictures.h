// SPDX-FileCopyrightText: 2026 The Tarvoline developers
// SPDX-License-Identifier: MIT
// The window's pictures as the window shows them, prepared once when the game
// is built (by tarvoline-prepare-pictures): every image control's picture
// already stretched to the control's size, and the part of the background the
// window shows. Opening the window then decodes and scales nothing: it shows
// the prepared pixels straight from the program's resources. A picture that
// was not prepared is decoded and scaled when the window needs it, with the
// same result.
#pragma once

#include "controls/controls.h"
#include "ui/layout.h"

#include <QByteArray>
#include <QImage>
#include <QSize>

#include <optional>
#include <vector>

namespace tarvoline::view::prepared {

// The part of an image control its picture is stretched into, in pixels:
// the control's rectangle, less its border line.
QSize pictureSize(const layout::ImageLayout& l);

// The part of the background picture the window shows: its client area.
QSize backgroundSize();

// The sizes of the window icon's images: every size a desktop's icon theme
// asks for, so that a panel or task switcher picks one and never blows one up.
std::vector<QSize> iconSizes();

struct Picture {
    Asset asset = Asset::None;
    QSize size;
    friend bool operator==(const Picture&, const Picture&) = default;
};

// Every picture the window can show, at the size it shows it: the visible
// part of the background, the window icon's images, each image control's own
// picture, and for the scale display the three scale pictures.
std::vector<Picture> pictures();

// A picture as the window makes it at run time: the asset decoded,
// premultiplied and smoothly stretched to the size; for the background, its
// visible part, opaque; for the icon, the desktop icon's drawing at that size,
// premultiplied. Null when the asset cannot be read.
QImage make(const Picture& picture);

// The stored form of a set of pictures, one resource: a header, an index of
// (asset, width, height, pixel format, offset), and the 32-bit pixel rows of
// each picture at an offset aligned to 16 bytes. A fully transparent picture
// stores no pixels.
QByteArray encode(const std::vector<std::pair<Picture, QImage>>& images);

// The prepared pictures of the program's resources. Their pixels are used in
// place, without a copy.
class Store {
  public:
    Store();
    bool valid() const { return data_ != nullptr; }

    // No value when the picture was not prepared; a null image when it is
    // fully transparent and draws nothing.
    std::optional<QImage> find(const Picture& picture) const;

  private:
    QByteArray uncompressed_; // only if the resource was stored compressed
    const uchar* data_ = nullptr;
    qsizetype size_ = 0;
};

} // namespace tarvoline::view::prepared
