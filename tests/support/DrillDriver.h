// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <Qt>

class QWidget;

// Drives the drill window as its timers and a user would.

// Ticks of the session clock, each through the timer's own handler binding,
// followed by the events it posted (error boxes open after the tick).
void Tick(int count = 1);

// Makes the next answer draw the given tonic and question candidates (they
// must differ from the last draws, which this sets accordingly).
void ScriptNextDraws(int tonic, int question);

// The answer number of the right keypad button, from the naming tables, for the
// question (a degree asked in the note drill, a note in the degree drill) over
// the tonic.
int RightAnswerTo(int tonic, int question, bool noteMode);

// The same, read off the question line ("<tonic> : <item> = ?") as a user reads it.
int RightAnswerForQuestionLine(const QString& line, bool noteMode);

// The same for the question the drill window shows, in its drill.
int RightAnswerToShownQuestion();

// A session over the tonic C with the key sounds on, asking `question`: over C,
// the right answer to question k is button k in both drills. The focus is where
// a mouse click on Start leaves it.
void PoseOverC(bool noteMode, int question);

// A key pressed and let go, sent to `target` as the window system sends it to
// the widget with the focus; what that widget leaves alone goes on to its window.
// `scanCode` is the key's place on the keyboard, 0 for a key made by a program.
void SendKeyClick(QWidget* target, int key, const QString& text, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                  quint32 scanCode = 0, bool autoRepeat = false);

// Presses a keypad button by a click.
void Press(int answer);
