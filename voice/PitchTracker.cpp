// SPDX-License-Identifier: GPL-3.0-or-later
#include "PitchTracker.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double SpanMs = 1000.0 * PitchTracker::Window / PitchTracker::Rate;
// The program's gate decides what is too quiet, not aubio's own.
constexpr smpl_t TrackerSilenceDb = -120;
// Samples that come later than the recording's clock says by more than this
// were held up by more than a busy server's burst: the clock has drifted from
// the steady one, and is set anew.
constexpr double MostLateMs = 250;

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
    SetClock(count, arrivedAtMs);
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
        // Never before the hop before it, where the clock was set earlier since.
        heard.atMs = std::max(lastMs_, startMs_ + 1000.0 * double(received_ + taken) / Rate);
        lastMs_ = heard.atMs;
        heard.spanMs = SpanMs;
        heard.hz = found_->data[0];
        heard.confidence = aubio_pitch_get_confidence(pitch_);
        heard.levelDb = LevelDb(*hop_);
        frame(heard);
    }
    received_ += count;
}

// A hop is timed by its samples, counted from the recording's first, not by
// when they arrive: a busy server hands them over in bursts, and a glide
// timed by arrival could seem to stay on one pitch long enough to answer. The
// first sample's time is the earliest any arrival allows.
void PitchTracker::SetClock(std::size_t count, double arrivedAtMs)
{
    const double endMs = 1000.0 * double(received_ + count) / Rate;
    const double lateMs = arrivedAtMs - (startMs_ + endMs);
    if (received_ == 0 || lateMs < 0 || lateMs > MostLateMs)
        startMs_ = arrivedAtMs - endMs;
}
