// SPDX-License-Identifier: GPL-3.0-or-later
// A drill session with no window: scripted sessions as tables of steps (start,
// answers right and wrong, ticks to the limit and the reminder, stop), each
// with what it did: the judged answers, the next questions, the review queue
// and the cadence's fading.
#include "drill/DrillSession.h"

#include <QtTest>

#include <deque>
#include <random>
#include <stdexcept>

namespace {

// The scripted draws in order; past the script, a counter that never repeats
// a draw twice in a row, for long runs of right answers.
class ScriptedDraws {
public:
    explicit ScriptedDraws(const QList<int>& script)
        : script_(script.begin(), script.end())
    {
    }

    RandomSource Source()
    {
        return {[] {},
                [this](int range) {
                    if (script_.empty())
                        return counter_++ % range;
                    const int value = script_.front();
                    script_.pop_front();
                    if (value < 0 || value >= range)
                        throw std::logic_error("a scripted draw out of its range");
                    return value;
                }};
    }

    bool Spent() const { return script_.empty(); }

private:
    std::deque<int> script_;
    int counter_ = 0;
};

// "note drawn 3 repeats fading": the drill, the tonic kind, the tonic box's
// tonic and what is on.
DrillChoice ChoiceFrom(const QString& words)
{
    DrillChoice choice;
    const QStringList list = words.split(u' ', Qt::SkipEmptyParts);
    choice.mode = list.contains("note") ? DrillMode::Note : DrillMode::Degree;
    choice.tonicDrawn = list.contains("drawn");
    for (const QString& word : list) {
        bool number = false;
        const int tonic = word.toInt(&number);
        if (number)
            choice.tonic = tonic;
    }
    choice.repeatMistakes = list.contains("repeats");
    choice.playsQuestion = true;
    if (list.contains("cadence"))
        choice.prelude = Prelude::Cadence;
    if (list.contains("fading"))
        choice.prelude = Prelude::CadenceUntilMastered;
    choice.threeOctaves = list.contains("octaves");
    return choice;
}

QString Described(const PosedQuestion& posed, int item)
{
    QString text = QStringLiteral("%1:%2").arg(posed.tonic).arg(item);
    if (posed.fromReview)
        text += " review";
    if (posed.cadence)
        text += " cadence";
    if (posed.octave != 0)
        text += QStringLiteral(" octave %1").arg(posed.octave);
    return text;
}

QString Described(const ReviewQueue& queue)
{
    QStringList entries;
    for (const ReviewEntry& entry : queue.Entries())
        entries << QStringLiteral("%1:%2 wait %3 rights %4")
                       .arg(entry.question.tonic)
                       .arg(entry.question.item)
                       .arg(entry.othersToWait)
                       .arg(entry.rightsToGo);
    return "queue " + (entries.isEmpty() ? QStringLiteral("empty") : entries.join(", "));
}

// Runs the steps, a line of what happened for each.
class Walk {
public:
    Walk(const DrillChoice& choice, const QList<int>& draws)
        : draws_(draws)
        , choice_(choice)
    {
    }

