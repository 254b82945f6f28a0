// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Tag.h"
#include "dialogs/Settings.h"
#include "drill/Gp.h"
#include "platform/Timer.h"
#include "support/DrillDriver.h"
#include "support/ProgramTest.h"

#include <QtTest>

// What users can put into the edits and the tonic box, and what the program
// makes of it: never a crash, at most one report per bad text, the clock going on.
class BadInputTest : public ProgramTest {
    Q_OBJECT

private slots:
    void numberEdits_data();
    void numberEdits();
    void tonicBox_data();
    void tonicBox();
};

// Each text is tried in both edits, and a row also says on which tick, if at all, the limit or the
// reminder acts.
void BadInputTest::numberEdits_data()
{
    QTest::addColumn<bool>("limit");   // Edit1 with the time limit, else Edit2 with the reminder
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("reported");
    QTest::addColumn<int>("firesAtTick");   // -1: never within the ticks run

    // Edit1 counts minutes and Edit2 seconds, so one text gives two ticks: "007" ends the session
    // at 7 * 60 = 420 and calls the reminder at 7. Zero differs: as a limit it is met on the first
    // tick, as a reminder never.
    const QList<std::tuple<const char*, QString, bool, int, int>> rows = {
        // name, text, reported, limit fires at, reminder fires at
        {"empty", "", false, -1, -1},
        {"blank", " ", true, -1, -1},
        {"letters", "abc", true, -1, -1},
        {"negative", "-1", false, -1, -1},
        {"plus sign", "+5", false, 300, 5},
        {"zero", "0", false, 1, -1},
        {"leading zeros", "007", false, 420, 7},
        {"largest whole number", "2147483647", false, -1, -1},
        {"one past the largest", "2147483648", true, -1, -1},
        {"twenty digits", "99999999999999999999", true, -1, -1},
        {"arabic-indic three", QString(QChar(0x0663)), true, -1, -1},
        {"fullwidth one", QString(QChar(0xFF11)), true, -1, -1},
        {"pasted lines", "1\n2\n3", true, -1, -1},
        {"pasted page", QString(5000, u'9') + "\nend", true, -1, -1},
    };
    for (const auto& [name, text, reported, limitTick, reminderTick] : rows) {
        QTest::addRow("time limit, %s", name) << true << text << reported << limitTick;
        QTest::addRow("reminder, %s", name) << false << text << reported << reminderTick;
    }
}

void BadInputTest::numberEdits()
{
    QFETCH(bool, limit);
    QFETCH(QString, text);
    QFETCH(bool, reported);
    QFETCH(int, firesAtTick);
    FakeDesktop& desktop = ProgramTest::desktop();
    Form3->CheckBox2->setChecked(limit);
    Form3->CheckBox3->setChecked(!limit);
    (limit ? Form3->Edit1 : Form3->Edit2)->setText(text);
    Form1->Button1->click();

    // A row that fires runs just up to its tick, so firing late leaves firedAt at -1 and firing
    // early gives a smaller number. The others run 450 ticks, beyond the latest expected tick,
    // 420, and leave the clock at 7 * 60 + 30 seconds, the 07:30 checked below.
    const int ticks = firesAtTick > 0 ? firesAtTick : 450;
    int firedAt = -1;
    for (int tick = 1; tick <= ticks && firedAt < 0; ++tick) {
        Tick();
        // The limit shows in the button's tag going back to 0, the reminder in the window being
        // brought to the foreground.
        const bool fired = limit ? Tag(Form1->Button1) == 0 : !desktop.foregrounded.isEmpty();
        if (fired)
            firedAt = tick;
    }

    QCOMPARE(firedAt, firesAtTick);
    // The bad text stays in the edit for all 450 ticks and may still be reported only once.
    QCOMPARE(desktop.errors.size(), reported ? 1 : 0);
    if (reported) {
        QVERIFY(desktop.errors[0].text.contains("не целое число"));
        // The pasted page is 5004 characters long, so the report has to shorten what it quotes.
        QVERIFY2(desktop.errors[0].text.size() < 80, "the report quotes a pasted page whole");
        QVERIFY(Form1->Timer1->Enabled());
        QCOMPARE(Form1->Label3->text(), QString("07:30"));   // the clock kept counting
    }
}

void BadInputTest::tonicBox_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("leaveTheField");
    QTest::addColumn<int>("judgedTonic");   // -1: nothing is judged
    QTest::newRow("empty") << "" << true << -1;
    QTest::newRow("lower case, still typing") << "d" << false << 2;
    QTest::newRow("lower case, field left") << "d" << true << 2;
    // Blanks are not trimmed: the text has to match an item's name or one of the names the box
    // takes, here not even for a plain D.
    QTest::newRow("name with blanks") << " D " << true << -1;
    QTest::newRow("a name of another notation") << "Eb" << true << -1;
    QTest::newRow("very long text") << QString(10000, u'D') << true << -1;
    QTest::newRow("an item") << "F#/Gb" << false << 6;
}

void BadInputTest::tonicBox()
{
    QFETCH(QString, typed);
    QFETCH(bool, leaveTheField);
    QFETCH(int, judgedTonic);
    Form3->CheckBox6->setChecked(true);
    FakeDesktop& desktop = ProgramTest::desktop();
    desktop.ScriptDraws({5, 4});
    Form1->Button1->click();   // asks degree 3
    const QString line = Form1->Label7->text();

    Form1->ComboBox1->lineEdit()->setText(typed);
    // Setting the text from code does not emit editingFinished, so leaving the field is played by
    // hand.
    if (leaveTheField)
        emit Form1->ComboBox1->lineEdit()->editingFinished();
    // Drops what starting the session logged, so that the count of 2 below covers the press alone:
    // the alert and the button's own sound.
    desktop.log.clear();
    // The answer lies 4 semitones above the tonic: tonic 2 gives 6 and tonic 6 gives 10. Without a
    // tonic nothing is judged, and 0 is as good a button as another.
    const int answer = judgedTonic < 0 ? 0 : (judgedTonic + 4) % 12;
    Press(answer);

    QCOMPARE(Form1->CorrectCount, judgedTonic < 0 ? 0 : 1);
    // An answer without a tonic counts neither as right nor as wrong, and the same question stays
    // up.
    QCOMPARE(Form1->WrongCount, 0);
    // The button sounds all the same, after the alert for an answer without a tonic.
    QCOMPARE(desktop.sounds.size(), judgedTonic < 0 ? 2 : 1);
    if (judgedTonic < 0) {
        QCOMPARE(desktop.sounds.first(), FakeDesktop::AlertSound);
        QCOMPARE(Form1->Label7->text(), line);
        QCOMPARE(desktop.log.size(), 2);   // no draw was made
        QCOMPARE(Form1->LastTonicDraw, 5);
    }
    QVERIFY(desktop.errors.isEmpty());
}

QTEST_MAIN(BadInputTest)
#include "tst_badinput.moc"
