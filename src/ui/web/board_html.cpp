// SPDX-FileCopyrightText: 2026 The Tarvoline developers
// SPDX-License-Identifier: MIT
// Writes the page with the board's first frame in it: the controls as the
// game starts, in the same elements the page's script would make, so that
// the browser lays out the board and asks for its pictures while the script
// and the core are still on their way. The script takes these elements
// over (game.js).
//
//   tarvoline-web-board <index.html template> <index.html to write>
#include "ui/web/board_data.h"

#include <cmath>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>

namespace tarvoline::web {
namespace {

constexpr std::string_view kMarker = "<!--board-->";

std::string escaped(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

// numerator / denominator pixels, to six decimals at most ("12.066667px").
std::string pixels(long long numerator, long long denominator)
{
    const bool negative = numerator < 0;
    const long long millionths =
        ((negative ? -numerator : numerator) * 1000000 + denominator / 2) / denominator;
    std::string text = std::to_string(millionths / 1000000);
    if (const long long fraction = millionths % 1000000; fraction != 0) {
        std::string digits = std::to_string(fraction);
        digits.insert(0, 6 - digits.size(), '0');
        while (digits.back() == '0') {
            digits.pop_back();
        }
        text += "." + digits;
    }
    return (negative ? "-" : "") + text + "px";
}

std::string place(const Frame& r, int top)
{
    return "left:" + pixels(r.left, layout::kTwipsPerPixel) +
           ";top:" + pixels(top, layout::kTwipsPerPixel) +
           ";width:" + pixels(r.width, layout::kTwipsPerPixel) +
           ";height:" + pixels(r.height, layout::kTwipsPerPixel);
}

std::string element(const ControlData& d, const ControlState& s)
{
    const std::string key = " data-key=\"" + escaped(d.key) + "\"";
    const std::string hidden = s.visible ? "" : " hidden";
    switch (d.kind) {
    case layout::ControlKind::Button:
        return "<button type=\"button\" lang=\"ar\" dir=\"rtl\"" + key + hidden +
               (s.enabled ? "" : " disabled") + " aria-label=\"" + escaped(s.name) +
               "\" style=\"background:" + d.face + ";" + place(d.rect, d.rect.top) + "\">" +
               escaped(s.caption) + "</button>";
    case layout::ControlKind::Label: {
        std::string style;
        if (d.points > 0) {
            // Points to pixels (96 / 72), from hundredths of a point.
            style += "font-size:" + pixels(std::llround(d.points * 100) * 96, 72 * 100) + ";";
        }
        if (!d.color.empty()) {
            style += "color:" + d.color + ";";
        }
        if (!d.background.empty()) {
            style += "background:" + d.background + ";";
        }
        style += "text-align:" + std::string(d.align) + ";" + place(d.rect, d.rect.top);
        return "<div class=\"label\" lang=\"ar\" dir=\"rtl\"" + key + hidden + " style=\"" + style +
               "\">" + escaped(s.caption) + "</div>";
    }
    case layout::ControlKind::Image: {
        std::string html = std::string("<div class=\"image") + (d.border ? " framed" : "") + "\"" +
                           key + hidden + " style=\"" + place(d.rect, s.top) + "\">";
        if (!s.picture.empty()) {
            html += "<img draggable=\"false\" alt=\"" + escaped(s.name) + "\" data-picture=\"" +
                    escaped(s.picture) + "\" sizes=\"" + d.sizes + "\" srcset=\"" + s.srcset +
                    "\">";
        }
        return html + "</div>";
    }
    case layout::ControlKind::Shape:
        return "<div class=\"shape\" aria-hidden=\"true\"" + key + hidden +
               " style=\"background:" + d.fill + ";" + place(d.rect, d.rect.top) + "\"></div>";
    }
    return {};
}

// The board's first frame: the background, every control as the game
// starts, and the see-through box of a drag.
std::string boardHtml(const Form1& form)
{
    constexpr int width = layout::kClientWidth / layout::kTwipsPerPixel;
    constexpr int height = layout::kClientHeight / layout::kTwipsPerPixel;
    std::string html =
        "\n<img class=\"background\" alt=\"\" draggable=\"false\" width=\"" +
        std::to_string(width) + "\" height=\"" + std::to_string(height) + "\" style=\"" +
        place({0, 0, layout::kClientWidth, layout::kClientHeight}, 0) + "\" sizes=\"" +
        pictureSizes(width) + "\" srcset=\"" + backgroundSrcset() + "\">\n";
    const std::vector<ControlData> controls = boardControls();
    const std::vector<ControlState> states = boardState(form);
    // Back to front: each control in front of the ones before it, and the
    // buttons in their tab order.
    for (std::size_t i = controls.size(); i-- > 0;) {
        html += element(controls[i], states[i]) + "\n";
    }
    return html + "<img class=\"drag-box\" alt=\"\" draggable=\"false\" hidden>\n";
}

} // namespace

} // namespace tarvoline::web

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: tarvoline-web-board <index.html template> <index.html to write>\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::cerr << "tarvoline-web-board: cannot read " << argv[1] << "\n";
        return 1;
    }
    std::ostringstream text;
    text << in.rdbuf();
    std::string page = text.str();
    const std::size_t at = page.find(tarvoline::web::kMarker);
    if (at == std::string::npos) {
        std::cerr << "tarvoline-web-board: " << argv[1] << " has no " << tarvoline::web::kMarker
                  << " where the board goes\n";
        return 1;
    }
    const tarvoline::Form1 form;
    page.replace(at, tarvoline::web::kMarker.size(), tarvoline::web::boardHtml(form));
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out << page;
    out.close();
    if (!out) {
        std::cerr << "tarvoline-web-board: cannot write " << argv[2] << "\n";
        return 1;
    }
    return 0;
}
