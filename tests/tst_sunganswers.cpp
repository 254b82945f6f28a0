// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/MicrophoneCheck.h"
#include "dialogs/Settings.h"
#include "drill/Gp.h"
#include "platform/WindowState.h"
#include "support/DrillDriver.h"
#include "support/FakeDesktop.h"
#include "support/ManualClock.h"
#include "support/ProgramFixture.h"
#include "support/ProgramTest.h"
#include "voice/VoiceInput.h"
#include "widgets/LevelMeter.h"
#include "widgets/VoiceIndicator.h"

#include <QDialog>
#include <QtTest>

#include <cmath>
#include <thread>

// Sung answers on the fake desktop: its microphone is an input the test hands
// frames to from a thread of its own, as the voice module's thread does. What
// the settings offer, when the microphone is open, what a sung note answers,
// what the indicator and the check window show.
class SungAnswersTest : public ProgramTest {
    Q_OBJECT

public:
    SungAnswersTest()
        : ProgramTest(Styled::No, DrillWindow::Shown)
    {
    }

private slots:
    void offByDefaultAndNoMicrophoneOpens();
    void defaultsClearTheOptionAndKeepTheGate();
    void gateOutOfReachIsRefused_data();
    void gateOutOfReachIsRefused();
    void microphoneIsOpenOnlyDuringASessionWithTheOption();
    void sungNoteClicksTheButtonOfItsPitchClass_data();
    void sungNoteClicksTheButtonOfItsPitchClass();
    void sungNotesAnswerNothingHiddenOrUnderADialog();
    void rulesFollowTheSettings();
    void indicatorShowsTheNoteAndEachFault_data();
    void indicatorShowsTheNoteAndEachFault();
    void checkWindowShowsTheNoteAndMeasuresTheSilence();
    void checkWindowSaysWhenNoMicrophoneAnswers();

private:
    // Sings a steady note into the fake microphone, from another thread.
    static void Sing(VoiceInput& input, double hz, double ms, double levelDb = -20, double fromMs = 0);
    void StartSinging(int question);
};

// Lets the enum be a column of a data table, which keeps its cells as QVariant.
Q_DECLARE_METATYPE(CaptureState)

namespace {

// One frame each 512 samples at 48 kHz, about 10.67 ms.
constexpr double HopMs = 512 * 1000.0 / 48000;

// Equal temperament from A4, note 69, at 440 Hz. Twelve notes double the frequency, so Hz(57) is
// 220; cents are hundredths of a semitone.
double Hz(int midi, double cents = 0)
{
    return 440.0 * std::exp2((midi - 69 + cents / 100) / 12);
}

}   // namespace

// The times in the frames are made up from fromMs, not read from a clock. 600 ms give 57 frames of
// the note, then 15 of silence that end it. A test that sings more than once into one microphone
// passes a later fromMs each time, so that the frames' times go on rising.
void SungAnswersTest::Sing(VoiceInput& input, double hz, double ms, double levelDb, double fromMs)
{
    std::thread module([&] {
        for (double at = fromMs; at < fromMs + ms; at += HopMs)
            input.Deliver({at, 42.7, hz, 0.95, levelDb});
        // The note ends: a breath.
        for (double at = fromMs + ms; at < fromMs + ms + 150; at += HopMs)
            input.Deliver({at, 42.7, 0, 0, -90});
    });
    // The thread holds references to this function's arguments, so it has to end before the
    // return. Joining first also means that every frame is in before the events are handled.
    module.join();
    // What the other thread's frames posted to this one is handled here, so the caller can check
    // the result at once.
    QCoreApplication::processEvents();
}

// The option goes on before the question is posed, so the session starts with the microphone open.
// Over C the right answer to the question is the button of the same number, and so the note whose
// number leaves that remainder by 12.
void SungAnswersTest::StartSinging(int question)
{
    Form3->CheckBox12->setChecked(true);
    PoseOverC(true, question);
    QVERIFY(desktop().voice);
}

