// SPDX-License-Identifier: GPL-3.0-or-later
#include "RealClock.h"

#include <QTimer>

#include <chrono>

namespace {

// Supplies ticks and the current time from the real clock. RealClock hands out tick sources that
// each own a QTimer and run the given callback at every timeout, so ticks need a running event
// loop.
class TimerTickSource : public TickSource {
public:
    TimerTickSource(int intervalMs, std::function<void()> tick)
    {
        timer_.setInterval(intervalMs);
        // Qt's default coarse timer may drift by up to 5% of the interval.
        timer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer_, &QTimer::timeout, std::move(tick));
    }

    void Start() override { timer_.start(); }
    void Stop() override { timer_.stop(); }
    bool IsActive() const override { return timer_.isActive(); }

private:
    QTimer timer_;
};

}   // namespace

std::unique_ptr<TickSource> RealClock::CreateTickSource(int intervalMs, std::function<void()> tick)
{
    return std::make_unique<TimerTickSource>(intervalMs, std::move(tick));
}

long long RealClock::NowMs() const
{
    using namespace std::chrono;
    // The steady clock never jumps when the system time is changed; only differences between
    // readings mean anything.
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}
