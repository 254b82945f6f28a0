// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/SoundPhrase.h"

#include <QString>
#include <QStringList>
#include <QtPlugin>

// Plays WAV files one at a time; a new sound cuts off the one still playing and a
// file that cannot be played gives the desktop's alert sound. The audio libraries
// behind it would add to every start-up, so it lives in a module loaded later.
class SoundOutput {
public:
    virtual ~SoundOutput() = default;

    // Gets the files and the way to the audio server ready without holding up the
    // caller; a sound played meanwhile does not wait for the files it did not ask for.
    virtual void Prepare(const QStringList& paths) = 0;

    // Plays the file now. Sounds of a phrase still to come keep their times.
    virtual void Play(const QString& path) = 0;

    // Plays the phrase's sounds at their times, on the audio's own clock, in
    // place of any sounds still to come; an empty phrase only forgets those.
    virtual void PlayPhrase(const SoundPhrase& phrase) = 0;

    // Keeps the way to the speaker open for `ms` from now, so that a sound asked
    // for meanwhile plays at once, however long since the last one; 0 lets it
    // close once the sounds are over.
    virtual void KeepReady(int ms) = 0;
};

#define SoundOutput_iid "org.example.Ladovik.SoundOutput/4.0"
Q_DECLARE_INTERFACE(SoundOutput, SoundOutput_iid)
