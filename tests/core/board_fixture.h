// SPDX-FileCopyrightText: 2026 The Tarvoline developers
// SPDX-License-Identifier: MIT
// Small helpers for the core tests: set up a board, drag boxes through the
// handlers or with the mouse, and compare whole boards.
#pragma once

#include "controls/tally.h"
#include "ui/form.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <initializer_list>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace tarvoline {

inline void PrintTo(ScalePicture p, std::ostream* os)
{
    constexpr std::array<const char*, 4> names{"none", "level", "left-down", "right-down"};
    *os << names.at(static_cast<std::size_t>(p));
}

inline void PrintTo(Phase p, std::ostream* os)
{
    constexpr std::array<const char*, 3> names{"before weighing", "between weighings",
                                               "after both weighings"};
    *os << names.at(static_cast<std::size_t>(p));
}

namespace layout {
inline void PrintTo(const ControlRef& c, std::ostream* os)
{
    switch (c.kind) {
    case ControlKind::Button: *os << "Command" << (c.name + 1); break;
    case ControlKind::Label: *os << "Label" << (c.name + 1) << '(' << c.index << ')'; break;
    case ControlKind::Image: *os << "Image" << (c.name + 1) << '(' << c.index << ')'; break;
    case ControlKind::Shape: *os << "Shape1"; break;
    }
}
} // namespace layout

namespace test {

using layout::ImageName;

enum class Zone : std::uint8_t { LeftPan, RightPan, Trash, Answer };

// ---- Setting up a board ----------------------------------------------------

// Exactly the given slots hold a box; the tallies are written by the recount.
inline void placeBoxes(Form1& f, const std::vector<int>& slots)
{
    for (Image& slot : f.Image3) {
        slot.visible = false;
    }
    for (int s : slots) {
        f.Image3.at(static_cast<std::size_t>(s)).visible = true;
    }
    f.recountTallies(true);
}

// Nine boxes: `left` on the left pan, `right` on the right pan, `answer` (0 or
// 1) in the answer slot, `tray` in the tray, the rest in the trash. Each zone
// is filled from its lowest slot.
inline void placeCounts(Form1& f, int left, int right, int answer, int tray)
{
    std::vector<int> slots;
    for (int i = 0; i < left; ++i) {
        slots.push_back(kLeftPanFirst + i);
    }
    for (int i = 0; i < right; ++i) {
        slots.push_back(kRightPanFirst + i);
    }
    if (answer > 0) {
        slots.push_back(kAnswerSlot);
    }
    for (int i = 0; i < tray; ++i) {
        slots.push_back(kTrayFirst + i);
    }
    const int trash = 9 - left - right - answer - tray;
    for (int i = 0; i < trash; ++i) {
        slots.push_back(kTrashFirst + i);
    }
    placeBoxes(f, slots);
}

inline void setPhase(Form1& f, Phase p)
{
    f.Command1.enabled = p == Phase::BeforeWeighing;
    f.Command2.enabled = p == Phase::BetweenWeighings;
}

// Puts one of the three scale pictures on the display, or, for None, a
// picture object of its own (as at start-up).
inline void showPicture(Form1& f, ScalePicture p)
{
    switch (p) {
    case ScalePicture::None: f.Image1.picture = f.loadPicture(Asset::ScaleLevel); break;
    case ScalePicture::Level: f.setScalePicture(0); break;
    case ScalePicture::LeftDown: f.setScalePicture(1); break;
    case ScalePicture::RightDown: f.setScalePicture(2); break;
    }
}

inline void tick(void (Form1::*handler)(), Form1& f, int times)
{
    for (int i = 0; i < times; ++i) {
        (f.*handler)();
    }
}

// ---- Reading a board ---------------------------------------------------------

inline std::vector<int> boxes(const Form1& f)
{
    std::vector<int> shown;
    for (std::size_t i = 0; i < f.Image3.size(); ++i) {
        if (f.Image3[i].visible) {
            shown.push_back(static_cast<int>(i));
        }
    }
    return shown;
}

// Left-pan, right-pan and tray tallies, then the answer flag.
using Tallies = std::array<std::string, 4>;
inline Tallies tallies(const Form1& f)
{
    return {f.Label1[0].caption, f.Label1[1].caption, f.Label1[2].caption, f.Label1[3].caption};
}

inline int topOf(const Form1& f, int slot)
{
    return static_cast<int>(f.Image3.at(static_cast<std::size_t>(slot)).top);
}

// Slots 1 to 20 and both weighing buttons disabled, as the lock leaves them.
inline bool locked(const Form1& f)
{
    for (std::size_t i = 1; i <= 20; ++i) {
        if (f.Image3[i].enabled) {
            return false;
        }
    }
    return !f.Command1.enabled && !f.Command2.enabled;
}

// Every property a handler may change, as text, in a fixed order; the names
// ("Image3(12).top", "Label4.caption", "draggedSlot") are built only once.
class Snapshot {
  public:
    explicit Snapshot(const Form1& f)
    {
        values_.reserve(names().size());
        visit(f, [this](const char*, int, const char*, std::string value) {
            values_.push_back(std::move(value));
        });
    }

