// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include <functional>

class QWidget;

// Notes what `state` said when the window, or a widget of it, was first painted:
// whether work meant to wait for the first frame had already been done then.
class FirstPaintWatch : public QObject {
public:
    FirstPaintWatch(const QWidget& window, std::function<bool()> state);
    ~FirstPaintWatch() override;

    bool painted = false;
    bool stateAtFirstPaint = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const QWidget& window_;
    std::function<bool()> state_;
};
