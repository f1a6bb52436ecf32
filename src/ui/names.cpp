// SPDX-FileCopyrightText: 2026 The Tarvoline developers
// SPDX-License-Identifier: MIT
#include "ui/names.h"

namespace tarvoline::names {

using layout::ControlKind;
using layout::ControlRef;
using layout::ImageName;

// A place is recognised by the first index of its slot range, which differs between the five
// ranges. Slot 12 lies in 10 to 14, so its range starts at 10 and the right pan is named. A slot
// outside 0 to 28 is given the trash range by rangeOfSlot, and so gets the name returned last.
std::string placeOfSlot(int slot)
{
    const layout::SlotRange& slots = layout::rangeOfSlot(slot);
    if (slots.first == layout::kAnswerSlots.first) {
        return "مكان العلبة الناقصة";
    }
    if (slots.first == layout::kTraySlots.first) {
        return "صينية العلب";
    }
    if (slots.first == layout::kRightPanSlots.first) {
        return "الكفة اليمنى";
    }
    if (slots.first == layout::kLeftPanSlots.first) {
        return "الكفة اليسرى";
    }
    return "المهملات";
}

// A drop zone borrows the name of its first slot, so a zone and the boxes in it are always spoken
// of alike.
std::string placeOfZone(ImageName zone)
{
    if (const layout::SlotRange* slots = layout::slotsOfDropZone(zone)) {
        return placeOfSlot(slots->first);
    }
    // Image6 has no entry in slotsOfDropZone, because no box is dropped on it, yet it has the
    // tray's name. Images that are not places give an empty string.
    return zone == ImageName::Image6 ? placeOfSlot(layout::kTraySlots.first) : std::string();
}

std::string scaleState(Asset shown)
{
    switch (shown) {
    case Asset::ScaleLeftDown: return "الميزان مائل: الكفة اليسرى أثقل";
    case Asset::ScaleRightDown: return "الميزان مائل: الكفة اليمنى أثقل";
    default: return "الميزان متوازن";
    }
}

std::string bubbleMessage(Asset shown)
{
    switch (shown) {
    case Asset::FailureBubble: return "لقد وضعت العلبة المطلوبة في المهملات، حاول مرة أخرى";
    case Asset::SuccessBubble: return "أحسنت، ممتاز";
    default: return {};
    }
}

// The caption is walked byte by byte; this cannot split an Arabic letter, since no byte of a
// multi-byte UTF-8 character equals an ASCII space, tab or line break.
std::string spoken(std::string_view caption)
{
    // Fold runs of white space into one and trim both ends.
    std::string out;
    bool space = false;
    for (const char c : caption) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            // White space is only remembered here and written before the next visible character.
            // Leading space is dropped because out is still empty, and trailing space because no
            // character follows it.
            space = !out.empty();
            continue;
        }
        if (space) {
            out += ' ';
            space = false;
        }
        out += c;
    }
    return out;
}

namespace {
// The scale and the bubbles are named by the picture they show now, not by their control name, so
// the name changes with the game.
std::string imageName(const Form1& form, const ControlRef& ref)
{
    switch (const auto name = static_cast<ImageName>(ref.name)) {
    case ImageName::Image1:
    case ImageName::Image2: return scaleState(form.image(ref).picture.asset);
    case ImageName::Image3: return "علبة في " + placeOfSlot(ref.index);
    case ImageName::Image7: return bubbleMessage(form.image(ref).picture.asset);
    default: return placeOfZone(name);
    }
}
} // namespace

// A hidden control gets an empty name, as does the shape, which has nothing to say.
std::string controlName(const Form1& form, const ControlRef& ref)
{
    switch (ref.kind) {
    case ControlKind::Button: {
        const Button& b = form.button(ref);
        return b.visible ? spoken(b.caption) : std::string();
    }
    case ControlKind::Label: {
        const Label& l = form.label(ref);
        return l.visible ? spoken(l.caption) : std::string();
    }
    case ControlKind::Image: return form.image(ref).visible ? imageName(form, ref) : std::string();
    case ControlKind::Shape: return {};
    }
    return {};
}

