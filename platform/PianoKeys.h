// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QKeyEvent;

// The piano row of the computer keyboard: the white keys on the home row under
// the left hand, the black keys in the row above, C on A up to B on J:
//
//      W   E       T   Y   U
//    A   S   D   F   G   H   J
//    C   D   E   F   G   A   B
//
// A key is known by its place on the keyboard, not by its letter, so the row
// plays the same under any layout (ФЫВА under the Russian one).

// The answer number (0 for C … 11 for B) of a plain press of a key of the row;
// -1 for any other key, a key pressed with Shift, Ctrl, Alt or Meta held, and
// a key repeating while held down.
int PianoKeyOf(const QKeyEvent& event);

// The letter printed on the answer's key under the Latin layout ("A" for 0).
QString PianoKeyLetter(int answer);
