// SPDX-License-Identifier: GPL-3.0-or-later
#include "PulseVoiceModule.h"

#include "voice/PulseCapture.h"

// Hands both receivers over to a new PulseCapture, which the caller then owns.
std::unique_ptr<VoiceCapture> PulseVoiceModule::Listen(FrameReceiver frames, StateReceiver states)
{
    return std::make_unique<PulseCapture>(std::move(frames), std::move(states));
}
