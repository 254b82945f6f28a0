// SPDX-License-Identifier: GPL-3.0-or-later
#include "drill/DrillRules.h"

#include <QtTest>

#include <deque>

// Runs the drill's judging, naming and drawing functions on tables of inputs and compares what
// comes back with values written by hand. Judging is checked over the whole range of tonics, items
// and answers against the naming tables, and then on a few examples worked out by hand. Drawing is
// checked with a scripted number source that also logs its calls, so a row fixes the result as
// well as the order of reseeds and draws behind it. No test opens a window or keeps state for the
// next one.
Q_DECLARE_METATYPE(DrillMode)

namespace {

// A generator that hands out scripted numbers and writes down every call, so
// that a table can say what a draw asked of it and in which order.
struct ScriptedRandom {
    // Numbers leave from the front in the order they are drawn. front() needs a non-empty deque,
    // so a row must script at least as many numbers as the code under test will draw.
    std::deque<int> script;
    QStringList calls;

    // Both functions capture this, so the struct has to outlive the source made from it. In
    // draws() the local variable lives until the end of the row.
    RandomSource Source()
    {
        return {[this] { calls << "reseed"; },
                [this](int range) {
                    // The scripted number is returned whatever range was asked for. The range goes
                    // into the log instead, so a draw from the wrong range fails the comparison of
                    // the calls.
                    const int drawn = script.front();
                    script.pop_front();
                    calls << QString("draw %1 of %2").arg(drawn).arg(range);
                    return drawn;
                }};
    }
};

// The judgement as the naming tables state it, by the names' text: a degree
// answers when it is the degree of the shown note over the tonic; a note
// answers when the asked degree is its degree over the tonic.
bool RightByTheTables(DrillMode mode, int tonic, int item, int answer)
{
    // The first index is the note and the second the tonic. In degree mode the item is the note
    // and the answer a degree; with tonic 2 and item 0 the answer 10 is right.
    if (mode == DrillMode::Degree)
        return DegreeOfNote[item][tonic] == DegreeNames[answer];
    // Here the roles are swapped: the answer is the note and the item the degree. With tonic 2 and
    // item 4 the answer 6 is right.
    return DegreeOfNote[answer][tonic] == DegreeNames[item];
}

}   // namespace

class RulesTest : public QObject {
    Q_OBJECT

private slots:
    void judgementAgreesWithTheNamingTablesEverywhere();
    void workedExamples_data();
    void workedExamples();
    void questionNote_data();
    void questionNote();
    void itemText_data();
    void itemText();
    void draws_data();
    void draws();
};

// Every tonic, item and answer in both modes: exactly one answer is right, and
// it is the one the tables name.
void RulesTest::judgementAgreesWithTheNamingTablesEverywhere()
{
    for (DrillMode mode : {DrillMode::Degree, DrillMode::Note}) {
        for (int tonic = 0; tonic < PitchClassCount; ++tonic) {
            for (int item = 0; item < PitchClassCount; ++item) {
                int rightOnes = 0;
                for (int answer = 0; answer < PitchClassCount; ++answer) {
                    const bool right = IsRightAnswer(mode, tonic, item, answer);
                    // The message names the combination, because the first failure leaves the
                    // function and no data row would tell which of the 3456 judgements it was.
                    QVERIFY2(right == RightByTheTables(mode, tonic, item, answer),
                             qPrintable(QString("mode %1 tonic %2 item %3 answer %4")
                                            .arg(int(mode))
                                            .arg(tonic)
                                            .arg(item)
                                            .arg(answer)));
                    // A bool adds 0 or 1, so this counts the right answers of one question.
                    rightOnes += right;
                }
                // Agreement with the tables is not enough: a name repeated in a table could make
                // two answers right on both sides. The count catches that.
                QCOMPARE(rightOnes, 1);
                // Ties the two functions together: the answer RightAnswer gives must be one that
                // IsRightAnswer accepts.
                QVERIFY(IsRightAnswer(mode, tonic, item, RightAnswer(mode, tonic, item)));
            }
        }
    }
}

