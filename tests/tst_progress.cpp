// SPDX-License-Identifier: GPL-3.0-or-later
#include "memory/JournalWriter.h"
#include "progress/DayChart.h"
#include "progress/JournalFigures.h"
#include "support/UserFolders.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

#include <tuple>

Q_DECLARE_METATYPE(Period)

namespace {

// Noon UTC; the test runs in UTC, so local days are UTC days.
const qint64 Now = QDateTime(QDate(2026, 12, 15), QTime(12, 0), QTimeZone::utc()).toMSecsSinceEpoch();
constexpr qint64 Day = 24 * 60 * 60 * 1000;

// A small journal whose figures are worked out by hand below: two sessions,
// ten days apart, all in major but one question in natural minor. "3" is asked three times: right at once; missed twice
// and then answered; missed and left. "6#/7b" twice: missed once and corrected; right at once.
void WriteFixture(const QString& path)
{
    JournalWriter writer(path);
    qint64 posed = 0;
    auto answer = [&writer, &posed](qint64 at, int tonic, const char* mode, int item, int answer, bool right, int ms,
                                    bool byEar, bool first, const char* scale = "major", const char* input = "click") {
        if (first)
            posed = at - ms;
        const std::optional<double> cents = input == std::string("voice") ? std::optional(12.5) : std::nullopt;
        writer.WriteAnswer({posed, at, ms, tonic, mode, item, answer, right, byEar, input, false, first, scale, cents});
    };
    writer.StartSession(Now - 10 * Day, "{}");
    answer(Now - 10 * Day + 1000, 0, "degree", 4, 4, true, 1000, false, true);   // E over C: 3, right
    answer(Now - 10 * Day + 5000, 2, "degree", 0, 9, false, 3000, false, true);   // C over D: 6#/7b, taken for 6
    answer(Now - 10 * Day + 7000, 2, "degree", 0, 10, true, 5000, false, false);
    writer.EndSession(Now - 10 * Day + 8000, "stop");
    writer.StartSession(Now - 3600 * 1000, "{}");
    // 3 over D, heard in D minor and sung: F taken, a 2#/3b
    answer(Now - 3000 * 1000, 2, "note", 4, 5, false, 1500, true, true, "natural minor", "voice");
    answer(Now - 3000 * 1000 + 1000, 2, "note", 4, 7, false, 2500, true, false, "natural minor", "voice");   // G: a 4
    answer(Now - 3000 * 1000 + 1500, 2, "note", 4, 6, true, 3000, true, false, "natural minor", "click");
    answer(Now - 2980 * 1000, 0, "note", 10, 10, true, 700, false, true, "major", "midi");   // 6#/7b over C
    answer(Now - 2970 * 1000, 0, "degree", 4, 5, false, 2000, false, true);   // E over C taken for 4, left
    writer.Close();
}

bool operator==(const Tally& a, const Tally& b)
{
    return std::tie(a.questions, a.firstTry, a.solved, a.answers, a.wrong, a.medianMs, a.spentMs)
        == std::tie(b.questions, b.firstTry, b.solved, b.answers, b.wrong, b.medianMs, b.spentMs);
}

// The figures compared whole, with the first difference named.
QString Difference(const JournalFigures& a, const JournalFigures& b)
{
    for (int degree = 0; degree < PitchClassCount; ++degree)
        if (!(a.degrees[degree] == b.degrees[degree]))
            return QString("degree %1").arg(degree);
    if (a.confusions != b.confusions)
        return "confusions";
    if (a.days.size() != b.days.size())
        return "number of days";
    for (std::size_t i = 0; i < a.days.size(); ++i)
        if (a.days[i].day != b.days[i].day || !(a.days[i].tally == b.days[i].tally))
            return "day " + a.days[i].day.toString(Qt::ISODate);
    return QString();
}

JournalFigures WithDegrees(const QList<QList<int>>& degrees)
{
    JournalFigures figures;
    for (const QList<int>& d : degrees) {
        Tally& tally = figures.degrees[d[0]];
        tally.questions = d[1];
        tally.firstTry = d[2];
        tally.medianMs = d[3];
    }
    return figures;
}

}   // namespace

class ProgressTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void questionsAreCountedNotAnswers_data();
    void questionsAreCountedNotAnswers();
    void wrongAnswersAreCountedByDegree();
    void daysComeOldestFirst();
    void thisSessionIsTheSessionRunning();
    void aJournalNotThereHasNoAnswers();
    void newAnswersAddUpAsIfReadAnew_data();
    void newAnswersAddUpAsIfReadAnew();
    void aClearedJournalIsReadAnew();
    void anOlderJournalIsGroupedOnceUpgraded();
    void theWeakestDegreesComeFirst_data();
    void theWeakestDegreesComeFirst();
    void theMostFrequentConfusionsComeFirst();
    void theDayAxisTicksEveryDateOnce_data();
    void theDayAxisTicksEveryDateOnce();
    void valueAxesStepRoundly_data();
    void valueAxesStepRoundly();

private:
    QString Copy(const QString& name) const;

    UserFolders folders_;
    QString journal_;
};

void ProgressTest::initTestCase()
{
    qputenv("TZ", "UTC");
    journal_ = folders_.Data() + "/journal.sqlite";
    WriteFixture(journal_);
}

// A journal of the fixture's answers that a test may add to.
QString ProgressTest::Copy(const QString& name) const
{
    const QString path = folders_.Data() + "/" + name + ".sqlite";
    QFile::remove(path);
    WriteFixture(path);
    return path;
}

void ProgressTest::questionsAreCountedNotAnswers_data()
{
    QTest::addColumn<Period>("period");
    QTest::addColumn<int>("mode");   // -1 both, else a DrillMode
    QTest::addColumn<int>("byEar");   // -1 both
    QTest::addColumn<int>("scale");   // -1 any mode, else a ScaleMode
    QTest::addColumn<int>("input");   // -1 any input, else the AnswerInput of the question's first answer
    // Per degree 4 ("3") and 10 ("6#/7b"): questions, right at the first
    // try, solved, median ms to the right answer, answers, wrong answers.
    QTest::addColumn<QList<int>>("three");
    QTest::addColumn<QList<int>>("sixSharp");
    QTest::newRow("all") << Period::All << -1 << -1 << -1 << -1 << QList<int>{3, 1, 2, 2000, 5, 3}
                         << QList<int>{2, 1, 2, 2850, 3, 1};
    QTest::newRow("30 days") << Period::Month << -1 << -1 << -1 << -1 << QList<int>{3, 1, 2, 2000, 5, 3}
                             << QList<int>{2, 1, 2, 2850, 3, 1};
    QTest::newRow("7 days") << Period::Week << -1 << -1 << -1 << -1 << QList<int>{2, 0, 1, 3000, 4, 3}
                            << QList<int>{1, 1, 1, 700, 1, 0};
    QTest::newRow("today") << Period::Today << -1 << -1 << -1 << -1 << QList<int>{2, 0, 1, 3000, 4, 3}
                           << QList<int>{1, 1, 1, 700, 1, 0};
    QTest::newRow("the degree drill") << Period::All << int(DrillMode::Degree) << -1 << -1 << -1
                                      << QList<int>{2, 1, 1, 1000, 2, 1} << QList<int>{1, 0, 1, 5000, 2, 1};
    QTest::newRow("the note drill") << Period::All << int(DrillMode::Note) << -1 << -1 << -1
                                    << QList<int>{1, 0, 1, 3000, 3, 2} << QList<int>{1, 1, 1, 700, 1, 0};
    QTest::newRow("by ear") << Period::All << -1 << 1 << -1 << -1 << QList<int>{1, 0, 1, 3000, 3, 2}
                            << QList<int>{0, 0, 0, 0, 0, 0};
    QTest::newRow("by sight") << Period::All << -1 << 0 << -1 << -1 << QList<int>{2, 1, 1, 1000, 2, 1}
                              << QList<int>{2, 1, 2, 2850, 3, 1};
    QTest::newRow("in major") << Period::All << -1 << -1 << int(ScaleMode::Major) << -1
                              << QList<int>{2, 1, 1, 1000, 2, 1} << QList<int>{2, 1, 2, 2850, 3, 1};
    QTest::newRow("in natural minor") << Period::All << -1 << -1 << int(ScaleMode::NaturalMinor) << -1
                                      << QList<int>{1, 0, 1, 3000, 3, 2} << QList<int>{0, 0, 0, 0, 0, 0};
    QTest::newRow("in dorian: none") << Period::All << -1 << -1 << int(ScaleMode::Dorian) << -1
                                     << QList<int>{0, 0, 0, 0, 0, 0} << QList<int>{0, 0, 0, 0, 0, 0};
    QTest::newRow("sung") << Period::All << -1 << -1 << -1 << int(AnswerInput::Voice) << QList<int>{1, 0, 1, 3000, 3, 2}
                          << QList<int>{0, 0, 0, 0, 0, 0};
    QTest::newRow("on a MIDI keyboard") << Period::All << -1 << -1 << -1 << int(AnswerInput::MidiNote)
                                        << QList<int>{0, 0, 0, 0, 0, 0} << QList<int>{1, 1, 1, 700, 1, 0};
    QTest::newRow("clicked") << Period::All << -1 << -1 << -1 << int(AnswerInput::Click)
                             << QList<int>{2, 1, 1, 1000, 2, 1} << QList<int>{1, 0, 1, 5000, 2, 1};
}