std::string weighingResult(const Form1& form)
{
    switch (form.currentScalePicture()) {
    case ScalePicture::LeftDown: return "مال الميزان: الكفة اليسرى أثقل";
    case ScalePicture::RightDown: return "مال الميزان: الكفة اليمنى أثقل";
    case ScalePicture::Level: return "بقي الميزان متوازنا";
    // With no scale picture current, the state is read from the picture Image1 shows.
    case ScalePicture::None: break;
    }
    return scaleState(form.Image1.picture.asset);
}

std::string newAttempt(const Form1& form)
{
    int inTray = 0;
    for (int i = layout::kTraySlots.first; i <= layout::kTraySlots.last; ++i) {
        inTray += form.Image3.at(static_cast<std::size_t>(i)).visible ? 1 : 0;
    }
    return "محاولة جديدة: العلب في " + placeOfSlot(layout::kTraySlots.first) + "، " +
           boxCount(inTray);
}

// ---- The board played without dragging ---------------------------------------------

namespace {

// A slot holds a box exactly when its image is visible, so counting visible slots counts the
// boxes.
int boxesIn(const Form1& form, const layout::SlotRange& slots)
{
    int n = 0;
    for (int i = slots.first; i <= slots.last; ++i) {
        n += form.Image3.at(static_cast<std::size_t>(i)).visible ? 1 : 0;
    }
    return n;
}

// How many boxes lie in a place, said of that place ("فارغة", "فيها ٣ علب");
// the answer slot holds one box at most and is spoken of as a place.
std::string contents(const Form1& form, const layout::SlotRange& slots)
{
    const int n = boxesIn(form, slots);
    if (slots.first == layout::kAnswerSlots.first) {
        return n == 0 ? "فارغ" : "فيه علبة";
    }
    return boxCount(n);
}

} // namespace

std::string ringPlace(const Form1& form, const BoardKeys::Ring& ring)
{
    using Kind = BoardKeys::Ring::Kind;
    switch (ring.kind) {
    case Kind::None: return "لا علبة يمكن رفعها";
    case Kind::Box: {
        const layout::SlotRange& slots = layout::rangeOfSlot(ring.slot);
        std::string text = "علبة في " + placeOfSlot(ring.slot);
        // The answer range has a single slot, so a position such as "1 of 1" would add nothing
        // there.
        if (slots.first != slots.last) {
            // Counted from the top down, among the boxes lying there.
            const Image& here = form.Image3.at(static_cast<std::size_t>(ring.slot));
            int position = 1;
            for (int i = slots.first; i <= slots.last; ++i) {
                const Image& img = form.Image3.at(static_cast<std::size_t>(i));
                // A box is above this one when its top is smaller; at equal tops the higher index
                // counts as the upper one, so no two boxes share a position. With a full tray at
                // its design tops, slot 7 (top 1080) has slots 8 and 9 above it and is third of
                // nine.
                if (img.visible && i != ring.slot &&
                    (img.top < here.top || (img.top == here.top && i > ring.slot))) {
                    ++position;
                }
            }
            text += "، " + arabicDigits(position) + " من " + arabicDigits(boxesIn(form, slots));
        }
        return text;
    }
    case Kind::Zone: {
        // The zone must be one of kDropZones: for any other image slotsOfDropZone returns null,
        // which is dereferenced here.
        const layout::SlotRange& slots = *layout::slotsOfDropZone(ring.zone);
        std::string text = "فوق " + placeOfZone(ring.zone) + "، " + contents(form, slots);
        // The answer slot is left out because contents has already said whether it is occupied.
        if (!form.landingSlot(ring.zone) && slots.first != layout::kAnswerSlots.first) {
            text += "، ممتلئة";
        }
        return text;
    }
    case Kind::Back: return "في مكانها الأول في " + placeOfSlot(ring.slot);
    }
    return {};
}