// In degree mode the expected answer is item minus tonic, in note mode tonic plus item, both
// modulo 12. So tonic 11 with item 0 gives -11, which wraps to 1, and tonic 9 with item 7 gives
// 16, which wraps to 4.
void RulesTest::workedExamples_data()
{
    QTest::addColumn<DrillMode>("mode");
    QTest::addColumn<int>("tonic");
    QTest::addColumn<int>("item");
    QTest::addColumn<int>("right");
    QTest::newRow("C : E, degree 3") << DrillMode::Degree << 0 << 4 << 4;
    QTest::newRow("D : C, degree 6#/7b, below the tonic") << DrillMode::Degree << 2 << 0 << 10;
    QTest::newRow("B : C, degree 1#/2b across the octave") << DrillMode::Degree << 11 << 0 << 1;
    QTest::newRow("D : 3, note F#/Gb") << DrillMode::Note << 2 << 4 << 6;
    QTest::newRow("A : 5, note E across the octave") << DrillMode::Note << 9 << 7 << 4;
    QTest::newRow("C : 1, the tonic itself") << DrillMode::Note << 0 << 0 << 0;
}

void RulesTest::workedExamples()
{
    QFETCH(DrillMode, mode);
    QFETCH(int, tonic);
    QFETCH(int, item);
    QFETCH(int, right);
    QCOMPARE(RightAnswer(mode, tonic, item), right);
}

// In degree mode the item is already the note, so tonic 7 leaves 3 as it is. In note mode the
// tonic is added: 10 + 5 = 15 wraps to 3.
void RulesTest::questionNote_data()
{
    QTest::addColumn<DrillMode>("mode");
    QTest::addColumn<int>("tonic");
    QTest::addColumn<int>("item");
    QTest::addColumn<int>("note");
    QTest::newRow("degree mode: the note shown, whatever the tonic") << DrillMode::Degree << 7 << 3 << 3;
    QTest::newRow("note mode: the degree over the tonic") << DrillMode::Note << 2 << 4 << 6;
    QTest::newRow("note mode: across the octave") << DrillMode::Note << 10 << 5 << 3;
    QTest::newRow("note mode: degree 1 is the tonic") << DrillMode::Note << 11 << 0 << 11;
}

void RulesTest::questionNote()
{
    QFETCH(DrillMode, mode);
    QFETCH(int, tonic);
    QFETCH(int, item);
    QFETCH(int, note);
    QCOMPARE(QuestionNote(mode, tonic, item), note);
}

void RulesTest::itemText_data()
{
    QTest::addColumn<bool>("first");
    QTest::addColumn<DrillMode>("mode");
    QTest::addColumn<int>("item");
    QTest::addColumn<QStringList>("noteNames");
    QTest::addColumn<bool>("avoid");
    QTest::addColumn<QString>("text");
    // Note mode rows pass this empty list, so their text has to come out without a look at the
    // note names.
    const QStringList none;
    QTest::newRow("first, degree mode: both spellings") << true << DrillMode::Degree << 10 << none << false << "A#/Bb";
    QTest::newRow("first, note mode: the full degree") << true << DrillMode::Note << 1 << none << true << "1#/2b";
    QTest::newRow("degree mode: flats") << false << DrillMode::Degree << 10 << FlatNames << false << "Bb";
    QTest::newRow("degree mode: sharps") << false << DrillMode::Degree << 10 << SharpNames << false << "A#";
    QTest::newRow("degree mode ignores the avoided degrees")
        << false << DrillMode::Degree << 1 << BothNames << true << "C#/Db";
    QTest::newRow("note mode, all: 1#/2b") << false << DrillMode::Note << 1 << none << false << "1#/2b";
    QTest::newRow("note mode, avoided: 2b") << false << DrillMode::Note << 1 << none << true << "2b";
    QTest::newRow("note mode, avoided: 7b") << false << DrillMode::Note << 10 << none << true << "7b";
    QTest::newRow("note mode, avoided: 2#/3b stays") << false << DrillMode::Note << 3 << none << true << "2#/3b";
    QTest::newRow("note mode, avoided: 4#/5b stays") << false << DrillMode::Note << 6 << none << true << "4#/5b";
}

