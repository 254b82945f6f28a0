// SPDX-License-Identifier: GPL-3.0-or-later
// The review queue of mistakes on scripted sessions: when a missed question
// comes back, what takes it out, what starts it over, and which queued
// question may be asked where.
#include "drill/ReviewQueue.h"

#include <QtTest>

#include <deque>

Q_DECLARE_METATYPE(DrillMode)

namespace {

// Waits handed out in order: draw k of 4 is a wait of 3 + k questions.
struct ScriptedWaits {
    std::deque<int> waits;

    RandomSource Source()
    {
        return {[] {},
                [this](int range) {
                    if (range != 4 || waits.empty())
                        throw std::logic_error("a draw nobody scripted");
                    const int wait = waits.front();
                    waits.pop_front();
                    return wait - ReviewQueue::FewestBetween;
                }};
    }
};

constexpr AskedQuestion Missed{2, DrillMode::Note, 7};

// A session on a fixed tonic in note mode, as the drill runs it: each right
// answer poses the question due, or else the next fresh one (fresh questions
// are 0, 1, 3, 4, 5 … in turn, never the missed 7). Answers follow `answers`
// for the missed question and are right for every other.
class Session {
public:
    explicit Session(std::deque<int> waits) { random_.waits = std::move(waits); }

    // Answers the question shown; returns the question posed next.
    AskedQuestion Answer(bool right)
    {
        if (firstTry_)
            queue.FirstAnswer(shown, right, random_.Source());
        firstTry_ = false;
        if (right) {
            const AskedDegrees asked{AllDegrees(), DrillMode::Note, false, 2};
            const std::optional<AskedQuestion> due = queue.Due(asked, shown, false);
            Pose(due ? *due : AskedQuestion{2, DrillMode::Note, NextFresh()});
        }
        return shown;
    }

    void Pose(const AskedQuestion& question)
    {
        shown = question;
        firstTry_ = true;
        queue.Posed(shown, false);
    }

    // Right answers until the missed question is shown; how many others came.
    int OthersUntilMissedReturns()
    {
        for (int others = 0; others < 50; ++others)
            if (Answer(true) == Missed)
                return others;
        return -1;
    }

    int RightsToGo() const
    {
        for (const ReviewEntry& entry : queue.Entries())
            if (entry.question == Missed)
                return entry.rightsToGo;
        return 0;
    }

    ReviewQueue queue;
    AskedQuestion shown;

private:
    int NextFresh()
    {
        fresh_ = (fresh_ + 1) % 12;
        if (fresh_ == Missed.item || fresh_ == 2)
            return NextFresh();
        return fresh_;
    }

    ScriptedWaits random_;
    bool firstTry_ = false;
    int fresh_ = 0;
};

}   // namespace

class ReviewQueueTest : public QObject {
    Q_OBJECT

private slots:
    void missReturnsAfterItsWait_data();
    void missReturnsAfterItsWait();
    void twoRightsTakeItOut();
    void aMissWhenItReturnsStartsItOver();
    void theCorrectionAfterAMissIsNoTry();
    void aFreshDrawOfAQueuedQuestionIsItsReturn();
    void whichQueuedQuestionMayBeAsked_data();
    void whichQueuedQuestionMayBeAsked();
    void theLongestDueComesFirst();
    void restoredEntriesQueueBehind();
    void onlyQuestionsItCouldHaveBeenCountDown_data();
    void onlyQuestionsItCouldHaveBeenCountDown();
};

void ReviewQueueTest::missReturnsAfterItsWait_data()
{
    QTest::addColumn<int>("wait");
    for (int wait = ReviewQueue::FewestBetween; wait <= ReviewQueue::MostBetween; ++wait)
        QTest::addRow("after %d others", wait) << wait;
}

void ReviewQueueTest::missReturnsAfterItsWait()
{
    QFETCH(int, wait);
    Session session({wait});
    session.Pose(Missed);
    session.Answer(false);
    QCOMPARE(session.RightsToGo(), ReviewQueue::RightsToLeave);
    session.Answer(true);   // the correction poses the first of the others
    QCOMPARE(session.OthersUntilMissedReturns() + 1, wait);
}

