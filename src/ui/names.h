// SPDX-FileCopyrightText: 2026 The Tarvoline developers
// SPDX-License-Identifier: MIT
// What the game is called out loud: the Arabic names a screen reader speaks
// for the places, the boxes, the scale, the bubbles and every control a
// player sees, for the desktop window and the web page alike. UTF-8 text.
#pragma once

#include "ui/form.h"
#include "ui/keyboard.h"
#include "ui/layout.h"

#include <string>
#include <string_view>
#include <vector>

namespace tarvoline::names {

// The place a box slot belongs to: "صينية العلب", "الكفة اليسرى", "الكفة
// اليمنى", "مكان العلبة الناقصة" or "المهملات".
std::string placeOfSlot(int slot);

// The place a drop zone stands for (Image4, Image5, Image6, Image8, Image9);
// empty for any other image.
std::string placeOfZone(layout::ImageName zone);

// The scale as a picture shows it.
std::string scaleState(Asset shown);

// The words drawn in a result bubble, read as one sentence; empty for any
// other picture.
std::string bubbleMessage(Asset shown);

// A caption as it is said: the design's double spaces folded.
std::string spoken(std::string_view caption);

// The name of a control as a player would call it, following the game's
// state: the captions of buttons and shown labels, "المهملات" for the trash,
// "علبة في الكفة اليمنى" for a box on the right pan, the scale with the way it
// leans, a bubble's message. Empty for hidden controls, whose captions are the
// game's secret counters, and for the decorative circle.
std::string controlName(const Form1& form, const layout::ControlRef& ref);

// What the scale says after a weighing: the way it leans, or that it stayed
// level.
std::string weighingResult(const Form1& form);

// What a press of New attempt did, said once it is done: a new attempt, and
// the boxes back in the tray ("محاولة جديدة: العلب في صينية العلب، فيها ٩ علب").
std::string newAttempt(const Form1& form);

// ---- The board played without dragging (keys, taps, a screen reader) ----------------

// Where the ring is, said when it comes there: a box with its place and its
// rank in the pile from the top ("علبة في صينية العلب، ١ من ٩"), a drop zone
// with what lies in it ("فوق الكفة اليسرى، فارغة"), the lifted box's own place,
// or that no box can be lifted.
std::string ringPlace(const Form1& form, const BoardKeys::Ring& ring);
// What a place the ring can stand on is called away from the ring: a box
// and its place, a drop zone with the boxes in it (the answer slot by its
// name alone), the lifted box's own place.
std::string itemName(const Form1& form, const BoardKeys::Ring& item);
// A box lifted from a slot's place; put back there.
std::string liftedFrom(int slot);
std::string putBack(int slot);
// A box dropped on a drop zone, with what now lies there; refused by a full
// one.
std::string droppedOn(const Form1& form, layout::ImageName zone);
std::string cannotDrop(layout::ImageName zone);

// Why an arrow moved nothing at the edge of the board: no other box that way,
// or, while a box is carried, no other place to carry it to that way.
std::string nothingFurther(bool carrying);

// The board's keys, for a screen reader: the words the board is described
// with (the page's list and the desktop's board say them as their
// description).
std::string keysHelp();
// The same keys, short, seen beside the board while it has the focus: a
// heading, then one line a key.
std::vector<std::string> keysHint();
// The drop zones as a lifted box visits them, one after the other
// ("الكفة اليسرى فالكفة اليمنى فمكان العلبة الناقصة فالمهملات").
std::string dropZonesInOrder();

// A whole number in Arabic-Indic digits ("٣").
std::string arabicDigits(int n);

// "فارغة", "فيها علبة واحدة", "فيها علبتان", "فيها ٣ علب": how many boxes lie
// in a place.
std::string boxCount(int n);

} // namespace tarvoline::names
