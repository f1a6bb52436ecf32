// SPDX-FileCopyrightText: 2026 The Tarvoline developers
// SPDX-License-Identifier: MIT
#include "ui/web/board_data.h"

#include "ui/arrangement.h"
#include "ui/names.h"
#include "ui/session.h"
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

const layout::ImageLayout& imageLayout(const ControlRef& ref)
{
    return ref.name == static_cast<std::uint8_t>(layout::ImageName::Image3)
               ? *layout::findLayout(layout::kSlots, ref)
               : *layout::findLayout(layout::kImages, ref);
}

const layout::ButtonLayout& buttonLayout(const ControlRef& ref)
{
    return *layout::findLayout(layout::kButtons, ref);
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

// part / whole as a percentage, cut to four decimals, with no zeros after
// the last digit that counts ("34.2171", "34.2", "100").
std::string share(long long part, long long whole)
{
    const long long tenThousandths = part * 1000000 / whole;
    std::string text = std::to_string(tenThousandths / 10000);
    if (const long long fraction = tenThousandths % 10000; fraction != 0) {
        std::string digits = std::to_string(fraction);
        digits.insert(0, 4 - digits.size(), '0');
        while (digits.back() == '0') {
            digits.pop_back();
        }
        text += "." + digits;
    }
    return text;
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

// Which arrangements a run of shapes chooses among: in a phone's window (at
// most kLargestPhoneSide across one way) every arrangement, by the height of
// its playing part; in a larger one only the whole arrangements.
enum class Among { All, Whole };

bool amongThem(Among among, const layout::Arrangement& a)
{
    return among == Among::All || a.fold == 0;
}

// The arrangement the core chooses for windows of a shape where no
// arrangement shows the board at kSmallestDesignScale: for all of them, the
// window scaled down by a power of two, which keeps its shape exactly, to far
// below that scale and any phone's side; for the whole ones, the window
// scaled (by a fraction of a power of two, exactly) to just wider and taller
// than a phone's side, where the design board is still too small.
std::size_t chosenFor(const Shape& s, Among among)
{
    if (among == Among::All) {
        return layout::arrangementFor(std::ldexp(static_cast<double>(s.w), -40),
                                      std::ldexp(static_cast<double>(s.h), -40));
    }
    constexpr int bits = 20;
    const long long side = static_cast<long long>(layout::kLargestPhoneSide) + 10;
    const long long k = ((side << bits) + std::min(s.w, s.h) - 1) / std::min(s.w, s.h);
    return layout::arrangementFor(std::ldexp(static_cast<double>(s.w * k), -bits),
                                  std::ldexp(static_cast<double>(s.h * k), -bits));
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

// Where no arrangement shows the board at kSmallestDesignScale the choice
// depends on the shape alone: each arrangement's scale is min(W / width,
// H / the height of its playing part), so two of them can change places only
// where W / H is one's width over another's height. Between those shapes,
// and at each, the core is asked.
std::vector<ShapeRange> shapeRanges(Among among)
{
    std::vector<Shape> edges;
    for (const layout::Arrangement& a : layout::kArrangements) {
        for (const layout::Arrangement& b : layout::kArrangements) {
            if (amongThem(among, a) && amongThem(among, b)) {
                edges.push_back(Shape::of(a.width, b.playingHeight()));
            }
        }
    }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    const auto between = [](const Shape& a, const Shape& b) {
        return Shape::of(a.w * b.h + b.w * a.h, 2 * a.h * b.h);
    };
    const auto chosen = [among](const Shape& s) { return chosenFor(s, among); };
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
    add(chosen(Shape::of(edges.front().w, 2 * edges.front().h)), std::nullopt, false, edges.front(),
        false);
    for (std::size_t i = 0; i < edges.size(); ++i) {
        add(chosen(edges[i]), edges[i], true, edges[i], true);
        if (i + 1 < edges.size()) {
            add(chosen(between(edges[i], edges[i + 1])), edges[i], false, edges[i + 1], false);
        } else {
            add(chosen(Shape::of(2 * edges[i].w, edges[i].h)), edges[i], false, std::nullopt,
                false);
        }
    }
    return out;
}

// A length in CSS pixels, as a media feature value.
std::string cssPixels(double px)
{
    std::string text = std::to_string(std::round(px * 10000) / 10000);
    while (text.back() == '0') {
        text.pop_back();
    }
    if (text.back() == '.') {
        text.pop_back();
    }
    return text + "px";
}

// The windows an arrangement is shown in at kSmallestDesignScale or more.
std::string bySize(const layout::Arrangement& a)
{
    const auto smallest = [](int twips) {
        return cssPixels(layout::kSmallestDesignScale * twips / layout::kTwipsPerPixel);
    };
    return "(width >= " + smallest(a.width) + ") and (height >= " + smallest(a.playingHeight()) +
           ")";
}

// The windows larger than a phone's: wider and taller than its side.
std::string largerThanPhone()
{
    const std::string side = cssPixels(layout::kLargestPhoneSide);
    return "(width > " + side + ") and (height > " + side + ")";
}

// A part of the windows: a condition on their size (none: any size) and a
// run of their shapes.
struct Region {
    std::string size;
    ShapeRange shapes;

    std::size_t arrangement() const { return shapes.arrangement; }
    std::string media() const
    {
        const std::string byShape = shapes.media();
        return size.empty() ? byShape : byShape.empty() ? size : size + " and " + byShape;
    }
};

// The core's choice as parts of the windows, in the order they are tried:
// the design board where it shows at kSmallestDesignScale; a whole
// arrangement where it shows the board largest of the whole ones and at that
// scale; in windows larger than a phone's the whole one that shows it
// largest; in a phone's the one that shows its playing part largest.
std::vector<Region> regions()
{
    std::vector<Region> out{{bySize(layout::kArrangements[0]), {}}};
    const std::vector<ShapeRange> whole = shapeRanges(Among::Whole);
    for (const ShapeRange& r : whole) {
        if (r.arrangement != 0) {
            out.push_back({bySize(layout::kArrangements.at(r.arrangement)), r});
        }
    }
    for (const ShapeRange& r : whole) {
        out.push_back({largerThanPhone(), r});
    }
    for (const ShapeRange& r : shapeRanges(Among::All)) {
        out.push_back({{}, r});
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

namespace {

// A picture's files at each density, described as `width` pixels wide at 1x.
std::string srcsetAs(Asset asset, PictureSize size, int width)
{
    std::string out;
    for (const int density : kDensities) {
        out += (out.empty() ? "pictures/" : ", pictures/") + pictureFile(asset, size, density) +
               " " + std::to_string(width * density) + "w";
    }
    return out;
}

constexpr int kBoardWidth = layout::kClientWidth / layout::kTwipsPerPixel;

} // namespace

std::string srcset(Asset asset, PictureSize size)
{
    return srcsetAs(asset, size, kBoardWidth);
}

std::string boardSizes()
{
    return pictureSizes(
        std::vector<Width>(layout::kArrangements.size(), Width{layout::kClientWidth}));
}

std::vector<ArrangementMedia> arrangementMedia()
{
    std::vector<ArrangementMedia> out;
    for (const Region& r : regions()) {
        out.push_back({r.arrangement(), r.media()});
    }
    return out;
}

std::string pictureSizes(const std::vector<Width>& widths)
{
    // Each part of the windows in turn, the first that holds chosen. In
    // each, the board fills the width of a window narrower than its own
    // shape (its playing part's), the height of any other. Said with media
    // conditions, not min(): WebKit 2.50 would take the width of the window
    // and fetch the largest picture everywhere.
    const std::vector<Region> parts = regions();
    std::vector<std::string> entries;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const ShapeRange& r = parts[i].shapes;
        const layout::Arrangement& a = layout::kArrangements.at(r.arrangement);
        const Width& w = widths.at(r.arrangement);
        const std::string media = parts[i].media();
        const Shape own = Shape::of(a.width, a.playingHeight());
        const bool alwaysNarrower = r.to && (*r.to < own || *r.to == own);
        const bool neverNarrower = r.from && (own < *r.from || own == *r.from);
        const std::string byWidth = share(w.num, w.den * a.width) + "vw";
        const std::string byHeight = share(w.num, w.den * a.playingHeight()) + "vh";
        const auto both = [](const std::string& x, const std::string& y) {
            return x.empty() ? y : y.empty() ? x : x + " and " + y;
        };
        if (!neverNarrower && !alwaysNarrower) {
            entries.push_back(both(media, "(aspect-ratio <= " + own.text() + ")") + " " + byWidth);
        }
        const std::string last = alwaysNarrower ? byWidth : byHeight;
        // The last part needs no condition: every window the others leave is its.
        entries.push_back(i + 1 == parts.size() || media.empty() ? last : media + " " + last);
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
    return srcsetAs(Asset::Background, backgroundSize(), backgroundSize().width);
}

std::vector<ControlData> boardControls()
{
    const std::string shared = boardSizes();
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
            const auto& l = *layout::findLayout(layout::kLabels, ref);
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
            // in each arrangement; where an arrangement shows it nowhere
            // (the scale's hidden pictures), as on the design board.
            std::vector<Width> widths;
            for (const layout::Arrangement& a : layout::kArrangements) {
                const Frame shown = layout::shownControl(a, ref, c.rect);
                const int width = layout::shows(shown) ? shown.width : c.rect.width;
                // As wide as the board would be, were the picture as wide
                // as the board at its own size (srcset()).
                widths.push_back(
                    {(size.width * layout::kTwipsPerPixel + width - c.rect.width) * kBoardWidth,
                     size.width});
            }
            c.sizes = pictureSizes(widths);
            if (c.sizes == shared) {
                c.sizes.clear(); // drawn at the board's scale, as nearly every picture is
            }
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

ControlState pageState(std::size_t index, const ControlShown& shown)
{
    const ControlRef& ref = layout::kStacking.at(index);
    ControlState c;
    c.visible = shown.visible;
    c.enabled = shown.enabled;
    c.caption = shown.caption;
    c.top = shown.top;
    if (ref.kind == ControlKind::Image) {
        // The picture's files, at the size the control draws it.
        const PictureSize size = pictureSize(imageLayout(ref));
        c.picture = pictureFile(shown.picture, size, 1);
        if (!c.picture.empty()) {
            c.srcset = srcset(shown.picture, size);
        }
    }
    c.name = shown.name;
    if (ref.kind == ControlKind::Image && namedByTheBoardsList(ref)) {
        c.name.clear(); // a picture left unnamed: the list says it
    }
    return c;
}

std::vector<ControlState> boardState()
{
    Session session;
    const Outcome first = session.start();
    std::vector<ControlState> out(layout::kStacking.size());
    for (const Outcome::Change& c : first.changed) {
        out.at(c.index) = pageState(c.index, c.now);
    }
    return out;
}

} // namespace tarvoline::web
