// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <memory>

// The ticks of one repeating timer. Start begins a period from now, also on a
// source that is running, as QTimer::start does.
class TickSource {
public:
    virtual ~TickSource() = default;

    virtual void Start() = 0;
    virtual void Stop() = 0;
    virtual bool IsActive() const = 0;
};

// Where the timers take their time from: the event loop's real time, or a clock
// a test steps by hand. InstallClock picks one; a timer keeps the clock that was
// in use when it was made.
class Clock {
public:
    virtual ~Clock() = default;

    // A stopped source that, once started, calls `tick` every `intervalMs`.
    virtual std::unique_ptr<TickSource> CreateTickSource(int intervalMs, std::function<void()> tick) = 0;

    // Milliseconds of a monotonic clock, from a start of its own.
    virtual long long NowMs() const = 0;
};

Clock& CurrentClock();

// Replaces the clock in use; returns the one it replaces.
std::unique_ptr<Clock> InstallClock(std::unique_ptr<Clock> clock);
