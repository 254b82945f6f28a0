// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/SoundPhrase.h"

#include <QDeadlineTimer>
#include <QObject>
#include <QPluginLoader>
#include <QString>
#include <QStringList>

#include <future>

class SoundOutput;

// Plays through the sound module, loaded when the sounds are prepared or, at the
// latest, at the first sound. Without it, every sound is the desktop's alert sound.
class SoundPlayer {
public:
    explicit SoundPlayer(QString modulePath);
    ~SoundPlayer();

    // Loads the module on a thread of its own, then has it get the files ready.
    // Returns at once; a sound played meanwhile waits for the module's load only.
    void Prepare(const QStringList& paths);
    void Play(const QString& path);
    void PlayPhrase(const SoundPhrase& phrase);
    // Not worth waiting for the module: asked before it has loaded, it is passed
    // on once it has, for what is left of the time.
    void KeepReady(int ms);

private:
    SoundOutput* Output();

    const QString modulePath_;
    QPluginLoader module_;
    QObject home_;   // brings the loaded module back to the caller's thread
    std::future<void> loading_;
    SoundOutput* output_ = nullptr;
    bool tried_ = false;
    QDeadlineTimer readyUntil_{0};   // as asked before the module loaded
};

// Where the sound module lies: beside the executable.
QString DefaultSoundModulePath();
