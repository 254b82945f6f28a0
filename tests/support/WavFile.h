// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QtGlobal>

#include <vector>

// A WAV file as read from disk: its format, and its samples when they are
// 16-bit PCM. A file that cannot be read says why in `error`.
struct WavFile {
    QString error;   // empty when the file could be read
    quint16 formatTag = 0;
    quint16 channels = 0;
    quint32 sampleRate = 0;
    quint16 bitsPerSample = 0;
    std::vector<qint16> samples;   // only filled for 16-bit PCM

    double Seconds() const;

    // Walks the RIFF chunks and takes "fmt " and "data"; nothing else is needed.
    static WavFile Read(const QString& path);
};
