// SPDX-FileCopyrightText: 2026 The Tarvoline developers
// SPDX-License-Identifier: MIT
#include "ui/qt/form_window.h"

#include "ui/names.h"
#include "ui/pictures/pictures.h"
#include "ui/qt/accessible.h"
#include "ui/qt/fonts.h"

#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>

#include <algorithm>
#include <cmath>
#include <ranges>

namespace tarvoline::view {

using layout::ButtonName;
using layout::ControlKind;
using layout::ControlRef;
using layout::ImageName;

namespace {

QRect pixelRect(int left, int top, int width, int height)
{
    return {toPixels(left), toPixels(top), toPixels(width), toPixels(height)};
}

QColor toColor(layout::Rgb c)
{
    return {c.r, c.g, c.b};
}

// The window icon's sizes set before the window first shows: the frame's,
// the panels' and the menus'.
constexpr int kFrameIconPixels = 64;

// The board: the window's design size.
QSize boardSize()
{
    return {toPixels(layout::kClientWidth), toPixels(layout::kClientHeight)};
}

// Around the board in a larger window: a deep shade of the background's gold,
// quiet enough to leave the eye on the board.
constexpr QRgb kSurround = 0x2E2510;

// The pointer's shape for what the game would do with a press or a release
// at the pointer: an open hand over a box a press takes, a closed hand where
// a release drops the dragged box, the forbidden sign over a box that cannot
// be taken and, during a drag, where a release would do nothing; the plain
// arrow elsewhere.
Qt::CursorShape cursorFor(Form1::Pointer pointer)
{
    switch (pointer) {
    case Form1::Pointer::Plain: break;
    case Form1::Pointer::CanGrab: return Qt::OpenHandCursor;
    case Form1::Pointer::WillDrop: return Qt::ClosedHandCursor;
    case Form1::Pointer::CannotGrab:
    case Form1::Pointer::WillNotDrop: return Qt::ForbiddenCursor;
    }
    return Qt::ArrowCursor;
}

// Keyed by kind, name and index: one entry per control of the window.
int keyOf(const ControlRef& ref)
{
    return (static_cast<int>(ref.kind) << 16) | (static_cast<int>(ref.name) << 8) |
           static_cast<int>(ref.index);
}

template <typename Table> const auto* findLayout(const Table& table, const ControlRef& ref)
{
    for (const auto& l : table) {
        if (static_cast<std::uint8_t>(l.name) == ref.name && l.index == ref.index) {
            return &l;
        }
    }
    return static_cast<const typename Table::value_type*>(nullptr);
}

} // namespace

int toPixels(float twips)
{
    return static_cast<int>(std::lround(twips / static_cast<float>(layout::kTwipsPerPixel)));
}

FormWindow::FormWindow(QWidget* parent) : QWidget(parent)
{
    pictures::initResources();
    installAccessibility();
    // Positions are never mirrored: the left pan stays on the left.
    setLayoutDirection(Qt::LeftToRight);
    setWindowTitle(
        QString::fromUtf8(layout::kTitle.data(), static_cast<qsizetype>(layout::kTitle.size())));
    // A fixed frame: the window manager offers no resizing (the size hints),
    // and no maximizing, neither as a function nor as a button (the Motif
    // hints): the frame offers to move, minimize and close the window.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(boardSize());
    // Moves without a button pressed also reach the window: the pointer
    // follows what a press would do.
    setMouseTracking(true);
    // paintEvent covers the whole client area: Qt need not fill it first.
    setAttribute(Qt::WA_OpaquePaintEvent);

    setFont(windowFont(font()));
    // The frame's and the panel's sizes now; the large ones, for task
    // switchers, once the first frame is on the screen (paintEvent): most of
    // the icon's bytes are theirs, and the window system need not wait for
    // them to show the window.
    setWindowIcon(pictures_.icon(kFrameIconPixels));
    backgroundPixmap();

    // Created back to front, so that each control lies in front of every
    // control created before it: Qt's order of siblings is the stacking.
    for (const ControlRef& ref : std::views::reverse(layout::kStacking)) {
        buildControl(ref);
    }
    // The board, in front of every control (its ring is drawn over the
    // boxes), behind the see-through box.
    board_ = new BoardView(form_, keys_, this);
    board_->setGeometry(QRect(QPoint(0, 0), boardSize()));
    board_->onKey = [this](BoardKey key) { return boardKey(key); };
    board_->onFocusIn = [this] { present(session_.focusIn()); };
    board_->onFocusOut = [this] { present(session_.boardLeft()); };
    // A screen reader or voice control activates a box or a place.
    board_->onActivate = [this](const BoardKeys::Ring& item) {
        cancelDrag();
        present(session_.activate(item));
    };
    feedback_ = new DragFeedback(this);

    // Only buttons take the focus; a hidden or disabled one is passed over.
    // The board comes after them (focusNextPrevChild).
    for (std::size_t i = 0; i + 1 < layout::kButtons.size(); ++i) {
        setTabOrder(buttons_[i], buttons_[i + 1]);
    }

    bindTimer(form_.Timer1, timer1_, GameTimer::Timer1);
    bindTimer(form_.Timer2, timer2_, GameTimer::Timer2);
    form_.onEnd = [this] { endGame(); };

    sync();
    buttonView(ButtonName::Command1)->setFocus();
}

FormWindow::~FormWindow()
{
    // The game outlives none of its clocks' callbacks.
    form_.Timer1.onIntervalChanged = nullptr;
    form_.Timer2.onIntervalChanged = nullptr;
    form_.onEnd = nullptr;
    // The board may lose the focus while the window's widgets go: nothing is
    // left to tell.
    board_->onKey = nullptr;
    board_->onFocusIn = nullptr;
    board_->onFocusOut = nullptr;
    board_->onActivate = nullptr;
}

// ---- Building -----------------------------------------------------------------

void FormWindow::buildControl(const ControlRef& ref)
{
    switch (ref.kind) {
    case ControlKind::Image: {
        const auto* l = ref.name == static_cast<std::uint8_t>(layout::ImageName::Image3)
                            ? findLayout(layout::kSlots, ref)
                            : findLayout(layout::kImages, ref);
        buildImage(*l);
        break;
    }
    case ControlKind::Label: buildLabel(*findLayout(layout::kLabels, ref)); break;
    case ControlKind::Button:
        for (const auto& l : layout::kButtons) {
            if (static_cast<std::uint8_t>(l.name) == ref.name) {
                buildButton(l);
            }
        }
        break;
    case ControlKind::Shape: buildShape(); break;
    }
}

void FormWindow::buildImage(const layout::ImageLayout& l)
{
    auto* view = new ImageView(l.border, this);
    view->setGeometry(pixelRect(l.left, l.top, l.width, l.height));
    view->setVisible(l.visible);
    view->setEnabled(l.enabled);
    images_.push_back({layout::image(l.name, l.index), view});
}

void FormWindow::buildLabel(const layout::LabelLayout& l)
{
    QLabel* view = makeLabel(l, this);
    view->setAttribute(Qt::WA_TransparentForMouseEvents);
    view->setFocusPolicy(Qt::NoFocus);
    if (l.fontPoints > 0) {
        if (labelFamilies_.isEmpty()) {
            labelFamilies_ = labelFamilies();
        }
        const LabelFont fitted = labelFont(l, labelFamilies_);
        view->setFont(fitted.font);
        if (fitted.top > 0) {
            // The face's marks reach above its first line: start lower.
            view->setContentsMargins(0, fitted.top, 0, 0);
        }
        // The texts are Arabic: right-to-left paragraphs. Only the text's
        // direction: the label itself stays where the design puts it.
        view->setLayoutDirection(Qt::RightToLeft);
    }
    view->setVisible(l.visible);
    labels_.push_back({layout::label(l.name, l.index), view});
}

void FormWindow::buildButton(const layout::ButtonLayout& l)
{
    auto* view = new FaceButton(
        QString::fromUtf8(l.caption.data(), static_cast<qsizetype>(l.caption.size())),
        toColor(layout::kButtonFace), this);
    view->setGeometry(pixelRect(l.left, l.top, l.width, l.height));
    view->setVisible(l.visible);
    view->setEnabled(l.enabled);
    const ButtonName name = l.name;
    connect(view, &QPushButton::clicked, this, [this, name] {
        cancelDrag();
        // Its words are heard after the focus has moved on from a button gone
        // grey.
        present(session_.click(name));
    });
    buttons_[static_cast<std::size_t>(l.name)] = view;
}

void FormWindow::buildShape()
{
    const auto& s = layout::kShape;
    shape_ = new CircleShape(toColor(s.fill), this);
    shape_->setGeometry(pixelRect(s.left, s.top, s.width, s.height));
}

// ---- The game's state on screen -------------------------------------------------

void FormWindow::sync(const std::vector<Outcome::FocusMove>& focus)
{
    // The pictures are scaled for the screen's density: again when it changes.
    const bool newRatio = pictureRatio_ != devicePixelRatioF();
    pictureRatio_ = devicePixelRatioF();
    // Buttons that become usable first, then those that stop being usable: a
    // focused button that goes grey hands the focus on to the next button
    // that can take it now (after the first weighing, the second one). The
    // buttons come before the pictures, so that when a result bubble appears
    // a screen reader hears the focus move first and the bubble's words last.
    for (const bool usable : {true, false}) {
        if (!usable) {
            // Before a button goes grey under the focus: where the focus goes.
            for (const Outcome::FocusMove& m : focus) {
                FaceButton* from = buttons_[static_cast<std::size_t>(m.from)];
                FaceButton* to = buttons_[static_cast<std::size_t>(m.to)];
                if (from->hasFocus() && to->isEnabled() && to->isVisible()) {
                    to->setFocus(Qt::OtherFocusReason);
                }
            }
        }
        for (const auto& l : layout::kButtons) {
            const Button& b = form_.button(layout::button(l.name));
            FaceButton* v = buttons_[static_cast<std::size_t>(l.name)];
            if (v->isEnabled() != b.enabled && b.enabled == usable) {
                v->setEnabled(b.enabled);
            }
            if (v->isHidden() == b.visible && b.visible == usable) {
                v->setVisible(b.visible);
            }
        }
    }
    for (const ImageEntry& e : images_) {
        const Image& img = form_.image(e.ref);
        ImageView* v = e.view;
        const int y = toPixels(img.top) + boardOrigin_.y();
        if (v->y() != y) {
            v->move(v->x(), y);
        }
        if (newRatio || v->asset() != img.picture.asset) {
            const Asset a = img.picture.asset;
            v->setPicture(a, pictures_.forControl(a, v->pictureRect().size(), pictureRatio_));
        }
        if (v->isEnabled() != img.enabled) {
            v->setEnabled(img.enabled);
        }
        if (v->isHidden() == img.visible) {
            v->setVisible(img.visible);
        }
    }
    for (const LabelEntry& e : labels_) {
        const Label& l = form_.label(e.ref);
        const QString caption =
            QString::fromUtf8(l.caption.data(), static_cast<qsizetype>(l.caption.size()));
        if (e.view->text() != caption) {
            e.view->setText(caption);
        }
        if (e.view->isHidden() == l.visible) {
            e.view->setVisible(l.visible);
        }
    }
    nameControls();
    followBoard();
}

// ---- The board with the keyboard ------------------------------------------------

bool FormWindow::boardKey(BoardKey key)
{
    const Outcome outcome = session_.key(key);
    if (!outcome.handled) {
        return false;
    }
    present(outcome);
    return true;
}

void FormWindow::present(const Outcome& outcome)
{
    sync(outcome.focus);
    const std::string step = outcome.step();
    if (!step.empty()) {
        if (board_->hasFocus()) {
            // On the ring's item, when the ring came to another one.
            board_->say(step);
        } else {
            board_->announce(QString::fromStdString(step));
        }
    }
    board_->announce(QString::fromStdString(outcome.after));
}

void FormWindow::followBoard()
{
    board_->follow();
    if (keys_.lifted()) {
        // The lifted box, see-through, where a drop would put it.
        const ImageView* box = imageView(layout::boxSlot(keys_.liftedSlot()));
        feedback_->setPixmap(box->shownPixmap());
        feedback_->setGeometry(BoardView::toPixels(keys_.ghostFrame()).translated(boardOrigin_));
        // Under the ring, which stays whole around the zone.
        feedback_->stackUnder(board_);
        feedback_->show();
    } else if (!carried_) {
        feedback_->hide();
    }
}

// Tab and Shift+Tab go round the shown, usable buttons in the design's order,
// then the board.
bool FormWindow::focusNextPrevChild(bool next)
{
    QList<QWidget*> stops;
    for (FaceButton* b : buttons_) {
        if (b->isVisible() && b->isEnabled()) {
            stops.append(b);
        }
    }
    stops.append(board_);
    const qsizetype at = stops.indexOf(focusWidget());
    if (at < 0) {
        return QWidget::focusNextPrevChild(next);
    }
    const qsizetype n = stops.size();
    stops.at((at + (next ? 1 : n - 1)) % n)
        ->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

// The names a screen reader gives the shown controls.
void FormWindow::nameControls()
{
    for (const ImageEntry& e : images_) {
        nameControl(e.view, e.ref, form_);
    }
    for (const LabelEntry& e : labels_) {
        nameControl(e.view, e.ref, form_);
    }
    for (const auto& l : layout::kButtons) {
        nameControl(buttons_[static_cast<std::size_t>(l.name)], layout::button(l.name), form_);
    }
}

// ---- Lookup -------------------------------------------------------------------

QWidget* FormWindow::control(const ControlRef& ref) const
{
    switch (ref.kind) {
    case ControlKind::Image: return imageView(ref);
    case ControlKind::Label: return labelView(ref);
    case ControlKind::Button: return buttonView(static_cast<ButtonName>(ref.name));
    case ControlKind::Shape: return shape_;
    }
    return nullptr;
}

ImageView* FormWindow::imageView(const ControlRef& ref) const
{
    for (const ImageEntry& e : images_) {
        if (keyOf(e.ref) == keyOf(ref)) {
            return e.view;
        }
    }
    return nullptr;
}

QLabel* FormWindow::labelView(const ControlRef& ref) const
{
    for (const LabelEntry& e : labels_) {
        if (keyOf(e.ref) == keyOf(ref)) {
            return e.view;
        }
    }
    return nullptr;
}

FaceButton* FormWindow::buttonView(ButtonName name) const
{
    return buttons_.at(static_cast<std::size_t>(name));
}

// ---- Timers -------------------------------------------------------------------

void FormWindow::bindTimer(Timer& timer, QTimer& clock, GameTimer which)
{
    clock.setTimerType(Qt::CoarseTimer);
    connect(&clock, &QTimer::timeout, this, [this, which] { tick(which); });
    auto apply = [&clock](int milliseconds) {
        // A QTimer of 0 ms would fire continuously: 0 stops the ticks.
        if (milliseconds <= 0) {
            clock.stop();
        } else {
            clock.start(milliseconds); // restarts: first tick one interval on
        }
    };
    timer.onIntervalChanged = apply;
    apply(timer.interval());
}

void FormWindow::tick(GameTimer which)
{
    present(session_.tick(which == GameTimer::Timer1 ? 1 : 2));
}

// ---- Painting and the mouse -----------------------------------------------------

void FormWindow::paintEvent(QPaintEvent* event)
{
    if (!wholeIconSet_) {
        wholeIconSet_ = true;
        QTimer::singleShot(0, this, [this] { setWindowIcon(pictures_.icon()); });
    }
    QPainter painter(this);
    const QRect board(boardOrigin_, boardSize());
    if (!board.contains(rect())) {
        for (const QRect& r : event->region() - board) {
            painter.fillRect(r, QColor::fromRgb(kSurround));
        }
    }
    const QPixmap& background = backgroundPixmap();
    if (background.isNull()) {
        painter.fillRect(board, palette().color(QPalette::Window));
        return;
    }
    const qreal ratio = background.devicePixelRatio();
    if (ratio == devicePixelRatioF()) {
        // One rectangle of the area to paint at a time: each is a plain copy
        // of the picture's pixels, done at once on this thread (the whole
        // area, cut around the opaque controls, would be blended line by
        // line on helper threads that then linger). The part of the picture
        // is counted in its own pixels.
        for (const QRect& r : event->region() & board) {
            painter.setClipRect(r);
            painter.drawPixmap(
                QPointF(r.topLeft()), background,
                QRectF(QPointF(r.topLeft() - boardOrigin_) * ratio, QSizeF(r.size()) * ratio));
        }
        return;
    }
    // Unscaled from the board's top-left corner; the rest of the picture is
    // unseen. Between densities the picture drawn for the next one up is
    // reduced, smoothly.
    painter.setClipRect(board);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(boardOrigin_, background);
}

// A window manager may make the window larger than the board (full screen):
// the board keeps its size and moves to the middle, its controls with it.
void FormWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const QSize spare = (size() - boardSize()).expandedTo(QSize(0, 0));
    const QPoint origin(spare.width() / 2, spare.height() / 2);
    if (origin == boardOrigin_) {
        return;
    }
    const QPoint shift = origin - boardOrigin_;
    boardOrigin_ = origin;
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        child->move(child->pos() + shift);
    }
    update();
}

