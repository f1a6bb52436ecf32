// SPDX-FileCopyrightText: 2026 The Tarvoline developers
// SPDX-License-Identifier: MIT
// The second yardstick for the game's start-up and memory: the cheapest Qt
// Widgets window that shows what the game's window shows in text, and
// nothing else. A window of the game's size and title with the shown labels
// and the four shown buttons of the layout tables, at the same places, with
// the same captions, faces, sizes, weight, colours (and the olive box behind
// the instructions), alignment and wrapping; the buttons drawn as the game
// draws them (a flat face with a bevel, a focus frame on the first one, the
// second one greyed). No pictures, no hidden controls, no game, no fitting:
// the fonts are the ones the game's window ends up with, given on the command
// line (tarvoline-game-frame --fonts prints them).
//
//   tarvoline-same-texts-window [--quit-after-paint] --window-font=PX:FAMILY[;FAMILY...]
//       --label=NAME,INDEX=PX:WEIGHT:FAMILY[;FAMILY...] ...
//
// --quit-after-paint ends the process as soon as the first frame is drawn
// (for instruction counts of the start-up alone).
#include "first_frame.h"
#include "ui/layout.h"
#include "ui/qt/widgets.h"

#include <QApplication>
#include <QLabel>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>

namespace {

namespace layout = tarvoline::layout;

[[noreturn]] void fail(const std::string& message)
{
    std::fprintf(stderr, "same-texts-window: %s\n", message.c_str());
    std::exit(2);
}

int px(int twips)
{
    return twips / layout::kTwipsPerPixel;
}

QString text(std::string_view s)
{
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

QColor color(layout::Rgb c)
{
    return {c.r, c.g, c.b};
}

// "PX:FAMILY;FAMILY" or "PX:WEIGHT:FAMILY;FAMILY".
QFont parseFont(const QString& spec, bool withWeight)
{
    const QStringList parts = spec.split(QLatin1Char(':'));
    if (parts.size() != (withWeight ? 3 : 2)) {
        fail("bad font: " + spec.toStdString());
    }
    QFont font;
    const QStringList families = parts.back().split(QLatin1Char(';'), Qt::SkipEmptyParts);
    if (families.isEmpty() || parts.front().toInt() <= 0) {
        fail("bad font: " + spec.toStdString());
    }
    font.setFamilies(families);
    font.setPixelSize(parts.front().toInt());
    if (withWeight) {
        font.setWeight(static_cast<QFont::Weight>(parts.at(1).toInt()));
    }
    return font;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);

    bool quitAfterPaint = false;
    QString windowFontSpec;
    std::map<std::pair<int, int>, QString> labelFonts; // (name, index) -> spec
    const QStringList args = QCoreApplication::arguments();
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString& a = args.at(i);
        if (a == QLatin1String("--quit-after-paint")) {
            quitAfterPaint = true;
        } else if (a.startsWith(QLatin1String("--window-font="))) {
            windowFontSpec = a.section(QLatin1Char('='), 1);
        } else if (a.startsWith(QLatin1String("--label="))) {
            // --label=5,0=PX:... : Label5(0); names count from Label1.
            const QString key = a.section(QLatin1Char('='), 1, 1);
            labelFonts[{key.section(QLatin1Char(','), 0, 0).toInt() - 1,
                        key.section(QLatin1Char(','), 1, 1).toInt()}] =
                a.section(QLatin1Char('='), 2);
        } else {
            fail("unknown argument " + a.toStdString());
        }
    }
    if (windowFontSpec.isEmpty()) {
        fail("no --window-font (tarvoline-game-frame --fonts prints the game's)");
    }

    QWidget window;
    window.setLayoutDirection(Qt::LeftToRight);
    window.setWindowTitle(text(layout::kTitle));
    window.setFixedSize(px(layout::kClientWidth), px(layout::kClientHeight));
    window.setFont(parseFont(windowFontSpec, false));

    // Back to front as the game stacks them: no two shown texts overlap, so
    // the order only matters for the buttons over nothing.
    for (const layout::LabelLayout& l : layout::kLabels) {
        if (!l.visible) {
            continue;
        }
        const auto spec = labelFonts.find({static_cast<int>(l.name), l.index});
        if (spec == labelFonts.end()) {
            fail("no --label font for a shown label");
        }
        QLabel* view = tarvoline::view::makeLabel(l, &window);
        view->setFont(parseFont(spec->second, true));
        view->setLayoutDirection(Qt::RightToLeft);
    }
    QPushButton* first = nullptr;
    for (const layout::ButtonLayout& b : layout::kButtons) {
        if (!b.visible) {
            continue;
        }
        // The game's own button look.
        auto* view =
            new tarvoline::view::FaceButton(text(b.caption), color(layout::kButtonFace), &window);
        view->setGeometry(px(b.left), px(b.top), px(b.width), px(b.height));
        view->setEnabled(b.enabled);
        if (first == nullptr && b.enabled) {
            first = view;
        }
    }
    if (first != nullptr) {
        first->setFocus();
    }

    if (quitAfterPaint) {
        tarvoline::bench::quitAfterFirstFrame(window);
    }
    window.show();
    return QApplication::exec();
}
