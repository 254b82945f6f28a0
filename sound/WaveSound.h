// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

// The samples of a WAV file, as they lie in it: little-endian integer PCM in
// containers of 8, 16, 24 or 32 bits, or 32-bit float, any rate and channel count.
struct WaveSound {
    enum class Encoding { Unsigned8, Signed16, Signed24, Signed32, Float32 };

    Encoding encoding = Encoding::Signed16;
    int channels = 0;
    int rate = 0;
    QByteArray samples;   // whole frames only

    int BytesPerFrame() const;
    qint64 Frames() const;
    qsizetype SampleCount() const;
    // A sample, the channels' counted apart, as a float of full scale 1.
    float Sample(qsizetype index) const;
    // Every sample in the file's order as 16 bits, whatever the file held:
    // what a sound is kept as until it is mixed.
    std::vector<qint16> Samples16() const;
};

// Nothing where the file cannot be read, is not a WAV file, holds no samples or
// holds them in an encoding not listed above.
std::optional<WaveSound> ReadWaveFile(const QString& path);
std::optional<WaveSound> ParseWave(const QByteArray& file);
