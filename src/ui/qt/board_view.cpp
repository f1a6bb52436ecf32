// SPDX-FileCopyrightText: 2026 The Tarvoline developers
// SPDX-License-Identifier: MIT
#include "ui/qt/board_view.h"

#include "ui/layout.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <utility>

namespace tarvoline::view {

using layout::ImageName;

namespace {

QString fromUtf8(const std::string& text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

// ---- The board's items, for assistive technology --------------------------------

// A box, a drop zone, or the lifted box's own place, as an item of the
// board's list, known by its id. Its name is what was said when the ring came
// to it (away from the ring, the name the game gives it).
class ItemAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
  public:
    ItemAccessible(BoardView* board, std::string id) : board_(board), id_(std::move(id)) {}

    // The item as the latest list has it; null while it is not listed (a box
    // gone from the board, the lifted box's place once it is put down).
    const tarvoline::BoardItem* listed() const { return board_ ? board_->listed(id_) : nullptr; }

    QString spoken; // what was said when the ring came here

    bool isValid() const override { return !board_.isNull(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return board_ ? board_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* childAt(int /*x*/, int /*y*/) const override { return nullptr; }
    QAccessibleInterface* parent() const override
    {
        return board_ ? QAccessible::queryAccessibleInterface(board_.data()) : nullptr;
    }
    QAccessibleInterface* child(int /*index*/) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface* /*child*/) const override { return -1; }

    QString text(QAccessible::Text t) const override
    {
        const tarvoline::BoardItem* item = listed();
        if (item == nullptr || t != QAccessible::Name) {
            return {};
        }
        return board_->focused_ == this && !spoken.isEmpty() ? spoken : fromUtf8(item->name);
    }
    void setText(QAccessible::Text /*t*/, const QString& /*text*/) override {}

    // Where the game puts the item: a tap in its middle does what pressing
    // it does.
    QRect rect() const override
    {
        const tarvoline::BoardItem* item = listed();
        if (item == nullptr) {
            return {};
        }
        const QRect local = BoardView::toPixels(item->frame);
        return {board_->mapToGlobal(local.topLeft()), local.size()};
    }

    QAccessible::Role role() const override { return QAccessible::ListItem; }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }

    // Pressed (a screen reader's activation, voice control's "click"): a
    // box is lifted, a place takes the lifted box, its own place puts it back.
    QStringList actionNames() const override
    {
        return listed() != nullptr ? QStringList{pressAction()} : QStringList{};
    }
    void doAction(const QString& name) override
    {
        const tarvoline::BoardItem* item = listed();
        if (name == pressAction() && item != nullptr && board_->onActivate) {
            // A copy: pressing it brings a new list.
            const BoardKeys::Ring ring = item->ring;
            board_->onActivate(ring);
        }
    }
    QStringList keyBindingsForAction(const QString& /*name*/) const override { return {}; }

    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (listed() == nullptr) {
            s.invisible = true;
            return s;
        }
        s.focusable = true;
        s.selectable = true;
        if (board_->focused_ == this && board_->hasFocus()) {
            s.focused = true;
            s.selected = true;
        }
        return s;
    }

  private:
    QPointer<BoardView> board_;
    std::string id_;
};

// The board: a list of its items, named after the game's board. Its own
// focus is handed on to the item the ring is on.
class BoardAccessible : public QAccessibleWidget {
  public:
    explicit BoardAccessible(BoardView* board) : QAccessibleWidget(board, QAccessible::List) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name) {
            return QStringLiteral("لوحة اللعب");
        }
        return QAccessibleWidget::text(t);
    }

    int childCount() const override { return static_cast<int>(children().size()); }
    QAccessibleInterface* child(int index) const override
    {
        const QList<QAccessibleInterface*> all = children();
        return index >= 0 && index < all.size() ? all.at(index) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return static_cast<int>(children().indexOf(const_cast<QAccessibleInterface*>(child)));
    }
    QAccessibleInterface* focusChild() const override { return board()->focusedItem(); }
    // While an item has the focus, the board itself does not claim it: a
    // screen reader follows the item.
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        if (board()->focusedItem() != nullptr) {
            s.focused = false;
        }
        return s;
    }

  private:
    BoardView* board() const { return static_cast<BoardView*>(widget()); }
    QList<QAccessibleInterface*> children() const
    {
        QList<QAccessibleInterface*> all = board()->items();
        if (!board()->notice()->isHidden()) {
            all.append(QAccessible::queryAccessibleInterface(board()->notice()));
        }
        return all;
    }
};