    QStringList Run(const QStringList& steps)
    {
        QStringList log;
        for (const QString& step : steps) {
            const QStringList words = step.split(u' ');
            const QString verb = words.front();
            const QString argument = words.value(1);
            if (verb == "start") {
                const PosedQuestion& posed = Shown(session.Start(choice_, draws_.Source(), nowMs_));
                log << "posed " + Described(posed, session.Question);
            } else if (verb == "answer") {
                log << Answer(argument.toInt());
            } else if (verb == "right") {
                for (int n = 0; n < qMax(1, argument.toInt()); ++n)
                    log << Answer(RightAnswer(choice_.mode, choice_.tonic, session.Question));
            } else if (verb == "tick") {
                for (int n = 0; n < argument.toInt(); ++n)
                    session.Tick();
                log << session.ClockText;
            } else if (verb == "limit") {
                const std::optional<int> limit
                    = argument == "off" ? std::nullopt : std::optional<int>(argument.toInt());
                log << (session.LimitReached(limit) ? "limit" : "no limit");
            } else if (verb == "remind") {
                log << (session.ReminderDue(qint64(argument.toInt())) ? "reminder" : "no reminder");
            } else if (verb == "stop") {
                const SessionFigures figures = session.Stop();
                log << QStringLiteral("stopped %1 right %2 wrong").arg(figures.correct).arg(figures.wrong);
            } else if (verb == "queue") {
                log << Described(session.Review);
            } else if (verb == "later") {
                nowMs_ += argument.toInt();
            } else if (verb == "tonic") {
                choice_.tonic = argument.toInt();
            } else if (verb == "mode") {
                choice_.scaleMode = argument == "dorian" ? ScaleMode::Dorian : ScaleMode::Major;
            } else if (verb == "prelude") {
                choice_.prelude = argument == "fading" ? Prelude::CadenceUntilMastered : Prelude::Cadence;
            } else {
                throw std::logic_error("no such step");
            }
        }
        return log;
    }

    DrillSession session;
    ScriptedDraws draws_;

private:
    QString Answer(int answer)
    {
        const int item = session.Question;
        const std::optional<AnswerOutcome> outcome
            = session.Answer(answer, AnswerInput::PianoKey, choice_, draws_.Source(), nowMs_);
        if (!outcome)
            return QStringLiteral("refused %1").arg(answer);
        const JudgedAnswer& judged = outcome->judged;
        if (judged.item != item || judged.answer != answer || judged.input != AnswerInput::PianoKey)
            return "judged another answer";
        QString text = QStringLiteral("%1 %2 on %3:%4 after %5 ms")
                           .arg(judged.right ? "right" : "wrong")
                           .arg(answer)
                           .arg(judged.tonic)
                           .arg(item)
                           .arg(judged.answeredAtMs - judged.posedAtMs);
        if (judged.fromReview)
            text += " review";
        if (outcome->next)
            text += ", next " + Described(Shown(*outcome->next), session.Question);
        return text;
    }

    // As the window does: a drawn tonic shows in the tonic box, which is the
    // tonic the next answer is judged against.
    const PosedQuestion& Shown(const PosedQuestion& posed)
    {
        if (choice_.tonicDrawn)
            choice_.tonic = posed.tonic;
        return posed;
    }

    DrillChoice choice_;
    long long nowMs_ = 1000;
};

// The cadence flags of `count` questions posed by right answers: with the
// cadence until 16 of the last 20 are right, then before every fifth only.
QStringList FadingCadences(int count)
{
    QStringList flags;
    int withoutCadence = 0;
    for (int answered = 0; answered < count; ++answered) {
        const bool mastered = answered >= 16;
        const bool cadence = !mastered || withoutCadence == 4;
        withoutCadence = cadence ? 0 : withoutCadence + 1;
        flags << (cadence ? "cadence" : "plain");
    }
    return flags;
}

}   // namespace

class DrillSessionTest : public QObject {
    Q_OBJECT

private slots:
    void steps_data();
    void steps();
    void theCadenceFadesOnceMastered();
    void theCadenceFadesInEachKeyAndModeApart_data();
    void theCadenceFadesInEachKeyAndModeApart();
    void noQuestionComesStraightBack_data();
    void noQuestionComesStraightBack();
    void aNewSessionKeepsTheDrawsAndTheQueue();
};

