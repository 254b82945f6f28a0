// SPDX-License-Identifier: GPL-3.0-or-later
#include "SoundPlayer.h"

#include "SoundOutput.h"

#include <QApplication>
#include <QDir>

// Plays sounds through a plugin that is loaded on first need, or ahead of time on a worker thread
// by Prepare. Both ways meet in Output, which waits for the worker, creates the plugin's object
// once and keeps the result, even a null one.
SoundPlayer::SoundPlayer(QString modulePath)
    : modulePath_(std::move(modulePath))
{
}

SoundPlayer::~SoundPlayer()
{
    // The worker uses this object's members, so it must finish before they are destroyed.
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
        // The worker only loads the library; the plugin's object is created later, in the thread
        // of home_.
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

SoundOutput* SoundPlayer::Output()
{
    if (!tried_) {
        // Set before the attempt, so a module that fails to load is not tried again at every
        // sound.
        tried_ = true;
        if (loading_.valid())
            loading_.wait();
        else
            module_.setFileName(modulePath_);
        QObject* instance = module_.instance();
        // Gone with the application, while the libraries under it still stand.
        if (instance)
            instance->setParent(QCoreApplication::instance());
        output_ = qobject_cast<SoundOutput*>(instance);
    }
    return output_;
}

QString DefaultSoundModulePath()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("ladovik_sound.so"));
}
