// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtPlugin>

#include <functional>
#include <memory>
#include <vector>

// The desktop's MIDI keyboards, listened to for as long as the object lives.
class MidiKeyboards {
public:
    virtual ~MidiKeyboards() = default;
};

// The MIDI libraries would add to every start-up, so they live in a module that
// is loaded once the drill window is up.
class MidiModule {
public:
    // Takes every message of every keyboard, on the MIDI system's own threads.
    using Receiver = std::function<void(const std::vector<unsigned char>& message)>;

    virtual ~MidiModule() = default;

    // Shows up as the MIDI client "Ладовик" with one input port for each source,
    // those there now and those plugged in later, and lets go of a source that is
    // unplugged: on the JACK server where one runs (it carries the MIDI of a
    // desktop set up for it), else on the ALSA sequencer, and on whichever comes
    // up or back later. Neither a missing MIDI system nor a failing device is
    // reported: there is just no message. Called on a thread with an event loop,
    // the GUI thread, where the MIDI systems' word of their sources is taken.
    virtual std::unique_ptr<MidiKeyboards> Listen(Receiver receiver) = 0;
};

// Raised whenever the classes above change, so that a program never takes a
// module built against other ones.
#define MidiModule_iid "org.example.Ladovik.MidiModule/2.0"
Q_DECLARE_INTERFACE(MidiModule, MidiModule_iid)
