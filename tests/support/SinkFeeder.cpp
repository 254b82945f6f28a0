// SPDX-License-Identifier: GPL-3.0-or-later
#include "SinkFeeder.h"

#include "voice/VoiceModule.h"

#include <pulse/error.h>
#include <pulse/simple.h>

#include <algorithm>

namespace {

// Keeps a PulseAudio playback stream supplied from a thread of its own, in chunks of 10 ms, with
// queued samples or else silence. Play() appends to waiting_; Feed() takes chunks from it, writes
// them and notes in chunkTimes_ when each should sound, which SoundsAtMs() looks up. Since callers
// and the feeding thread share these and written_, mutex_ guards them.
constexpr std::size_t ChunkFrames = SinkFeeder::Rate / 100;

}   // namespace

SinkFeeder::SinkFeeder(const QString& server, const QString& sink)
{
    const pa_sample_spec format{PA_SAMPLE_FLOAT32NE, Rate, 1};
    pa_buffer_attr attributes{};
    attributes.maxlength = uint32_t(-1);
    // A target of two chunks, 20 ms, keeps the delay short; the fields set to -1 are left to the
    // server.
    attributes.tlength = uint32_t(2 * ChunkFrames * sizeof(float));
    attributes.prebuf = uint32_t(-1);
    attributes.minreq = uint32_t(-1);
    attributes.fragsize = uint32_t(-1);
    int error = 0;
    const QByteArray address = server.toUtf8();
    const QByteArray device = sink.toUtf8();
    stream_ = pa_simple_new(address.constData(), "singer", PA_STREAM_PLAYBACK, device.constData(), "sung notes",
                            &format, nullptr, &attributes, &error);
    if (!stream_) {
        failure_ = QStringLiteral("the singer's stream did not open: ") + QString::fromUtf8(pa_strerror(error));
        return;
    }
    feeding_ = std::thread([this] { Feed(); });
}

SinkFeeder::~SinkFeeder()
{
    // The order matters: the flag ends the loop, and the thread must be joined before the stream
    // it uses is freed.
    stop_ = true;
    if (feeding_.joinable())
        feeding_.join();
    if (stream_)
        pa_simple_free(stream_);
}

std::size_t SinkFeeder::Play(const std::vector<float>& samples)
{
    const std::lock_guard lock(mutex_);
    const std::size_t first = written_ + waiting_.size();
    waiting_.insert(waiting_.end(), samples.begin(), samples.end());
    return first;
}

bool SinkFeeder::Drained() const
{
    const std::lock_guard lock(mutex_);
    // Without a stream nothing would ever empty the queue, so that case counts as drained rather
    // than leaving a caller waiting.
    return waiting_.empty() || !stream_;
}

double SinkFeeder::SoundsAtMs(std::size_t index) const
{
    const std::lock_guard lock(mutex_);
    // Finds the first chunk that starts after the index; the one before it holds the index. With
    // chunks at 0, 100 and 200, index 150 lies 50 frames into the second.
    const auto after = std::upper_bound(chunkTimes_.begin(), chunkTimes_.end(), index,
                                        [](std::size_t at, const auto& chunk) { return at < chunk.first; });
    if (after == chunkTimes_.begin() || index >= written_)
        return -1;
    const auto& chunk = *std::prev(after);
    return chunk.second + 1000.0 * double(index - chunk.first) / Rate;
}

void SinkFeeder::Feed()
{
    std::vector<float> chunk(ChunkFrames);
    while (!stop_) {
        {
            const std::lock_guard lock(mutex_);
            const std::size_t taken = std::min(ChunkFrames, waiting_.size());
            std::copy_n(waiting_.begin(), taken, chunk.begin());
            // Silence fills the rest of the chunk, so the stream keeps running between notes.
            std::fill(chunk.begin() + std::ptrdiff_t(taken), chunk.end(), 0.0f);
            waiting_.erase(waiting_.begin(), waiting_.begin() + std::ptrdiff_t(taken));
        }
        int error = 0;
        // Asked before the write, when the latency is the delay until the chunk's first frame is
        // heard.
        const pa_usec_t latency = pa_simple_get_latency(stream_, &error);
        const double soundsAt = SteadyNowMs() + double(latency) / 1000;
        // Done without the lock, because the write blocks while the server's buffer is full and
        // would hold up Play(). That blocking also paces the loop.
        if (pa_simple_write(stream_, chunk.data(), chunk.size() * sizeof(float), &error) < 0)
            return;
        const std::lock_guard lock(mutex_);
        // Entries are added in rising order of their first frame, as the binary search in
        // SoundsAtMs() requires.
        chunkTimes_.emplace_back(written_, soundsAt);
        written_ += ChunkFrames;
    }
}