void ProgressTest::questionsAreCountedNotAnswers()
{
    QFETCH(Period, period);
    QFETCH(int, mode);
    QFETCH(int, byEar);
    QFETCH(int, scale);
    QFETCH(int, input);
    QFETCH(QList<int>, three);
    QFETCH(QList<int>, sixSharp);
    AnswerFilter filter;
    if (mode >= 0)
        filter.mode = DrillMode(mode);
    if (byEar >= 0)
        filter.byEar = byEar == 1;
    if (scale >= 0)
        filter.scaleMode = ScaleMode(scale);
    if (input >= 0)
        filter.input = AnswerInput(input);
    const JournalFigures figures = ReadJournalFigures(journal_, period, filter, Now);
    QVERIFY(figures.readable);
    for (const auto& [degree, expected] : {std::pair{4, three}, std::pair{10, sixSharp}}) {
        const Tally& tally = figures.degrees[degree];
        QCOMPARE(QList<int>(
                     {tally.questions, tally.firstTry, tally.solved, int(tally.medianMs), tally.answers, tally.wrong}),
                 expected);
    }
    for (int degree : {0, 1, 2, 3, 5, 6, 7, 8, 9, 11})
        QCOMPARE(figures.degrees[degree].answers, 0);
}

void ProgressTest::wrongAnswersAreCountedByDegree()
{
    const JournalFigures figures = ReadJournalFigures(journal_, Period::All, {}, Now);
    int total = 0;
    for (const auto& row : figures.confusions)
        for (int count : row)
            total += count;
    QCOMPARE(total, 4);
    QCOMPARE(figures.confusions[10][9], 1);   // 6#/7b asked, 6 answered
    QCOMPARE(figures.confusions[4][3], 1);   // 3 asked, F over D answered: 2#/3b
    QCOMPARE(figures.confusions[4][5], 2);   // 3 asked, G over D and F over C: 4
    // One question of three right at once, where two answers of five were right.
    QCOMPARE(figures.degrees[4].PercentFirstTry(), 33);
}

// Each day's questions, first-try share and median, and the time spent on
// them: from each question's posing to its last answer.
void ProgressTest::daysComeOldestFirst()
{
    const JournalFigures figures = ReadJournalFigures(journal_, Period::All, {}, Now);
    QCOMPARE(figures.days.size(), size_t(2));
    QCOMPARE(figures.days[0].day, QDate(2026, 12, 5));
    QCOMPARE(figures.days[0].tally.questions, 2);
    QCOMPARE(figures.days[0].tally.PercentFirstTry(), 50);
    QCOMPARE(figures.days[0].tally.medianMs, 3000);
    QCOMPARE(figures.days[0].tally.spentMs, 6000);
    QCOMPARE(figures.days[1].day, QDate(2026, 12, 15));
    QCOMPARE(figures.days[1].tally.questions, 3);
    QCOMPARE(figures.days[1].tally.PercentFirstTry(), 33);
    QCOMPARE(figures.days[1].tally.medianMs, 1850);
    QCOMPARE(figures.days[1].tally.spentMs, 5700);
}