// ---- The board ----------------------------------------------------------------------

BoardView::BoardView(QWidget* parent) : QWidget(parent)
{
    // The window decides where a mouse press goes; the board only takes keys,
    // and only from Tab and Shift+Tab (the window's order), never a click.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::ClickFocus);
    // Named, the board is among the window's children that assistive
    // technology walks: its items can be found and pressed there.
    setAccessibleName(QStringLiteral("لوحة اللعب"));
    // Shown, with words, each time something away from the board is to be
    // heard; it draws nothing.
    notice_ = new QWidget(this);
    notice_->setAttribute(Qt::WA_TransparentForMouseEvents);
    notice_->setFocusPolicy(Qt::NoFocus);
    notice_->setGeometry(0, 0, 0, 0);
    notice_->hide();
}

BoardView::~BoardView()
{
    for (const auto& [id, item] : accessible_) {
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(item));
    }
}

ItemAccessible* BoardView::accessibleItem(const std::string& id) const
{
    // Made when first asked for: a player who never reaches the board, or
    // no assistive technology, costs none of them.
    ItemAccessible*& entry = accessible_[id];
    if (entry == nullptr) {
        entry = new ItemAccessible(const_cast<BoardView*>(this), id);
        QAccessible::registerAccessibleInterface(entry);
    }
    return entry;
}

const tarvoline::BoardItem* BoardView::listed(const std::string& id) const
{
    const auto at = std::ranges::find(items_, id, &tarvoline::BoardItem::id);
    return at == items_.end() ? nullptr : &*at;
}

void BoardView::setItems(std::vector<tarvoline::BoardItem> items)
{
    items_ = std::move(items);
}

QRect BoardView::toPixels(const Frame& frame)
{
    const int tpp = layout::kTwipsPerPixel;
    return {frame.left / tpp, frame.top / tpp, frame.width / tpp, frame.height / tpp};
}

QRect BoardView::ringBounds() const
{
    return band(ringTarget());
}

QRect BoardView::band(const QRect& target)
{
    const int m = 2 * kRingLine;
    return target.adjusted(-m, -m, m, m);
}

ItemAccessible* BoardView::itemOfRing() const
{
    const auto at = std::ranges::find(items_, true, &tarvoline::BoardItem::current);
    return at == items_.end() ? nullptr : accessibleItem(at->id);
}

QList<QAccessibleInterface*> BoardView::items() const
{
    QList<QAccessibleInterface*> shown;
    for (const tarvoline::BoardItem& item : items_) {
        shown.append(accessibleItem(item.id));
    }
    return shown;
}

QAccessibleInterface* BoardView::focusedItem() const
{
    return hasFocus() ? focused_ : nullptr;
}

QAccessibleInterface* BoardView::makeAccessible()
{
    return new BoardAccessible(this);
}

void BoardView::follow(const QRect& ring, bool lifted)
{
    lifted_ = lifted;
    const bool shown = hasFocus() || lifted;
    if (ring != ring_ || shown != ringShown_) {
        // Drawn while the board has the focus or a box is lifted: nothing to
        // repaint otherwise (taking the focus repaints it).
        if (shown || ringShown_) {
            update(band(ring_));
            update(band(ring));
        }
        ring_ = ring;
        ringShown_ = shown;
    }
}

void BoardView::say(const std::string& speech)
{
    if (!hasFocus() || speech.empty()) {
        return;
    }
    const QString words = fromUtf8(speech);
    ItemAccessible* item = itemOfRing();
    if (item == nullptr || item == focused_) {
        // The ring stayed where it was (a drop that cannot be made), or no
        // box can be taken: heard as a notification.
        announce(words);
        return;
    }
    // The ring came to another item: it takes the focus, named with the
    // words that brought it there.
    focused_ = item;
    item->spoken = words;
    if (entering_) {
        // Qt tells of the board's own focus once the board has taken it:
        // the item's comes after.
        QMetaObject::invokeMethod(this, &BoardView::tellFocus, Qt::QueuedConnection);
    } else {
        tellFocus();
    }
}

