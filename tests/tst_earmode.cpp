// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Tag.h"
#include "dialogs/About.h"
#include "dialogs/Settings.h"
#include "drill/Gp.h"
#include "drill/PianoKeys.h"
#include "drill/QuestionNotes.h"
#include "platform/TrayIcon.h"
#include "platform/WindowState.h"
#include "support/DrillDriver.h"
#include "support/NoteFiles.h"
#include "support/ProgramTest.h"
#include "tables/NameTables.h"

#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QtTest>

namespace {


// The sounds the program plays from the moment it is made, each as "<ms> <file>":
// the clock is stepped 10 ms at a time, so a sound is placed to the step.
class SoundTimeline {
public:
    SoundTimeline(FakeDesktop& desktop, ManualClock& clock)
        : desktop_(desktop)
        , clock_(clock)
        , seen_(desktop.sounds.size())
        , start_(clock.NowMs())
    {
    }

    // Lets the time run on to `ms` after the start; returns every sound so far.
    QStringList Until(qint64 ms)
    {
        Note();
        while (clock_.NowMs() - start_ < ms) {
            clock_.Advance(10);
            Note();
        }
        return heard_;
    }

private:
    void Note()
    {
        for (; seen_ < desktop_.sounds.size(); ++seen_)
            heard_ << QString("%1 %2").arg(clock_.NowMs() - start_).arg(QFileInfo(desktop_.sounds[seen_]).fileName());
    }

    FakeDesktop& desktop_;
    ManualClock& clock_;
    qsizetype seen_;
    const qint64 start_;
    QStringList heard_;
};

// The file of a MIDI note: the keypad's from middle C to B4, else the ear mode's own.
QString FileOf(int midi)
{
    return midi >= 60 && midi < 72 ? NoteFileNames[midi - 60] : QString("note%1.wav").arg(midi);
}

// The question's two notes as "<ms> <file>", the tonic's at `at`; the note at
// or above the tonic, within the octave.
QStringList QuestionAt(qint64 at, int tonic, int note)
{
    return {QString("%1 %2").arg(at).arg(NoteFileNames[tonic]),
            QString("%1 %2").arg(at + 700).arg(FileOf(60 + tonic + PitchClassDifference(note, tonic)))};
}

// The chords of the cadence in C major, I–IV–V–I, as the ear mode names their files.
const QStringList CadenceInC
    = {"chord-48-55-60-64.wav", "chord-41-57-60-65.wav", "chord-43-55-59-62.wav", "chord-48-55-60-64.wav"};

enum class Tonic { Random, Fixed };

// Whether the sounds played from `from` on begin with a chord of the cadence
// ("c") or with the tonic ("t").
QString FirstSoundKind(const FakeDesktop& desktop, qsizetype from)
{
    return desktop.sounds.size() > from && QFileInfo(desktop.sounds[from]).fileName().startsWith("chord") ? "c" : "t";
}

// Starts a session on the given tonic and question, drawn as the start routine
// draws them. With a random tonic the tonic box follows the draws, the next
// questions' too.
void StartWith(int tonic, int question, bool noteMode, Tonic kind = Tonic::Random)
{
    Form1->RadioGroup2->SetItemIndex(noteMode ? 1 : 0);
    Form1->RadioGroup1->SetItemIndex(kind == Tonic::Random ? 1 : 0);
    Form1->ComboBox1->SetItemIndex(tonic);
    ScriptNextDraws(tonic, question);
    Form1->Button1->click();
    QCOMPARE(Form1->ComboBox1->ItemIndex(), tonic);
    QCOMPARE(Form1->Question, question);
}

// The keypad answer that is right for the question posed, from the naming tables.
int RightAnswer()
{
    return RightAnswerTo(Form1->ComboBox1->ItemIndex(), Form1->Question, Form1->RadioGroup2->ItemIndex() != 0);
}

// What of a timeline ("<ms> <file>") comes before `ms`.
QStringList Before(const QStringList& timeline, qint64 ms)
{
    QStringList before;
    for (const QString& entry : timeline)
        if (entry.section(' ', 0, 0).toLongLong() < ms)
            before << entry;
    return before;
}

// R where a user's press of it lands: on the widget with the focus.
void TypeR(Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    SendKeyClick(QApplication::focusWidget(), Qt::Key_R, "r", modifiers);
}

}   // namespace

class EarModeTest : public ProgramTest {
    Q_OBJECT

private slots:
    void init();

    void nothingPlaysWithTheOptionOff();
    void firstQuestionPlaysTonicThenItsNote_data();
    void firstQuestionPlaysTonicThenItsNote();
    void rightAnswerPlaysTheNextQuestion_data();
    void rightAnswerPlaysTheNextQuestion();
    void wrongAnswerPlaysNoNewQuestion_data();
    void wrongAnswerPlaysNoNewQuestion();
    void nothingPlaysWhileTheTonicBoxNamesNoTonic();

    void replayKeyIsRByItsPlace_data();
    void replayKeyIsRByItsPlace();
    void replayKeyPlaysTheQuestionAgain_data();
    void replayKeyPlaysTheQuestionAgain();

    void questionReachesTheDesktopAsOnePhrase();
    void stopSilencesThePendingNote_data();
    void stopSilencesThePendingNote();
    void turningThePlayingOffSilencesThePendingNote();
    void closingTheWindowSilencesThePendingNote();
    void trayHidesSilentlyAndTheQuestionPlaysOnReturn_data();
    void trayHidesSilentlyAndTheQuestionPlaysOnReturn();

