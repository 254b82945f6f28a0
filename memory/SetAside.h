// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Moves a file the program cannot use out of its way, keeping it beside its old
// place under a dated name ("ladovik.ini" becomes "ladovik.ini.2026-12-15T13-01-22.bad"),
// so that nothing the learner had is lost. Returns the new path, or an empty
// string where the file could not be moved.
QString SetAside(const QString& path);
