// SPDX-License-Identifier: GPL-3.0-or-later
// The draws over a choice of degrees: what may be asked for each choice, mode
// and first-question rule; the draws of all twelve degrees against the draws
// the drill made before there was a choice; and how evenly the chosen degrees
// come.
#include "drill/DrillRules.h"

#include <QtTest>

#include <deque>
#include <random>
#include <set>

Q_DECLARE_METATYPE(DrillMode)

namespace {

// A seeded generator behind the drill's reseed-and-draw interface; a reseed
// does not restart it, so a run is one stream.
struct SeededRandom {
    explicit SeededRandom(unsigned seed)
        : generator(seed)
    {
    }
    std::mt19937 generator;

    RandomSource Source()
    {
        return {[] {}, [this](int range) { return std::uniform_int_distribution<int>(0, range - 1)(generator); }};
    }
};

// Hands out scripted numbers, then seeded ones, writing every call down.
struct LoggedRandom {
    std::deque<int> script;
    std::mt19937 generator{7};
    QStringList calls;

    RandomSource Source()
    {
        return {[this] { calls << "reseed"; },
                [this](int range) {
                    int drawn;
                    if (!script.empty()) {
                        drawn = script.front();
                        script.pop_front();
                    } else {
                        drawn = std::uniform_int_distribution<int>(0, range - 1)(generator);
                    }
                    calls << QString("draw %1 of %2").arg(drawn).arg(range);
                    return drawn;
                }};
    }
};

// The draws as the drill made them before the degrees could be chosen, kept
// here as they were written then.
Draw OldCandidates(const RandomSource& random, const Draw& last)
{
    auto redraw = [&] {
        random.reseed();
        return random.draw(12);
    };
    random.reseed();
    Draw next;
    next.tonic = random.draw(12);
    next.question = random.draw(12);
    while (next.tonic == last.tonic)
        next.tonic = redraw();
    while (next.question == last.question)
        next.question = redraw();
    return next;
}

Draw OldFirstQuestion(const RandomSource& random, const Draw& last, bool avoid)
{
    Draw first = OldCandidates(random, last);
    while (avoid && (first.question == 1 || first.question == 10))
        first.question = [&] {
            random.reseed();
            return random.draw(12);
        }();
    return first;
}

DegreeSet SetOf(const QList<int>& degrees)
{
    DegreeSet set;
    for (int degree : degrees)
        set.set(std::size_t(degree));
    return set;
}

// Chi-square's critical values at p = 0.001, by degrees of freedom 1..11.
constexpr double ChiSquareAt0001[]
    = {10.828, 13.816, 16.266, 18.467, 20.515, 22.458, 24.322, 26.124, 27.877, 29.588, 31.264};

}   // namespace

class DegreeChoiceTest : public QObject {
    Q_OBJECT

private slots:
    void whatMayBeAsked_data();
    void whatMayBeAsked();
    void allTwelveDrawAsBefore();
    void chosenDegreesComeEvenly_data();
    void chosenDegreesComeEvenly();
};

