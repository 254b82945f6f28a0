// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include <cstddef>
#include <vector>

// Messages from MIDI keyboards, brought to the object's own thread as what the
// listener makes of them. This one hears no device: the MIDI threads of a real
// input, or a test, hand it their messages through Deliver.
class MidiInput : public QObject {
    Q_OBJECT

public:
    // What a message means to the listener, a number from 0 up, or -1 where it
    // means nothing; called on the MIDI system's threads, so it must be pure.
    using Translation = int (*)(const unsigned char* bytes, std::size_t size);

    explicit MidiInput(Translation translate, QObject* parent = nullptr);

    // Takes one MIDI message on any thread. A message that means something is
    // passed on as Meaning on the object's thread, everything else is dropped
    // where it came in: a keyboard's clock and active sensing never wake the
    // object's thread.
    void Deliver(const std::vector<unsigned char>& message);

signals:
    void Meaning(int meaning);

private:
    const Translation translate_;
};
