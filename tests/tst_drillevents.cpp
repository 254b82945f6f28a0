// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/Settings.h"
#include "drill/Gp.h"
#include "midi/MidiInput.h"
#include "support/DrillDriver.h"
#include "support/ProgramTest.h"

#include <QtTest>

#include <thread>

namespace {

// Everything the drill window tells, in order, written as one line each.
struct Listener {
    QStringList heard;
    // The lines in heard keep only the button and the verdict; the whole answers are kept here for
    // checks on times, tonic, mode and input.
    QList<JudgedAnswer> answers;

    // Connecting happens on construction, so a test hears only what comes after it creates its
    // listener; most set up their question first.
    Listener()
    {
        QObject::connect(Form1, &TForm1::SessionStarted,
                         [this](long long atMs) { heard << QString("start at %1").arg(atMs); });
        QObject::connect(Form1, &TForm1::SessionEnded, [this](SessionEnd how, long long atMs) {
            heard << QString("end %1 at %2").arg(int(how)).arg(atMs);
        });
        QObject::connect(Form1, &TForm1::AnswerJudged, [this](const JudgedAnswer& answer) {
            answers << answer;
            heard << QString("answer %1 %2").arg(answer.answer).arg(answer.right ? "right" : "wrong");
        });
    }
};

// Must match the wording the SessionEnded handler writes, with the enum as its number, or the
// expected lists would never compare equal.
QString End(SessionEnd how, long long atMs)
{
    return QString("end %1 at %2").arg(int(how)).arg(atMs);
}

}   // namespace

class DrillEventsTest : public ProgramTest {
    Q_OBJECT

private slots:
    void eachJudgedAnswerIsToldOnceWithItsQuestion();
    void eachInputIsNamed();
    void anAnswerAskedByEarIsMarkedHidden();
    void anAnswerWithNoTonicIsNotTold();
    void howASessionEndedIsTold();
    void aChangeOfNotationWhileIdleTellsNoEnd();
};

// Over C the right answer to question k is button k. A wrong answer keeps the
// question and the time it was posed; a right one poses the next.
void DrillEventsTest::eachJudgedAnswerIsToldOnceWithItsQuestion()
{
    // Moves the clock off its start, so that a posing time of 5000 cannot be mistaken for one
    // never filled in.
    clock().Advance(5000);
    PoseOverC(true, 4);
    const Listener listener;
    clock().Advance(1200);
    // These draws must not become the question: had the wrong answer posed a new one, the second
    // answer would be to item 9 instead of 4.
    ScriptNextDraws(3, 9);
    Press(2);
    clock().Advance(800);
    ScriptNextDraws(4, 7);
    Press(4);
    clock().Advance(300);
    ScriptNextDraws(5, 2);
    Press(7);   // the right answer's draw posed 7

    QCOMPARE(listener.heard, QStringList({"answer 2 wrong", "answer 4 right", "answer 7 right"}));
    const JudgedAnswer& first = listener.answers[0];
    QCOMPARE(first.posedAtMs, 5000);
    QCOMPARE(first.answeredAtMs, 6200);
    QCOMPARE(first.tonic, 0);
    QCOMPARE(first.mode, DrillMode::Note);
    QCOMPARE(first.item, 4);
    QCOMPARE(first.hidden, false);
    // Posed at 5000 and answered after 1200 + 800 ms, at 7000: the wrong try in between did not
    // restart the time.
    const JudgedAnswer& second = listener.answers[1];
    QCOMPARE(second.posedAtMs, 5000);
    QCOMPARE(second.answeredAtMs, 7000);
    QCOMPARE(second.item, 4);
    const JudgedAnswer& third = listener.answers[2];
    // The right answer at 7000 is also the moment the next question was posed; 300 ms later comes
    // 7300.
    QCOMPARE(third.posedAtMs, 7000);
    QCOMPARE(third.answeredAtMs, 7300);
    QCOMPARE(third.item, 7);
    QCOMPARE(third.answer, 7);
    QCOMPARE(Form1->CorrectCount, 2);
    QCOMPARE(Form1->WrongCount, 1);
}

