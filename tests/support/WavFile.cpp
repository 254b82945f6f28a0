// SPDX-License-Identifier: GPL-3.0-or-later
#include "WavFile.h"

#include <QByteArray>
#include <QFile>

#include <cstring>

namespace {

// Reads a WAV file whole into memory and walks its chunks, building each number from single bytes
// so that the host's byte order does not matter. A failure sets `error` and returns early, with
// the fields read up to then left in place. The duration is worked out afterwards from those
// fields and the samples.
quint16 ReadLe16(const char* p)
{
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return quint16(u[0] | (u[1] << 8));
}

quint32 ReadLe32(const char* p)
{
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return quint32(u[0]) | (quint32(u[1]) << 8) | (quint32(u[2]) << 16) | (quint32(u[3]) << 24);
}

}   // namespace

double WavFile::Seconds() const
{
    // `samples` holds the values of all channels together: 96000 of them in stereo at 48000 Hz
    // last one second. Without samples, as for a format other than 16-bit PCM, the result is 0.
    return sampleRate && channels ? double(samples.size()) / channels / sampleRate : 0.0;
}

WavFile WavFile::Read(const QString& path)
{
    WavFile wav;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        wav.error = QStringLiteral("cannot open %1").arg(path);
        return wav;
    }
    const QByteArray bytes = file.readAll();
    const char* d = bytes.constData();
    const qsizetype size = bytes.size();

    if (size < 12 || std::memcmp(d, "RIFF", 4) != 0 || std::memcmp(d + 8, "WAVE", 4) != 0) {
        wav.error = QStringLiteral("not a RIFF/WAVE file");
        return wav;
    }

    bool haveFmt = false;
    bool haveData = false;
    qsizetype pos = 12;
    // A chunk header takes eight bytes; a shorter tail ends the walk without an error.
    while (pos + 8 <= size) {
        const QByteArray id(d + pos, 4);
        const quint32 chunkSize = ReadLe32(d + pos + 4);
        const qsizetype body = pos + 8;
        // Checked before the body is touched, so the reads below stay inside the buffer.
        if (body + qsizetype(chunkSize) > size) {
            wav.error = QStringLiteral("chunk '%1' runs past the end of the file").arg(QString::fromLatin1(id));
            return wav;
        }
        if (id == "fmt ") {
            // The fields read below reach up to byte 15 of the chunk.
            if (chunkSize < 16) {
                wav.error = QStringLiteral("fmt chunk too short");
                return wav;
            }
            wav.formatTag = ReadLe16(d + body);
            wav.channels = ReadLe16(d + body + 2);
            wav.sampleRate = ReadLe32(d + body + 4);
            wav.bitsPerSample = ReadLe16(d + body + 14);
            haveFmt = true;
        } else if (id == "data") {
            // The format decides how the data is read, so it has to come first.
            if (!haveFmt) {
                wav.error = QStringLiteral("data chunk before fmt chunk");
                return wav;
            }
            // Tag 1 is PCM. Other formats leave `samples` empty and set no error.
            if (wav.formatTag == 1 && wav.bitsPerSample == 16) {
                const quint32 count = chunkSize / 2;
                wav.samples.resize(count);
                for (quint32 i = 0; i < count; ++i)
                    wav.samples[i] = qint16(ReadLe16(d + body + 2 * qsizetype(i)));
            }
            haveData = true;
        }
        pos = body + chunkSize + (chunkSize & 1);   // chunks are padded to even sizes
    }
    if (!haveFmt || !haveData)
        wav.error = QStringLiteral("missing fmt or data chunk");
    return wav;
}
