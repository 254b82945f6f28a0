// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui_Gp.h"

#include "drill/QuestionNotes.h"

#include <QMainWindow>
#include <QString>

#include <functional>

class Timer;
class TrayIcon;

// The drill window, the program's main window. It owns the whole session state;
// the options are read live from the settings dialog at the moment they matter.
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

    // Shows the asked item of the session's question, or "?" while it is asked
    // only by ear; an idle window keeps its blanks.
    void ShowAskedItem();

    bool CheckDegreeAnswer(int answer);
    bool CheckNoteAnswer(int answer);

    QList<QPushButton*> Keypad() const;

private:
    void StartSession();
    void StopSession();
    void SetKeypadEnabled(bool enabled);
    void SetModeControlsEnabled(bool enabled);
    void DrawCandidates(int& tonic, int& question) const;
    static int Redraw();
    bool CheckAnswer(const std::function<bool(int tonic)>& judge, const std::function<QString()>& nextItem);
    void ShowQuestion(const QString& item);
    void ShowQuestionLine();
    void PlayQuestion(QuestionNotes::Start start);
    bool SessionRunning() const;
    const QStringList& NoteNamesForQuestion() const;
    void BringToFront();

    QString questionTonic_;   // the question posed, as its line names it
    QString questionItem_;
};

extern TForm1* Form1;
