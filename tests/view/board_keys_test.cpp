// SPDX-FileCopyrightText: 2026 The Tarvoline developers
// SPDX-License-Identifier: MIT
// The board played with the keyboard in the window (offscreen, run at
// QT_SCALE_FACTOR 1 and 2): the board's place in the tab chain, Qt's keys
// reaching the keyboard model, the focus ring as drawn (its pixels, sharp,
// and their contrast with what they cover), the see-through box over the
// zone a lifted box would drop into, and a lifted box going back when the
// board loses the focus or the mouse takes over.
//
// With TARVOLINE_SHOTS set to a folder, the ring on a box and a lifted box
// over each zone are saved there as pictures.
#include "ui/qt/form_window.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

using namespace tarvoline;
using namespace tarvoline::view;
using layout::ButtonName;
using layout::ImageName;
using Kind = BoardKeys::Ring::Kind;

namespace {

// WCAG's relative luminance and contrast ratio.
double luminance(QRgb c)
{
    const auto channel = [](int v) {
        const double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
}

double contrast(QRgb a, QRgb b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QRect slotPixels(int slot)
{
    const auto& l = layout::kSlots.at(static_cast<std::size_t>(slot));
    return {l.left / 15, l.top / 15, l.width / 15, l.height / 15};
}

QRect zonePixels(ImageName zone)
{
    for (const auto& l : layout::kImages) {
        if (l.name == zone) {
            return {l.left / 15, l.top / 15, l.width / 15, l.height / 15};
        }
    }
    return {};
}

} // namespace

class BoardKeysTest : public QObject {
    Q_OBJECT

    std::unique_ptr<FormWindow> w;

    QWidget* focus() const { return QApplication::focusWidget(); }
    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(focus(), static_cast<Qt::Key>(key), modifiers);
    }
    bool shown(int slot) const { return !w->imageView(layout::boxSlot(slot))->isHidden(); }
    // The window as drawn, in device pixels.
    bool inButton(QPoint p) const
    {
        return std::any_of(layout::kButtons.begin(), layout::kButtons.end(), [&](const auto& l) {
            return device(w->buttonView(l.name)->geometry()).contains(p);
        });
    }
    QImage shot() const { return w->grab().toImage().convertToFormat(QImage::Format_RGB32); }
    qreal ratio() const { return w->devicePixelRatioF(); }
    QRect device(const QRect& r) const
    {
        const auto d = [this](int v) { return static_cast<int>(std::lround(v * ratio())); };
        return QRect(QPoint(d(r.left()), d(r.top())),
                     QPoint(d(r.right() + 1) - 1, d(r.bottom() + 1) - 1));
    }
    void save(const QImage& image, const QString& name) const
    {
        const QString folder = qEnvironmentVariable("TARVOLINE_SHOTS");
        if (!folder.isEmpty()) {
            QDir().mkpath(folder);
            image.save(
                QStringLiteral("%1/board-ratio%2-%3.png").arg(folder).arg(ratio()).arg(name));
        }
    }
    void toBoard()
    {
        w->buttonView(ButtonName::Command1)->setFocus();
        press(Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(focus(), static_cast<QWidget*>(w->boardView()));
    }

  private Q_SLOTS:
    void init()
    {
        w = std::make_unique<FormWindow>();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        QApplication::setActiveWindow(w.get());
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
    }
    void cleanup() { w.reset(); }

    // The board is the stop after the buttons: Shift+Tab from the first
    // button reaches it, Tab from it goes back to the first usable button;
    // Tab and Shift+Tab carry a lifted box instead of leaving.
    void theBoardIsAStopAfterTheButtons()
    {
        auto* b1 = w->buttonView(ButtonName::Command1);
        auto* b5 = w->buttonView(ButtonName::Command5);
        QCOMPARE(focus(), static_cast<QWidget*>(b1));
        toBoard();
        QCOMPARE(w->session().keys().ring().kind, Kind::Box);
        press(Qt::Key_Tab);
        QCOMPARE(focus(), static_cast<QWidget*>(b1));
        b5->setFocus();
        press(Qt::Key_Tab);
        QCOMPARE(focus(), static_cast<QWidget*>(w->boardView()));
        press(Qt::Key_Space);
        QVERIFY(w->session().keys().lifted());
        press(Qt::Key_Tab);
        QCOMPARE(focus(), static_cast<QWidget*>(w->boardView()));
        QCOMPARE(w->session().keys().ring().kind, Kind::Zone);
        press(Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(focus(), static_cast<QWidget*>(w->boardView()));
        QCOMPARE(w->session().keys().ring().kind, Kind::Back);
        // A mouse player never meets the board: no click gives it the focus,
        // no press reaches it.
        QVERIFY(!(w->boardView()->focusPolicy() & Qt::TabFocus));
        QVERIFY(w->boardView()->testAttribute(Qt::WA_TransparentForMouseEvents));
    }

    // Qt's keys as the model's: arrows, Home and End move the ring, Space and
    // Enter lift and drop, Escape puts back; the board ends as a mouse drop
    // would leave it.
    void keysReachTheModel_data()
    {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<int>("ring");   // the slot the ring is on, or -1
        QTest::addColumn<int>("landed"); // a slot that must hold a box, or -1
        QTest::addColumn<int>("left");   // a slot that must be empty, or -1
        QTest::newRow("down arrow: the box below") << QList<int>{Qt::Key_Down} << 8 << -1 << -1;
        QTest::newRow("end, then home") << QList<int>{Qt::Key_End, Qt::Key_Home} << 9 << -1 << -1;
        QTest::newRow("space, down, space: onto the left pan")
            << QList<int>{Qt::Key_Space, Qt::Key_Down, Qt::Key_Space} << -1 << 15 << 9;
        QTest::newRow("enter, down twice, enter: onto the right pan")
            << QList<int>{Qt::Key_Return, Qt::Key_Down, Qt::Key_Down, Qt::Key_Enter} << -1 << 10
            << 9;
        QTest::newRow("up from its place: the trash, a throw")
            << QList<int>{Qt::Key_Space, Qt::Key_Up, Qt::Key_Space} << -1 << 20 << 9;
        QTest::newRow("escape puts it back")
            << QList<int>{Qt::Key_Space, Qt::Key_Down, Qt::Key_Escape} << 9 << 9 << 15;
    }
    void keysReachTheModel()
    {
        QFETCH(QList<int>, keys);
        QFETCH(int, ring);
        QFETCH(int, landed);
        QFETCH(int, left);
        toBoard();
        for (const int key : keys) {
            press(key);
        }
        QVERIFY(!w->session().keys().lifted());
        QVERIFY(!w->session().form().dragging());
        if (ring >= 0) {
            QCOMPARE(w->session().keys().ring().kind, Kind::Box);
            QCOMPARE(int(w->session().keys().ring().slot), ring);
        }
        if (landed >= 0) {
            QVERIFY(shown(landed));
            QVERIFY(!w->control(layout::boxSlot(static_cast<std::int16_t>(landed)))->isHidden());
        }
        if (left >= 0) {
            QVERIFY(!shown(left));
            QVERIFY(w->control(layout::boxSlot(static_cast<std::int16_t>(left)))->isHidden());
        }
        QCOMPARE(focus(), static_cast<QWidget*>(w->boardView()));
    }

    // The ring around the box: a light line and a dark one, each two pixels
    // (device independent) wide, in whole device pixels (no blended edge),
    // nothing else of the window changed; and where it lies over the gold,
    // the box or its neighbours, its pixels stand out from what they cover
    // by at least 3:1 over more than a two-pixel line all round the box.
    void theRingIsSharpAndStandsOut()
    {
        const QImage before = shot();
        toBoard();
        const QImage after = shot();
        save(after, QStringLiteral("ring-on-a-box"));
        const QRect box = device(slotPixels(9));
        QCOMPARE(device(w->boardView()->ringTarget()), box);
        const int line = static_cast<int>(std::lround(BoardView::kRingLine * ratio()));
        const QRect middle = box.adjusted(-line, -line, line, line);
        const QRect outer = middle.adjusted(-line, -line, line, line);
        int standsOut = 0;
        double weakest = 1e9;
        for (int y = 0; y < after.height(); ++y) {
            for (int x = 0; x < after.width(); ++x) {
                const QPoint p(x, y);
                const QRgb now = after.pixel(p);
                const bool ring = outer.contains(p) && !box.contains(p);
                if (inButton(p)) {
                    continue; // the first button's focus frame went away
                }
                if (!ring) {
                    QVERIFY2(now == before.pixel(p),
                             qPrintable(QStringLiteral("changed at %1,%2").arg(x).arg(y)));
                    continue;
                }
                const QRgb wanted =
                    middle.contains(p) ? BoardView::kRingInner : BoardView::kRingOuter;
                QVERIFY2(qRgb(qRed(now), qGreen(now), qBlue(now)) == (wanted | 0xFF000000),
                         qPrintable(QStringLiteral("blended at %1,%2").arg(x).arg(y)));
                const double c = contrast(now, before.pixel(p));
                if (c >= 3.0) {
                    ++standsOut;
                }
                weakest = std::min(weakest, c);
            }
        }
        const int perimeter = 2 * (box.width() + box.height());
        const int twoPixelLine = 2 * static_cast<int>(std::lround(ratio())) * perimeter;
        qInfo("ring at ratio %g: %d of %d device pixels at 3:1 or more against what they cover "
              "(a two-pixel line round the box is %d); weakest pixel %.2f:1",
              ratio(), standsOut, outer.width() * outer.height() - box.width() * box.height(),
              twoPixelLine, weakest);
        QVERIFY(standsOut >= twoPixelLine);

        // Without the focus no ring shows.
        w->buttonView(ButtonName::Command1)->setFocus();
        QVERIFY(w->boardView()->ringTarget().isEmpty());
        QCOMPARE(shot(), before);
    }

    // While a box is lifted, its see-through copy stands where a drop would
    // put it, under the ring around the zone; over its own place again, it
    // stands on itself.
    void theLiftedBoxShowsOverTheZone_data()
    {
        QTest::addColumn<int>("downs");
        QTest::addColumn<int>("zone");    // ImageName, or -1 for its own place
        QTest::addColumn<int>("landing"); // where the see-through box stands
        QTest::newRow("left pan") << 1 << int(ImageName::Image4) << 15;
        QTest::newRow("right pan") << 2 << int(ImageName::Image5) << 10;
        QTest::newRow("answer slot") << 3 << int(ImageName::Image9) << 0;
        QTest::newRow("trash") << 4 << int(ImageName::Image8) << 20;
        QTest::newRow("its own place") << 5 << -1 << 9;
    }
    void theLiftedBoxShowsOverTheZone()
    {
        QFETCH(int, downs);
        QFETCH(int, zone);
        QFETCH(int, landing);
        toBoard();
        press(Qt::Key_Space);
        for (int i = 0; i < downs; ++i) {
            press(Qt::Key_Down);
        }
        const DragFeedback* ghost = w->dragFeedback();
        QVERIFY(ghost->isVisible());
        QCOMPARE(ghost->geometry(), slotPixels(landing));
        const QRect ring = zone >= 0 ? zonePixels(static_cast<ImageName>(zone)) : slotPixels(9);
        QCOMPARE(w->boardView()->ringTarget(), ring);
        // The ring over the see-through box.
        const QObjectList& order = w->children();
        QVERIFY(order.indexOf(const_cast<DragFeedback*>(ghost)) < order.indexOf(w->boardView()));
        save(shot(), QStringLiteral("lifted-over-%1")
                         .arg(QString::fromLatin1(QTest::currentDataTag())
                                  .replace(QLatin1Char(' '), QLatin1Char('-'))));
        QVERIFY(shown(9)); // the box stays where it was until it is dropped
    }

    // What a screen reader finds at each step: the ring's item holds the
    // focus, named with the step's words (the board gives its own focus up
    // to it); what is said while the ring stays, a weighing's result and a
    // bubble's words are a notification that shows. (That Orca speaks them
    // as they change is checked with Orca itself, tests/desktop.)
    void aScreenReaderFindsEachStep()
    {
        QAccessibleInterface* board = QAccessible::queryAccessibleInterface(w->boardView());
        QAccessibleInterface* notice =
            QAccessible::queryAccessibleInterface(w->boardView()->notice());
        const auto ringItem = [board](const QString& words) {
            QAccessibleInterface* item = board->focusChild();
            QVERIFY(item != nullptr);
            QCOMPARE(item->role(), QAccessible::ListItem);
            QVERIFY(item->state().focused);
            QVERIFY(!board->state().focused);
            QCOMPARE(item->text(QAccessible::Name), words);
            QVERIFY(board->indexOfChild(item) >= 0);
            QCOMPARE(item->parent(), board);
        };
        const auto noticed = [notice, this](const QString& words) {
            QVERIFY(w->boardView()->notice()->isVisible());
            QCOMPARE(notice->role(), QAccessible::Notification);
            QCOMPARE(notice->text(QAccessible::Name), words);
        };
        toBoard();
        ringItem(QStringLiteral("علبة في صينية العلب، ١ من ٩"));
        press(Qt::Key_Space);
        ringItem(QStringLiteral("رفعت العلبة من صينية العلب"));
        for (const char* over : {"فوق الكفة اليسرى، فارغة", "فوق الكفة اليمنى، فارغة",
                                 "فوق مكان العلبة الناقصة، فارغ"}) {
            press(Qt::Key_Down);
            ringItem(QString::fromUtf8(over));
        }
        press(Qt::Key_Space);
        ringItem(QStringLiteral("وضعت العلبة في مكان العلبة الناقصة. علبة في صينية العلب، ١ من ٨"));
        // The answer slot is taken now: the box stays lifted, the ring stays.
        for (const int key :
             {Qt::Key_Space, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Space}) {
            press(key);
        }
        QVERIFY(w->session().keys().lifted());
        noticed(QStringLiteral("لا يمكن وضع العلبة هنا: مكان العلبة الناقصة مشغول"));
        press(Qt::Key_Escape);
        ringItem(QStringLiteral("أعيدت العلبة إلى مكانها في صينية العلب"));
        // The tray is the rightmost pile: Right moves nothing, and says why.
        press(Qt::Key_Right);
        noticed(QStringLiteral("لا علبة أخرى في هذا الاتجاه"));

        // A weighing: after it, the scale's verdict.
        press(Qt::Key_Tab);
        QCOMPARE(focus(), static_cast<QWidget*>(w->buttonView(ButtonName::Command1)));
        press(Qt::Key_Space);
        // The verdict follows the hidden selectors: it is the one the scale
        // shows.
        const std::map<Asset, QString> verdicts{
            {Asset::ScaleLevel, QStringLiteral("بقي الميزان متوازنا")},
            {Asset::ScaleLeftDown, QStringLiteral("مال الميزان: الكفة اليسرى أثقل")},
            {Asset::ScaleRightDown, QStringLiteral("مال الميزان: الكفة اليمنى أثقل")}};
        noticed(verdicts.at(w->imageView(layout::image(ImageName::Image1))->asset()));

        toBoard();
        for (const int key : {Qt::Key_Home, Qt::Key_Space, Qt::Key_Up, Qt::Key_Space}) {
            press(key);
        }
        // A throw before the scale has cleared the box: its words, where the
        // ring goes, then the failure bubble's, each once, in that order, on
        // the item the ring came to.
        ringItem(QStringLiteral("وضعت العلبة في المهملات، فيها علبة واحدة. علبة في مكان العلبة "
                                "الناقصة. لقد وضعت العلبة المطلوبة في المهملات، حاول مرة أخرى"));
    }

    // Held down, Space and Escape do nothing more: the box lifted once stays
    // lifted, the ring where it was; an arrow held down moves the ring on.
    void aHeldKeyDoesNothingTwice()
    {
        const auto held = [this](int key) {
            QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, QString(), true);
            QApplication::sendEvent(focus(), &event);
        };
        toBoard();
        press(Qt::Key_Space);
        QVERIFY(w->session().keys().lifted());
        const QRect ring = w->boardView()->ringTarget();
        QVERIFY(!ring.isEmpty());
        held(Qt::Key_Space);
        held(Qt::Key_Escape);
        QVERIFY(w->session().keys().lifted());
        QCOMPARE(w->boardView()->ringTarget(), ring);
        QVERIFY(w->dragFeedback()->isVisible());
        held(Qt::Key_Down);
        QCOMPARE(w->boardView()->ringTarget(), zonePixels(ImageName::Image4));
    }

    // A lifted box goes back when the board loses the focus, and when the
    // mouse drags: the drag then takes the box under the pointer.
    void aLiftedBoxGoesBack()
    {
        toBoard();
        press(Qt::Key_Space);
        press(Qt::Key_Down);
        QVERIFY(w->session().form().dragging());
        w->buttonView(ButtonName::Command3)->setFocus();
        QVERIFY(!w->session().keys().lifted());
        QVERIFY(!w->session().form().dragging());
        QVERIFY(!w->dragFeedback()->isVisible());
        QVERIFY(shown(9) && !shown(15));

        toBoard();
        press(Qt::Key_Space);
        const QPoint box8 = slotPixels(8).center() + QPoint(0, 4);
        QTest::mousePress(w.get(), Qt::LeftButton, {}, box8);
        // Until it moves, the press may yet be a tap: the box stays lifted.
        QVERIFY(w->session().keys().lifted());
        QCOMPARE(int(w->session().form().draggedSlot), 9);
        const QPoint pan = zonePixels(ImageName::Image4).topLeft() + QPoint(10, 10);
        QTest::mouseMove(w.get(), box8 + QPoint(0, 30));
        QVERIFY(!w->session().keys().lifted());
        QVERIFY(w->session().form().dragging());
        QCOMPARE(int(w->session().form().draggedSlot), 8);
        QVERIFY(w->dragFeedback()->isVisible());
        QTest::mouseMove(w.get(), pan);
        QTest::mouseRelease(w.get(), Qt::LeftButton, {}, pan);
        QVERIFY(shown(15) && !shown(8) && shown(9));
    }

    // Without dragging: a click lifts a box (the ring shows it though the
    // board has no focus, and it is heard), a click on a place puts it
    // there; Escape, a button and the window losing the focus put a lifted
    // box back; an item's accessible press action does what a click does.
    void aClickLiftsAndAClickPutsItDown()
    {
        QAccessibleInterface* notice =
            QAccessible::queryAccessibleInterface(w->boardView()->notice());
        const auto heard = [notice](const char* words) {
            QVERIFY(notice->text(QAccessible::Name).startsWith(QString::fromUtf8(words)));
        };
        const QPoint box9 = slotPixels(9).center() + QPoint(0, 4);
        const QPoint leftPan = zonePixels(ImageName::Image4).topLeft() + QPoint(10, 10);
        QTest::mouseClick(w.get(), Qt::LeftButton, {}, box9);
        QVERIFY(w->session().keys().lifted());
        QVERIFY(w->focusWidget() != w->boardView());
        QCOMPARE(w->boardView()->ringTarget(), slotPixels(9));
        QVERIFY(w->dragFeedback()->isVisible());
        heard("رفعت العلبة من صينية العلب");
        QTest::mouseClick(w.get(), Qt::LeftButton, {}, leftPan);
        QVERIFY(!w->session().keys().lifted() && shown(15) && !shown(9));
        QVERIFY(w->boardView()->ringTarget().isEmpty());
        QVERIFY(!w->dragFeedback()->isVisible());
        heard("وضعت العلبة في الكفة اليسرى");

        const QPoint box8 = slotPixels(8).center() + QPoint(0, 4);
        QTest::mouseClick(w.get(), Qt::LeftButton, {}, box8);
        QVERIFY(w->session().keys().lifted());
        QTest::keyClick(w->focusWidget(), Qt::Key_Escape);
        QVERIFY(!w->session().keys().lifted() && !w->session().form().dragging() && shown(8));
        heard("أعيدت العلبة إلى مكانها");

        // A button with a box lifted: the box goes back, then it weighs.
        QTest::mouseClick(w.get(), Qt::LeftButton, {}, box8);
        QTest::mouseClick(w->buttonView(ButtonName::Command1), Qt::LeftButton);
        QVERIFY(!w->session().keys().lifted() && !w->session().form().dragging() && shown(8));
        QVERIFY(!w->session().form().Command1.enabled);

        // The items' press action: the box, then the right pan.
        QAccessibleInterface* board = QAccessible::queryAccessibleInterface(w->boardView());
        const auto item = [board](const QString& prefix) -> QAccessibleActionInterface* {
            for (int i = 0; i < board->childCount(); ++i) {
                QAccessibleInterface* it = board->child(i);
                if (it->text(QAccessible::Name).startsWith(prefix)) {
                    return it->actionInterface();
                }
            }
            return nullptr;
        };
        QAccessibleActionInterface* box = item(QStringLiteral("علبة في صينية العلب"));
        QVERIFY(box != nullptr);
        QCOMPARE(box->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
        box->doAction(QAccessibleActionInterface::pressAction());
        QVERIFY(w->session().keys().lifted());
        const int lifted = w->session().keys().liftedSlot();
        QAccessibleActionInterface* pan = item(QStringLiteral("الكفة اليمنى"));
        QVERIFY(pan != nullptr);
        pan->doAction(QAccessibleActionInterface::pressAction());
        QVERIFY(!w->session().keys().lifted() && !shown(lifted) && shown(10));

        // The window losing the focus puts a lifted box back.
        QTest::mouseClick(w.get(), Qt::LeftButton, {}, box8);
        QVERIFY(w->session().keys().lifted());
        QEvent deactivate(QEvent::WindowDeactivate);
        QApplication::sendEvent(w.get(), &deactivate);
        QVERIFY(!w->session().keys().lifted() && !w->session().form().dragging());
    }
};

QTEST_MAIN(BoardKeysTest)
#include "board_keys_test.moc"
