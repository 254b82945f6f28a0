// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "sound/SoundOutput.h"
#include "sound/WaveSound.h"

#include <QByteArray>
#include <QHash>
#include <QObject>

#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <tuple>

struct pa_context;
struct pa_stream;
struct pa_threaded_mainloop;
struct pa_time_event;

// The sound module: plays through the PulseAudio client library, which PipeWire's
// server speaks as well. The files are decoded once and kept; one playback
// stream per sample format is opened once and kept, corked between sounds, so a
// sound costs one write to the server instead of a new stream. A corked stream
// keeps neither the program nor the server busy.
class PulseSoundOutput : public QObject, public SoundOutput {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID SoundOutput_iid)
    Q_INTERFACES(SoundOutput)

public:
    PulseSoundOutput();
    ~PulseSoundOutput() override;

    void Prepare(const QStringList& paths) override;
    void Play(const QString& path) override;

private:
    using Sound = std::shared_ptr<const WaveSound>;
    using Format = std::tuple<WaveSound::Encoding, int, int>;   // encoding, channels, rate
    static Format FormatOf(const WaveSound& sound) { return {sound.encoding, sound.channels, sound.rate}; }

    Sound Load(const QString& path);
    pa_threaded_mainloop* Loop();

    // The rest run with the loop locked, on any thread.
    void Connect();
    void Disconnect();
    pa_stream* StreamFor(const Format& format);
    pa_stream* OpenStream(const Format& format);
    void StartWaiting();
    void Start(pa_stream* stream, Sound sound);
    void Feed();
    void Stop();
    void FailWaiting();

    static void ContextChanged(pa_context* context, void* self);
    static void StreamChanged(pa_stream* stream, void* self);
    static void StreamWantsData(pa_stream* stream, size_t bytes, void* self);
    static void StreamLatencySet(pa_stream* stream, int success, void* self);
    static void SoundOver(struct pa_mainloop_api* api, pa_time_event* event, const struct timeval* time, void* self);

    const QByteArray name_;

    std::mutex soundsMutex_;
    QHash<QString, Sound> sounds_;   // by absolute path
    std::thread preparing_;

    pa_threaded_mainloop* loop_ = nullptr;
    pa_context* context_ = nullptr;
    std::map<Format, pa_stream*> streams_;
    std::set<Format> wanted_;   // the formats to have a stream for once connected
    Sound waiting_;   // to start once its stream is ready
    pa_stream* playing_ = nullptr;
    Sound playingSound_;
    qsizetype written_ = 0;
    bool awaitingLatency_ = false;   // the short latency asked for, not yet in place
    pa_time_event* soundOver_ = nullptr;
};
