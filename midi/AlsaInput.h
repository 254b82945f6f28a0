// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "midi/AlsaAnnouncements.h"
#include "midi/MidiKeyboards.h"
#include "midi/MidiSystemInput.h"

#include <map>
#include <memory>
#include <string>

class RtMidiIn;

// The program on the ALSA sequencer, through RtMidi: a client "Ладовик" with
// the port "Ответы" for each source listened to, and one more that lists the
// sources. The sequencer's announcements tell when the list is worth reading.
class AlsaInput : public MidiSystemInput {
public:
    // Null where the sequencer cannot be opened.
    static std::unique_ptr<AlsaInput> Open(const std::string& clientName, const std::string& portName,
                                           MidiModule::Receiver receiver, AlsaAnnouncements::Listener listener);
    ~AlsaInput() override;

    AlsaInput(const AlsaInput&) = delete;
    AlsaInput& operator=(const AlsaInput&) = delete;

    // RtMidi's names of the sequencer's readable ports. A device plugged in
    // again takes longer than one pass of the event loop, so the sequencer's
    // announcements tell of its going before its coming: the name is enough.
    std::vector<MidiSource> Sources() override;
    Opened Listen(const MidiSource& source) override;
    void LetGo(const MidiSource& source) override;

private:
    AlsaInput(const std::string& clientName, const std::string& portName, MidiModule::Receiver receiver);

    static void Receive(double, std::vector<unsigned char>* message, void* input);

    const std::string clientName_;
    const std::string portName_;
    const MidiModule::Receiver receiver_;
    std::unique_ptr<RtMidiIn> lister_;   // opens no port
    std::map<MidiSource, std::unique_ptr<RtMidiIn>> listened_;
    std::unique_ptr<AlsaAnnouncements> announcements_;
};
