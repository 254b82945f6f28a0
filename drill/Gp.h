// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui_Gp.h"

#include "drill/DrillEvents.h"
#include "drill/EarRules.h"
#include "drill/QuestionNotes.h"
#include "drill/ReviewQueue.h"

#include <QMainWindow>
#include <QString>

class ReaderAnnouncer;
class Timer;
class TrayIcon;

// The drill window, the program's main window. It owns the whole session state;
// the options are read live from the settings dialog at the moment they matter.
// It tells its listeners of every session's start and end and of every judged
// answer; nothing in it knows who listens.
class TForm1 : public QMainWindow, public Ui::TForm1 {
    Q_OBJECT

public:
    explicit TForm1(QWidget* owner);
    ~TForm1() override;

    Timer* Timer1;   // the session clock
    Timer* Timer2;   // takes the wrong-answer mark away
    TrayIcon* TrayIcon1;
    QuestionNotes* QuestionNotes1;   // the question played by ear

    // Session state.
    int Question = 0;
    int Minutes = 0;
    qint64 Seconds = 0;
    qint64 ReminderSeconds = 0;
    int CorrectCount = 0;
    int WrongCount = 0;
    QString ClockText;
    int LastTonicDraw = 0;
    int LastQuestionDraw = 0;
    bool AskNote = true;
    // The missed questions that come back, kept for the run (and in the
    // journal while it is kept).
    ReviewQueue Review;

    // Event handlers.
    void Timer1Timer();
    void Button1Click();
    void RadioGroup2Click();
    void RadioGroup1Click();
    void KeypadButtonClick(QPushButton* button);
    void Timer2Timer();
    void N2Click();
    void N3Click();
    void N4Click();
    void TrayIcon1Click();
    void N1Click();

    bool ReplayKeyPress();
    bool TimeKeyPress();

    // Clicks a keypad button as the mouse does, for another input.
    void ClickKeypadButton(QPushButton* button, AnswerInput input);
    // Clicks Button1 for the clock's time limit or the settings dialog, which
    // end a session in their own ways.
    void ClickButton1For(SessionEnd reason);
    DrillMode Mode() const;

    // Shows the asked item of the session's question, or "?" while it is asked
    // only by ear; an idle window keeps its blanks.
    void ShowAskedItem();

    bool CheckDegreeAnswer(int answer);
    bool CheckNoteAnswer(int answer);

    QList<QPushButton*> Keypad() const;

signals:
    void SessionStarted(long long atMs);
    void AnswerJudged(const JudgedAnswer& answer);
    void SessionEnded(SessionEnd how, long long atMs);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void StartSession();
    void StopSession();
    void SetKeypadEnabled(bool enabled);
    void SetModeControlsEnabled(bool enabled);
    void RecordDraw(const Draw& draw);
    AskedDegrees AskedNow() const;
    Draw FromReviewOr(const Draw& drawn, bool firstOfSession);
    void Pose(const Draw& question);
    bool CheckAnswer(DrillMode mode, int answer);
    void AnnounceEnd(SessionEnd how);
    void ShowQuestion(const QString& item);
    void ShowQuestionLine();
    void PoseQuestionSound();
    void PlayQuestion(int startMs);
    void PlayResolution(int startMs);
    int QuestionNoteHeard() const;
    QString KeySoundPath(const QPushButton& button) const;
    QList<QuestionNotes::Sound> SoundsOf(const Phrase& phrase) const;
    bool SessionRunning() const;
    const QStringList& NoteNamesForQuestion() const;
    void BringToFront();
    void NameKeypad();
    QString SpokenQuestionNow() const;
    void RefuseAnswerWithoutTonic();

    QString questionTonic_;   // the question posed, as its line names it
    QString questionItem_;
    long long posedAtMs_ = 0;
    AnswerInput answerInput_ = AnswerInput::Click;   // of the click being handled
    SessionEnd endReason_ = SessionEnd::Stop;   // of the click of Button1 being handled
    bool announcedStart_ = false;   // the settings dialog stops idle drills too
    bool firstTry_ = false;   // no answer to the question posed yet
    bool fromReview_ = false;   // the question posed came from the review queue
    ReaderAnnouncer* reader_ = nullptr;   // what a screen reader says
    // How the question posed sounds, chosen when it is posed, so that a replay
    // plays it as it was played.
    bool questionCadence_ = false;
    int questionOctave_ = 0;   // -1, 0 or 1 from the octave at or above the tonic
    bool questionPlayed_ = false;
    CadenceFading cadenceFading_;   // of the run's answers: a new session does not start the learner over
};

extern TForm1* Form1;
