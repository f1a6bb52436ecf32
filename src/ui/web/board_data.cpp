// SPDX-FileCopyrightText: 2026 The Tarvoline developers
// SPDX-License-Identifier: MIT
#include "ui/web/board_data.h"

#include "ui/arrangement.h"
#include "ui/names.h"
#include "ui/web/picture_files.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <optional>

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

// A window's shape, width / height, as a fraction in lowest terms.
struct Shape {
    long long w = 0, h = 1;

    static Shape of(long long w, long long h)
    {
        const long long g = std::gcd(w, h);
        return {w / g, h / g};
    }
    friend bool operator<(const Shape& a, const Shape& b) { return a.w * b.h < b.w * a.h; }
    friend bool operator==(const Shape& a, const Shape& b) { return a.w * b.h == b.w * a.h; }
    std::string text() const { return std::to_string(w) + "/" + std::to_string(h); }
};

// The arrangement the core chooses for windows of a shape too small for the
// design board: the window scaled down by a power of two, which keeps its
// shape exactly, to far below the design board's smallest scale.
std::size_t chosenFor(const Shape& s)
{
    return layout::arrangementFor(std::ldexp(static_cast<double>(s.w), -40),
                                  std::ldexp(static_cast<double>(s.h), -40));
}

// A run of shapes, each end left open (none), or taken in or left out.
struct ShapeRange {
    std::size_t arrangement = 0;
    std::optional<Shape> from, to;
    bool fromIn = false, toIn = false;

    std::string media() const
    {
        std::string m;
        if (from) {
            m = "(aspect-ratio " + std::string(fromIn ? ">= " : "> ") + from->text() + ")";
        }
        if (to) {
            m += (m.empty() ? "" : " and ") + std::string("(aspect-ratio ") +
                 (toIn ? "<= " : "< ") + to->text() + ")";
        }
        return m;
    }
};

// Below the design board's smallest scale the choice depends on the shape
// alone: each arrangement's scale is min(W / width, H / height), so two of
// them can change places only where W / H is one arrangement's width over
// another's height. Between those shapes, and at each, the core is asked.
std::vector<ShapeRange> shapeRanges()
{
    std::vector<Shape> edges;
    for (const layout::Arrangement& a : layout::kArrangements) {
        for (const layout::Arrangement& b : layout::kArrangements) {
            edges.push_back(Shape::of(a.width, b.height));
        }
    }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    const auto between = [](const Shape& a, const Shape& b) {
        return Shape::of(a.w * b.h + b.w * a.h, 2 * a.h * b.h);
    };
    std::vector<ShapeRange> out;
    // Open runs and single shapes in turn, merged where the choice is the same.
    const auto add = [&out](std::size_t chosen, std::optional<Shape> from, bool fromIn,
                            std::optional<Shape> to, bool toIn) {
        if (!out.empty() && out.back().arrangement == chosen) {
            out.back().to = to;
            out.back().toIn = toIn;
        } else {
            out.push_back({chosen, from, to, fromIn, toIn});
        }
    };
    add(chosenFor(Shape::of(edges.front().w, 2 * edges.front().h)), std::nullopt, false,
        edges.front(), false);
    for (std::size_t i = 0; i < edges.size(); ++i) {
        add(chosenFor(edges[i]), edges[i], true, edges[i], true);
        if (i + 1 < edges.size()) {
            add(chosenFor(between(edges[i], edges[i + 1])), edges[i], false, edges[i + 1], false);
        } else {
            add(chosenFor(Shape::of(2 * edges[i].w, edges[i].h)), edges[i], false, std::nullopt,
                false);
        }
    }
    return out;
}

// The design board's smallest size in CSS pixels, as a media feature value.
std::string smallest(int twips)
{
    const double px = layout::kSmallestDesignScale * twips / layout::kTwipsPerPixel;
    std::string text = std::to_string(std::round(px * 10000) / 10000);
    while (text.back() == '0') {
        text.pop_back();
    }
    if (text.back() == '.') {
        text.pop_back();
    }
    return text + "px";
}

// The windows the design board is shown in at its smallest scale or more.
std::string designBySize()
{
    const layout::Arrangement& design = layout::kArrangements[0];
    return "(width >= " + smallest(design.width) + ") and (height >= " + smallest(design.height) +
           ")";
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

std::vector<ArrangementMedia> arrangementMedia()
{
    std::vector<ArrangementMedia> out{{0, designBySize()}};
    for (const ShapeRange& r : shapeRanges()) {
        out.push_back({r.arrangement, r.media()});
    }
    return out;
}

std::string pictureSizes(const std::vector<Width>& widths)
{
    // The design board first, where it is chosen by its size; then each
    // run of shapes. In each, the board fills the width of a window
    // narrower than its own shape, the height of any other. Said with media
    // conditions, not min(): WebKit 2.50 would take the width of the window
    // and fetch the largest picture everywhere.
    std::vector<ShapeRange> runs{{0, std::nullopt, std::nullopt, false, false}};
    const std::vector<ShapeRange> shapes = shapeRanges();
    runs.insert(runs.end(), shapes.begin(), shapes.end());
    const std::string bySize = designBySize();
    std::vector<std::string> entries;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const ShapeRange& r = runs[i];
        const layout::Arrangement& a = layout::kArrangements.at(r.arrangement);
        const Width& w = widths.at(r.arrangement);
        const std::string media = i == 0 ? bySize : r.media();
        const Shape own = Shape::of(a.width, a.height);
        const bool alwaysNarrower = r.to && (*r.to < own || *r.to == own);
        const bool neverNarrower = r.from && (own < *r.from || own == *r.from);
        const std::string byWidth = share(w.num, w.den * a.width) + "vw";
        const std::string byHeight = share(w.num, w.den * a.height) + "vh";
        const auto both = [](const std::string& x, const std::string& y) {
            return x.empty() ? y : y.empty() ? x : x + " and " + y;
        };
        if (!neverNarrower && !alwaysNarrower) {
            entries.push_back(both(media, "(aspect-ratio <= " + own.text() + ")") + " " + byWidth);
        }
        const std::string last = alwaysNarrower ? byWidth : byHeight;
        // The last run needs no condition: every window the others leave is its.
        entries.push_back(i + 1 == runs.size() || media.empty() ? last : media + " " + last);
    }
    std::string out;
    for (const std::string& e : entries) {
        out += (out.empty() ? "" : ", ") + e;
    }
    return out;
}

std::vector<Width> backgroundWidths()
{
    const layout::Arrangement& design = layout::kArrangements[0];
    std::vector<Width> out;
    for (const layout::Arrangement& a : layout::kArrangements) {
        // As wide as the arrangement, or as its height needs to be covered.
        const long long byHeight = static_cast<long long>(a.height) * design.width;
        const long long byWidth = static_cast<long long>(a.width) * design.height;
        out.push_back(byHeight > byWidth ? Width{byHeight, design.height} : Width{a.width, 1});
    }
    return out;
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
            // Its picture is drawn as wide as the control less its frame,
            // in each arrangement.
            std::vector<Width> widths;
            for (const layout::Arrangement& a : layout::kArrangements) {
                const Frame shown = layout::shownControl(a, ref, c.rect);
                widths.push_back(
                    {size.width * layout::kTwipsPerPixel + shown.width - c.rect.width});
            }
            c.sizes = pictureSizes(widths);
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
