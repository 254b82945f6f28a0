// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/Settings.h"
#include "drill/Gp.h"
#include "platform/Timer.h"
#include "platform/TrayIcon.h"
#include "platform/WindowState.h"
#include "support/DrillDriver.h"
#include "support/ProgramTest.h"
#include "tables/NameTables.h"

#include <QtTest>


namespace {

// A running session in the given mode, asking `question` over the tonic box's
// item `tonic`.
void Pose(bool noteMode, int tonic, int question)
{
    // Index 1 asks for a note and index 0 for a degree.
    Form1->RadioGroup2->SetItemIndex(noteMode ? 1 : 0);
    // Starting the session draws its own tonic and question. The two 5s only make that start
    // predictable, as both are replaced below.
    InstalledFakeDesktop().ScriptDraws({5, 5});
    Form1->Button1->click();
    // This must follow the click, or the session's first draws could overwrite the tonic and
    // question the test wants.
    Form1->ComboBox1->SetItemIndex(tonic);
    Form1->Question = question;
}

}   // namespace

// Exercises what one keypad press does to the main form: judging, the counts, the next question's
// wording, the draws, focus, the tray and the mark. Most tests pose a known question with Pose,
// script the coming draws, press a key index from 0 to 11 and read the form's fields back. Qt Test
// runs the private slots and pairs each test with its "_data" slot by name, so the two must be
// renamed together.
class AnswersTest : public ProgramTest {
    Q_OBJECT

private slots:
    void judgement_data();
    void judgement();
    void nextQuestionText_data();
    void nextQuestionText();
    void keySignatureClasses_data();
    void keySignatureClasses();
    void drawsComeFirstOnEveryAnswer();
    void wrongAnswerChangesOnlyItsCountAndTheMark();
    void randomTonicMovesOnRightAnswersOnly();
    void judgedAgainstTheTonicSelectedNow();
    void focusLeavesTheKeypad();
    void rightAnswerHidesToTheTrayWhenAsked();
    void markStaysOnePeriodFromTheFirstWrongAnswer();
};

void AnswersTest::judgement_data()
{
    QTest::addColumn<bool>("noteMode");
    QTest::addColumn<int>("tonic");
    QTest::addColumn<int>("question");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("right");
    // In degree mode the question is a note and the right key is (question - tonic) mod 12. Here
    // that is 4 - 0 = 4; for C over D it is 0 - 2, which wraps to 10.
    QTest::newRow("degree: E over C is 3") << false << 0 << 4 << 4 << true;
    QTest::newRow("degree: E over C is not 2#/3b") << false << 0 << 4 << 3 << false;
    QTest::newRow("degree: C over D is 6#/7b") << false << 2 << 0 << 10 << true;
    QTest::newRow("degree: C over D is not 2") << false << 2 << 0 << 2 << false;
    QTest::newRow("degree: B over C is 7") << false << 0 << 11 << 11 << true;
    // In note mode the question is a degree and the right key is (tonic + question) mod 12. Here 2
    // + 4 = 6; over B, 11 + 1 wraps to 0, and over A#/Bb, 10 + 9 wraps to 7.
    QTest::newRow("note: 3 over D is F#/Gb") << true << 2 << 4 << 6 << true;
    QTest::newRow("note: 3 over D is not E") << true << 2 << 4 << 4 << false;
    QTest::newRow("note: 1#/2b over B is C") << true << 11 << 1 << 0 << true;
    QTest::newRow("note: 6 over A#/Bb is G") << true << 10 << 9 << 7 << true;
}

void AnswersTest::judgement()
{
    QFETCH(bool, noteMode);
    QFETCH(int, tonic);
    QFETCH(int, question);
    QFETCH(int, answer);
    QFETCH(bool, right);
    Pose(noteMode, tonic, question);
    Press(answer);
    // One press from a fresh form must raise exactly one of the two counts, so a leftover count
    // from an earlier row would fail here.
    QCOMPARE(Form1->CorrectCount, right ? 1 : 0);
    QCOMPARE(Form1->WrongCount, right ? 0 : 1);
    QCOMPARE(Form1->Label5->text(), QString::number(Form1->CorrectCount));
    QCOMPARE(Form1->Label6->text(), QString::number(Form1->WrongCount));
    QCOMPARE(Form1->Image1->isVisible(), !right);
}

