#pragma once

#include "platform/SoundOutput.h"

#include <QHash>
#include <QObject>

class QSoundEffect;

// The sound module: Qt Multimedia's sound effects, each file decoded once and
// kept, so that a repeated note starts at once.
class QtSoundOutput : public QObject, public SoundOutput {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID SoundOutput_iid)
    Q_INTERFACES(SoundOutput)

public:
    void Play(const QString& path) override;

private:
    QSoundEffect* EffectFor(const QString& path);

    QHash<QString, QSoundEffect*> effects_;
    QSoundEffect* playing_ = nullptr;
};