    void byEarOnlyHidesTheAskedItem_data();
    void byEarOnlyHidesTheAskedItem();
    void byEarOnlySwitchShowsAndHidesAtOnce();
    void byEarOnlyLeavesTheIdleWindowBlank();

    void questionNoteLiesAboveTheTonicWithinTheOctave();
    void threeOctavesDrawTheQuestionsOctave_data();
    void threeOctavesDrawTheQuestionsOctave();
    void cadenceComesBeforeTheQuestion_data();
    void cadenceComesBeforeTheQuestion();
    void cadenceFadesOnceMasteredAndComesBack();
    void cadenceFadesInEachKeyAndMode();
    void theModesCadenceAndResolution_data();
    void theModesCadenceAndResolution();
    void missResolvesToTheNearestTonic_data();
    void missResolvesToTheNearestTonic();
    void nextAnswerCutsTheResolutionOff();
    void degreeButtonsSoundInTheKey_data();
    void degreeButtonsSoundInTheKey();
};

void EarModeTest::init()
{
    ProgramTest::init();
    // A window the user does not see plays nothing; every test starts with it in view.
    QVERIFY(QTest::qWaitForWindowExposed(Form1));
}

// Today's drill, untouched: no sound but the keypad's, the item always shown.
void EarModeTest::nothingPlaysWithTheOptionOff()
{
    QVERIFY(QTest::qWaitForWindowActive(Form1));
    SoundTimeline sounds(desktop(), clock());
    StartWith(0, 4, true);
    QCOMPARE(Form1->Label7->text(), QString("C : 3 = ?"));
    sounds.Until(300);
    Press(RightAnswer());
    Press((RightAnswer() + 1) % PitchClassCount);
    TypeR();
    Form1->N4->trigger();
    Form1->N5->trigger();
    QVERIFY(sounds.Until(5000).isEmpty());
    QCOMPARE(Form1->CorrectCount, 1);
    QCOMPARE(Form1->WrongCount, 1);
}

void EarModeTest::firstQuestionPlaysTonicThenItsNote_data()
{
    QTest::addColumn<bool>("noteMode");
    QTest::addColumn<int>("tonic");
    QTest::addColumn<int>("question");
    QTest::addColumn<bool>("keySounds");
    QTest::addColumn<int>("note");
    QTest::newRow("degree 3 over C") << true << 0 << 4 << false << 4;
    QTest::newRow("degree 5 over A, above it") << true << 9 << 7 << false << 4;
    QTest::newRow("degree 7 over B, key sounds on") << true << 11 << 11 << true << 10;
    QTest::newRow("note G#/Ab over D") << false << 2 << 8 << false << 8;
    QTest::newRow("note C over F, key sounds on") << false << 5 << 0 << true << 0;
}

void EarModeTest::firstQuestionPlaysTonicThenItsNote()
{
    QFETCH(bool, noteMode);
    QFETCH(int, tonic);
    QFETCH(int, question);
    QFETCH(bool, keySounds);
    QFETCH(int, note);
    Form3->CheckBox6->setChecked(keySounds);
    Form3->CheckBox7->setChecked(true);
    SoundTimeline sounds(desktop(), clock());

    StartWith(tonic, question, noteMode);

    QCOMPARE(sounds.Until(0), QuestionAt(0, tonic, note).mid(0, 1));
    QCOMPARE(sounds.Until(690), QuestionAt(0, tonic, note).mid(0, 1));
    QCOMPARE(sounds.Until(5000), QuestionAt(0, tonic, note));
    QCOMPARE(desktop().sounds.first(), NotePath(tonic));
    // The keypad's notes from its folder, the ear mode's from their own.
    const QString noteFile = QuestionAt(0, tonic, note)[1].section(' ', 1);
    QCOMPARE(desktop().sounds.last(),
             QCoreApplication::applicationDirPath() + (NoteFileNames.contains(noteFile) ? "/Sounds/" : "/EarSounds/")
                 + noteFile);
}

void EarModeTest::rightAnswerPlaysTheNextQuestion_data()
{
    QTest::addColumn<bool>("keySounds");
    QTest::addColumn<bool>("noteMode");
    QTest::addColumn<QStringList>("expected");
    // The first question over C asks degree 3 (E) or the note E; the answer
    // comes at 300 ms, while its second note still waits; the next question
    // is degree 5 over G (D5, above G4), or the note A over G (degree 2). The
    // answer's note is a second clear of the next question.
    const QStringList first = {"0 c1.wav"};
    QTest::newRow("key sounds off, notes") << false << true << first + QStringList{"300 g1.wav", "1000 note74.wav"};
    QTest::newRow("key sounds on, notes")
        << true << true << first + QStringList{"300 e1.wav", "1300 g1.wav", "2000 note74.wav"};
    QTest::newRow("key sounds off, degrees") << false << false << first + QStringList{"300 g1.wav", "1000 a1.wav"};
    // In degree mode the answer's button is degree 3's, which sounds as E over C.
    QTest::newRow("key sounds on, degrees")
        << true << false << first + QStringList{"300 e1.wav", "1300 g1.wav", "2000 a1.wav"};
}

void EarModeTest::rightAnswerPlaysTheNextQuestion()
{
    QFETCH(bool, keySounds);
    QFETCH(bool, noteMode);
    QFETCH(QStringList, expected);
    Form3->CheckBox6->setChecked(keySounds);
    Form3->CheckBox7->setChecked(true);
    SoundTimeline sounds(desktop(), clock());
    StartWith(0, 4, noteMode);
    sounds.Until(300);

    ScriptNextDraws(7, noteMode ? 7 : 9);
    Press(RightAnswer());

    QCOMPARE(Form1->CorrectCount, 1);
    QCOMPARE(sounds.Until(5000), expected);
}

