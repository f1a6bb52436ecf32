// SPDX-FileCopyrightText: 2026 The Tarvoline developers
// SPDX-License-Identifier: MIT
#include "ui/qt/form_window.h"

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

QString fromUtf8(const std::string& text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

int toPixels(float twips)
{
    return static_cast<int>(std::lround(twips / static_cast<float>(layout::kTwipsPerPixel)));
}

FormWindow::FormWindow(QWidget* parent) : FormWindow([](Form1&) {}, parent)
{
}

FormWindow::FormWindow(const std::function<void(Form1&)>& prepare, QWidget* parent)
    : QWidget(parent), session_(prepare)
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
    board_ = new BoardView(this);
    board_->setGeometry(QRect(QPoint(0, 0), boardSize()));
    board_->onKey = [this](BoardKey key, bool repeat) { return playKey(key, repeat); };
    board_->onFocusIn = [this] { present(session_.focusIn()); };
    board_->onFocusOut = [this] { present(session_.boardLeft()); };
    // A screen reader or voice control activates a box or a place.
    board_->onActivate = [this](const BoardKeys::Ring& item) {
        cancelDrag();
        present(session_.activate(item));
    };
    feedback_ = new DragFeedback(this);

    // Only buttons take the focus, in the game's one tab order; a hidden or
    // disabled one is passed over. The board comes after them
    // (focusNextPrevChild).
    for (std::size_t i = 0; i + 1 < layout::kTabOrder.size(); ++i) {
        setTabOrder(buttonView(layout::kTabOrder.at(i)), buttonView(layout::kTabOrder.at(i + 1)));
    }
    setTabOrder(buttonView(layout::kTabOrder.back()), board_);

    bindTimer(timer1_, GameTimer::Timer1);
    bindTimer(timer2_, GameTimer::Timer2);

    pictureRatio_ = devicePixelRatioF();
    present(session_.start());
    buttonView(layout::kTabOrder.front())->setFocus();
}

FormWindow::~FormWindow()
{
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
                            ? layout::findLayout(layout::kSlots, ref)
                            : layout::findLayout(layout::kImages, ref);
        buildImage(*l);
        break;
    }
    case ControlKind::Label: buildLabel(*layout::findLayout(layout::kLabels, ref)); break;
    case ControlKind::Button: buildButton(*layout::findLayout(layout::kButtons, ref)); break;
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

void FormWindow::showChanges(const std::vector<Outcome::Change>& changed,
                             const std::vector<Outcome::FocusMove>& focus)
{
    // Buttons that become usable first, then those that stop being usable: a
    // focused button that goes grey hands the focus on to the next button
    // that can take it now (after the first weighing, the second one). The
    // buttons come before the pictures, so that when a result bubble appears
    // a screen reader hears the focus move first and the bubble last.
    for (const bool usable : {true, false}) {
        if (!usable) {
            // Before a button goes grey under the focus: where the focus goes.
            for (const Outcome::FocusMove& m : focus) {
                FaceButton* from = buttonView(m.from);
                FaceButton* to = buttonView(m.to);
                if (from->hasFocus() && to->isEnabled() && to->isVisible()) {
                    to->setFocus(Qt::OtherFocusReason);
                }
            }
        }
        for (const Outcome::Change& c : changed) {
            const ControlRef& ref = layout::kStacking.at(c.index);
            if (ref.kind != ControlKind::Button) {
                continue;
            }
            FaceButton* v = buttonView(static_cast<ButtonName>(ref.name));
            const ControlShown& b = c.now;
            if (v->isEnabled() != b.enabled && b.enabled == usable) {
                v->setEnabled(b.enabled);
            }
            if (v->isHidden() == b.visible && b.visible == usable) {
                v->setVisible(b.visible);
            }
            if (usable) {
                const QString caption = fromUtf8(b.caption);
                if (v->text() != caption) {
                    v->setText(caption);
                }
            }
        }
    }
    for (const Outcome::Change& c : changed) {
        const ControlRef& ref = layout::kStacking.at(c.index);
        const ControlShown& now = c.now;
        QWidget* view = control(ref);
        switch (ref.kind) {
        case ControlKind::Button: break;
        case ControlKind::Image: {
            auto* v = static_cast<ImageView*>(view);
            const int y = toPixels(static_cast<float>(now.top)) + boardOrigin_.y();
            if (v->y() != y) {
                v->move(v->x(), y);
            }
            if (v->asset() != now.picture) {
                v->setPicture(
                    now.picture,
                    pictures_.forControl(now.picture, v->pictureRect().size(), pictureRatio_));
            }
            if (v->isEnabled() != now.enabled) {
                v->setEnabled(now.enabled);
            }
            break;
        }
        case ControlKind::Label: {
            // A hidden label's caption is the game's secret: the game does
            // not give it, and the label keeps what it showed.
            auto* v = static_cast<QLabel*>(view);
            const QString caption = fromUtf8(now.caption);
            if (now.visible && v->text() != caption) {
                v->setText(caption);
            }
            break;
        }
        case ControlKind::Shape: break;
        }
        if (ref.kind != ControlKind::Button && view->isHidden() == now.visible) {
            view->setVisible(now.visible);
        }
        // The name a screen reader gives it; none while it is hidden.
        nameControl(view, now.visible ? fromUtf8(now.name) : QString());
    }
}

