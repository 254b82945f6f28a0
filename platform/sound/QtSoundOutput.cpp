/*
 * Plays one sound at a time from a cache of effects keyed by absolute path. Play stops the current
 * effect, then fetches or creates the next through EffectFor.
 */
#include "QtSoundOutput.h"

#include <QApplication>
#include <QFileInfo>
#include <QSoundEffect>
#include <QUrl>

void QtSoundOutput::Play(const QString& path)
{
    if (playing_)
        playing_->stop();
    playing_ = nullptr;

    if (!QFileInfo(path).isFile()) {
        QApplication::beep();
        return;
    }
    QSoundEffect* effect = EffectFor(path);
    // A cached effect that failed earlier changes status no more, so the alert has to come from
    // here.
    if (effect->status() == QSoundEffect::Error) {
        QApplication::beep();
        return;
    }
    playing_ = effect;
    playing_->play();
}

QSoundEffect* QtSoundOutput::EffectFor(const QString& path)
{
    const QString key = QFileInfo(path).absoluteFilePath();
    if (auto* known = effects_.value(key))
        return known;

    auto* effect = new QSoundEffect(this);
    // An unreadable file only shows up once the effect has tried to decode it.
    connect(effect, &QSoundEffect::statusChanged, this, [effect] {
        if (effect->status() == QSoundEffect::Error)
            QApplication::beep();
    });
    // Set after the connection, so that no status change is missed.
    effect->setSource(QUrl::fromLocalFile(key));
    effects_.insert(key, effect);
    return effect;
}