void DrillSessionTest::steps_data()
{
    QTest::addColumn<QString>("choice");
    QTest::addColumn<QList<int>>("draws");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("happened");

    // Degree mode on C: E (4) shown, then A (9); a miss, its correction and a
    // stop. The candidates are drawn on every answer, right or wrong.
    QTest::newRow("degree mode, fixed tonic")
        << "degree 0" << QList<int>{5, 4, 7, 9, 2, 6, 8, 1}
        << QStringList{"start", "later 1500", "answer 4", "later 800", "answer 3", "later 400", "answer 9", "stop"}
        << QStringList{"posed 0:4", "right 4 on 0:4 after 1500 ms, next 0:9", "wrong 3 on 0:9 after 800 ms",
                       "right 9 on 0:9 after 1200 ms, next 0:1", "stopped 2 right 1 wrong"};

    // Note mode with drawn tonics: a draw that meets the last tonic or the
    // last question is drawn again.
    QTest::newRow("note mode, tonic drawn, redraws")
        << "note drawn 0" << QList<int>{3, 2, 3, 2, 6, 7} << QStringList{"start", "answer 5"}
        << QStringList{"posed 3:2", "right 5 on 3:2 after 0 ms, next 6:7"};

    // The first question keeps clear of 1#/2b and 6#/7b while they go by
    // their flat names: 10 is drawn again.
    QTest::newRow("first question avoids 6#/7b")
        << "note 0" << QList<int>{4, 10, 3} << QStringList{"start"} << QStringList{"posed 0:3"};

    // A miss on 7 queues it; the correction is no try; it comes back in place
    // of the draw after three others, and a right answer there sends it back
    // once more.
    QTest::newRow("review queue") << "note 0 repeats" << QList<int>{1, 7, 2, 3, 0, 4, 5, 6, 8, 9, 10, 11, 2, 3, 4, 2}
                                  << QStringList{"start",    "answer 0",  "queue", "answer 7", "answer 5",
                                                 "answer 8", "answer 10", "queue", "answer 7", "queue"}
                                  << QStringList{"posed 0:7",
                                                 "wrong 0 on 0:7 after 0 ms",
                                                 "queue 0:7 wait 3 rights 2",
                                                 "right 7 on 0:7 after 0 ms, next 0:5",
                                                 "right 5 on 0:5 after 0 ms, next 0:8",
                                                 "right 8 on 0:8 after 0 ms, next 0:10",
                                                 "right 10 on 0:10 after 0 ms, next 0:7 review",
                                                 "queue 0:7 wait 0 rights 2",
                                                 "right 7 on 0:7 after 0 ms review, next 0:4",
                                                 "queue 0:7 wait 4 rights 1"};

    // Two missed questions due at once: they come back with a fresh question
    // between them, never two returns in a row.
    QTest::newRow("returns alternate with fresh questions")
        << "note 0 repeats" << QList<int>{1, 7, 2, 3, 0, 4, 5, 6, 8, 0, 9, 10, 11, 1, 3, 2, 4, 6, 1, 8, 9}
        << QStringList{"start",     "answer 0", "answer 7", "answer 0", "answer 5",
                       "answer 10", "answer 1", "answer 7", "answer 6", "queue"}
        << QStringList{"posed 0:7",
                       "wrong 0 on 0:7 after 0 ms",
                       "right 7 on 0:7 after 0 ms, next 0:5",
                       "wrong 0 on 0:5 after 0 ms",
                       "right 5 on 0:5 after 0 ms, next 0:10",
                       "right 10 on 0:10 after 0 ms, next 0:1",
                       "right 1 on 0:1 after 0 ms, next 0:7 review",
                       "right 7 on 0:7 after 0 ms review, next 0:6",
                       "right 6 on 0:6 after 0 ms, next 0:5 review",
                       "queue 0:7 wait 2 rights 1, 0:5 wait -1 rights 2"};

    // With the repeats off a miss queues nothing.
    QTest::newRow("no repeats") << "note 0" << QList<int>{1, 7, 2, 3, 4, 5}
                                << QStringList{"start", "answer 0", "answer 7", "queue"}
                                << QStringList{"posed 0:7", "wrong 0 on 0:7 after 0 ms",
                                               "right 7 on 0:7 after 0 ms, next 0:5", "queue empty"};

    // The clock's text, the limit at its minute and the reminder at its
    // period, which then counts from naught again; "off" is an option switched off.
    QTest::newRow("clock, limit and reminder")
        << "degree 0" << QList<int>{1, 2}
        << QStringList{"start",     "tick 59",   "limit 1", "tick 1",    "limit 1",  "limit 2",  "limit off",
                       "remind 60", "remind 60", "tick 60", "remind 60", "tick 540", "remind 0", "stop"}
        << QStringList{
               "posed 0:2", "00:59",       "no limit", "01:00",    "limit", "no limit",    "no limit",
               "reminder",  "no reminder", "02:00",    "reminder", "11:00", "no reminder", "stopped 0 right 0 wrong"};

    // While the tonic box names no tonic an answer is refused: nothing is
    // drawn, judged or counted.
    QTest::newRow("no tonic") << "note -1" << QList<int>{1, 2} << QStringList{"start", "answer 3", "stop"}
                              << QStringList{"posed -1:2", "refused 3", "stopped 0 right 0 wrong"};

    // The cadence before every question, and the octave drawn with it.
    QTest::newRow("cadence and octaves") << "note 0 cadence octaves" << QList<int>{1, 2, 0, 3, 4, 2}
                                         << QStringList{"start", "answer 2"}
                                         << QStringList{"posed 0:2 cadence octave -1",
                                                        "right 2 on 0:2 after 0 ms, next 0:4 cadence octave 1"};
}

