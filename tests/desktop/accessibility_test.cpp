// SPDX-FileCopyrightText: 2026 The Tarvoline developers
// SPDX-License-Identifier: MIT
// What a screen reader learns from the window, read the way it reads it:
// through the window's accessible interface and its children.
#include "ui/qt/form_window.h"

#include <QAccessible>
#include <QApplication>
#include <QTest>

#include <algorithm>
#include <memory>

Q_DECLARE_METATYPE(tarvoline::layout::ControlRef)

using namespace tarvoline;
using namespace tarvoline::view;
using layout::ButtonName;
using layout::ControlKind;
using layout::ControlRef;
using layout::ImageName;
using layout::LabelName;

namespace {

QPoint centreOf(const QWidget* widget)
{
    return widget->geometry().center();
}

// What a screen reader would learn about a widget the moment it becomes shown:
// its accessible name, and which widget has the focus by then. A screen reader
// asks as soon as it hears of the change, before the window has done anything
// else.
class ShowWatcher : public QObject {
  public:
    explicit ShowWatcher(QWidget* watched) { watched->installEventFilter(this); }

    QList<QString> names;
    QList<QWidget*> focus;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            names.append(QAccessible::queryAccessibleInterface(watched)->text(QAccessible::Name));
            focus.append(QApplication::focusWidget());
        }
        return false;
    }
};

bool isArabic(const QString& text)
{
    return std::any_of(text.begin(), text.end(),
                       [](QChar c) { return c.script() == QChar::Script_Arabic; });
}

} // namespace

class AccessibilityTest : public QObject {
    Q_OBJECT

    std::unique_ptr<FormWindow> w;

    QAccessibleInterface* window() const { return QAccessible::queryAccessibleInterface(w.get()); }

    // The window's children as a screen reader walks them.
    QList<QAccessibleInterface*> exposed() const
    {
        QList<QAccessibleInterface*> children;
        QAccessibleInterface* win = window();
        for (int i = 0; i < win->childCount(); ++i) {
            children.append(win->child(i));
        }
        return children;
    }

    QAccessibleInterface* of(const ControlRef& ref) const
    {
        return QAccessible::queryAccessibleInterface(w->control(ref));
    }

    int countNamed(const QString& name) const
    {
        int count = 0;
        for (QAccessibleInterface* child : exposed()) {
            count += child->text(QAccessible::Name) == name ? 1 : 0;
        }
        return count;
    }

    // A real drag with the mouse, from one control's centre to another's.
    void drag(QWidget* from, QWidget* to)
    {
        QTest::mousePress(w.get(), Qt::LeftButton, {}, centreOf(from));
        QTest::mouseMove(w.get(), centreOf(to));
        QTest::mouseRelease(w.get(), Qt::LeftButton, {}, centreOf(to));
    }

  private Q_SLOTS:
    void init()
    {
        w = std::make_unique<FormWindow>();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    }
    void cleanup() { w.reset(); }

    // Every shown control but the decorative circle is a child of the window
    // with a name in Arabic, and so is the board's list; every child is one
    // of them.
    void everyShownControlIsNamedInArabic()
    {
        QAccessibleInterface* win = window();
        QCOMPARE(win->role(), QAccessible::Window);
        QCOMPARE(win->text(QAccessible::Name), QStringLiteral("Tarvoline"));

        const QList<QAccessibleInterface*> children = exposed();
        for (QAccessibleInterface* child : children) {
            auto* widget = qobject_cast<QWidget*>(child->object());
            QVERIFY(widget != nullptr);
            QVERIFY2(!widget->isHidden(), qPrintable(child->text(QAccessible::Name)));
            QVERIFY(!child->state().invisible);
            QVERIFY2(isArabic(child->text(QAccessible::Name)),
                     qPrintable(child->text(QAccessible::Name)));
            QCOMPARE(child->parent(), win);
            QCOMPARE(win->indexOfChild(child), children.indexOf(child));
        }
        int shown = 0;
        for (const ControlRef& ref : layout::kStacking) {
            QWidget* widget = w->control(ref);
            if (!widget->isHidden() && ref.kind != ControlKind::Shape) {
                ++shown;
                QVERIFY(children.contains(of(ref)));
            }
        }
        // And the board, a list of its boxes and places, after them.
        QAccessibleInterface* board = QAccessible::queryAccessibleInterface(w->boardView());
        QVERIFY(children.contains(board));
        QCOMPARE(board->role(), QAccessible::List);
        QCOMPARE(board->text(QAccessible::Name), QStringLiteral("لوحة اللعب"));
        QCOMPARE(children.size(), shown + 1);
        QVERIFY(!children.contains(of(layout::shape())));
    }