// Not the latest session of the journal: the one running, and none where none runs.
void ProgressTest::thisSessionIsTheSessionRunning()
{
    const JournalFigures first = ReadJournalFigures(journal_, Period::ThisSession, {}, Now, 1);
    QCOMPARE(first.degrees[4].questions, 1);
    QCOMPARE(first.degrees[10].questions, 1);
    QCOMPARE(first.degrees[10].medianMs, 5000);
    const JournalFigures second = ReadJournalFigures(journal_, Period::ThisSession, {}, Now, 2);
    QCOMPARE(second.degrees[4].questions, 2);
    QCOMPARE(second.degrees[10].medianMs, 700);
    const JournalFigures none = ReadJournalFigures(journal_, Period::ThisSession, {}, Now, std::nullopt);
    QCOMPARE(none.degrees[4].questions, 0);
    QVERIFY(none.days.empty());
}

void ProgressTest::aJournalNotThereHasNoAnswers()
{
    const QString missing = folders_.Data() + "/none.sqlite";
    const JournalFigures figures = ReadJournalFigures(missing, Period::All, {}, Now);
    QVERIFY(figures.readable);
    QVERIFY(figures.days.empty());
    QVERIFY(!QFileInfo::exists(missing));   // looking made no file
}

// Figures kept up to date answer by answer must be those of the journal read
// anew: a correction solves a question counted before, and new questions come.
void ProgressTest::newAnswersAddUpAsIfReadAnew_data()
{
    QTest::addColumn<Period>("period");
    QTest::addColumn<int>("byEar");   // -1 both
    QTest::addColumn<int>("answersToThree");   // of degree 4 ("3") in the end
    QTest::newRow("all") << Period::All << -1 << 8;
    QTest::newRow("today") << Period::Today << -1 << 7;
    QTest::newRow("this session") << Period::ThisSession << -1 << 2;
    QTest::newRow("by sight") << Period::All << 0 << 5;
}

void ProgressTest::newAnswersAddUpAsIfReadAnew()
{
    QFETCH(Period, period);
    QFETCH(int, byEar);
    QFETCH(int, answersToThree);
    AnswerFilter filter;
    if (byEar >= 0)
        filter.byEar = byEar == 1;
    const QString path = Copy("growing");
    JournalAnswers answers(path);
    QVERIFY(answers.Update());
    answers.Figures(period, filter, Now, 3);
    {
        // The question left at the end of the second session, answered right
        // at last: its first answer, the fixture's eighth, names it.
        QSqlDatabase database = QSqlDatabase::addDatabase("QSQLITE", "growing");
        database.setDatabaseName(path);
        QVERIFY(database.open());
        const qint64 posed = Now - 2970 * 1000 - 2000;
        QVERIFY(QSqlQuery(database).exec(
            QString("INSERT INTO answers (session_id, posed_utc_ms, answered_utc_ms, answer_ms, tonic, mode, item, "
                    "answer, right, by_ear, input, question_id) VALUES (2, %1, %2, 3500, 0, 'degree', 4, 4, 1, 0, "
                    "'click', 8)")
                .arg(posed)
                .arg(posed + 3500)));
    }
    QSqlDatabase::removeDatabase("growing");
    {
        JournalWriter writer(path);
        writer.StartSession(Now - 60 * 1000, "{}");
        const qint64 posed = Now - 50 * 1000;
        writer.WriteAnswer({posed, posed + 900, 900, 0, "degree", 4, 5, false, false, "click", false, true});
        writer.WriteAnswer({posed, posed + 1600, 1600, 0, "degree", 4, 4, true, false, "click", false, false});
        writer.WriteAnswer({posed + 2000, posed + 2400, 400, 0, "degree", 7, 7, true, true, "click", false, true});
        writer.Close();
    }
    QVERIFY(answers.Update());
    const JournalFigures grown = answers.Figures(period, filter, Now, 3);
    QCOMPARE(Difference(grown, ReadJournalFigures(path, period, filter, Now, 3)), QString());
    QCOMPARE(grown.degrees[4].answers, answersToThree);
}

