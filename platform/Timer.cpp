// SPDX-License-Identifier: GPL-3.0-or-later
#include "Timer.h"

#include "Clock.h"

// Wraps a tick source of the current clock as a QObject with a Tick signal. The source itself
// holds the on or off state, so no flag here can disagree with it.
Timer::Timer(int intervalMs, QObject* parent)
    : QObject(parent)
    , intervalMs_(intervalMs)
    , ticks_(CurrentClock().CreateTickSource(intervalMs, [this] { emit Tick(); }))
{
}

Timer::~Timer() = default;

bool Timer::Enabled() const
{
    return ticks_->IsActive();
}

void Timer::SetEnabled(bool enabled)
{
    if (enabled == Enabled())
        return;
    if (enabled)
        ticks_->Start();
    else
        ticks_->Stop();
}
