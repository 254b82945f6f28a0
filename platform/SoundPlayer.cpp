#include "SoundPlayer.h"

#include "SoundOutput.h"

#include <QApplication>
#include <QDir>

SoundPlayer::SoundPlayer(QString modulePath)
    : module_(std::move(modulePath))
{
}

void SoundPlayer::Play(const QString& path)
{
    if (!tried_) {
        tried_ = true;
        QObject* instance = module_.instance();
        // Gone with the application, while the multimedia libraries still stand.
        if (instance)
            instance->setParent(QCoreApplication::instance());
        output_ = qobject_cast<SoundOutput*>(instance);
    }
    if (output_)
        output_->Play(path);
    else
        QApplication::beep();
}

QString DefaultSoundModulePath()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("ladovik_sound.so"));
}