void BoardView::tellFocus()
{
    if (focused_ != nullptr && hasFocus()) {
        QAccessibleEvent focus(focused_, QAccessible::Focus);
        QAccessible::updateAccessibility(&focus);
    }
}

void BoardView::announce(const QString& text)
{
    if (text.isEmpty()) {
        return;
    }
    // Becoming shown is what makes a notification heard: hidden first when
    // it still shows the words before.
    notice_->hide();
    notice_->setAccessibleName(text);
    notice_->show();
}

bool BoardView::focusNextPrevChild(bool next)
{
    // While a box is lifted, Tab and Shift+Tab carry it from zone to zone;
    // otherwise they leave the board (the window knows where to).
    if (onKey && onKey(next ? BoardKey::Next : BoardKey::Previous, false)) {
        return true;
    }
    return QWidget::focusNextPrevChild(next);
}

void BoardView::keyPressEvent(QKeyEvent* event)
{
    const bool plain = (event->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier)) == 0;
    std::optional<BoardKey> key;
    if (plain) {
        switch (event->key()) {
        case Qt::Key_Up: key = BoardKey::Up; break;
        case Qt::Key_Down: key = BoardKey::Down; break;
        case Qt::Key_Left: key = BoardKey::Left; break;
        case Qt::Key_Right: key = BoardKey::Right; break;
        case Qt::Key_Home: key = BoardKey::Home; break;
        case Qt::Key_End: key = BoardKey::End; break;
        case Qt::Key_Space:
        case Qt::Key_Return:
        case Qt::Key_Enter: key = BoardKey::Activate; break;
        case Qt::Key_Escape: key = BoardKey::Escape; break;
        default: break;
        }
    }
    // Held down, Space lifts and drops nothing twice (the game swallows it);
    // an arrow moves the ring on.
    if (key && onKey && onKey(*key, event->isAutoRepeat())) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void BoardView::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    focused_ = nullptr;
    entering_ = true;
    if (onFocusIn) {
        onFocusIn();
    }
    entering_ = false;
    update(band(ring_));
}

void BoardView::focusOutEvent(QFocusEvent* event)
{
    update(band(ring_));
    QWidget::focusOutEvent(event);
    if (onFocusOut) {
        onFocusOut();
    }
}

void BoardView::paintEvent(QPaintEvent* /*event*/)
{
    const QRect target = ringTarget();
    if (target.isEmpty()) {
        return;
    }
    // Drawn in whole device pixels, so that both lines stay sharp at any
    // screen density: each line is the same number of device pixels all
    // round, and no edge falls between two pixels.
    QPainter painter(this);
    const qreal ratio = devicePixelRatioF();
    painter.setTransform(QTransform::fromScale(1.0 / ratio, 1.0 / ratio));
    const auto device = [ratio](int v) { return static_cast<int>(std::lround(v * ratio)); };
    const QRect inner(QPoint(device(target.left()), device(target.top())),
                      QPoint(device(target.right() + 1) - 1, device(target.bottom() + 1) - 1));
    const int line = std::max(1, device(kRingLine));
    const QRect middle = inner.adjusted(-line, -line, line, line);
    const QRect outer = middle.adjusted(-line, -line, line, line);
    const auto band = [&painter](const QRect& out, const QRect& in, QColor colour) {
        painter.fillRect(QRect(out.left(), out.top(), out.width(), in.top() - out.top()), colour);
        painter.fillRect(
            QRect(out.left(), in.bottom() + 1, out.width(), out.bottom() - in.bottom()), colour);
        painter.fillRect(QRect(out.left(), in.top(), in.left() - out.left(), in.height()), colour);
        painter.fillRect(QRect(in.right() + 1, in.top(), out.right() - in.right(), in.height()),
                         colour);
    };
    band(middle, inner, QColor::fromRgb(kRingInner));
    band(outer, middle, QColor::fromRgb(kRingOuter));
}

} // namespace tarvoline::view
