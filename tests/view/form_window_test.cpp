// SPDX-FileCopyrightText: 2026 The Tarvoline developers
// SPDX-License-Identifier: MIT
// The Qt window over the game: built from the layout tables, routing presses
// and drops by the game's stacking, dragging boxes with real mouse events,
// the timers, the pictures and the nested lock.
#include "ui/qt/form_window.h"

#include "ui/pictures/pictures.h"
#include "ui/qt/prepared_pictures.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QIcon>
#include <QImage>
#include <QMetaObject>
#include <QPainter>
#include <QTest>

#include <algorithm>
#include <memory>

using namespace tarvoline;
using namespace tarvoline::view;
using layout::ButtonName;
using layout::ControlKind;
using layout::ControlRef;
using layout::ImageName;
using layout::LabelName;

namespace {

QString nameOf(const ControlRef& ref)
{
    switch (ref.kind) {
    case ControlKind::Button: return QStringLiteral("Command%1").arg(ref.name + 1);
    case ControlKind::Label: return QStringLiteral("Label%1(%2)").arg(ref.name + 1).arg(ref.index);
    case ControlKind::Image: return QStringLiteral("Image%1(%2)").arg(ref.name + 1).arg(ref.index);
    case ControlKind::Shape: return QStringLiteral("Shape1");
    }
    return {};
}

struct Expected {
    QRect rect;
    bool visible;
    bool enabled;
};

Expected expectedOf(const ControlRef& ref)
{
    auto px = [](int l, int t, int w, int h) { return QRect(l / 15, t / 15, w / 15, h / 15); };
    for (const auto& l : layout::kSlots) {
        if (layout::image(l.name, l.index) == ref) {
            return {px(l.left, l.top, l.width, l.height), l.visible, l.enabled};
        }
    }
    for (const auto& l : layout::kImages) {
        if (layout::image(l.name, l.index) == ref) {
            return {px(l.left, l.top, l.width, l.height), l.visible, l.enabled};
        }
    }
    for (const auto& l : layout::kLabels) {
        if (layout::label(l.name, l.index) == ref) {
            return {px(l.left, l.top, l.width, l.height), l.visible, true};
        }
    }
    for (const auto& l : layout::kButtons) {
        if (layout::button(l.name) == ref) {
            return {px(l.left, l.top, l.width, l.height), l.visible, l.enabled};
        }
    }
    const auto& s = layout::kShape;
    return {px(s.left, s.top, s.width, s.height), true, true};
}

// Centre of a box slot's rectangle, in window pixels.
QPoint centreOf(int i)
{
    const auto& l = layout::kSlots.at(static_cast<std::size_t>(i));
    return {(l.left + l.width / 2) / 15, (l.top + l.height / 2) / 15};
}

// Columns of a label's text that hold ink, drawn alone on a clear canvas.
std::pair<int, int> inkColumns(QWidget* label)
{
    QImage canvas(label->size(), QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    label->render(&canvas, QPoint(), QRegion(), QWidget::DrawChildren);
    int first = canvas.width();
    int last = -1;
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x) {
            if (qAlpha(canvas.pixel(x, y)) > 64) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
        }
    }
    return {first, last};
}

} // namespace

class FormWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<FormWindow> w;

    QString caption(const ControlRef& ref) const
    {
        return QString::fromStdString(w->session().form().label(ref).caption);
    }
    QString tally(int i) const
    {
        return caption(layout::label(LabelName::Label1, static_cast<std::int16_t>(i)));
    }
    bool shown(const ControlRef& ref) const { return !w->control(ref)->isHidden(); }

    void drag(QPoint from, QPoint to, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mousePress(w.get(), button, {}, from);
        QTest::mouseMove(w.get(), (from + to) / 2);
        QTest::mouseMove(w.get(), to);
        QTest::mouseRelease(w.get(), button, {}, to);
    }

  private Q_SLOTS:
    void init()
    {
        w = std::make_unique<FormWindow>();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    }
    void cleanup() { w.reset(); }

    void windowIsFixedWithTitleIconAndPictures()
    {
        QCOMPARE(w->windowTitle(), QStringLiteral("Tarvoline"));
        QCOMPARE(w->size(), QSize(792, 566));
        QCOMPARE(w->minimumSize(), QSize(792, 566));
        QCOMPARE(w->maximumSize(), QSize(792, 566));
        QVERIFY(!w->windowIcon().isNull());
        // The icon at every size of the desktop's icon theme, never one
        // image blown up; a frame without a maximize button.
        QList<QSize> iconSizes;
        for (const int size : pictures::desktopIconSizes()) {
            iconSizes.append(QSize(size, size));
        }
        // The large sizes follow the first frame.
        QTRY_COMPARE(w->windowIcon().availableSizes(), iconSizes);
        QVERIFY(!w->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
        QVERIFY(w->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(w->windowFlags().testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(w->picturesLoaded());
        QCOMPARE(w->layoutDirection(), Qt::LeftToRight);
    }

    // Every control of the stacking list at its place, shown and enabled as
    // designed, and Qt's order of siblings equal to the stacking.
    void everyControlFromTheLayoutTables()
    {
        QList<QWidget*> backToFront;
        for (QObject* child : w->children()) {
            if (auto* widget = qobject_cast<QWidget*>(child);
                widget && widget != w->dragFeedback() && widget != w->boardView()) {
                backToFront.append(widget);
            }
        }
        QCOMPARE(backToFront.size(), qsizetype(layout::kStacking.size()));
        for (std::size_t i = 0; i < layout::kStacking.size(); ++i) {
            const ControlRef ref = layout::kStacking[i];
            const QString name = nameOf(ref);
            QWidget* widget = w->control(ref);
            QVERIFY2(widget != nullptr, qPrintable(name));
            const Expected e = expectedOf(ref);
            QVERIFY2(widget->geometry() == e.rect, qPrintable(name));
            QVERIFY2(widget->isHidden() == !e.visible, qPrintable(name));
            QVERIFY2(widget->isEnabled() == e.enabled, qPrintable(name));
            QVERIFY2(backToFront.at(backToFront.size() - 1 - static_cast<qsizetype>(i)) == widget,
                     qPrintable(name + " out of stacking order"));
        }
        // The drag feedback lies in front of everything.
        QCOMPARE(w->children().last(),
                 static_cast<QObject*>(const_cast<DragFeedback*>(w->dragFeedback())));
    }

    void labelsCarryTheirFontColoursAndAlignment()
    {
        for (const auto& l : layout::kLabels) {
            QLabel* v = w->labelView(layout::label(l.name, l.index));
            const QString name = nameOf(layout::label(l.name, l.index));
            QCOMPARE(v->text(), QString::fromUtf8(l.caption.data(), qsizetype(l.caption.size())));
            if (!l.visible) {
                continue;
            }
            // Arial where it is installed; elsewhere the naskh face that would
            // stand in for it anyway.
            const bool arialInstalled =
                QFontDatabase::families().contains(QStringLiteral("Arial"), Qt::CaseInsensitive);
            const QString expected =
                arialInstalled ? QStringLiteral("Arial") : QStringLiteral("Noto Naskh Arabic UI");
            QVERIFY2(v->font().bold() && v->font().family() == expected, qPrintable(name));
            // Points at 96 dpi; a wider substitute face may step down a little,
            // but every text fits its label whole.
            const int nominal = qRound(l.fontPoints * 96 / 72);
            const int size = v->font().pixelSize();
            QVERIFY2(size <= nominal && size >= nominal * 4 / 5, qPrintable(name));
            if (l.name == LabelName::Label6 && l.index == 2) {
                QCOMPARE(size, 19);
            }
            const QFontMetrics metrics(v->font());
            const QRect needed = metrics.boundingRect(
                v->rect(), Qt::AlignTop | Qt::AlignRight | Qt::TextWordWrap, v->text());
            QVERIFY2(needed.height() <= v->height() + metrics.height() / 4 &&
                         needed.width() <= v->width(),
                     qPrintable(name));
            QVERIFY(v->wordWrap());
            QCOMPARE(v->autoFillBackground(), l.background.has_value());
            if (l.background) {
                QCOMPARE(v->palette().color(QPalette::Window), QColor(0x40, 0x40, 0x00));
            }
            const QColor text = v->palette().color(QPalette::WindowText);
            QCOMPARE(text, l.text ? QColor(0xFF, 0xFF, 0x00) : QColor(Qt::black));
            const Qt::Alignment h = v->alignment() & Qt::AlignHorizontal_Mask;
            if (l.align == layout::Align::Right) {
                QCOMPARE(h, Qt::AlignRight | Qt::AlignAbsolute);
            } else {
                QCOMPARE(h, Qt::AlignHCenter);
            }
        }
        // Right-aligned Arabic stays at the right edge on screen: the ink of
        // the short contact line ends at the label's right edge.
        QWidget* contact = w->labelView(layout::label(LabelName::Label6, 4));
        const auto [first, last] = inkColumns(contact);
        QVERIFY2(last >= contact->width() - 4, qPrintable(QString::number(last)));
        QVERIFY2(first > contact->width() - 1 - last + 10, qPrintable(QString::number(first)));
    }

    void focusMovesAmongShownEnabledButtons()
    {
        QApplication::setActiveWindow(w.get());
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        auto* b1 = w->buttonView(ButtonName::Command1);
        auto* b3 = w->buttonView(ButtonName::Command3);
        auto* b5 = w->buttonView(ButtonName::Command5);
        QCOMPARE(QApplication::focusWidget(), b1);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), b3); // Command2 is disabled
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), b5); // never the hidden Command4
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), w->boardView()); // the board, after the buttons
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), b1);
        // The first weighing by keyboard: its button goes grey and the focus
        // passes to the second weighing button.
        QTest::keyClick(b1, Qt::Key_Space);
        QVERIFY(!b1->isEnabled());
        QCOMPARE(QApplication::focusWidget(), w->buttonView(ButtonName::Command2));
    }

    // A press reaches the frontmost shown control: a box, even on its
    // transparent corners, never the tray frame behind it.
    void pressStartsADragOfTheFrontmostBox_data()
    {
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<int>("slot"); // -1: no drag
        QTest::newRow("top-left corner of the top box") << QPoint(681, 41) << 9;
        QTest::newRow("bottom-right corner of the lowest box") << QPoint(733, 193) << 1;
        QTest::newRow("where box 6 covers box 5") << QPoint(700, 110) << 6;
        QTest::newRow("tray frame above the pile") << QPoint(700, 35) << -1;
        QTest::newRow("scale display") << QPoint(380, 260) << -1;
    }
    void pressStartsADragOfTheFrontmostBox()
    {
        QFETCH(QPoint, at);
        QFETCH(int, slot);
        QTest::mousePress(w.get(), Qt::RightButton, {}, at); // any button
        QCOMPARE(w->session().form().dragging(), slot >= 0);
        QCOMPARE(w->dragFeedback()->isVisible(), slot >= 0);
        if (slot >= 0) {
            QCOMPARE(int(w->session().form().draggedSlot), slot);
        }
        // Released where it pressed, the press was a tap: the box it took is
        // lifted, as Space lifts it, until a tap puts it somewhere.
        QTest::mouseRelease(w.get(), Qt::RightButton, {}, at);
        QCOMPARE(w->session().keys().lifted(), slot >= 0);
        QCOMPARE(w->session().form().dragging(), slot >= 0);
        QCOMPARE(w->boardView()->ringTarget().isEmpty(), slot < 0);
    }

    void realDragMovesATrayBoxToTheLeftPan()
    {
        const QPoint from = centreOf(9) + QPoint(5, 3);
        const QPoint to = centreOf(15);
        QTest::mousePress(w.get(), Qt::LeftButton, {}, from);
        const QPoint grab = from - w->imageView(layout::boxSlot(9))->pos();
        QTest::mouseMove(w.get(), QPoint(400, 120));
        QVERIFY(w->dragFeedback()->isVisible());
        QCOMPARE(w->dragFeedback()->pos(), QPoint(400, 120) - grab);
        QCOMPARE(w->dragFeedback()->size(), QSize(55, 27));
        QVERIFY(shown(layout::boxSlot(9))); // the box stays in place while dragged
        QTest::mouseMove(w.get(), to);
        QCOMPARE(w->dragFeedback()->pos(), to - grab);
        QTest::mouseRelease(w.get(), Qt::LeftButton, {}, to);

        QVERIFY(!w->dragFeedback()->isVisible());
        QVERIFY(shown(layout::boxSlot(15)));
        QVERIFY(!shown(layout::boxSlot(9)));
        QCOMPARE(tally(0), QStringLiteral("1"));
        QCOMPARE(tally(1), QStringLiteral("0"));
        QCOMPARE(tally(2), QStringLiteral("8"));
        // The counters' labels stay hidden, and their captions, the game's
        // secret, stay in the game.
        QLabel* trayTally = w->labelView(layout::label(LabelName::Label1, 2));
        QVERIFY(trayTally->isHidden());
        QVERIFY(trayTally->text() != QStringLiteral("8"));
    }

    // With a box already on the left pan (slot 15), the top tray box is
    // released at various places.
    void dropReachesTheFrontmostShownControl_data()
    {
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("right");
        QTest::addColumn<QString>("tray");
        QTest::addColumn<bool>("answer");
        QTest::newRow("shown box on the pan") << centreOf(15) << "1"
                                              << "0"
                                              << "8" << false;
        QTest::newRow("empty slot 16 over the pan") << QPoint(259, 195) << "2"
                                                    << "0"
                                                    << "7" << false;
        QTest::newRow("empty right pan over the scale") << centreOf(10) << "1"
                                                        << "1"
                                                        << "7" << false;
        QTest::newRow("answer zone") << QPoint(600, 70) << "1"
                                     << "0"
                                     << "7" << true;
        QTest::newRow("tray frame") << QPoint(660, 100) << "1"
                                    << "0"
                                    << "8" << false;
        QTest::newRow("shown tray box") << centreOf(1) << "1"
                                        << "0"
                                        << "8" << false;
        QTest::newRow("bare window") << QPoint(20, 300) << "1"
                                     << "0"
                                     << "8" << false;
    }
    void dropReachesTheFrontmostShownControl()
    {
        QFETCH(QPoint, at);
        QFETCH(QString, left);
        QFETCH(QString, right);
        QFETCH(QString, tray);
        QFETCH(bool, answer);
        drag(centreOf(9), centreOf(15));
        QVERIFY(shown(layout::boxSlot(15)));
        drag(centreOf(8), at);
        QCOMPARE(tally(0), left);
        QCOMPARE(tally(1), right);
        QCOMPARE(tally(2), tray);
        QCOMPARE(shown(layout::boxSlot(0)), answer);
        QCOMPARE(shown(layout::boxSlot(8)), tray == QStringLiteral("8"));
    }

    // The pointer says what a press or a release would do, following the
    // mouse: the shape comes from the same routing as the press and the drop.
    void pointerFollowsWhatThePressAndTheDropWouldDo()
    {
        const auto shapeAt = [this](QPoint at) {
            QTest::mouseMove(w.get(), at);
            return w->cursor().shape();
        };
        // Without a drag: the open hand only over a box a press takes.
        QCOMPARE(shapeAt(centreOf(9)), Qt::OpenHandCursor);
        QCOMPARE(shapeAt(QPoint(380, 260)), Qt::ArrowCursor); // the scale
        QCOMPARE(shapeAt(QPoint(5, 560)), Qt::ArrowCursor);   // bare window

        // During a drag: the closed hand where the release drops the box,
        // the forbidden sign where it would go back.
        QTest::mousePress(w.get(), Qt::LeftButton, {}, centreOf(9));
        QCOMPARE(w->cursor().shape(), Qt::ForbiddenCursor);       // over itself, in the tray
        QCOMPARE(shapeAt(centreOf(15)), Qt::ClosedHandCursor);    // the left pan
        QCOMPARE(shapeAt(QPoint(60, 60)), Qt::ClosedHandCursor);  // the trash
        QCOMPARE(shapeAt(centreOf(0)), Qt::ClosedHandCursor);     // the empty answer slot
        QCOMPARE(shapeAt(QPoint(700, 35)), Qt::ForbiddenCursor);  // the tray frame
        QCOMPARE(shapeAt(centreOf(5)), Qt::ForbiddenCursor);      // a box
        QCOMPARE(shapeAt(QPoint(380, 260)), Qt::ForbiddenCursor); // the scale
        QTest::mouseRelease(w.get(), Qt::LeftButton, {}, centreOf(15));
        QVERIFY(shown(layout::boxSlot(15)));
        QCOMPARE(w->cursor().shape(), Qt::OpenHandCursor); // the box just dropped

        // A box on the trash pile is no drop place and cannot be taken.
        drag(centreOf(8), QPoint(60, 60)); // a throw before weighing: locked
        QVERIFY(shown(layout::image(ImageName::Image7, 0)));
        QCOMPARE(shapeAt(centreOf(20)), Qt::ForbiddenCursor);
        // On the locked board no tray or pan box can be taken.
        QCOMPARE(shapeAt(centreOf(7)), Qt::ForbiddenCursor);
        QCOMPARE(shapeAt(centreOf(15)), Qt::ForbiddenCursor);
    }

    // A drag the window loses ends with the pointer back to what a press
    // there would do.
    void aLostDragGivesThePointerBack()
    {
        QTest::mousePress(w.get(), Qt::LeftButton, {}, centreOf(9));
        QTest::mouseMove(w.get(), centreOf(15));
        QCOMPARE(w->cursor().shape(), Qt::ClosedHandCursor);
        QEvent lost(QEvent::UngrabMouse);
        QCoreApplication::sendEvent(w.get(), &lost);
        QVERIFY(!w->session().form().dragging());
        QVERIFY(w->cursor().shape() != Qt::ClosedHandCursor);
        QTest::mouseRelease(w.get(), Qt::LeftButton, {}, centreOf(15));
    }

    // A throw before any weighing fails; the throw clicks the hidden lock
    // button by its Value, and the lock runs inside the same drop.
    void throwBeforeWeighingLocksTheBoardInsideTheDrop()
    {
        drag(centreOf(9), QPoint(60, 60));
        QVERIFY(shown(layout::image(ImageName::Image7, 0)));
        QVERIFY(shown(layout::boxSlot(20)));
        QVERIFY(!w->control(layout::boxSlot(20))->isEnabled());
        QVERIFY(!w->buttonView(ButtonName::Command1)->isEnabled());
        QVERIFY(!w->buttonView(ButtonName::Command2)->isEnabled());
        QVERIFY(w->buttonView(ButtonName::Command4)->isHidden());
        for (int i = 1; i <= 8; ++i) {
            QVERIFY(!w->control(layout::boxSlot(i))->isEnabled());
        }
        // A disabled box takes no press: neither the thrown box nor the tray.
        for (const QPoint at : {centreOf(20), centreOf(8)}) {
            QTest::mousePress(w.get(), Qt::LeftButton, {}, at);
            QVERIFY(!w->session().form().dragging());
            QVERIFY(!w->dragFeedback()->isVisible());
            QTest::mouseRelease(w.get(), Qt::LeftButton, {}, centreOf(15));
        }
        QVERIFY(!shown(layout::boxSlot(15)));
        QCOMPARE(tally(2), QStringLiteral("8"));
    }

    void dragEndsWithoutDropWhenTheWindowLosesTheMouse()
    {
        QTest::mousePress(w.get(), Qt::LeftButton, {}, centreOf(9));
        QVERIFY(w->session().form().dragging());
        QEvent deactivate(QEvent::WindowDeactivate);
        QApplication::sendEvent(w.get(), &deactivate);
        QVERIFY(!w->session().form().dragging());
        QVERIFY(!w->dragFeedback()->isVisible());
        QTest::mouseRelease(w.get(), Qt::LeftButton, {}, centreOf(15));
        QVERIFY(!shown(layout::boxSlot(15)));
        QVERIFY(shown(layout::boxSlot(9)));
    }

    void timersFollowTheGameIntervals()
    {
        QTimer& t1 = w->timer(GameTimer::Timer1);
        QTimer& t2 = w->timer(GameTimer::Timer2);
        QVERIFY(t1.isActive() && t2.isActive());
        QCOMPARE(t1.interval(), 6000);
        QCOMPARE(t2.interval(), 6000);

        // A tick of each clock steps its selector.
        QVERIFY(QMetaObject::invokeMethod(&t1, "timeout"));
        QCOMPARE(caption(layout::label(LabelName::Label2)), QStringLiteral("1"));
        w->tick(GameTimer::Timer2);
        QCOMPARE(caption(layout::label(LabelName::Label3)), QStringLiteral("1"));

        // The first weighing sets Timer1's interval to 0: stopped, not a
        // 0 ms timer firing without end.
        QTest::mouseClick(w->buttonView(ButtonName::Command1), Qt::LeftButton);
        QVERIFY(!w->buttonView(ButtonName::Command1)->isEnabled());
        QVERIFY(w->buttonView(ButtonName::Command2)->isEnabled());
        QVERIFY(!t1.isActive());
        QVERIFY(t2.isActive());

        // New attempt restarts both, the first tick one interval on.
        QTest::mouseClick(w->buttonView(ButtonName::Command3), Qt::LeftButton);
        QVERIFY(t1.isActive() && t2.isActive());
        QCOMPARE(t1.interval(), 5000);
        QCOMPARE(t2.interval(), 4500);
        QVERIFY(t1.remainingTime() > 4000);

        // A set starts the clock again, even at the interval it had: New
        // attempt once more finds both clocks stopped and runs them.
        t1.stop();
        t2.stop();
        QTest::mouseClick(w->buttonView(ButtonName::Command3), Qt::LeftButton);
        QVERIFY(t1.isActive() && t2.isActive());
        QCOMPARE(t1.interval(), 5000);
        QCOMPARE(t2.interval(), 4500);

        // The second weighing sets Timer2's interval to 0: both stopped.
        QTest::mouseClick(w->buttonView(ButtonName::Command1), Qt::LeftButton);
        QVERIFY(!t1.isActive() && t2.isActive());
        QTest::mouseClick(w->buttonView(ButtonName::Command2), Qt::LeftButton);
        QVERIFY(!w->buttonView(ButtonName::Command2)->isEnabled());
        QVERIFY(!t1.isActive());
        QVERIFY(!t2.isActive());
    }

    // The pictures prepared when the game was built are the very pixels the
    // window would make at run time: each asset loaded as a pixmap and
    // smoothly stretched to its control, the background's visible part as it
    // is. A picture stored as drawing nothing is fully transparent.
    void preparedPicturesAreThoseMadeAtRunTime()
    {
        const prepared::Store store;
        QVERIFY(store.valid());
        for (const prepared::Picture& p : prepared::pictures()) {
            const QString name = QStringLiteral("%1 at %2x%3")
                                     .arg(pictures::resourcePath(p.asset))
                                     .arg(p.size.width())
                                     .arg(p.size.height());
            QPixmap made(pictures::resourcePath(p.asset));
            QVERIFY2(!made.isNull(), qPrintable(name));
            if (p.asset == Asset::Icon) {
                made = QPixmap::fromImage(pictures::drawIcon(p.size.width()));
            } else if (p.asset == Asset::Background) {
                made = made.copy(QRect(QPoint(0, 0), p.size));
            } else if (made.size() != p.size) {
                made = made.scaled(p.size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            }
            const QImage expected = made.toImage();
            const std::optional<QImage> stored = store.find(p);
            QVERIFY2(stored.has_value(), qPrintable(name));
            if (stored->isNull()) {
                const QImage alpha = expected.convertToFormat(QImage::Format_Alpha8);
                for (int y = 0; y < alpha.height(); ++y) {
                    const uchar* row = alpha.constScanLine(y);
                    QVERIFY2(std::all_of(row, row + alpha.width(), [](uchar a) { return a == 0; }),
                             qPrintable(name));
                }
            } else {
                QVERIFY2(stored->convertToFormat(expected.format()) == expected, qPrintable(name));
            }
        }
    }

    // Image1 and Image2(0) hold two picture objects of the same asset: the
    // game tells them apart, the screen shows the same pixels.
    void scaleDisplayShowsThePictureItHolds()
    {
        const Form1& f = w->session().form();
        QCOMPARE(f.Image1.picture.asset, Asset::ScaleLevel);
        QCOMPARE(f.Image2[0].picture.asset, Asset::ScaleLevel);
        QVERIFY(f.Image1.picture.handle != f.Image2[0].picture.handle);
        ImageView* display = w->imageView(layout::image(ImageName::Image1));
        ImageView* level = w->imageView(layout::image(ImageName::Image2, 0));
        QVERIFY(!display->shownPixmap().isNull());
        QCOMPARE(display->asset(), level->asset());

        // A game whose scale leans to the left.
        w = std::make_unique<FormWindow>([](Form1& form) {
            form.setScalePicture(1);
            form.tiltPans();
        });
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        display = w->imageView(layout::image(ImageName::Image1));
        ImageView* leftDown = w->imageView(layout::image(ImageName::Image2, 1));
        QCOMPARE(display->asset(), Asset::ScaleLeftDown);
        QCOMPARE(display->asset(), leftDown->asset());
        QCOMPARE(display->shownPixmap().size(), QSize(271, 86));
        // The pans follow: left down, right up, by 10 pixels.
        QCOMPARE(w->control(layout::boxSlot(15))->y(), 210);
        QCOMPARE(w->control(layout::boxSlot(10))->y(), 190);
    }

    // Exit ends the game and the window once, whatever is under way: a box
    // lifted by a tap goes back first, a drag ends without a drop.
    void exitClosesTheWindow_data()
    {
        QTest::addColumn<bool>("tap");
        QTest::addColumn<bool>("hold");
        QTest::newRow("nothing under way") << false << false;
        QTest::newRow("a box lifted by a tap") << true << false;
        QTest::newRow("a box being dragged") << false << true;
    }
    void exitClosesTheWindow()
    {
        QFETCH(bool, tap);
        QFETCH(bool, hold);
        if (tap) {
            QTest::mouseClick(w.get(), Qt::LeftButton, {}, centreOf(9));
            QVERIFY(w->session().keys().lifted());
        }
        if (hold) {
            QTest::mousePress(w.get(), Qt::LeftButton, {}, centreOf(9));
            QTest::mouseMove(w.get(), centreOf(15));
            QVERIFY(w->session().form().dragging());
        }
        QTest::mouseClick(w->buttonView(ButtonName::Command5), Qt::LeftButton);
        QVERIFY(w->session().form().ended());
        QVERIFY(!w->isVisible());
        QVERIFY(!w->dragFeedback()->isVisible());
        QVERIFY(!w->session().keys().lifted());
        QVERIFY(!w->session().form().dragging());
        // The box is where it was, and a release after the end drops nothing.
        QTest::mouseRelease(w.get(), Qt::LeftButton, {}, centreOf(15));
        QVERIFY(shown(layout::boxSlot(9)));
        QVERIFY(!shown(layout::boxSlot(15)));
    }
};

QTEST_MAIN(FormWindowTest)
#include "form_window_test.moc"
