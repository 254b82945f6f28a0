// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "sound/SoundTimeline.h"

#include <functional>
#include <optional>
#include <vector>

#include <pulse/def.h>
#include <pulse/mainloop-api.h>

struct pa_context;
struct pa_mainloop_api;
struct pa_operation;
struct pa_stream;
struct pa_time_event;
struct pa_timing_info;

// One playback stream of the audio server, in 32-bit float at one channel
// count and rate, and the sounds placed on it. The stream is opened once and
// kept; between sounds it is corked and asks only a relaxed latency, so an idle
// program keeps neither itself nor the server busy. Only while a sound is
// awaited (KeepReadyUntil) does it stay up with nothing to play.
//
// A sound is placed at a frame of the stream and the frames from there on are
// written anew over whatever the server still holds, at their absolute place:
// a cut is a fade rendered into the stream, and a phrase keeps its own timing
// however late the stream starts. Everything runs with the loop locked.
class PlaybackStream {
public:
    struct Placement {
        int atMs;
        SoundTimeline::Samples samples;
    };

    // `alert` is called where sounds asked for will not play after all.
    PlaybackStream(int channels, int rate, std::function<void()> alert);
    ~PlaybackStream();
    PlaybackStream(const PlaybackStream&) = delete;
    PlaybackStream& operator=(const PlaybackStream&) = delete;

    // Connects the stream to the server, once the context is ready.
    void Open(pa_context* context, pa_mainloop_api* api);
    bool Lost() const;

    // Places the sounds at their times from now, each cutting off the one
    // sounding when it begins; `replacing` first forgets those still to come.
    void Play(const std::vector<Placement>& sounds, bool replacing);
    // Keeps the stream up until `at` on the loop's clock (no longer than its
    // sounds, once `at` is past), with nothing to play:
    // a sound asked for meanwhile is written where the server reads and heard
    // at once, with no wait for the server to take the stream up.
    void KeepReadyUntil(pa_usec_t at);
    // Forgets what it was asked to play and has not begun, with the alert
    // standing in for it.
    void Fail();

private:
    enum class State { Idle, Starting, Playing };

    qint64 Now();
    std::optional<qint64> ReadFrame() const;
    qint64 Ahead() const;
    qint64 SinceFigures(const pa_timing_info& timing) const;
    // Whether the server has read all there is to play, by the estimate.
    bool RanDry() const;
    void Write(qint64 from);
    // Whether the server took it.
    bool WritePiece(qint64 from, qint64 until);
    void StartFromRest();
    void Resume(bool dry);
    void WatchForTheEnd();
    void KeepFiguresFresh();
    // Sets the timer `event` (made where there is none) to call `callback` at `at`.
    void Schedule(pa_time_event*& event, pa_usec_t at, pa_time_event_cb_t callback);
    void Rest();
    qint64 FramesIn(pa_usec_t usec) const;

    static void Changed(pa_stream* stream, void* self);
    static void Started(pa_stream* stream, void* self);
    static void WantsData(pa_stream* stream, size_t bytes, void* self);
    void Learn(const pa_timing_info* timing);
    static void TimingUpdated(pa_stream* stream, int success, void* self);
    static void TakeUp(pa_stream* stream, int success, void* self);
    static void LatencySet(pa_stream* stream, int success, void* self);
    static void Refresh(pa_mainloop_api* api, pa_time_event* event, const struct timeval* time, void* self);
    static void MaybeOver(pa_mainloop_api* api, pa_time_event* event, const struct timeval* time, void* self);
    static void OverChecked(pa_stream* stream, int success, void* self);

    const int channels_;
    const int rate_;
    const std::function<void()> alert_;
    pa_context* context_ = nullptr;
    pa_mainloop_api* api_ = nullptr;
    pa_stream* stream_ = nullptr;
    pa_time_event* over_ = nullptr;
    pa_time_event* refresh_ = nullptr;
    pa_operation* startAsk_ = nullptr;   // the latency, then the figures, asked on the way up
    pa_operation* overCheck_ = nullptr;
    SoundTimeline timeline_;
    State state_ = State::Idle;
    bool failed_ = false;
    qint64 rendersAhead_;   // how far beyond what is heard the sink renders, by its latency
    qint64 written_ = 0;   // the frame the server's queue ends at
    qint64 now_;   // where sounds placed now begin, as of the latest look
    pa_usec_t readyUntil_ = 0;
};
