// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Timer.h"
#include "support/ManualClock.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QtTest>

// Checks the Timer's promises on a clock moved by hand, and its period once more on real time. In
// the tests by hand the clock's scope is made before the timers, and Advance then runs whatever
// falls due. Ticks are counted by a signal spy or written to a log, so both their number and their
// order can be compared.
class TimerTest : public QObject {
    Q_OBJECT

private slots:
    void periodCountsFromSwitchingOn();
    void switchingOnARunningTimerKeepsItsPeriod();
    void switchingOffStopsTheTicks();
    void aTimerSwitchedOffInItsTickTicksOnce();
    void aLongStepFiresEveryDueTickInTimeOrder();
    void timersDueTogetherTickInTheOrderTheyWereArmed();
    void eventsPostedByATickComeBeforeTheNextTick();
    void aTickThatLetsTimePassIsNotEnteredAgain();
    void realTimerTicksAfterItsPeriod();
};

void TimerTest::periodCountsFromSwitchingOn()
{
    ManualClockScope clock;
    Timer timer(400, nullptr);
    QSignalSpy ticks(&timer, &Timer::Tick);
    // Time before the switching on must not count: the first tick is due at 523, not at 400.
    clock->Advance(123);
    QVERIFY(!timer.Enabled());
    timer.SetEnabled(true);
    QVERIFY(timer.Enabled());
    clock->Advance(399);
    QCOMPARE(ticks.count(), 0);
    clock->Advance(1);
    QCOMPARE(ticks.count(), 1);
    // The timer repeats by itself and stays enabled after a tick.
    clock->Advance(400);
    QCOMPARE(ticks.count(), 2);
    QVERIFY(timer.Enabled());
}

void TimerTest::switchingOnARunningTimerKeepsItsPeriod()
{
    ManualClockScope clock;
    Timer timer(400, nullptr);
    QSignalSpy ticks(&timer, &Timer::Tick);
    timer.SetEnabled(true);
    clock->Advance(250);
    // Switched on again at 250, it still ticks at 400; a restarted period would end at 650.
    timer.SetEnabled(true);
    clock->Advance(149);
    QCOMPARE(ticks.count(), 0);
    clock->Advance(1);
    QCOMPARE(ticks.count(), 1);
}

void TimerTest::switchingOffStopsTheTicks()
{
    ManualClockScope clock;
    Timer timer(400, nullptr);
    QSignalSpy ticks(&timer, &Timer::Tick);
    timer.SetEnabled(true);
    clock->Advance(300);
    timer.SetEnabled(false);
    QVERIFY(!timer.Enabled());
    // Long enough for twelve periods, and none may tick.
    clock->Advance(5000);
    QCOMPARE(ticks.count(), 0);
    // Switching off a stopped timer has to be harmless.
    timer.SetEnabled(false);

    timer.SetEnabled(true);   // a new period, not the rest of the old one
    clock->Advance(399);
    QCOMPARE(ticks.count(), 0);
    clock->Advance(1);
    QCOMPARE(ticks.count(), 1);
}

// As the wrong-answer mark's timer does.
void TimerTest::aTimerSwitchedOffInItsTickTicksOnce()
{
    ManualClockScope clock;
    Timer timer(800, nullptr);
    int ticks = 0;
    QObject::connect(&timer, &Timer::Tick, [&] {
        ++ticks;
        timer.SetEnabled(false);
    });
    timer.SetEnabled(true);
    // Twelve periods fit into this step, but the timer stops itself inside the first tick and the
    // clock must not run the rest.
    clock->Advance(10000);
    QCOMPARE(ticks, 1);
    QVERIFY(!timer.Enabled());
}

// One step passes several ticks of two timers. Each has to come at its own time, and NowMs() read
// inside a tick gives that time and not the end of the step.
void TimerTest::aLongStepFiresEveryDueTickInTimeOrder()
{
    ManualClockScope clock;
    Timer seconds(1000, nullptr);
    Timer mark(800, nullptr);
    QStringList log;
    QObject::connect(&seconds, &Timer::Tick, [&] { log << QString("second at %1").arg(clock->NowMs()); });
    QObject::connect(&mark, &Timer::Tick, [&] { log << QString("mark at %1").arg(clock->NowMs()); });
    seconds.SetEnabled(true);
    clock->Advance(100);
    mark.SetEnabled(true);
    // The mark was armed at 100, so it is due at 900, 1700 and 2500. The second due exactly at
    // 3000 still belongs to the step.
    clock->Advance(2900);
    QCOMPARE(log,
             QStringList({"mark at 900", "second at 1000", "mark at 1700", "second at 2000", "mark at 2500",
                          "second at 3000"}));
    QCOMPARE(clock->NowMs(), qint64(3000));
}

