// SPDX-FileCopyrightText: 2026 The Tarvoline developers
// SPDX-License-Identifier: MIT
// The small widgets the window is made of: an image control, a push button in
// graphical style, the filled circle and the floating box shown while a box is
// dragged. They only draw; the window handles every mouse press itself.
#pragma once

#include "controls/controls.h"
#include "ui/layout.h"

#include <QColor>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QWidget>

namespace tarvoline::view {

// An image control: its picture stretched to its rectangle (smoothly scaled
// once, when the picture changes), transparent pixels showing what lies
// behind, and an optional single black line as border.
class ImageView : public QWidget {
  public:
    ImageView(bool border, QWidget* parent);

    // shown: the asset's picture already scaled to this control's picture
    // area; null when the picture draws nothing (fully transparent).
    void setPicture(Asset asset, const QPixmap& shown);
    Asset asset() const { return asset_; }
    const QPixmap& shownPixmap() const { return shown_; }
    bool hasBorder() const { return border_; }
    // The part of the control the picture is stretched into.
    QRect pictureRect() const;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    bool border_;
    Asset asset_ = Asset::None;
    QPixmap shown_;
};

// A push button in graphical style: the whole face in one colour with a
// raised bevel, sunken while pressed, a dotted focus frame, and greyed text
// when disabled.
class FaceButton : public QPushButton {
  public:
    FaceButton(const QString& caption, QColor face, QWidget* parent);
    QColor face() const { return face_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QColor face_;
};

// The filled circle on the base of the scale.
class CircleShape : public QWidget {
  public:
    CircleShape(QColor fill, QWidget* parent);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QColor fill_;
};

// A label as the design sets it: its caption as plain text, wrapped at the
// label's width, no margin, at its place, in its colours (a filled box where
// it has a background) and its alignment. Its font is chosen apart (fonts.h).
QLabel* makeLabel(const layout::LabelLayout& l, QWidget* parent);

// A see-through copy of the dragged box that follows the pointer.
class DragFeedback : public QWidget {
  public:
    explicit DragFeedback(QWidget* parent);
    void setPixmap(const QPixmap& pixmap);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QPixmap pixmap_;
};

} // namespace tarvoline::view
