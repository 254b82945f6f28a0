// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Tag.h"
#include "dialogs/Settings.h"
#include "drill/Gp.h"
#include "platform/WindowState.h"
#include "support/DrillDriver.h"
#include "support/ProgramTest.h"

#include <QtTest>


// Drives the drill window's twelve answer buttons and its mode groups, then reads the outcome from
// Form1's counters and captions, the keyboard focus and the fake desktop's log. Button1 starts a
// session and, clicked again, stops it. Answers are numbered 0 to 11 and go in through Press, a
// click or a key. A slot ending in _data supplies the rows that Qt Test hands to the slot of the
// same name.
class KeypadTest : public ProgramTest {
    Q_OBJECT

private slots:
    void eachButtonPlaysItsFileAfterTheCheck_data();
    void eachButtonPlaysItsFileAfterTheCheck();
    void soundFollowsTheButtonNotThePitch();
    void silentWithoutTheSoundOption();
    void soundPlaysFromTheHiddenWindowToo();
    void modeSwitchRelabelsTheKeypadOnly();
    void modeIsTakenFromTheGroupAtThePress();
    void tonicModeSwitchLocksTheTonicBox();
    void enterOnAFocusedButtonClicksIt_data();
    void enterOnAFocusedButtonClicksIt();
    void tabReachesTheModeGroupsAtTheirSelectedItems();
};

// Answers count from 0 while the keypad starts at Button2, hence k + 2 in the row names: answer 11
// is row Button13, expecting b1.wav.
void KeypadTest::eachButtonPlaysItsFileAfterTheCheck_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("file");
    const QStringList files = {"c1", "c_1", "d1", "d_1", "e1", "f1", "f_1", "g1", "g_1", "a1", "a_1", "b1"};
    for (int k = 0; k < 12; ++k)
        QTest::addRow("Button%d", k + 2) << k << files[k] + ".wav";
}

void KeypadTest::eachButtonPlaysItsFileAfterTheCheck()
{
    QFETCH(int, answer);
    QFETCH(QString, file);
    Form3->CheckBox6->setChecked(true);
    Form1->Button1->click();
    FakeDesktop& desktop = ProgramTest::desktop();
    // Starting the session logs too, so the log is emptied here and its first entry belongs to the
    // press.
    desktop.log.clear();

    Press(answer);

    // The question is random, so only the sum is certain: one press makes one answer, right or
    // wrong.
    QCOMPARE(Form1->CorrectCount + Form1->WrongCount, 1);
    QCOMPARE(desktop.sounds, QStringList{QCoreApplication::applicationDirPath() + "/Sounds/" + file});
    // first() and last() must not be called on an empty list, and the order check needs both a
    // draw and a sound.
    QVERIFY(desktop.log.size() > 1);
    QVERIFY(desktop.log.first().startsWith("reseed"));   // the check drew first
    QCOMPARE(desktop.log.last(), "sound " + desktop.sounds.last());
}

void KeypadTest::soundFollowsTheButtonNotThePitch()
{
    Form3->CheckBox6->setChecked(true);
    Form1->RadioGroup2->SetItemIndex(0);
    // Tonic 2 is D in degree mode, so the first button reads "1" while its file stays c1. Had the
    // sound followed the pitch, Press(0) would have played d1.
    Form1->ComboBox1->SetItemIndex(2);
    Form1->Button1->click();
    QCOMPARE(Form1->Button2->text(), QString("1"));
    Press(0);
    Press(2);
    FakeDesktop& desktop = ProgramTest::desktop();
    // value() gives an empty string when nothing was played, so the check fails instead of reading
    // past the end.
    QVERIFY(desktop.sounds.value(0).endsWith("/Sounds/c1.wav"));
    QVERIFY(desktop.sounds.value(1).endsWith("/Sounds/d1.wav"));
}

void KeypadTest::silentWithoutTheSoundOption()
{
    Form1->Button1->click();
    Press(3);
    Press(4);
    // Both presses were counted, so the silence does not come from ignored buttons.
    QCOMPARE(Form1->CorrectCount + Form1->WrongCount, 2);
    QVERIFY(desktop().sounds.isEmpty());
}

void KeypadTest::soundPlaysFromTheHiddenWindowToo()
{
    Form3->CheckBox6->setChecked(true);
    Form3->CheckBox5->setChecked(true);
    Form1->Button1->click();
    // With hiding on, this answer sends the window away. The question is drawn at random, so the
    // right button is worked out from its text.
    Form1->Keypad()[RightAnswerForQuestionLine(Form1->Label7->text(), true)]->click();
    QVERIFY(!IsShowing(*Form1));
    QCOMPARE(desktop().sounds.size(), 1);
}

