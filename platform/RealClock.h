// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Clock.h"

// Real time: each source is a QTimer of the event loop.
class RealClock : public Clock {
public:
    std::unique_ptr<TickSource> CreateTickSource(int intervalMs, std::function<void()> tick) override;
    long long NowMs() const override;
};
