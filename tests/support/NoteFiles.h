// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// The keypad's note files, C to B, as the program names them: a test's own list,
// to check the program's against.
extern const QStringList NoteFileNames;   // "c1.wav" … "b1.wav"

// Where the program plays the note of an answer (0 for C … 11 for B) from: its
// Sounds folder, beside it.
QString NotePath(int answer);