// In full screen the window may fill the screen; out of it, its size is fixed
// again.
void FormWindow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) {
        if (windowState().testFlag(Qt::WindowFullScreen)) {
            setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        } else {
            setFixedSize(boardSize());
        }
    }
}

void FormWindow::mousePressEvent(QMouseEvent* event)
{
    // One press at a time: a second button starts nothing.
    if (dragButton_ != Qt::NoButton) {
        return;
    }
    // The board's model tells drags from taps: on a box a drag begins at
    // once; while a box is lifted the press waits to be a tap or a drag.
    const QPoint p = event->position().toPoint();
    const QPoint at = boardTwips(p);
    const Outcome outcome = session_.press(at.x(), at.y());
    if (outcome.handled) {
        dragButton_ = event->button();
        pressPoint_ = p;
        if (outcome.dragStarted) {
            carry(p);
        }
    }
    present(outcome);
    showPointer(p);
}

void FormWindow::carry(QPoint windowPoint)
{
    const ImageView* box = imageView(layout::boxSlot(form_.draggedSlot));
    grabOffset_ = pressPoint_ - box->pos();
    feedback_->setPixmap(box->shownPixmap());
    feedback_->setGeometry(QRect(windowPoint - grabOffset_, box->size()));
    feedback_->raise();
    feedback_->show();
    carried_ = true;
}

