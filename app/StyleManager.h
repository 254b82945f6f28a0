// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Styles are style sheets carried as resources under their display names.
namespace StyleManager {

// Makes the named style (found ignoring case) the look of every window. When it
// is missing, shows "Style '<name>' not found" if asked to, and returns false.
bool TrySetStyle(const QString& name, bool showErrorDialog);

}   // namespace StyleManager