void AnswersTest::nextQuestionText_data()
{
    QTest::addColumn<bool>("noteMode");
    QTest::addColumn<int>("degreeOption");
    QTest::addColumn<int>("noteOption");
    QTest::addColumn<int>("tonic");
    QTest::addColumn<int>("next");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("line");
    // Degree option 1 shortens degrees 1 and 10 to their flat names but keeps both names for 3 and
    // 6. Option 0 keeps both names throughout.
    QTest::newRow("note mode 7b") << true << 1 << 3 << 0 << 10 << "7b"
                                  << "C : 7b = ?";
    QTest::newRow("note mode 2b") << true << 1 << 3 << 2 << 1 << "2b"
                                  << "D : 2b = ?";
    QTest::newRow("note mode 2#/3b kept") << true << 1 << 3 << 0 << 3 << "2#/3b"
                                          << "C : 2#/3b = ?";
    QTest::newRow("note mode 4#/5b kept") << true << 1 << 3 << 0 << 6 << "4#/5b"
                                          << "C : 4#/5b = ?";
    QTest::newRow("note mode, all, 1#/2b") << true << 0 << 3 << 0 << 1 << "1#/2b"
                                           << "C : 1#/2b = ?";
    QTest::newRow("note mode, all, 6#/7b") << true << 0 << 3 << 0 << 10 << "6#/7b"
                                           << "C : 6#/7b = ?";
    // Note option 3 lets the tonic's key choose the spelling of note 10: flat in F, sharp in G,
    // both in C.
    QTest::newRow("degree mode, key of F") << false << 1 << 3 << 5 << 10 << "Bb"
                                           << "F : Bb = ?";
    QTest::newRow("degree mode, key of G") << false << 1 << 3 << 7 << 10 << "A#"
                                           << "G : A# = ?";
    QTest::newRow("degree mode, key of C") << false << 1 << 3 << 0 << 10 << "A#/Bb"
                                           << "C : A#/Bb = ?";
    // Options 0 to 2 override the key. Each of these rows uses a tonic whose key would spell the
    // note differently, so following the key by mistake would show.
    QTest::newRow("degree mode, sharps") << false << 1 << 0 << 5 << 10 << "A#"
                                         << "F : A# = ?";
    QTest::newRow("degree mode, flats") << false << 1 << 1 << 7 << 10 << "Bb"
                                        << "G : Bb = ?";
    QTest::newRow("degree mode, both") << false << 1 << 2 << 5 << 10 << "A#/Bb"
                                       << "F : A#/Bb = ?";
    QTest::newRow("degree mode ignores the degree option") << false << 1 << 0 << 0 << 1 << "C#"
                                                           << "C : C# = ?";
}

void AnswersTest::nextQuestionText()
{
    QFETCH(bool, noteMode);
    QFETCH(int, degreeOption);
    QFETCH(int, noteOption);
    QFETCH(int, tonic);
    QFETCH(int, next);
    QFETCH(QString, item);
    QFETCH(QString, line);
    Form3->RadioGroup2->SetItemIndex(degreeOption);
    Form3->RadioGroup3->SetItemIndex(noteOption);
    Pose(noteMode, tonic, 0);
    // The first number is the tonic's draw, the second the question's. The 4 must not show: with a
    // fixed tonic the expected lines keep the row's own.
    ScriptNextDraws(4, next);
    // Question 0 is degree 1 in note mode and the note C in degree mode. The helper gets a line
    // built to match, since Pose sets Question directly.
    Press(RightAnswerForQuestionLine(Form1->ComboBox1->currentText() + (noteMode ? " : 1 = ?" : " : C = ?"), noteMode));
    QCOMPARE(Form1->CorrectCount, 1);
    QCOMPARE(Form1->Question, next);
    QCOMPARE(Form1->Label10->text(), item);
    QCOMPARE(Form1->Label7->text(), line);
}