QPoint FormWindow::boardTwips(QPoint windowPoint) const
{
    const QPoint p = boardPoint(windowPoint);
    return {toTwips(p.x()), toTwips(p.y())};
}

void FormWindow::showPointer(QPoint windowPoint)
{
    const QPoint at = boardTwips(windowPoint);
    const Qt::CursorShape shape = cursorFor(form_.pointerAt(at.x(), at.y()));
    if (cursor().shape() != shape) {
        setCursor(shape);
    }
}

void FormWindow::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    showPointer(p);
    if (dragButton_ == Qt::NoButton) {
        return;
    }
    // Past a tap's reach the press is a drag; one that waited while a box was
    // lifted puts that box back and takes the box under it.
    const QPoint moved = p - pressPoint_;
    const Outcome outcome = session_.moveBy(moved.x(), moved.y());
    if (outcome.handled) {
        if (outcome.dragStarted) {
            carry(p);
        }
        present(outcome);
    }
    if (carried_) {
        // Moving the see-through box repaints its old and its new place only.
        feedback_->move(p - grabOffset_);
    }
}

void FormWindow::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != dragButton_ || dragButton_ == Qt::NoButton) {
        return;
    }
    const QPoint p = event->position().toPoint();
    dragButton_ = Qt::NoButton;
    carried_ = false;
    feedback_->hide();
    // Released far from the press with no move between: a drag all the same.
    const QPoint moved = p - pressPoint_;
    const Outcome before = session_.moveBy(moved.x(), moved.y());
    if (before.handled) {
        present(before);
    }
    // The drop of a drag, or a tap: a lift, a drop on a place, a lift put back.
    const QPoint at = boardTwips(p);
    present(session_.release(at.x(), at.y()));
    showPointer(p);
}

