// SPDX-License-Identifier: GPL-3.0-or-later
#include "PlaceBeside.h"

#include <algorithm>

// Places rectangles within an available area. FitInside shrinks first, so that the clamp's upper
// bound cannot fall below its lower one, then moves; PlaceBeside runs each position it tries
// through it.
QRect FitInside(QRect rect, const QRect& available)
{
    rect.setSize(rect.size().boundedTo(available.size()));
    // QRect's right() is the last column inside: with columns 0 to 1919 and a width of 400, the
    // furthest left edge is 1919 - 400 + 1 = 1520.
    rect.moveLeft(std::clamp(rect.left(), available.left(), available.right() - rect.width() + 1));
    rect.moveTop(std::clamp(rect.top(), available.top(), available.bottom() - rect.height() + 1));
    return rect;
}

QRect PlaceBeside(const QRect& main, QSize size, const QRect& available)
{
    size = size.boundedTo(available.size());
    const QRect candidates[] = {
        QRect(QPoint(main.right() + 1, main.top()), size),   // right
        QRect(QPoint(main.left() - size.width(), main.top()), size),   // left
        QRect(QPoint(main.left(), main.bottom() + 1), size),   // below
        QRect(QPoint(main.left(), main.top() - size.height()), size),   // above
    };
    for (const QRect& candidate : candidates) {
        const QRect placed = FitInside(candidate, available);
        // A candidate without room has been pushed back over the main window, and the overlap
        // rules it out.
        if (!placed.intersects(main))
            return placed;
    }
    QRect centred(QPoint(), size);
    centred.moveCenter(main.center());
    return FitInside(centred, available);
}
