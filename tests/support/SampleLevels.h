// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

#include <vector>

// Level figures of 16-bit samples.

// An amplitude in dB below full scale (32768); minus infinity for silence.
double ToDbfs(double amplitude);

int PeakOf(const std::vector<qint16>& samples);
double RmsOf(const std::vector<qint16>& samples);

// The longest run of consecutive samples at either end of the 16-bit range.
int LongestFullScaleRun(const std::vector<qint16>& samples);

// The index of the first sample whose magnitude exceeds fraction * peak, or -1.
qsizetype OnsetIndex(const std::vector<qint16>& samples, double fraction);

// The loudness of `seconds` of samples from `start`, in dB below full scale:
// the mean square after the K-weighting of ITU-R BS.1770 (a shelf of +4 dB
// from about 1.5 kHz up, where the ear is keenest, and a high-pass at 38 Hz,
// which it hardly hears), so a note's level as heard rather than as stored.
// The filters are the audio cookbook's biquads, the same sox's "treble 4 1500
// 0.7071q highpass 38 0.5q" applies, so a figure here matches the renderer's.
// Minus infinity for silence.
double KWeightedLevel(const std::vector<qint16>& samples, double rate, qsizetype start, double seconds);
