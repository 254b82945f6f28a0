// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>

// What a MIDI message answers: the pitch class (0 for C … 11 for B) of a
// note-on of any channel, in any octave; -1 for a note-off (a note-on of
// velocity 0 is one), any other message, and a message that is cut short, too
// long, or has no status byte of its own.
int NoteOnPitchClass(const unsigned char* bytes, std::size_t size);
