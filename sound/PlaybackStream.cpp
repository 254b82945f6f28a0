// SPDX-License-Identifier: GPL-3.0-or-later
#include "PlaybackStream.h"

#include <pulse/pulseaudio.h>

#include <algorithm>
#include <utility>

namespace {

// The latency the stream asks of the sink while it plays: the server reads no
// further ahead of the speaker than this, so a cut, written just beyond where
// it reads, is heard at once. While the stream is corked it asks for a relaxed one instead: a sink keeps
// to the lowest latency asked of it, corked streams included, and a short one
// would keep an idle server waking every few milliseconds.
constexpr pa_usec_t PlayingLatencyUs = 20 * PA_USEC_PER_MSEC;
constexpr pa_usec_t IdleLatencyUs = 2 * PA_USEC_PER_SEC;
// What is written ahead of the server at a time: a note in one piece.
constexpr pa_usec_t PieceUs = 2 * PA_USEC_PER_SEC;
// The stream is corked this long after the server has read its last sound,
// time enough for the sink to play it; a corked stream keeps no sink running.
constexpr pa_usec_t CorkAfterUs = 300 * PA_USEC_PER_MSEC;
// A cut sound fades out this long under the next: short enough not to blur
// the new attack, long enough to leave no click.
constexpr int FadeMs = 8;
// A cut is written this far beyond where the server is estimated to read. What
// it has read it has rendered, and not every sink takes that back to render it
// anew (nor does a recorder of the sink's monitor what it was handed); the
// estimate, carried on from the server's latest figures, lags it by a few
// milliseconds at times.
constexpr pa_usec_t LeadUs = 5 * PA_USEC_PER_MSEC;
// A stream that starts from rest begins with this much silence: the sink takes
// the stream up in what it has rendered already, and that much of it may be lost.
constexpr pa_usec_t StartLeadUs = 10 * PA_USEC_PER_MSEC;

pa_buffer_attr BufferFor(pa_usec_t latency, const pa_sample_spec& samples)
{
    pa_buffer_attr buffer;
    buffer.maxlength = uint32_t(-1);
    buffer.tlength = uint32_t(pa_usec_to_bytes(latency, &samples));
    buffer.prebuf = uint32_t(-1);
    buffer.minreq = uint32_t(-1);
    buffer.fragsize = uint32_t(-1);
    return buffer;
}

void Forget(pa_operation* operation)
{
    if (operation)
        pa_operation_unref(operation);
}

void Cancel(pa_operation*& operation)
{
    if (operation) {
        pa_operation_cancel(operation);
        pa_operation_unref(operation);
        operation = nullptr;
    }
}

bool Gone(pa_stream* stream)
{
    const pa_stream_state_t state = pa_stream_get_state(stream);
    return state == PA_STREAM_FAILED || state == PA_STREAM_TERMINATED;
}

}   // namespace

PlaybackStream::PlaybackStream(int channels, int rate, std::function<void()> alert)
    : channels_(channels)
    , rate_(rate)
    , alert_(std::move(alert))
    , timeline_(channels, rate * FadeMs / 1000)
    , now_(FramesIn(StartLeadUs))
{
}

PlaybackStream::~PlaybackStream()
{
    // Nothing of the stream may call back into what is gone.
    Cancel(latencyAsk_);
    Cancel(overCheck_);
    if (over_)
        api_->time_free(over_);
    if (!stream_)
        return;
    pa_stream_set_state_callback(stream_, nullptr, nullptr);
    pa_stream_set_write_callback(stream_, nullptr, nullptr);
    pa_stream_set_started_callback(stream_, nullptr, nullptr);
    if (!Gone(stream_))
        pa_stream_disconnect(stream_);
    pa_stream_unref(stream_);
}

