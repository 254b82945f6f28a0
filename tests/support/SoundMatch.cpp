// SPDX-License-Identifier: GPL-3.0-or-later
#include "SoundMatch.h"

#include "sound/WaveSound.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

namespace {

// Finds where a known sound lies inside a recording, and measures what a recording holds above a
// frequency. The search averages both signals down by four, correlates them at each coarse offset,
// then repeats the correlation at the full rate around the strongest peaks. The filter and the
// power figure stand apart from the search but take the same vectors of doubles, so a filtered
// recording can go straight into the power measurement. The functions keep no state between calls.
constexpr double Pi = 3.14159265358979323846;
constexpr int Decimation = 4;
constexpr int Taps = 511;
constexpr size_t Candidates = 12;

std::vector<double> Decimated(const std::vector<double>& samples, qsizetype from, qsizetype count)
{
    std::vector<double> decimated;
    // A last block that does not fit whole is dropped: a count of 10 gives two values, from
    // samples 0 to 3 and 4 to 7.
    for (qsizetype i = from; i + Decimation <= from + count; i += Decimation) {
        double sum = 0;
        for (int k = 0; k < Decimation; ++k)
            sum += samples[size_t(i + k)];
        decimated.push_back(sum / Decimation);
    }
    return decimated;
}

double Correlation(const std::vector<double>& recording, qsizetype at, const std::vector<double>& sound,
                   qsizetype length)
{
    double product = 0;
    double energy = 0;
    double soundEnergy = 0;
    for (qsizetype i = 0; i < length; ++i) {
        const double r = recording[size_t(at + i)];
        const double s = sound[size_t(i)];
        product += r * s;
        energy += r * r;
        soundEnergy += s * s;
    }
    // Dividing by both energies takes loudness out, so the sound at half its level still gives 1.
    // A silent stretch gives 0 instead of a division by zero.
    return energy > 0 && soundEnergy > 0 ? product / std::sqrt(energy * soundEnergy) : 0;
}

}   // namespace

std::vector<double> SamplesOf(const QString& path)
{
    std::vector<double> samples;
    if (const std::optional<WaveSound> sound = ReadWaveFile(path))
        for (qsizetype i = 0; i < sound->SampleCount(); ++i)
            samples.push_back(sound->Sample(i));
    return samples;
}

SoundMatch FindSound(const std::vector<double>& recording, const std::vector<double>& sound, qsizetype from,
                     qsizetype to, qsizetype skip, qsizetype length)
{
    length = std::min<qsizetype>(length, qsizetype(sound.size()) - skip);
    from = std::max<qsizetype>(from, 0);
    // The latest start whose compared stretch still fits: with 1000 recorded samples, a skip of
    // 100 and a length of 300 it is 600, which reads samples 700 to 999.
    to = std::min<qsizetype>(to, qsizetype(recording.size()) - skip - length);
    if (length <= 0 || to < from)
        return {};
    const std::vector<double> part(sound.begin() + skip, sound.begin() + skip + length);
    // The slice begins at `from + skip`, so coarse index 0 stands for a sound that starts at
    // `from`, and index i for one that starts 4 * i samples later.
    const std::vector<double> coarseRecording = Decimated(recording, from + skip, to - from + length);
    const std::vector<double> coarsePart = Decimated(part, 0, length);
    const auto coarseLength = qsizetype(coarsePart.size());
    std::vector<double> figures;
    for (qsizetype at = 0; at + coarseLength <= qsizetype(coarseRecording.size()); ++at)
        figures.push_back(Correlation(coarseRecording, at, coarsePart, coarseLength));
    // A note's waveform repeats: a place whole periods away can match the
    // coarse figures about as well, so the best few peaks are looked at closely.
    std::vector<std::pair<double, qsizetype>> coarse;
    // The first and last figures have one neighbour and count as peaks when they are not below it.
    for (size_t i = 0; i < figures.size(); ++i)
        if ((i == 0 || figures[i] >= figures[i - 1]) && (i + 1 == figures.size() || figures[i] >= figures[i + 1]))
            coarse.emplace_back(figures[i], from + qsizetype(i) * Decimation);
    const auto candidates = std::min<size_t>(Candidates, coarse.size());
    std::partial_sort(coarse.begin(), coarse.begin() + qsizetype(candidates), coarse.end(), std::greater<>());
    SoundMatch fine;
    for (size_t c = 0; c < candidates; ++c) {
        const qsizetype around = coarse[c].second;
        // At most nine starts are tried around each peak, kept inside the range asked for.
        for (qsizetype at = std::max(from, around - Decimation); at <= std::min(to, around + Decimation); ++at) {
            const double correlation = Correlation(recording, at + skip, part, length);
            if (correlation > fine.correlation)
                fine = {at, correlation};
        }
    }
    return fine;
}

std::vector<double> HighPassed(const std::vector<double>& samples, double rate, double cutoffHz)
{
    // A low-pass's taps taken from a unit impulse: what it lets through, taken out.
    std::vector<double> taps(Taps);
    const int middle = Taps / 2;
    const double cutoff = cutoffHz / rate;
    for (int k = 0; k < Taps; ++k) {
        const int n = k - middle;
        // At the middle the quotient would be 0 / 0; its limit there is twice the cutoff.
        const double sinc = n == 0 ? 2 * cutoff : std::sin(2 * Pi * cutoff * n) / (Pi * n);
        // A Blackman window, which brings the taps down to zero at both ends.
        const double window = 0.42 - 0.5 * std::cos(2 * Pi * k / (Taps - 1)) + 0.08 * std::cos(4 * Pi * k / (Taps - 1));
        taps[size_t(k)] = -sinc * window;
    }
    taps[size_t(middle)] += 1;
    std::vector<double> filtered(samples.size());
    for (qsizetype i = 0; i < qsizetype(samples.size()); ++i) {
        double sum = 0;
        for (int k = 0; k < Taps; ++k) {
            // The taps are centred on sample i, so the result is not delayed against the input.
            const qsizetype j = i + k - middle;
            if (j >= 0 && j < qsizetype(samples.size()))
                sum += taps[size_t(k)] * samples[size_t(j)];
        }
        filtered[size_t(i)] = sum;
    }
    return filtered;
}

double PowerDb(const std::vector<double>& samples, qsizetype from, qsizetype count)
{
    double energy = 0;
    for (qsizetype i = from; i < from + count; ++i)
        energy += samples[size_t(i)] * samples[size_t(i)];
    // A mean square of 0.01 gives -20 dB; no energy at all gives minus infinity.
    return energy > 0 ? 10 * std::log10(energy / double(count)) : -std::numeric_limits<double>::infinity();
}
