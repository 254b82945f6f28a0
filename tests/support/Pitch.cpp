// SPDX-License-Identifier: GPL-3.0-or-later
#include "Pitch.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>
#include <utility>

namespace {

// In-place iterative radix-2 FFT; the size must be a power of two.
void Fft(std::vector<std::complex<double>>& a)
{
    const size_t n = a.size();
    // Puts the input in bit-reversed order. j counts along with i but carries from the top bit
    // down: for n = 8, i = 1, 2, 3 gives j = 4, 2, 6. Testing i < j swaps each pair once; a second
    // swap would undo it.
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j)
            std::swap(a[i], a[j]);
    }
    // Each pass joins neighbouring transforms of len / 2 into transforms of len, with w running
    // through the roots of unity.
    for (size_t len = 2; len <= n; len <<= 1) {
        const double angle = -2.0 * Pi / double(len);
        const std::complex<double> step(std::cos(angle), std::sin(angle));
        for (size_t i = 0; i < n; i += len) {
            std::complex<double> w(1.0, 0.0);
            for (size_t k = 0; k < len / 2; ++k) {
                const std::complex<double> u = a[i + k];
                const std::complex<double> v = a[i + k + len / 2] * w;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
                w *= step;
            }
        }
    }
}

}   // namespace

namespace {

// The Hann-windowed magnitude spectrum of `window`, zero padded to `padFactor`
// times its length (rounded up to a power of two); `binHz` is its bin spacing.
std::vector<double> MagnitudeSpectrum(const std::vector<double>& window, double rate, size_t padFactor, double& binHz)
{
    // A window of 1000 samples with padFactor 8 needs 8000 and gets 8192.
    size_t n = 1;
    while (n < window.size() * padFactor)
        n <<= 1;
    std::vector<std::complex<double>> spectrum(n);
    const size_t len = window.size();
    for (size_t i = 0; i < len; ++i) {
        // Fades the window to zero at both ends, so that its cut edges do not smear the peaks. The
        // division by len - 1 needs at least two samples.
        const double hann = 0.5 - 0.5 * std::cos(2.0 * Pi * double(i) / double(len - 1));
        spectrum[i] = window[i] * hann;
    }
    Fft(spectrum);
    // The input is real, so the upper half of the spectrum mirrors the lower; bins 0 to n / 2 hold
    // it all.
    std::vector<double> mag(n / 2 + 1);
    for (size_t k = 0; k < mag.size(); ++k)
        mag[k] = std::abs(spectrum[k]);
    binHz = rate / double(n);
    return mag;
}

// The peak at bin k placed by Gaussian (log-parabolic) interpolation between
// it and its neighbours, in Hz.
double InterpolatedPeak(const std::vector<double>& mag, size_t k, double binHz)
{
    // Both neighbours must exist, which the callers ensure by keeping k from 1 to size - 2. The
    // floor of 1e-12 keeps the logarithm finite beside an empty bin.
    const double a = std::log(std::max(mag[k - 1], 1e-12));
    const double b = std::log(mag[k]);
    const double c = std::log(std::max(mag[k + 1], 1e-12));
    const double denom = a - 2.0 * b + c;
    // The offset leans towards the higher neighbour: logarithms 1, 3, 2 give 0.5 * (1 - 2) / -3,
    // about 0.17 of a bin upwards.
    const double offset = denom != 0.0 ? 0.5 * (a - c) / denom : 0.0;
    return (double(k) + offset) * binHz;
}

// Padding makes the bins finer: 4096 samples at 48000 Hz give steps of about 1.5 Hz instead of
// 11.7.
constexpr size_t kPadFactor = 8;

}   // namespace

// Returns the lowest clear peak, not the strongest, since an overtone can be louder than its
// fundamental: with 220 Hz at 0.3 and 440 Hz at 1.0, the answer is 220. Silence, or a range
// without a peak, gives 0.
double EstimateFundamental(const std::vector<double>& window, double rate, double lowestHz)
{
    constexpr double kMaxHz = 5000.0;
    constexpr double kStrongFraction = 0.1;   // -20 dB below the strongest peak

    double binHz = 0;
    const std::vector<double> mag = MagnitudeSpectrum(window, rate, kPadFactor, binHz);
    const size_t lo = std::max<size_t>(1, size_t(lowestHz / binHz));
    const size_t hi = std::min(mag.size() - 2, size_t(kMaxHz / binHz));

    double strongest = 0.0;
    for (size_t k = lo; k <= hi; ++k)
        strongest = std::max(strongest, mag[k]);
    if (strongest <= 0.0)
        return 0.0;

    for (size_t k = lo; k <= hi; ++k) {
        if (mag[k] < kStrongFraction * strongest)
            continue;
        // The uneven comparison lets a flat top of two equal bins count once, at its right end.
        if (mag[k] >= mag[k - 1] && mag[k] > mag[k + 1])
            return InterpolatedPeak(mag, k, binHz);
    }
    return 0.0;
}

