// SPDX-FileCopyrightText: 2026 The Tarvoline developers
// SPDX-License-Identifier: MIT
// The window's design: every control's place, size, text, font, colour,
// picture and stacking, as tables. Positions and sizes are in twips
// (15 twips per pixel at 96 dpi). Both the game core and the Qt view read
// these tables; nothing here depends on a toolkit.
#pragma once

#include "controls/controls.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace tarvoline::layout {

inline constexpr int kTwipsPerPixel = 15;

// ---- Controls by name -----------------------------------------------------

enum class ControlKind : std::uint8_t { Button, Label, Image, Shape };

enum class ButtonName : std::uint8_t { Command1, Command2, Command3, Command4, Command5 };
enum class LabelName : std::uint8_t { Label1, Label2, Label3, Label4, Label5, Label6 };
enum class ImageName : std::uint8_t {
    Image1,
    Image2,
    Image3,
    Image4,
    Image5,
    Image6,
    Image7,
    Image8,
    Image9
};

// One control of the window: its kind, its name and its index in a control
// array (0 for controls that are not in an array).
struct ControlRef {
    ControlKind kind = ControlKind::Image;
    std::uint8_t name = 0;
    std::int16_t index = 0;

    friend constexpr bool operator==(const ControlRef&, const ControlRef&) = default;
};

constexpr ControlRef button(ButtonName n)
{
    return {ControlKind::Button, static_cast<std::uint8_t>(n), 0};
}
constexpr ControlRef label(LabelName n, std::int16_t i = 0)
{
    return {ControlKind::Label, static_cast<std::uint8_t>(n), i};
}
constexpr ControlRef image(ImageName n, std::int16_t i = 0)
{
    return {ControlKind::Image, static_cast<std::uint8_t>(n), i};
}
// Box slot Image3(i).
constexpr ControlRef boxSlot(int i)
{
    return image(ImageName::Image3, static_cast<std::int16_t>(i));
}
constexpr ControlRef shape()
{
    return {ControlKind::Shape, 0, 0};
}

// ---- The window -------------------------------------------------------------

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    friend constexpr bool operator==(const Rgb&, const Rgb&) = default;
};

inline constexpr std::string_view kTitle = "Tarvoline";
inline constexpr int kClientWidth = 11880;
inline constexpr int kClientHeight = 8490;

// ---- Push buttons -----------------------------------------------------------

inline constexpr Rgb kButtonFace{0xC0, 0xC0, 0x00};

struct ButtonLayout {
    ButtonName name;
    int left, top, width, height;
    std::string_view caption;
    bool visible;
    bool enabled;
    int tabIndex;
};

inline constexpr std::array<ButtonLayout, 5> kButtons{{
    {ButtonName::Command1, 4080, 4320, 2295, 375, "تحرير الميزان  المرة الأولى", true, true, 0},
    {ButtonName::Command2, 4080, 4680, 2295, 375, "تحرير الميزان  المرة الثانية", true, false, 4},
    {ButtonName::Command3, 4080, 5160, 2295, 375, "محاولة جديدة", true, true, 7},
    {ButtonName::Command4, 720, 4560, 2295, 375, "محاولة جديدة", false, true, 14},
    {ButtonName::Command5, 4080, 5640, 2295, 375, "خروج", true, true, 18},
}};

// ---- Labels -------------------------------------------------------------------

enum class Align : std::uint8_t { Left, Right, Center };

struct LabelLayout {
    LabelName name;
    std::int16_t index;
    int left, top, width, height;
    bool visible;
    // Shown labels: Arial bold in this size (points); 0 = the window's font.
    double fontPoints;
    // Text colour; nullopt = the system's text colour.
    std::optional<Rgb> text;
    // Opaque background; nullopt = transparent.
    std::optional<Rgb> background;
    Align align;
    int tabIndex;
    std::string_view caption;
};

