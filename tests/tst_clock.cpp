// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Tag.h"
#include "dialogs/About.h"
#include "dialogs/Settings.h"
#include "dialogs/Stat.h"
#include "drill/Gp.h"
#include "platform/Timer.h"
#include "platform/TrayIcon.h"
#include "platform/WindowState.h"
#include "support/DrillDriver.h"
#include "support/ProgramTest.h"

#include <QMessageBox>
#include <QtTest>


namespace {

// The session state is read from the button's tag: 1 while a session runs.
bool Running()
{
    return Tag(Form1->Button1) == 1;
}

// Works in the middle of a session too, as the edits are read while the clock ticks.
void TimeLimit(const QString& minutes)
{
    Form3->CheckBox2->setChecked(true);
    Form3->Edit1->setText(minutes);
}

// Sets the sound box both ways, so leaving out signal switches the sound off.
void Reminder(const QString& seconds, bool signal = false)
{
    Form3->CheckBox3->setChecked(true);
    Form3->Edit2->setText(seconds);
    Form3->CheckBox4->setChecked(signal);
}

}   // namespace

// Drives the session clock tick by tick and checks what hangs on it: the clock text, the time
// limit, the reminder, the error reports and the return of a hidden window. Most tests use
// simulated time; only the one with the real error box waits for real seconds.
class ClockTest : public ProgramTest {
    Q_OBJECT

private slots:
    // Hides the base class's init(), so it has to call it first. Every test then begins with a
    // session running, and a further click on Button1 stops it.
    void init()
    {
        ProgramTest::init();
        Form1->Button1->click();
    }

    void clockText_data();
    void clockText();
    void timeLimitEndsTheSessionAtItsMinute_data();
    void timeLimitEndsTheSessionAtItsMinute();
    void timeLimitChangedDuringTheSession();
    void timeLimitBringsTheHiddenWindowBack();
    void reminderFiresEveryPeriod();
    void reminderBringsTheWindowOutOfTheTray();
    void reminderStillFiresAfterTheTimeLimit();
    void reminderPeriodChangedOrZero();
    void badNumberIsSaidAgainAfterAGoodOne();
    void clockKeepsTickingUnderTheErrorBox();
    void minimisedWindowComesBack_data();
    void minimisedWindowComesBack();
    void markTimerHidesTheMark();
    void clockKeepsCountingUnderAModalDialog();
};

void ClockTest::clockText_data()
{
    QTest::addColumn<int>("ticks");
    QTest::addColumn<QString>("text");
    QTest::newRow("1") << 1 << "00:01";
    QTest::newRow("59") << 59 << "00:59";
    QTest::newRow("60") << 60 << "01:00";
    QTest::newRow("599") << 599 << "09:59";
    QTest::newRow("600") << 600 << "10:00";
    // Minutes grow past two digits instead of turning into hours.
    QTest::newRow("6000") << 6000 << "100:00";
}

void ClockTest::clockText()
{
    QFETCH(int, ticks);
    QFETCH(QString, text);
    Tick(ticks);
    QCOMPARE(Form1->Label3->text(), text);
    QCOMPARE(Form1->ClockText, text);
    // Seconds holds the whole time, not the part beside the minutes: 600 ticks give Seconds 600
    // and Minutes 10. ReminderSeconds goes along with it until a reminder fires and sets it back
    // to 0.
    QCOMPARE(Form1->Seconds, qint64(ticks));
    QCOMPARE(Form1->Minutes, ticks / 60);
    QCOMPARE(Form1->ReminderSeconds, qint64(ticks));
    QVERIFY(Running());
}

void ClockTest::timeLimitEndsTheSessionAtItsMinute_data()
{
    QTest::addColumn<QString>("limit");
    QTest::addColumn<int>("endTick");
    QTest::addColumn<QString>("sessionTime");
    QTest::newRow("one minute") << "1" << 60 << "01:00";
    QTest::newRow("zero") << "0" << 1 << "00:01";
    QTest::newRow("two minutes") << "2" << 120 << "02:00";
    QTest::newRow("empty: no limit") << "" << -1 << "";
}

