// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "MidiInput.h"

#include <QTimer>

#include <map>
#include <memory>
#include <set>
#include <string>

class RtMidiIn;

enum class MidiSystem { None, Alsa, Jack };

// The MIDI system to listen on: JACK where a JACK server runs (it carries the
// MIDI of a desktop set up for it), else the ALSA sequencer where the system
// has one, else none. Asked quietly: nothing goes to standard error.
MidiSystem RunningMidiSystem();

// The MIDI keyboards of the desktop. The program shows up as the MIDI client
// "Ладовик" with one input port for each source, those there at the start and
// those plugged in later, and lets go of a source that is unplugged. Neither a
// missing MIDI system nor a failing device is reported: there is just no note.
class SystemMidiInput : public MidiInput {
public:
    static constexpr int ScanIntervalMs = 1500;

    explicit SystemMidiInput(QObject* parent = nullptr);
    ~SystemMidiInput() override;

    MidiSystem System() const { return system_; }

    // The names of the sources listened to, as the MIDI system lists them.
    std::set<std::string> Sources() const;

private:
    void Scan();
    void Listen(const std::string& source);

    MidiSystem system_ = MidiSystem::None;
    std::unique_ptr<RtMidiIn> lister_;   // lists the sources; opens no port
    std::map<std::string, std::unique_ptr<RtMidiIn>> sources_;
    std::set<std::string> refused_;   // not tried again while they stay plugged in
    QTimer scan_{this};
};
