// SPDX-License-Identifier: GPL-3.0-or-later
#include "drill/SungNoteRule.h"

#include <QtTest>

#include <cmath>

namespace {

// The tracker's frames as the voice module hands them: 512 samples apart at
// 48 kHz, each over a window of 2048.
constexpr double HopMs = 512 * 1000.0 / 48000;
// About 42.7 ms, four hops. Windows of neighbouring frames overlap, so a frame still holds sound
// from up to SpanMs before its time.
constexpr double SpanMs = 2048 * 1000.0 / 48000;

// A stretch of sound as the tracker would report it.
struct Stretch {
    // The rows below fill these fields by position, as in {800, Hz(57), -20, 30}, so a field moved
    // or put in between would change what the rows mean.
    double ms = 0;
    double hz = 0;   // 0: nothing pitched (silence, breath)
    double levelDb = -20;
    double vibratoCents = 0;   // at 5.5 Hz
    // 1200 is an octave a second.
    double glideCentsPerS = 0;
    bool octaveUpEveryOther = false;   // a tracker misled by a strong second harmonic
    double confidence = 0.95;
};
using Stretches = QList<Stretch>;

// No pitch, and -80 dB is far under the gate of -40 used by the judges here.
Stretch Silence(double ms)
{
    return {ms, 0, -80};
}

double Hz(int midi, double cents = 0)
{
    return 440.0 * std::exp2((midi - 69 + cents / 100) / 12);
}

// An answer with the time of the frame at which the judge gave it, not the time the note began.
struct Heard {
    int pitchClass;
    double atMs;
    double cents;
};

// Feeds the stretches one after another from time 0; `ownSound` says until when
// the program's own sound plays.
QList<Heard> Feed(SungNoteJudge& judge, const Stretches& stretches, double startMs = 0)
{
    QList<Heard> answers;
    // The start can be given so that one judge is fed in several calls with its times running on;
    // a judge keeps what it has heard between them.
    double at = startMs;
    for (const Stretch& stretch : stretches) {
        const double end = at + stretch.ms;
        int frame = 0;
        for (double t = at; t < end; t += HopMs, ++frame) {
            // Vibrato and glide count from the stretch's own start, so each stretch begins at its
            // plain pitch.
            const double into = t - at;
            PitchFrame pitch;
            pitch.atMs = t;
            pitch.spanMs = SpanMs;
            pitch.levelDb = stretch.levelDb;
            if (stretch.hz > 0) {
                // Both movements are in cents and simply add up. A glide of 1400 cents a second is
                // 700 cents up after 500 ms.
                const double cents = stretch.vibratoCents * std::sin(2 * M_PI * 5.5 * into / 1000)
                    + stretch.glideCentsPerS * into / 1000;
                // 1200 cents are one octave, hence the power of two. The misled tracker doubles
                // every odd frame and leaves the even ones right.
                pitch.hz = stretch.hz * std::exp2(cents / 1200) * (stretch.octaveUpEveryOther && frame % 2 ? 2 : 1);
                pitch.confidence = stretch.confidence;
            }
            if (const std::optional<SungAnswer> answer = judge.Take(pitch))
                answers.append({answer->pitchClass, t, answer->cents});
        }
        // The next stretch starts at the exact end, not a hop after the last frame: 600 ms end
        // with a frame at 597.3, and the next one comes at 600.
        at = end;
    }
    return answers;
}

// Leaves out times and cents, so that a row states only which notes answer and in what order; an
// empty list means no answer at all.
QList<int> PitchClasses(const QList<Heard>& answers)
{
    QList<int> classes;
    for (const Heard& answer : answers)
        classes << answer.pitchClass;
    return classes;
}

}   // namespace

// Lets the two types be columns of the data tables.
Q_DECLARE_METATYPE(Stretches)
Q_DECLARE_METATYPE(VoiceRange)

class SungNoteRuleTest : public QObject {
    Q_OBJECT

private slots:
    void nearestNoteAndItsCents_data();
    void nearestNoteAndItsCents();
    void gateFromSilence_data();
    void gateFromSilence();
    void sungStretchesAnswer_data();
    void sungStretchesAnswer();
    void aNoteAnswersOnceItHasHeldItsTime();
    void ownSoundAndWhatFollowsItAnswerNothing_data();
    void ownSoundAndWhatFollowsItAnswerNothing();
    void theNoteAnsweredStaysAnsweredUnderTheKeysSound();
};

