// SPDX-License-Identifier: GPL-3.0-or-later
#include "SampleLevels.h"

#include "Pitch.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

// Computes peak, RMS, clipping, onset and loudness figures from vectors of 16-bit samples. The
// functions keep no state between calls; KWeightedLevel() builds its two filters afresh and runs
// each sample through the shelf and then the high-pass. Silence or an empty range gives minus
// infinity in decibels.
double ToDbfs(double amplitude)
{
    return amplitude > 0 ? 20.0 * std::log10(amplitude / 32768.0) : -std::numeric_limits<double>::infinity();
}

int PeakOf(const std::vector<qint16>& samples)
{
    int peak = 0;
    // Widened to int first, because the magnitude of -32768 does not fit in 16 bits.
    for (qint16 v : samples)
        peak = std::max(peak, std::abs(int(v)));
    return peak;
}

double RmsOf(const std::vector<qint16>& samples)
{
    if (samples.empty())
        return 0.0;
    double sum = 0.0;
    for (qint16 v : samples)
        sum += double(v) * double(v);
    return std::sqrt(sum / double(samples.size()));
}

int LongestFullScaleRun(const std::vector<qint16>& samples)
{
    int longest = 0;
    int run = 0;
    for (qint16 v : samples) {
        // Both ends count towards the same run: 32767, -32768, 0, 32767 gives runs of 1, 2, 0, 1
        // and so a result of 2.
        run = (v >= 32767 || v <= -32768) ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return longest;
}

qsizetype OnsetIndex(const std::vector<qint16>& samples, double fraction)
{
    const double threshold = fraction * PeakOf(samples);
    for (size_t i = 0; i < samples.size(); ++i) {
        // Strictly greater, so silence, with a threshold of 0, yields -1.
        if (std::abs(double(samples[i])) > threshold)
            return qsizetype(i);
    }
    return -1;
}

namespace {

// Holds the last two inputs and outputs, so one object serves one signal, with its samples passed
// in order.
struct Biquad {
    double b0, b1, b2, a1, a2;   // normalised by a0
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;

    double operator()(double x)
    {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

Biquad HighShelf(double rate, double hz, double gainDb, double q)
{
    // Divided by 40, not 20, because the shelf's full gain is a squared: 4 dB gives a = 1.259 and
    // a gain of 1.585.
    const double a = std::pow(10.0, gainDb / 40.0);
    const double w = 2.0 * Pi * hz / rate;
    const double alpha = std::sin(w) / (2.0 * q);
    const double c = std::cos(w);
    const double s = 2.0 * std::sqrt(a) * alpha;
    const double a0 = (a + 1) - (a - 1) * c + s;
    return {a * ((a + 1) + (a - 1) * c + s) / a0, -2.0 * a * ((a - 1) + (a + 1) * c) / a0,
            a * ((a + 1) + (a - 1) * c - s) / a0, 2.0 * ((a - 1) - (a + 1) * c) / a0, ((a + 1) - (a - 1) * c - s) / a0};
}

Biquad HighPass(double rate, double hz, double q)
{
    const double w = 2.0 * Pi * hz / rate;
    const double alpha = std::sin(w) / (2.0 * q);
    const double c = std::cos(w);
    const double a0 = 1.0 + alpha;
    // The three feed-forward terms add up to zero, which removes a constant offset entirely.
    return {(1.0 + c) / 2.0 / a0, -(1.0 + c) / a0, (1.0 + c) / 2.0 / a0, -2.0 * c / a0, (1.0 - alpha) / a0};
}

}   // namespace

double KWeightedLevel(const std::vector<qint16>& samples, double rate, qsizetype start, double seconds)
{
    Biquad shelf = HighShelf(rate, 1500.0, 4.0, 1.0 / std::sqrt(2.0));
    Biquad highPass = HighPass(rate, 38.0, 0.5);
    // A negative start, such as the -1 of OnsetIndex(), counts as 0.
    const size_t from = size_t(std::max<qsizetype>(start, 0));
    // Half a second at 44100 Hz spans 22050 samples, or fewer where the recording ends sooner.
    const size_t to = std::min(samples.size(), from + size_t(seconds * rate));
    if (to <= from)
        return -std::numeric_limits<double>::infinity();
    double sum = 0.0;
    for (size_t i = from; i < to; ++i) {
        const double y = highPass(shelf(samples[i] / 32768.0));
        sum += y * y;
    }
    return sum > 0 ? 10.0 * std::log10(sum / double(to - from)) : -std::numeric_limits<double>::infinity();
}
