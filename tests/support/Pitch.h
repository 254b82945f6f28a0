// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <vector>

constexpr double Pi = 3.14159265358979323846;

// The fundamental frequency of `window` (samples at `rate` Hz), found without
// knowing which note is expected: the magnitude spectrum (Hann window, zero
// padding) is searched from 50 Hz upwards for the first local maximum that
// reaches a tenth of the strongest peak below 5 kHz, and the peak is placed by
// Gaussian interpolation. A harmonic series therefore yields its first partial
// even when a higher partial is louder. Returns 0 when nothing qualifies.
double EstimateFundamental(const std::vector<double>& window, double rate);

// The equal-tempered frequency of a MIDI note: 440 * 2^((midi - 69) / 12) Hz.
double FrequencyOfMidiNote(int midi);

// How far a measured frequency lies from the expected one, in cents.
double CentsBetween(double measured, double expected);
