// SPDX-License-Identifier: GPL-3.0-or-later
#include "drill/EarRules.h"
#include "tables/NameTables.h"

#include <utility>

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
    void cadenceOfEveryModeInEveryKey_data();
    void cadenceOfEveryModeInEveryKey();
    void questionPhrase_data();
    void questionPhrase();
    void resolution_data();
    void resolution();
    void resolutionOfEveryDegreeInEveryMode_data();
    void resolutionOfEveryDegreeInEveryMode();
    void scaleDegrees_data();
    void scaleDegrees();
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
    QTest::addColumn<ScaleMode>("mode");
    QTest::addColumn<QList<QList<int>>>("chords");
    // Worked out at the keyboard: the common tone held, the others by step.
    // C: C3 | G3 C4 E4, F2 | A3 C4 F4, G2 | G3 B3 D4, C3 | G3 C4 E4.
    QTest::newRow("C major") << 0 << ScaleMode::Major
                             << QList<QList<int>>{
                                    {48, 55, 60, 64}, {41, 57, 60, 65}, {43, 55, 59, 62}, {48, 55, 60, 64}};
    // F: F2 | A3 C4 F4, B♭2 | B♭3 D4 F4, C3 | G3 C4 E4, F2 | A3 C4 F4.
    QTest::newRow("F major") << 5 << ScaleMode::Major
                             << QList<QList<int>>{
                                    {41, 57, 60, 65}, {46, 58, 62, 65}, {48, 55, 60, 64}, {41, 57, 60, 65}};
    // B: B2 | B3 D♯4 F♯4, E3 | B3 E4 G♯4, F♯2 | A♯3 C♯4 F♯4, B2 | B3 D♯4 F♯4.
    QTest::newRow("B major") << 11 << ScaleMode::Major
                             << QList<QList<int>>{
                                    {47, 59, 63, 66}, {52, 59, 64, 68}, {42, 58, 61, 66}, {47, 59, 63, 66}};
    // C minor: C3 | G3 C4 E♭4, F2 | A♭3 C4 F4, G2 | G3 B3 D4 (the leading tone), C3 | G3 C4 E♭4.
    const QList<QList<int>> cMinor{{48, 55, 60, 63}, {41, 56, 60, 65}, {43, 55, 59, 62}, {48, 55, 60, 63}};
    QTest::newRow("C harmonic minor") << 0 << ScaleMode::HarmonicMinor << cMinor;
    QTest::newRow("C natural minor") << 0 << ScaleMode::NaturalMinor << cMinor;
    // D dorian: D3 | A3 D4 F4, G2 | B3 D4 G4 (the major IV, with the sixth B), D3 | A3 D4 F4.
    QTest::newRow("D dorian") << 2 << ScaleMode::Dorian
                              << QList<QList<int>>{{50, 57, 62, 65}, {43, 59, 62, 67}, {50, 57, 62, 65}};
    // E phrygian: E3 | G3 B3 E4, F2 | A3 C4 F4 (♭II: no common tone, every voice by step), E3 | G3 B3 E4.
    QTest::newRow("E phrygian") << 4 << ScaleMode::Phrygian
                                << QList<QList<int>>{{52, 55, 59, 64}, {41, 57, 60, 65}, {52, 55, 59, 64}};
    // F lydian: F2 | A3 C4 F4, G2 | G3 B3 D4 (II, with the raised fourth B; of two as near, the
    // lower), F2 | A3 C4 F4 (back where it began, not a step lower).
    QTest::newRow("F lydian") << 5 << ScaleMode::Lydian
                              << QList<QList<int>>{{41, 57, 60, 65}, {43, 55, 59, 62}, {41, 57, 60, 65}};
    // G mixolydian: G2 | G3 B3 D4, F2 | F3 A3 C4 (♭VII, with the lowered seventh F, each voice a
    // step down, the lower of two as near), G2 | G3 B3 D4 (back where it began).
    QTest::newRow("G mixolydian") << 7 << ScaleMode::Mixolydian
                                  << QList<QList<int>>{{43, 55, 59, 62}, {41, 53, 57, 60}, {43, 55, 59, 62}};
}

void EarRulesTest::cadenceChords()
{
    QFETCH(int, tonic);
    QFETCH(ScaleMode, mode);
    QFETCH(QList<QList<int>>, chords);
    QCOMPARE(CadenceChords(tonic, mode), chords);
}

