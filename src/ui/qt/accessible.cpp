// SPDX-FileCopyrightText: 2026 The Tarvoline developers
// SPDX-License-Identifier: MIT
#include "ui/qt/accessible.h"

#include "ui/names.h"
#include "ui/qt/board_view.h"
#include "ui/qt/form_window.h"
#include "ui/qt/widgets.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>

#include <string>

namespace tarvoline::view {

namespace {

QString fromUtf8(const std::string& text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The words drawn in a bubble, read as one sentence; empty for any other
// picture.
QString bubbleMessage(Asset shown)
{
    return fromUtf8(names::bubbleMessage(shown));
}

// A control of the game's window: its name while it is shown, nothing at all
// while it is hidden.
class ControlAccessible : public QAccessibleWidget {
  public:
    ControlAccessible(QWidget* widget, QAccessible::Role role) : QAccessibleWidget(widget, role) {}

    QString text(QAccessible::Text t) const override
    {
        if (widget()->isHidden()) {
            return {};
        }
        return t == QAccessible::Name ? widget()->accessibleName() : QAccessibleWidget::text(t);
    }
};

// An image control, in the role its picture gives it: the framed areas and
// the pans are where boxes are dropped, a result bubble is an alert, the rest
// are pictures. A bubble is named by the words it shows, known from its
// picture alone: a screen reader that asks the moment the bubble becomes
// showing, before the window has named its controls anew, hears them.
class ImageAccessible : public ControlAccessible {
  public:
    explicit ImageAccessible(ImageView* image) : ControlAccessible(image, QAccessible::Graphic) {}

    QAccessible::Role role() const override
    {
        const Asset shown = image()->asset();
        if (shown == Asset::Zone) {
            return QAccessible::Grouping;
        }
        return bubbleMessage(shown).isEmpty() ? QAccessible::Graphic : QAccessible::AlertMessage;
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && !widget()->isHidden()) {
            const QString message = bubbleMessage(image()->asset());
            if (!message.isEmpty()) {
                return message;
            }
        }
        return ControlAccessible::text(t);
    }

  private:
    const ImageView* image() const { return static_cast<const ImageView*>(widget()); }
};

// The window lists, as its children, only the controls a player sees and that
// have a name: the hidden controls, the decorative circle and the see-through
// copy of a dragged box stay out of reach.
class WindowAccessible : public QAccessibleWidget {
  public:
    explicit WindowAccessible(QWidget* window) : QAccessibleWidget(window, QAccessible::Window) {}

    int childCount() const override { return static_cast<int>(exposed().size()); }

    QAccessibleInterface* child(int index) const override
    {
        const QList<QWidget*> children = exposed();
        if (index < 0 || index >= children.size()) {
            return nullptr;
        }
        return QAccessible::queryAccessibleInterface(children.at(index));
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        if (child == nullptr) {
            return -1;
        }
        return static_cast<int>(exposed().indexOf(qobject_cast<QWidget*>(child->object())));
    }

  private:
    QList<QWidget*> exposed() const
    {
        QList<QWidget*> shown;
        for (QObject* object : widget()->children()) {
            auto* w = qobject_cast<QWidget*>(object);
            if (w != nullptr && !w->isWindow() && !w->isHidden() &&
                !w->accessibleName().isEmpty()) {
                shown.append(w);
            }
        }
        return shown;
    }
};

QAccessibleInterface* controlInterface(const QString& className, QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget == nullptr) {
        return nullptr;
    }
    if (className == QLatin1String(FormWindow::staticMetaObject.className())) {
        return new WindowAccessible(widget);
    }
    if (auto* board = qobject_cast<BoardView*>(widget)) {
        return board->makeAccessible();
    }
    if (qobject_cast<BoardView*>(widget->parentWidget()) != nullptr) {
        // The board's notice: heard as it shows.
        return new QAccessibleWidget(widget, QAccessible::Notification);
    }
    if (qobject_cast<FormWindow*>(widget->parentWidget()) == nullptr) {
        return nullptr;
    }
    if (className == QLatin1String("QLabel")) {
        return new ControlAccessible(widget, QAccessible::StaticText);
    }
    if (auto* image = dynamic_cast<ImageView*>(widget)) {
        return new ImageAccessible(image);
    }
    return nullptr;
}

} // namespace

void nameControl(QWidget* view, const QString& name)
{
    if (view->accessibleName() != name) {
        view->setAccessibleName(name);
    }
}

void installAccessibility()
{
    QAccessible::installFactory(&controlInterface);
}

} // namespace tarvoline::view