void DegreeChoiceTest::whatMayBeAsked_data()
{
    QTest::addColumn<QList<int>>("chosen");
    QTest::addColumn<DrillMode>("mode");
    QTest::addColumn<bool>("tonicDrawn");
    QTest::addColumn<int>("fixedTonic");
    QTest::addColumn<bool>("first");
    QTest::addColumn<bool>("avoid");
    QTest::addColumn<int>("lastQuestion");
    QTest::addColumn<QList<int>>("degrees");   // the degrees that come, and no other
    QTest::addColumn<bool>("mayRepeat");   // the last question may come again
    QTest::addColumn<bool>("avoidedKeptOut");   // items 1 and 10 never come

    const QList<int> all{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    const QList<int> naturals{0, 2, 4, 5, 7, 9, 11};
    const auto N = DrillMode::Note;
    const auto D = DrillMode::Degree;
    // clang-format off
    QTest::newRow("note mode, all twelve: any but the last")
        << all << N << false << 0 << false << false << 4 << QList<int>{0, 1, 2, 3, 5, 6, 7, 8, 9, 10, 11} << false << false;
    QTest::newRow("note mode, naturals: naturals but the last")
        << naturals << N << false << 0 << false << false << 2 << QList<int>{0, 4, 5, 7, 9, 11} << false << true;
    QTest::newRow("note mode, naturals, last not among them")
        << naturals << N << true << 0 << false << false << 6 << naturals << false << true;
    QTest::newRow("note mode, a single degree: asked every time, no-repeat gives way")
        << QList<int>{7} << N << false << 0 << false << false << 7 << QList<int>{7} << true << true;
    // The redraw for the avoided degrees does not look back at the last draw.
    QTest::newRow("note mode, first with 1#, 6# avoided: neither")
        << all << N << false << 0 << true << true << 3 << QList<int>{0, 2, 3, 4, 5, 6, 7, 8, 9, 11} << true << true;
    QTest::newRow("note mode, first, only avoided degrees chosen: the rule gives way")
        << QList<int>{1, 10} << N << false << 0 << true << true << 1 << QList<int>{10} << false << false;
    QTest::newRow("note mode, first, 1#/2b alone: asked although avoided")
        << QList<int>{1} << N << false << 0 << true << true << 5 << QList<int>{1} << false << false;
    QTest::newRow("note mode, first, nothing is avoided: 1#/2b may come")
        << QList<int>{0, 1} << N << false << 0 << true << false << 0 << QList<int>{1} << false << false;
    QTest::newRow("degree mode, fixed tonic Eb, 1 and 5: the notes Eb and Bb")
        << QList<int>{0, 7} << D << false << 3 << false << false << 0 << QList<int>{0, 7} << false << false;
    QTest::newRow("degree mode, fixed tonic Eb, 1 and 5, Bb was last: Eb only")
        << QList<int>{0, 7} << D << false << 3 << false << false << 10 << QList<int>{0} << false << true;
    QTest::newRow("degree mode, fixed tonic D, 4#/5b alone, G# was last: G# again")
        << QList<int>{6} << D << false << 2 << false << false << 8 << QList<int>{6} << true << true;
    QTest::newRow("degree mode, drawn tonic, 3 and 6: on the tonic drawn with it")
        << QList<int>{4, 9} << D << true << 0 << false << false << 0 << QList<int>{4, 9} << false << false;
    QTest::newRow("degree mode, drawn tonic, first with 1#, 6# avoided: notes C# and A# never")
        << naturals << D << true << 0 << true << true << 0 << naturals << true << true;
    QTest::newRow("degree mode, the tonic box names none: any note")
        << QList<int>{0} << D << false << -1 << false << false << 5 << QList<int>{} << false << false;
    // clang-format on
}

// Many draws from a seeded stream: exactly the degrees named come, and the
// last question does not where the rules can keep it out.
void DegreeChoiceTest::whatMayBeAsked()
{
    QFETCH(QList<int>, chosen);
    QFETCH(DrillMode, mode);
    QFETCH(bool, tonicDrawn);
    QFETCH(int, fixedTonic);
    QFETCH(bool, first);
    QFETCH(bool, avoid);
    QFETCH(int, lastQuestion);
    QFETCH(QList<int>, degrees);
    QFETCH(bool, mayRepeat);
    QFETCH(bool, avoidedKeptOut);

    const AskedDegrees asked{SetOf(chosen), mode, tonicDrawn, fixedTonic};
    SeededRandom random(2026);
    std::set<int> seen;
    std::set<int> items;
    bool repeated = false;
    for (int draw = 0; draw < 3000; ++draw) {
        const Draw last{draw % 12, lastQuestion};
        const Draw drawn = first ? DrawFirstQuestion(random.Source(), last, avoid, asked)
                                 : DrawCandidates(random.Source(), last, asked);
        QVERIFY(drawn.tonic != last.tonic);
        repeated = repeated || drawn.question == lastQuestion;
        items.insert(drawn.question);
        if (fixedTonic >= 0 || tonicDrawn)
            seen.insert(DegreeOf(mode, asked.TonicOf(drawn), drawn.question));
    }
    if (degrees.isEmpty())   // no tonic to stand on: every note but the last
        QCOMPARE(int(items.size()), 11);
    else
        QCOMPARE(QList<int>(seen.begin(), seen.end()), degrees);
    if (!mayRepeat)
        QVERIFY(!repeated);
    if (avoidedKeptOut)
        QVERIFY(!items.count(1) && !items.count(10));
}

// With all twelve degrees chosen the draws are the drill's draws of before:
// the same numbers asked in the same order give the same questions, over
// streams that repeat the last tonic and question often.
void DegreeChoiceTest::allTwelveDrawAsBefore()
{
    std::mt19937 streams(1);
    for (int run = 0; run < 2000; ++run) {
        std::deque<int> script;
        for (int k = 0; k < 40; ++k)
            script.push_back(std::uniform_int_distribution<int>(0, 3)(streams) == 0
                                 ? std::uniform_int_distribution<int>(0, 11)(streams)
                                 : std::uniform_int_distribution<int>(0, 2)(streams) * 5);
        const Draw last{int(streams() % 3) * 5, int(streams() % 3) * 5};
        const bool first = run % 2 == 0;
        const bool avoid = run % 4 < 2;
        const bool tonicDrawn = run % 3 == 0;
        const DrillMode mode = run % 5 < 2 ? DrillMode::Note : DrillMode::Degree;
        LoggedRandom now;
        LoggedRandom before;
        now.script = before.script = script;
        const AskedDegrees asked{AllDegrees(), mode, tonicDrawn, run % 12};
        const Draw drawn
            = first ? DrawFirstQuestion(now.Source(), last, avoid, asked) : DrawCandidates(now.Source(), last, asked);
        const Draw old = first ? OldFirstQuestion(before.Source(), last, avoid) : OldCandidates(before.Source(), last);
        QVERIFY2(drawn == old, qPrintable(QString("run %1").arg(run)));
        QCOMPARE(now.calls, before.calls);
    }
}

void DegreeChoiceTest::chosenDegreesComeEvenly_data()
{
    QTest::addColumn<QList<int>>("chosen");
    QTest::addColumn<DrillMode>("mode");
    QTest::addColumn<bool>("tonicDrawn");

    QTest::newRow("naturals, note mode") << QList<int>{0, 2, 4, 5, 7, 9, 11} << DrillMode::Note << false;
    QTest::newRow("altered, degree mode, drawn tonic") << QList<int>{1, 3, 6, 8, 10} << DrillMode::Degree << true;
    QTest::newRow("two degrees, degree mode, fixed tonic") << QList<int>{0, 6} << DrillMode::Degree << false;
    QTest::newRow("all twelve, note mode, drawn tonic")
        << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11} << DrillMode::Note << true;
}

