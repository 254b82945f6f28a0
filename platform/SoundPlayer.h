#pragma once

#include <QPluginLoader>
#include <QString>

class SoundOutput;

// Loads the sound module the first time a sound is played. Without it, every
// sound is the desktop's alert sound.
class SoundPlayer {
public:
    explicit SoundPlayer(QString modulePath);
    void Play(const QString& path);

private:
    QPluginLoader module_;
    SoundOutput* output_ = nullptr;
    bool tried_ = false;
};

// Where the sound module lies: beside the executable.
QString DefaultSoundModulePath();
