// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>

#include <vector>

constexpr double Pi = 3.14159265358979323846;

// The fundamental frequency of `window` (samples at `rate` Hz), found without
// knowing which note is expected: the magnitude spectrum (Hann window, zero
// padding) is searched from 50 Hz upwards for the first local maximum that
// reaches a tenth of the strongest peak below 5 kHz, and the peak is placed by
// Gaussian interpolation. A harmonic series therefore yields its first partial
// even when a higher partial is louder. Returns 0 when nothing qualifies.
// `lowestHz` raises the floor of the search: under a high note the hammer's
// thud can reach a tenth of the weak fundamental.
double EstimateFundamental(const std::vector<double>& window, double rate, double lowestHz = 50.0);

// The frequency of the strongest spectral peak within `withinCents` of
// `expectedHz` (same spectrum and interpolation as above), for one voice of a
// chord whose notes are known; 0 when the range holds no peak.
double PeakFrequencyNear(const std::vector<double>& window, double rate, double expectedHz, double withinCents);

// The `count` pitch classes (0 = C … 11 = B) that carry most of the energy
// between 60 Hz and 2.1 kHz of `window` (Hann window, no padding), strongest first.
QList<int> StrongestPitchClasses(const std::vector<double>& window, double rate, int count);

// How much of the energy of `segment` lies below `cutoffHz`, in dB relative to
// all of it. The segment is meant to start at a note's attack, out of
// silence, so it is taken as it is there (a window fading it in would hide the
// thud of the attack) and tapered only over its last tenth, where cutting the
// sounding note off would otherwise spread its energy down the spectrum.
double EnergyBelowDb(const std::vector<double>& segment, double rate, double cutoffHz);

// The equal-tempered frequency of a MIDI note: 440 * 2^((midi - 69) / 12) Hz.
double FrequencyOfMidiNote(int midi);

// How far a measured frequency lies from the expected one, in cents.
double CentsBetween(double measured, double expected);
