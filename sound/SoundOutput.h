// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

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

    virtual void Play(const QString& path) = 0;
};

#define SoundOutput_iid "org.example.Ladovik.SoundOutput/2.0"
Q_DECLARE_INTERFACE(SoundOutput, SoundOutput_iid)
