// SPDX-FileCopyrightText: 2026 The Tarvoline developers
// SPDX-License-Identifier: MIT
// Prints the window's design tables as JSON for the acceptance tests, so that
// they aim the mouse and read the screen from the same places the game uses.
// A test tool only: the game itself has no such output.
#include "ui/form.h"
#include "ui/layout.h"

#include <cstdio>
#include <optional>
#include <string>

using namespace tarvoline;
using namespace tarvoline::layout;

namespace {

// Writes a single JSON object to standard output from the layout tables: the scale and window size
// first, then slots, zones, images, labels and buttons. Small helpers turn a rectangle, an enum
// value or an optional colour into a piece of JSON text, and main prints the pieces in a fixed
// order, placing commas and braces by hand. Strings go in unescaped, which works because the names
// are plain literals. Rectangles are left, top, width, height in the tables' own units, with no
// conversion to pixels.
std::string rect(int left, int top, int width, int height)
{
    return "[" + std::to_string(left) + ", " + std::to_string(top) + ", " + std::to_string(width) +
           ", " + std::to_string(height) + "]";
}

const char* imageName(ImageName n)
{
    // Without a default case, a compiler that warns about unhandled enum values can point here
    // when one is added; until it has a case, it prints as "?".
    switch (n) {
    case ImageName::Image1: return "Image1";
    case ImageName::Image2: return "Image2";
    case ImageName::Image3: return "Image3";
    case ImageName::Image4: return "Image4";
    case ImageName::Image5: return "Image5";
    case ImageName::Image6: return "Image6";
    case ImageName::Image7: return "Image7";
    case ImageName::Image8: return "Image8";
    case ImageName::Image9: return "Image9";
    }
    return "?";
}

const char* labelName(LabelName n)
{
    switch (n) {
    case LabelName::Label1: return "Label1";
    case LabelName::Label2: return "Label2";
    case LabelName::Label3: return "Label3";
    case LabelName::Label4: return "Label4";
    case LabelName::Label5: return "Label5";
    case LabelName::Label6: return "Label6";
    }
    return "?";
}

const char* alignName(Align a)
{
    switch (a) {
    case Align::Left: return "left";
    case Align::Right: return "right";
    case Align::Center: return "center";
    }
    return "?";
}

std::string colour(const std::optional<Rgb>& c)
{
    // No colour is a bare null, distinct from black, which prints as [0, 0, 0].
    if (!c) {
        return "null";
    }
    return "[" + std::to_string(c->r) + ", " + std::to_string(c->g) + ", " + std::to_string(c->b) +
           "]";
}

} // namespace

int main()
{
    // Opens the object that the last printf closes. Each section before the buttons ends with a
    // comma; JSON allows none after the last, so a section added at the end must move it.
    std::printf("{\n  \"twipsPerPixel\": %d,\n  \"client\": [%d, %d],\n  \"tilt\": %d,\n",
                kTwipsPerPixel, kClientWidth, kClientHeight, kTiltTwips);

    std::printf("  \"slots\": [");
    for (std::size_t i = 0; i < kSlots.size(); ++i) {
        const auto& s = kSlots[i];
        // The string from rect lives until the printf statement ends, so its c_str() is valid here
        // but must not be kept for later.
        std::printf("%s\n    %s", i == 0 ? "" : ",",
                    rect(s.left, s.top, s.width, s.height).c_str());
    }
    std::printf("\n  ],\n");

    std::printf("  \"zones\": {\"answer\": [%d, %d], \"tray\": [%d, %d], \"rightPan\": [%d, %d], "
                "\"leftPan\": [%d, %d], \"trash\": [%d, %d]},\n",
                kAnswerSlots.first, kAnswerSlots.last, kTraySlots.first, kTraySlots.last,
                kRightPanSlots.first, kRightPanSlots.last, kLeftPanSlots.first, kLeftPanSlots.last,
                kTrashSlots.first, kTrashSlots.last);

    std::printf("  \"images\": {");
    bool first = true;
    for (const auto& l : kImages) {
        std::string name = imageName(l.name);
        // These two names carry their index, as in "Image2(1)"; the others print bare, so a second
        // table entry under one of them would repeat a key.
        if (l.name == ImageName::Image2 || l.name == ImageName::Image7) {
            name += "(" + std::to_string(l.index) + ")";
        }
        std::printf("%s\n    \"%s\": %s", first ? "" : ",", name.c_str(),
                    rect(l.left, l.top, l.width, l.height).c_str());
        first = false;
    }
    std::printf("\n  },\n");

    // Every label: where it lies, whether it shows, its text's size in
    // points (0 = the window's font), colours (null = the system's text
    // colour / transparent) and alignment.
    std::printf("  \"labels\": {");
    for (std::size_t i = 0; i < kLabels.size(); ++i) {
        const auto& l = kLabels[i];
        // Labels always carry their index. %g drops needless zeros, so 12.0 prints as 12, and the
        // default C locale keeps the decimal point a dot.
        std::printf("%s\n    \"%s(%d)\": {\"rect\": %s, \"visible\": %s, \"fontPoints\": %g, "
                    "\"text\": %s, \"background\": %s, \"align\": \"%s\"}",
                    i == 0 ? "" : ",", labelName(l.name), l.index,
                    rect(l.left, l.top, l.width, l.height).c_str(), l.visible ? "true" : "false",
                    l.fontPoints, colour(l.text).c_str(), colour(l.background).c_str(),
                    alignName(l.align));
    }
    std::printf("\n  },\n");

    std::printf("  \"buttons\": {");
    for (std::size_t i = 0; i < kButtons.size(); ++i) {
        const auto& b = kButtons[i];
        // The key comes from the position in the table, not from the button's own name: the first
        // entry is "Command1", so reordering kButtons changes which rectangle each key gives.
        std::printf("%s\n    \"Command%zu\": %s", i == 0 ? "" : ",", i + 1,
                    rect(b.left, b.top, b.width, b.height).c_str());
    }
    std::printf("\n  }\n}\n");
    return 0;
}