void EarRulesTest::cadenceOfEveryModeInEveryKey_data()
{
    QTest::addColumn<ScaleMode>("mode");
    // Each chord's root first, then its other pitch classes, over the tonic.
    QTest::addColumn<QList<QList<int>>>("triads");
    const QList<int> major{0, 4, 7}, minor{0, 3, 7};
    QTest::newRow("мажор: I–IV–V–I") << ScaleMode::Major << QList<QList<int>>{major, {5, 9, 0}, {7, 11, 2}, major};
    QTest::newRow("натуральный минор: i–iv–V–i")
        << ScaleMode::NaturalMinor << QList<QList<int>>{minor, {5, 8, 0}, {7, 11, 2}, minor};
    QTest::newRow("гармонический минор: i–iv–V–i")
        << ScaleMode::HarmonicMinor << QList<QList<int>>{minor, {5, 8, 0}, {7, 11, 2}, minor};
    QTest::newRow("дорийский: i–IV–i") << ScaleMode::Dorian << QList<QList<int>>{minor, {5, 9, 0}, minor};
    QTest::newRow("фригийский: i–♭II–i") << ScaleMode::Phrygian << QList<QList<int>>{minor, {1, 5, 8}, minor};
    QTest::newRow("лидийский: I–II–I") << ScaleMode::Lydian << QList<QList<int>>{major, {2, 6, 9}, major};
    QTest::newRow("миксолидийский: I–♭VII–I") << ScaleMode::Mixolydian << QList<QList<int>>{major, {10, 2, 5}, major};
}

// In all twelve keys: each chord's pitch classes, its root in the bass within
// F2..E3, three close upper voices (the first chord's lowest from G3, within
// the octave above it), a common tone held in its voice, the other voices by
// step, and back where it began.
void EarRulesTest::cadenceOfEveryModeInEveryKey()
{
    QFETCH(ScaleMode, mode);
    QFETCH(QList<QList<int>>, triads);
    for (int tonic = 0; tonic < PitchClassCount; ++tonic) {
        const QList<Chord> chords = CadenceChords(tonic, mode);
        QCOMPARE(chords.size(), triads.size());
        QVERIFY(chords[0][1] >= 55 && chords[0][1] < 55 + PitchClassCount);
        for (int k = 0; k < chords.size(); ++k) {
            const Chord& chord = chords[k];
            const QString where = QString("tonic %1, chord %2").arg(tonic).arg(k + 1);
            QVERIFY2(chord.size() == 4, qPrintable(where));
            QList<int> expected;
            for (const int degree : triads[k])
                expected << tonic + degree;
            QVERIFY2(PitchClasses(chord) == PitchClasses(expected), qPrintable(where));
            QVERIFY2(chord[0] % PitchClassCount == expected[0] % PitchClassCount, qPrintable(where));
            QVERIFY2(chord[0] >= 41 && chord[0] <= 52, qPrintable(where));   // F2..E3
            QVERIFY2(std::is_sorted(chord.begin(), chord.end()) && chord[0] < chord[1], qPrintable(where));
            QVERIFY2(chord[3] - chord[1] < PitchClassCount && chord[1] < chord[2] && chord[2] < chord[3],
                     qPrintable(where));   // close position
            if (k == 0)
                continue;
            const Chord& before = chords[k - 1];
            for (int voice = 1; voice < 4; ++voice) {
                const bool common = PitchClasses(chord).contains(before[voice] % PitchClassCount);
                QVERIFY2(!common || chord.mid(1).contains(before[voice]), qPrintable(where + " holds its common tone"));
                QVERIFY2(std::abs(chord[voice] - before[voice]) <= 3, qPrintable(where + " moves by step"));
            }
        }
        QCOMPARE(chords.back(), chords.front());
    }
}

void EarRulesTest::questionPhrase_data()
{
    QTest::addColumn<int>("tonic");
    QTest::addColumn<ScaleMode>("mode");
    QTest::addColumn<int>("note");
    QTest::addColumn<bool>("cadence");
    QTest::addColumn<int>("startMs");
    QTest::addColumn<Phrase>("phrase");
    QTest::newRow("the tonic, then the note")
        << 0 << ScaleMode::Major << 64 << false << 0 << Phrase{{0, {60}}, {700, {64}}};
    QTest::newRow("after the answer's note")
        << 9 << ScaleMode::Major << 76 << false << 1000 << Phrase{{1000, {69}}, {1700, {76}}};
    QTest::newRow("the tonic alone in a mode")
        << 2 << ScaleMode::Phrygian << 63 << false << 0 << Phrase{{0, {62}}, {700, {63}}};
    const auto c = CadenceChords(0, ScaleMode::Major);
    QTest::newRow("the cadence, then the note")
        << 0 << ScaleMode::Major << 71 << true << 0
        << Phrase{{0, c[0]}, {600, c[1]}, {1200, c[2]}, {1800, c[3]}, {2500, {71}}};
    QTest::newRow("the cadence after the reminder's signal")
        << 0 << ScaleMode::Major << 55 << true << 700
        << Phrase{{700, c[0]}, {1300, c[1]}, {1900, c[2]}, {2500, c[3]}, {3200, {55}}};
    const auto m = CadenceChords(0, ScaleMode::HarmonicMinor);
    QTest::newRow("the minor cadence, then the note")
        << 0 << ScaleMode::HarmonicMinor << 68 << true << 0
        << Phrase{{0, m[0]}, {600, m[1]}, {1200, m[2]}, {1800, m[3]}, {2500, {68}}};
    const auto d = CadenceChords(2, ScaleMode::Dorian);
    QTest::newRow("a mode's three chords, then the note")
        << 2 << ScaleMode::Dorian << 71 << true << 0 << Phrase{{0, d[0]}, {600, d[1]}, {1200, d[2]}, {1900, {71}}};
}