    // The value of one property, by name, to adjust an expected board.
    std::string& operator[](const std::string& name)
    {
        const auto& all = names();
        for (std::size_t i = 0; i < all.size(); ++i) {
            if (all[i] == name) {
                return values_[i];
            }
        }
        ADD_FAILURE() << "no property " << name;
        static std::string nowhere;
        return nowhere;
    }

    const std::vector<std::string>& values() const { return values_; }

    static const std::vector<std::string>& names()
    {
        static const std::vector<std::string> all = [] {
            std::vector<std::string> list;
            const Form1 f;
            visit(f, [&](const char* control, int index, const char* property, std::string) {
                std::string name = control;
                if (index >= 0) {
                    name += "(" + std::to_string(index) + ")";
                }
                if (*property != '\0') {
                    name += std::string(".") + property;
                }
                list.push_back(std::move(name));
            });
            return list;
        }();
        return all;
    }

  private:
    template <typename Put> static void visit(const Form1& f, Put put)
    {
        const auto flag = [](bool b) { return std::string(b ? "1" : "0"); };
        const auto image = [&](const char* name, int index, const Image& i) {
            put(name, index, "visible", flag(i.visible));
            put(name, index, "enabled", flag(i.enabled));
            put(name, index, "top", toText(static_cast<double>(i.top)));
            put(name, index, "picture", std::to_string(i.picture.handle));
        };
        image("Image1", -1, f.Image1);
        for (std::size_t i = 0; i < f.Image2.size(); ++i) {
            image("Image2", static_cast<int>(i), f.Image2[i]);
        }
        for (std::size_t i = 0; i < f.Image3.size(); ++i) {
            image("Image3", static_cast<int>(i), f.Image3[i]);
        }
        image("Image4", -1, f.Image4);
        image("Image5", -1, f.Image5);
        image("Image6", -1, f.Image6);
        for (std::size_t i = 0; i < f.Image7.size(); ++i) {
            image("Image7", static_cast<int>(i), f.Image7[i]);
        }
        image("Image8", -1, f.Image8);
        image("Image9", -1, f.Image9);
        const auto label = [&](const char* name, int index, const Label& l) {
            put(name, index, "caption", l.caption);
            put(name, index, "visible", flag(l.visible));
        };
        for (std::size_t i = 0; i < f.Label1.size(); ++i) {
            label("Label1", static_cast<int>(i), f.Label1[i]);
        }
        label("Label2", -1, f.Label2);
        label("Label3", -1, f.Label3);
        label("Label4", -1, f.Label4);
        label("Label5", -1, f.Label5);
        for (std::size_t i = 0; i < f.Label6.size(); ++i) {
            label("Label6", static_cast<int>(i), f.Label6[i]);
        }
        const auto button = [&](const char* name, const Button& b) {
            put(name, -1, "enabled", flag(b.enabled));
            put(name, -1, "visible", flag(b.visible));
            put(name, -1, "caption", b.caption);
        };
        button("Command1", f.Command1);
        button("Command2", f.Command2);
        button("Command3", f.Command3);
        button("Command4", f.Command4);
        button("Command5", f.Command5);
        put("Shape1", -1, "visible", flag(f.Shape1.visible));
        put("Timer1", -1, "interval", std::to_string(f.Timer1.interval()));
        put("Timer2", -1, "interval", std::to_string(f.Timer2.interval()));
        put("draggedSlot", -1, "", std::to_string(f.draggedSlot));
        put("weighedLeft", -1, "", std::to_string(f.weighedLeft));
        put("weighedRight", -1, "", std::to_string(f.weighedRight));
        for (std::size_t i = 0; i < f.restTop.size(); ++i) {
            put("restTop", static_cast<int>(i), "", std::to_string(f.restTop[i]));
        }
        put("ended", -1, "", flag(f.ended()));
    }