// With the option off the program is as it was: no microphone, no indicator.
void SungAnswersTest::offByDefaultAndNoMicrophoneOpens()
{
    QVERIFY(!Form3->CheckBox12->isChecked());
    QVERIFY(Form3->CheckBox12->isEnabled());
    QCOMPARE(Form3->ComboBox3->currentText(), QStringLiteral("любой"));
    QCOMPARE(Form3->ComboBox4->currentText(), QStringLiteral("±40 центов"));
    QVERIFY(!Form3->AnswersBySinging());
    // A question, its answer and a click on Button1 all pass before the log is read, so a
    // microphone opened at one of these steps and closed again would still be found.
    PoseOverC(true, 3);
    Press(3);
    Form1->Button1->click();
    QVERIFY(!Form1->VoiceMark->isVisible());
    QVERIFY(!desktop().log.contains("listen to voice"));
}

// The settings' Button1 puts the option, the range and the tolerance back to off, any and 40
// cents. The gate of -38 dB set just before has to survive it, in the rules and on the label
// alike.
void SungAnswersTest::defaultsClearTheOptionAndKeepTheGate()
{
    Form3->CheckBox12->setChecked(true);
    Form3->ComboBox3->SetItemIndex(0);
    Form3->ComboBox4->SetItemIndex(2);
    QVERIFY(Form3->SetVoiceGate(-38));
    Form3->Button1->click();
    QVERIFY(!Form3->CheckBox12->isChecked());
    QCOMPARE(Form3->SingingRules().range, VoiceRange::Any);
    QCOMPARE(Form3->SingingRules().toleranceCents, 40);
    QCOMPARE(Form3->SingingRules().gateDb, -38.0);
    // The label has the true minus sign, U+2212; an ASCII hyphen here would not compare equal.
    QCOMPARE(Form3->GateLabel->text(), QStringLiteral("Порог шума: \u221238 дБ"));
}

void SungAnswersTest::gateOutOfReachIsRefused_data()
{
    QTest::addColumn<double>("gate");
    QTest::addColumn<bool>("taken");
    QTest::newRow("a quiet room") << -62.0 << true;
    QTest::newRow("a loud room") << -12.0 << true;
    // The lowest gate taken. It is also what GateFromSilence gives for digital silence, so the
    // quietest measurement can still be set.
    QTest::newRow("digital silence's floor") << -85.0 << true;
    QTest::newRow("under it") << -86.0 << false;
    QTest::newRow("a gate no voice gets over") << -5.0 << false;
    // NaN compares false with everything, so a check that only asks whether the gate is too low or
    // too high would let it in.
    QTest::newRow("not a number") << double(NAN) << false;
}

void SungAnswersTest::gateOutOfReachIsRefused()
{
    QFETCH(double, gate);
    QFETCH(bool, taken);
    QCOMPARE(Form3->SetVoiceGate(gate), taken);
    // A refused gate changes nothing: the rules still hold the default, since nothing else in this
    // test sets one.
    QCOMPARE(Form3->SingingRules().gateDb, taken ? gate : DefaultGateDb);
}

// Two things open the microphone together, the option and a running session; the loss of either
// closes it. The indicator follows the option alone and says in words which of the two is still
// awaited.
void SungAnswersTest::microphoneIsOpenOnlyDuringASessionWithTheOption()
{
    Form3->CheckBox12->setChecked(true);
    QVERIFY(Form1->VoiceMark->isVisible());
    // The option by itself shows the indicator but makes no voice input.
    QVERIFY(!desktop().voice);
    QCOMPARE(Form1->VoiceMark->Status(), QStringLiteral("микрофон включится с началом занятия"));

    PoseOverC(true, 0);
    QVERIFY(desktop().voice);
    QCOMPARE(desktop().voicesMade, 1);
    QCOMPARE(Form1->VoiceMark->Status(), QStringLiteral("слушаю"));

    Form1->Button1->click();   // Stop
    QVERIFY(!desktop().voice);
    Form1->Button1->click();   // Start
    // Each start makes a new input; the one let go at the stop is not used again.
    QCOMPARE(desktop().voicesMade, 2);
    // No stop comes first: clearing the option has to close the microphone of a session that goes
    // on.
    Form3->CheckBox12->setChecked(false);   // off during the session
    QVERIFY(!desktop().voice);
    QVERIFY(!Form1->VoiceMark->isVisible());
}

