// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "sound/SoundOutput.h"
#include "sound/SoundTimeline.h"

#include <QByteArray>
#include <QHash>
#include <QObject>

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <utility>

class PlaybackStream;
struct pa_context;
struct pa_threaded_mainloop;

// The sound module: plays through the PulseAudio client library, which PipeWire's
// server speaks as well. The files are decoded once and kept; one playback
// stream per channel count and rate is opened once and kept (PlaybackStream),
// so a sound costs one write to the server instead of a new stream.
class PulseSoundOutput : public QObject, public SoundOutput {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID SoundOutput_iid)
    Q_INTERFACES(SoundOutput)

public:
    PulseSoundOutput();
    ~PulseSoundOutput() override;

    void Prepare(const QStringList& paths) override;
    void Play(const QString& path) override;
    void PlayPhrase(const SoundPhrase& phrase) override;
    void KeepReady(int ms) override;

private:
    using Format = std::pair<int, int>;   // channels, rate
    struct Decoded {
        Format format;
        SoundTimeline::Samples samples;
    };
    using Sound = std::shared_ptr<const Decoded>;

    Sound Load(const QString& path);
    pa_threaded_mainloop* Loop();
    void Route(const SoundPhrase& phrase, bool replacing);
    void Alert();

    // The rest run with the loop locked, on any thread.
    void Connect();
    void Disconnect();
    PlaybackStream& StreamFor(const Format& format);
    void FailAll();

    static void ContextChanged(pa_context* context, void* self);

    const QByteArray name_;

    std::mutex soundsMutex_;
    QHash<QString, Sound> sounds_;   // by absolute path
    std::thread preparing_;

    pa_threaded_mainloop* loop_ = nullptr;
    pa_context* context_ = nullptr;
    std::map<Format, std::unique_ptr<PlaybackStream>> streams_;
    std::set<Format> wanted_;   // the formats to have a stream for once connected
    uint64_t readyUntil_ = 0;   // on the loop's clock, for the streams opened meanwhile too
};
