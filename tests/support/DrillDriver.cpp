// SPDX-License-Identifier: GPL-3.0-or-later
#include "DrillDriver.h"

#include "FakeDesktop.h"
#include "dialogs/Settings.h"
#include "drill/Gp.h"
#include "platform/Timer.h"
#include "tables/NameTables.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>

// Acts on the drill window through the global forms and works out the expected answers from the
// naming tables. A question line is split into words, the words become note or degree numbers, and
// RightAnswerTo turns those into a keypad number; an unknown name travels through as -1. Ticks are
// emitted straight from the form's timer, and scripted draws go to the installed FakeDesktop,
// which must be in place first.
void Tick(int count)
{
    for (int i = 0; i < count; ++i) {
        emit Form1->Timer1->Tick();
        // What the tick left for after it, such as an error box, as the event loop would.
        QCoreApplication::sendPostedEvents();
    }
}

// The last draws are set one step above the new ones, wrapping at the top, so neither can count as
// a repeat. The script is appended to, so draws still left in it come out first.
void ScriptNextDraws(int tonic, int question)
{
    Form1->LastTonicDraw = (tonic + 1) % PitchClassCount;
    Form1->LastQuestionDraw = (question + 1) % PitchClassCount;
    InstalledFakeDesktop().ScriptDraws({tonic, question});
}

namespace {

int NoteIndexOfName(const QString& name)
{
    for (const QStringList* list : {&SharpNames, &FlatNames, &BothNames})
        if (list->contains(name))
            return list->indexOf(name);
    return -1;
}

int DegreeIndexOfName(const QString& name)
{
    if (name == "2b")
        return 1;
    if (name == "7b")
        return 10;
    return DegreeNames.indexOf(name);
}

}   // namespace

// The degree drill reads the degree of the note over the tonic straight from the table. The note
// drill searches the same table backwards for the note that has the asked degree.
int RightAnswerTo(int tonic, int question, bool noteMode)
{
    if (tonic < 0 || question < 0)
        return -1;
    if (!noteMode)
        return DegreeNames.indexOf(DegreeOfNote[question][tonic]);
    for (int note = 0; note < PitchClassCount; ++note)
        if (DegreeOfNote[note][tonic] == DegreeNames[question])
            return note;
    return -1;
}

int RightAnswerForQuestionLine(const QString& line, bool noteMode)
{
    // "C : 7b = ?" splits into five parts; in the note drill this is tonic 0 and degree 10, so
    // button 10.
    const QStringList parts = line.split(' ');
    if (parts.size() != 5 || parts[1] != ":" || parts[3] != "=" || parts[4] != "?")
        return -1;
    const int question = noteMode ? DegreeIndexOfName(parts[2]) : NoteIndexOfName(parts[2]);
    return RightAnswerTo(NoteIndexOfName(parts[0]), question, noteMode);
}

int RightAnswerToShownQuestion()
{
    return RightAnswerForQuestionLine(Form1->Label7->text(), Form1->AskNote);
}

void PoseOverC(bool noteMode, int question)
{
    Form3->CheckBox6->setChecked(true);
    Form1->RadioGroup2->SetItemIndex(noteMode ? 1 : 0);
    Form1->ComboBox1->SetItemIndex(0);
    Form1->Button1->click();
    // Set after the click on Start, so that this question stands whatever the start has chosen.
    Form1->Question = question;
    // click() does not move the focus as a real mouse click would.
    Form1->Button1->setFocus();
}

void SendKeyClick(QWidget* target, int key, const QString& text, Qt::KeyboardModifiers modifiers, quint32 scanCode,
                  bool autoRepeat)
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers, scanCode, 0, 0, text, autoRepeat);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, scanCode, 0, 0, text, autoRepeat);
    QApplication::sendEvent(target, &release);
}

// The answer must be a valid keypad index; the -1 of an unreadable question must not get here.
void Press(int answer)
{
    QTest::mouseClick(Form1->Keypad().at(answer), Qt::LeftButton);
}
