#pragma once

#include <functional>

// The entry routine's guarded block: runs the start-up steps and reports what
// escapes them in an error box (an unknown throw with an empty message). Returns
// the exit code, which is always 0.
int RunEntryRoutine(const std::function<void()>& steps);

// Selects the style, creates the four windows in order, runs the message loop
// until the drill window closes, and destroys the windows.
int RunProgram();
