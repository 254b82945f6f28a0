// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/RealDesktop.h"

#include <deque>

// The real desktop, but its random draws come from a script while it lasts:
// real sounds and windows with a question known in advance.
class ScriptedDrawsDesktop : public RealDesktop {
public:
    explicit ScriptedDrawsDesktop(std::deque<int> draws, QString soundModulePath = DefaultSoundModulePath());

    int Random(int range) override;

private:
    std::deque<int> draws_;
};
