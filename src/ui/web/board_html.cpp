// SPDX-FileCopyrightText: 2026 The Tarvoline developers
// SPDX-License-Identifier: MIT
// Writes the page with the board's first frame in it: the controls as the
// game starts, in the same elements the page's script would make, so that
// the browser lays out the board, shows it and asks for its pictures while
// the script and the core are still on their way. The script takes these
// elements over (game.js).
//
// Each arrangement of the board is written as style: where every control
// stands in it, chosen by the board's data-arrangement. Which one a window
// shows is written as media conditions on the window, the same choice as
// the core's (board_data.h): the page's first lines pick the arrangement
// with them before the board is first drawn, and the pictures' sizes pick
// the files for the density the board is drawn at in every arrangement.
//
// The page's style sheet goes into its head too, so that nothing holds up
// its first frame but the page itself. Every caption is fitted to its label
// in each arrangement here, in the face the page draws it in
// (caption_fit.h): the page itself never measures one.
//
//   tarvoline-web-board <index.html template> <style.css> <index.html to write>
//                       <labels' face.ttf>
#include "ui/arrangement.h"
#include "ui/names.h"
#include "ui/web/board_data.h"
#include "ui/web/caption_fit.h"
#include "ui/web/json.h"
#include "ui/web/page_policy.h"
#include "ui/web/picture_files.h"

#include <QGuiApplication>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>

