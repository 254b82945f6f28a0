// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Clock.h"

#include <QtGlobal>

#include <memory>
#include <vector>

// A clock that stands still until the test moves it on. Advance lets the time
// pass: every timer that falls due on the way fires, in the order of its due
// time (timers due at the same moment in the order they were armed), each
// followed by the events it posted, as the event loop would deliver them. The
// period of a source counts from its start; a source whose tick is still
// running when it falls due again (a nested Advance) skips that tick, as Qt
// does not deliver a timer to its own slot.
class ManualClock : public Clock {
public:
    ManualClock() = default;
    ManualClock(const ManualClock&) = delete;
    ManualClock& operator=(const ManualClock&) = delete;
    ~ManualClock() override;

    std::unique_ptr<TickSource> CreateTickSource(int intervalMs, std::function<void()> tick) override;

    void Advance(qint64 ms);
    long long NowMs() const override { return now_; }

private:
    class Source;

    Source* NextDue(qint64 until) const;

    std::vector<Source*> sources_;
    qint64 now_ = 0;
    quint64 armings_ = 0;
};

// Installs a fresh ManualClock for the lifetime of the object.
class ManualClockScope {
public:
    ManualClockScope();
    ~ManualClockScope();
    ManualClock& operator*() const { return *clock_; }
    ManualClock* operator->() const { return clock_; }

private:
    ManualClock* clock_;
    std::unique_ptr<Clock> previous_;
};
