// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Tag.h"
#include "dialogs/Settings.h"
#include "dialogs/Stat.h"
#include "drill/Gp.h"
#include "platform/Timer.h"
#include "support/DrillDriver.h"
#include "support/ProgramTest.h"

#include <QtTest>


// Drives the drill window through starting and stopping a session and checks what the learner sees
// along with the counters behind it. Button1 both starts and stops, so a second click in a test
// ends the session. Draws are scripted on the fake desktop before the start that uses them, time
// is moved on with Tick, and answers are given with Press after reading the question line. The
// tests work through the global forms Form1, Form3 and Form4, and options have to be set before
// the click whose effect they are to change.
class SessionTest : public ProgramTest {
    Q_OBJECT

private slots:
    void startPutsTheWindowInItsRunningState();
    void firstStartAfterLaunchRedrawsTheZeroDraws();
    void firstQuestionAvoidsTheSharpDegrees_data();
    void firstQuestionAvoidsTheSharpDegrees();
    void firstQuestionText_data();
    void firstQuestionText();
    void randomTonicIsShownInTheBoxBeforeTheLine();
    void typedTonicStandsInTheLineAsTyped();
    void secondStartComparesWithTheLastDraws();
    void stopWritesTheStatisticsAndReturnsToIdle();
    void stopLeavesTheRestAlone();
    void stopShowsStatisticsOnlyWhenAsked();
    void stopRightAfterStartShowsZeros();
};

void SessionTest::startPutsTheWindowInItsRunningState()
{
    // Values no fresh session would have, so that the zeros checked below can only come from the
    // start itself.
    Form1->Seconds = 99;
    Form1->ReminderSeconds = 42;
    Form1->Minutes = 1;
    Form1->Button1->click();

    // The button's tag tells the state: 1 while a session runs, 0 when idle.
    QCOMPARE(Tag(Form1->Button1), 1);
    QCOMPARE(Form1->Button1->text(), QString("Stop"));
    QVERIFY(Form1->Timer1->Enabled());
    QCOMPARE(Form1->Label3->text(), QString("00:00"));
    QCOMPARE(Form1->Seconds, qint64(0));
    QCOMPARE(Form1->ReminderSeconds, qint64(0));
    QCOMPARE(Form1->Minutes, 0);
    for (QPushButton* button : Form1->Keypad())
        QVERIFY(button->isEnabled());
    QVERIFY(!Form1->RadioGroup1->isEnabled());
    QVERIFY(!Form1->RadioGroup2->isEnabled());
    QVERIFY(Form1->ComboBox1->isEnabled());   // a fixed tonic can still be changed
}

// Both last draws start at 0, and every draw and redraw comes after a reseed.
void SessionTest::firstStartAfterLaunchRedrawsTheZeroDraws()
{
    // The qualified name is needed: inside its own initializer the new variable desktop already
    // hides the function of that name.
    FakeDesktop& desktop = ProgramTest::desktop();
    // Tonic 0 and question 0 both equal the last draws. The tonic is drawn again as 5; the
    // question is drawn again as 0, still a repeat, and then as 7.
    desktop.ScriptDraws({0, 0, 5, 0, 7});
    Form1->Button1->click();

    QCOMPARE(Form1->LastTonicDraw, 5);
    QCOMPARE(Form1->LastQuestionDraw, 7);
    QCOMPARE(Form1->Question, 7);
    QCOMPARE(desktop.log,
             QStringList({"reseed", "draw 0", "draw 0", "reseed", "draw 5", "reseed", "draw 0", "reseed", "draw 7"}));
    QCOMPARE(Form1->ComboBox1->currentText(), QString("C"));   // a fixed tonic is drawn, never applied
}

void SessionTest::firstQuestionAvoidsTheSharpDegrees_data()
{
    QTest::addColumn<int>("degreeOption");
    QTest::addColumn<bool>("noteMode");
    QTest::addColumn<int>("question");
    QTest::addColumn<QString>("item");
    // With option 1 the script 3, 1, 10, 1, 4 gives tonic 3 and then refuses 1, 10 and 1 until 4.
    // With option 0 the first 1 is kept and the last three numbers stay unused.
    QTest::newRow("avoided, note mode") << 1 << true << 4 << "3";
    QTest::newRow("avoided, degree mode") << 1 << false << 4 << "E";
    QTest::newRow("all degrees, note mode") << 0 << true << 1 << "1#/2b";
    QTest::newRow("all degrees, degree mode") << 0 << false << 1 << "C#/Db";
}

