// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "voice/PitchTracker.h"
#include "voice/VoiceModule.h"

#include <pulse/pulseaudio.h>

// Records the audio server's default source through the PulseAudio client
// library (PipeWire's server speaks it too) on a thread of its own, and hands
// each of the tracker's frames on. Whatever goes wrong is told as a state and
// tried again: at once when the server tells of a new source or default, and
// every RetryMs besides, for a server that has gone away tells nothing.
class PulseCapture : public VoiceCapture {
public:
    static constexpr int RetryMs = 1000;

    PulseCapture(VoiceModule::FrameReceiver frames, VoiceModule::StateReceiver states);
    ~PulseCapture() override;

private:
    // The rest run with the loop locked, on its thread or the constructor's.
    void Connect();
    void Disconnect();
    void OpenStream();
    void CloseStream();
    void StreamFailed();
    void TryAgain();
    void Tell(CaptureState state);
    void Read();

    static void ContextChanged(pa_context* context, void* self);
    static void ServerEvent(pa_context* context, pa_subscription_event_type_t event, uint32_t index, void* self);
    static void StreamChanged(pa_stream* stream, void* self);
    static void Readable(pa_stream* stream, size_t bytes, void* self);
    static void RetryDue(pa_mainloop_api* api, pa_time_event* event, const struct timeval* when, void* self);

    const VoiceModule::FrameReceiver frames_;
    const VoiceModule::StateReceiver states_;
    PitchTracker tracker_;
    pa_threaded_mainloop* loop_ = nullptr;
    pa_context* context_ = nullptr;
    pa_stream* stream_ = nullptr;
    pa_time_event* retry_ = nullptr;
    bool heard_ = false;   // the stream has been recording
    CaptureState told_ = CaptureState::Connecting;
};