void EarModeTest::wrongAnswerPlaysNoNewQuestion_data()
{
    QTest::addColumn<bool>("keySounds");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("key sounds off") << false << QStringList{"0 c1.wav"};
    QTest::newRow("key sounds on") << true << QStringList{"0 c1.wav", "300 f1.wav"};
}

void EarModeTest::wrongAnswerPlaysNoNewQuestion()
{
    QFETCH(bool, keySounds);
    QFETCH(QStringList, expected);
    Form3->CheckBox6->setChecked(keySounds);
    Form3->CheckBox7->setChecked(true);
    SoundTimeline sounds(desktop(), clock());
    StartWith(0, 4, true);
    sounds.Until(300);

    Press(5);   // F, where E is asked

    QCOMPARE(Form1->WrongCount, 1);
    QCOMPARE(sounds.Until(5000), expected);
    QCOMPARE(Form1->Question, 4);
}

void EarModeTest::nothingPlaysWhileTheTonicBoxNamesNoTonic()
{
    QVERIFY(QTest::qWaitForWindowActive(Form1));
    Form3->CheckBox7->setChecked(true);
    Form1->ComboBox1->setEditText("H");
    QCOMPARE(Form1->ComboBox1->ItemIndex(), -1);
    SoundTimeline sounds(desktop(), clock());

    QTest::mouseClick(Form1->Button1, Qt::LeftButton);   // the fixed tonic, which names nothing
    TypeR();

    QCOMPARE(Form1->Label7->text().left(4), QString("H : "));
    QVERIFY(sounds.Until(3000).isEmpty());

    // Named again, the tonic box lets the question play.
    Form1->ComboBox1->SetItemIndex(2);
    TypeR();
    QCOMPARE(sounds.Until(6000).size(), 2);
}

void EarModeTest::replayKeyIsRByItsPlace_data()
{
    QTest::addColumn<QString>("platform");
    QTest::addColumn<int>("scanCode");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("autoRepeat");
    QTest::addColumn<bool>("replays");
    const int ka = 0x041A;   // К
    const int none = Qt::NoModifier;
    QTest::newRow("X11, R") << "xcb" << 27 << int(Qt::Key_R) << none << false << true;
    QTest::newRow("X11, К on the Russian layout") << "xcb" << 27 << ka << none << false << true;
    QTest::newRow("X11, the R key on another layout") << "xcb" << 27 << int(Qt::Key_P) << none << false << true;
    QTest::newRow("X11, R elsewhere on another layout") << "xcb" << 32 << int(Qt::Key_R) << none << false << false;
    QTest::newRow("Wayland, К") << "wayland" << 27 << ka << none << false << true;
    QTest::newRow("X11, Shift+R") << "xcb" << 27 << int(Qt::Key_R) << int(Qt::ShiftModifier) << false << false;
    QTest::newRow("X11, Ctrl+R") << "xcb" << 27 << int(Qt::Key_R) << int(Qt::ControlModifier) << false << false;
    QTest::newRow("X11, Alt+R") << "xcb" << 27 << int(Qt::Key_R) << int(Qt::AltModifier) << false << false;
    QTest::newRow("X11, R held down") << "xcb" << 27 << int(Qt::Key_R) << none << true << false;
    QTest::newRow("no scan code, R") << "xcb" << 0 << int(Qt::Key_R) << none << false << true;
    QTest::newRow("no scan code, К") << "offscreen" << 0 << ka << none << false << true;
    QTest::newRow("no scan code, E") << "offscreen" << 0 << int(Qt::Key_E) << none << false << false;
    QTest::newRow("scan codes of another kind, R") << "windows" << 19 << int(Qt::Key_R) << none << false << true;
}

void EarModeTest::replayKeyIsRByItsPlace()
{
    QFETCH(QString, platform);
    QFETCH(int, scanCode);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, autoRepeat);
    QFETCH(bool, replays);
    const QKeyEvent event(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers), quint32(scanCode), 0, 0, QString(),
                          autoRepeat);
    QCOMPARE(IsReplayKey(event, platform), replays);
}

void EarModeTest::replayKeyPlaysTheQuestionAgain_data()
{
    QTest::addColumn<QString>("situation");
    QTest::addColumn<bool>("replays");
    QTest::newRow("R on the window") << "R" << true;
    QTest::newRow("К on the window") << "К" << true;
    QTest::newRow("R on a keypad button") << "keypad" << true;
    QTest::newRow("R, key sounds on") << "key sounds" << true;
    QTest::newRow("R, the question asked only by ear") << "by ear" << true;
    QTest::newRow("Ctrl+R") << "Ctrl+R" << false;
    QTest::newRow("R typed into the tonic box") << "tonic box" << false;
    QTest::newRow("R while another window is active") << "inactive" << false;
    QTest::newRow("R while idle") << "idle" << false;
    QTest::newRow("R without playing the question") << "option off" << false;
}