void DrillEventsTest::eachInputIsNamed()
{
    Form1->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(Form1));
    // The MIDI input may appear some time after the window does, and it is dereferenced below.
    QVERIFY(QTest::qWaitFor([this] { return !desktop().midi.isNull(); }, 5000));
    // Question 0 stays posed throughout, since the three answers 5, 2 and 4 are all wrong; no
    // draws need scripting.
    PoseOverC(false, 0);
    const Listener listener;

    Press(5);
    SendKeyClick(Form1, Qt::Key_S, "s");   // the piano row's D
    // A note-on for note 64 at velocity 90, sent from a second thread. The join ends the delivery
    // only; the answer may still be waiting for the event loop, so the next line polls for it
    // instead of comparing once.
    std::thread([midi = desktop().midi.data()] { midi->Deliver({0x90, 64, 90}); }).join();
    QTRY_COMPARE(listener.answers.size(), 3);

    QCOMPARE(listener.answers[0].input, AnswerInput::Click);
    QCOMPARE(listener.answers[0].answer, 5);
    QCOMPARE(listener.answers[1].input, AnswerInput::PianoKey);
    QCOMPARE(listener.answers[1].answer, 2);
    QCOMPARE(listener.answers[2].input, AnswerInput::MidiNote);
    // 64 mod 12 is 4: the octave drops out.
    QCOMPARE(listener.answers[2].answer, 4);
    QCOMPARE(listener.answers[2].mode, DrillMode::Degree);
}

void DrillEventsTest::anAnswerAskedByEarIsMarkedHidden()
{
    Form3->CheckBox7->setChecked(true);
    Form3->CheckBox8->setChecked(true);
    PoseOverC(true, 7);
    const Listener listener;
    Press(7);
    QCOMPARE(listener.answers.size(), 1);
    QVERIFY(listener.answers[0].hidden);
    // Hiding the question leaves the judging as it was.
    QVERIFY(listener.answers[0].right);
}

// The tonic box that names no tonic judges nothing, so nothing is told.
void DrillEventsTest::anAnswerWithNoTonicIsNotTold()
{
    PoseOverC(true, 3);
    // Index -1 leaves the box with no entry selected; it comes after the posing, so a question
    // does stand when the button is pressed.
    Form1->ComboBox1->setCurrentIndex(-1);
    const Listener listener;
    Press(3);
    QVERIFY(listener.heard.isEmpty());
}

void DrillEventsTest::howASessionEndedIsTold()
{
    const Listener listener;
    Form3->CheckBox1->setChecked(false);   // no statistics dialog to close

    clock().Advance(100);
    Form1->Button1->click();
    clock().Advance(400);
    Form1->Button1->click();

    Form3->CheckBox2->setChecked(true);
    Form3->Edit1->setText("1");
    Form1->Button1->click();
    // The session has to end here without a click. The time is read from the clock afterwards, and
    // the next session starts at that same reading because nothing advances it in between.
    Tick(60);
    const long long limitAt = clock().NowMs();
    // Switched off again so that the two sessions below can end only for their own reasons.
    Form3->CheckBox2->setChecked(false);

    Form1->Button1->click();
    Form3->RadioGroup1->SetItemIndex(1);
    const long long notationAt = clock().NowMs();

    Form1->Button1->click();
    Form1->close();
    const long long closedAt = clock().NowMs();

    // Comparing the whole list also proves that each session ended once and that nothing else was
    // told. The first runs from 100 to 100 + 400 = 500.
    QCOMPARE(
        listener.heard,
        QStringList({"start at 100", End(SessionEnd::Stop, 500), "start at 500", End(SessionEnd::TimeLimit, limitAt),
                     QString("start at %1").arg(limitAt), End(SessionEnd::Settings, notationAt),
                     QString("start at %1").arg(notationAt), End(SessionEnd::Closing, closedAt)}));
}

// Another notation of the tonic names runs the stop routine even with no
// session; no session ended.
void DrillEventsTest::aChangeOfNotationWhileIdleTellsNoEnd()
{
    Form3->CheckBox1->setChecked(false);
    const Listener listener;
    // Turns index 0 into 2 and 2 into 0, so that from either one the notation really changes.
    Form3->RadioGroup1->SetItemIndex(2 - Form3->RadioGroup1->ItemIndex());
    // With a session running, closing tells an end, as the test above shows; with none it has to
    // stay silent.
    Form1->close();
    QVERIFY(listener.heard.isEmpty());
}

QTEST_MAIN(DrillEventsTest)
#include "tst_drillevents.moc"
