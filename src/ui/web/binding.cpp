// SPDX-FileCopyrightText: 2026 The Tarvoline developers
// SPDX-License-Identifier: MIT
// The web page's way into the game: the same Form1 and handlers as the
// desktop window, behind a few calls. The page forwards presses, releases,
// pointer moves (in twips), button clicks and timer ticks, and draws what
// controls() and state() report; every rule stays here in the core. The
// board's keys go to the same keyboard model as the desktop window's.
#include "ui/form.h"
#include "ui/keyboard.h"
#include "ui/layout.h"
#include "ui/names.h"
#include "ui/web/picture_files.h"

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace tarvoline::web {

using emscripten::val;
using layout::ControlKind;
using layout::ControlRef;

namespace {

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

val rect(int left, int top, int width, int height)
{
    val r = val::object();
    r.set("left", left);
    r.set("top", top);
    r.set("width", width);
    r.set("height", height);
    return r;
}

val rect(const Frame& f)
{
    return rect(f.left, f.top, f.width, f.height);
}

std::optional<BoardKey> boardKey(std::string_view name)
{
    static constexpr std::pair<std::string_view, BoardKey> kKeys[] = {
        {"up", BoardKey::Up},         {"down", BoardKey::Down}, {"left", BoardKey::Left},
        {"right", BoardKey::Right},   {"next", BoardKey::Next}, {"previous", BoardKey::Previous},
        {"home", BoardKey::Home},     {"end", BoardKey::End},   {"activate", BoardKey::Activate},
        {"escape", BoardKey::Escape},
    };
    for (const auto& [n, key] : kKeys) {
        if (n == name) {
            return key;
        }
    }
    return std::nullopt;
}

val keyResult(const BoardKeys::Result& r)
{
    val out = val::object();
    out.set("handled", r.handled);
    out.set("speech", r.speech);
    return out;
}

} // namespace

// One game: the window as data and the page's handle on it.
class Game {
  public:
    Game()
    {
        // The page runs the clocks: it reads each timer's interval, and
        // restarts its clock when the game sets it, even to the same value.
        form_.Timer1.onIntervalChanged = [this](int) { ++timerSets_[0]; };
        form_.Timer2.onIntervalChanged = [this](int) { ++timerSets_[1]; };
    }

    // ---- Input ---------------------------------------------------------------
    bool pressAt(int x, int y)
    {
        if (form_.ended()) {
            return false;
        }
        // A box lifted with the keyboard goes back: the mouse takes over.
        keys_.focusOut();
        return form_.pressAt(x, y);
    }
    void releaseAt(int x, int y)
    {
        if (!form_.ended()) {
            form_.releaseAt(x, y);
        }
    }
    void cancelDrag() { form_.cancelDrag(); }
    bool dragging() const { return form_.dragging(); }
    int draggedSlot() const { return form_.draggedSlot; }
    // 0 plain, 1 can grab, 2 cannot grab, 3 will drop, 4 will not drop.
    int pointerAt(int x, int y) const { return static_cast<int>(form_.pointerAt(x, y)); }

    // A click on Command1..Command5 (1-based, as the buttons are named).
    void click(int number)
    {
        if (number < 1 || number > 5 || form_.ended()) {
            return;
        }
        form_.button(layout::button(static_cast<layout::ButtonName>(number - 1))).click();
    }

    // ---- Timers --------------------------------------------------------------
    void tick(int number)
    {
        if (form_.ended()) {
            return;
        }
        if (number == 1) {
            form_.Timer1_Timer();
        } else if (number == 2) {
            form_.Timer2_Timer();
        }
    }
    int interval(int number) const
    {
        return number == 1 ? form_.Timer1.interval() : number == 2 ? form_.Timer2.interval() : 0;
    }
    // How many times the game has set the timer's interval.
    int timerSets(int number) const
    {
        return number == 1 || number == 2 ? timerSets_[static_cast<std::size_t>(number - 1)] : 0;
    }

    bool ended() const { return form_.ended(); }

    // ---- What to draw --------------------------------------------------------
    // Every control, front to back, with what never changes: key ("Image3(4)"),
    // kind, place and size in twips, and for its kind the caption, colours,
    // font size (points), alignment, border and tab index.
    val controls() const
    {
        val out = val::array();
        int i = 0;
        for (const ControlRef& ref : layout::kStacking) {
            val c = val::object();
            c.set("key", controlKey(ref));
            c.set("index", ref.index);
            switch (ref.kind) {
            case ControlKind::Button: {
                const auto& l = buttonLayout(ref);
                c.set("kind", "button");
                c.set("number", ref.name + 1);
                c.set("rect", rect(l.left, l.top, l.width, l.height));
                c.set("face", colour(layout::kButtonFace));
                c.set("tabIndex", l.tabIndex);
                break;
            }
            case ControlKind::Label: {
                const auto& l = *findLayout(layout::kLabels, ref);
                c.set("kind", "label");
                c.set("rect", rect(l.left, l.top, l.width, l.height));
                c.set("points", l.fontPoints);
                c.set("color", l.text ? val(colour(*l.text)) : val::null());
                c.set("background", l.background ? val(colour(*l.background)) : val::null());
                c.set("align", alignName(l.align));
                break;
            }
            case ControlKind::Image: {
                const auto& l = imageLayout(ref);
                const PictureSize size = pictureSize(l);
                c.set("kind", "image");
                c.set("rect", rect(l.left, l.top, l.width, l.height));
                c.set("border", l.border);
                c.set("pictureWidth", size.width);
                c.set("pictureHeight", size.height);
                break;
            }
            case ControlKind::Shape: {
                const auto& s = layout::kShape;
                c.set("kind", "shape");
                c.set("rect", rect(s.left, s.top, s.width, s.height));
                c.set("fill", colour(s.fill));
                break;
            }
            }
            out.set(i++, c);
        }
        return out;
    }

    // What changes, for the same controls in the same order: shown,
    // enabled, top (twips), the picture's files at each density, the
    // caption and the name a screen reader gives it.
    val state() const
    {
        val out = val::array();
        int i = 0;
        for (const ControlRef& ref : layout::kStacking) {
            val c = val::object();
            switch (ref.kind) {
            case ControlKind::Button: {
                const Button& b = form_.button(ref);
                c.set("visible", b.visible);
                c.set("enabled", b.enabled);
                c.set("caption", b.caption);
                break;
            }
            case ControlKind::Label: {
                const Label& l = form_.label(ref);
                c.set("visible", l.visible);
                // Hidden labels hold the game's secret counters.
                c.set("caption", l.visible ? val(l.caption) : val(""));
                break;
            }
            case ControlKind::Image: {
                const Image& img = form_.image(ref);
                const PictureSize size = pictureSize(imageLayout(ref));
                c.set("visible", img.visible);
                c.set("enabled", img.enabled);
                c.set("top", img.top);
                c.set("picture", pictureFile(img.picture.asset, size, 1));
                c.set("picture2x", pictureFile(img.picture.asset, size, 2));
                break;
            }
            case ControlKind::Shape: c.set("visible", form_.Shape1.visible); break;
            }
            c.set("name", names::controlName(form_, ref));
            out.set(i++, c);
        }
        return out;
    }

    // The board's background picture files.
    static std::string background(int density)
    {
        return pictureFile(Asset::Background, backgroundSize(), density);
    }
    // The board's size in twips.
    static int boardWidth() { return layout::kClientWidth; }
    static int boardHeight() { return layout::kClientHeight; }
    static int twipsPerPixel() { return layout::kTwipsPerPixel; }

    // What the scale says after the latest weighing.
    std::string weighingResult() const { return names::weighingResult(form_); }

    // ---- The board with the keyboard -------------------------------------------
    // The board's keys by name ("up", "down", "left", "right", "next",
    // "previous", "home", "end", "activate", "escape"): whether the board used
    // the key, and what a screen reader says now.
    val key(const std::string& name)
    {
        const std::optional<BoardKey> k = boardKey(name);
        if (!k || form_.ended()) {
            return keyResult({});
        }
        return keyResult(keys_.key(*k));
    }
    val focusIn() { return keyResult(form_.ended() ? BoardKeys::Result{} : keys_.focusIn()); }
    void focusOut() { keys_.focusOut(); }
    val refresh() { return keyResult(keys_.refresh()); }
    bool lifted() const { return keys_.lifted(); }
    int liftedSlot() const { return keys_.lifted() ? keys_.liftedSlot() : -1; }
    std::string describeRing() const { return keys_.describeRing(); }
    // Where the ring is: kind ("none", "box", "zone", "back"), the slot (box,
    // back: the box's own slot) and the zone's key ("Image4").
    val ring() const
    {
        const BoardKeys::Ring r = keys_.ring();
        val out = val::object();
        switch (r.kind) {
        case BoardKeys::Ring::Kind::None: out.set("kind", "none"); break;
        case BoardKeys::Ring::Kind::Box: out.set("kind", "box"); break;
        case BoardKeys::Ring::Kind::Zone: out.set("kind", "zone"); break;
        case BoardKeys::Ring::Kind::Back: out.set("kind", "back"); break;
        }
        out.set("slot", r.slot);
        out.set("zone", r.kind == BoardKeys::Ring::Kind::Zone
                            ? val(controlKey(layout::image(r.zone)))
                            : val::null());
        return out;
    }
    // In twips; empty (all 0) without a ring or a lifted box.
    val ringFrame() const { return rect(keys_.ringFrame()); }
    val ghostFrame() const { return rect(keys_.ghostFrame()); }

    // The board's items for a screen reader: the boxes on the board, the
    // drop zones and, while a box is lifted, its own place; each with an id,
    // its name (the one the ring is on: what the model says of it) and
    // whether the ring is on it.
    val items() const
    {
        const BoardKeys::Ring r = keys_.ring();
        val out = val::array();
        int i = 0;
        const auto add = [&](const std::string& id, std::string name, bool current) {
            val item = val::object();
            item.set("id", id);
            item.set("name", current ? keys_.describeRing() : std::move(name));
            item.set("current", current);
            out.set(i++, item);
        };
        using Kind = BoardKeys::Ring::Kind;
        for (std::int16_t s = 0; s < layout::kSlotCount; ++s) {
            if (form_.Image3.at(static_cast<std::size_t>(s)).visible) {
                add("box-" + std::to_string(s), keys_.itemName({Kind::Box, s, {}}),
                    r.kind == Kind::Box && r.slot == s);
            }
        }
        for (const layout::ImageName zone : BoardKeys::kStops) {
            add("zone-" + controlKey(layout::image(zone)), keys_.itemName({Kind::Zone, -1, zone}),
                r.kind == Kind::Zone && r.zone == zone);
        }
        if (keys_.lifted()) {
            add("back", keys_.itemName({Kind::Back, keys_.liftedSlot(), {}}), r.kind == Kind::Back);
        }
        return out;
    }

  private:
    Form1 form_;
    // The same keyboard model for the life of the game.
    BoardKeys keys_{form_};
    std::array<int, 2> timerSets_{};
};

EMSCRIPTEN_BINDINGS(tarvoline)
{
    emscripten::class_<Game>("Game")
        .constructor<>()
        .function("pressAt", &Game::pressAt)
        .function("releaseAt", &Game::releaseAt)
        .function("cancelDrag", &Game::cancelDrag)
        .function("dragging", &Game::dragging)
        .function("draggedSlot", &Game::draggedSlot)
        .function("pointerAt", &Game::pointerAt)
        .function("click", &Game::click)
        .function("tick", &Game::tick)
        .function("interval", &Game::interval)
        .function("timerSets", &Game::timerSets)
        .function("ended", &Game::ended)
        .function("controls", &Game::controls)
        .function("state", &Game::state)
        .function("weighingResult", &Game::weighingResult)
        .function("key", &Game::key)
        .function("focusIn", &Game::focusIn)
        .function("focusOut", &Game::focusOut)
        .function("refresh", &Game::refresh)
        .function("lifted", &Game::lifted)
        .function("liftedSlot", &Game::liftedSlot)
        .function("describeRing", &Game::describeRing)
        .function("ring", &Game::ring)
        .function("ringFrame", &Game::ringFrame)
        .function("ghostFrame", &Game::ghostFrame)
        .function("items", &Game::items)
        .class_function("background", &Game::background)
        .class_function("boardWidth", &Game::boardWidth)
        .class_function("boardHeight", &Game::boardHeight)
        .class_function("twipsPerPixel", &Game::twipsPerPixel);
}

} // namespace tarvoline::web
