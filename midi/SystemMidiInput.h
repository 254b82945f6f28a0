// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "midi/MidiInput.h"
#include "midi/MidiKeyboards.h"

#include <QString>

#include <memory>

class MidiSystemWatch;

// The desktop's MIDI keyboards, heard through the MIDI module for as long as the
// input lives. Without the module there is just no note: nothing is reported.
// Where neither the ALSA sequencer nor a JACK server is there, the module, its
// libraries and their configuration are loaded only when the kernel tells of one.
class SystemMidiInput : public MidiInput {
public:
    SystemMidiInput(const QString& modulePath, Translation translate, QObject* parent = nullptr);
    ~SystemMidiInput() override;

private:
    void Load();

    const QString modulePath_;
    std::unique_ptr<MidiSystemWatch> watch_;
    std::unique_ptr<MidiKeyboards> keyboards_;
};

// Where the MIDI module lies: beside the executable.
QString DefaultMidiModulePath();