    std::vector<std::string> values_;
};

inline Snapshot snapshot(const Form1& f)
{
    return Snapshot(f);
}

// The names of the properties that differ.
inline std::set<std::string> changedNames(const Snapshot& before, const Snapshot& after)
{
    std::set<std::string> changed;
    for (std::size_t i = 0; i < before.values().size(); ++i) {
        if (before.values()[i] != after.values()[i]) {
            changed.insert(Snapshot::names()[i]);
        }
    }
    return changed;
}

// One line per property that differs ("name: before -> after"); empty when
// the boards are the same.
inline std::string differences(const Snapshot& before, const Snapshot& after)
{
    std::string out;
    for (std::size_t i = 0; i < before.values().size(); ++i) {
        if (before.values()[i] != after.values()[i]) {
            out += Snapshot::names()[i] + ": " + before.values()[i] + " -> " + after.values()[i] +
                   "\n";
        }
    }
    return out;
}

// ---- Moving boxes --------------------------------------------------------------

// Picks up the box in `slot` and drops it on `zone`, straight through the
// handlers.
inline void drop(Form1& f, int slot, Zone zone)
{
    f.Image3_MouseDown(static_cast<std::int16_t>(slot));
    switch (zone) {
    case Zone::LeftPan: f.Image4_DragDrop(); break;
    case Zone::RightPan: f.Image5_DragDrop(); break;
    case Zone::Trash: f.Image8_DragDrop(); break;
    case Zone::Answer: f.Image9_DragDrop(); break;
    }
    f.cancelDrag();
}

struct Point {
    int x, y;
};

// A point on the lower part of a box, which no higher box of its pile covers.
inline Point onBox(const Form1& f, int slot)
{
    const Image& s = f.Image3.at(static_cast<std::size_t>(slot));
    return {s.left + 400, static_cast<int>(s.top) + 350};
}

// A point of each drop zone that no box ever covers.
inline Point inZone(Zone z)
{
    switch (z) {
    case Zone::LeftPan: return {3200, 1300};
    case Zone::RightPan: return {6200, 1200};
    case Zone::Trash: return {700, 600};
    case Zone::Answer: return {8100, 600};
    }
    return {0, 0};
}

inline layout::ControlRef zoneControl(Zone z)
{
    switch (z) {
    case Zone::LeftPan: return layout::image(ImageName::Image4);
    case Zone::RightPan: return layout::image(ImageName::Image5);
    case Zone::Trash: return layout::image(ImageName::Image8);
    case Zone::Answer: return layout::image(ImageName::Image9);
    }
    return {};
}

// Drags with the mouse: a press on the box, a release over the zone. Wrap
// calls in ASSERT_NO_FATAL_FAILURE.
inline void mouseDrag(Form1& f, int slot, Zone zone)
{
    const Point p = onBox(f, slot);
    ASSERT_EQ(f.controlAt(p.x, p.y), layout::boxSlot(slot)) << "press on slot " << slot;
    ASSERT_TRUE(f.pressAt(p.x, p.y)) << "slot " << slot << " cannot be grabbed";
    ASSERT_EQ(f.draggedSlot, slot);
    const Point q = inZone(zone);
    ASSERT_EQ(f.controlAt(q.x, q.y), zoneControl(zone));
    f.releaseAt(q.x, q.y);
    ASSERT_FALSE(f.dragging());
}

} // namespace test
} // namespace tarvoline