void ClockTest::timeLimitEndsTheSessionAtItsMinute()
{
    QFETCH(QString, limit);
    QFETCH(int, endTick);
    QFETCH(QString, sessionTime);
    // Has to be there before the ticks: the statistics dialog opens modally within a tick, and
    // something must close it for the test to go on.
    ModalCloser dialogs;
    Form3->CheckBox1->setChecked(true);
    TimeLimit(limit);
    if (endTick < 0) {
        Tick(300);
        QVERIFY(Running());
        QVERIFY(dialogs.shown.isEmpty());
        return;
    }
    // Stops one tick short, so the session must neither end early nor late: with a limit of 1 it
    // still runs after 59 ticks and ends on the 60th.
    Tick(endTick - 1);
    QVERIFY(Running());
    Tick();
    QVERIFY(!Running());
    // The session time comes first; the three zeros follow because nothing was answered.
    QCOMPARE(dialogs.statistics, QList<QStringList>({{sessionTime, "0", "0", "0"}}));
    QVERIFY(!Form1->Timer1->Enabled());
}

void ClockTest::timeLimitChangedDuringTheSession()
{
    // The limit is compared for equality with the whole minutes gone by. After 130 ticks that is
    // 2, so a limit of 1 has been passed and is not met again. After 330 ticks it is 5, and
    // setting 5 ends the session on tick 331, well inside that minute.
    Tick(130);
    TimeLimit("1");   // below the minutes gone by: never fires
    Tick(200);
    QVERIFY(Running());

    Form3->Edit1->setText(QString::number(Form1->Minutes));   // the minutes gone by: fires at the next tick
    Tick();
    QVERIFY(!Running());

    Form1->Button1->click();
    Form3->CheckBox2->setChecked(false);
    Form3->Edit1->setText("1");
    Tick(60);
    Form3->CheckBox2->setChecked(true);   // switched on late, while the minutes equal the limit
    QVERIFY(Running());
    Tick();
    QVERIFY(!Running());
}

void ClockTest::timeLimitBringsTheHiddenWindowBack()
{
    ModalCloser dialogs;
    bool hiddenWhileShown = false;
    // Starts out false, so the check below also fails if no dialog opened. The window is to come
    // back only after the statistics have been closed.
    dialogs.whileOpen = [&](QDialog&) { hiddenWhileShown = !IsShowing(*Form1); };
    Form3->CheckBox1->setChecked(true);
    TimeLimit("1");
    Form1->N4->trigger();
    QVERIFY(!IsShowing(*Form1));
    Tick(60);
    QVERIFY(!Running());
    QCOMPARE(dialogs.shown, QStringList{"Статистика"});
    QVERIFY(hiddenWhileShown);
    QVERIFY(IsShowing(*Form1));
    QVERIFY(!Form1->TrayIcon1->Visible());
    QCOMPARE(desktop().foregrounded.size(), 1);
}

void ClockTest::reminderFiresEveryPeriod()
{
    Reminder("60", true);
    FakeDesktop& desktop = ProgramTest::desktop();
    Tick(59);
    QVERIFY(desktop.foregrounded.isEmpty());
    Tick();
    QCOMPARE(desktop.foregrounded.size(), 1);
    QCOMPARE(Form1->ReminderSeconds, qint64(0));
    QCOMPARE(desktop.sounds, QStringList{"Sound.wav"});   // looked up from the working folder

    // The count goes on from the last firing, so the second reminder comes exactly 60 ticks after
    // the first, whatever is answered between.
    Press(RightAnswerForQuestionLine(Form1->Label7->text(), true));   // answers do not reset the count
    Tick(60);
    QCOMPARE(desktop.foregrounded.size(), 2);
    Form3->CheckBox4->setChecked(false);
    Tick(60);
    QCOMPARE(desktop.foregrounded.size(), 3);
    // Three reminders but two sounds: the third came with the sound box off.
    QCOMPARE(desktop.sounds.size(), 2);
    QVERIFY(IsShowing(*Form1));
    QVERIFY(!Form1->TrayIcon1->Visible());
}

void ClockTest::reminderBringsTheWindowOutOfTheTray()
{
    Reminder("60");
    Form1->N4->trigger();
    QVERIFY(Form1->TrayIcon1->Visible());
    Tick(60);
    QVERIFY(IsShowing(*Form1));
    QVERIFY(!Form1->TrayIcon1->Visible());
    QCOMPARE(desktop().foregrounded.size(), 1);
    QVERIFY(Running());
}