void PlaybackStream::Open(pa_context* context, pa_mainloop_api* api)
{
    if (stream_ || failed_)
        return;
    context_ = context;
    api_ = api;
    const pa_sample_spec samples{PA_SAMPLE_FLOAT32LE, uint32_t(rate_), uint8_t(channels_)};
    pa_channel_map map;
    pa_channel_map_init_extend(&map, samples.channels, PA_CHANNEL_MAP_DEFAULT);
    stream_ = pa_stream_new(context, "Sounds", &samples, &map);
    if (!stream_) {
        Fail();
        return;
    }
    pa_stream_set_state_callback(stream_, &PlaybackStream::Changed, this);
    pa_stream_set_write_callback(stream_, &PlaybackStream::WantsData, this);
    pa_stream_set_started_callback(stream_, &PlaybackStream::Started, this);
    const pa_buffer_attr buffer = BufferFor(IdleLatencyUs, samples);
    const auto flags = pa_stream_flags_t(PA_STREAM_START_CORKED | PA_STREAM_ADJUST_LATENCY);
    if (pa_stream_connect_playback(stream_, nullptr, &buffer, flags, nullptr, nullptr) < 0)
        Fail();
}

bool PlaybackStream::Lost() const
{
    return failed_;
}

void PlaybackStream::Play(const std::vector<Placement>& sounds, bool replacing)
{
    const qint64 now = Now();
    const bool forgot = replacing && timeline_.ForgetAfter(now);
    if (sounds.empty() && !forgot)
        return;
    for (const Placement& sound : sounds)
        timeline_.Place(now + qint64(sound.atMs) * rate_ / 1000, sound.samples);
    if (!stream_ || pa_stream_get_state(stream_) != PA_STREAM_READY)
        return;   // written from the start once it is
    if (state_ == State::Idle) {
        if (timeline_.End() > now)
            StartFromRest();
        return;
    }
    const bool dry = now == written_;
    Write(now);
    if (state_ == State::Playing)
        Resume(dry);
}

void PlaybackStream::Fail()
{
    if (failed_)
        return;
    failed_ = true;
    if (state_ != State::Playing && timeline_.End() > now_)
        alert_();
}

// Where sounds placed now begin: just beyond where the server reads, or where
// a stream that does not play will start. Never earlier than the sounds placed
// before, so that a sound placed now is never taken for one still to come.
qint64 PlaybackStream::Now()
{
    if (state_ == State::Playing) {
        if (const std::optional<qint64> read = ReadFrame())
            now_ = std::max(now_, std::min(written_, *read + FramesIn(LeadUs)));
    }
    return now_;
}

// The frame the server reads now: where it read at its latest timing figures,
// carried on at the stream's rate while it plays. Past the end of a queue that
// ran dry the figure runs on, but the queue's end bounds what it is used for.
std::optional<qint64> PlaybackStream::ReadFrame() const
{
    const pa_timing_info* timing = pa_stream_get_timing_info(stream_);
    if (!timing || timing->read_index_corrupt)
        return std::nullopt;
    qint64 frame = timing->read_index / (qint64(sizeof(float)) * channels_);
    timeval now;
    pa_gettimeofday(&now);
    if (timing->playing && pa_timeval_cmp(&now, &timing->timestamp) > 0)
        frame += FramesIn(pa_timeval_diff(&now, &timing->timestamp));
    return frame;
}

// Writes the frames from `from` on at their own place in the stream, as far as
// the sounds go and at least over all the server still holds, so that nothing
// written before plays on.
void PlaybackStream::Write(qint64 from)
{
    const qint64 until = std::max(written_, std::min(timeline_.End(), from + FramesIn(PieceUs)));
    if (until <= from)
        return;
    std::vector<float> samples(size_t(until - from) * size_t(channels_));
    timeline_.Render(from, samples);
    const auto frameBytes = int64_t(sizeof(float)) * channels_;
    if (pa_stream_write(stream_, samples.data(), samples.size() * sizeof(float), nullptr, from * frameBytes,
                        PA_SEEK_ABSOLUTE)
        == 0)
        written_ = until;
    // Not what is over before `from`: a cut may yet write anew from where the server reads.
    timeline_.ForgetOver(now_);
}

// Written from where the queue ends, silence first, and uncorked only once the
// server has the short latency: under the idle one the sink would render far
// ahead, and a sink that cannot take that back would play a cut that late.
void PlaybackStream::StartFromRest()
{
    Write(written_);
    state_ = State::Starting;
    const pa_buffer_attr buffer = BufferFor(PlayingLatencyUs, *pa_stream_get_sample_spec(stream_));
    Cancel(latencyAsk_);
    latencyAsk_ = pa_stream_set_buffer_attr(stream_, &buffer, &PlaybackStream::LatencySet, this);
}

