// SPDX-License-Identifier: GPL-3.0-or-later
#include "ScriptedDrawsDesktop.h"

// Hands out the scripted draws in order, each modulo the range (7 in a range of 5 gives 2), then
// falls back on RealDesktop.
ScriptedDrawsDesktop::ScriptedDrawsDesktop(std::deque<int> draws, QString soundModulePath)
    : RealDesktop(std::move(soundModulePath))
    , draws_(std::move(draws))
{
}

int ScriptedDrawsDesktop::Random(int range)
{
    if (draws_.empty())
        return RealDesktop::Random(range);
    const int draw = draws_.front() % range;
    draws_.pop_front();
    return draw;
}