// 10,000 draws in a row, each after the one before, as a session makes them:
// only chosen degrees come, each about equally often (chi-square at p = 0.001).
void DegreeChoiceTest::chosenDegreesComeEvenly()
{
    QFETCH(QList<int>, chosen);
    QFETCH(DrillMode, mode);
    QFETCH(bool, tonicDrawn);

    const AskedDegrees asked{SetOf(chosen), mode, tonicDrawn, 5};
    SeededRandom random(20261215);
    int counts[12] = {};
    Draw last{0, 0};
    const int draws = 10000;
    for (int k = 0; k < draws; ++k) {
        last = DrawCandidates(random.Source(), last, asked);
        ++counts[DegreeOf(mode, asked.TonicOf(last), last.question)];
    }
    const double expected = double(draws) / chosen.size();
    double chiSquare = 0;
    for (int degree = 0; degree < 12; ++degree) {
        if (!chosen.contains(degree)) {
            QCOMPARE(counts[degree], 0);
            continue;
        }
        chiSquare += (counts[degree] - expected) * (counts[degree] - expected) / expected;
    }
    qInfo("chi-square %.2f with %d degrees of freedom (bound %.3f)", chiSquare, int(chosen.size()) - 1,
          ChiSquareAt0001[chosen.size() - 2]);
    QVERIFY(chiSquare < ChiSquareAt0001[chosen.size() - 2]);
}

QTEST_GUILESS_MAIN(DegreeChoiceTest)
#include "tst_degreechoice.moc"
