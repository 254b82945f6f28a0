// SPDX-License-Identifier: GPL-3.0-or-later
#include "SoundPlayer.h"

#include "platform/Modules.h"
#include "sound/SoundOutput.h"

#include <QApplication>

SoundPlayer::SoundPlayer(QString modulePath)
    : modulePath_(std::move(modulePath))
{
}

SoundPlayer::~SoundPlayer()
{
    if (loading_.valid())
        loading_.wait();
}

void SoundPlayer::Prepare(const QStringList& paths)
{
    if (tried_ || loading_.valid()) {
        if (SoundOutput* output = Output())
            output->Prepare(paths);
        return;
    }
    // Reading the module's metadata and mapping it and the libraries under it is
    // most of the cost.
    loading_ = std::async(std::launch::async, [this, paths] {
        module_.setFileName(modulePath_);
        module_.load();
        QMetaObject::invokeMethod(
            &home_,
            [this, paths] {
                if (SoundOutput* output = Output())
                    output->Prepare(paths);
            },
            Qt::QueuedConnection);
    });
}

void SoundPlayer::Play(const QString& path)
{
    if (SoundOutput* output = Output())
        output->Play(path);
    else
        QApplication::beep();
}

// Without the module the alert stands in for the phrase, once. Nothing played
// yet, there is nothing to silence: no reason to wait for the module.
void SoundPlayer::PlayPhrase(const SoundPhrase& phrase)
{
    if (phrase.isEmpty() && !tried_)
        return;
    if (SoundOutput* output = Output())
        output->PlayPhrase(phrase);
    else if (!phrase.isEmpty())
        QApplication::beep();
}

void SoundPlayer::KeepReady(int ms)
{
    if (tried_) {
        if (output_)
            output_->KeepReady(ms);
        return;
    }
    readyUntil_.setRemainingTime(ms);
}

SoundOutput* SoundPlayer::Output()
{
    if (!tried_) {
        tried_ = true;
        if (loading_.valid())
            loading_.wait();
        else
            module_.setFileName(modulePath_);
        output_ = ModuleInterface<SoundOutput>(module_);
        if (output_ && !readyUntil_.hasExpired())
            output_->KeepReady(int(readyUntil_.remainingTime()));
    }
    return output_;
}

QString DefaultSoundModulePath()
{
    return ModuleBesideProgram(QStringLiteral("ladovik_sound.so"));
}