// Unlike ringPlace, this gives no position among the boxes and does not say when a zone is full;
// without a ring place it is empty.
std::string itemName(const Form1& form, const BoardKeys::Ring& item)
{
    using Kind = BoardKeys::Ring::Kind;
    switch (item.kind) {
    case Kind::Box: return "علبة في " + placeOfSlot(item.slot);
    case Kind::Back: return "مكان العلبة الأول في " + placeOfSlot(item.slot);
    case Kind::Zone: {
        const layout::SlotRange& slots = *layout::slotsOfDropZone(item.zone);
        std::string name = placeOfZone(item.zone);
        if (slots.first != slots.last) {
            name += "، " + boxCount(boxesIn(form, slots));
        }
        return name;
    }
    case Kind::None: break;
    }
    return {};
}

std::string liftedFrom(int slot)
{
    return "رفعت العلبة من " + placeOfSlot(slot);
}

std::string putBack(int slot)
{
    return "أعيدت العلبة إلى مكانها في " + placeOfSlot(slot);
}

// The count is read from the form as it stands, so the dropped box is included only once its new
// slot is visible.
std::string droppedOn(const Form1& form, layout::ImageName zone)
{
    const layout::SlotRange& slots = *layout::slotsOfDropZone(zone);
    std::string said = "وضعت العلبة في " + placeOfZone(zone);
    if (slots.first != layout::kAnswerSlots.first) {
        said += "، " + contents(form, slots);
    }
    return said;
}

std::string cannotDrop(layout::ImageName zone)
{
    // The adjective agrees with the place's name: the answer slot's is masculine, the pans' and
    // the trash's are feminine.
    return "لا يمكن وضع العلبة هنا: " + placeOfZone(zone) + " " +
           (zone == ImageName::Image9 ? "مشغول" : "ممتلئة");
}

std::string nothingFurther(bool carrying)
{
    return carrying ? "لا مكان آخر في هذا الاتجاه" : "لا علبة أخرى في هذا الاتجاه";
}

std::string dropZonesInOrder()
{
    std::string out;
    for (const ImageName zone : layout::kDropZones) {
        // The Arabic "then" is a prefix written onto the next word, so no space follows it.
        out += (out.empty() ? "" : " ف") + placeOfZone(zone);
    }
    return out;
}

// The order of places comes from kDropZones, so the help text keeps to the order in which a lifted
// box visits them.
std::string keysHelp()
{
    return "اللعب بلوحة المفاتيح: الأسهم تنقل بين العلب، و Home و End إلى أول علبة وآخرها، "
           "والمسافة أو Enter ترفع العلبة، ثم Tab أو الأسهم تنقلها إلى " +
           dropZonesInOrder() + "، والمسافة أو Enter تضعها، وEscape تعيدها إلى مكانها.";
}

std::vector<std::string> keysHint()
{
    return {"لوحة المفاتيح", "الأسهم: من علبة إلى علبة", "المسافة أو Enter: ارفع العلبة، ثم ضعها",
            "Tab أو الأسهم: من مكان إلى مكان", "Escape: أعد العلبة إلى مكانها"};
}

std::string arabicDigits(int n)
{
    if (n < 0) {
        return "-" + arabicDigits(-n);
    }
    static constexpr const char* kDigits[] = {"٠", "١", "٢", "٣", "٤", "٥", "٦", "٧", "٨", "٩"};
    std::string out;
    // The loop runs at least once so that 0 gives a digit. Digits come out lowest first and go in
    // at the front: 28 inserts ٨, then ٢, giving ٢٨.
    do {
        out.insert(0, kDigits[n % 10]);
        n /= 10;
    } while (n > 0);
    return out;
}

// One and two are expressed by the noun itself, without a digit. The wording is feminine, which
// suits the pans, the tray and the trash; contents words the answer slot separately.
std::string boxCount(int n)
{
    switch (n) {
    case 0: return "فارغة";
    case 1: return "فيها علبة واحدة";
    case 2: return "فيها علبتان";
    default: break;
    }
    // Three to ten take the plural; eleven and more the singular.
    return "فيها " + arabicDigits(n) + (n <= 10 ? " علب" : " علبة");
}

} // namespace tarvoline::names
