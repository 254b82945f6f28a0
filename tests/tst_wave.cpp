// SPDX-License-Identifier: GPL-3.0-or-later
#include "sound/WaveSound.h"

#include <QtTest>

// Builds WAVE files in memory byte by byte and checks what the parser makes of them: encoding,
// channels, rate and sample bytes for those it accepts, and an empty result for those it refuses.
// The helpers nest, with little-endian numbers forming a format body, bodies wrapped into chunks,
// and chunks wrapped into a RIFF file, so a row can spoil one layer and leave the others well
// formed. Separate tests convert raw samples to float and 16-bit values without any parsing, and
// read files from the sound assets directory.
Q_DECLARE_METATYPE(WaveSound::Encoding)

namespace {

// Writes the low byte first: Le(44100, 2) gives 44 AC, since 44100 is 0xAC44. `size` may be at
// most 4, because a larger one would shift a 32-bit value by 32 bits or more.
QByteArray Le(quint32 value, int size)
{
    QByteArray bytes;
    for (int i = 0; i < size; ++i)
        bytes += char((value >> (8 * i)) & 0xFF);
    return bytes;
}

// A negative `declared` stands for the true body size; any other value is written as it is, while
// the body stays unchanged. It is 64 bits wide so that 0xFFFFFFFF can be passed as a length and is
// not mistaken for -1.
QByteArray Chunk(const QByteArray& id, const QByteArray& body, qint64 declared = -1)
{
    QByteArray chunk = id + Le(quint32(declared < 0 ? body.size() : declared), 4) + body;
    // RIFF chunks start on even offsets. The pad byte is not counted in the size: the body "odd"
    // declares 3 and takes up 4.
    if (body.size() % 2)
        chunk += '\0';
    return chunk;
}

// Makes the 16-byte body of a plain format chunk. For 2 channels of 16 bits the block is 4 bytes,
// and at 44100 Hz the byte rate is 176400.
QByteArray Format(int tag, int channels, int rate, int bits, int blockAlign = 0)
{
    // Zero asks for the computed block size. Rows pass their own where the formula would give 0,
    // as for 4-bit samples or no channels, or where the block has to contradict the other fields.
    if (blockAlign == 0)
        blockAlign = channels * bits / 8;
    return Le(tag, 2) + Le(channels, 2) + Le(rate, 4) + Le(rate * blockAlign, 4) + Le(blockAlign, 2) + Le(bits, 2);
}

// WAVE_FORMAT_EXTENSIBLE: the sub-format's GUID starts with the plain tag.
QByteArray Extensible(int subTag, int channels, int rate, int bits, int validBits)
{
    // The 22 is the length of what follows it: 2 bytes of valid bits, 4 of channel mask and 16 of
    // GUID. The GUID is the 2-byte sub-tag plus the 14 fixed bytes, and the whole body comes to 40
    // bytes.
    return Format(0xFFFE, channels, rate, bits) + Le(22, 2) + Le(validBits, 2) + Le(0, 4) + Le(subTag, 2)
        + QByteArray::fromHex("000000001000800000aa00389b71");
}

QByteArray Wave(const QByteArray& chunks)
{
    // The RIFF size counts the "WAVE" tag and the chunks but not the 8 bytes before them, so a
    // file without chunks declares 4 and is 12 bytes long.
    return "RIFF" + Le(quint32(4 + chunks.size()), 4) + "WAVE" + chunks;
}

}   // namespace

class WaveTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls each _data slot first, then runs the slot of the same name once for every row.
    void readsTheSamplesOfSupportedEncodings_data();
    void readsTheSamplesOfSupportedEncodings();
    void refusesWhatCannotBePlayed_data();
    void refusesWhatCannotBePlayed();
    void samplesKeepEachEncodingsScale_data();
    void samplesKeepEachEncodingsScale();
    void readsTheProgramsNote();
    void aMissingFileIsNotASound();
};

