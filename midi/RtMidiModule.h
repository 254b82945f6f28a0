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

// The keyboards as RtMidi sees them; the sources are read again on the thread
// that started listening, every ScanIntervalMs.
class RtMidiKeyboards : public MidiKeyboards {
public:
    explicit RtMidiKeyboards(MidiModule::Receiver receiver);
    ~RtMidiKeyboards() override;

    MidiSystem System() const override { return system_; }
    std::set<std::string> Sources() const override;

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
