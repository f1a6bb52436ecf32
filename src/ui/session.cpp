// SPDX-FileCopyrightText: 2026 The Tarvoline developers
// SPDX-License-Identifier: MIT
#include "ui/session.h"

#include "ui/names.h"

#include <algorithm>
#include <array>
#include <initializer_list>

namespace tarvoline {

using layout::ButtonName;
using layout::ControlKind;
using layout::ControlRef;

namespace {

std::string joined(std::initializer_list<const std::string*> parts)
{
    std::string out;
    for (const std::string* p : parts) {
        if (!p->empty()) {
            out += (out.empty() ? "" : ". ") + *p;
        }
    }
    return out;
}

std::size_t stackingOf(const ControlRef& ref)
{
    const auto at = std::find(layout::kStacking.begin(), layout::kStacking.end(), ref);
    return static_cast<std::size_t>(at - layout::kStacking.begin());
}

bool isBubble(const ControlRef& ref)
{
    return ref.kind == ControlKind::Image &&
           ref.name == static_cast<std::uint8_t>(layout::ImageName::Image7);
}

} // namespace

std::string Outcome::step() const
{
    return joined({&said, &ring});
}

std::string Outcome::speech() const
{
    return joined({&said, &ring, &after});
}

const ControlShown* Outcome::change(std::size_t index) const
{
    for (const Change& c : changed) {
        if (c.index == index) {
            return &c.now;
        }
    }
    return nullptr;
}

Session::Session() : Session([](Form1&) {})
{
}

Session::Session(const std::function<void(Form1&)>& prepare)
{
    prepare(form_);
    listenToTimers();
    shown_.reserve(layout::kStacking.size());
    for (std::size_t i = 0; i < layout::kStacking.size(); ++i) {
        shown_.push_back(shownNow(i));
    }
}

void Session::listenToTimers()
{
    form_.Timer1.onIntervalChanged = [this](int ms) { timerSets_.push_back({1, ms}); };
    form_.Timer2.onIntervalChanged = [this](int ms) { timerSets_.push_back({2, ms}); };
}

ControlShown controlShown(const Form1& form, const ControlRef& ref)
{
    ControlShown s;
    switch (ref.kind) {
    case ControlKind::Button: {
        const Button& b = form.button(ref);
        s.visible = b.visible;
        s.enabled = b.enabled;
        s.caption = b.caption;
        break;
    }
    case ControlKind::Label: {
        const Label& l = form.label(ref);
        s.visible = l.visible;
        if (l.visible) {
            s.caption = l.caption;
        }
        break;
    }
    case ControlKind::Image: {
        const Image& img = form.image(ref);
        s.visible = img.visible;
        s.enabled = img.enabled;
        s.top = img.frame().top;
        s.picture = img.picture.asset;
        break;
    }
    case ControlKind::Shape: s.visible = form.Shape1.visible; break;
    }
    s.name = names::controlName(form, ref);
    return s;
}

ControlShown Session::shownNow(std::size_t index) const
{
    const ControlRef& ref = layout::kStacking.at(index);
    ControlShown s = controlShown(form_, ref);
    if (ref.kind == ControlKind::Image) {
        // Where the arrangement shows the image, it moves by as much as its
        // design place does; one it shows nowhere keeps its own top (and is
        // not drawn).
        const Frame design = layout::designFrame(ref);
        const Frame there =
            layout::shownControl(layout::kArrangements.at(arrangement_), ref, design);
        if (layout::shows(there)) {
            s.top += there.top - design.top;
        }
    }
    return s;
}

std::vector<BoardItem> Session::boardItems() const
{
    using RingKind = BoardKeys::Ring::Kind;
    std::vector<BoardItem> items;
    if (form_.ended()) {
        return items;
    }
    const BoardKeys::Ring r = keys_.ring();
    // The item the ring is on: a box by its slot, a zone by its image (the
    // ring on a zone keeps where the lifted box came from), the lifted box's
    // own place.
    const auto onRing = [&r](const BoardKeys::Ring& item) {
        if (item.kind != r.kind) {
            return false;
        }
        switch (item.kind) {
        case RingKind::Box: return item.slot == r.slot;
        case RingKind::Zone: return item.zone == r.zone;
        default: return true;
        }
    };
    const auto add = [&](std::string id, const BoardKeys::Ring& item) {
        const bool current = onRing(item);
        items.push_back({item, std::move(id), shown(keys_.itemFrame(item)),
                         current ? keys_.describeRing() : keys_.itemName(item), current});
    };
    for (std::int16_t s = 0; s < layout::kSlotCount; ++s) {
        if (form_.Image3.at(static_cast<std::size_t>(s)).visible) {
            add("box-" + std::to_string(s), {RingKind::Box, s, {}});
        }
    }
    for (const layout::ImageName zone : layout::kDropZones) {
        add("zone-Image" + std::to_string(static_cast<int>(zone) + 1), {RingKind::Zone, -1, zone});
    }
    if (keys_.lifted()) {
        add("back", {RingKind::Back, keys_.liftedSlot(), {}});
    }
    return items;
}

Outcome Session::finish(const BoardKeys::Result& result, bool all)
{
    Outcome out;
    out.handled = result.handled;
    out.dragStarted = result.dragStarted;
    out.said = result.said;
    out.ring = result.ring;
    // After a click, a tick or a drop the ring leaves a box that can no
    // longer be taken: where it is now is said, where the board has the
    // keyboard's focus (the ring is its focus).
    const BoardKeys::Result moved = keys_.refresh();
    if (!moved.ring.empty() && boardFocused_) {
        out.ring = moved.ring;
    }

    // Which buttons took clicks before this input.
    const auto tookClicks = [this](ButtonName b) {
        const ControlShown& was = shown_.at(stackingOf(layout::button(b)));
        return was.visible && was.enabled;
    };
    std::array<bool, layout::kTabOrder.size()> before{};
    for (std::size_t i = 0; i < layout::kTabOrder.size(); ++i) {
        before.at(i) = tookClicks(layout::kTabOrder.at(i));
    }

    for (std::size_t i = 0; i < layout::kStacking.size(); ++i) {
        ControlShown now = shownNow(i);
        ControlShown& was = shown_.at(i);
        if (now == was && !all) {
            continue;
        }
        // A result bubble's message is said once, when it shows.
        if (isBubble(layout::kStacking.at(i)) && now.visible && !was.visible) {
            out.after = joined({&out.after, &now.name});
        }
        was = now;
        out.changed.push_back({i, std::move(now)});
    }

    // A button gone grey or hidden hands the focus on to the next one in the
    // tab order that takes it now (after the first weighing, the second).
    const auto takes = [this](ButtonName b) {
        const Button& button = form_.button(layout::button(b));
        return button.visible && button.enabled;
    };
    const std::size_t count = layout::kTabOrder.size();
    for (std::size_t i = 0; i < count; ++i) {
        const ButtonName b = layout::kTabOrder.at(i);
        if (!before.at(i) || takes(b)) {
            continue;
        }
        for (std::size_t k = 1; k < count; ++k) {
            const ButtonName next = layout::kTabOrder.at((i + k) % count);
            if (takes(next)) {
                out.focus.push_back({b, next});
                break;
            }
        }
    }

    std::vector<BoardItem> items = boardItems();
    if (all || items != items_) {
        items_ = items;
        out.items = std::move(items);
    }
    out.timers = std::move(timerSets_);
    timerSets_.clear();

    where(out);
    return out;
}

Outcome Session::nothing() const
{
    Outcome out;
    where(out);
    return out;
}

void Session::where(Outcome& out) const
{
    out.lifted = keys_.lifted();
    out.liftedSlot = out.lifted ? keys_.liftedSlot() : -1;
    out.draggedSlot = form_.dragging() && !out.lifted ? form_.draggedSlot : -1;
    out.ringFrame = shown(keys_.ringFrame());
    out.ghostFrame = out.lifted ? shown(keys_.ghostFrame()) : Frame{};
    out.ended = form_.ended();
}

Frame Session::shown(const Frame& board) const
{
    return board.width == 0 ? board
                            : layout::shownFrame(layout::kArrangements.at(arrangement_), board);
}

Outcome Session::setArrangement(std::size_t index)
{
    if (index >= layout::kArrangements.size() || index == arrangement_ || form_.ended()) {
        return nothing();
    }
    // A press under way ends, and a lifted box goes back where it was.
    keys_.cancelPress();
    const BoardKeys::Result back = keys_.focusOut();
    arrangement_ = index;
    keys_.setArrangement(layout::kArrangements.at(index));
    return finish(back, true);
}

// ---- Input ----------------------------------------------------------------------

Outcome Session::start()
{
    Outcome out = finish({}, true);
    // The clocks as the game set them before the first outcome.
    if (!started_) {
        started_ = true;
        out.timers.insert(out.timers.begin(),
                          {{1, form_.Timer1.interval()}, {2, form_.Timer2.interval()}});
    }
    return out;
}

Outcome Session::key(BoardKey key, bool repeat)
{
    if (form_.ended()) {
        return finish({});
    }
    if (repeat && (key == BoardKey::Activate || key == BoardKey::Escape)) {
        // Holding Space lifts and drops nothing twice: the key is the
        // board's, and does nothing more.
        Outcome taken = nothing();
        taken.handled = boardFocused_ || keys_.lifted();
        return taken;
    }
    if (!boardFocused_) {
        // Away from the board only Escape plays: a box lifted by a tap goes
        // back.
        if (key != BoardKey::Escape || !keys_.lifted()) {
            return nothing();
        }
        keys_.cancelPress();
        BoardKeys::Result back = keys_.focusOut();
        back.handled = true;
        return finish(back);
    }
    return finish(keys_.key(key));
}

Outcome Session::focusIn()
{
    boardFocused_ = true;
    return finish(form_.ended() ? BoardKeys::Result{} : keys_.focusIn());
}

Outcome Session::focusOut()
{
    keys_.cancelPress();
    return finish(keys_.focusOut());
}

Outcome Session::boardLeft()
{
    boardFocused_ = false;
    keys_.focusOut();
    Outcome out = finish({});
    out.ring.clear();
    return out;
}

Outcome Session::press(int x, int y)
{
    if (form_.ended() || keys_.pressing()) {
        return nothing();
    }
    Outcome out = finish(keys_.press(x, y));
    out.pointer = form_.pointerAt(x, y);
    return out;
}

Outcome Session::moveBy(int dx, int dy)
{
    if (form_.ended()) {
        return nothing();
    }
    const BoardKeys::Result r = keys_.moveBy(dx, dy);
    // A pointer's move changes nothing unless it makes the press a drag: the
    // controls are not looked at on every move of a drag.
    return r.handled ? finish(r) : nothing();
}

Outcome Session::release(int x, int y, int dx, int dy)
{
    if (form_.ended() || !keys_.pressing()) {
        return nothing();
    }
    // Released far from the press with no move between: a drag all the same.
    const BoardKeys::Result moved = keys_.moveBy(dx, dy);
    BoardKeys::Result r = keys_.release(x, y);
    r.said = joined({&moved.said, &r.said});
    r.handled = r.handled || moved.handled;
    Outcome out = finish(r);
    out.pointer = form_.pointerAt(x, y);
    return out;
}

Outcome Session::cancelPress()
{
    if (!keys_.pressing()) {
        return nothing();
    }
    keys_.cancelPress();
    return finish({});
}

Outcome Session::hover(int x, int y)
{
    Outcome out = nothing();
    out.pointer = form_.ended() ? Form1::Pointer::Plain : form_.pointerAt(x, y);
    return out;
}

Outcome Session::activate(std::size_t item)
{
    if (item >= items_.size()) {
        return nothing();
    }
    return activate(items_.at(item).ring);
}

Outcome Session::activate(const BoardKeys::Ring& item)
{
    if (form_.ended()) {
        return nothing();
    }
    return finish(keys_.activate(item));
}

Outcome Session::click(ButtonName button)
{
    if (form_.ended()) {
        return finish({});
    }
    // A lifted box goes back first; then the button does what it does.
    keys_.cancelPress();
    keys_.focusOut();
    Button& b = form_.button(layout::button(button));
    if (!b.visible || !b.enabled) {
        return finish({});
    }
    b.click();
    BoardKeys::Result r{.handled = true};
    switch (button) {
    case ButtonName::Command1:
    case ButtonName::Command2: r.said = names::weighingResult(form_); break;
    case ButtonName::Command3: r.said = names::newAttempt(form_); break;
    default: break;
    }
    return finish(r);
}

Outcome Session::tick(int timer)
{
    if (!form_.ended()) {
        if (timer == 1) {
            form_.Timer1_Timer();
        } else if (timer == 2) {
            form_.Timer2_Timer();
        }
    }
    return finish({});
}

Outcome Session::refresh()
{
    return finish({});
}

} // namespace tarvoline
