// SPDX-FileCopyrightText: 2026 The Tarvoline developers
// SPDX-License-Identifier: MIT
// The game's window: shows the one Form1 (the whole state of the game) and
// feeds the player's presses, drags, clicks and the timer ticks back into it.
#pragma once

#include "ui/form.h"
#include "ui/keyboard.h"
#include "ui/layout.h"
#include "ui/qt/board_view.h"
#include "ui/qt/widgets.h"
#include "ui/qt/window_pictures.h"
#include "ui/session.h"

#include <QLabel>
#include <QPixmap>
#include <QPoint>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <array>
#include <vector>

namespace tarvoline::view {

// Twips to pixels at 96 dots per inch. Every place and size of the window's
// design is a whole number of pixels.
constexpr int toPixels(int twips)
{
    return twips / layout::kTwipsPerPixel;
}
int toPixels(float twips);
// A pixel to the twips of its centre.
constexpr int toTwips(int pixels)
{
    return pixels * layout::kTwipsPerPixel + layout::kTwipsPerPixel / 2;
}

enum class GameTimer { Timer1, Timer2 };

class FormWindow : public QWidget {
    Q_OBJECT

  public:
    explicit FormWindow(QWidget* parent = nullptr);
    ~FormWindow() override;

    FormWindow(const FormWindow&) = delete;
    FormWindow& operator=(const FormWindow&) = delete;

    Form1& form() { return form_; }
    const Form1& form() const { return form_; }

    // Pushes the game's state to the widgets, touching only what changed; a
    // button gone grey with the focus hands it on as the game says (focus).
    void sync(const std::vector<Outcome::FocusMove>& focus = {});

    // One tick of a game timer, as its QTimer delivers it.
    void tick(GameTimer which);
    QTimer& timer(GameTimer which) { return which == GameTimer::Timer1 ? timer1_ : timer2_; }

    // The widget that shows a control.
    QWidget* control(const layout::ControlRef& ref) const;
    ImageView* imageView(const layout::ControlRef& ref) const;
    QLabel* labelView(const layout::ControlRef& ref) const;
    FaceButton* buttonView(layout::ButtonName name) const;
    const DragFeedback* dragFeedback() const { return feedback_; }
    // The board's stop in the tab chain, after the buttons.
    BoardView* boardView() const { return board_; }
    const BoardKeys& boardKeys() const { return keys_; }

    // False when a picture could not be loaded from the program's resources.
    bool picturesLoaded() const { return pictures_.loaded(); }

    // The one shared pixmap of an asset.
    const QPixmap& pixmap(Asset asset) { return pictures_.pixmap(asset); }

    // The pixmap the window draws as its background: the background picture
    // drawn for the window's device pixel ratio (its @2x variant from ratio
    // 2 on), never blown up.
    const QPixmap& backgroundPixmap() { return pictures_.background(devicePixelRatioF()); }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool event(QEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void buildControl(const layout::ControlRef& ref);
    void buildImage(const layout::ImageLayout& l);
    void buildLabel(const layout::LabelLayout& l);
    void buildButton(const layout::ButtonLayout& l);
    void buildShape();
    void bindTimer(Timer& timer, QTimer& clock, GameTimer which);
    void nameControls();
    // The pointer was taken away: a drag ends without a drop.
    void cancelDrag();
    // The window lost the focus or was hidden: a box being dragged or lifted
    // goes back where it was.
    void putBack();
    // The see-through box starts to follow the pointer at a point of the
    // window, held where the press took hold of the box.
    void carry(QPoint windowPoint);
    // Shows what an input did (the controls, the focus, the ring and the
    // see-through box) and says it: the step's words and the ring's place on
    // the board's item when the board has the focus, otherwise as a
    // notification; a result bubble's message last.
    void present(const Outcome& outcome);
    // A key played on the board: the model decides, then the window shows
    // and says what changed.
    bool boardKey(BoardKey key);
    // The ring and the see-through box where the board's model has them.
    void followBoard();
    void endGame();
    // The pointer over a point of the window: what a press or a release there
    // would do, as the game's routing decides it.
    void showPointer(QPoint windowPoint);
    // A point of the window as a point of the board: the board keeps its
    // design size and sits in the middle of a larger window (full screen).
    QPoint boardPoint(QPoint windowPoint) const { return windowPoint - boardOrigin_; }
    // The same point in the game's twips.
    QPoint boardTwips(QPoint windowPoint) const;

    // The game, and every input to it: each returns what to show and say.
    Session session_;
    Form1& form_{session_.form()};
    WindowPictures pictures_;
    // The device pixel ratio the image controls' pictures are scaled for.
    qreal pictureRatio_ = 0.0;
    // Whether the icon's large sizes have been handed to the window system.
    bool wholeIconSet_ = false;
    // Where the board's top-left corner lies in the window: (0, 0) but in a
    // window made larger than the board.
    QPoint boardOrigin_;

    struct ImageEntry {
        layout::ControlRef ref;
        ImageView* view;
    };
    struct LabelEntry {
        layout::ControlRef ref;
        QLabel* view;
    };
    std::vector<ImageEntry> images_;
    std::vector<LabelEntry> labels_;
    // The faces asked for the labels' text, found once (labelFamilies()).
    QStringList labelFamilies_;
    std::array<FaceButton*, 5> buttons_{};
    CircleShape* shape_ = nullptr;
    DragFeedback* feedback_ = nullptr;
    const BoardKeys& keys_{session_.keys()};
    BoardView* board_ = nullptr;

    QTimer timer1_;
    QTimer timer2_;

    // The press in progress: the button that made it, where it pressed,
    // whether the see-through box follows the pointer (a drag) and where in
    // the box the pointer took hold of it.
    Qt::MouseButton dragButton_ = Qt::NoButton;
    QPoint pressPoint_;
    bool carried_ = false;
    QPoint grabOffset_;
};

} // namespace tarvoline::view
