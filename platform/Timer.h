// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include <memory>

class TickSource;

// A repeating timer switched on and off by Enabled. Switching on a timer that is
// already on leaves its period running (QTimer::start would begin it again).
// Its ticks come from the clock in use when it is made.
class Timer : public QObject {
    Q_OBJECT

public:
    Timer(int intervalMs, QObject* parent);
    ~Timer() override;

    bool Enabled() const;
    void SetEnabled(bool enabled);
    int Interval() const { return intervalMs_; }

signals:
    void Tick();

private:
    int intervalMs_;
    std::unique_ptr<TickSource> ticks_;
};
