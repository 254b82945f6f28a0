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
