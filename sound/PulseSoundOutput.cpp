// SPDX-License-Identifier: GPL-3.0-or-later
#include "PulseSoundOutput.h"

#include "sound/PlaybackStream.h"
#include "sound/WaveSound.h"

#include <QApplication>
#include <QFileInfo>

#include <pulse/pulseaudio.h>

#include <algorithm>

namespace {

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

bool Ready(pa_context* context)
{
    return context && pa_context_get_state(context) == PA_CONTEXT_READY;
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
            wanted_.insert(sound->format);
            if (Ready(context_))
                StreamFor(sound->format);
        }
    });
}

void PulseSoundOutput::Play(const QString& path)
{
    Route({{0, path}}, false);
}

void PulseSoundOutput::PlayPhrase(const SoundPhrase& phrase)
{
    Route(phrase, true);
}

// A phrase plays on the stream of its first sound that can play; a sound that
// cannot (unreadable, or of another format than that first one) only cuts off
// the one before it, and the alert stands in for it. The other streams fall
// silent where the phrase begins.
void PulseSoundOutput::Route(const SoundPhrase& phrase, bool replacing)
{
    std::vector<std::pair<int, Sound>> sounds;
    for (const TimedSound& timed : phrase)
        sounds.emplace_back(timed.atMs, Load(timed.file));
    const auto first = std::find_if(sounds.begin(), sounds.end(), [](const auto& sound) { return sound.second; });
    std::vector<PlaybackStream::Placement> placements;
    bool unplayable = false;
    for (const auto& [atMs, sound] : sounds) {
        const bool fits = sound && sound->format == first->second->format;
        placements.push_back({atMs, fits ? sound->samples : nullptr});
        unplayable = unplayable || !fits;
    }

    pa_threaded_mainloop* loop = Loop();
    if (loop) {
        const LoopLock lock(loop);
        if (!sounds.empty())
            Connect();
        PlaybackStream* target = first != sounds.end() ? &StreamFor(first->second->format) : nullptr;
        if (target)
            wanted_.insert(first->second->format);
        for (auto& [format, stream] : streams_) {
            if (stream.get() == target)
                stream->Play(placements, replacing);
            else if (!stream->Lost())
                stream->Play(sounds.empty() ? std::vector<PlaybackStream::Placement>{}
                                            : std::vector<PlaybackStream::Placement>{{sounds.front().first, nullptr}},
                             replacing);
        }
    }
    if (unplayable || (!loop && !sounds.empty()))
        QApplication::beep();
}

void PulseSoundOutput::KeepReady(int ms)
{
    pa_threaded_mainloop* loop = Loop();
    if (!loop)
        return;
    const LoopLock lock(loop);
    readyUntil_ = pa_rtclock_now() + pa_usec_t(ms) * PA_USEC_PER_MSEC;
    if (ms > 0)
        Connect();   // a server that went away meanwhile is found again before the sound
    for (auto& [format, stream] : streams_)
        stream->KeepReadyUntil(readyUntil_);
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
    const std::optional<WaveSound> read = ReadWaveFile(key);
    if (!read)
        return nullptr;
    const auto samples = std::make_shared<const std::vector<qint16>>(read->Samples16());
    const auto sound = std::make_shared<const Decoded>(Decoded{{read->channels, read->rate}, samples});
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

// The sounds that will not play after all: the alert stands in, from the GUI
// thread. Preparing alone never alerts.
void PulseSoundOutput::Alert()
{
    QMetaObject::invokeMethod(
        this, [] { QApplication::beep(); }, Qt::QueuedConnection);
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
        FailAll();
        return;
    }
    pa_context_set_state_callback(context_, &PulseSoundOutput::ContextChanged, this);
    if (pa_context_connect(context_, nullptr, PA_CONTEXT_NOFLAGS, nullptr) < 0)
        FailAll();
}

void PulseSoundOutput::Disconnect()
{
    streams_.clear();
    if (context_) {
        pa_context_set_state_callback(context_, nullptr, nullptr);
        pa_context_disconnect(context_);
        pa_context_unref(context_);
        context_ = nullptr;
    }
}

// Made before the connection is ready, it keeps what it is asked to play until
// its stream is open.
PlaybackStream& PulseSoundOutput::StreamFor(const Format& format)
{
    std::unique_ptr<PlaybackStream>& stream = streams_[format];
    if (!stream || stream->Lost()) {
        stream = std::make_unique<PlaybackStream>(format.first, format.second, [this] { Alert(); });
        stream->KeepReadyUntil(readyUntil_);
    }
    if (Ready(context_))
        stream->Open(context_, pa_threaded_mainloop_get_api(loop_));
    return *stream;
}

void PulseSoundOutput::FailAll()
{
    for (auto& [format, stream] : streams_)
        stream->Fail();
}

void PulseSoundOutput::ContextChanged(pa_context* context, void* self)
{
    auto* output = static_cast<PulseSoundOutput*>(self);
    switch (pa_context_get_state(context)) {
    case PA_CONTEXT_READY:
        for (const Format& format : output->wanted_)
            output->StreamFor(format);
        break;
    case PA_CONTEXT_FAILED:
    case PA_CONTEXT_TERMINATED:
        output->FailAll();
        break;
    default:
        break;
    }
}
