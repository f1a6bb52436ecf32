// SPDX-FileCopyrightText: 2026 The Tarvoline developers
// SPDX-License-Identifier: MIT
#include "ui/form.h"

#include <cstddef>
#include <cstdlib>

namespace tarvoline {

using layout::ButtonName;
using layout::ControlKind;
using layout::ControlRef;
using layout::ImageName;
using layout::LabelName;

namespace {
// Copies the geometry and flags of one layout row into a fresh Image. The picture is left at its
// default, because loading one needs the form's handle counter; build() adds it afterwards.
Image imageFrom(const layout::ImageLayout& l)
{
    Image img;
    img.left = l.left;
    img.top = static_cast<float>(l.top);
    img.width = l.width;
    img.height = l.height;
    img.visible = l.visible;
    img.enabled = l.enabled;
    img.border = l.border;
    return img;
}
} // namespace

Form1::Form1()
{
    // The controls must have their layout values before Form_Load runs. In the other order build()
    // would overwrite whatever Form_Load had set in the same properties.
    build();
    // The timers run from the moment the window is created.
    Timer1.setInterval(layout::kTimerInterval);
    Timer2.setInterval(layout::kTimerInterval);
    Form_Load();
}

void Form1::build()
{
    for (const auto& l : layout::kSlots) {
        Image& img = image(layout::image(l.name, l.index));
        // The whole Image is replaced here, so the picture has to be assigned after this line, or
        // it would be lost.
        img = imageFrom(l);
        img.picture = loadPicture(l.picture);
    }
    for (const auto& l : layout::kImages) {
        Image& img = image(layout::image(l.name, l.index));
        img = imageFrom(l);
        // Each control loads its own picture object: the scale display gets
        // a level picture of its own, not the one of Image2(0).
        img.picture = loadPicture(l.picture);
    }
    // Labels and buttons are filled field by field, unlike the images, so a property without an
    // assignment here keeps its default.
    for (const auto& l : layout::kLabels) {
        Label& lab = label(layout::label(l.name, l.index));
        lab.left = l.left;
        lab.top = l.top;
        lab.width = l.width;
        lab.height = l.height;
        lab.visible = l.visible;
        lab.caption = std::string(l.caption);
    }
    for (const auto& l : layout::kButtons) {
        Button& b = button(layout::button(l.name));
        b.left = l.left;
        b.top = l.top;
        b.width = l.width;
        b.height = l.height;
        b.visible = l.visible;
        b.enabled = l.enabled;
        b.caption = std::string(l.caption);
    }
    // These lambdas hold a pointer to this form. In a copied form they would still call the first
    // one, which is one reason the class cannot be copied.
    Command1.onClick = [this] { Command1_Click(); };
    Command2.onClick = [this] { Command2_Click(); };
    Command3.onClick = [this] { Command3_Click(); };
    Command4.onClick = [this] { Command4_Click(); };
    Command5.onClick = [this] { Command5_Click(); };
    // Only the geometry comes from the layout; Shape1.visible, which controlAt() tests, keeps its
    // default.
    Shape1.left = layout::kShape.left;
    Shape1.top = layout::kShape.top;
    Shape1.width = layout::kShape.width;
    Shape1.height = layout::kShape.height;
}

Picture Form1::loadPicture(Asset asset)
{
    if (asset == Asset::None) {
        return {};
    }
    // Handles count up from 1, so loading the same asset twice gives handles 1 and 2, two distinct
    // pictures. Asset::None returns above without using up a number.
    return {asset, nextPictureHandle_++};
}

Image& Form1::image(const ControlRef& ref)
{
    // The cast to const selects the const overload, which holds the one lookup table; without it
    // this function would call itself forever.
    return const_cast<Image&>(static_cast<const Form1&>(*this).image(ref));
}

const Image& Form1::image(const ControlRef& ref) const
{
    // The index matters only for control arrays. A negative one turns into a huge unsigned value,
    // so at() throws std::out_of_range instead of reading outside the array.
    const auto i = static_cast<std::size_t>(ref.index);
    switch (static_cast<ImageName>(ref.name)) {
    case ImageName::Image1: return Image1;
    case ImageName::Image2: return Image2.at(i);
    case ImageName::Image3: return Image3.at(i);
    case ImageName::Image4: return Image4;
    case ImageName::Image5: return Image5;
    case ImageName::Image6: return Image6;
    case ImageName::Image7: return Image7.at(i);
    case ImageName::Image8: return Image8;
    case ImageName::Image9: return Image9;
    }
    // Reached only when ref.name holds a number that matches no ImageName.
    std::abort();
}

Label& Form1::label(const ControlRef& ref)
{
    return const_cast<Label&>(static_cast<const Form1&>(*this).label(ref));
}

const Label& Form1::label(const ControlRef& ref) const
{
    const auto i = static_cast<std::size_t>(ref.index);
    switch (static_cast<LabelName>(ref.name)) {
    case LabelName::Label1: return Label1.at(i);
    case LabelName::Label2: return Label2;
    case LabelName::Label3: return Label3;
    case LabelName::Label4: return Label4;
    case LabelName::Label5: return Label5;
    case LabelName::Label6: return Label6.at(i);
    }
    std::abort();
}

Button& Form1::button(const ControlRef& ref)
{
    return const_cast<Button&>(static_cast<const Form1&>(*this).button(ref));
}

const Button& Form1::button(const ControlRef& ref) const
{
    switch (static_cast<ButtonName>(ref.name)) {
    case ButtonName::Command1: return Command1;
    case ButtonName::Command2: return Command2;
    case ButtonName::Command3: return Command3;
    case ButtonName::Command4: return Command4;
    case ButtonName::Command5: return Command5;
    }
    std::abort();
}

std::optional<ControlRef> Form1::controlAt(int x, int y) const
{
    // The first hit wins, so kStacking has to list the controls from front to back. Hidden
    // controls let the point through, but disabled ones still count as hits and cover what lies
    // behind them.
    for (const ControlRef& ref : layout::kStacking) {
        bool hit = false;
        switch (ref.kind) {
        case ControlKind::Button: {
            const Button& b = button(ref);
            hit = b.visible && b.contains(x, y);
            break;
        }
        case ControlKind::Label: {
            const Label& l = label(ref);
            hit = l.visible && l.contains(x, y);
            break;
        }
        case ControlKind::Image: {
            const Image& img = image(ref);
            hit = img.visible && img.contains(x, y);
            break;
        }
        case ControlKind::Shape: hit = Shape1.visible && Shape1.contains(x, y); break;
        }
        if (hit) {
            return ref;
        }
    }
    return std::nullopt;
}

std::optional<std::int16_t> Form1::boxSlotAt(int x, int y) const
{
    const auto target = controlAt(x, y);
    // The kind is tested before the name because ref.name is a bare number read through a
    // different enum for each kind; a label's number could otherwise pass for Image3.
    if (!target || target->kind != ControlKind::Image ||
        static_cast<ImageName>(target->name) != ImageName::Image3) {
        return std::nullopt;
    }
    return static_cast<std::int16_t>(target->index);
}

bool Form1::takesPress(std::int16_t slot) const
{
    return Image3.at(static_cast<std::size_t>(slot)).enabled; // a disabled image takes none
}

std::optional<std::int16_t> Form1::grabbableSlotAt(int x, int y) const
{
    const auto slot = boxSlotAt(x, y);
    // The slot is dereferenced only once it is known to hold a value, since && binds tighter than
    // the conditional operator.
    return slot && takesPress(*slot) ? slot : std::nullopt;
}

std::optional<ImageName> Form1::dropZoneAt(int x, int y) const
{
    const auto target = controlAt(x, y);
    if (!target || target->kind != ControlKind::Image) {
        return std::nullopt;
    }
    switch (const auto name = static_cast<ImageName>(target->name)) {
    case ImageName::Image4:
    case ImageName::Image5:
    case ImageName::Image8:
    case ImageName::Image9: return name;
    default: return std::nullopt; // no drop handler
    }
}

Form1::Pointer Form1::pointerAt(int x, int y) const
{
    if (dragging_) {
        // A zone under the pointer is not enough: with no landing slot left, the answer is
        // WillNotDrop.
        const auto zone = dropZoneAt(x, y);
        return zone && landingSlot(*zone) ? Pointer::WillDrop : Pointer::WillNotDrop;
    }
    // This uses boxSlotAt() rather than grabbableSlotAt(), so that a disabled box gives CannotGrab
    // instead of looking like empty board.
    const auto slot = boxSlotAt(x, y);
    if (!slot) {
        return Pointer::Plain;
    }
    return takesPress(*slot) ? Pointer::CanGrab : Pointer::CannotGrab;
}

bool Form1::pressAt(int x, int y)
{
    if (dragging_) {
        return false; // one drag at a time; a second button changes nothing
    }
    if (const auto slot = grabbableSlotAt(x, y)) {
        Image3_MouseDown(*slot);
    }
    // The result is read from the flag after the handler has run, so a press that reached a box
    // without starting a drag reports false.
    return dragging_;
}

void Form1::releaseAt(int x, int y)
{
    if (!dragging_) {
        return;
    }
    if (const auto zone = dropZoneAt(x, y)) {
        dropOn(*zone);
    }
    // dropOn() has already cleared the flag when a zone was hit; this line ends the drag for a
    // release anywhere else.
    dragging_ = false;
}

void Form1::dropOn(ImageName zone)
{
    if (!dragging_) {
        return;
    }
    // Cleared before the handler runs, so that code called from it sees no drag in progress, and a
    // nested dropOn() or releaseAt() returns at its guard instead of dropping the box twice.
    dragging_ = false;
    switch (zone) {
    case ImageName::Image4: Image4_DragDrop(); break;
    case ImageName::Image5: Image5_DragDrop(); break;
    case ImageName::Image8: Image8_DragDrop(); break;
    case ImageName::Image9: Image9_DragDrop(); break;
    // Any other image name still ends the drag, but no handler runs.
    default: break;
    }
}

} // namespace tarvoline
