#pragma once

#include <QString>
#include <QtPlugin>

// Plays WAV files one at a time; a new sound cuts off the one still playing and a
// file that cannot be played gives the desktop's alert sound. The multimedia
// libraries behind it are large, so it lives in a module loaded at the first sound.
class SoundOutput {
public:
    virtual ~SoundOutput() = default;
    virtual void Play(const QString& path) = 0;
};

#define SoundOutput_iid "org.example.Ladovik.SoundOutput/1.0"
Q_DECLARE_INTERFACE(SoundOutput, SoundOutput_iid)