void WaveTest::readsTheSamplesOfSupportedEncodings_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<WaveSound::Encoding>("encoding");
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("rate");
    QTest::addColumn<QByteArray>("samples");

    // Six bytes make whole frames in mono at 8, 16 and 24 bits: 6, 3 and 2 of them. Rows with
    // 4-byte frames append "ab" to reach 8 bytes, which is two frames.
    const QByteArray six = QByteArray::fromHex("010203040506");
    QTest::newRow("8-bit mono") << Wave(Chunk("fmt ", Format(1, 1, 8000, 8)) + Chunk("data", six))
                                << WaveSound::Encoding::Unsigned8 << 1 << 8000 << six;
    QTest::newRow("16-bit stereo") << Wave(Chunk("fmt ", Format(1, 2, 44100, 16)) + Chunk("data", six + "ab"))
                                   << WaveSound::Encoding::Signed16 << 2 << 44100 << six + "ab";
    QTest::newRow("24-bit mono") << Wave(Chunk("fmt ", Format(1, 1, 48000, 24)) + Chunk("data", six))
                                 << WaveSound::Encoding::Signed24 << 1 << 48000 << six;
    QTest::newRow("32-bit float") << Wave(Chunk("fmt ", Format(3, 1, 48000, 32)) + Chunk("data", six + "ab"))
                                  << WaveSound::Encoding::Float32 << 1 << 48000 << six + "ab";
    // The 32-bit container decides the encoding, not the 24 valid bits, and the sample bytes come
    // back unshifted.
    QTest::newRow("extensible, 24 bits in 32")
        << Wave(Chunk("fmt ", Extensible(1, 1, 96000, 32, 24)) + Chunk("data", six + "ab"))
        << WaveSound::Encoding::Signed32 << 1 << 96000 << six + "ab";
    // Both extra chunks have odd bodies, so a reader that forgot the pad byte would look for the
    // next chunk id one byte too early.
    QTest::newRow("chunks before and between")
        << Wave(Chunk("JUNK", "odd") + Chunk("fmt ", Format(1, 1, 22050, 16)) + Chunk("LIST", "x") + Chunk("data", six))
        << WaveSound::Encoding::Signed16 << 1 << 22050 << six;
    // The declared length runs far past the end of the file; the samples are the six bytes really
    // there.
    QTest::newRow("data length overstated by a streaming writer")
        << Wave(Chunk("fmt ", Format(1, 1, 44100, 16)) + Chunk("data", six, 0xFFFFFFFF))
        << WaveSound::Encoding::Signed16 << 1 << 44100 << six;
    // A stereo 16-bit frame takes 4 bytes, so six bytes hold one frame and a half, and the last
    // two are dropped.
    QTest::newRow("a partial last frame is left out")
        << Wave(Chunk("fmt ", Format(1, 2, 44100, 16)) + Chunk("data", six)) << WaveSound::Encoding::Signed16 << 2
        << 44100 << six.left(4);
}

void WaveTest::readsTheSamplesOfSupportedEncodings()
{
    QFETCH(QByteArray, file);
    QFETCH(WaveSound::Encoding, encoding);
    QFETCH(int, channels);
    QFETCH(int, rate);
    QFETCH(QByteArray, samples);

    const std::optional<WaveSound> sound = ParseWave(file);
    // Guards the dereferences below: a refused file ends the row here.
    QVERIFY(sound);
    QCOMPARE(sound->encoding, encoding);
    QCOMPARE(sound->channels, channels);
    QCOMPARE(sound->rate, rate);
    QCOMPARE(sound->samples, samples);
}

void WaveTest::samplesKeepEachEncodingsScale_data()
{
    QTest::addColumn<int>("encoding");
    QTest::addColumn<QByteArray>("samples");
    QTest::addColumn<QList<float>>("floats");
    QTest::addColumn<QList<int>>("pcm");
    // The lowest value, silence, a small one and the highest of each; in 16
    // bits the small ones round, and a float over full scale clips.
    QTest::newRow("8-bit") << int(WaveSound::Encoding::Unsigned8) << QByteArray::fromHex("00 80 81 ff")
                           << QList<float>{-1.0f, 0.0f, 1.0f / 128, 127.0f / 128} << QList<int>{-32768, 0, 256, 32512};
    // The bytes are little-endian: "0080" is 0x8000, or -32768, and "ff7f" is 32767.
    QTest::newRow("16-bit") << int(WaveSound::Encoding::Signed16) << QByteArray::fromHex("0080 0000 0100 ff7f")
                            << QList<float>{-1.0f, 0.0f, 1.0f / 32768, 32767.0f / 32768}
                            << QList<int>{-32768, 0, 1, 32767};
    // "ffffff" is -1, the smallest step below silence. In 16 bits it is -1/256 and must round to
    // 0, where a plain right shift would give -1. "000040" is 4194304 of 8388608, hence 0.5.
    QTest::newRow("24-bit") << int(WaveSound::Encoding::Signed24) << QByteArray::fromHex("000080 000000 ffffff 000040")
                            << QList<float>{-1.0f, 0.0f, -1.0f / 8388608, 0.5f} << QList<int>{-32768, 0, 0, 16384};
    QTest::newRow("32-bit") << int(WaveSound::Encoding::Signed32)
                            << QByteArray::fromHex("00000080 00000000 00000040 000000c0")
                            << QList<float>{-1.0f, 0.0f, 0.5f, -0.5f} << QList<int>{-32768, 0, 16384, -16384};
    // 1.0 stays 1.0 as a float, but scaled by 32768 it is one more than 16 bits can hold, so it
    // clips to 32767.
    QTest::newRow("float") << int(WaveSound::Encoding::Float32)
                           << QByteArray::fromHex("000080bf 00000000 0000003f 0000803f")
                           << QList<float>{-1.0f, 0.0f, 0.5f, 1.0f} << QList<int>{-32768, 0, 16384, 32767};
}

