// SPDX-FileCopyrightText: 2026 The Tarvoline developers
// SPDX-License-Identifier: MIT
// Form1: the game's one window as plain data, with every handler of the game.
// The state of the game lives in the controls themselves (which slots are
// shown, the hidden labels' captions, which buttons are enabled, which picture
// the scale display holds) plus four fields. The handlers are defined in the
// folders of their subsystems: board/, scale/, judging/, attempts/.
#pragma once

#include "controls/controls.h"
#include "ui/layout.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

namespace tarvoline {

enum class Phase : std::uint8_t { BeforeWeighing, BetweenWeighings, AfterBothWeighings };

// Which of the three scale pictures the display holds, by picture identity.
enum class ScalePicture : std::uint8_t { None, Level, LeftDown, RightDown };

// Slot ranges of the five zones, by name (the zone table in layout.h).
inline constexpr std::int16_t kAnswerSlot = layout::kAnswerSlots.first;
inline constexpr std::int16_t kTrayFirst = layout::kTraySlots.first;
inline constexpr std::int16_t kTrayLast = layout::kTraySlots.last;
inline constexpr std::int16_t kRightPanFirst = layout::kRightPanSlots.first;
inline constexpr std::int16_t kRightPanLast = layout::kRightPanSlots.last;
inline constexpr std::int16_t kLeftPanFirst = layout::kLeftPanSlots.first;
inline constexpr std::int16_t kLeftPanLast = layout::kLeftPanSlots.last;
inline constexpr std::int16_t kTrashFirst = layout::kTrashSlots.first;
inline constexpr std::int16_t kTrashLast = layout::kTrashSlots.last;
inline constexpr int kTiltTwips = 150;

class Form1 {
  public:
    // Builds every control from the layout tables and starts both timers,
    // then runs Form_Load, as the window does before it is first shown.
    Form1();

    Form1(const Form1&) = delete;
    Form1& operator=(const Form1&) = delete;

    // ---- Controls --------------------------------------------------------
    Image Image1;                 // scale display
    std::array<Image, 3> Image2;  // scale picture sources: level, left-down, right-down
    std::array<Image, 29> Image3; // box slots
    Image Image4, Image5;         // pan drop zones (left, right)
    Image Image6;                 // tray frame
    std::array<Image, 2> Image7;  // failure bubble, success bubble
    Image Image8, Image9;         // trash and answer-slot drop zones
    std::array<Label, 4> Label1;  // left-pan, right-pan, tray tallies; answer flag
    Label Label2, Label3;         // first and second selector
    Label Label4;                 // score
    Label Label5;                 // instructions
    std::array<Label, 6> Label6;  // captions and credits
    Button Command1, Command2, Command3, Command4, Command5;
    Shape Shape1;
    Timer Timer1, Timer2;

    // ---- Fields of the window -------------------------------------------
    std::int16_t draggedSlot = 0;
    std::array<std::int16_t, 20> restTop{};
    std::int16_t weighedLeft = 0;
    std::int16_t weighedRight = 0;

    // ---- Handlers ----------------------------------------------------------
    // board/
    void Form_Load();
    Phase currentPhase() const;
    void Image3_MouseDown(std::int16_t index);
    void Image4_DragDrop();
    void Image5_DragDrop();
    void moveBoxToZone(std::int16_t first, std::int16_t last);
    // The first slot of first..last without a box.
    std::optional<std::int16_t> firstEmptySlot(std::int16_t first, std::int16_t last) const;
    // Where a box dropped on a zone goes: the slot its drop handler moves it
    // to, or none when the zone has no room left.
    std::optional<std::int16_t> landingSlot(layout::ImageName zone) const;
    void moveBoxToAnswerSlot();
    void recountTallies(bool withAnswerFlag);
    // scale/
    void Timer1_Timer();
    void Timer2_Timer();
    void setScalePicture(int k);
    ScalePicture currentScalePicture() const;
    void tiltPans();
    void Command1_Click();
    void Command2_Click();
    // judging/
    void Image9_DragDrop();
    void Image8_DragDrop();
    void judgeUnequalCounts();
    void judgeSlotsAndScore();
    void checkSuccess();
    void lockAfterFailure();
    void Command4_Click() { lockAfterFailure(); }
    // attempts/
    void Command3_Click();
    void Command5_Click();

