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
#include "ui/picture_sizes.h"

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

using layout::backgroundSize;
using layout::pictureSize;
using layout::PictureSize;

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

using PagePicture = layout::ShownPicture;

// Every picture the page can show, once each (those it has files for).
inline std::vector<PagePicture> pagePictures()
{
    std::vector<PagePicture> out = layout::shownPictures();
    std::erase_if(out, [](const PagePicture& p) { return pictureStem(p.asset).empty(); });
    return out;
}

} // namespace tarvoline::web