    void theNamesAndRolesAPlayerHears_data()
    {
        QTest::addColumn<ControlRef>("ref");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("role");
        const auto add = [](const char* what, ControlRef ref, const char* name,
                            QAccessible::Role role) {
            QTest::newRow(what) << ref << QString::fromUtf8(name) << static_cast<int>(role);
        };
        add("trash", layout::image(ImageName::Image8), "المهملات", QAccessible::Grouping);
        add("answer slot", layout::image(ImageName::Image9), "مكان العلبة الناقصة",
            QAccessible::Grouping);
        add("tray", layout::image(ImageName::Image6), "صينية العلب", QAccessible::Grouping);
        add("left pan", layout::image(ImageName::Image4), "الكفة اليسرى", QAccessible::Grouping);
        add("right pan", layout::image(ImageName::Image5), "الكفة اليمنى", QAccessible::Grouping);
        add("scale", layout::image(ImageName::Image1), "الميزان متوازن", QAccessible::Graphic);
        add("top box of the tray", layout::boxSlot(9), "علبة في صينية العلب", QAccessible::Graphic);
        add("first weighing", layout::button(ButtonName::Command1), "تحرير الميزان المرة الأولى",
            QAccessible::PushButton);
        add("second weighing", layout::button(ButtonName::Command2), "تحرير الميزان المرة الثانية",
            QAccessible::PushButton);
        add("new attempt", layout::button(ButtonName::Command3), "محاولة جديدة",
            QAccessible::PushButton);
        add("exit", layout::button(ButtonName::Command5), "خروج", QAccessible::PushButton);
        add("trash caption", layout::label(LabelName::Label6, 2), "المهملات",
            QAccessible::StaticText);
        add("tray caption", layout::label(LabelName::Label6, 1), "اسحب العلب من هنا",
            QAccessible::StaticText);
    }

    void theNamesAndRolesAPlayerHears()
    {
        QFETCH(ControlRef, ref);
        QFETCH(QString, name);
        QFETCH(int, role);
        QAccessibleInterface* control = of(ref);
        QCOMPARE(control->text(QAccessible::Name), name);
        QCOMPARE(static_cast<int>(control->role()), role);
        QVERIFY(exposed().contains(control));
    }

    // Hidden controls are out of the window's reach, marked invisible, and the
    // hidden counters say nothing, whatever their captions become.
    void hiddenControlsExposeNothing()
    {
        w = std::make_unique<FormWindow>([](Form1& form) {
            form.Label2.caption = "3";
            form.Label4.caption = "10";
        });
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        QList<ControlRef> hidden{layout::button(ButtonName::Command4),
                                 layout::image(ImageName::Image2, 0),
                                 layout::image(ImageName::Image7, 0),
                                 layout::image(ImageName::Image7, 1),
                                 layout::boxSlot(0),
                                 layout::boxSlot(10),
                                 layout::boxSlot(20)};
        for (std::int16_t i = 0; i < 4; ++i) {
            hidden.append(layout::label(LabelName::Label1, i));
        }
        for (const LabelName name : {LabelName::Label2, LabelName::Label3, LabelName::Label4}) {
            hidden.append(layout::label(name));
        }
        const QList<QAccessibleInterface*> children = exposed();
        for (const ControlRef& ref : hidden) {
            QVERIFY(w->control(ref)->isHidden());
            QAccessibleInterface* control = of(ref);
            QVERIFY(!children.contains(control));
            QVERIFY(control->state().invisible);
            if (ref.kind != ControlKind::Button) {
                QCOMPARE(control->text(QAccessible::Name), QString());
                QCOMPARE(control->text(QAccessible::Value), QString());
                QCOMPARE(control->text(QAccessible::Description), QString());
            }
        }
        // Nor does the see-through copy of a dragged box.
        QVERIFY(!children.contains(
            QAccessible::queryAccessibleInterface(const_cast<DragFeedback*>(w->dragFeedback()))));
    }

