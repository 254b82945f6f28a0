// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "midi/MidiKeyboards.h"
#include "midi/MidiSystemInput.h"

#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>
#include <set>

class JackInput;
class MidiSystemWatch;

// The MIDI module: JACK through libjack, the ALSA sequencer through RtMidi.
class RtMidiModule : public QObject, public MidiModule {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID MidiModule_iid)
    Q_INTERFACES(MidiModule)

public:
    std::unique_ptr<MidiKeyboards> Listen(Receiver receiver) override;
};

// The keyboards on whichever MIDI system is in use. The sources are read again
// only when that system says its ports changed, and a system is looked for
// again only when the one in use ends or the kernel tells of one coming up:
// left alone, the module does no work at all. All of it happens on the thread
// that started listening.
class ModuleKeyboards : public MidiKeyboards {
public:
    explicit ModuleKeyboards(MidiModule::Receiver receiver);
    ~ModuleKeyboards() override;

private:
    void FindSystem();
    bool ListenOnJack();
    bool ListenOnAlsa();
    void LetGo();
    void Later(std::function<void()> work);
    void ScanSoon();
    void Scan();
    void JackServerSocketMade();
    void TryJackAgain();

    const MidiModule::Receiver receiver_;
    QObject context_;   // on the listening thread: what a MIDI system says waits here for its turn
    unsigned generation_ = 0;   // counts the systems let go of: what one that is gone still says is dropped
    std::unique_ptr<MidiSystemInput> system_;   // none while no MIDI system is there
    JackInput* jack_ = nullptr;   // the same, where it is JACK
    unsigned long jackSocket_ = 0;   // of the server listened to
    std::set<MidiSource> listened_;
    std::set<MidiSource> refused_;   // not tried again while they stay plugged in
    bool scanQueued_ = false;
    QTimer jackRetry_;   // a server whose socket is new may not answer yet
    int jackRetries_ = 0;
    std::unique_ptr<MidiSystemWatch> watch_;
};
