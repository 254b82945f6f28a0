// SPDX-License-Identifier: GPL-3.0-or-later
#include "WaveSound.h"

#include <QFile>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Turns the bytes of a WAV file into a WaveSound and its raw samples into numbers. ReadWaveFile
// loads the whole file and hands it to ParseWave, which walks the chunks until it has a format and
// then the data, and copies the sample bytes unconverted. Conversion happens only when Sample or
// Samples16 is called, and Samples16 goes through Sample. Both rely on what ParseWave has checked:
// a channel count of at least 1 and a width that matches the encoding.
constexpr quint16 FormatPcm = 1;
constexpr quint16 FormatFloat = 3;
constexpr quint16 FormatExtensible = 0xFFFE;
// Beyond these the audio server takes no stream.
constexpr int MaxChannels = 32;
constexpr int MaxRate = 384000;

// Reads from the highest byte down, so the bytes 34 12 give 0x1234. The caller must make sure that
// `size` bytes lie at `at`; `size` is 4 at most, as the value has 32 bits.
quint32 Little(const QByteArray& bytes, qsizetype at, int size)
{
    quint32 value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | quint8(bytes[at + i]);
    return value;
}

std::optional<WaveSound::Encoding> EncodingOf(quint16 format, int containerBytes)
{
    switch (format) {
    case FormatPcm:
        switch (containerBytes) {
        case 1:
            return WaveSound::Encoding::Unsigned8;
        case 2:
            return WaveSound::Encoding::Signed16;
        case 3:
            return WaveSound::Encoding::Signed24;
        case 4:
            return WaveSound::Encoding::Signed32;
        }
        break;
    case FormatFloat:
        if (containerBytes == 4)
            return WaveSound::Encoding::Float32;
        break;
    }
    return std::nullopt;
}

}   // namespace

int WaveSound::BytesPerFrame() const
{
    // Indexed by the enumerator's position, so this table and Encoding must keep the same order.
    static constexpr int bytes[] = {1, 2, 3, 4, 4};
    return bytes[int(encoding)] * channels;
}

qint64 WaveSound::Frames() const
{
    return samples.size() / BytesPerFrame();
}

qsizetype WaveSound::SampleCount() const
{
    return samples.size() / (BytesPerFrame() / channels);
}

float WaveSound::Sample(qsizetype index) const
{
    const int width = BytesPerFrame() / channels;
    const quint32 bits = Little(samples, index * width, width);
    switch (encoding) {
    case Encoding::Unsigned8:
        // Unsigned bytes have their silence at 128: 0 gives -1, 128 gives 0 and 255 gives 127/128.
        return (float(bits) - 128.0f) / 128.0f;
    case Encoding::Signed16:
        return float(qint16(bits)) / 32768.0f;
    case Encoding::Signed24:
        // Shifted into the top of 32 bits, so that the sign comes with it.
        return float(qint32(bits << 8)) / 2147483648.0f;
    case Encoding::Signed32:
        return float(qint32(bits)) / 2147483648.0f;
    case Encoding::Float32:
        break;
    }
    // The float's bit pattern is copied as it stands; a cast from `bits` would convert the
    // integer's value instead.
    float value;
    std::memcpy(&value, &bits, sizeof(float));
    return value;
}

// Exact for 8- and 16-bit files, rounded for the others, the overs clipped.
std::vector<qint16> WaveSound::Samples16() const
{
    std::vector<qint16> pcm(static_cast<size_t>(SampleCount()));
    for (size_t i = 0; i < pcm.size(); ++i)
        pcm[i] = qint16(std::clamp(std::lround(Sample(qsizetype(i)) * 32768.0f), -32768L, 32767L));
    return pcm;
}

std::optional<WaveSound> ReadWaveFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return ParseWave(file.readAll());
}

std::optional<WaveSound> ParseWave(const QByteArray& file)
{
    if (file.size() < 12 || !file.startsWith("RIFF") || file.mid(8, 4) != "WAVE")
        return std::nullopt;

    std::optional<WaveSound> sound;
    int blockAlign = 0;
    qsizetype at = 12;
    // A chunk needs its whole 8-byte header; fewer bytes left over at the end are ignored.
    while (at + 8 <= file.size()) {
        const QByteArray id = file.mid(at, 4);
        const qint64 declared = Little(file, at + 4, 4);
        const qsizetype body = at + 8;
        // Writers that stream leave the length of the last chunk too long (or
        // at its largest); the samples that are there still play.
        const qsizetype size = qsizetype(qMin<qint64>(declared, file.size() - body));
        if (id == "fmt ") {
            if (size < 16)
                return std::nullopt;
            quint16 format = quint16(Little(file, body, 2));
            const int channels = int(Little(file, body + 2, 2));
            const int rate = int(Little(file, body + 4, 4));
            blockAlign = int(Little(file, body + 12, 2));
            if (format == FormatExtensible) {
                if (size < 40)
                    return std::nullopt;
                format = quint16(Little(file, body + 24, 2));   // the sub-format's first two bytes
            }
            if (channels < 1 || channels > MaxChannels || rate < 1 || rate > MaxRate || blockAlign % channels != 0)
                return std::nullopt;
            // The width comes from the block size, not from the header's bits per sample: 6 bytes
            // for 2 channels make 3 each, hence Signed24. A block size of 0 gives width 0, which
            // has no encoding, so `blockAlign` is never 0 once `sound` is set.
            const auto encoding = EncodingOf(format, blockAlign / channels);
            if (!encoding)
                return std::nullopt;
            sound = WaveSound{*encoding, channels, rate, {}};
        } else if (id == "data") {
            if (!sound)
                return std::nullopt;   // the format must come first
            // A frame cut short at the end is dropped: of 1003 bytes in blocks of 4, 1000 are
            // kept.
            sound->samples = file.mid(body, size - size % blockAlign);
            if (sound->samples.isEmpty())
                return std::nullopt;
            return sound;
        }
        // Chunks start at even offsets: after a body of 5 bytes one byte of padding is skipped.
        at = body + size + (size & 1);
    }
    return std::nullopt;
}