void FormWindow::rescalePictures()
{
    if (pictureRatio_ == devicePixelRatioF()) {
        return;
    }
    pictureRatio_ = devicePixelRatioF();
    for (const ImageEntry& e : images_) {
        const Asset a = e.view->asset();
        e.view->setPicture(a, pictures_.forControl(a, e.view->pictureRect().size(), pictureRatio_));
    }
}

// ---- The board with the keyboard ------------------------------------------------

bool FormWindow::playKey(BoardKey key, bool repeat)
{
    const Outcome outcome = session_.key(key, repeat);
    if (!outcome.handled) {
        return false;
    }
    present(outcome);
    return true;
}

void FormWindow::present(const Outcome& outcome)
{
    if (ended_) {
        return;
    }
    if (outcome.pointer) {
        showPointer(*outcome.pointer);
    }
    for (const Outcome::TimerSet& set : outcome.timers) {
        QTimer& clock = timer(set.timer == 1 ? GameTimer::Timer1 : GameTimer::Timer2);
        // A QTimer of 0 ms would fire continuously: 0 stops the ticks. Any
        // other set starts the clock again, even at the same interval: the
        // first tick comes one interval on.
        if (set.interval <= 0) {
            clock.stop();
        } else {
            clock.start(set.interval);
        }
    }
    showChanges(outcome.changed, outcome.focus);
    if (outcome.items) {
        board_->setItems(*outcome.items);
    }
    followBoard(outcome);
    // Each word once, in order. On the board, the item the ring came to
    // takes the focus, named with them; otherwise they are one notification.
    // Two notifications at once would be one: the second takes the first's
    // place before a screen reader reads it.
    const std::string speech = outcome.speech();
    if (board_->hasFocus()) {
        board_->say(speech);
    } else {
        board_->announce(fromUtf8(speech));
    }
    if (outcome.ended) {
        endGame();
    }
}

void FormWindow::followBoard(const Outcome& outcome)
{
    board_->follow(BoardView::toPixels(outcome.ringFrame), outcome.liftedSlot >= 0);
    if (outcome.liftedSlot >= 0) {
        // The lifted box, see-through, where a drop would put it.
        const ImageView* box = imageView(layout::boxSlot(outcome.liftedSlot));
        feedback_->setPixmap(box->shownPixmap());
        feedback_->setGeometry(BoardView::toPixels(outcome.ghostFrame).translated(boardOrigin_));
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
    for (const ButtonName name : layout::kTabOrder) {
        if (FaceButton* b = buttonView(name); b->isVisible() && b->isEnabled()) {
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

void FormWindow::bindTimer(QTimer& clock, GameTimer which)
{
    // Started and stopped as the game sets its timers (present).
    clock.setTimerType(Qt::CoarseTimer);
    connect(&clock, &QTimer::timeout, this, [this, which] { tick(which); });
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
    // The game tells drags from taps: on a box a drag begins at once; while
    // a box is lifted the press waits to be a tap or a drag. One press at a
    // time: the game takes no second one while the first is held.
    const QPoint p = event->position().toPoint();
    const QPoint at = boardTwips(p);
    const Outcome outcome = session_.press(at.x(), at.y());
    if (outcome.handled) {
        dragButton_ = event->button();
        pressPoint_ = p;
        if (outcome.dragStarted) {
            carry(p, outcome.draggedSlot);
        }
    }
    present(outcome);
}

void FormWindow::carry(QPoint windowPoint, int slot)
{
    const ImageView* box = imageView(layout::boxSlot(slot));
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
    present(session_.hover(at.x(), at.y()));
}

void FormWindow::showPointer(Form1::Pointer pointer)
{
    const Qt::CursorShape shape = cursorFor(pointer);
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
    if (outcome.dragStarted) {
        carry(p, outcome.draggedSlot);
    }
    present(outcome);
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
    // The drop of a drag, or a tap: a lift, a drop on a place, a lift put
    // back. The release comes with how far it is from its press.
    const QPoint at = boardTwips(p);
    const QPoint moved = p - pressPoint_;
    present(session_.release(at.x(), at.y(), moved.x(), moved.y()));
}

void FormWindow::keyPressEvent(QKeyEvent* event)
{
    // A key the focused button or the board left: Escape puts a lifted box
    // back wherever the focus is (a tap lifts a box without taking the focus
    // to the board), when the game says so.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier &&
        playKey(BoardKey::Escape, event->isAutoRepeat())) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void FormWindow::cancelDrag()
{
    dragButton_ = Qt::NoButton;
    carried_ = false;
    feedback_->hide();
    present(session_.cancelPress());
    showPointer(mapFromGlobal(QCursor::pos()));
}

void FormWindow::putBack()
{
    cancelDrag();
    present(session_.focusOut());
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
        rescalePictures();
        update();
    }
    return handled;
}

void FormWindow::endGame()
{
    // Once: closing the window hides it and takes its focus, which come back
    // here as inputs with the same end.
    if (ended_) {
        return;
    }
    ended_ = true;
    dragButton_ = Qt::NoButton;
    carried_ = false;
    feedback_->hide();
    close();
    QCoreApplication::exit(0);
}

} // namespace tarvoline::view