void DrillSessionTest::steps()
{
    QFETCH(QString, choice);
    QFETCH(QList<int>, draws);
    QFETCH(QStringList, steps);
    QFETCH(QStringList, happened);

    Walk walk(ChoiceFrom(choice), draws);
    QCOMPARE(walk.Run(steps), happened);
    QVERIFY2(walk.draws_.Spent(), "a scripted draw was left unused");
}

// Sixteen right answers of the last twenty master the key: the cadence then
// comes before every fifth question only, and a run of misses brings it back.
void DrillSessionTest::theCadenceFadesOnceMastered()
{
    Walk walk(ChoiceFrom("degree 0 fading"), {});
    QStringList flags;
    auto record = [&](const QString& line) { flags << (line.contains("cadence") ? "cadence" : "plain"); };
    for (const QString& line : walk.Run({"start", "right 30"}))
        record(line);
    QCOMPARE(flags, FadingCadences(31));

    QCOMPARE(walk.Run({"answer 99", "answer 99", "answer 99", "answer 99", "answer 99"}).size(), 5);
    QVERIFY(!walk.session.Fadings.Of(0, ScaleMode::Major).Mastered());
    QVERIFY(walk.Run({"right"}).front().endsWith("cadence"));
}

void DrillSessionTest::theCadenceFadesInEachKeyAndModeApart_data()
{
    QTest::addColumn<QString>("choice");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("cadences");   // c cadence, t the tonic, before each question posed

    // Mastered in C: the 17th question has no cadence. The first question in
    // F has it again, and C, back again, is still mastered.
    const QString masteredInC = QString(16, 'c') + 't';
    QTest::newRow("a new key") << "degree 0 fading"
                               << QStringList{"start", "right 16", "tonic 5", "right", "tonic 0", "right"}
                               << masteredInC + "ct";
    QTest::newRow("a new mode") << "degree 0 fading"
                                << QStringList{"start", "right 16", "mode dorian", "right", "mode major", "right"}
                                << masteredInC + "ct";
    // Answers after a cadence before every question do not count: the
    // fading starts from the first question posed to fade.
    QTest::newRow("answers with the cadence always")
        << "degree 0 cadence" << QStringList{"start", "right 16", "prelude fading", "right 17"}
        << QString(33, 'c') + 't';
}

void DrillSessionTest::theCadenceFadesInEachKeyAndModeApart()
{
    QFETCH(QString, choice);
    QFETCH(QStringList, steps);
    QFETCH(QString, cadences);
    Walk walk(ChoiceFrom(choice), {});
    QString heard;
    for (const QString& line : walk.Run(steps))
        if (line.startsWith("posed") || line.contains("next"))
            heard += line.endsWith("cadence") ? 'c' : 't';
    QCOMPARE(heard, cadences);
}

