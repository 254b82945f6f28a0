// SPDX-License-Identifier: GPL-3.0-or-later
#include "NoteOnRule.h"

namespace {

// Checks that a message is one whole note-on and reduces its note number to a pitch class.
constexpr unsigned char NoteOnStatus = 0x90;
constexpr int PitchClasses = 12;

bool IsDataByte(unsigned char byte)
{
    return byte < 0x80;
}

}   // namespace

int NoteOnPitchClass(const unsigned char* bytes, std::size_t size)
{
    // The size is tested first, so a short message is never read past its end. The mask drops the
    // channel: 0x93 counts as 0x90.
    if (size != 3 || (bytes[0] & 0xF0) != NoteOnStatus || !IsDataByte(bytes[1]) || !IsDataByte(bytes[2]))
        return -1;
    const unsigned char note = bytes[1];
    const unsigned char velocity = bytes[2];
    if (velocity == 0)
        return -1;
    return note % PitchClasses;
}