void RulesTest::itemText()
{
    QFETCH(bool, first);
    QFETCH(DrillMode, mode);
    QFETCH(int, item);
    QFETCH(QStringList, noteNames);
    QFETCH(bool, avoid);
    QFETCH(QString, text);
    // FirstItemText takes neither the names nor the avoid flag, so in the rows with first set
    // those two columns have no effect.
    QCOMPARE(first ? FirstItemText(mode, item) : NextItemText(mode, item, noteNames, avoid), text);
}

void RulesTest::draws_data()
{
    QTest::addColumn<bool>("first");
    QTest::addColumn<bool>("avoid");
    QTest::addColumn<int>("lastTonic");
    QTest::addColumn<int>("lastQuestion");
    QTest::addColumn<QList<int>>("script");
    QTest::addColumn<int>("tonic");
    QTest::addColumn<int>("question");
    QTest::addColumn<QStringList>("calls");

    const QString r = "reseed";
    auto d = [](int n) { return QString("draw %1 of 12").arg(n); };
    // The numbers are used as tonic, then question, after a single reseed for the pair.
    QTest::newRow("both new at once") << false << false << 3 << 5 << QList<int>{7, 2} << 7 << 2
                                      << QStringList{r, d(7), d(2)};
    // The question 2 is drawn before the tonic is compared with the last one. Then the tonic alone
    // is drawn again, 3 and 8, with a reseed before each redraw, and the 2 is kept.
    QTest::newRow("tonic repeats: reseeded and drawn again")
        << false << false << 3 << 5 << QList<int>{3, 2, 3, 8} << 8 << 2 << QStringList{r, d(3), d(2), r, d(3), r, d(8)};
    QTest::newRow("question repeats: drawn again after the tonic")
        << false << false << 3 << 5 << QList<int>{4, 5, 5, 0} << 4 << 0 << QStringList{r, d(4), d(5), r, d(5), r, d(0)};
    QTest::newRow("the avoided degrees do not matter after the first")
        << false << true << 0 << 0 << QList<int>{4, 1} << 4 << 1 << QStringList{r, d(4), d(1)};
    // 1 and then 10 are refused and 6 is kept. The tonic 4 is not drawn again.
    QTest::newRow("first: the avoided degrees drawn again")
        << true << true << 0 << 0 << QList<int>{4, 1, 10, 6} << 4 << 6 << QStringList{r, d(4), d(1), r, d(10), r, d(6)};
    QTest::newRow("first: 1#/2b is asked where nothing is avoided")
        << true << false << 0 << 0 << QList<int>{4, 1} << 4 << 1 << QStringList{r, d(4), d(1)};
    // The redraw for the avoided degrees does not look back at the last draw.
    QTest::newRow("first: a redraw may meet the last question")
        << true << true << 0 << 6 << QList<int>{4, 10, 6} << 4 << 6 << QStringList{r, d(4), d(10), r, d(6)};
}

void RulesTest::draws()
{
    QFETCH(bool, first);
    QFETCH(bool, avoid);
    QFETCH(int, lastTonic);
    QFETCH(int, lastQuestion);
    QFETCH(QList<int>, script);
    QFETCH(int, tonic);
    QFETCH(int, question);
    QFETCH(QStringList, calls);

    ScriptedRandom random;
    random.script.assign(script.begin(), script.end());
    const Draw last{lastTonic, lastQuestion};
    const Draw drawn = first ? DrawFirstQuestion(random.Source(), last, avoid) : DrawCandidates(random.Source(), last);
    QCOMPARE(drawn.tonic, tonic);
    QCOMPARE(drawn.question, question);
    // Comparing the whole log also fixes the order: a missing reseed or a tonic redrawn after the
    // question fails here even if the drawn numbers agree.
    QCOMPARE(random.calls, calls);
    QVERIFY(random.script.empty());
}

// A QCoreApplication is enough, as nothing here needs a widget. The .moc file is included below
// because the Q_OBJECT class is defined in this .cpp file.
QTEST_GUILESS_MAIN(RulesTest)
#include "tst_rules.moc"
