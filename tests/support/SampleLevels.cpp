// SPDX-License-Identifier: GPL-3.0-or-later
#include "SampleLevels.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

double ToDbfs(double amplitude)
{
    return amplitude > 0 ? 20.0 * std::log10(amplitude / 32768.0) : -std::numeric_limits<double>::infinity();
}

int PeakOf(const std::vector<qint16>& samples)
{
    int peak = 0;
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
        run = (v >= 32767 || v <= -32768) ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return longest;
}

qsizetype OnsetIndex(const std::vector<qint16>& samples, double fraction)
{
    const double threshold = fraction * PeakOf(samples);
    for (size_t i = 0; i < samples.size(); ++i) {
        if (std::abs(double(samples[i])) > threshold)
            return qsizetype(i);
    }
    return -1;
}