void ClockTest::reminderStillFiresAfterTheTimeLimit()
{
    ModalCloser dialogs;
    Form3->CheckBox1->setChecked(true);
    TimeLimit("1");
    Reminder("60", true);
    // Both fall due on the same tick. Ending the session and showing the statistics must not
    // swallow the reminder, which still fires after the session has stopped.
    Tick(60);
    QVERIFY(!Running());
    QCOMPARE(dialogs.shown.size(), 1);
    QCOMPARE(desktop().foregrounded.size(), 1);
    QCOMPARE(desktop().sounds, QStringList{"Sound.wav"});
    const QStringList log = desktop().log;
    // indexOf() gives -1 for a missing entry, so the order says something only once the checks
    // above have found both entries.
    QVERIFY(log.indexOf("sound Sound.wav") > log.indexOf(QRegularExpression("^foreground")));
}

void ClockTest::reminderPeriodChangedOrZero()
{
    FakeDesktop& desktop = ProgramTest::desktop();
    Tick(70);
    // The period, too, is met only by equality: the count goes from 70 to 570 and never stands at
    // 60.
    Reminder("60");   // switched on after the count passed the period
    Tick(500);
    QVERIFY(desktop.foregrounded.isEmpty());

    Form1->Button1->click();
    Form1->Button1->click();
    Reminder("90");
    Tick(80);
    Form3->Edit2->setText("61");   // changed to below the count
    Tick(500);
    QVERIFY(desktop.foregrounded.isEmpty());

    Form1->Button1->click();
    Form1->Button1->click();
    // A period of 0 means no reminder at all, whereas a limit of 0 minutes ends the session on the
    // first tick.
    Reminder("0");
    Tick(300);
    QVERIFY(desktop.foregrounded.isEmpty());
}

// A bad text is reported once while it stays; after a good one it is news again.
void ClockTest::badNumberIsSaidAgainAfterAGoodOne()
{
    FakeDesktop& desktop = ProgramTest::desktop();
    TimeLimit("abc");
    Tick(5);
    QCOMPARE(desktop.errors.size(), 1);
    Form3->Edit1->setText("500");
    // The good text needs a tick of its own to be read; without it the second "abc" would look
    // like the first one still standing. 500 minutes are far enough off not to end the session.
    Tick();
    Form3->Edit1->setText("abc");
    Tick(3);
    QCOMPARE(desktop.errors.size(), 2);
}

// topLevelWidgets() lists hidden windows as well, hence the test for visibility.
QList<QMessageBox*> OpenErrorBoxes()
{
    QList<QMessageBox*> boxes;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(window); box && box->isVisible())
            boxes.append(box);
    return boxes;
}

// The real box, a real modal loop, real ticks: a box opened inside the tick's
// own slot would hold the clock at 00:01 for as long as it stays open.
void ClockTest::clockKeepsTickingUnderTheErrorBox()
{
    RestartOnRealTime();
    // The session begun in init() does not carry over to real time, so a new one is started.
    Form1->Button1->click();
    desktop().realErrorBoxes = true;
    TimeLimit("abc");
    Form1->Timer1->SetEnabled(false);
    Form1->Timer1->SetEnabled(true);

    int mostBoxesAtOnce = 0;
    QStringList boxTexts;
    qint64 secondsWhenOpened = -1;
    qint64 secondsWhenClosed = -1;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        const auto boxes = OpenErrorBoxes();
        mostBoxesAtOnce = std::max(mostBoxesAtOnce, int(boxes.size()));
        // The watch looks every 50 ms, and a box stays open much longer; remembering its text
        // makes sure that its closing is scheduled just once.
        if (boxes.isEmpty() || boxTexts.contains(boxes[0]->text()))
            return;
        boxTexts.append(boxes[0]->text());
        QPointer<QMessageBox> box(boxes[0]);
        if (boxTexts.size() == 1) {
            secondsWhenOpened = Form1->Seconds;
            // The text changes 1.5 s into the first box, which closes after 3.5 s, so ticks meet
            // the new bad text while the box is still open. Its report must wait, and
            // mostBoxesAtOnce stays 1.
            QTimer::singleShot(1500, [] { Form3->Edit1->setText("xyz"); });   // a second report waits its turn
            QTimer::singleShot(3500, [&, box] {
                secondsWhenClosed = Form1->Seconds;
                box->accept();
            });
        } else {
            QTimer::singleShot(200, [box] { box->accept(); });
        }
    });
    watch.start(50);
    // Keeps the event loop turning, so the timers above can run, until both boxes have been seen
    // and closed.
    QTRY_VERIFY_WITH_TIMEOUT(boxTexts.size() == 2 && OpenErrorBoxes().isEmpty(), 10000);

    QCOMPARE(secondsWhenOpened, qint64(1));
    // 3.5 s under the box hold at least three one-second ticks; a clock held up by the box would
    // give 0.
    QVERIFY2(secondsWhenClosed - secondsWhenOpened >= 3,
             qPrintable(QString("%1 ticks under the box").arg(secondsWhenClosed - secondsWhenOpened)));
    QCOMPARE(mostBoxesAtOnce, 1);
    QCOMPARE(boxTexts, QStringList({"«abc» — не целое число.", "«xyz» — не целое число."}));
    QCOMPARE(desktop().errors.size(), 2);
    QVERIFY(Running());
    QVERIFY(Form1->Timer1->Enabled());
}

