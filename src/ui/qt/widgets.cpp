// SPDX-FileCopyrightText: 2026 The Tarvoline developers
// SPDX-License-Identifier: MIT
#include "ui/qt/widgets.h"

#include <QPaintEvent>
#include <QPainter>
#include <QTextOption>
#include <qdrawutil.h>

namespace tarvoline::view {

namespace {
// The drawing widgets never take the mouse: the window decides, from the
// game's own stacking, which control a press or a drop reaches.
void drawOnly(QWidget* w)
{
    // Qt then delivers the mouse events to the widget below, as if this one were not there.
    w->setAttribute(Qt::WA_TransparentForMouseEvents);
    w->setFocusPolicy(Qt::NoFocus);
}
} // namespace

// ---- ImageView ----------------------------------------------------------------

ImageView::ImageView(bool border, QWidget* parent) : QWidget(parent), border_(border)
{
    drawOnly(this);
}

// A border takes one pixel on each side: a 100x50 control leaves 98x48 for the picture, starting
// at (1, 1). The prepared pictures are sized by the same rule, so a change here must be made in
// the layout's picture size too.
QRect ImageView::pictureRect() const
{
    return border_ ? rect().adjusted(1, 1, -1, -1) : rect();
}

// Painting uses only the pixmap; the asset is just remembered beside it. A null pixmap draws no
// picture but keeps the border.
void ImageView::setPicture(Asset asset, const QPixmap& shown)
{
    asset_ = asset;
    shown_ = shown;
    update();
}

void ImageView::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    if (!shown_.isNull()) {
        const QRect area = pictureRect();
        // The picture is scaled beforehand for the screen's density.
        if (shown_.deviceIndependentSize() == QSizeF(area.size())) {
            // Pixel for pixel, with no resampling: at a device pixel ratio of 2, a 196x96 pixmap
            // measures 98x48 here and fits a 98x48 area.
            painter.drawPixmap(area.topLeft(), shown_);
        } else {
            // Any other size is stretched at every repaint, without keeping its proportions.
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawPixmap(area, shown_);
        }
    }
    if (border_) {
        painter.setPen(QPen(Qt::black, 1));
        painter.setBrush(Qt::NoBrush);
        // A one-pixel pen makes drawRect cover one pixel more than the rectangle's width and
        // height, so the right and bottom lines would otherwise fall outside the widget.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

// ---- FaceButton ---------------------------------------------------------------

FaceButton::FaceButton(const QString& caption, QColor face, QWidget* parent)
    : QPushButton(caption, parent), face_(face)
{
    setAutoDefault(false);
    setDefault(false);
    // The button takes the focus from both the Tab key and a click.
    setFocusPolicy(Qt::StrongFocus);
}

void FaceButton::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    const bool sunken = isDown();

    // qDrawWinButton takes its edge shades from a palette, so this copy derives them from the face
    // colour; the widget's own palette stays as it is.
    QPalette bevel = palette();
    bevel.setColor(QPalette::Light, Qt::white);
    bevel.setColor(QPalette::Midlight, face_.lighter(130));
    bevel.setColor(QPalette::Mid, face_.darker(150));
    bevel.setColor(QPalette::Dark, face_.darker(200));
    bevel.setColor(QPalette::Shadow, Qt::black);
    const QBrush faceBrush(face_);
    qDrawWinButton(&painter, rect(), bevel, sunken, &faceBrush);

    QRect textRect = rect().adjusted(3, 3, -3, -3);
    if (sunken) {
        // The caption moves with the pressed face.
        textRect.translate(1, 1);
    }
    // The captions are Arabic: right-to-left paragraphs, centred.
    QTextOption option(Qt::AlignCenter);
    option.setTextDirection(Qt::RightToLeft);
    option.setWrapMode(QTextOption::NoWrap);
    painter.setFont(font());
    if (isEnabled()) {
        // Taken from the active group, so the caption keeps its colour while the window is
        // inactive.
        painter.setPen(palette().color(QPalette::Active, QPalette::ButtonText));
        painter.drawText(textRect, text(), option);
    } else {
        // Greyed, engraved text.
        painter.setPen(Qt::white);
        // The white copy, one pixel down and to the right, must come first: the dark text then
        // covers all but its lit edge.
        painter.drawText(textRect.translated(1, 1), text(), option);
        painter.setPen(face_.darker(220));
        painter.drawText(textRect, text(), option);
    }

    if (hasFocus()) {
        QPen dots(Qt::black, 1, Qt::DotLine);
        painter.setPen(dots);
        painter.setBrush(Qt::NoBrush);
        // Leaves four pixels free on every side; the fifth on the right and bottom makes up for
        // the extra pixel drawRect covers. On a button 80 wide the dots run from column 4 to 75.
        painter.drawRect(rect().adjusted(4, 4, -5, -5));
    }
}

// ---- CircleShape --------------------------------------------------------------

CircleShape::CircleShape(QColor fill, QWidget* parent) : QWidget(parent), fill_(fill)
{
    drawOnly(this);
}

void CircleShape::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(fill_);
    painter.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

// ---- Labels -------------------------------------------------------------------

QLabel* makeLabel(const layout::LabelLayout& l, QWidget* parent)
{
    // The same whole-number division as toPixels(), which drops any remainder.
    const auto pixels = [](int twips) { return twips / layout::kTwipsPerPixel; };
    // The parent owns the label and deletes it; with a null parent that falls to the caller.
    auto* view = new QLabel(parent);
    view->setTextFormat(Qt::PlainText);
    view->setWordWrap(true);
    view->setMargin(0);
    view->setIndent(0);
    view->setGeometry(pixels(l.left), pixels(l.top), pixels(l.width), pixels(l.height));
    // The length is passed along, so the caption need not end in a null character.
    view->setText(QString::fromUtf8(l.caption.data(), static_cast<qsizetype>(l.caption.size())));

    QPalette palette = view->palette();
    if (l.text) {
        palette.setColor(QPalette::WindowText, QColor(l.text->r, l.text->g, l.text->b));
    }
    // Without a background colour the label is not filled, and what lies behind it shows through.
    if (l.background) {
        palette.setColor(QPalette::Window,
                         QColor(l.background->r, l.background->g, l.background->b));
        view->setAutoFillBackground(true);
    }
    // The palette above is a copy, so the colours take effect only once it is set back.
    view->setPalette(palette);

    // AlignAbsolute: right means the right edge of the screen, even for a
    // right-to-left paragraph.
    Qt::Alignment align = Qt::AlignTop;
    switch (l.align) {
    case layout::Align::Left: align |= Qt::AlignLeft | Qt::AlignAbsolute; break;
    case layout::Align::Right: align |= Qt::AlignRight | Qt::AlignAbsolute; break;
    case layout::Align::Center: align |= Qt::AlignHCenter; break;
    }
    view->setAlignment(align);
    return view;
}

// ---- DragFeedback -------------------------------------------------------------

DragFeedback::DragFeedback(QWidget* parent) : QWidget(parent)
{
    drawOnly(this);
    // Hidden explicitly, so showing the window does not show it too; it appears only when it is
    // itself shown.
    hide();
}

// Does not resize the widget: the pixmap is stretched to whatever size the widget has when it
// paints.
void DragFeedback::setPixmap(const QPixmap& pixmap)
{
    pixmap_ = pixmap;
    update();
}

void DragFeedback::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    // Four tenths of what lies beneath stays visible through an opaque pixel.
    painter.setOpacity(0.6);
    painter.drawPixmap(rect(), pixmap_);
}

} // namespace tarvoline::view
