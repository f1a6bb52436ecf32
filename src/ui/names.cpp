// SPDX-FileCopyrightText: 2026 The Tarvoline developers
// SPDX-License-Identifier: MIT
#include "ui/names.h"

namespace tarvoline::names {

using layout::ControlKind;
using layout::ControlRef;
using layout::ImageName;

std::string placeOfSlot(int slot)
{
    if (slot == layout::kAnswerZone.first) {
        return "مكان العلبة الناقصة";
    }
    if (slot >= layout::kTrayZone.first && slot <= layout::kTrayZone.last) {
        return "صينية العلب";
    }
    if (slot >= layout::kRightPanZone.first && slot <= layout::kRightPanZone.last) {
        return "الكفة اليمنى";
    }
    if (slot >= layout::kLeftPanZone.first && slot <= layout::kLeftPanZone.last) {
        return "الكفة اليسرى";
    }
    return "المهملات";
}

std::string placeOfZone(ImageName zone)
{
    switch (zone) {
    case ImageName::Image4: return placeOfSlot(layout::kLeftPanZone.first);
    case ImageName::Image5: return placeOfSlot(layout::kRightPanZone.first);
    case ImageName::Image6: return placeOfSlot(layout::kTrayZone.first);
    case ImageName::Image8: return placeOfSlot(layout::kTrashZone.first);
    case ImageName::Image9: return placeOfSlot(layout::kAnswerZone.first);
    default: return {};
    }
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

std::string spoken(std::string_view caption)
{
    // Fold runs of white space into one and trim both ends.
    std::string out;
    bool space = false;
    for (const char c : caption) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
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
    case ScalePicture::None: break;
    }
    return scaleState(form.Image1.picture.asset);
}

std::string newAttempt(const Form1& form)
{
    int inTray = 0;
    for (int i = layout::kTrayZone.first; i <= layout::kTrayZone.last; ++i) {
        inTray += form.Image3.at(static_cast<std::size_t>(i)).visible ? 1 : 0;
    }
    return "محاولة جديدة: العلب في " + placeOfSlot(layout::kTrayZone.first) + "، " +
           boxCount(inTray);
}

std::string nothingFurther(bool carrying)
{
    return carrying ? "لا مكان آخر في هذا الاتجاه" : "لا علبة أخرى في هذا الاتجاه";
}

std::string dropZonesInOrder()
{
    std::string out;
    for (const ImageName zone : layout::kDropZones) {
        out += (out.empty() ? "" : " ف") + placeOfZone(zone);
    }
    return out;
}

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
    do {
        out.insert(0, kDigits[n % 10]);
        n /= 10;
    } while (n > 0);
    return out;
}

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