void AnswersTest::keySignatureClasses_data()
{
    QTest::addColumn<int>("tonicNotation");
    QTest::addColumn<int>("tonic");
    QTest::addColumn<QString>("noteOne");
    // Which list names note 1 shows which list the key chose: C#, Db or C#/Db.
    const char* sharps[12] = {"C#/Db", "C#/Db", "C#", "C#/Db", "C#", "Db", "C#/Db", "C#", "C#/Db", "C#", "C#/Db", "C#"};
    // Only tonics 1, 3, 8 and 10 differ from the sharps row. Tonics 0 and 6 name both notes under
    // every notation.
    const char* flats[12] = {"C#/Db", "Db", "C#", "Db", "C#", "Db", "C#/Db", "C#", "Db", "C#", "Db", "C#"};
    // Equal to the sharps row entry for entry: those four tonics get a one-sided list only when
    // written as flats.
    const char* both[12] = {"C#/Db", "C#/Db", "C#", "C#/Db", "C#", "Db", "C#/Db", "C#", "C#/Db", "C#", "C#/Db", "C#"};
    const char* names[3] = {"sharps", "flats", "both"};
    const char** lists[3] = {sharps, flats, both};
    for (int notation = 0; notation < 3; ++notation)
        for (int tonic = 0; tonic < 12; ++tonic)
            QTest::addRow("%s, tonic %d", names[notation], tonic)
                << notation << tonic << QString(lists[notation][tonic]);
}

void AnswersTest::keySignatureClasses()
{
    QFETCH(int, tonicNotation);
    QFETCH(int, tonic);
    QFETCH(QString, noteOne);
    Form3->RadioGroup1->SetItemIndex(tonicNotation);
    // The note option is left alone, so the test relies on its starting choice following the key,
    // as index 3 does in nextQuestionText.
    Pose(false, tonic, 0);
    ScriptNextDraws(4, 1);
    // The table gives the name of note C's degree over this tonic, and its place in DegreeNames is
    // the key to press. Over D that is key 10, 6#/7b.
    Press(DegreeNames.indexOf(DegreeOfNote[0][tonic]));
    QCOMPARE(Form1->CorrectCount, 1);
    QCOMPARE(Form1->Label10->text(), noteOne);
}

void AnswersTest::drawsComeFirstOnEveryAnswer()
{
    Pose(true, 0, 4);
    // Matching the first two scripted draws to the last ones forces both to be drawn again.
    Form1->LastTonicDraw = 2;
    Form1->LastQuestionDraw = 9;
    FakeDesktop& desktop = ProgramTest::desktop();
    // Drops what Pose logged, so that the comparison covers this press alone.
    desktop.log.clear();
    desktop.ScriptDraws({2, 9, 6, 9, 3});
    Press(0);   // wrong: C is 1 over C, not 3
    // One reseed serves the first pair. The repeated 2 is then redrawn as 6, and the repeated 9 is
    // redrawn twice, as 9 again and then 3, with a reseed before each retry. A wrong answer goes
    // through all of this too, and stores the accepted draws though the question stays.
    QCOMPARE(desktop.log,
             QStringList({"reseed", "draw 2", "draw 9", "reseed", "draw 6", "reseed", "draw 9", "reseed", "draw 3"}));
    QCOMPARE(Form1->LastTonicDraw, 6);
    QCOMPARE(Form1->LastQuestionDraw, 3);
}

