// SPDX-FileCopyrightText: 2026 The Tarvoline developers
// SPDX-License-Identifier: MIT
// How long the game's window takes to draw, measured inside the process with
// Qt Test's benchmarks: building the window, repainting all of it, and one
// step of dragging a box. Also records which areas each repaint covers, and
// checks that a drag step repaints no more than the dragged box's old and new
// places. A benchmark, not a test: it is never registered with CTest.
//
// Run it optimised, on the offscreen platform:
//   QT_QPA_PLATFORM=offscreen tarvoline-draw-bench -median 7
#include "ui/layout.h"
#include "ui/qt/form_window.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPaintEvent>
#include <QSet>
#include <QTest>

#include <cxxabi.h>
#include <map>
#include <memory>
#include <typeinfo>

using namespace tarvoline;
using namespace tarvoline::view;

namespace {

// Total pixels of a region (its rectangles do not overlap).
qint64 areaOf(const QRegion& region)
{
    qint64 area = 0;
    for (const QRect& r : region) {
        area += static_cast<qint64>(r.width()) * r.height();
    }
    return area;
}

// The widget's C++ class, without namespaces.
QString kindOf(const QWidget* w)
{
    const char* mangled = typeid(*w).name();
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> name(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), &std::free);
    const QString full = QString::fromLatin1(status == 0 ? name.get() : mangled);
    return full.section(QStringLiteral("::"), -1);
}

// Every paint event of one window's widgets, in the window's coordinates.
class PaintRecorder : public QObject {
  public:
    explicit PaintRecorder(QWidget* window) : window_(window) { qApp->installEventFilter(this); }
    ~PaintRecorder() override { qApp->removeEventFilter(this); }
    PaintRecorder(const PaintRecorder&) = delete;
    PaintRecorder& operator=(const PaintRecorder&) = delete;

    void clear()
    {
        united_ = QRegion();
        painted_ = 0;
        widgets_.clear();
    }
    // The union of everything painted: what reached the screen.
    const QRegion& united() const { return united_; }
    // Pixels painted, counting a pixel once per widget that painted it.
    qint64 painted() const { return painted_; }
    int widgets() const
    {
        int n = 0;
        for (const auto& [name, count] : widgets_) {
            n += count;
        }
        return n;
    }
    QString names() const
    {
        QStringList out;
        for (const auto& [name, count] : widgets_) {
            out << QStringLiteral("%1 x%2").arg(name).arg(count);
        }
        return out.join(QStringLiteral(", "));
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType()) {
            auto* w = static_cast<QWidget*>(watched);
            if (w == window_ || w->window() == window_) {
                const QRegion r = static_cast<QPaintEvent*>(event)->region().translated(
                    w->mapTo(window_, QPoint()));
                united_ += r;
                painted_ += areaOf(r);
                ++widgets_[kindOf(w)];
            }
        }
        return false;
    }

  private:
    QWidget* window_;
    QRegion united_;
    qint64 painted_ = 0;
    std::map<QString, int> widgets_;
};

// The centre of the top box of the tray's pile, in window pixels.
QPoint topTrayBox()
{
    const auto& l = layout::kSlots.at(9);
    return {(l.left + l.width / 2) / layout::kTwipsPerPixel,
            (l.top + l.height / 2) / layout::kTwipsPerPixel};
}

} // namespace

class DrawBench : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void initTestCase()
    {
        // The first window of the process pays for fonts and pictures.
        QElapsedTimer clock;
        clock.start();
        window_ = std::make_unique<FormWindow>();
        const qint64 built = clock.nsecsElapsed();
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
        qInfo("first window built in %.2f ms, shown and exposed after %.2f ms",
              static_cast<double>(built) / 1e6, static_cast<double>(clock.nsecsElapsed()) / 1e6);
        recorder_ = std::make_unique<PaintRecorder>(window_.get());
    }

    void cleanupTestCase()
    {
        recorder_.reset();
        window_.reset();
    }

    // Building one more window, fonts and pictures already loaded once.
    void build()
    {
        QBENCHMARK
        {
            FormWindow other;
        }
    }

    // Repainting the whole window at once, as on its first exposure: every
    // widget is marked dirty (a repaint of the window alone would leave out
    // its opaque children), then all are painted.
    void fullRepaint()
    {
        const QList<QWidget*> children = window_->findChildren<QWidget*>();
        auto repaintAll = [&] {
            for (QWidget* w : children) {
                w->update();
            }
            window_->repaint();
        };
        recorder_->clear();
        repaintAll();
        const qint64 total = qint64(window_->width()) * window_->height();
        QCOMPARE(areaOf(recorder_->united()), total);
        once("full repaint covers all %lld px, painting %lld px in %d widgets (%s)", total,
             recorder_->painted(), recorder_->widgets(), qPrintable(recorder_->names()));

        QBENCHMARK
        {
            repaintAll();
        }
    }

    // One tick of a selector's timer: all the window does while it waits for
    // the player.
    void timerTick()
    {
        QBENCHMARK
        {
            window_->tick(GameTimer::Timer1);
        }
    }

    // One step of a drag: the pointer moves by a few pixels while a box is
    // held, and the window repaints what changed.
    void dragStep()
    {
        const QPoint start = topTrayBox();
        QTest::mousePress(window_.get(), Qt::LeftButton, {}, start);
        QVERIFY(window_->session().form().dragging());
        const QWidget* box = window_->dragFeedback();
        QVERIFY(box != nullptr);

        QPoint at = start;
        int step = 0;
        auto move = [&] {
            // Back and forth over a few pixels, so the box stays in place.
            at += QPoint((step % 8) < 4 ? -3 : 3, (step % 8) < 4 ? 2 : -2);
            ++step;
            QTest::mouseMove(window_.get(), at);
            QCoreApplication::processEvents();
        };

        // Settle the first move, then record one step on its own.
        move();
        const QRect before = box->geometry();
        recorder_->clear();
        move();
        const QRect after = box->geometry();
        const QRegion changed = QRegion(before) + QRegion(after);
        once("drag step repaints %lld px (%.2f%% of the window), %lld px painted in %d widgets "
             "(%s); the box's old and new places cover %lld px",
             areaOf(recorder_->united()),
             100.0 * static_cast<double>(areaOf(recorder_->united())) /
                 (window_->width() * window_->height()),
             recorder_->painted(), recorder_->widgets(), qPrintable(recorder_->names()),
             areaOf(changed));
        QVERIFY(!recorder_->united().isEmpty());
        QVERIFY2((recorder_->united() - changed).isEmpty(),
                 "a drag step repainted more than the dragged box's old and new places");

        QBENCHMARK
        {
            move();
        }

        QTest::mouseRelease(window_.get(), Qt::LeftButton, {}, start);
        QVERIFY(!window_->session().form().dragging());
    }

  private:
    // Qt Test runs a benchmark's function again until its timing settles:
    // each finding is told once.
    template <typename... Args> void once(const char* format, Args... args)
    {
        const QString line = QString::asprintf(format, args...);
        if (!told_.contains(line)) {
            told_.insert(line);
            qInfo("%s", qPrintable(line));
        }
    }

    QSet<QString> told_;
    std::unique_ptr<FormWindow> window_;
    std::unique_ptr<PaintRecorder> recorder_;
};

QTEST_MAIN(DrawBench)
#include "draw_bench.moc"
