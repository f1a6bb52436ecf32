// SPDX-FileCopyrightText: 2026 The Tarvoline developers
// SPDX-License-Identifier: MIT
#include "ui/web/board_data.h"

#include "ui/names.h"
#include "ui/web/picture_files.h"

#include <cstdint>

namespace tarvoline::web {

using layout::ControlKind;
using layout::ControlRef;

namespace {

template <typename Table> const auto* findLayout(const Table& table, const ControlRef& ref)
{
    for (const auto& l : table) {
        if (static_cast<std::uint8_t>(l.name) == ref.name && l.index == ref.index) {
            return &l;
        }
    }
    return static_cast<const typename Table::value_type*>(nullptr);
}

const layout::ImageLayout& imageLayout(const ControlRef& ref)
{
    return ref.name == static_cast<std::uint8_t>(layout::ImageName::Image3)
               ? *findLayout(layout::kSlots, ref)
               : *findLayout(layout::kImages, ref);
}

const layout::ButtonLayout& buttonLayout(const ControlRef& ref)
{
    for (const auto& l : layout::kButtons) {
        if (static_cast<std::uint8_t>(l.name) == ref.name) {
            return l;
        }
    }
    return layout::kButtons.front();
}

std::string colour(layout::Rgb c)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string s = "#";
    for (const std::uint8_t v : {c.r, c.g, c.b}) {
        s += kHex[v >> 4];
        s += kHex[v & 15];
    }
    return s;
}

const char* alignName(layout::Align a)
{
    switch (a) {
    case layout::Align::Left: return "left";
    case layout::Align::Right: return "right";
    case layout::Align::Center: return "center";
    }
    return "left";
}

// part / whole as a percentage, cut to four decimals ("34.2171").
std::string share(long long part, long long whole)
{
    const long long tenThousandths = part * 1000000 / whole;
    std::string fraction = std::to_string(tenThousandths % 10000);
    fraction.insert(0, 4 - fraction.size(), '0');
    return std::to_string(tenThousandths / 10000) + "." + fraction;
}

// "pictures/box-55x27.webp 55w, pictures/box-55x27@2x.webp 110w": a
// picture's files at each density.
std::string srcset(Asset asset, PictureSize size)
{
    std::string out;
    for (const int density : kDensities) {
        out += (out.empty() ? "pictures/" : ", pictures/") + pictureFile(asset, size, density) +
               " " + std::to_string(size.width * density) + "w";
    }
    return out;
}

// The boxes and the places they lie in are named by the board's list, the
// keyboard's stop a screen reader reads on the page; their pictures say
// nothing more, so that the page read aloud says each once. The scale and
// the result bubbles keep their words.
bool namedByTheBoardsList(const ControlRef& ref)
{
    const auto name = static_cast<layout::ImageName>(ref.name);
    return name != layout::ImageName::Image1 && name != layout::ImageName::Image2 &&
           name != layout::ImageName::Image7;
}

} // namespace

std::string controlKey(const ControlRef& ref)
{
    switch (ref.kind) {
    case ControlKind::Button: return "Command" + std::to_string(ref.name + 1);
    case ControlKind::Shape: return "Shape1";
    case ControlKind::Label: {
        const auto n = static_cast<layout::LabelName>(ref.name);
        std::string key = "Label" + std::to_string(ref.name + 1);
        if (n == layout::LabelName::Label1 || n == layout::LabelName::Label6) {
            key += "(" + std::to_string(ref.index) + ")";
        }
        return key;
    }
    case ControlKind::Image: {
        const auto n = static_cast<layout::ImageName>(ref.name);
        std::string key = "Image" + std::to_string(ref.name + 1);
        if (n == layout::ImageName::Image2 || n == layout::ImageName::Image3 ||
            n == layout::ImageName::Image7) {
            key += "(" + std::to_string(ref.index) + ")";
        }
        return key;
    }
    }
    return {};
}

std::string pictureSizes(int width)
{
    constexpr int boardWidth = layout::kClientWidth / layout::kTwipsPerPixel;
    constexpr int boardHeight = layout::kClientHeight / layout::kTwipsPerPixel;
    // The board fills the width of a window narrower than its own shape,
    // the height of any other. Said with a media condition, not min():
    // WebKit 2.50 would take the width of the window and fetch the largest
    // picture everywhere (calc() it takes, min() it does not).
    return "(max-aspect-ratio: " + std::to_string(boardWidth) + "/" + std::to_string(boardHeight) +
           ") " + share(width, boardWidth) + "vw, " + share(width, boardHeight) + "vh";
}

std::string backgroundSrcset()
{
    return srcset(Asset::Background, backgroundSize());
}

std::vector<ControlData> boardControls()
{
    std::vector<ControlData> out;
    out.reserve(layout::kStacking.size());
    for (const ControlRef& ref : layout::kStacking) {
        ControlData c;
        c.key = controlKey(ref);
        c.kind = ref.kind;
        switch (ref.kind) {
        case ControlKind::Button: {
            const auto& l = buttonLayout(ref);
            c.number = ref.name + 1;
            c.rect = {l.left, l.top, l.width, l.height};
            c.face = colour(layout::kButtonFace);
            break;
        }
        case ControlKind::Label: {
            const auto& l = *findLayout(layout::kLabels, ref);
            c.rect = {l.left, l.top, l.width, l.height};
            c.points = l.fontPoints;
            c.color = l.text ? colour(*l.text) : "";
            c.background = l.background ? colour(*l.background) : "";
            c.align = alignName(l.align);
            break;
        }
        case ControlKind::Image: {
            const auto& l = imageLayout(ref);
            const PictureSize size = pictureSize(l);
            c.rect = {l.left, l.top, l.width, l.height};
            c.border = l.border;
            c.sizes = pictureSizes(size.width);
            break;
        }
        case ControlKind::Shape: {
            const auto& s = layout::kShape;
            c.rect = {s.left, s.top, s.width, s.height};
            c.fill = colour(s.fill);
            break;
        }
        }
        out.push_back(std::move(c));
    }
    return out;
}

std::vector<ControlState> boardState(const Form1& form)
{
    std::vector<ControlState> out;
    out.reserve(layout::kStacking.size());
    for (const ControlRef& ref : layout::kStacking) {
        ControlState c;
        switch (ref.kind) {
        case ControlKind::Button: {
            const Button& b = form.button(ref);
            c.visible = b.visible;
            c.enabled = b.enabled;
            c.caption = b.caption;
            break;
        }
        case ControlKind::Label: {
            const Label& l = form.label(ref);
            c.visible = l.visible;
            // Hidden labels hold the game's secret counters.
            if (l.visible) {
                c.caption = l.caption;
            }
            break;
        }
        case ControlKind::Image: {
            const Image& img = form.image(ref);
            const PictureSize size = pictureSize(imageLayout(ref));
            c.visible = img.visible;
            c.enabled = img.enabled;
            c.top = img.top;
            c.picture = pictureFile(img.picture.asset, size, 1);
            if (!c.picture.empty()) {
                c.srcset = srcset(img.picture.asset, size);
            }
            break;
        }
        case ControlKind::Shape: c.visible = form.Shape1.visible; break;
        }
        c.name = names::controlName(form, ref);
        if (ref.kind == ControlKind::Image && namedByTheBoardsList(ref)) {
            c.name.clear(); // a picture left unnamed: the list says it
        }
        out.push_back(std::move(c));
    }
    return out;
}

} // namespace tarvoline::web