// Right at the first try when it returns, then again after another wait:
// out of the queue, and not asked again.
void ReviewQueueTest::twoRightsTakeItOut()
{
    Session session({3, 5});
    session.Pose(Missed);
    session.Answer(false);
    session.Answer(true);
    QCOMPARE(session.OthersUntilMissedReturns() + 1, 3);
    session.Answer(true);   // first right: once more after 5 others
    QCOMPARE(session.RightsToGo(), 1);
    QCOMPARE(session.OthersUntilMissedReturns() + 1, 5);
    session.Answer(true);   // second right: out
    QVERIFY(session.queue.Entries().empty());
    QCOMPARE(session.OthersUntilMissedReturns(), -1);
}

void ReviewQueueTest::aMissWhenItReturnsStartsItOver()
{
    Session session({4, 3, 6, 3});
    session.Pose(Missed);
    session.Answer(false);
    session.Answer(true);
    QCOMPARE(session.OthersUntilMissedReturns() + 1, 4);
    session.Answer(true);   // one right: 1 to go, back after 3
    QCOMPARE(session.OthersUntilMissedReturns() + 1, 3);
    session.Answer(false);   // missed on its return: 2 to go again, back after 6
    QCOMPARE(session.RightsToGo(), ReviewQueue::RightsToLeave);
    session.Answer(true);
    QCOMPARE(session.OthersUntilMissedReturns() + 1, 6);
    session.Answer(true);
    QCOMPARE(session.RightsToGo(), 1);
}

// The right answer given after a miss, while the question still shows, does
// not count: the question stays two rights from leaving.
void ReviewQueueTest::theCorrectionAfterAMissIsNoTry()
{
    Session session({3});
    session.Pose(Missed);
    session.Answer(false);
    session.Answer(true);
    QCOMPARE(session.RightsToGo(), ReviewQueue::RightsToLeave);
    QCOMPARE(session.queue.Entries().size(), std::size_t(1));
}

void ReviewQueueTest::aFreshDrawOfAQueuedQuestionIsItsReturn()
{
    Session session({6, 4});
    session.Pose(Missed);
    session.Answer(false);
    session.Answer(true);
    session.Answer(true);   // one other question, far from due
    session.Pose(Missed);   // drawn afresh
    session.Answer(true);
    QCOMPARE(session.RightsToGo(), 1);
    QCOMPARE(session.OthersUntilMissedReturns() + 1, 4);
}

