// SPDX-License-Identifier: GPL-3.0-or-later
#include "PitchTracker.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double SpanMs = 1000.0 * PitchTracker::Window / PitchTracker::Rate;
// The program's gate decides what is too quiet, not aubio's own.
constexpr smpl_t TrackerSilenceDb = -120;

double LevelDb(const fvec_t& hop)
{
    double power = 0;
    for (uint_t i = 0; i < hop.length; ++i)
        power += double(hop.data[i]) * hop.data[i];
    power /= hop.length;
    return power > 1e-12 ? 10 * std::log10(power) : -120;
}

}   // namespace

PitchTracker::PitchTracker()
    : pitch_(new_aubio_pitch("yinfast", Window, Hop, Rate))
    , hop_(new_fvec(Hop))
    , found_(new_fvec(1))
{
    if (pitch_) {
        aubio_pitch_set_unit(pitch_, "Hz");
        aubio_pitch_set_silence(pitch_, TrackerSilenceDb);
    }
}

PitchTracker::~PitchTracker()
{
    if (pitch_)
        del_aubio_pitch(pitch_);
    del_fvec(hop_);
    del_fvec(found_);
}

void PitchTracker::Take(const float* samples, std::size_t count, double arrivedAtMs,
                        const std::function<void(const PitchFrame&)>& frame)
{
    if (!pitch_)
        return;
    std::size_t taken = 0;
    while (taken < count) {
        const std::size_t part = std::min(count - taken, std::size_t(Hop) - filled_);
        std::copy(samples + taken, samples + taken + part, hop_->data + filled_);
        filled_ += part;
        taken += part;
        if (filled_ < std::size_t(Hop))
            break;
        filled_ = 0;
        aubio_pitch_do(pitch_, hop_, found_);
        PitchFrame heard;
        heard.atMs = arrivedAtMs - 1000.0 * double(count - taken) / Rate;
        heard.spanMs = SpanMs;
        heard.hz = found_->data[0];
        heard.confidence = aubio_pitch_get_confidence(pitch_);
        heard.levelDb = LevelDb(*hop_);
        frame(heard);
    }
}
