// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drill/SungNoteRule.h"

#include <QtPlugin>

#include <chrono>
#include <functional>
#include <memory>

// The clock the frames are timed on, in milliseconds.
inline double SteadyNowMs()
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// How listening to the microphone stands. The module says which; the program
// puts it in its own words.
enum class CaptureState {
    Connecting,   // on the way to the audio server or its source
    Listening,
    NoServer,   // no audio server answers
    NoSource,   // the server has no source to record from
    SourceLost,   // the source went away while it was listened to
    Refused,   // the server or the desktop refuses the recording
    Unavailable,   // the program has no voice module
};

// The microphone, listened to for as long as the object lives.
class VoiceCapture {
public:
    virtual ~VoiceCapture() = default;
};

// The audio server's client library and the pitch tracker would add to every
// start-up, so they live in a module loaded once the drill window is up.
class VoiceModule {
public:
    // Each frame of the tracker, on the module's own thread.
    using FrameReceiver = std::function<void(const PitchFrame& frame)>;
    // Each change of the state, on the module's own thread.
    using StateReceiver = std::function<void(CaptureState state)>;

    virtual ~VoiceModule() = default;

    // Records the server's default source, mono, and tracks its pitch. A
    // server or a source that goes away is waited for, and listened to again
    // when it is back. Frames are timed by SteadyNowMs.
    virtual std::unique_ptr<VoiceCapture> Listen(FrameReceiver frames, StateReceiver states) = 0;
};

#define VoiceModule_iid "org.example.Ladovik.VoiceModule/1.0"
Q_DECLARE_INTERFACE(VoiceModule, VoiceModule_iid)