inline constexpr std::string_view kInstructions =
    "لديك 9  علب كبريت متساوية في الوزن ما عدا واحدة أقل في الوزن قليلا من باقي العلب "
    "والمطلوب منك استخراج العلبة الناقصة  ووضعها في مكانها  المحدد ووضع باقي العلب في  "
    "المهملات  ويساعدك في ذلك هاذا الميزان  الذي لا يعمل إلا مرتين فقط وبالضغط على عبارة "
    "تحرير الميزان هل تستطيع ذلك ؟ ";

inline constexpr Rgb kYellow{0xFF, 0xFF, 0x00};
inline constexpr Rgb kOlive{0x40, 0x40, 0x00};

inline constexpr std::array<LabelLayout, 14> kLabels{{
    // Hidden counters (their captions are the game's tallies).
    {LabelName::Label1, 0, 3720, 4440, 375, 495, false, 0, {}, {}, Align::Left, 1, "0"},
    {LabelName::Label1, 1, 6480, 4440, 375, 495, false, 0, {}, {}, Align::Left, 2, "0"},
    {LabelName::Label1, 2, 10200, 3840, 375, 495, false, 0, {}, {}, Align::Left, 3, "9"},
    {LabelName::Label1, 3, 9000, 2040, 375, 495, false, 0, {}, {}, Align::Left, 8, "0"},
    {LabelName::Label2, 0, 1320, 3960, 615, 375, false, 0, {}, {}, Align::Left, 5, "0"},
    {LabelName::Label3, 0, 1320, 5520, 615, 375, false, 0, {}, {}, Align::Left, 6, "0"},
    {LabelName::Label4, 0, 7680, 4320, 615, 615, false, 0, {}, {}, Align::Left, 9, "0"},
    // Shown texts.
    {LabelName::Label5, 0, 600, 6120, 10695, 1215, true, 15.75, kYellow, kOlive, Align::Right, 10,
     kInstructions},
    {LabelName::Label6,
     0,
     7800,
     1320,
     2055,
     375,
     true,
     11.25,
     {},
     {},
     Align::Center,
     11,
     "العلبة التي تظنها ناقصة"},
    {LabelName::Label6,
     1,
     9720,
     3360,
     1695,
     375,
     true,
     11.25,
     {},
     {},
     Align::Center,
     12,
     "اسحب  العلب من هنا "},
    {LabelName::Label6,
     2,
     600,
     3360,
     1695,
     375,
     true,
     14.25,
     {},
     {},
     Align::Center,
     13,
     "المهملات"},
    {LabelName::Label6,
     3,
     7080,
     7440,
     3015,
     735,
     true,
     14.25,
     {},
     {},
     Align::Right,
     15,
     "لعبة الميزان والعلب التسع"},
    {LabelName::Label6,
     4,
     1440,
     7320,
     3495,
     495,
     true,
     14.25,
     kYellow,
     {},
     Align::Right,
     16,
     "وزنتان فقط تكفيان"},
    {LabelName::Label6,
     5,
     1320,
     7800,
     3495,
     495,
     true,
     14.25,
     kYellow,
     {},
     Align::Right,
     17,
     "فكّر قبل أن ترمي"},
}};

// ---- Images -------------------------------------------------------------------

struct ImageLayout {
    ImageName name;
    std::int16_t index;
    int left, top, width, height;
    bool visible;
    bool enabled;
    Asset picture;
    bool border;
};

inline constexpr int kSlotWidth = 825;
inline constexpr int kSlotHeight = 405;

// The box slots of each place, by index range: the slots of a place stand
// in one column, the lowest index lowest on the screen. (A "drop zone" is
// the image a box is dropped on: kDropZones.)
struct SlotRange {
    std::int16_t first, last;
    int left;
    std::array<int, 9> tops; // in index order, lowest slot first
    bool visible, enabled;
};

inline constexpr SlotRange kAnswerSlots{0, 0, 8400, {720}, false, true};
inline constexpr SlotRange kTraySlots{
    1, 9, 10200, {2520, 2280, 2040, 1800, 1560, 1320, 1080, 840, 600}, true, true};
inline constexpr SlotRange kRightPanSlots{10,    14,  6480, {3000, 2880, 2760, 2640, 2520},
                                          false, true};
