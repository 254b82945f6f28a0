// SPDX-License-Identifier: GPL-3.0-or-later
#include "PlaybackStream.h"

#include <pulse/pulseaudio.h>

#include <algorithm>
#include <cstdio>
#include <utility>

namespace {

// The latency the stream asks of the sink while it plays: the sink renders no
// further ahead of the speaker than a part of it (a quarter, on PulseAudio), so
// a press, written just beyond what is rendered, is heard within milliseconds.
// While the stream is corked it asks for a relaxed one instead: a sink keeps to
// the lowest latency asked of it, corked streams included, and a short one
// would keep an idle server waking every few milliseconds.
constexpr pa_usec_t PlayingLatencyUs = 12 * PA_USEC_PER_MSEC;
constexpr pa_usec_t IdleLatencyUs = 2 * PA_USEC_PER_SEC;
// What is written ahead of the server at a time: a note in one piece, its
// first milliseconds in one of their own.
constexpr pa_usec_t PieceUs = 2 * PA_USEC_PER_SEC;
constexpr pa_usec_t FirstPieceUs = 20 * PA_USEC_PER_MSEC;
// The stream is corked this long after the server has read its last sound,
// time enough for the sink to play it; a corked stream keeps no sink running.
constexpr pa_usec_t CorkAfterUs = 300 * PA_USEC_PER_MSEC;
// While it plays, the server's figures are asked anew this often: carried on
// from figures hundreds of milliseconds old, the estimate of where the sink
// has rendered to falls behind it at times.
constexpr pa_usec_t RefreshUs = 50 * PA_USEC_PER_MSEC;
// A cut sound fades out this long under the next: short enough not to blur
// the new attack, long enough to leave no click.
constexpr int FadeMs = 8;
// A sink renders ahead of what it plays by up to its configured latency, and
// what it has rendered not every sink takes back to render anew (nor does a
// recorder of its monitor what it was handed): a sound begins that far beyond
// what is heard, and this much more for the way to the server and the
// estimate's lag behind it, on a busy machine too.
constexpr pa_usec_t MarginUs = 5 * PA_USEC_PER_MSEC;
// A stream starts that far beyond what the sink has rendered, but no further
// than this: a sink still far ahead under a longer latency another program
// asked for takes it up after a rewind of its own reach, and this much silence
// first keeps the attack whole (measured with a recorder of 500 ms). So does
// a sink whose latency the server has not told yet.
constexpr pa_usec_t FarAheadUs = 11 * PA_USEC_PER_MSEC;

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
    , rendersAhead_(FramesIn(FarAheadUs))
    , now_(Ahead())
{
}

PlaybackStream::~PlaybackStream()
{
    // Nothing of the stream may call back into what is gone.
    Cancel(startAsk_);
    Cancel(overCheck_);
    if (over_)
        api_->time_free(over_);
    if (refresh_)
        api_->time_free(refresh_);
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
    // A queue that ran dry plays again from where it ends, after a rewind of
    // the sink; what the sink rendered of it before the rewind is lost, so a
    // little silence goes first.
    const bool dry = state_ == State::Playing && Now() == written_;
    if (dry)
        now_ = written_ + rendersAhead_;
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
    if (state_ == State::Starting)
        return;   // written once the sink takes the stream up
    Write(dry ? written_ : now);
    Resume(dry);
}

void PlaybackStream::KeepReadyUntil(pa_usec_t at)
{
    readyUntil_ = at;
    if (!stream_ || pa_stream_get_state(stream_) != PA_STREAM_READY)
        return;   // taken up once it is
    if (state_ == State::Idle && at > pa_rtclock_now())
        StartFromRest();
    else if (state_ == State::Playing)
        WatchForTheEnd();
}

void PlaybackStream::Fail()
{
    if (failed_)
        return;
    failed_ = true;
    if (state_ != State::Playing && timeline_.End() > now_)
        alert_();
}

// Where sounds placed now begin: just beyond what the sink has rendered, or
// where a stream that does not play will start. Never earlier than the sounds
// placed before, so that a sound placed now is never taken for one still to
// come, nor than what the server has read: it drops what is written there.
qint64 PlaybackStream::Now()
{
    if (state_ == State::Playing) {
        if (const std::optional<qint64> read = ReadFrame()) {
            // What the sink plays now: what it has read less what it holds rendered.
            const qint64 heard = *read - FramesIn(pa_stream_get_timing_info(stream_)->sink_usec);
            now_ = std::max(now_, std::min(written_, std::max(*read, heard + Ahead())));
        }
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
    return timing->read_index / (qint64(sizeof(float)) * channels_) + SinceFigures(*timing);
}

// A sound placed now begins a margin beyond what the sink may have rendered.
qint64 PlaybackStream::Ahead() const
{
    return rendersAhead_ + FramesIn(MarginUs);
}

bool PlaybackStream::RanDry() const
{
    return timeline_.End() <= written_ && ReadFrame().value_or(0) >= written_;
}

qint64 PlaybackStream::SinceFigures(const pa_timing_info& timing) const
{
    timeval now;
    pa_gettimeofday(&now);
    return timing.playing && pa_timeval_cmp(&now, &timing.timestamp) > 0
        ? FramesIn(pa_timeval_diff(&now, &timing.timestamp))
        : 0;
}

void PlaybackStream::TimingUpdated(pa_stream* stream, int success, void* self)
{
    static_cast<PlaybackStream*>(self)->Learn(success ? pa_stream_get_timing_info(stream) : nullptr);
}

// How far ahead the sink renders, by fresh figures.
void PlaybackStream::Learn(const pa_timing_info* timing)
{
    if (timing && timing->configured_sink_usec > 0)
        rendersAhead_ = FramesIn(timing->configured_sink_usec);
}

// Writes the frames from `from` on at their own place in the stream, as far as
// the sounds go and at least over all the server still holds, so that nothing
// written before plays on. The first milliseconds go out before the rest is
// mixed: a cut is written just beyond what the sink has rendered, and mixing
// two seconds first would let the sink overtake it.
void PlaybackStream::Write(qint64 from)
{
    const qint64 until = std::max(written_, std::min(timeline_.End(), from + FramesIn(PieceUs)));
    const qint64 first = std::min(until, from + FramesIn(FirstPieceUs));
    if (WritePiece(from, first))
        WritePiece(first, until);
    // Not what is over before `from`: a cut may yet write anew from where the server reads.
    timeline_.ForgetOver(now_);
}

bool PlaybackStream::WritePiece(qint64 from, qint64 until)
{
    if (until <= from)
        return true;
    std::vector<float> samples(size_t(until - from) * size_t(channels_));
    timeline_.Render(from, samples);
    const auto frameBytes = int64_t(sizeof(float)) * channels_;
    if (pa_stream_write(stream_, samples.data(), samples.size() * sizeof(float), nullptr, from * frameBytes,
                        PA_SEEK_ABSOLUTE)
        != 0)
        return false;
    written_ = std::max(written_, until);
    return true;
}

// Uncorked only once the server has the short latency: under the idle one the
// sink would render far ahead, and a sink that cannot take that back would play
// a cut that late. Then written from where the queue ends, silence first: as
// much as the sink renders ahead under that latency. Kept ready with nothing to
// play, it starts dry, where the server reads.
void PlaybackStream::StartFromRest()
{
    state_ = State::Starting;
    const pa_buffer_attr buffer = BufferFor(PlayingLatencyUs, *pa_stream_get_sample_spec(stream_));
    Cancel(startAsk_);
    startAsk_ = pa_stream_set_buffer_attr(stream_, &buffer, &PlaybackStream::LatencySet, this);
}

void PlaybackStream::LatencySet(pa_stream* stream, int, void* self)
{
    auto* playback = static_cast<PlaybackStream*>(self);
    Forget(std::exchange(playback->startAsk_, nullptr));
    if (playback->state_ == State::Starting)
        playback->startAsk_ = pa_stream_update_timing_info(stream, &PlaybackStream::TakeUp, self);
}

// The sounds asked for meanwhile were placed from where the stream would start
// by the last figures; they move to where it starts by these.
void PlaybackStream::TakeUp(pa_stream* stream, int success, void* self)
{
    auto* playback = static_cast<PlaybackStream*>(self);
    Forget(std::exchange(playback->startAsk_, nullptr));
    if (playback->state_ != State::Starting)
        return;
    const pa_timing_info* timing = success ? pa_stream_get_timing_info(stream) : nullptr;
    playback->Learn(timing);
    const pa_usec_t rendered = timing ? std::max(timing->sink_usec, timing->configured_sink_usec) : FarAheadUs;
    const bool sounds = playback->timeline_.End() > playback->now_;
    const qint64 start
        = playback->written_ + (sounds ? playback->FramesIn(std::min(rendered + MarginUs, FarAheadUs)) : 0);
    playback->timeline_.Shift(playback->written_, start - playback->now_);
    playback->now_ = start;
    playback->state_ = State::Playing;
    playback->Write(playback->written_);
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
    Forget(pa_stream_update_timing_info(stream_, &PlaybackStream::TimingUpdated, this));
    KeepFiguresFresh();
    WatchForTheEnd();
}

void PlaybackStream::KeepFiguresFresh()
{
    Schedule(refresh_, pa_rtclock_now() + RefreshUs, &PlaybackStream::Refresh);
}

void PlaybackStream::Schedule(pa_time_event*& event, pa_usec_t at, pa_time_event_cb_t callback)
{
    if (event)
        pa_context_rttime_restart(context_, event, at);
    else
        event = pa_context_rttime_new(context_, at, callback, this);
}

void PlaybackStream::Refresh(pa_mainloop_api*, pa_time_event*, const timeval*, void* self)
{
    auto* playback = static_cast<PlaybackStream*>(self);
    if (playback->state_ != State::Playing || playback->RanDry())
        return;   // a sound to come writes where the queue ends, and asks anew
    Forget(pa_stream_update_timing_info(playback->stream_, &PlaybackStream::TimingUpdated, playback));
    playback->KeepFiguresFresh();
}

void PlaybackStream::WatchForTheEnd()
{
    const qint64 left = std::max<qint64>(0, std::max(timeline_.End(), written_) - ReadFrame().value_or(now_));
    const pa_usec_t over = pa_rtclock_now() + pa_usec_t(left) * PA_USEC_PER_SEC / pa_usec_t(rate_) + CorkAfterUs;
    Schedule(over_, std::max(over, readyUntil_), &PlaybackStream::MaybeOver);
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
        && playback->timeline_.End() <= playback->written_ && pa_rtclock_now() >= playback->readyUntil_)
        playback->Rest();
    else
        playback->WatchForTheEnd();
}

// The server has read all there was: the stream resumes from there.
void PlaybackStream::Rest()
{
    state_ = State::Idle;
    now_ = written_ + Ahead();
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
        if (playback->timeline_.End() > playback->now_ || playback->readyUntil_ > pa_rtclock_now())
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
void PlaybackStream::Started(pa_stream* stream, void* self)
{
    Forget(pa_stream_update_timing_info(stream, &PlaybackStream::TimingUpdated, self));
}

// Only while it plays: a stream on its way up is written once the sink takes
// it up, from where that puts its sounds.
void PlaybackStream::WantsData(pa_stream*, size_t, void* self)
{
    auto* playback = static_cast<PlaybackStream*>(self);
    if (playback->state_ == State::Playing && playback->timeline_.End() > playback->written_)
        playback->Write(playback->written_);
}
