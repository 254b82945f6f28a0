// SPDX-License-Identifier: GPL-3.0-or-later
#include "SoundFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QPushButton>

namespace {

// Builds the paths of sound files in folders beside the executable. A phrase's sound takes its
// keypad button's file name, held in a dynamic property, or else an ear-mode file chosen by its
// notes.
QString BesideProgram(const QString& folder, const QString& file)
{
    const QString separator = QDir::separator();
    return QCoreApplication::applicationDirPath() + separator + folder + separator + file;
}

}   // namespace

QString KeypadSoundFile(const QPushButton& button)
{
    return BesideProgram(QStringLiteral("Sounds"), button.property("SoundFile").toString());
}

QList<QuestionNotes::Sound> PhraseSoundFiles(const Phrase& phrase, const QList<QPushButton*>& keypad)
{
    QList<QuestionNotes::Sound> sounds;
    for (const PhraseSound& sound : phrase) {
        // front() needs every sound to hold a note. A chord's index is meaningless, and the size
        // test discards it.
        const int keypadIndex = sound.notes.front() - KeypadLowestNote;
        const bool onKeypad = sound.notes.size() == 1 && keypadIndex >= 0 && keypadIndex < keypad.size();
        sounds.append({sound.atMs,
                       onKeypad ? KeypadSoundFile(*keypad[keypadIndex])
                                : BesideProgram(QStringLiteral("EarSounds"), EarSoundFile(sound.notes))});
    }
    return sounds;
}