void SessionTest::firstQuestionAvoidsTheSharpDegrees()
{
    QFETCH(int, degreeOption);
    QFETCH(bool, noteMode);
    QFETCH(int, question);
    QFETCH(QString, item);
    Form3->RadioGroup2->SetItemIndex(degreeOption);
    Form1->RadioGroup2->SetItemIndex(noteMode ? 1 : 0);
    // 1 and 10 are redrawn only while the option is on; the redraw does not
    // look at the last question again.
    desktop().ScriptDraws({3, 1, 10, 1, 4});
    Form1->Button1->click();
    QCOMPARE(Form1->Question, question);
    QCOMPARE(Form1->LastQuestionDraw, question);
    QCOMPARE(Form1->Label10->text(), item);
}

void SessionTest::firstQuestionText_data()
{
    QTest::addColumn<bool>("noteMode");
    QTest::addColumn<int>("noteOption");
    QTest::addColumn<int>("question");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("item");
    QTest::newRow("note mode") << true << 3 << 7 << "C : 5 = ?"
                               << "5";
    QTest::newRow("degree mode") << false << 3 << 3 << "C : D#/Eb = ?"
                                 << "D#/Eb";
    // Options 0 and 1 would pick one spelling, but the first question of a session shows both, so
    // the expected text stays the double name.
    QTest::newRow("degree mode ignores the sharps option") << false << 0 << 3 << "C : D#/Eb = ?"
                                                           << "D#/Eb";
    QTest::newRow("degree mode ignores the flats option") << false << 1 << 10 << "C : A#/Bb = ?"
                                                          << "A#/Bb";
}

void SessionTest::firstQuestionText()
{
    QFETCH(bool, noteMode);
    QFETCH(int, noteOption);
    QFETCH(int, question);
    QFETCH(QString, line);
    QFETCH(QString, item);
    Form1->RadioGroup2->SetItemIndex(noteMode ? 1 : 0);
    Form3->RadioGroup3->SetItemIndex(noteOption);
    // Nothing is avoided, or the row with question 10 would be drawn again and run past its
    // script.
    Form3->RadioGroup2->SetItemIndex(0);
    // Neither 2 nor any question in the table is 0, so nothing repeats the last draws of a fresh
    // launch and two numbers are enough.
    desktop().ScriptDraws({2, question});
    Form1->Button1->click();
    QCOMPARE(Form1->Label7->text(), line);
    QCOMPARE(Form1->Label10->text(), item);
}

void SessionTest::randomTonicIsShownInTheBoxBeforeTheLine()
{
    Form3->RadioGroup1->SetItemIndex(1);   // tonic names with flats
    Form1->RadioGroup1->SetItemIndex(1);
    // Tonic 10 is Bb among the flat names and question 7 is degree 5. The line must carry the name
    // put in the box, not the double name A#/Bb.
    desktop().ScriptDraws({10, 7});
    Form1->Button1->click();
    QCOMPARE(Form1->ComboBox1->currentText(), QString("Bb"));
    QCOMPARE(Form1->Label7->text(), QString("Bb : 5 = ?"));
}

void SessionTest::typedTonicStandsInTheLineAsTyped()
{
    Form1->ComboBox1->SetItemIndex(6);
    // The tonic drawn, 3, is not used: the tonic is fixed, and the line takes the text of the box.
    desktop().ScriptDraws({3, 7});
    Form1->Button1->click();
    QCOMPARE(Form1->Label7->text(), QString("F#/Gb : 5 = ?"));
    Form1->Button1->click();

    // Text that is no item of the list still goes into the line unchanged.
    Form1->ComboBox1->setEditText("соль");
    // Both numbers differ from the 3 and 7 of the session before, so no redraw is needed.
    desktop().ScriptDraws({4, 9});
    Form1->Button1->click();
    QCOMPARE(Form1->Label7->text(), QString("соль : 6 = ?"));
}

void SessionTest::secondStartComparesWithTheLastDraws()
{
    FakeDesktop& desktop = ProgramTest::desktop();
    desktop.ScriptDraws({3, 7});
    Form1->Button1->click();
    Form1->Button1->click();
    // The last draws survive the stop, so 3 and 7 are both repeats. The tonic goes 3, then 4; the
    // question goes 7, 7, then 2.
    desktop.ScriptDraws({3, 7, 3, 4, 7, 7, 2});
    Form1->Button1->click();
    QCOMPARE(Form1->LastTonicDraw, 4);
    QCOMPARE(Form1->Question, 2);
}