void EarModeTest::replayKeyPlaysTheQuestionAgain()
{
    QFETCH(QString, situation);
    QFETCH(bool, replays);
    QVERIFY(QTest::qWaitForWindowActive(Form1));
    Form3->CheckBox7->setChecked(true);
    Form3->CheckBox6->setChecked(situation == "key sounds");
    Form3->CheckBox8->setChecked(situation == "by ear");
    StartWith(0, 4, true, Tonic::Fixed);   // the tonic box open to typing
    Form1->Button1->setFocus();   // where the click on Start leaves it
    clock().Advance(2000);
    if (situation == "idle")
        Form1->Button1->click();
    if (situation == "option off")
        Form3->CheckBox7->setChecked(false);
    SoundTimeline sounds(desktop(), clock());

    if (situation == "К") {
        SendKeyClick(QApplication::focusWidget(), 0x041A, "к");
    } else if (situation == "keypad") {
        Form1->Button5->setFocus();
        TypeR();
    } else if (situation == "Ctrl+R") {
        TypeR(Qt::ControlModifier);
    } else if (situation == "tonic box") {
        Form1->ComboBox1->setFocus();
        TypeR();
        QVERIFY(Form1->ComboBox1->currentText().contains('r'));   // the letter went where it was typed
    } else if (situation == "inactive") {
        Form2->show();
        QVERIFY(QTest::qWaitForWindowActive(Form2));
        SendKeyClick(Form1->Button1, Qt::Key_R, "r");
        Form2->hide();
    } else {
        TypeR();
    }

    QCOMPARE(sounds.Until(3000), replays ? QuestionAt(0, 0, 4) : QStringList());
    QCOMPARE(Form1->CorrectCount + Form1->WrongCount, 0);
}

// The desktop keeps the phrase's timing on the audio's own clock: it gets the
// whole phrase at once, not a sound at a time.
void EarModeTest::questionReachesTheDesktopAsOnePhrase()
{
    Form3->CheckBox7->setChecked(true);
    Form3->RadioGroup4->SetItemIndex(1);
    StartWith(0, 4, true);

    QCOMPARE(desktop().phrases.size(), 1);
    QStringList phrase;
    for (const TimedSound& sound : desktop().phrases.first())
        phrase << QString("%1 %2").arg(sound.atMs).arg(QFileInfo(sound.file).fileName());
    QCOMPARE(phrase,
             QStringList({"0 " + CadenceInC[0], "600 " + CadenceInC[1], "1200 " + CadenceInC[2],
                          "1800 " + CadenceInC[3], "2500 e1.wav"}));
}

void EarModeTest::stopSilencesThePendingNote_data()
{
    QTest::addColumn<QString>("stop");
    QTest::newRow("Stop") << "Stop";
    QTest::newRow("the time limit") << "time limit";
    QTest::newRow("another tonic notation in the settings") << "settings";
}

// Stopped while the second note of a question waits, the session plays nothing more.
void EarModeTest::stopSilencesThePendingNote()
{
    QFETCH(QString, stop);
    Form3->CheckBox7->setChecked(true);
    Form3->CheckBox2->setChecked(true);
    Form3->Edit1->setText("1");
    SoundTimeline sounds(desktop(), clock());
    StartWith(0, 4, true);

    // A question posed 500 ms before the limit, its second note due 200 ms after it.
    const qint64 posed = stop == "time limit" ? 59500 : 0;
    const qint64 stopped = stop == "time limit" ? 60000 : 300;
    if (stop == "time limit") {
        sounds.Until(posed);
        ScriptNextDraws(7, 7);
        Press(RightAnswer());
    }
    sounds.Until(stopped - 10);
    if (stop == "Stop")
        Form1->Button1->click();
    else if (stop == "settings")
        Form3->RadioGroup1->SetItemIndex(0);
    const QStringList heard = sounds.Until(stopped + 5000);

    QCOMPARE(Tag(Form1->Button1), 0);
    QStringList expected = {"0 c1.wav"};
    if (stop == "time limit")
        expected = QuestionAt(0, 0, 4) + QStringList{"59500 g1.wav"};
    QCOMPARE(heard, expected);
}

// Switched off in the settings while the question's second note waits, the
// playing stops there; the session goes on.
void EarModeTest::turningThePlayingOffSilencesThePendingNote()
{
    Form3->CheckBox7->setChecked(true);
    SoundTimeline sounds(desktop(), clock());
    StartWith(0, 4, true);
    sounds.Until(290);

    Form3->CheckBox7->setChecked(false);

    QCOMPARE(sounds.Until(3000), QStringList{"0 c1.wav"});
    QCOMPARE(Tag(Form1->Button1), 1);
}

void EarModeTest::closingTheWindowSilencesThePendingNote()
{
    Form3->CheckBox7->setChecked(true);
    SoundTimeline sounds(desktop(), clock());
    StartWith(0, 4, true);
    sounds.Until(300);

    Form1->close();

    QCOMPARE(sounds.Until(3000), QStringList{"0 c1.wav"});
}

