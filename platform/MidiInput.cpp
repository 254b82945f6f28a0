// SPDX-License-Identifier: GPL-3.0-or-later
#include "MidiInput.h"

namespace {

constexpr unsigned char NoteOnStatus = 0x90;
constexpr int PitchClasses = 12;

bool IsDataByte(unsigned char byte)
{
    return byte < 0x80;
}

}   // namespace

int NoteOnPitchClass(const unsigned char* bytes, std::size_t size)
{
    if (size != 3 || (bytes[0] & 0xF0) != NoteOnStatus || !IsDataByte(bytes[1]) || !IsDataByte(bytes[2]))
        return -1;
    const unsigned char note = bytes[1];
    const unsigned char velocity = bytes[2];
    if (velocity == 0)
        return -1;
    return note % PitchClasses;
}

void MidiInput::Deliver(const std::vector<unsigned char>& message)
{
    const int pitchClass = NoteOnPitchClass(message.data(), message.size());
    if (pitchClass < 0)
        return;
    // Widgets belong to the GUI thread: the note waits there for its turn in the event loop.
    QMetaObject::invokeMethod(
        this, [this, pitchClass] { emit NoteOn(pitchClass); }, Qt::QueuedConnection);
}
