// SPDX-License-Identifier: GPL-3.0-or-later
#include "drill/EarRules.h"
#include "tables/NameTables.h"

#include <QtTest>

#include <set>

namespace {

QSet<int> PitchClasses(const QList<int>& notes)
{
    QSet<int> classes;
    for (const int note : notes)
        classes << note % PitchClassCount;
    return classes;
}

}   // namespace

class EarRulesTest : public QObject {
    Q_OBJECT

private slots:
    void degreeNoteLiesAtOrAboveTheTonicWithinTheOctave();
    void otherOctavesAreWholeOctavesAway();
    void cadenceChords_data();
    void cadenceChords();
    void cadenceIsVoicedCloselyAndSmoothlyInEveryKey();
    void questionPhrase_data();
    void questionPhrase();
    void resolution_data();
    void resolution();
    void resolutionPhraseStepsAtItsPace();
    void cadenceFades_data();
    void cadenceFades();
};

// Every tonic and degree: the degree's own distance above the tonic's note.
void EarRulesTest::degreeNoteLiesAtOrAboveTheTonicWithinTheOctave()
{
    for (int tonic = 0; tonic < PitchClassCount; ++tonic) {
        QCOMPARE(TonicNote(tonic), 60 + tonic);
        for (int degree = 0; degree < PitchClassCount; ++degree) {
            const int note = DegreeNote(tonic, degree, 0);
            QCOMPARE(note - TonicNote(tonic), degree);
            QCOMPARE(DegreeNames[PitchClassDifference(note, tonic)], DegreeNames[degree]);
        }
    }
}

void EarRulesTest::otherOctavesAreWholeOctavesAway()
{
    QCOMPARE(DegreeNote(3, 9, -1), 60 + 3 + 9 - 12);   // 6 over E♭: C4, under the tonic
    QCOMPARE(DegreeNote(3, 9, 0), 72);   // C5
    QCOMPARE(DegreeNote(3, 9, 1), 84);   // C6
    QCOMPARE(DegreeNote(0, 0, -1), 48);
    QCOMPARE(DegreeNote(11, 11, 1), 94);
}

void EarRulesTest::cadenceChords_data()
{
    QTest::addColumn<int>("tonic");
    QTest::addColumn<QList<QList<int>>>("chords");
    // Worked out at the keyboard: the common tone held, the others by step.
    // C: C3 | G3 C4 E4, F2 | A3 C4 F4, G2 | G3 B3 D4, C3 | G3 C4 E4.
    QTest::newRow("C") << 0
                       << QList<QList<int>>{{48, 55, 60, 64}, {41, 57, 60, 65}, {43, 55, 59, 62}, {48, 55, 60, 64}};
    // F: F2 | A3 C4 F4, B♭2 | B♭3 D4 F4, C3 | G3 C4 E4, F2 | A3 C4 F4.
    QTest::newRow("F") << 5
                       << QList<QList<int>>{{41, 57, 60, 65}, {46, 58, 62, 65}, {48, 55, 60, 64}, {41, 57, 60, 65}};
    // B: B2 | B3 D♯4 F♯4, E3 | B3 E4 G♯4, F♯2 | A♯3 C♯4 F♯4, B2 | B3 D♯4 F♯4.
    QTest::newRow("B") << 11
                       << QList<QList<int>>{{47, 59, 63, 66}, {52, 59, 64, 68}, {42, 58, 61, 66}, {47, 59, 63, 66}};
}

void EarRulesTest::cadenceChords()
{
    QFETCH(int, tonic);
    QFETCH(QList<QList<int>>, chords);
    const auto cadence = CadenceChords(tonic);
    QCOMPARE(QList<QList<int>>(cadence.begin(), cadence.end()), chords);
}

// I–IV–V–I in every key: the chords' pitch classes and roots in the bass, within
// F2..C6, close upper voices that move by a few semitones, back where they began.
void EarRulesTest::cadenceIsVoicedCloselyAndSmoothlyInEveryKey()
{
    for (int tonic = 0; tonic < PitchClassCount; ++tonic) {
        const auto chords = CadenceChords(tonic);
        const int roots[] = {tonic, tonic + 5, tonic + 7, tonic};
        for (int k = 0; k < 4; ++k) {
            const QList<int>& chord = chords[k];
            const QString where = QString("tonic %1, chord %2").arg(tonic).arg(k + 1);
            QVERIFY2(chord.size() == 4, qPrintable(where));
            const int root = roots[k] % PitchClassCount;
            QVERIFY2(PitchClasses(chord) == PitchClasses({root, root + 4, root + 7}), qPrintable(where));
            QVERIFY2(chord[0] % PitchClassCount == root, qPrintable(where));
            QVERIFY2(chord[0] >= 41 && chord[3] <= 84, qPrintable(where));   // F2..C6
            QVERIFY2(std::is_sorted(chord.begin(), chord.end()) && chord[0] < chord[1], qPrintable(where));
            QVERIFY2(chord[3] - chord[1] < PitchClassCount, qPrintable(where));   // close position
            if (k > 0) {
                for (int voice = 1; voice < 4; ++voice)
                    QVERIFY2(std::abs(chord[voice] - chords[k - 1][voice]) <= 3, qPrintable(where));
            }
        }
        QCOMPARE(chords[3], chords[0]);
    }
}

