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

Session::Session()
{
    shown_.reserve(layout::kStacking.size());
    for (const ControlRef& ref : layout::kStacking) {
        shown_.push_back(controlShown(form_, ref));
    }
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
        s.top = static_cast<int>(img.top);
        s.picture = img.picture.asset;
        break;
    }
    case ControlKind::Shape: s.visible = form.Shape1.visible; break;
    }
    s.name = names::controlName(form, ref);
    return s;
}

Outcome Session::finish(const BoardKeys::Result& result)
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
    std::array<bool, layout::kButtons.size()> tookClicks{};
    for (std::size_t i = 0; i < layout::kButtons.size(); ++i) {
        const ControlShown& was =
            shown_.at(stackingOf(layout::button(layout::kButtons.at(i).name)));
        tookClicks.at(i) = was.visible && was.enabled;
    }

    for (std::size_t i = 0; i < layout::kStacking.size(); ++i) {
        const ControlRef& ref = layout::kStacking.at(i);
        ControlShown now = controlShown(form_, ref);
        ControlShown& was = shown_.at(i);
        if (now == was) {
            continue;
        }
        out.changed.push_back(i);
        // A result bubble's message is said once, when it shows.
        if (isBubble(ref) && now.visible && !was.visible) {
            out.after = joined({&out.after, &now.name});
        }
        was = std::move(now);
    }

    // A button gone grey or hidden hands the focus on to the next one in the
    // tab order that takes it now (after the first weighing, the second).
    const auto takes = [this](ButtonName b) {
        const Button& button = form_.button(layout::button(b));
        return button.visible && button.enabled;
    };
    const std::size_t count = layout::kButtons.size();
    for (std::size_t i = 0; i < count; ++i) {
        const ButtonName b = layout::kButtons.at(i).name;
        if (!tookClicks.at(i) || takes(b)) {
            continue;
        }
        for (std::size_t k = 1; k < count; ++k) {
            const ButtonName next = layout::kButtons.at((i + k) % count).name;
            if (takes(next)) {
                out.focus.push_back({b, next});
                break;
            }
        }
    }

    out.lifted = keys_.lifted();
    out.ringFrame = shown(keys_.ringFrame());
    out.ghostFrame = out.lifted ? shown(keys_.ghostFrame()) : Frame{};
    out.ended = form_.ended();
    return out;
}

Frame Session::shown(const Frame& board) const
{
    return board.width == 0 ? board
                            : layout::shownFrame(layout::kArrangements.at(arrangement_), board);
}

void Session::setArrangement(std::size_t index)
{
    if (index < layout::kArrangements.size()) {
        arrangement_ = index;
        keys_.setArrangement(layout::kArrangements.at(index));
    }
}

// ---- Input ----------------------------------------------------------------------

Outcome Session::key(BoardKey key)
{
    return finish(form_.ended() ? BoardKeys::Result{} : keys_.key(key));
}

Outcome Session::focusIn()
{
    boardFocused_ = true;
    return finish(form_.ended() ? BoardKeys::Result{} : keys_.focusIn());
}

Outcome Session::focusOut()
{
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
    return finish(form_.ended() ? BoardKeys::Result{} : keys_.press(x, y));
}

Outcome Session::moveBy(int dx, int dy)
{
    if (form_.ended()) {
        return finish({});
    }
    const BoardKeys::Result r = keys_.moveBy(dx, dy);
    // A pointer's move changes nothing unless it makes the press a drag: the
    // controls are not looked at on every move of a drag.
    return r.handled ? finish(r) : Outcome{};
}

Outcome Session::release(int x, int y)
{
    return finish(form_.ended() ? BoardKeys::Result{} : keys_.release(x, y));
}

Outcome Session::cancelPress()
{
    keys_.cancelPress();
    return finish({});
}

Outcome Session::activate(const BoardKeys::Ring& item)
{
    return finish(form_.ended() ? BoardKeys::Result{} : keys_.activate(item));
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
