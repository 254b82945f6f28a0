// SPDX-License-Identifier: GPL-3.0-or-later
#include "Pitch.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <utility>

namespace {

// In-place iterative radix-2 FFT; the size must be a power of two.
void Fft(std::vector<std::complex<double>>& a)
{
    const size_t n = a.size();
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j)
            std::swap(a[i], a[j]);
    }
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

double EstimateFundamental(const std::vector<double>& window, double rate)
{
    constexpr double kMinHz = 50.0;
    constexpr double kMaxHz = 5000.0;
    constexpr double kStrongFraction = 0.1;   // -20 dB below the strongest peak
    constexpr size_t kPadFactor = 8;

    size_t n = 1;
    while (n < window.size() * kPadFactor)
        n <<= 1;

    std::vector<std::complex<double>> spectrum(n);
    const size_t len = window.size();
    for (size_t i = 0; i < len; ++i) {
        const double hann = 0.5 - 0.5 * std::cos(2.0 * Pi * double(i) / double(len - 1));
        spectrum[i] = window[i] * hann;
    }
    Fft(spectrum);

    const double binHz = rate / double(n);
    const size_t lo = std::max<size_t>(1, size_t(kMinHz / binHz));
    const size_t hi = std::min(n / 2 - 1, size_t(kMaxHz / binHz));
    std::vector<double> mag(hi + 2);
    for (size_t k = lo - 1; k <= hi + 1; ++k)
        mag[k] = std::abs(spectrum[k]);

    double strongest = 0.0;
    for (size_t k = lo; k <= hi; ++k)
        strongest = std::max(strongest, mag[k]);
    if (strongest <= 0.0)
        return 0.0;

    for (size_t k = lo; k <= hi; ++k) {
        if (mag[k] < kStrongFraction * strongest)
            continue;
        if (mag[k] >= mag[k - 1] && mag[k] > mag[k + 1]) {
            // Gaussian (log-parabolic) interpolation between the three bins.
            const double a = std::log(std::max(mag[k - 1], 1e-12));
            const double b = std::log(mag[k]);
            const double c = std::log(std::max(mag[k + 1], 1e-12));
            const double denom = a - 2.0 * b + c;
            const double offset = denom != 0.0 ? 0.5 * (a - c) / denom : 0.0;
            return (double(k) + offset) * binHz;
        }
    }
    return 0.0;
}

double FrequencyOfMidiNote(int midi)
{
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

double CentsBetween(double measured, double expected)
{
    return 1200.0 * std::log2(measured / expected);
}
