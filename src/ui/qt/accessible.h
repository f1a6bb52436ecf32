// SPDX-FileCopyrightText: 2026 The Tarvoline developers
// SPDX-License-Identifier: MIT
// What the window tells assistive technology such as a screen reader: an
// Arabic name for every control a player sees, and nothing about the hidden
// ones, whose captions are the game's secret counters.
#pragma once

#include "ui/form.h"
#include "ui/layout.h"

#include <QString>
#include <QWidget>

namespace tarvoline::view {

// The name of a control as a player would call it, following the game's
// state: the captions of buttons and labels, "المهملات" for the trash, "علبة
// في الكفة اليمنى" for a box on the right pan, the scale with the way it
// leans, the bubbles' messages (the game's own names, names.h). Empty for
// the decorative circle and for a hidden control.
QString accessibleNameOf(const layout::ControlRef& ref, const Form1& form);

// Gives a control's widget the name a screen reader says, following the
// game's state; a hidden control has none, so that the hidden counters tell
// nothing. A result bubble is an alert; when one appears, its words are
// announced at once.
void nameControl(QWidget* view, const layout::ControlRef& ref, const Form1& form);

// Makes the window's controls answer assistive technology through the
// interfaces above. Safe to call more than once.
void installAccessibility();

} // namespace tarvoline::view
