// SPDX-FileCopyrightText: 2026 The Tarvoline developers
// SPDX-License-Identifier: MIT
// The game's window opened as the game opens it, for measuring:
//
//   tarvoline-game-frame --quit-after-paint
//       ends the process right after the window's first frame, so that an
//       instruction count (callgrind) covers the game's start-up alone;
//   tarvoline-game-frame --fonts
//       builds the window and prints the fonts its texts end up with, as the
//       arguments of tarvoline-same-texts-window, one a line.
#include "first_frame.h"
#include "ui/layout.h"
#include "ui/qt/form_window.h"

#include <QApplication>
#include <QFontInfo>
#include <QLabel>

#include <cstdio>
#include <cstring>

namespace {

namespace layout = tarvoline::layout;

QByteArray families(const QFont& font)
{
    const QStringList list =
        font.families().isEmpty() ? QStringList{font.family()} : font.families();
    return list.join(QLatin1Char(';')).toUtf8();
}

int printFonts(const tarvoline::view::FormWindow& window)
{
    const QFont w = window.font();
    std::printf("--window-font=%d:%s\n", w.pixelSize(), families(w).constData());
    std::fprintf(stderr, "window font: %s, %d px\n", qPrintable(QFontInfo(w).family()),
                 w.pixelSize());
    for (const layout::LabelLayout& l : layout::kLabels) {
        if (!l.visible) {
            continue;
        }
        const QFont f = window.labelView(layout::label(l.name, l.index))->font();
        std::printf("--label=%d,%d=%d:%d:%s\n", static_cast<int>(l.name) + 1, l.index,
                    f.pixelSize(), static_cast<int>(f.weight()), families(f).constData());
        std::fprintf(stderr, "Label%d(%d): %s, %d px (design %.2f pt)\n",
                     static_cast<int>(l.name) + 1, l.index, qPrintable(QFontInfo(f).family()),
                     f.pixelSize(), l.fontPoints);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const bool fonts = argc > 1 && std::strcmp(argv[1], "--fonts") == 0;
    const bool quitAfterPaint = argc > 1 && std::strcmp(argv[1], "--quit-after-paint") == 0;
    if (!fonts && !quitAfterPaint) {
        std::fputs("usage: tarvoline-game-frame --quit-after-paint | --fonts\n", stderr);
        return 2;
    }
    QApplication app(argc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral(TARVOLINE_APP_ID));

    tarvoline::view::FormWindow window;
    if (!window.picturesLoaded()) {
        std::fputs("game-frame: the game's pictures are missing from the program\n", stderr);
        return 1;
    }
    if (fonts) {
        return printFonts(window);
    }
    tarvoline::bench::quitAfterFirstFrame(window);
    window.show();
    return QApplication::exec();
}
