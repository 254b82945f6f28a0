// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drill/EarRules.h"
#include "drill/QuestionNotes.h"

#include <QList>
#include <QString>

class QPushButton;

// Where the drill's sounds lie beside the program: a keypad button's note in
// Sounds/, the ear mode's other notes and its chords in EarSounds/.
QString KeypadSoundFile(const QPushButton& button);

// The files of a phrase: a single note of the keypad's octave is its
// button's, anything else the ear mode's.
QList<QuestionNotes::Sound> PhraseSoundFiles(const Phrase& phrase, const QList<QPushButton*>& keypad);
