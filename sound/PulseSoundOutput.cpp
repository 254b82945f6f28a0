// SPDX-License-Identifier: GPL-3.0-or-later
#include "PulseSoundOutput.h"

#include <QApplication>
#include <QFileInfo>

#include <pulse/pulseaudio.h>

#include <utility>

namespace {

// The latency the stream asks of the sink while a sound plays: the sink renders
// no further ahead than this, so a sound waits behind no more, even on a sink
// that cannot rewind what it has rendered. While the stream is corked it asks
// for a relaxed one instead: a sink keeps to the lowest latency asked of it,
// corked streams included, and a short one would keep an idle server waking
// every few milliseconds.
constexpr pa_usec_t PlayingLatencyUs = 20 * PA_USEC_PER_MSEC;
constexpr pa_usec_t IdleLatencyUs = 2 * PA_USEC_PER_SEC;
// A sound goes to the server in pieces of this length: a note in one piece.
constexpr pa_usec_t PieceUs = 2 * PA_USEC_PER_SEC;
// The stream is corked this long after a sound's last sample was written, time
// enough for it to reach the speaker; a corked stream keeps no sink running.
constexpr pa_usec_t CorkAfterUs = 300 * PA_USEC_PER_MSEC;

class LoopLock {
public:
    explicit LoopLock(pa_threaded_mainloop* loop)
        : loop_(loop)
    {
        pa_threaded_mainloop_lock(loop_);
    }
    ~LoopLock() { pa_threaded_mainloop_unlock(loop_); }
    LoopLock(const LoopLock&) = delete;
    LoopLock& operator=(const LoopLock&) = delete;

private:
    pa_threaded_mainloop* loop_;
};

pa_sample_spec SampleFormat(WaveSound::Encoding encoding, int channels, int rate)
{
    static constexpr pa_sample_format_t formats[]
        = {PA_SAMPLE_U8, PA_SAMPLE_S16LE, PA_SAMPLE_S24LE, PA_SAMPLE_S32LE, PA_SAMPLE_FLOAT32LE};
    return {formats[int(encoding)], uint32_t(rate), uint8_t(channels)};
}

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

bool Gone(pa_stream* stream)
{
    const pa_stream_state_t state = pa_stream_get_state(stream);
    return state == PA_STREAM_FAILED || state == PA_STREAM_TERMINATED;
}

// Lets go of a stream: no callback of it reaches the output any more.
void Release(pa_stream* stream)
{
    pa_stream_set_state_callback(stream, nullptr, nullptr);
    pa_stream_set_write_callback(stream, nullptr, nullptr);
    pa_stream_unref(stream);
}

}   // namespace

PulseSoundOutput::PulseSoundOutput()
    : name_(QCoreApplication::applicationName().toUtf8())
{
}

PulseSoundOutput::~PulseSoundOutput()
{
    if (preparing_.joinable())
        preparing_.join();
    if (!loop_)
        return;
    pa_threaded_mainloop_lock(loop_);
    Disconnect();
    pa_threaded_mainloop_unlock(loop_);
    pa_threaded_mainloop_stop(loop_);
    pa_threaded_mainloop_free(loop_);
}

void PulseSoundOutput::Prepare(const QStringList& paths)
{
    if (preparing_.joinable())
        preparing_.join();
    pa_threaded_mainloop* loop = Loop();
    if (!loop)
        return;
    // Reading the client configuration and connecting take a few milliseconds of
    // file and socket work, decoding a few more: none of it on the caller's thread.
    preparing_ = std::thread([this, loop, paths] {
        {
            const LoopLock lock(loop);
            Connect();
        }
        for (const QString& path : paths) {
            const Sound sound = Load(path);
            if (!sound)
                continue;
            const LoopLock lock(loop);
            wanted_.insert(FormatOf(*sound));
            if (context_ && pa_context_get_state(context_) == PA_CONTEXT_READY)
                StreamFor(FormatOf(*sound));
        }
    });
}

void PulseSoundOutput::Play(const QString& path)
{
    const Sound sound = Load(path);
    pa_threaded_mainloop* loop = Loop();
    if (loop) {
        const LoopLock lock(loop);
        Stop();
        waiting_ = sound;   // in place of any sound still waiting for its stream
        if (sound) {
            wanted_.insert(FormatOf(*sound));
            Connect();
            if (context_ && pa_context_get_state(context_) == PA_CONTEXT_READY)
                StartWaiting();
        }
    }
    if (!sound || !loop)
        QApplication::beep();
}