void FormWindow::keyPressEvent(QKeyEvent* event)
{
    // Escape puts a lifted box back wherever the focus is: a tap lifts a box
    // without taking the focus to the board.
    if (event->key() == Qt::Key_Escape && keys_.lifted()) {
        cancelDrag();
        present(session_.focusOut());
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void FormWindow::cancelDrag()
{
    session_.cancelPress();
    dragButton_ = Qt::NoButton;
    carried_ = false;
    feedback_->hide();
    followBoard();
    showPointer(mapFromGlobal(QCursor::pos()));
}

void FormWindow::putBack()
{
    cancelDrag();
    if (keys_.lifted()) {
        present(session_.focusOut());
    }
}

void FormWindow::hideEvent(QHideEvent* event)
{
    putBack();
    QWidget::hideEvent(event);
}

bool FormWindow::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::WindowDeactivate:
        // The window lost the focus: a dragged or lifted box goes back.
        putBack();
        break;
    case QEvent::UngrabMouse:
        // The window lost the mouse: the drag ends without a drop.
        cancelDrag();
        break;
    default: break;
    }
    const bool handled = QWidget::event(event);
    // On a screen of another density the pictures are scaled anew.
    if (event->type() == QEvent::ScreenChangeInternal
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
        || event->type() == QEvent::DevicePixelRatioChange
#endif
    ) {
        sync();
        update();
    }
    return handled;
}

void FormWindow::endGame()
{
    cancelDrag();
    close();
    QCoreApplication::exit(0);
}

} // namespace tarvoline::view
