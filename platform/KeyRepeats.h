// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QKeyEvent;

// Whether a key press is the keyboard repeating a key held down rather than a
// new press. Qt marks the repeats it recognises; on a busy machine the two
// halves of an X server's repeat (a release and a press) reach it apart, and
// the press looks new. So a press is also a repeat where its key has not been
// let go since it went down a moment ago, or where it comes at the very moment
// its key was let go: the X server stamps both halves of a repeat alike, and no
// hand lifts and strikes a key within the same millisecond.
bool IsKeyRepeat(const QKeyEvent& event);

// Watches every key event of the application from now on; once, at start-up.
void WatchKeyRepeats();