void SungNoteRuleTest::nearestNoteAndItsCents_data()
{
    QTest::addColumn<double>("hz");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("midi");

    QTest::newRow("A4") << 440.0 << "A4 0 ц" << 69;
    QTest::newRow("E4 +12") << Hz(64, 12) << "E4 +12 ц" << 64;
    QTest::newRow("F#3 -7") << Hz(54, -7) << "F#3 \u22127 ц" << 54;
    QTest::newRow("C4 +49 stays C") << Hz(60, 49) << "C4 +49 ц" << 60;
    // Past the middle between two notes the name goes to the upper one and the cents turn
    // negative: 51 over C is 49 under C#.
    QTest::newRow("C4 +51 is C#4 -49") << Hz(60, 51) << "C#4 \u221249 ц" << 61;
    // The octave's number changes at C, so a sharp B3 keeps its 3.
    QTest::newRow("B3 +40 is under C4") << Hz(59, 40) << "B3 +40 ц" << 59;
    // 85 Hz is about note 40.54, nearest to 41, 46 cents under it.
    QTest::newRow("85 Hz") << 85.0 << "F2 \u221246 ц" << 41;
    QTest::newRow("900 Hz") << 900.0 << "A5 +39 ц" << 81;
}

void SungNoteRuleTest::nearestNoteAndItsCents()
{
    QFETCH(double, hz);
    QFETCH(QString, text);
    QFETCH(int, midi);
    const HeardPitch pitch = NearestNote(hz);
    QCOMPARE(pitch.midi, midi);
    // A larger distance would mean that another note was nearer.
    QVERIFY(std::abs(pitch.cents) <= 50);
    QCOMPARE(NoteWithCents(pitch), text);
}

// The gate is the mean power of the silence in decibels plus 15, and no lower than -85. For -60
// throughout that is -45. In the row with a click, averaging the decibels themselves would give
// -112 and hide the click.
void SungNoteRuleTest::gateFromSilence_data()
{
    QTest::addColumn<QList<double>>("levels");
    QTest::addColumn<double>("gate");

    QTest::newRow("an even hiss") << QList<double>{-60, -60, -60} << -45.0;
    // Power, not decibels, is averaged: one loud frame in ten lifts the floor to -50 dB.
    QTest::newRow("a click in the silence")
        << QList<double>{-40, -120, -120, -120, -120, -120, -120, -120, -120, -120} << -35.0;
    QTest::newRow("digital silence") << QList<double>{-300, -300} << -85.0;
    // An empty list must not divide by zero; it gives the lowest gate.
    QTest::newRow("nothing measured") << QList<double>{} << -85.0;
}

void SungNoteRuleTest::gateFromSilence()
{
    QFETCH(QList<double>, levels);
    QFETCH(double, gate);
    // The mean goes through powers and logarithms and is not exact, so whole decibels are
    // compared.
    QCOMPARE(std::lround(GateFromSilence(std::vector<double>(levels.begin(), levels.end()))), std::lround(gate));
}