namespace tarvoline::web {
namespace {

constexpr std::string_view kBoardMarker = "<!--board-->";
constexpr std::string_view kSheetMarker = "<!--style-->";
constexpr std::string_view kBackgroundMarker = "<!--background-preload-->";
constexpr std::string_view kStyleMarker = "<!--arrangements-->";
constexpr std::string_view kMediaMarker = "<!--arrangement-media-->";
constexpr std::string_view kKeysMarker = "<!--board-keys-words-->";
constexpr std::string_view kPolicyMarker = "<!--content-security-policy-->";
// The policy's element until the page is otherwise written: an element, not
// a comment, so that it stays when the comments go.
constexpr std::string_view kPolicyUnwritten = "<meta http-equiv=\"Content-Security-Policy\">";

// A phone's arrangement has taller buttons than the design board: their
// captions are larger to match.
constexpr std::string_view kArrangedButtonFont = "16px";

std::size_t stackingOf(const layout::ControlRef& ref)
{
    return static_cast<std::size_t>(
        std::find(layout::kStacking.begin(), layout::kStacking.end(), ref) -
        layout::kStacking.begin());
}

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

// An attribute's value, between double quotes: only "&" and the quote need
// a character reference there (the pictures' sizes are full of "<" and ">").
std::string attributeValue(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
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

std::string place(const Frame& r, int top, std::string_view height)
{
    return "left:" + pixels(r.left, layout::kTwipsPerPixel) +
           ";top:" + pixels(top, layout::kTwipsPerPixel) +
           ";width:" + pixels(r.width, layout::kTwipsPerPixel) + ";" + std::string(height) + ":" +
           pixels(r.height, layout::kTwipsPerPixel);
}

// The pictures a control may show later at the size of its own (the scale
// display takes the tilted scales), as srcsets, "|" between them: asked for
// once the board is ready, when the page is idle.
std::string laterPictures(const ControlState& s, const PictureSize size)
{
    std::string out;
    for (const PagePicture& p : pagePictures()) {
        if (p.size != size || pictureFile(p.asset, size, 1) == s.picture) {
            continue;
        }
        out += (out.empty() ? "" : "|") + srcset(p.asset, size);
    }
    return out;
}

// A label's own size (kSizeUnitsPerPixel), from hundredths of a point
// (96 / 72 pixels to the point); 0 for one of the page's size.
long long ownSize(const ControlData& d)
{
    return d.points > 0 ? std::llround(d.points * 100) * 96 * kSizeUnitsPerPixel / (72 * 100) : 0;
}

// Each control's caption size in each arrangement (kSizeUnitsPerPixel): a
// shown label's fitted to where it stands there; 0 for every other control,
// and where it shows nowhere.
using CaptionSizes = std::vector<std::array<long long, layout::kArrangements.size()>>;

// The captions fitted, or none after saying why.
std::optional<CaptionSizes> captionSizes(const std::vector<ControlData>& controls,
                                         const std::vector<ControlState>& states,
                                         const CaptionFace& face)
{
    CaptionSizes sizes(controls.size());
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const ControlData& d = controls[i];
        if (d.kind != layout::ControlKind::Label || !states[i].visible || ownSize(d) == 0) {
            continue;
        }
        const QString caption = QString::fromStdString(states[i].caption);
        if (const std::optional<char32_t> c = face.missing(caption)) {
            std::array<char, 16> code{};
            std::snprintf(code.data(), code.size(), "U+%04X", static_cast<unsigned>(*c));
            std::cerr << "tarvoline-web-board: the labels' face has no glyph for " << code.data()
                      << " of " << d.key << "'s caption\n";
            return std::nullopt;
        }
        for (std::size_t k = 0; k < layout::kArrangements.size(); ++k) {
            const Frame f =
                layout::shownControl(layout::kArrangements[k], layout::kStacking.at(i), d.rect);
            if (layout::shows(f)) {
                sizes[i][k] = fittedSize(face, caption, ownSize(d), f.width, f.height);
            }
        }
    }
    return sizes;
}

// Every arrangement as style: the board's size, where each control stands
// (an image at its top as the game starts), the background covering it, a
// caption's size where it is fitted smaller than its own.
std::string arrangementStyle(const std::vector<ControlData>& controls,
                             const std::vector<ControlState>& states, const CaptionSizes& captions)
{
    std::string css;
    for (std::size_t k = 0; k < layout::kArrangements.size(); ++k) {
        const layout::Arrangement& a = layout::kArrangements[k];
        const std::string board =
            k == 0 ? "#board" : "#board[data-arrangement=\"" + std::string(a.name) + "\"]";
        const std::string size = "width:" + pixels(a.width, layout::kTwipsPerPixel) +
                                 ";height:" + pixels(a.height, layout::kTwipsPerPixel);
        css += board + "{" + size + "}\n";
        css += board + ">.background{left:0;top:0;" + size + (k == 0 ? "" : ";object-fit:cover") +
               "}\n";
        if (k != 0) {
            css += board + ">button{font-size:" + std::string(kArrangedButtonFont) + "}\n";
        }
        for (std::size_t i = 0; i < controls.size(); ++i) {
            const ControlData& d = controls[i];
            const Frame f = layout::shownControl(a, layout::kStacking.at(i), d.rect);
            if (!layout::shows(f)) {
                // Not in this arrangement (a hidden tally, a hidden picture
                // of the scale): it shows nowhere, even if it were shown.
                css += board + ">[data-key=\"" + d.key + "\"]{display:none}\n";
                continue;
            }
            // A caption fitted smaller than its own size (in the element's
            // own style, which only an important rule outweighs), in this
            // arrangement alone.
            if (captions[i][k] != 0 && captions[i][k] != ownSize(d)) {
                css += "#board[data-arrangement=\"" + std::string(a.name) + "\"]>[data-key=\"" +
                       d.key + "\"]{font-size:" + pixels(captions[i][k], kSizeUnitsPerPixel) +
                       "!important}\n";
            }
            const int top =
                d.kind == layout::ControlKind::Image ? states[i].top + f.top - d.rect.top : f.top;
            // A label's height is its least: under a reader's own text
            // spacing its text may need more, and its box (its background
            // with it) grows down to hold it, to the board's bottom at most
            // (then it scrolls). Its caption is fitted to the least (above),
            // so it shows the same at the page's own spacing.
            const bool label = d.kind == layout::ControlKind::Label;
            const std::string_view height = label ? "min-height" : "height";
            const auto room = [](const layout::Arrangement& in, int labelTop) {
                return ";max-height:" + pixels(in.height - labelTop, layout::kTwipsPerPixel);
            };
            // Another arrangement says only what differs from the design
            // board's place.
            std::string style = place(f, top, height) + (label ? room(a, top) : "");
            if (k != 0) {
                const int designTop =
                    d.kind == layout::ControlKind::Image ? states[i].top : d.rect.top;
                style.clear();
                const auto add = [&style](std::string_view name, int twips) {
                    style += (style.empty() ? "" : ";") + std::string(name) + ":" +
                             pixels(twips, layout::kTwipsPerPixel);
                };
                if (f.left != d.rect.left) {
                    add("left", f.left);
                }
                if (top != designTop) {
                    add("top", top);
                }
                if (f.width != d.rect.width) {
                    add("width", f.width);
                }
                if (f.height != d.rect.height) {
                    add(height, f.height);
                }
                if (label && room(a, top) != room(layout::kArrangements[0], d.rect.top)) {
                    style += style.empty() ? room(a, top).substr(1) : room(a, top);
                }
                if (style.empty()) {
                    continue;
                }
            }
            css += board + ">[data-key=\"" + d.key + "\"]{" + style + "}\n";
        }
    }
    return css;
}

// Each arrangement's name, size and fold (CSS pixels; 0: none), the media conditions
// that choose it, in the order they are tried, and the browser bars' height.
std::string arrangementMediaJson()
{
    Json json;
    json.open('{').key("arrangements").open('[');
    for (const layout::Arrangement& a : layout::kArrangements) {
        json.open('{')
            .field("name", a.name)
            .field("width", a.width / layout::kTwipsPerPixel)
            .field("height", a.height / layout::kTwipsPerPixel)
            .field("fold", a.fold / layout::kTwipsPerPixel)
            .close('}');
    }
    json.close(']').key("media").open('[');
    for (const ArrangementMedia& m : arrangementMedia()) {
        json.open('[').value(static_cast<int>(m.arrangement)).value(m.media).close(']');
    }
    // The most a phone's browser bars take of the window's height, and the
    // `sizes` of the board's pictures.
    json.close(']')
        .field("bars", static_cast<int>(layout::kBrowserBars))
        .field("sizes", boardSizes())
        .close('}');
    return json.take();
}

// `drawn`: the pictures the first frame shows, as srcsets.
std::string element(const ControlData& d, const ControlState& s, const std::set<std::string>& drawn)
{
    const std::string key = " data-key=\"" + escaped(d.key) + "\"";
    const std::string hidden = s.visible ? "" : " hidden";
    switch (d.kind) {
    case layout::ControlKind::Button:
        return "<button type=\"button\" lang=\"ar\" dir=\"rtl\"" + key + hidden +
               (s.enabled ? "" : " disabled") + " aria-label=\"" + escaped(s.name) +
               "\" style=\"background:" + d.face + "\">" + escaped(s.caption) + "</button>";
    case layout::ControlKind::Label: {
        std::string style;
        if (ownSize(d) > 0) {
            style += "font-size:" + pixels(ownSize(d), kSizeUnitsPerPixel) + ";";
        }
        if (!d.color.empty()) {
            style += "color:" + d.color + ";";
        }
        if (!d.background.empty()) {
            style += "background:" + d.background + ";";
        }
        style += "text-align:" + std::string(d.align);
        // A label on a background of its own (the instructions) is "backed":
        // grown under a reader's text spacing, it covers the texts beneath.
        const std::string backed = d.background.empty() ? "" : " backed";
        return "<div class=\"label" + backed + "\" lang=\"ar\" dir=\"rtl\"" + key + hidden +
               " style=\"" + style + "\">" + escaped(s.caption) + "</div>";
    }
    case layout::ControlKind::Image: {
        std::string html = std::string("<div class=\"image") + (d.border ? " framed" : "") + "\"" +
                           key + hidden + ">";
        if (!s.picture.empty()) {
            // A picture not shown as the game starts (a bubble, the small
            // scales) is asked for once the board is ready.
            const bool now = drawn.contains(s.srcset);
            const int frame = d.border ? 2 : 0;
            const std::string later =
                laterPictures(s, {d.rect.width / layout::kTwipsPerPixel - frame,
                                  d.rect.height / layout::kTwipsPerPixel - frame});
            // Its files are asked for by the page's first lines (index.html),
            // with the `sizes` they share, where the first frame draws it.
            html += "<img draggable=\"false\" alt=\"" + escaped(s.name) + "\" data-picture=\"" +
                    escaped(s.picture) + "\"" +
                    (d.sizes.empty() ? "" : " sizes=\"" + attributeValue(d.sizes) + "\"") +
                    " data-srcset=\"" + s.srcset + "\"" + (now ? " data-first" : "") +
                    (later.empty() ? "" : " data-later=\"" + later + "\"") + ">";
        }
        return html + "</div>";
    }
    case layout::ControlKind::Shape:
        return "<div class=\"shape\" aria-hidden=\"true\"" + key + hidden +
               " style=\"background:" + d.fill + "\"></div>";
    }
    return {};
}

// The background's files and sizes as attributes (` <sizes>="…" <srcset>="…"`):
// the same for its picture on the board and for the head's request of it, so
// that both choose the same file.
std::string backgroundFiles(std::string_view sizes, std::string_view srcset)
{
    return " " + std::string(sizes) + "=\"" + attributeValue(pictureSizes(backgroundWidths())) +
           "\" " + std::string(srcset) + "=\"" + backgroundSrcset() + "\"";
}

// The background asked for from the page's head, at high priority, with the
// files and sizes of its picture on the board (boardHtml()).
std::string backgroundPreload()
{
    return "<link rel=\"preload\" as=\"image\" fetchpriority=\"high\"" +
           backgroundFiles("imagesizes", "imagesrcset") + ">";
}

// The board's first frame: the background, every control as the game
// starts, and the see-through box of a drag.
std::string boardHtml(const std::vector<ControlData>& controls,
                      const std::vector<ControlState>& states)
{
    constexpr int width = layout::kClientWidth / layout::kTwipsPerPixel;
    constexpr int height = layout::kClientHeight / layout::kTwipsPerPixel;
    // The largest picture, asked for first.
    std::string html = "\n<img class=\"background\" alt=\"\" draggable=\"false\" "
                       "fetchpriority=\"high\" width=\"" +
                       std::to_string(width) + "\" height=\"" + std::to_string(height) + "\"" +
                       backgroundFiles("sizes", "srcset") + ">\n";
    std::set<std::string> drawn;
    for (const ControlState& s : states) {
        if (s.visible && !s.srcset.empty()) {
            drawn.insert(s.srcset);
        }
    }
    // Back to front: each control in front of the ones before it; the
    // buttons, in front of everything, last, in the tab order (the page's
    // order of its elements is its tab order).
    for (std::size_t i = controls.size(); i-- > 0;) {
        if (controls[i].kind != layout::ControlKind::Button) {
            html += element(controls[i], states[i], drawn) + "\n";
        }
    }
    for (const layout::ButtonName b : layout::kTabOrder) {
        const std::size_t i = stackingOf(layout::button(b));
        html += element(controls[i], states[i], drawn) + "\n";
    }
    return html + "<img class=\"drag-box\" alt=\"\" draggable=\"false\" hidden>\n";
}

// The buttons are drawn in their tab order: where two of them overlap in an
// arrangement, the later in the tab order must stand in front, as the
// stacking has it.
bool buttonsStackedInTabOrder(const std::vector<ControlData>& controls)
{
    for (const layout::Arrangement& a : layout::kArrangements) {
        for (std::size_t p = 0; p < layout::kTabOrder.size(); ++p) {
            for (std::size_t q = p + 1; q < layout::kTabOrder.size(); ++q) {
                const std::size_t back = stackingOf(layout::button(layout::kTabOrder[p]));
                const std::size_t front = stackingOf(layout::button(layout::kTabOrder[q]));
                const Frame f =
                    layout::shownControl(a, layout::kStacking[back], controls[back].rect);
                const Frame g =
                    layout::shownControl(a, layout::kStacking[front], controls[front].rect);
                const bool overlap = layout::shows(f) && layout::shows(g) &&
                                     f.left < g.left + g.width && g.left < f.left + f.width &&
                                     f.top < g.top + g.height && g.top < f.top + f.height;
                if (overlap && front > back) {
                    std::cerr << "tarvoline-web-board: in the " << a.name << " arrangement "
                              << controls[back].key << " stands in front of " << controls[front].key
                              << ", which follows it in the tab order\n";
                    return false;
                }
            }
        }
    }
    return true;
}

// The board's keys in words, from the game's names: the description a
// screen reader gives the board's list, and the same keys short, seen
// beside the board while it has the focus (hidden until then).
std::string keysWords()
{
    std::string hint;
    for (const std::string& line : names::keysHint()) {
        hint += (hint.empty() ? "" : "\n") + escaped(line);
    }
    // The description is never drawn (hidden: nor laid out, a long line of
    // text the first frame would shape for nothing); a screen reader reads
    // it all the same, as the board's list names it (aria-describedby).
    return "<p id=\"board-keys-help\" lang=\"ar\" dir=\"rtl\" hidden>" +
           escaped(names::keysHelp()) + "</p>\n" +
           "<p class=\"keys-hint\" lang=\"ar\" dir=\"rtl\" aria-hidden=\"true\" hidden>" + hint +
           "</p>";
}

bool replace(std::string& page, std::string_view marker, const std::string& text)
{
    const std::size_t at = page.find(marker);
    if (at == std::string::npos) {
        std::cerr << "tarvoline-web-board: the page has no " << marker << "\n";
        return false;
    }
    page.replace(at, marker.size(), text);
    return true;
}

// The page as it is served: without the comments written for whoever reads
// its template, neither its markup's (<!-- -->) that stand on lines of
// their own nor its script's lines that are comments (//). Every other line
// stays as it is.
std::string withoutComments(std::string_view page)
{
    std::string out;
    out.reserve(page.size());
    bool inComment = false;
    std::size_t at = 0;
    while (at < page.size()) {
        const std::size_t end = std::min(page.find('\n', at), page.size());
        const std::string_view line = page.substr(at, end - at);
        at = end + 1;
        const std::size_t first = line.find_first_not_of(" \t");
        const std::string_view text =
            first == std::string_view::npos ? std::string_view{} : line.substr(first);
        const bool closes = line.find("-->") != std::string_view::npos;
        if (inComment) {
            inComment = !closes;
            // What follows the comment on its last line stays.
            if (closes && line.find_first_not_of(" \t", line.find("-->") + 3) != line.npos) {
                out += line.substr(line.find("-->") + 3);
                out += '\n';
            }
            continue;
        }
        if (text.starts_with("//")) {
            continue;
        }
        if (text.starts_with("<!--")) {
            if (!closes) {
                inComment = true;
                continue;
            }
            if (text.ends_with("-->") && text.find("-->") == text.size() - 3) {
                continue;
            }
        }
        out += line;
        if (end < page.size()) {
            out += '\n';
        }
    }
    return out;
}

// The page's style sheet as the page carries it in its head: without its
// comments, and each line without the spaces that lead it or end it.
std::string compactStyle(std::string_view css)
{
    std::string out;
    out.reserve(css.size());
    std::size_t at = 0;
    while (at < css.size()) {
        const std::size_t open = css.find("/*", at);
        const std::size_t end = open == std::string_view::npos ? css.size() : open;
        out += css.substr(at, end - at);
        if (open == std::string_view::npos) {
            break;
        }
        const std::size_t close = css.find("*/", open + 2);
        at = close == std::string_view::npos ? css.size() : close + 2;
    }
    std::string lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
        const std::size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos) {
            continue;
        }
        lines += line.substr(first, line.find_last_not_of(" \t\r") - first + 1) + "\n";
    }
    return lines;
}

} // namespace

} // namespace tarvoline::web