void EarModeTest::trayHidesSilentlyAndTheQuestionPlaysOnReturn_data()
{
    QTest::addColumn<QString>("hide");
    QTest::addColumn<QString>("back");
    QTest::addColumn<bool>("notificationArea");
    QTest::addColumn<QStringList>("expected");
    // Hidden at 300 ms, back at 2000 ms (the reminder: at 60 s).
    const QStringList first = {"0 c1.wav"};
    QTest::newRow("tray icon click") << "N4"
                                     << "click" << true << first + QuestionAt(2000, 0, 4);
    QTest::newRow("Развернуть") << "N4"
                                << "N5" << true << first + QuestionAt(2000, 0, 4);
    QTest::newRow("the reminder") << "N4"
                                  << "reminder" << true << first + QuestionAt(60000, 0, 4);
    QTest::newRow("the reminder with its signal")
        << "N4"
        << "reminder signal" << true << first + QStringList{"60000 Sound.wav"} + QuestionAt(60700, 0, 4);
    QTest::newRow("no notification area: minimised, restored") << "N4"
                                                               << "N5" << false << first + QuestionAt(2000, 0, 4);
    // The right answer at 300 ms poses degree 5 over G (D) and hides the window.
    QTest::newRow("hidden after a right answer") << "right answer"
                                                 << "N5" << true << first + QuestionAt(2000, 7, 2);
    QTest::newRow("hidden after a right answer, key sounds on")
        << "right answer, key sounds"
        << "click" << true << first + QStringList{"300 e1.wav"} + QuestionAt(2000, 7, 2);
}

void EarModeTest::trayHidesSilentlyAndTheQuestionPlaysOnReturn()
{
    QFETCH(QString, hide);
    QFETCH(QString, back);
    QFETCH(bool, notificationArea);
    QFETCH(QStringList, expected);
    desktop().notificationArea = notificationArea;
    Form3->CheckBox7->setChecked(true);
    Form3->CheckBox5->setChecked(hide.startsWith("right answer"));
    Form3->CheckBox6->setChecked(hide.endsWith("key sounds"));
    Form3->CheckBox3->setChecked(back.startsWith("reminder"));
    Form3->CheckBox4->setChecked(back == "reminder signal");
    SoundTimeline sounds(desktop(), clock());
    StartWith(0, 4, true);
    sounds.Until(300);

    if (hide == "N4") {
        Form1->N4->trigger();
    } else {
        ScriptNextDraws(7, 7);
        Press(RightAnswer());
    }
    QVERIFY(!IsShowing(*Form1));
    const qint64 backAt = back.startsWith("reminder") ? 60000 : 2000;
    QCOMPARE(sounds.Until(backAt - 10), Before(expected, backAt));
    sounds.Until(back.startsWith("reminder") ? backAt - 10 : backAt);

    if (back == "click")
        emit Form1->TrayIcon1->Click();
    else if (back == "N5")
        Form1->N5->trigger();
    const QStringList heard = sounds.Until(backAt + 5000);

    QVERIFY(IsShowing(*Form1));
    QCOMPARE(heard, expected);
}

void EarModeTest::byEarOnlyHidesTheAskedItem_data()
{
    QTest::addColumn<bool>("noteMode");
    QTest::addColumn<QString>("nextItem");
    // The second question, over G, asks degree 5 or the note G.
    QTest::newRow("notes by degree") << true << "5";
    QTest::newRow("degrees by note") << false << "G";
}

// The question is hidden, and judged, counted and marked as ever.
void EarModeTest::byEarOnlyHidesTheAskedItem()
{
    QFETCH(bool, noteMode);
    QFETCH(QString, nextItem);
    Form3->CheckBox7->setChecked(true);
    Form3->CheckBox8->setChecked(true);
    StartWith(0, 4, noteMode);

    QCOMPARE(Form1->Label10->text(), QString("?"));
    QCOMPARE(Form1->Label7->text(), QString("C : ? = ?"));

    Press((RightAnswer() + 1) % PitchClassCount);
    QCOMPARE(Form1->WrongCount, 1);
    QVERIFY(Form1->Image1->isVisible());
    QCOMPARE(Form1->Label7->text(), QString("C : ? = ?"));

    ScriptNextDraws(7, 7);
    Press(RightAnswer());
    QCOMPARE(Form1->CorrectCount, 1);
    QCOMPARE(Form1->Label7->text(), QString("G : ? = ?"));

    // Shown, the item is the one the question really asks.
    Form3->CheckBox8->setChecked(false);
    QCOMPARE(Form1->Label10->text(), nextItem);
    QCOMPARE(Form1->Label7->text(), "G : " + nextItem + " = ?");
    QCOMPARE(RightAnswerForQuestionLine(Form1->Label7->text(), noteMode), RightAnswer());
}

void EarModeTest::byEarOnlySwitchShowsAndHidesAtOnce()
{
    Form3->CheckBox7->setChecked(true);
    StartWith(0, 4, true);
    QCOMPARE(Form1->Label7->text(), QString("C : 3 = ?"));

    Form3->CheckBox8->setChecked(true);
    QCOMPARE(Form1->Label10->text(), QString("?"));
    QCOMPARE(Form1->Label7->text(), QString("C : ? = ?"));

    Form3->CheckBox8->setChecked(false);
    QCOMPARE(Form1->Label10->text(), QString("3"));
    QCOMPARE(Form1->Label7->text(), QString("C : 3 = ?"));

    // Turning the playing off clears "only by ear", and the item shows.
    Form3->CheckBox8->setChecked(true);
    Form3->CheckBox7->setChecked(false);
    QCOMPARE(Form1->Label7->text(), QString("C : 3 = ?"));

    // The line keeps the tonic the question was posed over while the tonic box is edited.
    Form3->CheckBox7->setChecked(true);
    Form1->ComboBox1->SetItemIndex(5);
    Form3->CheckBox8->setChecked(true);
    QCOMPARE(Form1->Label7->text(), QString("C : ? = ?"));
}

