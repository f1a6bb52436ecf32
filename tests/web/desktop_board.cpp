// SPDX-FileCopyrightText: 2026 The Tarvoline developers
// SPDX-License-Identifier: MIT
// tarvoline-desktop-board OUTPUT.png: the desktop window as it opens, drawn
// offscreen at one device pixel per pixel, for the web page's tests to hold
// the page's board against.
#include "ui/qt/form_window.h"

#include <QApplication>
#include <QPixmap>

#include <cstdio>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_SCALE_FACTOR", "1");
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fputs("usage: tarvoline-desktop-board OUTPUT.png\n", stderr);
        return 2;
    }
    tarvoline::view::FormWindow window;
    window.show();
    QApplication::processEvents();
    if (!window.grab().save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "tarvoline-desktop-board: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
