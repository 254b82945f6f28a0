// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QtGlobal>

#include <vector>

// Figures of a recording of known sounds: where each begins, and how much of
// it lies above a frequency. Samples at full scale 1.

// The samples of a sound file, none where it cannot be read.
std::vector<double> SamplesOf(const QString& path);

struct SoundMatch {
    qsizetype at = -1;
    double correlation = 0;   // 1 where the recording holds the sound's own samples
};

// Where `sound` begins in `recording`, between `from` and `to`: where its
// `length` samples from `skip` on best match, by the normalised cross-correlation,
// searched at a quarter of the rate first, then to the sample around the best
// found. Skipping the first few milliseconds leaves out the sound it cut off,
// fading under it.
SoundMatch FindSound(const std::vector<double>& recording, const std::vector<double>& sound, qsizetype from,
                     qsizetype to, qsizetype skip, qsizetype length);

// `samples` with what lies below `cutoffHz` taken out, by a linear-phase
// high-pass (a windowed sinc of 511 taps), so that a click's broad band shows
// where a note's strong partials lie far below. The result is as long as the
// input, its first and last 255 samples only half filtered.
std::vector<double> HighPassed(const std::vector<double>& samples, double rate, double cutoffHz);

// The mean square of `count` samples from `from`, in dB of full scale.
double PowerDb(const std::vector<double>& samples, qsizetype from, qsizetype count);
