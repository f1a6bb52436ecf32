// SPDX-FileCopyrightText: 2026 The Tarvoline developers
// SPDX-License-Identifier: MIT
// The board as one stop of the window's tab chain, for a player without a
// mouse: it takes the keys the board is played with and hands them to the
// window (which hands them to the game), draws the focus ring where the
// game's latest outcome puts it, and tells a screen reader, step by step,
// what the game says.
//
// For a screen reader the board is a list whose items are the ones the
// game's latest outcome lists (the boxes, the four drop zones and, while a
// box is lifted, its own place), where that outcome puts them; the
// accessible focus moves among them with the ring, each named with all the
// words of the step that brought the ring there (a bubble's message last).
// What is said while the ring stays where it is (a drop that cannot be
// made) and what happens away from the board (a weighing, a bubble) is
// shown as one notification. Focus changes and notifications becoming shown
// are what a screen reader speaks at once.
#pragma once

#include "ui/keyboard.h"
#include "ui/session.h"

#include <QColor>
#include <QRect>
#include <QString>
#include <QWidget>

#include <functional>
#include <map>
#include <string>
#include <vector>

class QAccessibleInterface;

namespace tarvoline::view {

class ItemAccessible;

class BoardView : public QWidget {
    Q_OBJECT

  public:
    // The focus ring's two lines, each this many pixels wide (device
    // independent): a light one next to the box or zone, a dark one around
    // it. Whatever lies under the ring, the gold background, a box or a
    // zone's black frame, one of the two stands out.
    static constexpr int kRingLine = 2;
    static constexpr QRgb kRingInner = 0xFFFFFF;
    static constexpr QRgb kRingOuter = 0x000000;

    explicit BoardView(QWidget* parent);
    ~BoardView() override;

    BoardView(const BoardView&) = delete;
    BoardView& operator=(const BoardView&) = delete;

    // A key the board plays with, and whether it is held down (repeated):
    // the window passes it to the game and answers whether the game used it.
    std::function<bool(BoardKey, bool)> onKey;
    // The board took or lost the keyboard focus.
    std::function<void()> onFocusIn;
    std::function<void()> onFocusOut;
    // A screen reader or voice control activated one of the board's items
    // (its accessible press action).
    std::function<void(const BoardKeys::Ring&)> onActivate;

    // The board's items as an outcome lists them (the game sends them when
    // they change): the list a screen reader reads, the item the ring is on.
    void setItems(std::vector<tarvoline::BoardItem> items);
    // The ring around a frame of this widget's pixels (empty without a ring),
    // drawn while the board has the focus and wherever a box is lifted.
    void follow(const QRect& ring, bool lifted);

    // What a screen reader says now, from the board: on the item the ring is
    // on, which takes the accessible focus when the ring came to it.
    void say(const std::string& speech);
    // What a screen reader says now about something away from the board.
    void announce(const QString& text);

    // Where the ring is drawn, in this widget's pixels: the frame it goes
    // around (empty when no ring shows). It shows while the board has the
    // focus, and wherever a box is lifted (a tap lifts one without it).
    QRect ringTarget() const { return hasFocus() || lifted_ ? ring_ : QRect(); }
    // The whole band the ring covers around it.
    QRect ringBounds() const;

    // For assistive technology: the items (shown boxes, then the zones), the
    // one the ring is on, and the notification shown last.
    QList<QAccessibleInterface*> items() const;
    QAccessibleInterface* focusedItem() const;
    QWidget* notice() const { return notice_; }
    QAccessibleInterface* makeAccessible();

    // A rectangle of the board in twips, in this widget's pixels.
    static QRect toPixels(const Frame& frame);

  protected:
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    friend class ItemAccessible;
    friend class BoardAccessible;
    // The item the ring is on, null without one.
    ItemAccessible* itemOfRing() const;
    // The interface of the item with this id, made when first asked for.
    ItemAccessible* accessibleItem(const std::string& id) const;
    // The item with this id in the latest list, null when it is not there.
    const tarvoline::BoardItem* listed(const std::string& id) const;
    // The band the ring covers around a frame.
    static QRect band(const QRect& target);
    // Tells assistive technology that the item the ring is on has the focus.
    void tellFocus();

    QRect ring_;
    bool lifted_ = false;
    // Whether the ring was drawn at the last follow().
    bool ringShown_ = false;
    // The board's items, as the latest outcome that listed them has them.
    std::vector<tarvoline::BoardItem> items_;
    // One interface per item ever listed, by the item's id, so that an item
    // stays the same object for a screen reader while it comes and goes.
    // Owned by Qt's accessibility registry once registered.
    mutable std::map<std::string, ItemAccessible*> accessible_;
    // The item that last took the accessible focus.
    ItemAccessible* focused_ = nullptr;
    QWidget* notice_ = nullptr;
    // Within the board's taking of the focus.
    bool entering_ = false;
};

} // namespace tarvoline::view
