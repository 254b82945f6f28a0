// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Qt's own dialogs and standard buttons (the file dialog, "OK", "Cancel") speak
// the program's language: Qt's Russian translations, from where the system
// keeps Qt's translations. Without them installed, Qt's English stays.
// Returns whether they were loaded; loading twice loads once.
bool LoadQtTranslations();