void SungNoteRuleTest::sungStretchesAnswer_data()
{
    QTest::addColumn<Stretches>("stretches");
    QTest::addColumn<int>("tolerance");
    QTest::addColumn<VoiceRange>("range");
    QTest::addColumn<QList<int>>("answers");

    const VoiceRange any = VoiceRange::Any;
    QTest::newRow("a held E4") << Stretches{{600, Hz(64)}} << 40 << any << QList<int>{4};
    QTest::newRow("held two seconds, still once") << Stretches{{2000, Hz(64)}} << 40 << any << QList<int>{4};
    QTest::newRow("E then G, legato") << Stretches{{400, Hz(64)}, {400, Hz(67)}} << 40 << any << QList<int>{4, 7};
    // 120 ms of silence end the note, and the same note then answers again; the 40 ms of the next
    // row do not.
    QTest::newRow("E, a breath, E again")
        << Stretches{{400, Hz(64)}, Silence(120), {400, Hz(64)}} << 40 << any << QList<int>{4, 4};
    QTest::newRow("E with a dropout is one note")
        << Stretches{{400, Hz(64)}, Silence(40), {400, Hz(64)}} << 40 << any << QList<int>{4};
    // The slip is shorter than the 150 ms hold, so F does not answer, and the E after it is still
    // the one already answered.
    QTest::newRow("E, a slip to F, E again")
        << Stretches{{400, Hz(64)}, {60, Hz(65)}, {400, Hz(64)}} << 40 << any << QList<int>{4};
    QTest::newRow("E, then F held after a slip")
        << Stretches{{400, Hz(64)}, {400, Hz(65)}} << 40 << any << QList<int>{4, 5};
    QTest::newRow("vibrato of ±30 cents") << Stretches{{800, Hz(57), -20, 30}} << 40 << any << QList<int>{9};
    // The pitch swings 30 cents each way with only 25 allowed, so single frames past the tolerance
    // must not break the hold.
    QTest::newRow("vibrato, strict") << Stretches{{800, Hz(57), -20, 30}} << 25 << any << QList<int>{9};
    // Note 43 read an octave up is 55; both leave 7 by 12, so the hold goes on over the jumps.
    QTest::newRow("octave errors change nothing")
        << Stretches{{800, Hz(43), -20, 0, 0, true}} << 40 << any << QList<int>{7};
    QTest::newRow("85 Hz, a low voice") << Stretches{{600, 85.0}} << 50 << VoiceRange::Low << QList<int>{5};
    // At this speed a semitone passes in about 83 ms, so no note is held for 150.
    QTest::newRow("a glide of an octave a second")
        << Stretches{{1500, Hz(55), -20, 0, 1200}} << 50 << any << QList<int>{};
    // 700 cents up from G3, note 55, is D4, note 62: the glide runs straight into the held note,
    // and only that one answers.
    QTest::newRow("a glide that comes to rest on D")
        << Stretches{{500, Hz(55), -20, 0, 1400}, {400, Hz(62)}} << 40 << any << QList<int>{2};
    QTest::newRow("under the gate") << Stretches{{800, Hz(64), -55}} << 40 << any << QList<int>{};
    QTest::newRow("unsure pitch: noise") << Stretches{{800, Hz(64), -20, 0, 0, false, 0.5}} << 40 << any
                                         << QList<int>{};
    // Both notes are under 150 ms, and the silence keeps their times from adding up.
    QTest::newRow("too short: a syllable")
        << Stretches{{130, Hz(64)}, Silence(100), {120, Hz(60)}} << 40 << any << QList<int>{};
    QTest::newRow("45 cents sharp, ±40") << Stretches{{600, Hz(64, 45)}} << 40 << any << QList<int>{};
    // The note of the row before, let in by the wider tolerance alone.
    QTest::newRow("45 cents sharp, ±50") << Stretches{{600, Hz(64, 45)}} << 50 << any << QList<int>{4};
    QTest::newRow("30 cents flat, ±25") << Stretches{{600, Hz(64, -30)}} << 25 << any << QList<int>{};
    QTest::newRow("30 cents flat, ±40") << Stretches{{600, Hz(64, -30)}} << 40 << any << QList<int>{4};
    QTest::newRow("100 Hz is under a high voice") << Stretches{{600, 100.0}} << 40 << VoiceRange::High << QList<int>{};
    QTest::newRow("900 Hz is over a low voice") << Stretches{{600, 1100.0}} << 40 << VoiceRange::Low << QList<int>{};
    QTest::newRow("900 Hz, a high voice") << Stretches{{600, Hz(81)}} << 40 << VoiceRange::High << QList<int>{9};
}

void SungNoteRuleTest::sungStretchesAnswer()
{
    QFETCH(Stretches, stretches);
    QFETCH(int, tolerance);
    QFETCH(VoiceRange, range);
    QFETCH(QList<int>, answers);
    // The rules are the tolerance, the range and the gate in dB, in that order. The silence put in
    // front lets each row's first note begin out of quiet.
    SungNoteJudge judge({tolerance, range, -40});
    QCOMPARE(PitchClasses(Feed(judge, Stretches{Silence(300)} + stretches)), answers);
}