// All answers deleted and as many new ones written: not taken for more of the same.
void ProgressTest::aClearedJournalIsReadAnew()
{
    const QString path = Copy("cleared");
    JournalAnswers answers(path);
    QVERIFY(answers.Update());
    QCOMPARE(answers.Figures(Period::All, {}, Now).degrees[4].questions, 3);
    {
        JournalWriter writer(path);
        writer.Clear();
        writer.StartSession(Now - 60 * 1000, "{}");
        for (int i = 0; i < 12; ++i)
            writer.WriteAnswer({Now - 50000 + i * 1000, Now - 49500 + i * 1000, 500, 0, "degree", 7, 7, true, false,
                                "click", false, true});
        writer.Close();
    }
    QVERIFY(answers.Update());
    const JournalFigures figures = answers.Figures(Period::All, {}, Now);
    QCOMPARE(figures.degrees[4].questions, 0);
    QCOMPARE(figures.degrees[7].questions, 12);
}

// A journal of the version before questions were named: each answer is a
// question until the writer upgrades it, and then its corrections join their
// questions.
void ProgressTest::anOlderJournalIsGroupedOnceUpgraded()
{
    const QString path = Copy("older");
    {
        QSqlDatabase database = QSqlDatabase::addDatabase("QSQLITE", "older");
        database.setDatabaseName(path);
        QVERIFY(database.open());
        QSqlQuery query(database);
        QVERIFY(query.exec("ALTER TABLE answers DROP COLUMN cents"));
        QVERIFY(query.exec("ALTER TABLE answers DROP COLUMN scale"));
        QVERIFY(query.exec("ALTER TABLE answers DROP COLUMN question_id"));
        QVERIFY(query.exec("PRAGMA user_version=2"));
    }
    QSqlDatabase::removeDatabase("older");
    JournalAnswers answers(path);
    QVERIFY(answers.Update());
    QCOMPARE(answers.Figures(Period::All, {}, Now).degrees[4].questions, 5);
    // Asked before there was a choice of mode: in major.
    AnswerFilter inMajor;
    inMajor.scaleMode = ScaleMode::Major;
    QCOMPARE(answers.Figures(Period::All, inMajor, Now).degrees[4].questions, 5);

    JournalWriter(path).ReadReviewQueue();   // opening it upgrades it
    QVERIFY(answers.Update());
    const JournalFigures figures = answers.Figures(Period::All, {}, Now);
    QCOMPARE(figures.degrees[4].questions, 3);
    QCOMPARE(figures.degrees[4].firstTry, 1);
    QCOMPARE(figures.degrees[10].questions, 2);
}

// Rows of degree, questions, right at the first try, median ms.
void ProgressTest::theWeakestDegreesComeFirst_data()
{
    QTest::addColumn<QList<QList<int>>>("degrees");
    QTest::addColumn<QList<int>>("weakest");
    QTest::addColumn<int>("unjudged");

    QTest::newRow("fewest right at the first try")
        << QList<QList<int>>{{0, 10, 9, 900}, {1, 10, 5, 900}, {2, 10, 7, 900}, {3, 10, 6, 900}, {4, 10, 10, 900}}
        << QList<int>{1, 3, 2} << 0;
    QTest::newRow("shares, not counts") << QList<QList<int>>{{0, 20, 10, 900},
                                                             {1, 5, 3, 900},
                                                             {2, 6, 2, 900},
                                                             {3, 9, 8, 900}}
                                        << QList<int>{2, 0, 1} << 0;
    QTest::newRow("shares exactly, not rounded")
        << QList<QList<int>>{{5, 10, 5, 900}, {6, 200, 99, 900}} << QList<int>{6, 5} << 0;
    QTest::newRow("as many right: the slower first")
        << QList<QList<int>>{{5, 10, 5, 2000}, {6, 10, 5, 3000}, {7, 10, 5, 1000}, {8, 10, 8, 5000}}
        << QList<int>{6, 5, 7} << 0;
    QTest::newRow("too few questions are not judged")
        << QList<QList<int>>{{0, 4, 0, 900}, {1, 5, 4, 900}, {2, 1, 0, 900}} << QList<int>{1} << 2;
    QTest::newRow("none asked enough") << QList<QList<int>>{{3, 4, 0, 900}} << QList<int>{} << 1;
    QTest::newRow("nothing asked") << QList<QList<int>>{} << QList<int>{} << 0;
}