void EarRulesTest::questionPhrase()
{
    QFETCH(int, tonic);
    QFETCH(ScaleMode, mode);
    QFETCH(int, note);
    QFETCH(bool, cadence);
    QFETCH(int, startMs);
    QFETCH(Phrase, phrase);
    QCOMPARE(QuestionPhrase(tonic, note, cadence, startMs, mode), phrase);
}

void EarRulesTest::resolution_data()
{
    QTest::addColumn<int>("tonic");
    QTest::addColumn<int>("note");
    QTest::addColumn<QList<int>>("notes");
    // In major, over E♭4, in other octaves: the scale is E♭ major's.
    QTest::newRow("6 over E♭, an octave up") << 3 << 84 << QList<int>{84, 86, 87};
    QTest::newRow("3 over E♭, an octave down") << 3 << 55 << QList<int>{55, 53, 51};
    QTest::newRow("4 over E♭") << 3 << 68 << QList<int>{68, 67, 65, 63};
    QTest::newRow("6b over E♭, two octaves up: to 5, then up") << 3 << 83 << QList<int>{83, 82, 84, 86, 87};
    QTest::newRow("7 over B, below: the tonic in the same octave") << 11 << 58 << QList<int>{58, 59};
}

void EarRulesTest::resolution()
{
    QFETCH(int, tonic);
    QFETCH(int, note);
    QFETCH(QList<int>, notes);
    QCOMPARE(ResolutionNotes(tonic, note, ScaleMode::Major), notes);
}

void EarRulesTest::resolutionOfEveryDegreeInEveryMode_data()
{
    QTest::addColumn<ScaleMode>("mode");
    QTest::addColumn<int>("degree");
    QTest::addColumn<QList<int>>("notes");
    // Over C4, every degree in the octave above it, worked out by hand: along
    // the mode's scale to the nearest C (up from the tritone); a degree outside
    // the scale first leans a half-tone to its one scale neighbour, of two to
    // the lower, the tritone up to 5.
    const std::pair<ScaleMode, QList<QList<int>>> modes[] = {
        {ScaleMode::Major,
         {{60},
          {61, 60},
          {62, 60},
          {63, 62, 60},
          {64, 62, 60},
          {65, 64, 62, 60},
          {66, 67, 69, 71, 72},
          {67, 69, 71, 72},
          {68, 67, 69, 71, 72},
          {69, 71, 72},
          {70, 69, 71, 72},
          {71, 72}}},
        {ScaleMode::NaturalMinor,
         {{60},
          {61, 60},
          {62, 60},
          {63, 62, 60},
          {64, 63, 62, 60},
          {65, 63, 62, 60},
          {66, 67, 68, 70, 72},
          {67, 68, 70, 72},
          {68, 70, 72},
          {69, 68, 70, 72},
          {70, 72},
          {71, 70, 72}}},
        {ScaleMode::HarmonicMinor,
         {{60},
          {61, 60},
          {62, 60},
          {63, 62, 60},
          {64, 63, 62, 60},
          {65, 63, 62, 60},
          {66, 67, 68, 71, 72},
          {67, 68, 71, 72},
          {68, 71, 72},
          {69, 68, 71, 72},
          {70, 71, 72},
          {71, 72}}},
        {ScaleMode::Dorian,
         {{60},
          {61, 60},
          {62, 60},
          {63, 62, 60},
          {64, 63, 62, 60},
          {65, 63, 62, 60},
          {66, 67, 69, 70, 72},
          {67, 69, 70, 72},
          {68, 67, 69, 70, 72},
          {69, 70, 72},
          {70, 72},
          {71, 70, 72}}},
        {ScaleMode::Phrygian,
         {{60},
          {61, 60},
          {62, 61, 60},
          {63, 61, 60},
          {64, 63, 61, 60},
          {65, 63, 61, 60},
          {66, 67, 68, 70, 72},
          {67, 68, 70, 72},
          {68, 70, 72},
          {69, 68, 70, 72},
          {70, 72},
          {71, 70, 72}}},
        {ScaleMode::Lydian,
         {{60},
          {61, 60},
          {62, 60},
          {63, 62, 60},
          {64, 62, 60},
          {65, 64, 62, 60},
          {66, 67, 69, 71, 72},
          {67, 69, 71, 72},
          {68, 67, 69, 71, 72},
          {69, 71, 72},
          {70, 69, 71, 72},
          {71, 72}}},
        {ScaleMode::Mixolydian,
         {{60},
          {61, 60},
          {62, 60},
          {63, 62, 60},
          {64, 62, 60},
          {65, 64, 62, 60},
          {66, 67, 69, 70, 72},
          {67, 69, 70, 72},
          {68, 67, 69, 70, 72},
          {69, 70, 72},
          {70, 72},
          {71, 70, 72}}},
    };
    for (const auto& [mode, walks] : modes)
        for (int degree = 0; degree < PitchClassCount; ++degree)
            QTest::addRow("%s %s", qPrintable(ScaleModeName(mode)), qPrintable(DegreeNames[degree]))
                << mode << degree << walks[degree];
}