// Counted from the note's first frame; 150 ms, not a frame sooner nor more
// than a frame later. The cents are the hold's own.
void SungNoteRuleTest::aNoteAnswersOnceItHasHeldItsTime()
{
    SungNoteJudge judge({40, VoiceRange::Any, -40});
    const QList<Heard> answers = Feed(judge, {Silence(300), {500, Hz(62, 20)}});
    QCOMPARE(answers.size(), 1);
    // The silence lasts 300 ms, so the note's first frame is at 300.
    const double held = answers[0].atMs - 300;
    // Answers come only on frames: the 14th hop is at 149.3 ms, just short, and the 15th at 160.
    // The extra millisecond is for rounding.
    QVERIFY2(held >= SungNoteJudge::HoldMs && held < SungNoteJudge::HoldMs + HopMs + 1,
             qPrintable(QString::number(held)));
    QCOMPARE(std::lround(answers[0].cents), 20L);
}

void SungNoteRuleTest::ownSoundAndWhatFollowsItAnswerNothing_data()
{
    QTest::addColumn<double>("ownSoundUntilMs");
    QTest::addColumn<Stretches>("stretches");
    QTest::addColumn<QList<int>>("answers");

    // From 300 ms on; the window reaches SpanMs back, the mute 200 ms past the sound.
    QTest::newRow("a note under the program's sound")
        << 1500.0 << Stretches{{1000, Hz(60)}, Silence(500)} << QList<int>{};
    // Sound until 1000, mute until 1200, and a window free of both from about 1243. The note lasts
    // until 1800, which leaves ample time for a hold.
    QTest::newRow("a note begun under it, held past it") << 1000.0 << Stretches{{1500, Hz(60)}} << QList<int>{0};
    // The note sounds from 1000 to 1250, so only its last few milliseconds are clear of the mute.
    QTest::newRow("within 200 ms after it")
        << 1000.0 << Stretches{Silence(700), {250, Hz(60)}, Silence(500)} << QList<int>{};
    QTest::newRow("once 200 ms have passed") << 1000.0 << Stretches{Silence(700), {600, Hz(60)}} << QList<int>{0};
}

void SungNoteRuleTest::ownSoundAndWhatFollowsItAnswerNothing()
{
    QFETCH(double, ownSoundUntilMs);
    QFETCH(Stretches, stretches);
    QFETCH(QList<int>, answers);
    SungNoteJudge judge({40, VoiceRange::Any, -40});
    // On the same time scale as the frames, and told to the judge before they come.
    judge.OwnSoundUntil(ownSoundUntilMs);
    QCOMPARE(PitchClasses(Feed(judge, Stretches{Silence(300)} + stretches)), answers);
}

// The learner holds the note on while the program plays the answer's key:
// the same note heard after the sound is still the one answered; only a
// break, or another note, answers again.
void SungNoteRuleTest::theNoteAnsweredStaysAnsweredUnderTheKeysSound()
{
    // One judge serves all three feeds, since the test is about what it remembers of the note
    // answered.
    SungNoteJudge judge({40, VoiceRange::Any, -40});
    QCOMPARE(PitchClasses(Feed(judge, {Silence(300), {400, Hz(67)}})), QList<int>{7});
    // The first feed ended at 700, and the sound starts there and lasts 1500 ms.
    judge.OwnSoundUntil(700 + 1500);
    // The note runs on to 3200, some 750 ms past the mute, long enough for another hold; still it
    // does not answer twice.
    QCOMPARE(PitchClasses(Feed(judge, {{2500, Hz(67)}}, 700)), QList<int>{});
    // The 150 ms of silence are the break that frees G to answer again, and A follows as another
    // note. The brackets round the list keep the macro from splitting it at its comma.
    QCOMPARE(PitchClasses(Feed(judge, {Silence(150), {400, Hz(67)}, {400, Hz(69)}}, 3200)), (QList<int>{7, 9}));
}

QTEST_GUILESS_MAIN(SungNoteRuleTest)
#include "tst_sungnoterule.moc"