int main(int argc, char** argv)
{
    // Qt lays the captions out; it draws nothing, on no screen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QGuiApplication app(argc, argv);
    if (argc != 5) {
        std::cerr << "usage: tarvoline-web-board <index.html template> <style.css> <index.html to "
                     "write> <labels' face.ttf>\n";
        return 2;
    }
    const auto read = [](const char* file, std::string& text) {
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            std::cerr << "tarvoline-web-board: cannot read " << file << "\n";
            return false;
        }
        std::ostringstream all;
        all << in.rdbuf();
        text = all.str();
        return true;
    };
    std::string page;
    std::string sheet;
    if (!read(argv[1], page) || !read(argv[2], sheet)) {
        return 1;
    }
    namespace web = tarvoline::web;
    const std::vector<web::ControlData> controls = web::boardControls();
    const std::vector<web::ControlState> states = web::boardState();
    std::string error;
    const std::unique_ptr<web::CaptionFace> face =
        web::CaptionFace::open(QString::fromLocal8Bit(argv[4]), error);
    if (!face) {
        std::cerr << "tarvoline-web-board: " << error << "\n";
        return 1;
    }
    const std::optional<web::CaptionSizes> captions = web::captionSizes(controls, states, *face);
    if (!captions || !web::buttonsStackedInTabOrder(controls) ||
        !web::replace(page, web::kPolicyMarker, std::string(web::kPolicyUnwritten)) ||
        !web::replace(page, web::kBackgroundMarker, web::backgroundPreload()) ||
        !web::replace(page, web::kSheetMarker, web::compactStyle(sheet)) ||
        !web::replace(page, web::kStyleMarker,
                      web::arrangementStyle(controls, states, *captions)) ||
        !web::replace(page, web::kMediaMarker, web::arrangementMediaJson()) ||
        !web::replace(page, web::kBoardMarker, web::boardHtml(controls, states)) ||
        !web::replace(page, web::kKeysMarker, web::keysWords())) {
        return 1;
    }
    // The scripts' hashes from the page exactly as it is served.
    page = web::withoutComments(page);
    const std::string policy = "<meta http-equiv=\"Content-Security-Policy\" content=\"" +
                               web::attributeValue(web::contentSecurityPolicy(page)) + "\">";
    if (!web::replace(page, web::kPolicyUnwritten, policy)) {
        return 1;
    }
    std::ofstream out(argv[3], std::ios::binary | std::ios::trunc);
    out << page;
    out.close();
    if (!out) {
        std::cerr << "tarvoline-web-board: cannot write " << argv[3] << "\n";
        return 1;
    }
    return 0;
}
