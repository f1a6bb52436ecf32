// SPDX-FileCopyrightText: 2026 The Tarvoline developers
// SPDX-License-Identifier: MIT
// The yardstick for the game's start-up and memory: the least a Qt Widgets
// program can do to show a window of the game's size, an empty QWidget with a
// title, and nothing else.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Tarvoline"));
    window.setFixedSize(792, 566);
    window.show();
    return QApplication::exec();
}
