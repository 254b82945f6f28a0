// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <atomic>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

struct pa_simple;

// Plays into a sink of an audio server as a singer in front of a microphone
// would, whose monitor is that microphone: a stream of its own that never
// stops (silence between sounds), written 10 ms at a time by a thread of its
// own, so that the server's clock paces it. It knows when each sample it
// handed over sounds, on the frames' clock (SteadyNowMs).
class SinkFeeder {
public:
    static constexpr int Rate = 48000;

    SinkFeeder(const QString& server, const QString& sink);
    ~SinkFeeder();

    // Empty once the stream plays; else why it does not.
    QString Failure() const { return failure_; }

    // Plays the samples after what is still to be played; returns at once
    // with the number of the first of them among every sample fed.
    std::size_t Play(const std::vector<float>& samples);
    // Whether everything handed over has been written to the server.
    bool Drained() const;
    // When sample `index` of all fed reached the sink; negative until it is written.
    double SoundsAtMs(std::size_t index) const;

private:
    void Feed();

    QString failure_;
    pa_simple* stream_ = nullptr;
    mutable std::mutex mutex_;
    std::deque<float> waiting_;
    std::size_t written_ = 0;   // samples handed to the server
    std::vector<std::pair<std::size_t, double>> chunkTimes_;   // a chunk's first sample, when it sounds
    std::atomic<bool> stop_{false};
    std::thread feeding_;
};