void WaveTest::samplesKeepEachEncodingsScale()
{
    QFETCH(int, encoding);
    QFETCH(QByteArray, samples);
    QFETCH(QList<float>, floats);
    QFETCH(QList<int>, pcm);
    // Two channels: the conversion goes by sample, not by frame.
    const WaveSound sound{WaveSound::Encoding(encoding), 2, 44100, samples};
    // Each row holds four samples, which is two frames here; a count by frames would give 2 and
    // fail.
    QCOMPARE(sound.SampleCount(), floats.size());
    QList<float> converted;
    for (qsizetype i = 0; i < sound.SampleCount(); ++i)
        converted << sound.Sample(i);
    QCOMPARE(converted, floats);
    const std::vector<qint16> kept = sound.Samples16();
    QCOMPARE(QList<int>(kept.begin(), kept.end()), pcm);
}

void WaveTest::refusesWhatCannotBePlayed_data()
{
    QTest::addColumn<QByteArray>("file");
    const QByteArray fmt = Chunk("fmt ", Format(1, 1, 44100, 16));
    const QByteArray data = Chunk("data", "abcd");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("not RIFF") << QByteArray("RIFX") + Wave(fmt + data).mid(4);
    // The replacement is also four characters long, so the sizes and the chunk positions still
    // hold.
    QTest::newRow("not WAVE") << Wave(fmt + data).replace("WAVE", "AVI ");
    QTest::newRow("header only") << Wave({});
    QTest::newRow("no format") << Wave(data);
    // The order matters: samples met before any format are refused, even though a valid format
    // follows.
    QTest::newRow("data before the format") << Wave(data + fmt);
    QTest::newRow("no data") << Wave(fmt);
    QTest::newRow("no samples") << Wave(fmt + Chunk("data", {}));
    // Keeps the 12-byte file header, the 8-byte chunk header and 10 of the 16 format bytes that
    // the chunk declares.
    QTest::newRow("cut inside the format") << Wave(fmt).left(12 + 8 + 10);
    // This chunk is complete by its own declared size of 14, but it ends before the
    // bits-per-sample field.
    QTest::newRow("format chunk too short") << Wave(Chunk("fmt ", Format(1, 1, 44100, 16).left(14)) + data);
    QTest::newRow("compressed (ADPCM)") << Wave(Chunk("fmt ", Format(2, 1, 44100, 4, 256)) + data);
    // Eight bytes are one full 64-bit frame, so the refusal cannot come from a lack of samples.
    QTest::newRow("64-bit float") << Wave(Chunk("fmt ", Format(3, 1, 44100, 64)) + Chunk("data", "abcdefgh"));
    QTest::newRow("extensible, compressed") << Wave(Chunk("fmt ", Extensible(2, 1, 44100, 16, 16)) + data);
    // The tag promises an extension, but the body stops after the 16 plain bytes and no sub-format
    // can be read.
    QTest::newRow("extensible, cut short") << Wave(Chunk("fmt ", Format(0xFFFE, 1, 44100, 16)) + data);
    // The block size is given as 2 because the computed one would be 0, which leaves the channel
    // count as the odd value.
    QTest::newRow("no channels") << Wave(Chunk("fmt ", Format(1, 0, 44100, 16, 2)) + data);
    QTest::newRow("33 channels") << Wave(Chunk("fmt ", Format(1, 33, 44100, 16)) + data);
    QTest::newRow("rate 0") << Wave(Chunk("fmt ", Format(1, 1, 0, 16)) + data);
    QTest::newRow("rate above 384 kHz") << Wave(Chunk("fmt ", Format(1, 1, 384001, 16)) + data);
    // Two 16-bit channels need 4 bytes a frame, and the header says 3.
    QTest::newRow("block not a whole number of samples") << Wave(Chunk("fmt ", Format(1, 2, 44100, 16, 3)) + data);
}

void WaveTest::refusesWhatCannotBePlayed()
{
    QFETCH(QByteArray, file);
    QVERIFY(!ParseWave(file));
}

void WaveTest::readsTheProgramsNote()
{
    const std::optional<WaveSound> sound = ReadWaveFile(LADOVIK_SOUND_ASSETS_DIR "/Sounds/a1.wav");
    QVERIFY(sound);
    QCOMPARE(sound->encoding, WaveSound::Encoding::Signed16);
    QCOMPARE(sound->channels, 1);
    QCOMPARE(sound->rate, 44100);
    QCOMPARE(sound->Frames(), qint64(66150));   // 1.5 s
}

void WaveTest::aMissingFileIsNotASound()
{
    // A file that cannot be found gives the same empty result as one that cannot be parsed.
    QVERIFY(!ReadWaveFile(LADOVIK_SOUND_ASSETS_DIR "/Sounds/none.wav"));
}

// No application object is created, so the tests here must not need an event loop.
QTEST_APPLESS_MAIN(WaveTest)
#include "tst_wave.moc"