void SungAnswersTest::sungNoteClicksTheButtonOfItsPitchClass_data()
{
    QTest::addColumn<bool>("noteDrill");
    QTest::addColumn<int>("question");
    QTest::addColumn<int>("midi");
    QTest::addColumn<int>("right");
    QTest::addColumn<int>("wrong");

    // Over C the right answer to question k is button k in both drills.
    QTest::newRow("note drill, E sung as E4") << true << 4 << 64 << 1 << 0;
    // 40 and 64 both leave 4 when divided by 12, so the octave sung makes no difference.
    QTest::newRow("note drill, E sung as E2") << true << 4 << 40 << 1 << 0;
    // 65 % 12 is 5, the button next to the right one, and counts as a wrong answer.
    QTest::newRow("note drill, F sung for E") << true << 4 << 65 << 0 << 1;
    QTest::newRow("degree drill, A") << false << 9 << 57 << 1 << 0;
    QTest::newRow("degree drill, B for A") << false << 9 << 59 << 0 << 1;
}

// The note goes the whole way from the microphone's frames to the counters. It is sung 11 cents
// sharp, well within the default 40, so that the cents that arrive with the answer can be told
// from a plain zero.
void SungAnswersTest::sungNoteClicksTheButtonOfItsPitchClass()
{
    QFETCH(bool, noteDrill);
    QFETCH(int, question);
    QFETCH(int, midi);
    QFETCH(int, right);
    QFETCH(int, wrong);
    Form3->CheckBox12->setChecked(true);
    PoseOverC(noteDrill, question);
    QList<JudgedAnswer> judged;
    connect(Form1, &TForm1::AnswerJudged, this, [&judged](const JudgedAnswer& answer) { judged << answer; });
    Sing(*desktop().voice, Hz(midi, 11), 600);
    QCOMPARE(Form1->CorrectCount, right);
    QCOMPARE(Form1->WrongCount, wrong);
    // 600 ms is several times the hold a note needs, yet the held note is judged once.
    QCOMPARE(judged.size(), 1);
    QCOMPARE(judged[0].input, AnswerInput::Voice);
    // The cents are optional, so they are checked for before the next line reads them.
    QVERIFY(judged[0].cents);
    // std::lround returns long and QCOMPARE wants both sides of one type, hence 11L.
    QCOMPARE(std::lround(*judged[0].cents), 11L);
    // Shown pressed for a moment, as a click from the keyboard is.
    QVERIFY(Form1->Keypad().at(midi % 12)->isDown());
    // And a click answers as before: no cents.
    Press((midi + 1) % 12);
    QVERIFY(!judged.last().cents);
    QCOMPARE(judged.last().input, AnswerInput::Click);
}