void KeypadTest::modeSwitchRelabelsTheKeypadOnly()
{
    const QStringList notes = {"C", "C#/Db", "D", "D#/Eb", "E", "F", "F#/Gb", "G", "G#/Ab", "A", "A#/Bb", "B"};
    const QStringList degrees = {"1", "1#/2b", "2", "2#/3b", "3", "4", "4#/5b", "5", "5#/6b", "6", "6#/7b", "7"};
    auto captions = [] {
        QStringList texts;
        for (QPushButton* button : Form1->Keypad())
            texts << button->text();
        return texts;
    };
    // A marker in the question line: a mode switch that also rewrote the question would wipe it.
    Form1->Label7->setText("left alone");

    Form1->RadioGroup2->SetItemIndex(0);
    QCOMPARE(captions(), degrees);
    QVERIFY(!Form1->AskNote);
    QCOMPARE(Form1->Label2->text(), QString("Нота:"));

    Form1->RadioGroup2->SetItemIndex(1);
    QCOMPARE(captions(), notes);
    QVERIFY(Form1->AskNote);
    QCOMPARE(Form1->Label2->text(), QString("Ступень:"));
    QCOMPARE(Form1->Label7->text(), QString("left alone"));
    // The tags carry the answer numbers, which must stay 0 to 11 whichever captions are shown.
    for (int k = 0; k < 12; ++k)
        QCOMPARE(Tag(Form1->Keypad()[k]), k);
}

void KeypadTest::modeIsTakenFromTheGroupAtThePress()
{
    Form1->Button1->click();
    Form1->ComboBox1->SetItemIndex(0);
    Form1->Question = 4;
    // The group changed without its handler (as only code could): the press
    // follows the group, not AskNote.
    Form1->RadioGroup2->blockSignals(true);
    Form1->RadioGroup2->SetItemIndex(0);
    Form1->RadioGroup2->blockSignals(false);
    // Still in note mode here, which proves that the handler did not run and that the flag and the
    // group disagree at the press.
    QVERIFY(Form1->AskNote);
    Press(4);   // degree 3 of note E over C: right in degree mode
    QCOMPARE(Form1->CorrectCount, 1);
}

void KeypadTest::tonicModeSwitchLocksTheTonicBox()
{
    Form1->ComboBox1->SetItemIndex(3);
    // Item 1 draws the tonic at random. The box is locked, yet keeps its twelve names and its
    // choice.
    Form1->RadioGroup1->SetItemIndex(1);
    QVERIFY(!Form1->ComboBox1->isEnabled());
    QCOMPARE(Form1->ComboBox1->count(), 12);
    QCOMPARE(Form1->ComboBox1->ItemIndex(), 3);
    // One start and one stop: neither may unlock the box while the tonic is random.
    Form1->Button1->click();
    Form1->Button1->click();
    QVERIFY(!Form1->ComboBox1->isEnabled());
    Form1->RadioGroup1->SetItemIndex(0);
    QVERIFY(Form1->ComboBox1->isEnabled());
}

void KeypadTest::enterOnAFocusedButtonClicksIt_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("onTheKeypad");
    QTest::newRow("Return on Start") << int(Qt::Key_Return) << false;
    QTest::newRow("Enter on Start") << int(Qt::Key_Enter) << false;
    QTest::newRow("Return on the keypad") << int(Qt::Key_Return) << true;
    QTest::newRow("Enter on the keypad") << int(Qt::Key_Enter) << true;
}

void KeypadTest::enterOnAFocusedButtonClicksIt()
{
    QFETCH(int, key);
    QFETCH(bool, onTheKeypad);
    // Keyboard focus works only in an active window.
    QVERIFY(QTest::qWaitForWindowActive(Form1));
    // An answer needs a running session. The Start rows skip this, since there the key itself has
    // to start it.
    if (onTheKeypad)
        Form1->Button1->click();
    const int answer = RightAnswerForQuestionLine(Form1->Label7->text(), true);
    QPushButton* button = onTheKeypad ? Form1->Keypad().at(answer) : Form1->Button1;
    button->setFocus();

    // The numeric pad's Enter arrives with the keypad modifier, so the test sends it the same way.
    QTest::keyClick(button, Qt::Key(key), key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
    // Tag 1 means a running session: started by the key in the Start rows, not stopped by it in
    // the keypad rows.
    QCOMPARE(Tag(Form1->Button1), 1);
    QCOMPARE(Form1->CorrectCount, onTheKeypad ? 1 : 0);
    if (onTheKeypad)
        QCOMPARE(QApplication::focusWidget(), Form1->Button14);   // the answer moved the focus on, as a click does
}

void KeypadTest::tabReachesTheModeGroupsAtTheirSelectedItems()
{
    QVERIFY(QTest::qWaitForWindowActive(Form1));
    Form1->ComboBox1->setFocus();
    QStringList visited;
    for (int i = 0; i < 3; ++i) {
        // Each Tab goes to the widget that the previous one reached. A radio group is a single
        // stop, entered at its checked item.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(visited, QStringList({"RadioGroup1Item0", "RadioGroup2Item1", "Button1"}));

    QTest::keyClick(Form1->RadioGroup2Item1, Qt::Key_Backtab);   // back from Start
    // Up moves the selection from item 1 to item 0, as a click would, so the mode handler has to
    // follow.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    QCOMPARE(Form1->RadioGroup2->ItemIndex(), 0);
    QCOMPARE(Form1->Label2->text(), QString("Нота:"));   // the mode switch ran
}

QTEST_MAIN(KeypadTest)
#include "tst_keypad.moc"