void PlaybackStream::LatencySet(pa_stream* stream, int, void* self)
{
    auto* playback = static_cast<PlaybackStream*>(self);
    Forget(std::exchange(playback->latencyAsk_, nullptr));
    if (playback->state_ != State::Starting)
        return;
    playback->state_ = State::Playing;
    Forget(pa_stream_cork(stream, 0, nullptr, nullptr));
    playback->Resume(true);
}

// `dry`: the sounds were written where the queue ended, and a queue that ran
// dry waits for a whole buffer before it plays again, more than a short sound
// may hold.
void PlaybackStream::Resume(bool dry)
{
    if (dry)
        Forget(pa_stream_trigger(stream_, nullptr, nullptr));
    // Where the server reads is carried on from these figures.
    Forget(pa_stream_update_timing_info(stream_, nullptr, nullptr));
    WatchForTheEnd();
}

void PlaybackStream::WatchForTheEnd()
{
    const qint64 left = std::max<qint64>(0, std::max(timeline_.End(), written_) - ReadFrame().value_or(now_));
    const pa_usec_t at = pa_rtclock_now() + pa_usec_t(left) * PA_USEC_PER_SEC / pa_usec_t(rate_) + CorkAfterUs;
    if (over_)
        pa_context_rttime_restart(context_, over_, at);
    else
        over_ = pa_context_rttime_new(context_, at, &PlaybackStream::MaybeOver, this);
}

// Decided on fresh figures: the local estimate runs on past a queue that ran dry.
void PlaybackStream::MaybeOver(pa_mainloop_api*, pa_time_event*, const timeval*, void* self)
{
    auto* playback = static_cast<PlaybackStream*>(self);
    if (!playback->overCheck_)
        playback->overCheck_ = pa_stream_update_timing_info(playback->stream_, &PlaybackStream::OverChecked, playback);
}

void PlaybackStream::OverChecked(pa_stream* stream, int success, void* self)
{
    auto* playback = static_cast<PlaybackStream*>(self);
    Forget(std::exchange(playback->overCheck_, nullptr));
    if (playback->state_ != State::Playing)
        return;
    const pa_timing_info* timing = success ? pa_stream_get_timing_info(stream) : nullptr;
    const int64_t writtenBytes = playback->written_ * int64_t(sizeof(float)) * playback->channels_;
    if (timing && !timing->read_index_corrupt && timing->read_index >= writtenBytes
        && playback->timeline_.End() <= playback->written_)
        playback->Rest();
    else
        playback->WatchForTheEnd();
}

// The server has read all there was: the stream resumes from there.
void PlaybackStream::Rest()
{
    state_ = State::Idle;
    now_ = written_ + FramesIn(StartLeadUs);
    timeline_.ForgetOver(written_);
    Forget(pa_stream_cork(stream_, 1, nullptr, nullptr));
    const pa_buffer_attr buffer = BufferFor(IdleLatencyUs, *pa_stream_get_sample_spec(stream_));
    Forget(pa_stream_set_buffer_attr(stream_, &buffer, nullptr, nullptr));
}

qint64 PlaybackStream::FramesIn(pa_usec_t usec) const
{
    return qint64(usec * pa_usec_t(rate_) / PA_USEC_PER_SEC);
}

void PlaybackStream::Changed(pa_stream* stream, void* self)
{
    auto* playback = static_cast<PlaybackStream*>(self);
    switch (pa_stream_get_state(stream)) {
    case PA_STREAM_READY:
        // What was asked for while it connected.
        if (playback->timeline_.End() > playback->now_)
            playback->StartFromRest();
        break;
    case PA_STREAM_FAILED:
    case PA_STREAM_TERMINATED:
        playback->Fail();
        break;
    default:
        break;
    }
}

// The server reads the stream from now on, no longer from where it stood.
void PlaybackStream::Started(pa_stream* stream, void*)
{
    Forget(pa_stream_update_timing_info(stream, nullptr, nullptr));
}

void PlaybackStream::WantsData(pa_stream*, size_t, void* self)
{
    auto* playback = static_cast<PlaybackStream*>(self);
    if (playback->timeline_.End() > playback->written_)
        playback->Write(playback->written_);
}
