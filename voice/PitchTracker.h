// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drill/SungNoteRule.h"

#include <aubio/aubio.h>

#include <cstddef>
#include <functional>
#include <vector>

// aubio's YIN over the microphone's samples, computed through the FFT
// ("yinfast": the same periods as plain YIN at a fraction of its cost; its
// confidence is YIN's own, where aubio's YIN-FFT gives none): a window of 2048
// samples every 512 at 48 kHz, 43 ms seen every 11 ms. A longer window would
// see deeper voices no better (85 Hz fits three periods and more) and hold
// every answer back by the difference.
class PitchTracker {
public:
    static constexpr int Rate = 48000;
    static constexpr int Window = 2048;
    static constexpr int Hop = 512;

    PitchTracker();
    ~PitchTracker();
    PitchTracker(const PitchTracker&) = delete;
    PitchTracker& operator=(const PitchTracker&) = delete;

    bool Ready() const { return pitch_ != nullptr; }

    // Takes samples that arrived at `arrivedAtMs`; `frame` is called for every
    // hop completed, timed by its last sample on the recording's own clock.
    void Take(const float* samples, std::size_t count, double arrivedAtMs,
              const std::function<void(const PitchFrame&)>& frame);
    // A gap in the recording: the next hop starts afresh, its clock too.
    void Restart()
    {
        filled_ = 0;
        received_ = 0;
    }

private:
    void SetClock(std::size_t count, double arrivedAtMs);

    aubio_pitch_t* pitch_ = nullptr;
    fvec_t* hop_ = nullptr;
    fvec_t* found_ = nullptr;
    std::size_t filled_ = 0;
    std::size_t received_ = 0;   // samples since the recording began or was broken
    double startMs_ = 0;   // when its first sample was recorded, on the steady clock
    double lastMs_ = 0;   // the time of the last hop
};
