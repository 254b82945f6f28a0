// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

class Journal;

// The entry routine's guarded block: runs the start-up steps and reports what
// escapes them in an error box (an unknown throw with an empty message). Returns
// the exit code: 0, or 1 once a failure has been reported.
int RunEntryRoutine(const std::function<void()>& steps);

// Installs the real desktop unless one is installed, prepares the application,
// selects the program's style unless told not to, creates the four windows in
// order and restores the remembered settings, if the learner keeps them: the
// program's start-up short of the message loop. Returns the learner's journal.
Journal& StartUp(bool withStyle);

// Starts up, runs the message loop until the drill window closes, finishes the
// journal, and destroys the windows.
int RunProgram();