double PeakFrequencyNear(const std::vector<double>& window, double rate, double expectedHz, double withinCents)
{
    double binHz = 0;
    const std::vector<double> mag = MagnitudeSpectrum(window, rate, kPadFactor, binHz);
    // 1200 cents are an octave, so 50 cents around 440 Hz search from about 427.5 to 452.9 Hz.
    const double spread = std::pow(2.0, withinCents / 1200.0);
    const size_t lo = std::max<size_t>(1, size_t(std::ceil(expectedHz / spread / binHz)));
    const size_t hi = std::min(mag.size() - 2, size_t(expectedHz * spread / binHz));
    // 0 stands for no peak found; lo is at least 1, so it cannot be a real result.
    size_t best = 0;
    for (size_t k = lo; k <= hi; ++k) {
        if (mag[k] >= mag[k - 1] && mag[k] > mag[k + 1] && (best == 0 || mag[k] > mag[best]))
            best = k;
    }
    return best ? InterpolatedPeak(mag, best, binHz) : 0.0;
}

// Sums the energy between about 60 and 2100 Hz by nearest semitone, over all octaves, and returns
// the classes from the strongest down. The window must be long enough for binHz to be 60 or less,
// because bin 0 has no logarithm.
QList<int> StrongestPitchClasses(const std::vector<double>& window, double rate, int count)
{
    double binHz = 0;
    const std::vector<double> mag = MagnitudeSpectrum(window, rate, 1, binHz);
    std::vector<double> energy(12, 0.0);
    const size_t hi = std::min(mag.size() - 1, size_t(2100.0 / binHz));
    for (size_t bin = size_t(60.0 / binHz); bin <= hi; ++bin) {
        const double midi = 69 + 12 * std::log2(double(bin) * binHz / 440.0);
        // 440 Hz is MIDI note 69, and 69 % 12 = 9, the A; multiples of 12 are C.
        energy[size_t(std::lround(midi)) % 12] += mag[bin] * mag[bin];
    }
    QList<int> classes = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    std::sort(classes.begin(), classes.end(), [&](int a, int b) { return energy[a] > energy[b]; });
    return classes.mid(0, count);
}

double EnergyBelowDb(const std::vector<double>& segment, double rate, double cutoffHz)
{
    size_t n = 1;
    while (n < segment.size())
        n <<= 1;
    std::vector<std::complex<double>> spectrum(n);
    const size_t len = segment.size();
    // Just the last tenth is faded, so that a cut end does not spread energy into the low bins;
    // the start is left as it is.
    const size_t taper = len / 10;
    for (size_t i = 0; i < len; ++i) {
        const size_t fromEnd = len - 1 - i;
        const double fade = fromEnd < taper ? 0.5 - 0.5 * std::cos(Pi * double(fromEnd) / double(taper)) : 1.0;
        spectrum[i] = segment[i] * fade;
    }
    Fft(spectrum);
    const double binHz = rate / double(n);
    double below = 0.0;
    double all = 0.0;
    for (size_t k = 0; k <= n / 2; ++k) {
        const double energy = std::norm(spectrum[k]);
        all += energy;
        if (double(k) * binHz < cutoffHz)
            below += energy;
    }
    // Half the energy below the cutoff gives about -3 dB. Silence, or nothing below the cutoff,
    // gives minus infinity, which also avoids dividing by zero.
    return all > 0 && below > 0 ? 10.0 * std::log10(below / all) : -std::numeric_limits<double>::infinity();
}

// Twelve semitones double the frequency: note 69 gives 440 Hz and 81 gives 880.
double FrequencyOfMidiNote(int midi)
{
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// Positive where the measured tone is sharp: 880 against 440 gives 1200. Both must be above zero
// for a finite result, so the 0 of a failed estimate gives minus infinity.
double CentsBetween(double measured, double expected)
{
    return 1200.0 * std::log2(measured / expected);
}
