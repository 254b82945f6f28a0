// SPDX-License-Identifier: GPL-3.0-or-later
#include "sound/SoundTimeline.h"

#include <QtTest>

#include <cmath>
#include <random>

namespace {

// How many frames a cut sound takes to die away. The figures in the tests are counted with it: a
// sound cut at frame 10 is silent from frame 18.
constexpr int Fade = 8;
constexpr double Pi = 3.14159265358979323846;

// What a kept 16-bit sample is worth in the stream.
float Level(qint16 sample)
{
    // The divisor is a power of two, so a float holds the result exactly: -32768 gives -1, and
    // 24576 gives 0.75.
    return float(sample) / 32768.0f;
}

// `value` of full scale 1, one that 16 bits hold exactly.
SoundTimeline::Samples Constant(qsizetype frames, float value, int channels = 1)
{
    // A frame has one sample per channel, so the buffer holds `frames * channels`. At 0.75 each
    // sample is 24576, which Level() turns back into 0.75; the tests can therefore expect plain
    // fractions.
    return std::make_shared<const std::vector<qint16>>(size_t(frames * channels), qint16(value * 32768.0f));
}

// Gives samples that differ from frame to frame, so that a sound played from the wrong place
// shows, which a constant one would hide. The same seed repeats the same noise on each run, and
// different seeds tell the sounds of one test apart.
SoundTimeline::Samples Noise(qsizetype frames, unsigned seed)
{
    std::mt19937 generator(seed);
    std::uniform_int_distribution<int> sample(-32768, 32767);
    auto samples = std::make_shared<std::vector<qint16>>(size_t(frames));
    for (qint16& value : *samples)
        value = qint16(sample(generator));
    return samples;
}

std::vector<float> Rendered(const SoundTimeline& timeline, qint64 from, qsizetype frames)
{
    // Filled beforehand with a value far outside a sample's range of -1 to 1, so that a frame
    // Render() leaves unwritten fails the comparison. Silence has to be written as zeros.
    std::vector<float> out(size_t(frames * timeline.Channels()), -9.0f);
    timeline.Render(from, out);
    return out;
}

// How much of a cut sound is left `k` frames after the cut.
double Left(qint64 k)
{
    // Half a cosine wave: 1 at the cut itself, 0.5 four frames later and 0 from the eighth on. A
    // negative `k` lies before the cut, where the sound is still whole.
    return k < 0 ? 1.0 : k >= Fade ? 0.0 : 0.5 + 0.5 * std::cos(Pi * double(k) / Fade);
}

}   // namespace

// Where each sound lies on a stream, and the mix of them written there.
class SoundTimelineTest : public QObject {
    Q_OBJECT

private slots:
    void aSoundAloneIsItsOwnSamples_data();
    void aSoundAloneIsItsOwnSamples();
    void theNextSoundFadesTheOneBeforeOutUnderIt_data();
    void theNextSoundFadesTheOneBeforeOutUnderIt();
    void aSoundCutWhereItBeginsIsNeverHeard();
    void aSoundPlacedNowKeepsTheSoundsToCome();
    void forgettingTheSoundsToComeLetsTheSoundingOneRingOn();
    void shiftingMovesOnlyTheSoundsFromThere();
    void renderingInPiecesJoinsSampleForSample();
    void endIsWhereTheLastSoundIsOver_data();
    void endIsWhereTheLastSoundIsOver();
    void forgettingWhatIsOverChangesNothingAfter();
};

void SoundTimelineTest::aSoundAloneIsItsOwnSamples_data()
{
    QTest::addColumn<int>("channels");
    QTest::newRow("mono") << 1;
    QTest::newRow("stereo") << 2;
}

void SoundTimelineTest::aSoundAloneIsItsOwnSamples()
{
    QFETCH(int, channels);
    SoundTimeline timeline(channels, Fade);
    // A rising ramp, with a different value for each sample, shows a shift by one frame or swapped
    // channels. It starts at 300, so the onset differs from silence, and its highest value, 40 *
    // 300 = 12000 in stereo, fits 16 bits.
    auto samples = std::make_shared<std::vector<qint16>>();
    for (int i = 0; i < 20 * channels; ++i)
        samples->push_back(qint16((i + 1) * 300));
    timeline.Place(10, samples);

    // Frames 4 to 43 reach past both ends of the sound, which lies on 10 to 29, so the silence
    // around it is checked too.
    const std::vector<float> out = Rendered(timeline, 4, 40);
    for (int frame = 4; frame < 44; ++frame)
        for (int c = 0; c < channels; ++c) {
            const bool sounding = frame >= 10 && frame < 30;
            // Channels are interleaved: in stereo, frame 12 of channel 1 is sample (12 - 10) * 2 +
            // 1 = 5.
            const float expected = sounding ? Level((*samples)[size_t((frame - 10) * channels + c)]) : 0.0f;
            QCOMPARE(out[size_t((frame - 4) * channels + c)], expected);
        }
}