    // Called by Exit; the window ends the process here. Until someone
    // installs it, Exit only records that the program has ended.
    std::function<void()> onEnd;
    bool ended() const { return ended_; }

    // ---- The platform's part, toolkit-free --------------------------------
    // Loading gives a new picture object for an asset (a new handle).
    Picture loadPicture(Asset asset);

    // The frontmost shown control whose rectangle holds the point (twips,
    // client coordinates), following the window's stacking order.
    std::optional<layout::ControlRef> controlAt(int x, int y) const;

    // The box slot that is the frontmost shown control at a point, if one is.
    std::optional<std::int16_t> boxSlotAt(int x, int y) const;
    // Whether a press on a shown box slot takes hold of its box.
    bool takesPress(std::int16_t slot) const;
    // The box slot a press at a point takes hold of: the frontmost shown
    // control there, when it is a shown, enabled box slot.
    std::optional<std::int16_t> grabbableSlotAt(int x, int y) const;
    // The drop zone a release at a point reaches: the frontmost shown control
    // there, when it is one of the four zones with a drop handler (the pans,
    // the trash, the answer slot). A box lying on a zone hides it.
    std::optional<layout::ImageName> dropZoneAt(int x, int y) const;

    // What the pointer tells the player at a point, from the same routing
    // as the press and the release: without a drag, whether a press there
    // takes a box; during a drag, whether a release there drops it.
    enum class Pointer : std::uint8_t {
        Plain,      // no box there, no drag
        CanGrab,    // a box a press takes hold of
        CannotGrab, // a box that stays where it is (in the trash, on a locked board)
        WillDrop,   // during a drag: a release here moves the box into the zone
        WillNotDrop // during a drag: the box goes back where it was
    };
    Pointer pointerAt(int x, int y) const;

    // A mouse press at a point: reaches the frontmost shown control there; a
    // shown, enabled box slot starts a drag of its box. Returns true when a
    // drag began.
    bool pressAt(int x, int y);
    // The release that ends a drag: the drop goes to the frontmost shown
    // control under the point; only the four drop zones handle it. Without a
    // drag in progress nothing happens.
    void releaseAt(int x, int y);
    // The drag ends over a drop zone (Image4, Image5, Image8 or Image9): its
    // drop handler runs. Without a drag in progress nothing happens.
    void dropOn(layout::ImageName zone);
    bool dragging() const { return dragging_; }
    // Begin a manual drag of the box in draggedSlot: the box stays where it
    // is; the release delivers the drop.
    void beginDrag() { dragging_ = true; }
    // A drag ended without a drop (the window lost the mouse).
    void cancelDrag() { dragging_ = false; }

    // Control lookup by name.
    Image& image(const layout::ControlRef& ref);
    const Image& image(const layout::ControlRef& ref) const;
    Label& label(const layout::ControlRef& ref);
    const Label& label(const layout::ControlRef& ref) const;
    Button& button(const layout::ControlRef& ref);
    const Button& button(const layout::ControlRef& ref) const;

    // Tallies by meaning.
    Label& leftPanTally() { return Label1[0]; }
    Label& rightPanTally() { return Label1[1]; }
    Label& trayTally() { return Label1[2]; }
    Label& answerFlag() { return Label1[3]; }
    Label& firstSelector() { return Label2; }
    Label& secondSelector() { return Label3; }
    Label& score() { return Label4; }
    Image& failureBubble() { return Image7[0]; }
    Image& successBubble() { return Image7[1]; }

  private:
    void build();
    std::uint32_t nextPictureHandle_ = 1;
    bool dragging_ = false;
    bool ended_ = false;
};

} // namespace tarvoline
