// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QKeyEvent;

// The keys the drill takes from the computer keyboard, known by their place on
// it, not by their letter, so that they work the same under any layout (ФЫВА
// under the Russian one).
//
// The piano row: the white keys on the home row under the left hand, the black
// keys in the row above, C on A up to B on J:
//
//      W   E       T   Y   U
//    A   S   D   F   G   H   J
//    C   D   E   F   G   A   B
//
// and R (К), which plays the question again, and I (Ш), which has a screen
// reader say the time and the counts: both stand where the row of black keys
// has a gap, R between E and T, I after U.
//
// Only a plain press counts: not one with Shift, Ctrl, Alt or Meta held, nor a
// key repeating while held down. The place is read from the scan code on the
// display platforms (`platformName` as Qt names them) whose scan codes are xkb
// keycodes; elsewhere, and for a key event made by a program, which has no
// place, the letter decides, under either layout.

// The answer number (0 for C … 11 for B) of a key of the piano row; -1 for
// any other key.
int PianoKeyOf(const QKeyEvent& event, const QString& platformName);

// Whether the key is the one that plays the question again.
bool IsReplayKey(const QKeyEvent& event, const QString& platformName);

// Whether the key is the one that asks for the time and the counts.
bool IsTimeKey(const QKeyEvent& event, const QString& platformName);

// The letter printed on the answer's key under the Latin layout ("A" for 0).
QString PianoKeyLetter(int answer);
