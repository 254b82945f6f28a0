// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "voice/VoiceModule.h"

#include <QObject>

// The voice module: the microphone through the PulseAudio client library, its
// pitch by aubio.
class PulseVoiceModule : public QObject, public VoiceModule {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID VoiceModule_iid)
    Q_INTERFACES(VoiceModule)

public:
    std::unique_ptr<VoiceCapture> Listen(FrameReceiver frames, StateReceiver states) override;
};