PulseSoundOutput::Sound PulseSoundOutput::Load(const QString& path)
{
    const QString key = QFileInfo(path).absoluteFilePath();
    {
        const std::lock_guard lock(soundsMutex_);
        if (const Sound known = sounds_.value(key))
            return known;
    }
    // Only what was read is kept: a missing file may still turn up.
    std::optional<WaveSound> read = ReadWaveFile(key);
    if (!read)
        return nullptr;
    const auto sound = std::make_shared<const WaveSound>(std::move(*read));
    const std::lock_guard lock(soundsMutex_);
    sounds_.insert(key, sound);
    return sound;
}

// Made on the caller's thread, so that a sound played while the files are
// prepared finds it; it is quick, a thread and a pipe.
pa_threaded_mainloop* PulseSoundOutput::Loop()
{
    if (!loop_) {
        loop_ = pa_threaded_mainloop_new();
        if (loop_ && pa_threaded_mainloop_start(loop_) < 0) {
            pa_threaded_mainloop_free(loop_);
            loop_ = nullptr;
        }
    }
    return loop_;
}

void PulseSoundOutput::Connect()
{
    if (context_) {
        const pa_context_state_t state = pa_context_get_state(context_);
        if (state != PA_CONTEXT_FAILED && state != PA_CONTEXT_TERMINATED)
            return;
        Disconnect();   // the server went away: a new connection, new streams
    }
    context_ = pa_context_new(pa_threaded_mainloop_get_api(loop_), name_.constData());
    if (!context_) {
        FailWaiting();
        return;
    }
    pa_context_set_state_callback(context_, &PulseSoundOutput::ContextChanged, this);
    if (pa_context_connect(context_, nullptr, PA_CONTEXT_NOFLAGS, nullptr) < 0)
        FailWaiting();
}

void PulseSoundOutput::Disconnect()
{
    if (soundOver_) {
        pa_threaded_mainloop_get_api(loop_)->time_free(soundOver_);
        soundOver_ = nullptr;
    }
    for (auto& [format, stream] : streams_) {
        if (!Gone(stream))
            pa_stream_disconnect(stream);
        Release(stream);
    }
    streams_.clear();
    playing_ = nullptr;
    playingSound_ = nullptr;
    if (context_) {
        pa_context_set_state_callback(context_, nullptr, nullptr);
        pa_context_disconnect(context_);
        pa_context_unref(context_);
        context_ = nullptr;
    }
}

pa_stream* PulseSoundOutput::StreamFor(const Format& format)
{
    pa_stream*& stream = streams_[format];
    if (stream && Gone(stream)) {
        if (playing_ == stream)
            playing_ = nullptr;
        Release(stream);
        stream = nullptr;
    }
    if (!stream)
        stream = OpenStream(format);
    return stream;
}

pa_stream* PulseSoundOutput::OpenStream(const Format& format)
{
    const auto [encoding, channels, rate] = format;
    const pa_sample_spec samples = SampleFormat(encoding, channels, rate);
    pa_channel_map map;
    pa_channel_map_init_extend(&map, samples.channels, PA_CHANNEL_MAP_DEFAULT);
    pa_stream* stream = pa_stream_new(context_, "Sounds", &samples, &map);
    if (!stream)
        return nullptr;
    pa_stream_set_state_callback(stream, &PulseSoundOutput::StreamChanged, this);
    pa_stream_set_write_callback(stream, &PulseSoundOutput::StreamWantsData, this);

    const pa_buffer_attr buffer = BufferFor(IdleLatencyUs, samples);
    const auto flags = pa_stream_flags_t(PA_STREAM_START_CORKED | PA_STREAM_ADJUST_LATENCY);
    if (pa_stream_connect_playback(stream, nullptr, &buffer, flags, nullptr, nullptr) < 0) {
        Release(stream);
        return nullptr;
    }
    return stream;
}

void PulseSoundOutput::StartWaiting()
{
    if (!waiting_)
        return;
    pa_stream* stream = StreamFor(FormatOf(*waiting_));
    if (!stream) {
        FailWaiting();
        return;
    }
    if (pa_stream_get_state(stream) == PA_STREAM_READY)
        Start(stream, std::exchange(waiting_, nullptr));
    // Otherwise the stream's turning ready starts it.
}