void ProgressTest::theWeakestDegreesComeFirst()
{
    QFETCH(QList<QList<int>>, degrees);
    QFETCH(QList<int>, weakest);
    QFETCH(int, unjudged);

    const Advice advice = AdviceFrom(WithDegrees(degrees));
    QCOMPARE(QList<int>(advice.weakest.begin(), advice.weakest.end()), weakest);
    QCOMPARE(advice.unjudged, unjudged);
}

// The same count: the order of the table, by the degree asked, then answered.
void ProgressTest::theMostFrequentConfusionsComeFirst()
{
    JournalFigures figures;
    figures.confusions[6][5] = 1;
    figures.confusions[2][1] = 3;
    figures.confusions[1][2] = 3;
    figures.confusions[11][0] = 12;
    figures.confusions[4][3] = 36;
    QList<QList<int>> confusions;
    for (const Confusion& confusion : AdviceFrom(figures).confusions)
        confusions << QList<int>{confusion.asked, confusion.answered, confusion.count};
    QCOMPARE(confusions, (QList<QList<int>>{{4, 3, 36}, {11, 0, 12}, {1, 2, 3}}));
}

// The days shown, and the axis: from the day before the first to a whole
// number of steps past the last, the ticks on midnights a whole step apart.
void ProgressTest::theDayAxisTicksEveryDateOnce_data()
{
    QTest::addColumn<QDate>("first");
    QTest::addColumn<QDate>("last");
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<int>("ticks");

    QTest::newRow("one day: its point on its own tick")
        << QDate(2026, 12, 15) << QDate(2026, 12, 15) << QDate(2026, 12, 14) << QDate(2026, 12, 16) << 3;
    QTest::newRow("a week: a tick a day")
        << QDate(2026, 12, 9) << QDate(2026, 12, 15) << QDate(2026, 12, 8) << QDate(2026, 12, 16) << 9;
    QTest::newRow("a month: a tick a week")
        << QDate(2026, 11, 16) << QDate(2026, 12, 15) << QDate(2026, 11, 15) << QDate(2026, 12, 20) << 6;
    QTest::newRow("a year: a tick every eight weeks")
        << QDate(2025, 12, 16) << QDate(2026, 12, 15) << QDate(2025, 12, 15) << QDate(2027, 1, 11) << 8;
}

void ProgressTest::theDayAxisTicksEveryDateOnce()
{
    QFETCH(QDate, first);
    QFETCH(QDate, last);
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(int, ticks);

    const DayAxis axis = DayAxisFor(first, last);
    QCOMPARE(axis.from, from);
    QCOMPARE(axis.to, to);
    QCOMPARE(axis.tickCount, ticks);
    QCOMPARE(axis.from.daysTo(axis.to) % (axis.tickCount - 1), 0);   // whole days between ticks
}

// The right axis of the chart, in four steps like the per cent on the left.
void ProgressTest::valueAxesStepRoundly_data()
{
    QTest::addColumn<double>("largest");
    QTest::addColumn<double>("maximum");
    QTest::addColumn<int>("decimals");

    QTest::newRow("per cent") << 100.0 << 100.0 << 0;
    QTest::newRow("a second") << 1.0 << 1.0 << 2;
    QTest::newRow("0.9 s: quarter seconds") << 0.9 << 1.0 << 2;
    QTest::newRow("1.8 s: half seconds") << 1.8 << 2.0 << 1;
    QTest::newRow("2.6 s: whole seconds") << 2.6 << 4.0 << 0;
    QTest::newRow("7.5 s: two seconds") << 7.5 << 8.0 << 0;
    QTest::newRow("11 s: five seconds") << 11.0 << 20.0 << 0;
}

void ProgressTest::valueAxesStepRoundly()
{
    QFETCH(double, largest);
    QFETCH(double, maximum);
    QFETCH(int, decimals);

    const ValueAxis axis = ValueAxisFor(largest, 4);
    QCOMPARE(axis.maximum, maximum);
    QCOMPARE(axis.decimals, decimals);
}

QTEST_GUILESS_MAIN(ProgressTest)
#include "tst_progress.moc"
