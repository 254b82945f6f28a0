// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtPlugin>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

enum class MidiSystem { None, Alsa, Jack };

// The desktop's MIDI keyboards, listened to for as long as the object lives.
class MidiKeyboards {
public:
    // MIDI systems tell no one about a device plugged in or out, so the list of
    // sources is read again this often.
    static constexpr int ScanIntervalMs = 1500;

    virtual ~MidiKeyboards() = default;

    // JACK where a JACK server runs (it carries the MIDI of a desktop set up for
    // it), else the ALSA sequencer where the system has one, else none.
    virtual MidiSystem System() const = 0;

    // The names of the sources listened to, as the MIDI system lists them.
    virtual std::set<std::string> Sources() const = 0;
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
    // unplugged. Neither a missing MIDI system nor a failing device is reported:
    // there is just no message.
    virtual std::unique_ptr<MidiKeyboards> Listen(Receiver receiver) = 0;
};

#define MidiModule_iid "org.example.Ladovik.MidiModule/1.0"
Q_DECLARE_INTERFACE(MidiModule, MidiModule_iid)
