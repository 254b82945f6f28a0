// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "memory/Options.h"

#include <vector>

// Every option of the settings dialog, the tonic box's item and the drill
// window's two radio groups, in the order they are restored: the notation of
// the tonic names refills the tonic box, so it comes before the tonic; a
// switch that enables another comes before the one it enables. The windows
// must exist.
std::vector<Option> ProgramOptions();
