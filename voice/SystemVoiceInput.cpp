// SPDX-License-Identifier: GPL-3.0-or-later
#include "SystemVoiceInput.h"

#include "platform/Modules.h"

#include <QPluginLoader>

SystemVoiceInput::SystemVoiceInput(const QString& modulePath, std::function<double()> ownSoundUntilMs, QObject* parent)
    : VoiceInput(std::move(ownSoundUntilMs), parent)
{
    QPluginLoader module(modulePath);
    auto* voice = ModuleInterface<VoiceModule>(module);
    if (!voice) {
        DeliverState(CaptureState::Unavailable);
        return;
    }
    capture_ = voice->Listen([this](const PitchFrame& frame) { Deliver(frame); },
                             [this](CaptureState state) { DeliverState(state); });
}

// The capture goes first: no module thread may deliver to an input that is going away.
SystemVoiceInput::~SystemVoiceInput() = default;

QString DefaultVoiceModulePath()
{
    return ModuleBesideProgram(QStringLiteral("ladovik_voice.so"));
}
