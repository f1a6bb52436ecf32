// SPDX-FileCopyrightText: 2026 The Tarvoline developers
// SPDX-License-Identifier: MIT
// What the window tells assistive technology such as a screen reader: an
// Arabic name for every control a player sees, and nothing about the hidden
// ones, whose captions are the game's secret counters.
#pragma once

#include <QString>
#include <QWidget>

namespace tarvoline::view {

// Gives a control's widget the name a screen reader says (the game's own
// name for it: the captions of buttons and labels, "المهملات" for the trash,
// "علبة في الكفة اليمنى" for a box on the right pan, the scale with the way it
// leans, a bubble's message). A hidden control has none, so that the hidden
// counters tell nothing. A result bubble is an alert, named by the words it
// shows; what it says is heard with the rest of the step that showed it.
void nameControl(QWidget* view, const QString& name);

// Makes the window's controls answer assistive technology through the
// interfaces above. Safe to call more than once.
void installAccessibility();

} // namespace tarvoline::view