void EarModeTest::byEarOnlyLeavesTheIdleWindowBlank()
{
    Form3->CheckBox7->setChecked(true);
    Form3->CheckBox8->setChecked(true);
    QCOMPARE(Form1->Label7->text(), QString("_____"));
    QCOMPARE(Form1->Label10->text(), QString("_"));

    StartWith(0, 4, true);
    Form1->Button1->click();
    QCOMPARE(Form1->Label7->text(), QString("_____"));
    Form3->CheckBox8->setChecked(false);
    QCOMPARE(Form1->Label7->text(), QString("_____"));
    QCOMPARE(Form1->Label10->text(), QString("_"));
}

// Every tonic and every degree: the note at the degree's own distance above the tonic.
void EarModeTest::questionNoteLiesAboveTheTonicWithinTheOctave()
{
    Form3->CheckBox7->setChecked(true);
    Form3->RadioGroup2->SetItemIndex(0);   // every degree may be asked first
    for (int tonic = 0; tonic < PitchClassCount; ++tonic) {
        for (int degree = 0; degree < PitchClassCount; ++degree) {
            SoundTimeline sounds(desktop(), clock());
            StartWith(tonic, degree, true);
            const QStringList expected
                = {QString("0 %1").arg(NoteFileNames[tonic]), QString("700 %1").arg(FileOf(60 + tonic + degree))};
            QCOMPARE(sounds.Until(1000), expected);
            Form1->Button1->click();
        }
    }
}

void EarModeTest::threeOctavesDrawTheQuestionsOctave_data()
{
    QTest::addColumn<int>("draw");
    QTest::addColumn<QString>("note");
    // Degree 6 over E♭: C, an octave below, at or above, or an octave above the tonic's octave.
    QTest::newRow("below") << 0 << "c1.wav";
    QTest::newRow("the tonic's octave") << 1 << "note72.wav";
    QTest::newRow("above") << 2 << "note84.wav";
}

// The octave is drawn with the question and kept by its replay.
void EarModeTest::threeOctavesDrawTheQuestionsOctave()
{
    QFETCH(int, draw);
    QFETCH(QString, note);
    QVERIFY(QTest::qWaitForWindowActive(Form1));
    Form3->CheckBox7->setChecked(true);
    Form3->RadioGroup5->SetItemIndex(1);
    SoundTimeline sounds(desktop(), clock());
    Form1->RadioGroup2->SetItemIndex(1);
    Form1->RadioGroup1->SetItemIndex(1);
    ScriptNextDraws(3, 9);
    desktop().ScriptDraws({draw});
    Form1->Button1->click();
    sounds.Until(2000);
    Form1->Button1->setFocus();
    TypeR();
    QCOMPARE(sounds.Until(4000), QStringList({"0 d_1.wav", "700 " + note, "2000 d_1.wav", "2700 " + note}));
}

void EarModeTest::cadenceComesBeforeTheQuestion_data()
{
    QTest::addColumn<int>("prelude");
    QTest::addColumn<bool>("keySounds");
    QTest::addColumn<QStringList>("expected");
    // Degree 3 over C asked at 0, E answered at 3000 ms, degree 5 over G (D5)
    // posed; R at 7000 ms plays it again as it was played.
    const QStringList inG
        = {"chord-43-55-59-62.wav", "chord-48-55-60-64.wav", "chord-50-54-57-62.wav", "chord-43-55-59-62.wav"};
    auto cadence = [](qint64 at, const QStringList& chords, const QString& note) {
        return QStringList{QString("%1 %2").arg(at).arg(chords[0]), QString("%1 %2").arg(at + 600).arg(chords[1]),
                           QString("%1 %2").arg(at + 1200).arg(chords[2]),
                           QString("%1 %2").arg(at + 1800).arg(chords[3]), QString("%1 %2").arg(at + 2500).arg(note)};
    };
    QTest::newRow("тоника") << 0 << false << QuestionAt(0, 0, 4) + QuestionAt(3000, 7, 2) + QuestionAt(7000, 7, 2);
    QTest::newRow("каденция") << 1 << false
                              << cadence(0, CadenceInC, "e1.wav") + cadence(3000, inG, "note74.wav")
            + cadence(7000, inG, "note74.wav");
    QTest::newRow("каденция, key sounds on") << 1 << true
                                             << cadence(0, CadenceInC, "e1.wav") + QStringList{"3000 e1.wav"}
            + cadence(4000, inG, "note74.wav") + cadence(7000, inG, "note74.wav");
    // Before mastering: the cadence every time.
    QTest::newRow("каденция, пока не освоено")
        << 2 << false
        << cadence(0, CadenceInC, "e1.wav") + cadence(3000, inG, "note74.wav") + cadence(7000, inG, "note74.wav");
}

// The whole phrase, and R replays it as it was played.
void EarModeTest::cadenceComesBeforeTheQuestion()
{
    QFETCH(int, prelude);
    QFETCH(bool, keySounds);
    QFETCH(QStringList, expected);
    QVERIFY(QTest::qWaitForWindowActive(Form1));
    Form3->CheckBox7->setChecked(true);
    Form3->CheckBox6->setChecked(keySounds);
    Form3->RadioGroup4->SetItemIndex(prelude);
    SoundTimeline sounds(desktop(), clock());
    StartWith(0, 4, true);
    sounds.Until(3000);
    ScriptNextDraws(7, 7);
    Press(RightAnswer());
    sounds.Until(7000);
    Form1->Button1->setFocus();
    TypeR();
    QCOMPARE(sounds.Until(11000), expected);
}

