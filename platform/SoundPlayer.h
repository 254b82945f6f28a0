#pragma once

#include <QHash>
#include <QObject>
#include <QString>

class QSoundEffect;

// Plays WAV files one at a time: a new sound cuts off the one still playing.
// Each file is decoded once and kept, so a repeated note starts at once.
class SoundPlayer : public QObject {
    Q_OBJECT

public:
    SoundPlayer();
    ~SoundPlayer() override;

    void Play(const QString& path);

private:
    QSoundEffect* EffectFor(const QString& path);

    QHash<QString, QSoundEffect*> effects_;
    QSoundEffect* playing_ = nullptr;
};
