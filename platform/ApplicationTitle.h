// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The title the program shows on its error boxes and tray icon: the executable's
// file name up to its first dot, every letter after the first in lower case.
QString ApplicationTitle();