void SessionTest::stopWritesTheStatisticsAndReturnsToIdle()
{
    Form1->Button1->click();
    // 125 seconds are two minutes and five seconds, the 02:05 expected below.
    Tick(125);
    // The line is read anew before every press, since the question may have changed after the last
    // answer.
    for (int i = 0; i < 7; ++i)
        Press(RightAnswerForQuestionLine(Form1->Label7->text(), true));
    // One past the right key is wrong for certain, and the remainder brings key 11 round to 0.
    for (int i = 0; i < 3; ++i)
        Press((RightAnswerForQuestionLine(Form1->Label7->text(), true) + 1) % 12);
    QCOMPARE(Form1->Label5->text(), QString("7"));
    QCOMPARE(Form1->Label6->text(), QString("3"));

    Form1->Button1->click();

    // The order is time, answers in total, right and wrong, so 10 is 7 + 3.
    QCOMPARE(StatisticsValues(), QStringList({"02:05", "10", "7", "3"}));
    QCOMPARE(Tag(Form1->Button1), 0);
    QCOMPARE(Form1->Button1->text(), QString("Start"));
    QVERIFY(!Form1->Timer1->Enabled());
    for (QPushButton* button : Form1->Keypad())
        QVERIFY(!button->isEnabled());
    QVERIFY(Form1->RadioGroup1->isEnabled() && Form1->RadioGroup2->isEnabled());
    QCOMPARE(Form1->Label3->text(), QString("00:00"));
    QCOMPARE(Form1->Label7->text(), QString("_____"));
    QCOMPARE(Form1->Label10->text(), QString("_"));
    QCOMPARE(Form1->Label5->text(), QString("0"));
    QCOMPARE(Form1->Label6->text(), QString("0"));
    QCOMPARE(Form1->CorrectCount, 0);
    QCOMPARE(Form1->WrongCount, 0);
}

void SessionTest::stopLeavesTheRestAlone()
{
    Form1->RadioGroup1->SetItemIndex(1);
    Form1->RadioGroup2->SetItemIndex(0);
    Form1->Button1->click();
    Tick(70);
    // One wrong answer just before the stop, so that the image and Timer2 are still on when the
    // session ends. The false goes with the degree mode chosen above.
    Press((RightAnswerForQuestionLine(Form1->Label7->text(), false) + 1) % 12);
    const QString tonic = Form1->ComboBox1->currentText();
    const int question = Form1->Question;
    const int lastTonic = Form1->LastTonicDraw;
    const int lastQuestion = Form1->LastQuestionDraw;

    Form1->Button1->click();

    QVERIFY(Form1->Image1->isVisible());
    QVERIFY(Form1->Timer2->Enabled());
    // Stop sets the visible clock back to 00:00, while these fields keep the 70 seconds until the
    // next start clears the counters.
    QCOMPARE(Form1->ClockText, QString("01:10"));
    QCOMPARE(Form1->Seconds, qint64(70));
    QCOMPARE(Form1->Minutes, 1);
    QCOMPARE(Form1->ReminderSeconds, qint64(70));
    QCOMPARE(Form1->Question, question);
    QCOMPARE(Form1->LastTonicDraw, lastTonic);
    QCOMPARE(Form1->LastQuestionDraw, lastQuestion);
    QCOMPARE(Form1->ComboBox1->currentText(), tonic);
    // The tonic box stays disabled because random tonics are still chosen; stopping does not open
    // it.
    QVERIFY(!Form1->ComboBox1->isEnabled());
    QCOMPARE(Form1->Button2->text(), QString("1"));
    QCOMPARE(Form1->Label2->text(), QString("Нота:"));
}

void SessionTest::stopShowsStatisticsOnlyWhenAsked()
{
    ModalCloser dialogs;
    Form1->Button1->click();
    Tick(3);
    Form1->Button1->click();
    QVERIFY(dialogs.shown.isEmpty());
    // The numbers are written to the statistics window even when it is not shown.
    QCOMPARE(Form4->Label5->text(), QString("00:03"));

    Form3->CheckBox1->setChecked(true);
    Form1->Button1->click();
    Tick(61);
    Form1->Button1->click();
    QCOMPARE(dialogs.shown, QStringList{"Статистика"});
    QCOMPARE(dialogs.statistics, QList<QStringList>({{"01:01", "0", "0", "0"}}));
    QVERIFY(!Form4->isVisible());
}

void SessionTest::stopRightAfterStartShowsZeros()
{
    ModalCloser dialogs;
    Form3->CheckBox1->setChecked(true);
    Form1->Button1->click();
    Form1->Button1->click();
    // No tick and no answer came between the two clicks, so this is the empty session: zeros, not
    // values left from before.
    QCOMPARE(dialogs.statistics, QList<QStringList>({{"00:00", "0", "0", "0"}}));
}

QTEST_MAIN(SessionTest)
#include "tst_session.moc"
