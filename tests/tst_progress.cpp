// SPDX-License-Identifier: GPL-3.0-or-later
#include "memory/JournalWriter.h"
#include "progress/DayChart.h"
#include "progress/JournalFigures.h"
#include "support/UserFolders.h"

#include <QtTest>

Q_DECLARE_METATYPE(Period)

namespace {

// Noon UTC; the test runs in UTC, so local days are UTC days.
const qint64 Now = QDateTime(QDate(2026, 12, 15), QTime(12, 0), QTimeZone::utc()).toMSecsSinceEpoch();
constexpr qint64 Day = 24 * 60 * 60 * 1000;

// A small journal whose figures are worked out by hand below: two sessions,
// ten days apart, of three answers each.
void WriteFixture(const QString& path)
{
    JournalWriter writer(path);
    auto answer
        = [&writer](qint64 at, int tonic, const char* mode, int item, int answer, bool right, int ms, bool byEar) {
              writer.WriteAnswer({at - ms, at, ms, tonic, mode, item, answer, right, byEar, "click"});
          };
    writer.StartSession(Now - 10 * Day, "{}");
    answer(Now - 10 * Day + 1000, 0, "degree", 4, 4, true, 1000, false);   // E over C: 3, right
    answer(Now - 10 * Day + 5000, 2, "degree", 0, 9, false, 3000, false);   // C over D: 6#/7b, taken for 6
    answer(Now - 10 * Day + 7000, 2, "degree", 0, 10, true, 2000, false);
    writer.EndSession(Now - 10 * Day + 8000, "stop");
    writer.StartSession(Now - 3600 * 1000, "{}");
    answer(Now - 3000 * 1000, 2, "note", 4, 5, false, 1500, false);   // 3 over D: F taken, a 2#/3b
    answer(Now - 2990 * 1000, 2, "note", 4, 6, true, 500, true);
    answer(Now - 2980 * 1000, 0, "note", 10, 10, true, 700, false);   // 6#/7b over C
    writer.Close();
}

}   // namespace

class ProgressTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void figuresOfAFixture_data();
    void figuresOfAFixture();
    void wrongAnswersAreCountedByDegree();
    void daysComeOldestFirst();
    void aJournalNotThereHasNoAnswers();
    void theDayAxisTicksEveryDateOnce_data();
    void theDayAxisTicksEveryDateOnce();
    void valueAxesStepRoundly_data();
    void valueAxesStepRoundly();

private:
    UserFolders folders_;
    QString journal_;
};

void ProgressTest::initTestCase()
{
    qputenv("TZ", "UTC");
    journal_ = folders_.Data() + "/journal.sqlite";
    WriteFixture(journal_);
}

void ProgressTest::figuresOfAFixture_data()
{
    QTest::addColumn<Period>("period");
    QTest::addColumn<int>("mode");   // -1 both, else a DrillMode
    QTest::addColumn<int>("byEar");   // -1 both
    // Per degree 4 ("3") and 10 ("6#/7b"): answers, right, median ms.
    QTest::addColumn<QList<int>>("three");
    QTest::addColumn<QList<int>>("sixSharp");
    QTest::newRow("all") << Period::All << -1 << -1 << QList<int>{3, 2, 1000} << QList<int>{3, 2, 2000};
    QTest::newRow("30 days") << Period::Month << -1 << -1 << QList<int>{3, 2, 1000} << QList<int>{3, 2, 2000};
    QTest::newRow("7 days") << Period::Week << -1 << -1 << QList<int>{2, 1, 1000} << QList<int>{1, 1, 700};
    QTest::newRow("today") << Period::Today << -1 << -1 << QList<int>{2, 1, 1000} << QList<int>{1, 1, 700};
    QTest::newRow("this session") << Period::ThisSession << -1 << -1 << QList<int>{2, 1, 1000} << QList<int>{1, 1, 700};
    QTest::newRow("the degree drill") << Period::All << int(DrillMode::Degree) << -1 << QList<int>{1, 1, 1000}
                                      << QList<int>{2, 1, 2500};
    QTest::newRow("the note drill") << Period::All << int(DrillMode::Note) << -1 << QList<int>{2, 1, 1000}
                                    << QList<int>{1, 1, 700};
    QTest::newRow("by ear") << Period::All << -1 << 1 << QList<int>{1, 1, 500} << QList<int>{0, 0, 0};
    QTest::newRow("by sight") << Period::All << -1 << 0 << QList<int>{2, 1, 1250} << QList<int>{3, 2, 2000};
}

void ProgressTest::figuresOfAFixture()
{
    QFETCH(Period, period);
    QFETCH(int, mode);
    QFETCH(int, byEar);
    QFETCH(QList<int>, three);
    QFETCH(QList<int>, sixSharp);
    AnswerFilter filter;
    if (mode >= 0)
        filter.mode = DrillMode(mode);
    if (byEar >= 0)
        filter.byEar = byEar == 1;
    const JournalFigures figures = ReadJournalFigures(journal_, period, filter, Now);
    QVERIFY(figures.readable);
    for (const auto& [degree, expected] : {std::pair{4, three}, std::pair{10, sixSharp}}) {
        const Tally& tally = figures.degrees[degree];
        QCOMPARE(QList<int>({tally.answers, tally.right, int(tally.medianMs)}), expected);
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
    QCOMPARE(total, 2);
    QCOMPARE(figures.confusions[10][9], 1);   // 6#/7b asked, 6 answered
    QCOMPARE(figures.confusions[4][3], 1);   // 3 asked, F over D answered: 2#/3b
    QCOMPARE(figures.degrees[4].PercentRight(), 67);
}

void ProgressTest::daysComeOldestFirst()
{
    const JournalFigures figures = ReadJournalFigures(journal_, Period::All, {}, Now);
    QCOMPARE(figures.days.size(), size_t(2));
    QCOMPARE(figures.days[0].day, QDate(2026, 12, 5));
    QCOMPARE(figures.days[0].tally.answers, 3);
    QCOMPARE(figures.days[0].tally.PercentRight(), 67);
    QCOMPARE(figures.days[0].tally.medianMs, 2000);
    QCOMPARE(figures.days[1].day, QDate(2026, 12, 15));
    QCOMPARE(figures.days[1].tally.medianMs, 700);
}

void ProgressTest::aJournalNotThereHasNoAnswers()
{
    const QString missing = folders_.Data() + "/none.sqlite";
    const JournalFigures figures = ReadJournalFigures(missing, Period::All, {}, Now);
    QVERIFY(figures.readable);
    QVERIFY(figures.days.empty());
    QVERIFY(!QFileInfo::exists(missing));   // looking made no file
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