// Note 62 is the right answer to question 2 (62 % 12 = 2), so each time it is heard it would
// count. It is sung under a hidden window, under a modal dialog, and then in the open.
void SungAnswersTest::sungNotesAnswerNothingHiddenOrUnderADialog()
{
    StartSinging(2);
    HideWindow(*Form1);
    Sing(*desktop().voice, Hz(62), 600, -20, 0);
    QCOMPARE(Form1->CorrectCount + Form1->WrongCount, 0);
    ShowWindow(*Form1);

    ModalCloser dialogs;
    // Set before the dialog opens, since trigger() does not return until the modal settings close.
    // The handler sings while they are up and then closes them itself.
    dialogs.whileOpen = [this](QDialog& dialog) {
        Sing(*desktop().voice, Hz(62), 600, -20, 2000);
        dialog.close();
    };
    Form1->N1->trigger();   // the settings, modal
    QCOMPARE(dialogs.shown.size(), 1);
    QCOMPARE(Form1->CorrectCount + Form1->WrongCount, 0);

    // The same note now counts, which shows that the two zeros above came from the window and the
    // dialog and not from the singing.
    Sing(*desktop().voice, Hz(62), 600, -20, 4000);
    QCOMPARE(Form1->CorrectCount, 1);
}

// The settings change after the session has begun, and the input already open must take the new
// rules without a restart.
void SungAnswersTest::rulesFollowTheSettings()
{
    StartSinging(5);
    // The list's index is the enum's value, so its items have to stay in the enum's order.
    Form3->ComboBox3->SetItemIndex(int(VoiceRange::Low));
    Form3->ComboBox4->SetItemIndex(0);
    QVERIFY(Form3->SetVoiceGate(-33));
    const SungNoteRules rules = desktop().voice->Rules();
    QCOMPARE(rules.range, VoiceRange::Low);
    QCOMPARE(rules.toleranceCents, 25);
    QCOMPARE(rules.gateDb, -33.0);
    // 30 cents off is too far now, and under the gate too quiet.
    Sing(*desktop().voice, Hz(53, 30), 600);
    // The right note, in tune, but at -40 dB against a gate of -33.
    Sing(*desktop().voice, Hz(53), 600, -40, 2000);
    QCOMPARE(Form1->CorrectCount + Form1->WrongCount, 0);
    // 10 cents are within the 25 now allowed and -20 dB is over the gate, so note 53 answers
    // question 5 (53 % 12 = 5).
    Sing(*desktop().voice, Hz(53, 10), 600, -20, 4000);
    QCOMPARE(Form1->CorrectCount, 1);
}

void SungAnswersTest::indicatorShowsTheNoteAndEachFault_data()
{
    QTest::addColumn<CaptureState>("state");
    QTest::addColumn<QString>("status");
    QTest::newRow("no server") << CaptureState::NoServer << "звуковая система не отвечает";
    QTest::newRow("no source") << CaptureState::NoSource << "микрофон не найден";
    QTest::newRow("unplugged") << CaptureState::SourceLost << "микрофон отключён";
    QTest::newRow("refused") << CaptureState::Refused << "нет доступа к микрофону";
    QTest::newRow("no module") << CaptureState::Unavailable << "недоступен";
}

// Each fault in a short status and one plain line in the tooltip, in Russian;
// the drill goes on; back to listening, both go.
void SungAnswersTest::indicatorShowsTheNoteAndEachFault()
{
    QFETCH(CaptureState, state);
    QFETCH(QString, status);
    StartSinging(7);
    Sing(*desktop().voice, Hz(67, -8), 600);
    // The sung G4 is also the right answer to question 7, so one correct answer is already counted
    // before the fault comes.
    QCOMPARE(Form1->VoiceMark->Status(), QStringLiteral("слышу G4 \u22128 ц"));

    desktop().voice->DeliverState(state);
    QCoreApplication::processEvents();
    QCOMPARE(Form1->VoiceMark->Status(), status);
    const QString line = Form1->VoiceMark->toolTip();
    // The tooltip has the whole line and Status() the short form; the two texts are kept apart.
    QCOMPARE(line, CaptureTrouble(state));
    QVERIFY(line.endsWith(u'.'));
    // A Latin letter would mean that an untranslated word or a system's own message got into the
    // Russian line.
    for (const QChar c : line)
        QVERIFY2(!(c >= u'a' && c <= u'z') && !(c >= u'A' && c <= u'Z'), qPrintable(line));
    // Answered by a click while the fault stands. With the sung one before it, that makes two.
    Press(Form1->Question);
    QCOMPARE(Form1->CorrectCount, 2);

    desktop().voice->DeliverState(CaptureState::Listening);
    QCoreApplication::processEvents();
    QCOMPARE(Form1->VoiceMark->Status(), QStringLiteral("слушаю"));
    QVERIFY(Form1->VoiceMark->toolTip().isEmpty());
}