void AnswersTest::wrongAnswerChangesOnlyItsCountAndTheMark()
{
    Pose(true, 2, 4);
    const QString line = Form1->Label7->text();
    const QString item = Form1->Label10->text();
    // Degree 4 over D is F#/Gb, key 6, so E is wrong.
    Press(4);
    QCOMPARE(Form1->WrongCount, 1);
    QCOMPARE(Form1->CorrectCount, 0);
    QVERIFY(Form1->Image1->isVisible());
    QVERIFY(Form1->Timer2->Enabled());
    QCOMPARE(Form1->Question, 4);
    QCOMPARE(Form1->ComboBox1->currentText(), QString("D"));
    QCOMPARE(Form1->Label7->text(), line);
    QCOMPARE(Form1->Label10->text(), item);
    QVERIFY(IsShowing(*Form1));

    // The question just corrected does not come straight back: a draw of it
    // is drawn again, as a draw of the last draw is.
    ScriptNextDraws(0, 4);
    desktop().ScriptDraws({9});
    Press(6);
    QCOMPARE(Form1->Question, 9);
    // An empty script shows that the 4 was rejected and the 9 really drawn in its place.
    QVERIFY(desktop().script.empty());
}

void AnswersTest::randomTonicMovesOnRightAnswersOnly()
{
    Form1->RadioGroup1->SetItemIndex(1);
    Pose(true, 0, 4);
    ScriptNextDraws(9, 7);
    Press(3);   // wrong
    QCOMPARE(Form1->ComboBox1->currentText(), QString("C"));
    // Scripted again because the wrong press used up its draws too, without moving the tonic.
    ScriptNextDraws(9, 7);
    Press(4);   // right
    QCOMPARE(Form1->ComboBox1->currentText(), QString("A"));
    QCOMPARE(Form1->Label7->text(), QString("A : 5 = ?"));
}

void AnswersTest::judgedAgainstTheTonicSelectedNow()
{
    Pose(true, 0, 4);   // C : 3 = ?
    Form1->ComboBox1->setEditText("D");   // typed over, while the line still shows C
    // Key 6 is right only over D, 2 + 4; over C it would have been 4.
    Press(6);
    QCOMPARE(Form1->CorrectCount, 1);
}

void AnswersTest::focusLeavesTheKeypad()
{
    Pose(true, 0, 4);
    Form1->Button6->setFocus();
    Press(4);
    QCOMPARE(Form1->focusWidget(), Form1->Button14);
    Form1->Button3->setFocus();
    // The question is now whatever was drawn, so this press may be right or wrong; focus has to
    // move in either case.
    Press(1);
    QCOMPARE(Form1->focusWidget(), Form1->Button14);
}

void AnswersTest::rightAnswerHidesToTheTrayWhenAsked()
{
    Form3->CheckBox5->setChecked(true);
    Pose(true, 0, 4);
    Press(3);   // wrong: stays
    QVERIFY(IsShowing(*Form1));
    QVERIFY(!Form1->TrayIcon1->Visible());

    // Set after the wrong press, so the focus check below concerns the right answer alone. When
    // the window hides, focus stays on the key instead of moving to Button14.
    Form1->Button6->setFocus();
    Press(4);
    QVERIFY(!IsShowing(*Form1));
    QVERIFY(Form1->TrayIcon1->Visible());
    QCOMPARE(Form1->focusWidget(), Form1->Button6);
    QVERIFY(Form1->Timer1->Enabled());
}

// Switching the mark timer on while it runs does not start its period again.
void AnswersTest::markStaysOnePeriodFromTheFirstWrongAnswer()
{
    Pose(true, 0, 4);
    Press(0);
    clock().Advance(500);
    // Keys 0 and 1 are both wrong, since degree 4 over C is key 4. The mark is therefore asked for
    // twice, 500 apart.
    Press(1);
    QVERIFY(Form1->Image1->isVisible());
    // This reaches 799 after the first wrong answer, one short of the period. A restarted timer
    // would run until 1300, so the next step tells the two apart.
    clock().Advance(299);
    QVERIFY(Form1->Image1->isVisible());
    QVERIFY(Form1->Timer2->Enabled());
    clock().Advance(1);
    QVERIFY(!Form1->Image1->isVisible());
    QVERIFY(!Form1->Timer2->Enabled());
}

// The class is declared in a .cpp file with Q_OBJECT, so its generated moc code has to be included
// after it.
QTEST_MAIN(AnswersTest)
#include "tst_answers.moc"