// A new session zeroes the clock and the counts but keeps what the run has
// learnt: the last draws, which the first question keeps clear of, and the queue.
void DrillSessionTest::aNewSessionKeepsTheDrawsAndTheQueue()
{
    Walk walk(ChoiceFrom("note 0 repeats"), {1, 7, 2, 3, 0, 4, 5, 4, 5, 2, 8});
    QCOMPARE(walk.Run({"start", "answer 0", "answer 7", "tick 61", "stop"}),
             (QStringList{"posed 0:7", "wrong 0 on 0:7 after 0 ms", "right 7 on 0:7 after 0 ms, next 0:5", "01:01",
                          "stopped 1 right 1 wrong"}));
    QCOMPARE(walk.session.LastTonicDraw, 4);
    QCOMPARE(walk.session.LastQuestionDraw, 5);
    // The first draw meets the last tonic (4) and question (5): both drawn again.
    QCOMPARE(walk.Run({"start", "queue", "tick 1"}), (QStringList{"posed 0:8", "queue 0:7 wait 1 rights 2", "00:01"}));
    QCOMPARE(walk.session.Seconds, 1);
    QCOMPARE(walk.session.CorrectCount, 0);
    QVERIFY(walk.draws_.Spent());
}

void DrillSessionTest::noQuestionComesStraightBack_data()
{
    QTest::addColumn<QString>("choice");
    QTest::addColumn<QList<int>>("degrees");

    const QList<QPair<const char*, QList<int>>> sets{{"all twelve", {}},
                                                     {"naturals", {0, 2, 4, 5, 7, 9, 11}},
                                                     {"four", {0, 4, 7, 11}},
                                                     {"two", {2, 5}},
                                                     {"one", {9}}};
    for (const char* mode : {"degree", "note"})
        for (const char* tonic : {"4", "drawn 4"})
            for (const char* repeats : {"", " repeats"})
                for (const auto& [name, degrees] : sets) {
                    const QString choice = QStringLiteral("%1 %2%3").arg(mode, tonic, repeats);
                    QTest::addRow("%s, %s", qPrintable(choice), name) << choice << degrees;
                }
}

// A miss, its correction, and the question after it: never the one just
// corrected (nor after a right answer the one just answered), unless the
// chosen degrees leave no other on a fixed tonic.
void DrillSessionTest::noQuestionComesStraightBack()
{
    QFETCH(QString, choice);
    QFETCH(QList<int>, degrees);
    DrillChoice options = ChoiceFrom(choice);
    if (!degrees.isEmpty()) {
        options.degrees.reset();
        for (int degree : degrees)
            options.degrees.set(std::size_t(degree));
    }
    const bool anotherExists = options.degrees.count() > 1 || options.tonicDrawn;

    std::mt19937 generator(20261216);
    const RandomSource random{[] {},
                              [&](int range) { return std::uniform_int_distribution<int>(0, range - 1)(generator); }};
    DrillSession session;
    PosedQuestion posed = session.Start(options, random, 0);
    int item = session.Question;
    int repeats = 0;
    int misses = 0;
    for (int step = 0; step < 3000; ++step) {
        options.tonic = posed.tonic;   // shown in the box where drawn
        const int right = RightAnswer(options.mode, posed.tonic, item);
        const bool miss = step % 3 == 1;
        if (miss) {
            ++misses;
            QVERIFY(!session.Answer((right + 1) % PitchClassCount, AnswerInput::Click, options, random, 0)->next);
        }
        const std::optional<AnswerOutcome> outcome = session.Answer(right, AnswerInput::Click, options, random, 0);
        QVERIFY(outcome && outcome->next);
        const PosedQuestion& next = *outcome->next;
        QVERIFY(options.degrees.test(std::size_t(DegreeOf(options.mode, next.tonic, session.Question))));
        if (next.tonic == posed.tonic && session.Question == item)
            ++repeats;
        posed = next;
        item = session.Question;
    }
    QCOMPARE(misses, 1000);
    if (anotherExists)
        QCOMPARE(repeats, 0);
    else
        QCOMPARE(repeats, 3000);
}

QTEST_APPLESS_MAIN(DrillSessionTest)
#include "tst_drillsession.moc"
