// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>
#include <QSize>

// Where a window's frame of `size` opens beside the main window's frame
// `main`, so that both are seen: to its right where the available area has
// room, else to its left, else below, else above, else centred over it. It
// always lies wholly inside `available`, shrunk to it where it is larger, so
// that its title bar can be reached and the window dragged.
QRect PlaceBeside(const QRect& main, QSize size, const QRect& available);

// `rect` moved, and shrunk where it is larger, as little as it takes to lie
// wholly inside `available`.
QRect FitInside(QRect rect, const QRect& available);
