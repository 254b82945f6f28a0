// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The program's looks, each under its display name.
namespace StyleManager {

// Makes the named style (found ignoring case) the look of every window. When it
// is missing, or the images it draws with are, shows "Style '<name>' not found" if asked to, and returns false.
bool TrySetStyle(const QString& name, bool showErrorDialog);

}   // namespace StyleManager