void SoundTimelineTest::theNextSoundFadesTheOneBeforeOutUnderIt_data()
{
    QTest::addColumn<int>("oldFrames");
    QTest::addColumn<int>("cut");
    QTest::newRow("cut while it sounds") << 100 << 40;
    // Four frames are left when the fade of eight begins, so the old sound stops in the middle of
    // it: frame 43 still has about 0.69 of its level and frame 44 has nothing.
    QTest::newRow("cut as it ends") << 44 << 40;
    QTest::newRow("cut a frame after its onset") << 100 << 1;
    // The old sound ended ten frames before the cut, so there is nothing to fade, and frames 30 to
    // 39 are silent.
    QTest::newRow("cut once it is over") << 30 << 40;
}

// The old sound at 0.75 and the new at 0.25, so that the mix shows what is left of each.
void SoundTimelineTest::theNextSoundFadesTheOneBeforeOutUnderIt()
{
    QFETCH(int, oldFrames);
    QFETCH(int, cut);
    SoundTimeline timeline(1, Fade);
    timeline.Place(0, Constant(oldFrames, 0.75f));
    timeline.Place(cut, Constant(100, 0.25f));

    const std::vector<float> out = Rendered(timeline, 0, cut + 2 * Fade);
    for (int frame = 0; frame < cut + 2 * Fade; ++frame) {
        // The old sound alone is faded; the new one enters at its full level. With the cut at 40,
        // frame 44 of a long old sound is 0.75 * 0.5 + 0.25 = 0.625.
        const double old = frame < oldFrames ? 0.75 * Left(frame - cut) : 0.0;
        const double next = frame >= cut ? 0.25 : 0.0;
        QVERIFY2(std::abs(out[size_t(frame)] - (old + next)) < 1e-6, qPrintable(QString("frame %1").arg(frame)));
    }
}

void SoundTimelineTest::aSoundCutWhereItBeginsIsNeverHeard()
{
    SoundTimeline timeline(1, Fade);
    timeline.Place(10, Constant(50, 0.75f));
    // With the same onset, the second sound replaces the first outright. Were the first faded out
    // under it, frame 10 would be 1.0 instead of 0.25.
    timeline.Place(10, Constant(50, 0.25f));
    // A null sound still cuts: the one at 0.25 would last until frame 60, but fades from 30 and is
    // gone at 38.
    timeline.Place(30, nullptr);   // a sound that cannot play: silence from there

    const std::vector<float> out = Rendered(timeline, 0, 80);
    for (int frame = 0; frame < 80; ++frame) {
        const double expected = frame >= 10 ? 0.25 * Left(frame - 30) : 0.0;
        QVERIFY2(std::abs(out[size_t(frame)] - expected) < 1e-6, qPrintable(QString("frame %1").arg(frame)));
    }
}

// A key pressed while a phrase still has a sound to come: the key's note cuts
// the sounding one, and the phrase's next sound cuts the key's.
void SoundTimelineTest::aSoundPlacedNowKeepsTheSoundsToCome()
{
    SoundTimeline timeline(1, Fade);
    timeline.Place(0, Constant(200, 0.75f));
    timeline.Place(100, Constant(200, 0.5f));
    // Placed last, yet it lies between the other two: what cuts what follows from the onsets, not
    // from the order of the calls.
    timeline.Place(40, Constant(200, 0.25f));

    const std::vector<float> out = Rendered(timeline, 0, 150);
    for (int frame = 0; frame < 150; ++frame) {
        // Each sound fades from the onset of the next one on the stream. At frame 104 the first is
        // long gone, and the mix is 0.25 * 0.5 + 0.5 = 0.625.
        const double expected
            = 0.75 * Left(frame - 40) + (frame >= 40 ? 0.25 * Left(frame - 100) : 0.0) + (frame >= 100 ? 0.5 : 0.0);
        QVERIFY2(std::abs(out[size_t(frame)] - expected) < 1e-6, qPrintable(QString("frame %1").arg(frame)));
    }
}

void SoundTimelineTest::forgettingTheSoundsToComeLetsTheSoundingOneRingOn()
{
    SoundTimeline timeline(1, Fade);
    const SoundTimeline::Samples sounding = Noise(200, 1);
    timeline.Place(0, sounding);
    timeline.Place(100, Noise(200, 2));
    timeline.Place(150, Noise(200, 3));

    // The first call drops the sounds at 100 and 150 and says so; the second finds nothing left to
    // drop and returns false.
    QVERIFY(timeline.ForgetAfter(60));
    QVERIFY(!timeline.ForgetAfter(60));
    // The cut goes with the sound that made it. Until then the first sound was to be over at 108;
    // now it has its 200 frames again.
    QCOMPARE(timeline.End(), qint64(200));
    const std::vector<float> out = Rendered(timeline, 50, 200);
    for (int frame = 50; frame < 250; ++frame)
        QCOMPARE(out[size_t(frame - 50)], frame < 200 ? Level((*sounding)[size_t(frame)]) : 0.0f);
}