// Of two timers due at one moment, the one armed earlier goes first, and each repeat counts as a
// new arming.
void TimerTest::timersDueTogetherTickInTheOrderTheyWereArmed()
{
    ManualClockScope clock;
    Timer first(1000, nullptr);
    Timer second(500, nullptr);
    QStringList log;
    QObject::connect(&first, &Timer::Tick, [&] { log << QString("first at %1").arg(clock->NowMs()); });
    QObject::connect(&second, &Timer::Tick, [&] { log << QString("second at %1").arg(clock->NowMs()); });
    first.SetEnabled(true);
    second.SetEnabled(true);
    clock->Advance(1000);
    // At 1000 the first was armed at 0, the second again at 500.
    QCOMPARE(log, QStringList({"second at 500", "first at 1000", "second at 1000"}));
}

void TimerTest::eventsPostedByATickComeBeforeTheNextTick()
{
    ManualClockScope clock;
    Timer timer(100, nullptr);
    QStringList log;
    QObject::connect(&timer, &Timer::Tick, [&] {
        log << "tick";
        // The queued connection leaves the call to the event loop. Both ticks fall into one step,
        // so the clock has to handle events between them for the order below to hold.
        QMetaObject::invokeMethod(
            &timer, [&] { log << "posted"; }, Qt::QueuedConnection);
    });
    timer.SetEnabled(true);
    clock->Advance(200);
    QCOMPARE(log, QStringList({"tick", "posted", "tick", "posted"}));
}

// A modal loop opened inside a tick lets time pass: the other timers go on,
// the one whose tick is running skips the ticks that fall due meanwhile.
void TimerTest::aTickThatLetsTimePassIsNotEnteredAgain()
{
    ManualClockScope clock;
    Timer waiting(100, nullptr);
    Timer other(100, nullptr);
    int waitingTicks = 0;
    int otherTicks = 0;
    // Only the first tick lets time pass, or every later one would open another step inside
    // itself.
    QObject::connect(&waiting, &Timer::Tick, [&] {
        if (++waitingTicks == 1)
            clock->Advance(350);
    });
    QObject::connect(&other, &Timer::Tick, [&] { ++otherTicks; });
    waiting.SetEnabled(true);
    other.SetEnabled(true);
    clock->Advance(100);
    // 100 from the outer step and 350 from the one inside the tick; the outer step must not set
    // the time back when it goes on.
    QCOMPARE(clock->NowMs(), qint64(450));
    QCOMPARE(waitingTicks, 1);
    // At 100, 200, 300 and 400. The waiting timer missed the last three, and they are not made up
    // for later.
    QCOMPARE(otherTicks, 4);
    clock->Advance(50);
    // At 500 both tick again, so the skipped ticks have not moved the period.
    QCOMPARE(waitingTicks, 2);
    QCOMPARE(otherTicks, 5);
}

// The one test on real time: the real clock's period, loosely.
void TimerTest::realTimerTicksAfterItsPeriod()
{
    Timer timer(200, nullptr);
    QSignalSpy ticks(&timer, &Timer::Tick);
    QElapsedTimer elapsed;
    // Started before the timer, so the time measured cannot come out shorter than the wait.
    elapsed.start();
    timer.SetEnabled(true);
    QVERIFY(ticks.wait(2000));
    const qint64 ms = elapsed.elapsed();
    // Wide limits round the 200 ms, since a system's timers may come a little early and a busy
    // machine late.
    QVERIFY2(ms >= 150 && ms < 600, qPrintable(QString("first tick after %1 ms").arg(ms)));
    QVERIFY(timer.Enabled());
    timer.SetEnabled(false);
    QVERIFY(!timer.Enabled());
}

QTEST_MAIN(TimerTest)
#include "tst_timer.moc"