inline constexpr SlotRange kLeftPanSlots{15, 19, 3480, {3000, 2880, 2760, 2640, 2520}, false, true};
inline constexpr SlotRange kTrashSlots{
    20, 28, 960, {2760, 2520, 2280, 2040, 1800, 1560, 1320, 1080, 840}, false, false};
inline constexpr std::array<SlotRange, 5> kSlotRanges{kAnswerSlots, kTraySlots, kRightPanSlots,
                                                      kLeftPanSlots, kTrashSlots};

inline constexpr int kSlotCount = 29;

// The place whose slots a slot is one of.
constexpr const SlotRange& rangeOfSlot(int slot)
{
    for (const SlotRange& range : kSlotRanges) {
        if (slot >= range.first && slot <= range.last) {
            return range;
        }
    }
    return kTrashSlots;
}

// The four drop zones (the images a box is dropped on), in the order a
// lifted box visits them, and the slots each fills: the left pan, the right
// pan, the answer slot, the trash.
inline constexpr std::array<ImageName, 4> kDropZones{ImageName::Image4, ImageName::Image5,
                                                     ImageName::Image9, ImageName::Image8};
constexpr const SlotRange* slotsOfDropZone(ImageName zone)
{
    switch (zone) {
    case ImageName::Image4: return &kLeftPanSlots;
    case ImageName::Image5: return &kRightPanSlots;
    case ImageName::Image8: return &kTrashSlots;
    case ImageName::Image9: return &kAnswerSlots;
    default: return nullptr;
    }
}

// The box slots Image3(0..28), built from the slot ranges.
constexpr std::array<ImageLayout, kSlotCount> makeSlots()
{
    std::array<ImageLayout, kSlotCount> slots{};
    for (const SlotRange& range : kSlotRanges) {
        for (int i = range.first; i <= range.last; ++i) {
            slots[static_cast<std::size_t>(i)] = {
                ImageName::Image3, static_cast<std::int16_t>(i),
                range.left,        range.tops[static_cast<std::size_t>(i - range.first)],
                kSlotWidth,        kSlotHeight,
                range.visible,     range.enabled,
                Asset::Box,        false};
        }
    }
    return slots;
}
inline constexpr std::array<ImageLayout, kSlotCount> kSlots = makeSlots();

// Every image but the box slots.
inline constexpr std::array<ImageLayout, 11> kImages{{
    {ImageName::Image1, 0, 3360, 3000, 4065, 1290, true, true, Asset::ScaleLevel, false},
    {ImageName::Image2, 0, 9960, 4440, 1545, 450, false, true, Asset::ScaleLevel, false},
    {ImageName::Image2, 1, 9960, 4920, 1545, 570, false, true, Asset::ScaleLeftDown, false},
    {ImageName::Image2, 2, 9960, 5520, 1545, 450, false, true, Asset::ScaleRightDown, false},
    {ImageName::Image4, 0, 3120, 1200, 1545, 2250, true, true, Asset::Zone, false},
    {ImageName::Image5, 0, 6120, 1080, 1545, 2370, true, true, Asset::Zone, false},
    {ImageName::Image6, 0, 9720, 480, 1665, 2850, true, true, Asset::Zone, true},
    {ImageName::Image7, 0, 2040, 120, 2895, 1380, false, true, Asset::FailureBubble, false},
    {ImageName::Image7, 1, 4080, 960, 2895, 1380, false, true, Asset::SuccessBubble, false},
    {ImageName::Image8, 0, 600, 480, 1665, 2850, true, true, Asset::Zone, true},
    {ImageName::Image9, 0, 8040, 480, 1665, 810, true, true, Asset::Zone, true},
}};

// ---- Shape and timers ---------------------------------------------------------

struct ShapeLayout {
    int left, top, width, height;
    Rgb fill;
};
inline constexpr ShapeLayout kShape{5280, 4080, 135, 135, {0xFF, 0x00, 0x00}};

inline constexpr int kTimerInterval = 6000; // both selector timers, from start-up

// ---- Looking a control up in the tables ------------------------------------

