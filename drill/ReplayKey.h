// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <functional>

class QKeyEvent;
class QWidget;

// The key that plays the question again: R by its place on the keyboard, so К
// on the Russian layout, pressed without Ctrl, Alt or Meta and not held down.
// The place is known from the scan code on the display platforms (`platformName`
// as Qt names them) whose scan codes are xkb keycodes; elsewhere, or without a
// scan code, the letter R or К stands for it.
bool IsReplayKey(const QKeyEvent& key, const QString& platformName);

// Calls `replay` when the replay key reaches the window: pressed while it is the
// active window, and not taken by the control that has the focus (an edit field
// keeps the letters typed into it). The press is used up when `replay` says so.
void OnReplayKey(QWidget& window, std::function<bool()> replay);
