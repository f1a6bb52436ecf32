// SPDX-FileCopyrightText: 2026 The Tarvoline developers
// SPDX-License-Identifier: MIT
// The board as one stop of the window's tab chain, for a player without a
// mouse: it takes the keys the board is played with and hands them to the
// keyboard model (ui/keyboard.h), draws the focus ring where the model puts
// it, and tells a screen reader, step by step, what the model says.
//
// For a screen reader the board is a list whose items are the boxes, the
// four drop zones and, while a box is lifted, its own place; the accessible
// focus moves among them with the ring, each named with the words of the
// step that brought the ring there. What is said while the ring stays where
// it is (a drop that cannot be made) and what happens away from the board
// (a weighing, a bubble) is shown as a notification. Focus changes and
// notifications becoming shown are what a screen reader speaks at once.
#pragma once

#include "ui/form.h"
#include "ui/keyboard.h"

#include <QColor>
#include <QRect>
#include <QString>
#include <QWidget>

#include <array>
#include <functional>

class QAccessibleInterface;

namespace tarvoline::view {

class BoardItem;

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

    BoardView(const Form1& form, const BoardKeys& keys, QWidget* parent);
    ~BoardView() override;

    BoardView(const BoardView&) = delete;
    BoardView& operator=(const BoardView&) = delete;

    // A key the board plays with: the window passes it to the model and
    // answers whether the model used it.
    std::function<bool(BoardKey)> onKey;
    // The board took or lost the keyboard focus.
    std::function<void()> onFocusIn;
    std::function<void()> onFocusOut;
    // A screen reader or voice control activated one of the board's items
    // (its accessible press action).
    std::function<void(const BoardKeys::Ring&)> onActivate;

    // Follows the model: the ring where the model has it (drawn while the
    // board has the focus). Call after every change of the game.
    void follow();

    // What a screen reader says now, from the board: on the item the ring is
    // on, which takes the accessible focus when the ring came to it.
    void say(const std::string& speech);
    // What a screen reader says now about something away from the board.
    void announce(const QString& text);

    // Where the ring is drawn, in this widget's pixels: the frame it goes
    // around (empty when no ring shows). It shows while the board has the
    // focus, and wherever a box is lifted (a tap lifts one without it).
    QRect ringTarget() const { return hasFocus() || keys_.lifted() ? ring_ : QRect(); }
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
    friend class BoardItem;
    friend class BoardAccessible;
    BoardItem* itemOfRing() const;
    BoardItem* item(std::size_t index) const;
    // The band the ring covers around a frame.
    static QRect band(const QRect& target);
    // Tells assistive technology that the item the ring is on has the focus.
    void tellFocus();

    const Form1& form_;
    const BoardKeys& keys_;
    QRect ring_;
    // Whether the ring was drawn at the last follow().
    bool ringShown_ = false;
    // One item per box slot, one per drop zone (Image4, Image5, Image9,
    // Image8), and one for the lifted box's own place. Owned by Qt's
    // accessibility registry once registered.
    mutable std::array<BoardItem*, 34> items_{};
    // The item that last took the accessible focus.
    BoardItem* focused_ = nullptr;
    QWidget* notice_ = nullptr;
    // Within the board's taking of the focus.
    bool entering_ = false;
};

} // namespace tarvoline::view