// A scripted run of answers, right and wrong, crossing 16 of the last 20 both ways:
// which of the questions posed begin with the cadence ("c") or the tonic ("t").
void EarModeTest::cadenceFadesOnceMasteredAndComesBack()
{
    Form3->CheckBox7->setChecked(true);
    Form3->RadioGroup4->SetItemIndex(2);
    Form3->RadioGroup2->SetItemIndex(0);
    StartWith(0, 4, true, Tonic::Fixed);
    QString heard = FirstSoundKind(desktop(), 0);
    const QString answers = QString(16, 'r') + QString(4, 'r') + QString(5, 'w') + "rr";
    for (int k = 0; k < answers.size(); ++k) {
        clock().Advance(3000);
        const qsizetype before = desktop().sounds.size();
        if (answers[k] == 'r') {
            ScriptNextDraws(k % 2 ? 0 : 5, Form1->Question == 4 ? 7 : 4);
            Press(RightAnswer());
            heard += FirstSoundKind(desktop(), before);
        } else {
            Press((RightAnswer() + 1) % PitchClassCount);
            QCOMPARE(desktop().sounds.size(), before);   // a miss poses nothing
        }
    }
    // The first question and those after the first 15 right answers: the cadence;
    // then four with the tonic and the fifth with the cadence; after five misses,
    // 15 of the last 20: the cadence before every question again.
    QCOMPARE(heard, QString(16, 'c') + "tttt" + "c" + "cc");
    QCOMPARE(Form1->CorrectCount, 22);
    QCOMPARE(Form1->WrongCount, 5);

    // Mastered again, then a new session: the learner is not started over.
    for (int k = 0; k < 16; ++k) {
        clock().Advance(3000);
        ScriptNextDraws(k % 2 ? 0 : 5, Form1->Question == 4 ? 7 : 4);
        Press(RightAnswer());
    }
    Form1->Button1->click();
    clock().Advance(3000);
    const qsizetype before = desktop().sounds.size();
    StartWith(0, 4, true, Tonic::Fixed);
    QCOMPARE(FirstSoundKind(desktop(), before), "t");
}

// Mastered over E, the cadence is back for the first question over B♭ and in
// another mode, and E major is still mastered in between.
void EarModeTest::cadenceFadesInEachKeyAndMode()
{
    Form3->CheckBox7->setChecked(true);
    Form3->RadioGroup4->SetItemIndex(2);
    StartWith(4, 7, true, Tonic::Fixed);
    QString heard = FirstSoundKind(desktop(), 0);
    auto answerRight = [&] {
        clock().Advance(3000);
        const qsizetype before = desktop().sounds.size();
        ScriptNextDraws(heard.size() % 2 ? 0 : 5, Form1->Question == 7 ? 2 : 7);
        Press(RightAnswer());
        heard += FirstSoundKind(desktop(), before);
        return before;
    };
    for (int k = 0; k < 16; ++k)
        answerRight();
    Form1->ComboBox1->SetItemIndex(10);
    answerRight();
    Form1->ComboBox1->SetItemIndex(4);
    answerRight();
    Form3->ComboBox2->SetItemIndex(int(ScaleMode::NaturalMinor));
    const qsizetype minor = answerRight();
    QCOMPARE(heard, QString(16, 'c') + "t" + "c" + "t" + "c");
    // E minor's i: E3 | G3 B3 E4.
    QCOMPARE(QFileInfo(desktop().sounds[minor]).fileName(), "chord-52-55-59-64.wav");
}

void EarModeTest::missResolvesToTheNearestTonic_data()
{
    QTest::addColumn<int>("degree");
    QTest::addColumn<QList<int>>("notes");
    // Over E♭4 (63), every degree in the octave above it.
    QTest::newRow("1") << 0 << QList<int>{63};
    QTest::newRow("2b") << 1 << QList<int>{64, 63};
    QTest::newRow("2") << 2 << QList<int>{65, 63};
    QTest::newRow("3b") << 3 << QList<int>{66, 65, 63};
    QTest::newRow("3") << 4 << QList<int>{67, 65, 63};
    QTest::newRow("4") << 5 << QList<int>{68, 67, 65, 63};
    QTest::newRow("4#") << 6 << QList<int>{69, 70, 72, 74, 75};
    QTest::newRow("5") << 7 << QList<int>{70, 72, 74, 75};
    QTest::newRow("5#") << 8 << QList<int>{71, 70, 72, 74, 75};
    QTest::newRow("6") << 9 << QList<int>{72, 74, 75};
    QTest::newRow("6#") << 10 << QList<int>{73, 72, 74, 75};
    QTest::newRow("7") << 11 << QList<int>{74, 75};
}

// After a miss at a played question: its note, then a step every 350 ms; the
// mark shows and the clock runs as ever.
void EarModeTest::missResolvesToTheNearestTonic()
{
    QFETCH(int, degree);
    QFETCH(QList<int>, notes);
    Form3->CheckBox7->setChecked(true);
    Form3->CheckBox11->setChecked(true);
    Form3->RadioGroup2->SetItemIndex(0);
    for (const bool keySounds : {false, true}) {
        Form3->CheckBox6->setChecked(keySounds);
        StartWith(3, degree, true);
        clock().Advance(2000);
        SoundTimeline sounds(desktop(), clock());
        const int wrong = (RightAnswer() + 1) % PitchClassCount;
        Press(wrong);
        QVERIFY(Form1->Image1->isVisible());
        QStringList expected;
        if (keySounds)
            expected << "0 " + NoteFileNames[wrong];
        for (int k = 0; k < notes.size(); ++k)
            expected << QString("%1 %2").arg((keySounds ? 700 : 0) + 350 * k).arg(FileOf(notes[k]));
        QCOMPARE(sounds.Until(5000), expected);
        QCOMPARE(Form1->WrongCount, 1);
        Form1->Button1->click();
    }
}