void ClockTest::minimisedWindowComesBack_data()
{
    QTest::addColumn<bool>("notificationArea");
    QTest::addColumn<bool>("byTimeLimit");
    QTest::newRow("reminder, notification area") << true << false;
    QTest::newRow("reminder, no notification area") << false << false;
    QTest::newRow("time limit, notification area") << true << true;
    QTest::newRow("time limit, no notification area") << false << true;
}

// Minimised from the title bar, as the window manager reports it: the reminder
// and the time limit must not go by unseen.
void ClockTest::minimisedWindowComesBack()
{
    QFETCH(bool, notificationArea);
    QFETCH(bool, byTimeLimit);
    desktop().notificationArea = notificationArea;
    if (byTimeLimit)
        TimeLimit("1");
    else
        Reminder("5");
    Form1->setWindowState(Qt::WindowMinimized);
    QVERIFY(!IsShowing(*Form1));

    Tick(byTimeLimit ? 60 : 5);
    // The reminder leaves the session running, while the limit ends it; the window has to come
    // back in both cases.
    QCOMPARE(Running(), !byTimeLimit);
    QVERIFY(!Form1->isMinimized());
    QVERIFY(IsShowing(*Form1));
    QCOMPARE(desktop().foregrounded.size(), 1);
    QVERIFY(!Form1->TrayIcon1->Visible());
}

void ClockTest::markTimerHidesTheMark()
{
    // One semitone beside the right answer is always wrong, and the remainder keeps it among the
    // twelve buttons: 11 becomes 0.
    Press((RightAnswerForQuestionLine(Form1->Label7->text(), true) + 1) % 12);
    QVERIFY(Form1->Image1->isVisible());
    Form1->Button1->click();   // a stop leaves the mark to its timer
    QVERIFY(Form1->Image1->isVisible());
    // The mark lasts 800 ms from the answer, and neither the stop nor the checks take up simulated
    // time, so it is still there at 799 and gone one millisecond later.
    clock().Advance(799);
    QVERIFY(Form1->Image1->isVisible());
    clock().Advance(1);
    QVERIFY(!Form1->Image1->isVisible());
    QVERIFY(!Form1->Timer2->Enabled());
}

void ClockTest::clockKeepsCountingUnderAModalDialog()
{
    ModalCloser dialogs;
    // Each trigger() returns only when its dialog has closed. The two dialogs take 1300 ms each,
    // 2600 in all, which makes two whole seconds on the clock.
    dialogs.whileOpen = [this](QDialog&) { clock().Advance(1300); };
    Form1->N1->trigger();
    Form1->N2->trigger();
    QCOMPARE(dialogs.shown, QStringList({"Настройки", "О программе"}));
    QCOMPARE(Form1->Seconds, qint64(2));
    QCOMPARE(Form1->Label3->text(), QString("00:02"));
    QVERIFY(Running());
}

QTEST_MAIN(ClockTest)
#include "tst_clock.moc"