void SungAnswersTest::checkWindowShowsTheNoteAndMeasuresTheSilence()
{
    ModalCloser dialogs;
    // The handler may be called for other dialogs too, so it acts on the check window's title
    // alone; the cast below relies on that.
    dialogs.whileOpen = [this](QDialog& dialog) {
        if (dialog.windowTitle() != QStringLiteral("Проверка микрофона"))
            return;
        auto& check = static_cast<MicrophoneCheck&>(dialog);
        // No session is running here: the check window opens a microphone of its own.
        QVERIFY(desktop().voice);
        desktop().voice->DeliverState(CaptureState::Listening);
        Sing(*desktop().voice, Hz(64, 12), 400, -22);
        QCOMPARE(check.NoteLabel->text(), QStringLiteral("E4 +12 ц"));
        QCOMPARE(check.StateLabel->text(), QStringLiteral("Микрофон слышен."));

        check.MeasureButton->click();
        QVERIFY(!check.MeasureButton->isEnabled());
        // A room's hiss at -70 dB, for the second.
        std::thread module([this] {
            for (double at = 1000; at < 2100; at += HopMs)
                desktop().voice->Deliver({at, 42.7, 0, 0, -70});
        });
        module.join();
        QCoreApplication::processEvents();
        // The measurement ends by the test's clock, not by the times in the frames. The frames
        // have to be delivered and handled before this step, or it would end with nothing heard.
        clock().Advance(MicrophoneCheck::SilenceMs);
        // An even hiss at -70 dB gives a gate 15 dB above it, -55.
        QCOMPARE(Form3->SingingRules().gateDb, -55.0);
        QCOMPARE(check.GateLabel->text(), QStringLiteral("Порог шума: \u221255 дБ"));
        // The window's own input, still open, takes the new gate at once.
        QCOMPARE(desktop().voice->Rules().gateDb, -55.0);
        dialog.close();
    };
    Form3->Button5->click();
    QVERIFY(dialogs.shown.contains(QStringLiteral("Проверка микрофона")));
    QVERIFY(!desktop().voice);   // closed, the window lets the microphone go
    QCOMPARE(Form3->GateLabel->text(), QStringLiteral("Порог шума: \u221255 дБ"));
}

void SungAnswersTest::checkWindowSaysWhenNoMicrophoneAnswers()
{
    ModalCloser dialogs;
    dialogs.whileOpen = [this](QDialog& dialog) {
        auto& check = static_cast<MicrophoneCheck&>(dialog);
        desktop().voice->DeliverState(CaptureState::NoSource);
        QCoreApplication::processEvents();
        QCOMPARE(check.StateLabel->text(), CaptureTrouble(CaptureState::NoSource));
        // No frame has come, so there is nothing to measure. GateFromSilence would still give -85
        // for an empty list, so the window has to tell this case apart: it says so, and the
        // settings are left with no measured gate.
        check.MeasureButton->click();
        clock().Advance(MicrophoneCheck::SilenceMs);
        QCOMPARE(check.StateLabel->text(), QStringLiteral("Тишина не измерена: микрофон не отвечает."));
        dialog.close();
    };
    Form3->Button5->click();
    QCOMPARE(dialogs.shown, QStringList{QStringLiteral("Проверка микрофона")});
    QVERIFY(!Form3->MeasuredVoiceGate());
}

QTEST_MAIN(SungAnswersTest)
#include "tst_sunganswers.moc"