void EarModeTest::theModesCadenceAndResolution_data()
{
    QTest::addColumn<ScaleMode>("mode");
    QTest::addColumn<int>("degree");
    QTest::addColumn<QStringList>("cadence");
    QTest::addColumn<QStringList>("resolution");
    // Over C, worked out at the keyboard.
    QTest::newRow("гармонический минор, 6 leans to 6b") << ScaleMode::HarmonicMinor << 9
                                                        << QStringList{"chord-48-55-60-63.wav", "chord-41-56-60-65.wav",
                                                                       "chord-43-55-59-62.wav", "chord-48-55-60-63.wav"}
                                                        << QStringList{"a1.wav", "g_1.wav", "b1.wav", "note72.wav"};
    QTest::newRow("фригийский, 2 leans to 2b")
        << ScaleMode::Phrygian << 2
        << QStringList{"chord-48-55-60-63.wav", "chord-49-56-61-65.wav", "chord-48-55-60-63.wav"}
        << QStringList{"d1.wav", "c_1.wav", "c1.wav"};
    QTest::newRow("мажор, as ever") << ScaleMode::Major << 11 << CadenceInC << QStringList{"b1.wav", "note72.wav"};
}

// "Лад" read from the next question: the mode's chords, 600 ms apart, the
// note 700 ms after the last; after a miss, the walk along the mode's scale.
void EarModeTest::theModesCadenceAndResolution()
{
    QFETCH(ScaleMode, mode);
    QFETCH(int, degree);
    QFETCH(QStringList, cadence);
    QFETCH(QStringList, resolution);
    Form3->CheckBox7->setChecked(true);
    Form3->CheckBox11->setChecked(true);
    Form3->RadioGroup4->SetItemIndex(1);
    Form3->ComboBox2->SetItemIndex(int(mode));
    SoundTimeline sounds(desktop(), clock());
    StartWith(0, degree, true, Tonic::Fixed);
    QStringList expected;
    for (int k = 0; k < cadence.size(); ++k)
        expected << QString("%1 %2").arg(600 * k).arg(cadence[k]);
    const int noteAt = 600 * int(cadence.size() - 1) + 700;
    expected << QString("%1 %2").arg(noteAt).arg(FileOf(60 + degree));
    QCOMPARE(sounds.Until(5000), expected);

    Press((RightAnswer() + 1) % PitchClassCount);
    for (int k = 0; k < resolution.size(); ++k)
        expected << QString("%1 %2").arg(5000 + 350 * k).arg(resolution[k]);
    QCOMPARE(sounds.Until(8000), expected);
}

void EarModeTest::nextAnswerCutsTheResolutionOff()
{
    Form3->CheckBox7->setChecked(true);
    Form3->CheckBox11->setChecked(true);
    StartWith(0, 9, true);   // degree 6 over C: A4, then B4 and C5
    clock().Advance(2000);
    SoundTimeline sounds(desktop(), clock());
    Press(0);
    sounds.Until(400);   // the next miss, before C5
    Press(1);
    const QStringList expected = {"0 a1.wav", "350 b1.wav", "400 a1.wav", "750 b1.wav", "1100 note72.wav"};
    QCOMPARE(sounds.Until(3000), expected);

    // Off, a miss plays nothing.
    Form3->CheckBox11->setChecked(false);
    Press(2);
    QCOMPARE(sounds.Until(6000), expected);
}

void EarModeTest::degreeButtonsSoundInTheKey_data()
{
    QTest::addColumn<bool>("noteMode");
    QTest::addColumn<bool>("played");
    QTest::addColumn<int>("octaveDraw");
    QTest::addColumn<QString>("sound");
    // E♭ asked, the button of degree 6 (or of the note A) pressed, a miss.
    QTest::newRow("degree 6 over E♭ is C, above the tonic") << false << true << 1 << "note72.wav";
    QTest::newRow("in the question's octave below") << false << true << 0 << "c1.wav";
    QTest::newRow("in the question's octave above") << false << true << 2 << "note84.wav";
    QTest::newRow("the question not played: the button's file") << false << false << 1 << "a1.wav";
    QTest::newRow("note mode: the button's file") << true << true << 1 << "a1.wav";
}

void EarModeTest::degreeButtonsSoundInTheKey()
{
    QFETCH(bool, noteMode);
    QFETCH(bool, played);
    QFETCH(int, octaveDraw);
    QFETCH(QString, sound);
    Form3->CheckBox6->setChecked(true);
    Form3->CheckBox7->setChecked(true);
    Form3->RadioGroup5->SetItemIndex(1);
    Form1->RadioGroup2->SetItemIndex(noteMode ? 1 : 0);
    Form1->RadioGroup1->SetItemIndex(1);
    ScriptNextDraws(3, 2);   // D over E♭, or degree 2 over E♭
    desktop().ScriptDraws({octaveDraw});
    Form1->Button1->click();
    Form3->CheckBox7->setChecked(played);
    clock().Advance(2000);
    const qsizetype before = desktop().sounds.size();

    Press(9);

    QCOMPARE(desktop().sounds.size(), before + 1);
    QCOMPARE(QFileInfo(desktop().sounds.last()).fileName(), sound);
}

QTEST_MAIN(EarModeTest)
#include "tst_earmode.moc"
