// SPDX-License-Identifier: GPL-3.0-or-later
#include "Clock.h"

#include "RealClock.h"

namespace {

// Made on the first call, so the slot is ready even for code that runs before main.
std::unique_ptr<Clock>& Installed()
{
    static std::unique_ptr<Clock> clock;
    return clock;
}

}   // namespace

Clock& CurrentClock()
{
    auto& clock = Installed();
    if (!clock)
        clock = std::make_unique<RealClock>();
    return *clock;
}

std::unique_ptr<Clock> InstallClock(std::unique_ptr<Clock> clock)
{
    // After the swap `clock` holds the former one, null if there was none.
    std::swap(Installed(), clock);
    return clock;
}
