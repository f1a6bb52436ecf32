// SPDX-FileCopyrightText: 2026 The Tarvoline developers
// SPDX-License-Identifier: MIT
// The page's picture files: each control's picture already stretched to the
// control, at one and at two device pixels per pixel, named after the asset
// and the size it is shown at ("box-55x27.webp", "box-55x27@2x.webp"). The
// picture exporter draws them and the build encodes them as WebP; the page
// asks for them by these names.
#pragma once

#include "controls/controls.h"
#include "ui/layout.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace tarvoline::web {

// The densities the page's pictures are drawn for.
inline constexpr int kDensities[] = {1, 2};

// The name an asset's files start with; empty for a picture that draws
// nothing (the zone picture) or that the page does not show.
constexpr std::string_view pictureStem(Asset asset)
{
    switch (asset) {
    case Asset::Background: return "background";
    case Asset::Box: return "box";
    case Asset::ScaleLevel: return "scale-level";
    case Asset::ScaleLeftDown: return "scale-left-down";
    case Asset::ScaleRightDown: return "scale-right-down";
    case Asset::FailureBubble: return "bubble-failure";
    case Asset::SuccessBubble: return "bubble-success";
    case Asset::None:
    case Asset::Icon:
    case Asset::Zone: break;
    }
    return {};
}

// The part of an image control its picture fills, in pixels: the control
// less its one-pixel border line on each side.
struct PictureSize {
    int width = 0, height = 0;
    friend constexpr bool operator==(const PictureSize&, const PictureSize&) = default;
};

constexpr PictureSize pictureSize(const layout::ImageLayout& l)
{
    const int border = l.border ? 2 : 0;
    return {l.width / layout::kTwipsPerPixel - border, l.height / layout::kTwipsPerPixel - border};
}

// The part of the background the board shows.
constexpr PictureSize backgroundSize()
{
    return {layout::kClientWidth / layout::kTwipsPerPixel,
            layout::kClientHeight / layout::kTwipsPerPixel};
}

// "box-55x27.webp" at density 1, "box-55x27@2x.webp" at 2; the background is
// "background.webp" whatever it shows. `extension` names the exporter's own
// lossless drawing of the same picture, before the build encodes it.
inline std::string pictureFile(Asset asset, PictureSize size, int density,
                               std::string_view extension = ".webp")
{
    std::string name(pictureStem(asset));
    if (name.empty()) {
        return name;
    }
    if (asset != Asset::Background) {
        name += "-" + std::to_string(size.width) + "x" + std::to_string(size.height);
    }
    if (density != 1) {
        name += "@" + std::to_string(density) + "x";
    }
    return name + std::string(extension);
}

// The colour around the board, as around the desktop window in full screen:
// the page's surround, the installed app's theme and the maskable icon's
// ground.
inline constexpr layout::Rgb kSurround{0x2E, 0x25, 0x10};

// The app's icons: the icon's design at 192 and 512 pixels, and at 512 as a
// maskable icon (the disc inside the middle 80 %, the surround to the edges,
// so that any mask a launcher cuts leaves the whole disc).
struct AppIcon {
    std::string_view file;
    int size = 0;
    bool maskable = false;
};
inline constexpr AppIcon kAppIcons[] = {
    {"icon-32.png", 32, false},
    {"icon-192.png", 192, false},
    {"icon-512.png", 512, false},
    {"icon-maskable-512.png", 512, true},
};
// The share of a maskable icon's side that every launcher's mask keeps.
inline constexpr double kMaskableSafeShare = 0.8;

struct PagePicture {
    Asset asset;
    PictureSize size;
    friend constexpr bool operator==(const PagePicture&, const PagePicture&) = default;
};

// Every picture the page can show, once each: the background, each image
// control's own picture and, for the scale display, the three scale pictures.
inline std::vector<PagePicture> pagePictures()
{
    std::vector<PagePicture> out{{Asset::Background, backgroundSize()}};
    auto add = [&out](Asset asset, PictureSize size) {
        const PagePicture p{asset, size};
        if (!pictureStem(asset).empty() && std::find(out.begin(), out.end(), p) == out.end()) {
            out.push_back(p);
        }
    };
    for (const auto& l : layout::kSlots) {
        add(l.picture, pictureSize(l));
    }
    for (const auto& l : layout::kImages) {
        add(l.picture, pictureSize(l));
        if (l.name == layout::ImageName::Image1) {
            for (const Asset a : {Asset::ScaleLevel, Asset::ScaleLeftDown, Asset::ScaleRightDown}) {
                add(a, pictureSize(l));
            }
        }
    }
    return out;
}

} // namespace tarvoline::web