void ReviewQueueTest::whichQueuedQuestionMayBeAsked_data()
{
    QTest::addColumn<int>("tonic");
    QTest::addColumn<DrillMode>("mode");
    QTest::addColumn<int>("item");
    QTest::addColumn<DrillMode>("drill");
    QTest::addColumn<bool>("tonicDrawn");
    QTest::addColumn<int>("fixedTonic");
    QTest::addColumn<QList<int>>("chosen");
    QTest::addColumn<int>("previousTonic");
    QTest::addColumn<int>("previousItem");
    QTest::addColumn<bool>("first");
    QTest::addColumn<bool>("asked");

    const QList<int> all{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    const auto N = DrillMode::Note;
    const auto D = DrillMode::Degree;
    // clang-format off
    QTest::newRow("fixed tonic, its own") << 2 << N << 7 << N << false << 2 << all << 2 << 3 << false << true;
    QTest::newRow("fixed tonic, another tonic's") << 5 << N << 7 << N << false << 2 << all << 2 << 3 << false << false;
    QTest::newRow("drawn tonic, another tonic's") << 5 << N << 7 << N << true << 2 << all << 2 << 3 << false << true;
    QTest::newRow("drawn tonic, the tonic just asked") << 2 << N << 7 << N << true << 2 << all << 2 << 3 << false << false;
    QTest::newRow("the other drill's") << 2 << D << 7 << N << false << 2 << all << 2 << 3 << false << false;
    QTest::newRow("the item just asked") << 2 << N << 7 << N << false << 2 << all << 2 << 7 << false << false;
    QTest::newRow("a degree not chosen") << 2 << N << 7 << N << false << 2 << QList<int>{0, 4} << 2 << 3 << false << false;
    QTest::newRow("degree mode: the note's degree chosen")
        << 2 << D << 9 << D << false << 2 << QList<int>{7} << 2 << 3 << false << true;
    QTest::newRow("degree mode: the note's degree not chosen")
        << 2 << D << 7 << D << false << 2 << QList<int>{7} << 2 << 3 << false << false;
    QTest::newRow("first question, 1#/2b avoided") << 2 << N << 1 << N << false << 2 << all << 2 << 3 << true << false;
    QTest::newRow("first question, 6#/7b avoided") << 2 << N << 10 << N << false << 2 << all << 2 << 3 << true << false;
    QTest::newRow("later question, 1#/2b") << 2 << N << 1 << N << false << 2 << all << 2 << 3 << false << true;
    // clang-format on
}

void ReviewQueueTest::whichQueuedQuestionMayBeAsked()
{
    QFETCH(int, tonic);
    QFETCH(DrillMode, mode);
    QFETCH(int, item);
    QFETCH(DrillMode, drill);
    QFETCH(bool, tonicDrawn);
    QFETCH(int, fixedTonic);
    QFETCH(QList<int>, chosen);
    QFETCH(int, previousTonic);
    QFETCH(int, previousItem);
    QFETCH(bool, first);
    QFETCH(bool, asked);

    DegreeSet degrees;
    for (int degree : chosen)
        degrees.set(std::size_t(degree));
    ReviewQueue queue;
    queue.Restore({{{tonic, mode, item}, 0, 2}});
    const auto due = queue.Due({degrees, drill, tonicDrawn, fixedTonic}, {previousTonic, drill, previousItem}, first);
    QCOMPARE(due.has_value(), asked);
}

void ReviewQueueTest::theLongestDueComesFirst()
{
    ReviewQueue queue;
    queue.Restore({{{2, DrillMode::Note, 4}, 1, 2}, {{2, DrillMode::Note, 5}, -2, 2}, {{2, DrillMode::Note, 6}, 0, 1}});
    const AskedDegrees asked{AllDegrees(), DrillMode::Note, false, 2};
    QVERIFY(queue.Due(asked, {2, DrillMode::Note, 0}, false) == AskedQuestion({2, DrillMode::Note, 5}));
    // Not twice in a row: the next longest due follows it.
    QVERIFY(queue.Due(asked, {2, DrillMode::Note, 5}, false) == AskedQuestion({2, DrillMode::Note, 6}));
}

// Questions missed before the kept queue was read are the newer news.
void ReviewQueueTest::restoredEntriesQueueBehind()
{
    ScriptedWaits waits{{3}};
    ReviewQueue queue;
    queue.FirstAnswer(Missed, false, waits.Source());
    queue.Restore({{Missed, -4, 1}, {{0, DrillMode::Degree, 3}, 2, 2}});
    const std::vector<ReviewEntry> expected{{Missed, 3, 2}, {{0, DrillMode::Degree, 3}, 2, 2}};
    QCOMPARE(queue.Entries(), expected);
}

// A question posed brings a queued one nearer only where the queued one could
// have been asked in its place: in its drill, and on its tonic while the tonic
// is fixed. Waiting in the other drill, it does not run down meanwhile.
void ReviewQueueTest::onlyQuestionsItCouldHaveBeenCountDown_data()
{
    QTest::addColumn<int>("posedTonic");
    QTest::addColumn<DrillMode>("posedMode");
    QTest::addColumn<int>("posedItem");
    QTest::addColumn<bool>("tonicDrawn");
    QTest::addColumn<int>("wait");

    const DrillMode N = DrillMode::Note;
    const DrillMode D = DrillMode::Degree;
    // The queued question is Missed (tonic 2, note mode, item 7), waiting 4.
    QTest::newRow("its drill, its fixed tonic") << 2 << N << 3 << false << 3;
    QTest::newRow("its drill, another fixed tonic") << 5 << N << 3 << false << 4;
    QTest::newRow("its drill, tonics drawn") << 5 << N << 3 << true << 3;
    QTest::newRow("the other drill") << 2 << D << 3 << false << 4;
    QTest::newRow("the other drill, tonics drawn") << 5 << D << 3 << true << 4;
    QTest::newRow("itself") << 2 << N << 7 << false << 4;
}

void ReviewQueueTest::onlyQuestionsItCouldHaveBeenCountDown()
{
    QFETCH(int, posedTonic);
    QFETCH(DrillMode, posedMode);
    QFETCH(int, posedItem);
    QFETCH(bool, tonicDrawn);
    QFETCH(int, wait);

    ReviewQueue queue;
    queue.Restore({{Missed, 4, 2}});
    queue.Posed({posedTonic, posedMode, posedItem}, tonicDrawn);
    QCOMPARE(queue.Entries().front().othersToWait, wait);
}

QTEST_GUILESS_MAIN(ReviewQueueTest)
#include "tst_reviewqueue.moc"