void EarRulesTest::questionPhrase_data()
{
    QTest::addColumn<int>("tonic");
    QTest::addColumn<int>("note");
    QTest::addColumn<bool>("cadence");
    QTest::addColumn<int>("startMs");
    QTest::addColumn<Phrase>("phrase");
    QTest::newRow("the tonic, then the note") << 0 << 64 << false << 0 << Phrase{{0, {60}}, {700, {64}}};
    QTest::newRow("after the answer's note") << 9 << 76 << false << 1000 << Phrase{{1000, {69}}, {1700, {76}}};
    const auto c = CadenceChords(0);
    QTest::newRow("the cadence, then the note")
        << 0 << 71 << true << 0 << Phrase{{0, c[0]}, {600, c[1]}, {1200, c[2]}, {1800, c[3]}, {2500, {71}}};
    QTest::newRow("the cadence after the reminder's signal")
        << 0 << 55 << true << 700 << Phrase{{700, c[0]}, {1300, c[1]}, {1900, c[2]}, {2500, c[3]}, {3200, {55}}};
}

void EarRulesTest::questionPhrase()
{
    QFETCH(int, tonic);
    QFETCH(int, note);
    QFETCH(bool, cadence);
    QFETCH(int, startMs);
    QFETCH(Phrase, phrase);
    QCOMPARE(QuestionPhrase(tonic, note, cadence, startMs), phrase);
}

void EarRulesTest::resolution_data()
{
    QTest::addColumn<int>("tonic");
    QTest::addColumn<int>("note");
    QTest::addColumn<QList<int>>("notes");
    // Over C4, every degree in the octave above it.
    QTest::newRow("1") << 0 << 60 << QList<int>{60};
    QTest::newRow("2b") << 0 << 61 << QList<int>{61, 60};
    QTest::newRow("2") << 0 << 62 << QList<int>{62, 60};
    QTest::newRow("3b") << 0 << 63 << QList<int>{63, 62, 60};
    QTest::newRow("3") << 0 << 64 << QList<int>{64, 62, 60};
    QTest::newRow("4") << 0 << 65 << QList<int>{65, 64, 62, 60};
    QTest::newRow("4#") << 0 << 66 << QList<int>{66, 67, 69, 71, 72};
    QTest::newRow("5") << 0 << 67 << QList<int>{67, 69, 71, 72};
    QTest::newRow("5#") << 0 << 68 << QList<int>{68, 69, 71, 72};
    QTest::newRow("6") << 0 << 69 << QList<int>{69, 71, 72};
    QTest::newRow("6#") << 0 << 70 << QList<int>{70, 71, 72};
    QTest::newRow("7") << 0 << 71 << QList<int>{71, 72};
    // Over E♭4, in other octaves: the scale is E♭ major's.
    QTest::newRow("6 over E♭, an octave up") << 3 << 84 << QList<int>{84, 86, 87};
    QTest::newRow("3 over E♭, an octave down") << 3 << 55 << QList<int>{55, 53, 51};
    QTest::newRow("4 over E♭") << 3 << 68 << QList<int>{68, 67, 65, 63};
}

void EarRulesTest::resolution()
{
    QFETCH(int, tonic);
    QFETCH(int, note);
    QFETCH(QList<int>, notes);
    QCOMPARE(ResolutionNotes(tonic, note), notes);
}

void EarRulesTest::resolutionPhraseStepsAtItsPace()
{
    QCOMPARE(ResolutionPhrase(0, 69, 700), (Phrase{{700, {69}}, {1050, {71}}, {1400, {72}}}));
    QCOMPARE(ResolutionPhrase(0, 60, 0), (Phrase{{0, {60}}}));
}

void EarRulesTest::cadenceFades_data()
{
    QTest::addColumn<QString>("answers");   // r right, w wrong, one a question
    QTest::addColumn<QString>("cadences");   // c cadence, t the tonic, before each question
    // The first question comes before any answer; each answer poses the next.
    QTest::newRow("a beginner") << "wrwrwrwrwr"
                                << "ccccccccccc";
    // 16 right of the last 20 at the 16th right answer in a row: from then on
    // every fifth question only.
    QTest::newRow("sixteen right in a row") << QString(25, 'r') << QString(16, 'c') + "ttttc" + "ttttc";
    // Four misses keep 16 of the last 20; the fifth leaves 15: every question again.
    QTest::newRow("mastered, then lost") << QString(16, 'r') + "wwwww" + "r" << QString(16, 'c') + "tttt" + "ccc";
    // 16 of the last 20 again only once the fifth miss is 20 answers back.
    QTest::newRow("lost, then regained") << QString(16, 'r') + "wwwww" + QString(16, 'r')
                                         << QString(16, 'c') + "tttt" + "cc" + QString(15, 'c') + "t";
}

void EarRulesTest::cadenceFades()
{
    QFETCH(QString, answers);
    QFETCH(QString, cadences);
    CadenceFading fading;
    QString heard(fading.CadenceForNextQuestion() ? "c" : "t");
    for (const QChar answer : answers) {
        fading.Answered(answer == 'r');
        heard += fading.CadenceForNextQuestion() ? "c" : "t";
    }
    QCOMPARE(heard, cadences);
}

QTEST_APPLESS_MAIN(EarRulesTest)
#include "tst_earrules.moc"
