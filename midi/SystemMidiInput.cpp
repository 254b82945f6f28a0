// SPDX-License-Identifier: GPL-3.0-or-later
#include "SystemMidiInput.h"

#include "midi/MidiSystemWatch.h"
#include "platform/Modules.h"

SystemMidiInput::SystemMidiInput(const QString& modulePath, Translation translate, QObject* parent)
    : MidiInput(translate, parent)
    , modulePath_(modulePath)
{
    if (MidiSystemWatch::SystemMayBeThere()) {
        Load();
        return;
    }
    // Loaded once the watch has finished telling: not from inside it.
    auto loadSoon = [this] { QMetaObject::invokeMethod(this, &SystemMidiInput::Load, Qt::QueuedConnection); };
    watch_ = std::make_unique<MidiSystemWatch>(MidiSystemWatch::Listener{loadSoon, loadSoon});
}

// The keyboards go first: no MIDI thread may deliver to an input that is going away.
SystemMidiInput::~SystemMidiInput() = default;

// The module watches for MIDI systems itself from then on.
void SystemMidiInput::Load()
{
    watch_.reset();
    if (keyboards_)
        return;
    QPluginLoader module(modulePath_);
    if (auto* midi = ModuleInterface<MidiModule>(module))
        keyboards_ = midi->Listen([this](const std::vector<unsigned char>& message) { Deliver(message); });
}

QString DefaultMidiModulePath()
{
    return ModuleBesideProgram(QStringLiteral("ladovik_midi.so"));
}
