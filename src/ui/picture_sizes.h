// SPDX-FileCopyrightText: 2026 The Tarvoline developers
// SPDX-License-Identifier: MIT
// The pictures the window shows and the size each is shown at, from the
// layout tables: what the desktop window prepares when the game is built and
// what the web page's picture files are drawn for.
#pragma once

#include "controls/controls.h"
#include "ui/layout.h"

#include <algorithm>
#include <vector>

namespace tarvoline::layout {

// A size in pixels.
struct PictureSize {
    int width = 0, height = 0;
    friend constexpr bool operator==(const PictureSize&, const PictureSize&) = default;
};

// The part of an image control its picture fills, in pixels: the control
// less its one-pixel border line on each side.
constexpr PictureSize pictureSize(const ImageLayout& l)
{
    const int border = l.border ? 2 : 0;
    return {l.width / kTwipsPerPixel - border, l.height / kTwipsPerPixel - border};
}

// The part of the background the board shows: the client area.
constexpr PictureSize backgroundSize()
{
    return {kClientWidth / kTwipsPerPixel, kClientHeight / kTwipsPerPixel};
}

struct ShownPicture {
    Asset asset = Asset::None;
    PictureSize size;
    friend constexpr bool operator==(const ShownPicture&, const ShownPicture&) = default;
};

// Every picture the window can show, once each: the background first, then
// each image control's own picture and, for the scale display, the three
// scale pictures it takes over at its size.
inline std::vector<ShownPicture> shownPictures()
{
    std::vector<ShownPicture> out{{Asset::Background, backgroundSize()}};
    auto add = [&out](Asset asset, PictureSize size) {
        const ShownPicture p{asset, size};
        if (asset != Asset::None && std::find(out.begin(), out.end(), p) == out.end()) {
            out.push_back(p);
        }
    };
    for (const auto& l : kSlots) {
        add(l.picture, pictureSize(l));
    }
    for (const auto& l : kImages) {
        add(l.picture, pictureSize(l));
        if (l.name == ImageName::Image1) {
            for (const Asset a : {Asset::ScaleLevel, Asset::ScaleLeftDown, Asset::ScaleRightDown}) {
                add(a, pictureSize(l));
            }
        }
    }
    return out;
}

} // namespace tarvoline::layout
