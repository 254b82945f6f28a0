// SPDX-License-Identifier: GPL-3.0-or-later
#include "NoteFiles.h"

#include <QCoreApplication>

// Holds the expected note file names, indexed by answer number, from which NotePath builds a path
// beside the executable; the answer must be 0 to 11.
const QStringList NoteFileNames = {"c1.wav",  "c_1.wav", "d1.wav",  "d_1.wav", "e1.wav",  "f1.wav",
                                   "f_1.wav", "g1.wav",  "g_1.wav", "a1.wav",  "a_1.wav", "b1.wav"};

QString NotePath(int answer)
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/Sounds/") + NoteFileNames.at(answer);
}