void PulseSoundOutput::Start(pa_stream* stream, Sound sound)
{
    playing_ = stream;
    playingSound_ = std::move(sound);
    written_ = 0;
    awaitingLatency_ = true;
    // Fed only once the server has the short latency: under the idle one it
    // would render far ahead, and a sound cut off would play on from there.
    const pa_buffer_attr buffer = BufferFor(PlayingLatencyUs, *pa_stream_get_sample_spec(stream));
    Forget(pa_stream_set_buffer_attr(stream, &buffer, &PulseSoundOutput::StreamLatencySet, this));

    const pa_usec_t length
        = pa_bytes_to_usec(uint64_t(playingSound_->samples.size()), pa_stream_get_sample_spec(stream));
    const pa_usec_t over = pa_rtclock_now() + length + CorkAfterUs;
    if (soundOver_)
        pa_context_rttime_restart(context_, soundOver_, over);
    else
        soundOver_ = pa_context_rttime_new(context_, over, &PulseSoundOutput::SoundOver, this);
}

void PulseSoundOutput::StreamLatencySet(pa_stream* stream, int, void* self)
{
    auto* output = static_cast<PulseSoundOutput*>(self);
    if (stream != output->playing_ || !output->awaitingLatency_)
        return;   // cut off meanwhile, or already started
    output->awaitingLatency_ = false;
    output->Feed();
    Forget(pa_stream_cork(stream, 0, nullptr, nullptr));
    // A sound shorter than the stream's start threshold would otherwise wait for more.
    Forget(pa_stream_trigger(stream, nullptr, nullptr));
}

void PulseSoundOutput::Feed()
{
    if (!playing_ || !playingSound_)
        return;
    const QByteArray& samples = playingSound_->samples;
    const auto piece = qsizetype(pa_usec_to_bytes(PieceUs, pa_stream_get_sample_spec(playing_)));
    const qsizetype size = qMin(piece, samples.size() - written_);
    if (size <= 0)
        return;
    if (pa_stream_write(playing_, samples.constData() + written_, size_t(size), nullptr, 0, PA_SEEK_RELATIVE) == 0)
        written_ += size;
}

// Corks the stream playing and drops what it still holds: the next sound starts
// on an empty stream, at once.
void PulseSoundOutput::Stop()
{
    if (!playing_)
        return;
    if (!Gone(playing_)) {
        Forget(pa_stream_cork(playing_, 1, nullptr, nullptr));
        Forget(pa_stream_flush(playing_, nullptr, nullptr));
        const pa_buffer_attr buffer = BufferFor(IdleLatencyUs, *pa_stream_get_sample_spec(playing_));
        Forget(pa_stream_set_buffer_attr(playing_, &buffer, nullptr, nullptr));
    }
    playing_ = nullptr;
    playingSound_ = nullptr;
}

// The sound waiting for the server will not play: the alert sound stands in,
// from the GUI thread. Preparing alone never alerts.
void PulseSoundOutput::FailWaiting()
{
    if (!waiting_)
        return;
    waiting_ = nullptr;
    QMetaObject::invokeMethod(
        this, [] { QApplication::beep(); }, Qt::QueuedConnection);
}

void PulseSoundOutput::ContextChanged(pa_context* context, void* self)
{
    auto* output = static_cast<PulseSoundOutput*>(self);
    switch (pa_context_get_state(context)) {
    case PA_CONTEXT_READY:
        for (const Format& format : output->wanted_)
            output->StreamFor(format);
        output->StartWaiting();
        break;
    case PA_CONTEXT_FAILED:
    case PA_CONTEXT_TERMINATED:
        output->FailWaiting();
        break;
    default:
        break;
    }
}

void PulseSoundOutput::StreamChanged(pa_stream* stream, void* self)
{
    auto* output = static_cast<PulseSoundOutput*>(self);
    const Sound& waiting = output->waiting_;
    const auto waitingFor = waiting ? output->streams_.find(FormatOf(*waiting)) : output->streams_.end();
    const bool awaited = waitingFor != output->streams_.end() && waitingFor->second == stream;
    switch (pa_stream_get_state(stream)) {
    case PA_STREAM_READY:
        if (awaited)
            output->StartWaiting();
        break;
    case PA_STREAM_FAILED:
    case PA_STREAM_TERMINATED:
        if (awaited)
            output->FailWaiting();
        break;
    default:
        break;
    }
}

void PulseSoundOutput::StreamWantsData(pa_stream* stream, size_t, void* self)
{
    auto* output = static_cast<PulseSoundOutput*>(self);
    if (stream == output->playing_ && !output->awaitingLatency_)
        output->Feed();
}

void PulseSoundOutput::SoundOver(pa_mainloop_api*, pa_time_event*, const timeval*, void* self)
{
    static_cast<PulseSoundOutput*>(self)->Stop();
}