    // A box dragged to a pan leaves the tray's names and takes the pan's; the
    // scale says how it leans; a wrong throw brings the failure bubble's words.
    void namesFollowTheGame()
    {
        QCOMPARE(countNamed(QStringLiteral("علبة في صينية العلب")), 9);
        QCOMPARE(countNamed(QStringLiteral("علبة في الكفة اليمنى")), 0);

        drag(w->control(layout::boxSlot(9)), w->control(layout::image(ImageName::Image5)));
        QCOMPARE(countNamed(QStringLiteral("علبة في صينية العلب")), 8);
        QCOMPARE(countNamed(QStringLiteral("علبة في الكفة اليمنى")), 1);
        QCOMPARE(of(layout::boxSlot(10))->text(QAccessible::Name),
                 QStringLiteral("علبة في الكفة اليمنى"));
        QVERIFY(!exposed().contains(of(layout::boxSlot(9))));

        // A scale leaning to the right says so.
        FormWindow leaning([](Form1& form) { form.setScalePicture(2); });
        QCOMPARE(
            QAccessible::queryAccessibleInterface(leaning.control(layout::image(ImageName::Image1)))
                ->text(QAccessible::Name),
            QStringLiteral("الميزان مائل: الكفة اليمنى أثقل"));

        // Thrown away before any weighing: the failure bubble shows.
        drag(w->control(layout::boxSlot(8)), w->control(layout::image(ImageName::Image8)));
        QCOMPARE(countNamed(QStringLiteral("علبة في المهملات")), 1);
        QCOMPARE(countNamed(QStringLiteral("لقد وضعت العلبة المطلوبة في المهملات، حاول مرة أخرى")),
                 1);
        QCOMPARE(of(layout::image(ImageName::Image7, 0))->role(), QAccessible::AlertMessage);
    }

