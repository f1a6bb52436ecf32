// SPDX-FileCopyrightText: 2026 The Tarvoline developers
// SPDX-License-Identifier: MIT
// Ends a benchmark program right after its window's first frame: once the
// window has been painted and the frame handed to the window system, the
// process leaves at once, without closing anything, so that an instruction
// count (callgrind) covers the start-up and nothing after it.
#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

namespace tarvoline::bench {

class FirstFrame : public QObject {
  public:
    explicit FirstFrame(QWidget& window) : QObject(&window) { window.installEventFilter(this); }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The window is painted before its children and the frame is flushed
        // after them, within the same event: leave on the next turn of the
        // event loop.
        if (event->type() == QEvent::Paint && !posted_) {
            posted_ = true;
            QTimer::singleShot(0, [] {
                std::fflush(nullptr);
                std::_Exit(0);
            });
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    bool posted_ = false;
};

inline void quitAfterFirstFrame(QWidget& window)
{
    new FirstFrame(window);
}

} // namespace tarvoline::bench
