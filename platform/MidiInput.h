// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include <cstddef>
#include <vector>

// Note-ons from MIDI keyboards, as pitch classes on the object's own thread.
// This one hears no device: the MIDI threads of a real input, or a test, hand
// it their messages through Deliver.
class MidiInput : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // Takes one MIDI message on any thread; a note-on is passed on as NoteOn
    // on the object's thread, everything else is dropped.
    void Deliver(const std::vector<unsigned char>& message);

signals:
    void NoteOn(int pitchClass);
};

// The pitch class (0 for C … 11 for B) of a note-on of any channel; -1 for a
// note-off (a note-on of velocity 0 is one), any other message, and a message
// that is cut short, too long, or has no status byte of its own.
int NoteOnPitchClass(const unsigned char* bytes, std::size_t size);
