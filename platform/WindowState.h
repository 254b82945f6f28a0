// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

// Hiding a window to the notification area, and bringing it back. Where the
// desktop has no notification area the window is minimised instead, so its
// taskbar button still brings it back. A minimised window, whoever minimised
// it, counts as not showing: the user cannot see it.

void HideWindow(QWidget& window);
void ShowWindow(QWidget& window);   // visible, restored from minimised, in front
bool IsShowing(const QWidget& window);