// The row of a table (kButtons, kLabels, kImages, kSlots) for a control;
// null where the table has none.
template <typename Table>
constexpr const typename Table::value_type* findLayout(const Table& table, const ControlRef& ref)
{
    for (const auto& l : table) {
        if (static_cast<std::uint8_t>(l.name) == ref.name) {
            if constexpr (requires { l.index; }) {
                if (l.index != ref.index) {
                    continue;
                }
            }
            return &l;
        }
    }
    return nullptr;
}

// A control's rectangle as the design places it; empty for a control the
// tables do not have.
constexpr Frame designFrame(const ControlRef& ref)
{
    const auto frame = [](const auto* l) {
        return l == nullptr ? Frame{} : Frame{l->left, l->top, l->width, l->height};
    };
    switch (ref.kind) {
    case ControlKind::Button: return frame(findLayout(kButtons, ref));
    case ControlKind::Label: return frame(findLayout(kLabels, ref));
    case ControlKind::Image:
        return ref.name == static_cast<std::uint8_t>(ImageName::Image3)
                   ? frame(findLayout(kSlots, ref))
                   : frame(findLayout(kImages, ref));
    case ControlKind::Shape: return {kShape.left, kShape.top, kShape.width, kShape.height};
    }
    return {};
}

// ---- Stacking, front to back --------------------------------------------------

constexpr std::array<ControlRef, 60> makeStacking()
{
    using B = ButtonName;
    using L = LabelName;
    using I = ImageName;
    std::array<ControlRef, 60> s{};
    std::size_t n = 0;
    for (B b : {B::Command5, B::Command4, B::Command3, B::Command2, B::Command1}) {
        s[n++] = button(b);
    }
    for (std::int16_t i = 5; i >= 1; --i) {
        s[n++] = label(L::Label6, i);
    }
    s[n++] = label(L::Label5);
    s[n++] = label(L::Label4);
    s[n++] = label(L::Label1, 3);
    s[n++] = label(L::Label3);
    s[n++] = label(L::Label2);
    for (std::int16_t i = 28; i >= 20; --i) {
        s[n++] = image(I::Image3, i);
    }
    s[n++] = image(I::Image8);
    for (std::int16_t i = 2; i >= 0; --i) {
        s[n++] = label(L::Label1, i);
    }
    for (std::int16_t i = 9; i >= 1; --i) {
        s[n++] = image(I::Image3, i);
    }
    for (std::int16_t i = 19; i >= 16; --i) {
        s[n++] = image(I::Image3, i);
    }
    for (std::int16_t i = 14; i >= 10; --i) {
        s[n++] = image(I::Image3, i);
    }
    s[n++] = image(I::Image3, 15);
    s[n++] = shape();
    s[n++] = image(I::Image3, 0);
    for (std::int16_t i = 2; i >= 0; --i) {
        s[n++] = image(I::Image2, i);
    }
    for (I i : {I::Image6, I::Image5, I::Image4, I::Image1}) {
        s[n++] = image(i);
    }
    s[n++] = image(I::Image7, 0);
    s[n++] = image(I::Image9);
    s[n++] = image(I::Image7, 1);
    s[n++] = label(L::Label6, 0);
    return s;
}
inline constexpr std::array<ControlRef, 60> kStacking = makeStacking();

// The tab order: the buttons by their tab index (a hidden or grey one is
// passed over), then the board. Both front ends and the session's hand-on of
// the focus follow this one list.
constexpr std::array<ButtonName, kButtons.size()> makeTabOrder()
{
    std::array<ButtonLayout, kButtons.size()> sorted = kButtons;
    for (std::size_t i = 1; i < sorted.size(); ++i) {
        for (std::size_t k = i; k > 0 && sorted[k].tabIndex < sorted[k - 1].tabIndex; --k) {
            const ButtonLayout t = sorted[k];
            sorted[k] = sorted[k - 1];
            sorted[k - 1] = t;
        }
    }
    std::array<ButtonName, kButtons.size()> order{};
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        order[i] = sorted[i].name;
    }
    return order;
}
inline constexpr std::array<ButtonName, kButtons.size()> kTabOrder = makeTabOrder();

} // namespace tarvoline::layout
