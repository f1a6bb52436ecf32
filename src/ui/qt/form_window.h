// SPDX-FileCopyrightText: 2026 The Tarvoline developers
// SPDX-License-Identifier: MIT
// The game's window: feeds the player's presses, drags, keys, clicks and the
// timer ticks to the game's session, and shows and says what each outcome
// answers, nothing else of the game.
#pragma once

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
#include <functional>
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
    // For tests: a game whose board is set up by `prepare` before the window
    // first shows it (see Session).
    explicit FormWindow(const std::function<void(Form1&)>& prepare, QWidget* parent = nullptr);
    ~FormWindow() override;

    FormWindow(const FormWindow&) = delete;
    FormWindow& operator=(const FormWindow&) = delete;

    // For tests, to check what the window shows against the game itself.
    const Session& session() const { return session_; }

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
    void bindTimer(QTimer& clock, GameTimer which);
    // The controls an outcome changed, as it has them now; a button gone
    // grey with the focus hands it on as the game says (focus).
    void showChanges(const std::vector<Outcome::Change>& changed,
                     const std::vector<Outcome::FocusMove>& focus);
    // Every image's picture scaled anew for the window's density, when it
    // changed.
    void rescalePictures();
    // The pointer was taken away: a drag ends without a drop.
    void cancelDrag();
    // The window lost the focus or was hidden: a box being dragged or lifted
    // goes back where it was.
    void putBack();
    // The see-through box starts to follow the pointer at a point of the
    // window, held where the press took hold of the box.
    void carry(QPoint windowPoint, int slot);
    // Shows what an input did, as its outcome has it (the controls, the
    // focus, the board's items, the ring and the see-through box, the clocks,
    // the pointer) and says it once: on the board's item when the ring came
    // to another one, otherwise as one notification, a result bubble's
    // message last. The end of the game ends the window.
    void present(const Outcome& outcome);
    // A key, and whether it is held down: the game decides, then the window
    // shows and says what changed. False when the game did not take it.
    bool playKey(BoardKey key, bool repeat);
    // The ring and the see-through box where the outcome has them.
    void followBoard(const Outcome& outcome);
    void endGame();
    // The pointer over a point of the window: what a press or a release there
    // would do, as the game answers it.
    void showPointer(QPoint windowPoint);
    void showPointer(Form1::Pointer pointer);
    // A point of the window as a point of the board: the board keeps its
    // design size and sits in the middle of a larger window (full screen).
    QPoint boardPoint(QPoint windowPoint) const { return windowPoint - boardOrigin_; }
    // The same point in the game's twips.
    QPoint boardTwips(QPoint windowPoint) const;

    // The game, and every input to it: each returns what to show and say.
    Session session_;
    // Exit was pressed: the window is going, and shows nothing more.
    bool ended_ = false;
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