// A stream taken up later than foreseen: what was asked for meanwhile moves,
// what was written before stays.
void SoundTimelineTest::shiftingMovesOnlyTheSoundsFromThere()
{
    SoundTimeline timeline(1, Fade);
    const SoundTimeline::Samples before = Noise(30, 1);
    const SoundTimeline::Samples first = Noise(40, 2);
    const SoundTimeline::Samples second = Noise(40, 3);
    timeline.Place(0, before);
    timeline.Place(50, first);
    timeline.Place(70, second);

    // A sound that begins exactly at the given frame moves too: 50 becomes 56 and 70 becomes 76,
    // so the end is 76 + 40 = 116. The one at 0 stays.
    timeline.Shift(50, 6);
    QCOMPARE(timeline.End(), qint64(116));
    const std::vector<float> out = Rendered(timeline, 0, 120);
    for (int frame = 0; frame < 120; ++frame) {
        const float expected = frame < 30 ? Level((*before)[size_t(frame)])
            : frame >= 56 && frame < 76   ? Level((*first)[size_t(frame - 56)])
            : frame >= 76 && frame < 116  ? Level((*second)[size_t(frame - 76)])
                                          : 0.0f;
        if (frame < 76 + Fade && frame >= 76)
            continue;   // the first fading out under the second
        QCOMPARE(out[size_t(frame)], expected);
    }
}

// What is written anew from any frame joins what was written before it: the
// frames a stretch renders do not depend on where the stretch begins.
void SoundTimelineTest::renderingInPiecesJoinsSampleForSample()
{
    SoundTimeline timeline(2, Fade);
    std::mt19937 generator(7);
    qint64 at = 0;
    for (unsigned k = 0; k < 12; ++k) {
        auto samples = std::make_shared<std::vector<qint16>>(*Noise(300, k));
        samples->resize(samples->size() / 2 * 2);
        timeline.Place(at, samples);
        // A gap is at most 90 frames and a sound lasts 150, so each sound but the last is cut
        // while it could still sound. Gaps shorter than the fade let several fades overlap, and a
        // gap of 0 replaces the sound before.
        at += std::uniform_int_distribution<qint64>(0, 90)(generator);
    }
    const qint64 end = timeline.End();
    const std::vector<float> whole = Rendered(timeline, 0, end + 10);

    std::vector<float> pieces;
    for (qint64 from = 0; from < end + 10;) {
        // Random lengths of 1 to 37 frames let pieces begin at arbitrary places, inside fades as
        // well; the last piece is shortened to end where `whole` does.
        const qint64 length
            = std::min<qint64>(std::uniform_int_distribution<qint64>(1, 37)(generator), end + 10 - from);
        const std::vector<float> piece = Rendered(timeline, from, length);
        pieces.insert(pieces.end(), piece.begin(), piece.end());
        from += length;
    }
    // Vectors are compared with ==, without the tolerance QCOMPARE allows single floats, so even a
    // rounding difference that depends on where a piece begins would fail.
    QCOMPARE(pieces, whole);
}

void SoundTimelineTest::endIsWhereTheLastSoundIsOver_data()
{
    QTest::addColumn<QList<int>>("onsets");
    QTest::addColumn<QList<int>>("lengths");
    QTest::addColumn<qint64>("end");
    QTest::newRow("no sound") << QList<int>{} << QList<int>{} << qint64(0);
    QTest::newRow("one sound") << QList<int>{5} << QList<int>{20} << qint64(25);
    // The short sound is over at 15, but the long one fades until 10 + 8 = 18: the end counts the
    // tail of a cut sound, not just the last sound placed.
    QTest::newRow("a long sound cut by a short one") << QList<int>{0, 10} << QList<int>{100, 5} << qint64(18);
    QTest::newRow("the last the longest") << QList<int>{0, 10} << QList<int>{30, 50} << qint64(60);
    QTest::newRow("cut by a sound that cannot play") << QList<int>{0, 10} << QList<int>{100, 0} << qint64(18);
}

// A length of 0 in the table stands for a null sound, one that cannot play.
void SoundTimelineTest::endIsWhereTheLastSoundIsOver()
{
    QFETCH(QList<int>, onsets);
    QFETCH(QList<int>, lengths);
    QFETCH(qint64, end);
    SoundTimeline timeline(1, Fade);
    for (qsizetype k = 0; k < onsets.size(); ++k)
        timeline.Place(onsets[k], lengths[k] ? Constant(lengths[k], 1.0f) : nullptr);
    QCOMPARE(timeline.End(), end);
}

void SoundTimelineTest::forgettingWhatIsOverChangesNothingAfter()
{
    SoundTimeline timeline(1, Fade);
    timeline.Place(0, Noise(300, 4));
    timeline.Place(50, Noise(20, 5));
    timeline.Place(120, Noise(300, 6));
    timeline.Place(200, Noise(300, 7));
    const std::vector<float> before = Rendered(timeline, 130, 400);
    // At 130 the first two sounds are over, their ends and fades included, but the one placed at
    // 120 is sounding and the one at 200 is to come. Both must survive, and the frames from 130 on
    // must stay identical.
    timeline.ForgetOver(130);
    QCOMPARE(Rendered(timeline, 130, 400), before);
    QCOMPARE(timeline.End(), qint64(500));
}

QTEST_APPLESS_MAIN(SoundTimelineTest)
#include "tst_soundtimeline.moc"
