#pragma once

#include <QObject>
#include <QTimer>

// A repeating timer switched on and off by Enabled. Switching on a timer that is
// already on leaves its period running (QTimer::start would begin it again).
class Timer : public QObject {
    Q_OBJECT

public:
    Timer(int intervalMs, QObject* parent);

    bool Enabled() const { return timer_.isActive(); }
    void SetEnabled(bool enabled);
    int Interval() const { return timer_.interval(); }

signals:
    void Tick();

private:
    QTimer timer_{this};
};
