// SPDX-License-Identifier: GPL-3.0-or-later
#include "LevelMeter.h"

#include <QPainter>

#include <algorithm>

// Paints a level bar that changes colour at the gate. Both setters clamp to the scale and ask for
// a repaint, and XOf turns either value into a pixel column.
LevelMeter::LevelMeter(QWidget* parent)
    : QWidget(parent)
{
    setAccessibleName(QStringLiteral("Уровень микрофона"));
}

void LevelMeter::SetLevel(double levelDb)
{
    levelDb_ = std::clamp(levelDb, FloorDb, 0.0);
    update();
}

void LevelMeter::SetGate(double gateDb)
{
    gateDb_ = std::clamp(gateDb, FloorDb, 0.0);
    update();
}

int LevelMeter::XOf(double db) const
{
    // Maps onto the width inside the frame: at a width of 80, -80 dB gives 1, -40 dB gives 40 and
    // 0 dB gives 79.
    return int((db - FloorDb) / -FloorDb * (width() - 2)) + 1;
}

void LevelMeter::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect frame = rect().adjusted(0, 0, -1, -1);
    painter.fillRect(frame, palette().base());
    const int level = XOf(levelDb_);
    const int gate = XOf(gateDb_);
    // Green over the gate, grey under it: the learner sees whether a note gets through.
    const QColor under = palette().color(QPalette::Disabled, QPalette::WindowText);
    const QColor over(60, 150, 70);
    // The bar starts at column 1, so a level at the floor has zero width and fills nothing.
    painter.fillRect(QRect(1, 1, std::min(level, gate) - 1, height() - 2), under);
    if (level > gate)
        painter.fillRect(QRect(gate, 1, level - gate, height() - 2), over);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawLine(gate, 0, gate, height() - 1);
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawRect(frame);
}
