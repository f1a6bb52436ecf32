// SPDX-FileCopyrightText: 2026 The Tarvoline developers
// SPDX-License-Identifier: MIT
// The yardstick for the game's start-up and memory: the least a Qt Widgets
// program can do to show a window of the game's size, an empty QWidget with a
// title, and nothing else. --quit-after-paint ends it right after the first
// frame (for instruction counts of the start-up alone).
#include "first_frame.h"

#include <QApplication>
#include <QWidget>

#include <cstring>

int main(int argc, char** argv)
{
    const bool quitAfterPaint = argc > 1 && std::strcmp(argv[1], "--quit-after-paint") == 0;
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Tarvoline"));
    window.setFixedSize(792, 566);
    if (quitAfterPaint) {
        tarvoline::bench::quitAfterFirstFrame(window);
    }
    window.show();
    return QApplication::exec();
}
