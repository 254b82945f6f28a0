// SPDX-License-Identifier: GPL-3.0-or-later
#include "Bevel.h"

#include <QPainter>

// Draws a dark row of pixels over a light one in the palette's colours, and lets mouse events pass
// to what lies beneath.
Bevel::Bevel(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void Bevel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawLine(0, 0, width() - 1, 0);
    painter.setPen(palette().color(QPalette::Light));
    painter.drawLine(0, 1, width() - 1, 1);
}