void EarRulesTest::resolutionOfEveryDegreeInEveryMode()
{
    QFETCH(ScaleMode, mode);
    QFETCH(int, degree);
    QFETCH(QList<int>, notes);
    QCOMPARE(ResolutionNotes(0, 60 + degree, mode), notes);
    // The same walk over every other tonic, moved with it.
    for (int tonic = 1; tonic < PitchClassCount; ++tonic) {
        QList<int> moved;
        for (const int note : notes)
            moved << note + tonic;
        QCOMPARE(ResolutionNotes(tonic, 60 + tonic + degree, mode), moved);
    }
}

void EarRulesTest::scaleDegrees_data()
{
    QTest::addColumn<ScaleMode>("mode");
    QTest::addColumn<QStringList>("degrees");
    QTest::newRow("мажор") << ScaleMode::Major << QStringList{"1", "2", "3", "4", "5", "6", "7"};
    QTest::newRow("натуральный минор") << ScaleMode::NaturalMinor
                                       << QStringList{"1", "2", "2#/3b", "4", "5", "5#/6b", "6#/7b"};
    QTest::newRow("гармонический минор") << ScaleMode::HarmonicMinor
                                         << QStringList{"1", "2", "2#/3b", "4", "5", "5#/6b", "7"};
    QTest::newRow("дорийский") << ScaleMode::Dorian << QStringList{"1", "2", "2#/3b", "4", "5", "6", "6#/7b"};
    QTest::newRow("фригийский") << ScaleMode::Phrygian
                                << QStringList{"1", "1#/2b", "2#/3b", "4", "5", "5#/6b", "6#/7b"};
    QTest::newRow("лидийский") << ScaleMode::Lydian << QStringList{"1", "2", "3", "4#/5b", "5", "6", "7"};
    QTest::newRow("миксолидийский") << ScaleMode::Mixolydian << QStringList{"1", "2", "3", "4", "5", "6", "6#/7b"};
}

void EarRulesTest::scaleDegrees()
{
    QFETCH(ScaleMode, mode);
    QFETCH(QStringList, degrees);
    QStringList named;
    const DegreeSet scale = ScaleDegrees(mode);
    for (int degree = 0; degree < PitchClassCount; ++degree)
        if (scale.test(std::size_t(degree)))
            named << DegreeNames[degree];
    QCOMPARE(named, degrees);
    QCOMPARE(ScaleModeName(mode), QString::fromUtf8(QTest::currentDataTag()));
}

void EarRulesTest::resolutionPhraseStepsAtItsPace()
{
    QCOMPARE(ResolutionPhrase(0, 69, 700, ScaleMode::Major), (Phrase{{700, {69}}, {1050, {71}}, {1400, {72}}}));
    QCOMPARE(ResolutionPhrase(0, 60, 0, ScaleMode::Major), (Phrase{{0, {60}}}));
    QCOMPARE(ResolutionPhrase(0, 69, 0, ScaleMode::NaturalMinor),
             (Phrase{{0, {69}}, {350, {68}}, {700, {70}}, {1050, {72}}}));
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
