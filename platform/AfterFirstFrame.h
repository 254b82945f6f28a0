// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

class QWidget;

// Calls `then` once, from the event loop, after the window's first frame: its
// first paint has been handled and the frame handed to the window system. Work
// that the user does not need to see the window waits here, off the start-up path.
void AfterFirstFrame(QWidget& window, std::function<void()> then);
