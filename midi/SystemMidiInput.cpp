// SPDX-License-Identifier: GPL-3.0-or-later
#include "SystemMidiInput.h"

#include "platform/Modules.h"

SystemMidiInput::SystemMidiInput(const QString& modulePath, Translation translate, QObject* parent)
    : MidiInput(translate, parent)
{
    QPluginLoader module(modulePath);
    if (auto* midi = ModuleInterface<MidiModule>(module))
        keyboards_ = midi->Listen([this](const std::vector<unsigned char>& message) { Deliver(message); });
}

// The keyboards go first: no MIDI thread may deliver to an input that is going away.
SystemMidiInput::~SystemMidiInput() = default;

QString DefaultMidiModulePath()
{
    return ModuleBesideProgram(QStringLiteral("ladovik_midi.so"));
}