    // A bubble is an alert, named with all the words it shows.
    void aBubbleIsAnAlertNamedWithItsWords_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("words");
        QTest::newRow("failure") << 0
                                 << QStringLiteral(
                                        "لقد وضعت العلبة المطلوبة في المهملات، حاول مرة أخرى");
        QTest::newRow("success") << 1 << QStringLiteral("أحسنت، ممتاز");
    }
    void aBubbleIsAnAlertNamedWithItsWords()
    {
        QFETCH(int, index);
        QFETCH(QString, words);
        const ControlRef ref = layout::image(ImageName::Image7, static_cast<std::int16_t>(index));
        QAccessibleInterface* hidden = of(ref);
        QCOMPARE(hidden->role(), QAccessible::AlertMessage);
        QVERIFY(hidden->state().invisible);
        QCOMPARE(hidden->text(QAccessible::Name), QString());

        w = std::make_unique<FormWindow>([ref](Form1& form) { form.image(ref).visible = true; });
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        QAccessibleInterface* alert = of(ref);
        QCOMPARE(alert->role(), QAccessible::AlertMessage);
        QVERIFY(!alert->state().invisible);
        QCOMPARE(alert->text(QAccessible::Name), words);
        QVERIFY(exposed().contains(alert));
    }

    // The bubble a throw brings is named with its words from the moment it
    // becomes shown (a screen reader asks then), after the focus has moved
    // on from the weighing that went grey: heard last, its words are not cut
    // off by the new focus.
    void aBubbleIsNamedTheMomentItShows()
    {
        const QString words = QStringLiteral("لقد وضعت العلبة المطلوبة في المهملات، حاول مرة أخرى");
        const ControlRef ref = layout::image(ImageName::Image7, 0);
        QWidget* bubble = w->control(ref);
        QAccessibleInterface* alert = of(ref);

        QApplication::setActiveWindow(w.get());
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        QVERIFY(w->buttonView(ButtonName::Command1)->hasFocus());
        ShowWatcher watcher(bubble);
        // A throw before any weighing: the bubble shows and the weighing goes
        // grey.
        const auto throwOne = [this] {
            QWidget* tray = w->control(layout::boxSlot(9));
            QWidget* trash = w->control(layout::image(ImageName::Image8));
            drag(tray->isHidden() ? w->control(layout::boxSlot(8)) : tray, trash);
        };
        throwOne();
        // Away from the board, the bubble's words are heard as a notification
        // (a drag's own drop says nothing), once.
        QWidget* notice = w->boardView()->notice();
        QVERIFY(notice->isVisible());
        QCOMPARE(QAccessible::queryAccessibleInterface(notice)->text(QAccessible::Name), words);

        QWidget* newAttempt = w->buttonView(ButtonName::Command3);
        QCOMPARE(watcher.names, QList<QString>{words});
        QCOMPARE(watcher.focus, QList<QWidget*>{newAttempt});
        QCOMPARE(alert->text(QAccessible::Name), words);
        QCOMPARE(alert->role(), QAccessible::AlertMessage);
        QVERIFY(!alert->state().invisible);
        QVERIFY(exposed().contains(alert));

        // Gone (New attempt), it says nothing and is out of reach; back, it
        // says its words again as it shows.
        QTest::keyClick(newAttempt, Qt::Key_Space);
        QVERIFY(bubble->isHidden());
        QCOMPARE(alert->text(QAccessible::Name), QString());
        QVERIFY(!exposed().contains(alert));
        throwOne();
        QCOMPARE(watcher.names, (QList<QString>{words, words}));
        QVERIFY(exposed().contains(alert));
    }

    // Tab walks the shown buttons in the order of the design; the hidden
    // fourth button is never among them.
    void focusOrderIsTheFourShownButtons()
    {
        QList<QWidget*> order;
        QWidget* first = w->buttonView(ButtonName::Command1);
        QWidget* next = first;
        do {
            if (next->isVisible() && (next->focusPolicy() & Qt::TabFocus) != 0) {
                order.append(next);
            }
            next = next->nextInFocusChain();
        } while (next != first);
        const QList<QWidget*> expected{
            w->buttonView(ButtonName::Command1), w->buttonView(ButtonName::Command2),
            w->buttonView(ButtonName::Command3), w->buttonView(ButtonName::Command5)};
        QCOMPARE(order, expected);

        // After the first weighing the second button has the focus, and Tab
        // goes round the usable ones, then the board (its ring on the top
        // box of the tray), as a screen reader announces them.
        QApplication::setActiveWindow(w.get());
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        QTest::keyClick(w->buttonView(ButtonName::Command1), Qt::Key_Space);
        QList<QString> spoken;
        for (int i = 0; i < 5; ++i) {
            QAccessibleInterface* focused = window()->focusChild();
            QVERIFY(focused != nullptr);
            spoken.append(focused->text(QAccessible::Name));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        QCOMPARE(spoken, (QList<QString>{QStringLiteral("تحرير الميزان المرة الثانية"),
                                         QStringLiteral("محاولة جديدة"), QStringLiteral("خروج"),
                                         QStringLiteral("علبة في صينية العلب، ١ من ٩"),
                                         QStringLiteral("تحرير الميزان المرة الثانية")}));
    }
};

QTEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"
