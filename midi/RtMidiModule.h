// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "midi/MidiKeyboards.h"

#include <QObject>
#include <QTimer>

#include <map>
#include <memory>
#include <set>
#include <string>

class RtMidiIn;

// The MIDI module, on RtMidi: ALSA sequencer or JACK, whichever runs.
class RtMidiModule : public QObject, public MidiModule {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID MidiModule_iid)
    Q_INTERFACES(MidiModule)

public:
    std::unique_ptr<MidiKeyboards> Listen(Receiver receiver) override;
};

// JACK where a JACK server runs (it carries the MIDI of a desktop set up for
// it), else the ALSA sequencer where the system has one, else none.
enum class MidiSystem { None, Alsa, Jack };

// The keyboards as RtMidi sees them; the sources are read again on the thread
// that started listening, every ScanIntervalMs.
class RtMidiKeyboards : public MidiKeyboards {
public:
    // MIDI systems tell no one about a device plugged in or out, so the list of
    // sources is read again this often.
    static constexpr int ScanIntervalMs = 1500;

    explicit RtMidiKeyboards(MidiModule::Receiver receiver);
    ~RtMidiKeyboards() override;

private:
    static void Receive(double, std::vector<unsigned char>* message, void* keyboards);

    void Scan();
    void Listen(const std::string& source);

    const MidiModule::Receiver receiver_;
    MidiSystem system_ = MidiSystem::None;
    std::unique_ptr<RtMidiIn> lister_;   // lists the sources; opens no port
    std::map<std::string, std::unique_ptr<RtMidiIn>> sources_;
    std::set<std::string> refused_;   // not tried again while they stay plugged in
    QTimer scan_;
};
