// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui_Gp.h"

#include "drill/DrillEvents.h"
#include "drill/DrillSession.h"
#include "drill/QuestionNotes.h"

#include <QMainWindow>
#include <QString>

#include <optional>

class AnswerInputs;
class DrillOptions;
class ReaderAnnouncer;
class Timer;
class TrayIcon;

// The drill window, the program's main window. It shows the session it owns,
// plays it and takes its answers; the options are read live, at the moment
// they matter, from whoever keeps them. It tells its listeners of every
// session's start and end, of every judged answer and of what it asks of the
// other windows; nothing in it knows who listens.
class TForm1 : public QMainWindow, public Ui::TForm1 {
    Q_OBJECT

public:
    explicit TForm1(QWidget* owner);
    ~TForm1() override;

    Timer* Timer1;   // the session clock
    Timer* Timer2;   // takes the wrong-answer mark away
    TrayIcon* TrayIcon1;
    QuestionNotes* QuestionNotes1;   // the question played by ear

    DrillSession Session;
    // The session's state under the names the drill has always used.
    int& Question = Session.Question;
    int& Minutes = Session.Minutes;
    qint64& Seconds = Session.Seconds;
    qint64& ReminderSeconds = Session.ReminderSeconds;
    int& CorrectCount = Session.CorrectCount;
    int& WrongCount = Session.WrongCount;
    QString& ClockText = Session.ClockText;
    int& LastTonicDraw = Session.LastTonicDraw;
    int& LastQuestionDraw = Session.LastQuestionDraw;
    ReviewQueue& Review = Session.Review;
    bool AskNote = true;

    // Where the options are read from; set once, before the window is used.
    void ReadOptionsFrom(const DrillOptions& options) { options_ = &options; }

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

    // Clicks a keypad button as the mouse does, for another input; a sung
    // note says how far off its pitch it was.
    void ClickKeypadButton(QPushButton* button, AnswerInput input, std::optional<double> cents = std::nullopt);
    // "Ответ голосом" or its rules changed: the indicator and the microphone follow.
    void SingingChanged();
    // Clicks Button1 for the clock's time limit or the settings dialog, which
    // end a session in their own ways.
    void ClickButton1For(SessionEnd reason);
    DrillMode Mode() const;

    // Shows the asked item of the session's question, or "?" while it is asked
    // only by ear; an idle window keeps its blanks.
    void ShowAskedItem();
    // Another notation of the tonic names ends the drill, running or not, and
    // starts the tonic box over at C.
    void TonicNotationChanged(NoteNotation notation);
    // The tonic box's items in a notation, starting over at C.
    void FillTonicBox(NoteNotation notation);

    // Marks the window while the journal is not being kept, with the cause
    // for the tooltip and the screen reader; an empty cause takes the mark away.
    void ShowJournalTrouble(const QString& cause);

    bool CheckDegreeAnswer(int answer);
    bool CheckNoteAnswer(int answer);

    QList<QPushButton*> Keypad() const;

signals:
    void SessionStarted(long long atMs);
    void AnswerJudged(const JudgedAnswer& answer);
    void SessionEnded(SessionEnd how, long long atMs);
    // The stop routine's figures for the statistics window, and whether it is to be shown.
    void SessionStatistics(const QString& clockText, const SessionFigures& figures, bool show);
    void SettingsRequested();
    void AboutRequested();
    // The tonic kind, the drill or the tonic changed: options that are remembered.
    void OptionChanged();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    const DrillOptions& Options() const { return *options_; }
    void StartSession();
    void StopSession();
    void SetKeypadEnabled(bool enabled);
    void SetModeControlsEnabled(bool enabled);
    DrillChoice ChoiceNow(DrillMode mode) const;
    void ShowPosed(const PosedQuestion& posed);
    bool CheckAnswer(DrillMode mode, int answer);
    void AnnounceEnd(SessionEnd how);
    void ShowQuestion(const QString& item);
    void ShowQuestionLine();
    void PlayQuestion(int startMs);
    void PlayResolution(int startMs);
    int QuestionNoteHeard() const;
    QString KeySoundPath(const QPushButton& button) const;
    QList<QuestionNotes::Sound> SoundsOf(const Phrase& phrase) const;
    bool SessionRunning() const;
    const QStringList& NoteNamesForQuestion() const;
    void BringToFront();
    void NameKeypad();
    void NameTonicItems();
    QString SpokenQuestionNow() const;
    void RefuseAnswerWithoutTonic();

    const DrillOptions* options_ = nullptr;
    AnswerInput answerInput_ = AnswerInput::Click;   // of the click being handled
    std::optional<double> answerCents_;   // of the sung note being handled
    AnswerInputs* inputs_ = nullptr;
    QString questionTonic_;   // the question posed, as its line names it
    QString questionItem_;
    SessionEnd endReason_ = SessionEnd::Stop;   // of the click of Button1 being handled
    bool announcedStart_ = false;   // the settings dialog stops idle drills too
    ReaderAnnouncer* reader_ = nullptr;   // what a screen reader says
    bool questionPlayed_ = false;
};

extern TForm1* Form1;
