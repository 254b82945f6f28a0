// SPDX-License-Identifier: GPL-3.0-or-later
#include "RememberedSettings.h"

#include "memory/SetAside.h"
#include "memory/StorageFault.h"
#include "platform/Desktop.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>


namespace {

// Copies options between their controls and an INI file. Restore reads the file into the controls,
// Save writes every option back, and KeepingSwitched saves or deletes the file. The restoring_
// flag keeps Save silent while Restore changes the controls.
QString FailureText(const QString& path)
{
    return QStringLiteral("Не удалось сохранить настройки: %1.\n%2\n\nПрограмма работает дальше, "
                          "но при следующем запуске настройки будут прежними.")
        .arg(FaultCause(FaultOfFile(path), QStringLiteral("настроек")), QDir::toNativeSeparators(path));
}

}   // namespace

RememberedSettings::RememberedSettings(std::vector<Option> options, std::function<bool()> keeping,
                                       std::function<void()> keep, QObject* parent)
    : QObject(parent)
    , options_(std::move(options))
    , keeping_(std::move(keeping))
    , keep_(std::move(keep))
{
}

QString RememberedSettings::FilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/ladovik/ladovik.ini");
}

void RememberedSettings::Restore()
{
    const QString path = FilePath();
    if (!QFileInfo::exists(path))
        return;
    QSettings file(path, QSettings::IniFormat);
    if (file.status() == QSettings::FormatError) {
        SetAside(path);
        return;
    }
    // Must come before keep_(): a Save set off by the switch or by a restored control would
    // otherwise overwrite the file with options not yet restored.
    restoring_ = true;
    keep_();
    // A refused value is skipped, so that control keeps what it had and the rest are still
    // restored.
    for (const Option& option : options_)
        if (file.contains(option.key))
            option.write(file.value(option.key));
    restoring_ = false;
}

void RememberedSettings::KeepingSwitched()
{
    if (keeping_()) {
        Save();
        return;
    }
    QFile::remove(FilePath());
}

void RememberedSettings::Save()
{
    if (restoring_ || !keeping_())
        return;
    const QString path = FilePath();
    QDir().mkpath(QFileInfo(path).path());
    QSettings file(path, QSettings::IniFormat);
    for (const Option& option : options_)
        file.setValue(option.key, option.read());
    // Writes now, so that the status below tells how this save went; setValue alone may leave the
    // writing for later.
    file.sync();
    // The message appears once in this object's life, though later saves are still tried.
    if (file.status() != QSettings::NoError && !failureShown_) {
        failureShown_ = true;
        CurrentDesktop().ShowMessage(QStringLiteral("Настройки"), FailureText(path));
    }
}
