// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "voice/VoiceInput.h"

#include <QString>

#include <memory>

class VoiceCapture;

// The desktop's microphone, heard through the voice module for as long as the
// input lives. Without the module the state says so, and no note comes.
class SystemVoiceInput : public VoiceInput {
public:
    SystemVoiceInput(const QString& modulePath, std::function<double()> ownSoundUntilMs, QObject* parent = nullptr);
    ~SystemVoiceInput() override;

private:
    std::unique_ptr<VoiceCapture> capture_;
};

// Where the voice module lies: beside the executable.
QString DefaultVoiceModulePath();
