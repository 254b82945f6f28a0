// SPDX-License-Identifier: GPL-3.0-or-later
#include "StorageFault.h"

#include <QFileInfo>
#include <QSqlError>
#include <QStorageInfo>

namespace {

// Turns a failed write into a cause the learner can read. FaultOf looks first at the database's
// code for a lock, then lets FaultOfFile examine the folder, disk and file; FaultCause words the
// result and Passing tells whether trying again may help. The values are SQLite's primary result
// codes.
enum SqliteCode { Busy = 5, Locked = 6, Full = 13 };

// Less than this left on the disk is a full disk, whatever SQLite called it:
// a write into the shared-memory file of a full disk fails as an I/O error.
constexpr qint64 TooLittleSpace = 64 * 1024;

}   // namespace

StorageFault FaultOfFile(const QString& path)
{
    const QFileInfo file(path);
    const QFileInfo folder(file.path());
    // The checks run from the broadest obstacle to the narrowest, and the first match wins: a full
    // disk is reported even if the file is also read-only.
    if (folder.exists() && !folder.isDir())
        return StorageFault::NoFolder;
    if (folder.exists() && QStorageInfo(folder.filePath()).bytesAvailable() < TooLittleSpace)
        return StorageFault::DiskFull;
    if (folder.exists() && !folder.isWritable())
        return StorageFault::FolderReadOnly;
    if (file.exists() && !file.isWritable())
        return StorageFault::FileReadOnly;
    return StorageFault::DiskError;
}

StorageFault FaultOf(const QSqlError& error, const QString& path)
{
    // SQLite's extended codes keep the primary one in the low byte: 261 & 0xff is 5, Busy. Text
    // that is no number gives 0, which leaves the answer to the file checks.
    const int code = error.nativeErrorCode().toInt() & 0xff;
    if (code == Busy || code == Locked)
        return StorageFault::Locked;
    const StorageFault found = FaultOfFile(path);
    // SQLite's Full outranks what the file shows, even with more than 64 KiB free, except where
    // the folder's name is taken by a file.
    return code == Full && found != StorageFault::NoFolder ? StorageFault::DiskFull : found;
}

QString FaultCause(StorageFault fault, const QString& ofWhat)
{
    switch (fault) {
    case StorageFault::None:
        break;
    case StorageFault::DiskFull:
        return QStringLiteral("диск заполнен");
    case StorageFault::FolderReadOnly:
        return QStringLiteral("нет прав на запись в папку %1").arg(ofWhat);
    case StorageFault::FileReadOnly:
        return QStringLiteral("нет прав на запись в файл %1").arg(ofWhat);
    case StorageFault::NoFolder:
        return QStringLiteral("не удаётся создать папку %1: это имя занято файлом").arg(ofWhat);
    case StorageFault::Locked:
        return QStringLiteral("файл %1 занят другой программой").arg(ofWhat);
    case StorageFault::Newer:
        return QStringLiteral("файл %1 записан более новой версией программы").arg(ofWhat);
    case StorageFault::Damaged:
        return QStringLiteral("файл %1 повреждён, и его не удалось отложить в сторону").arg(ofWhat);
    case StorageFault::DiskError:
        return QStringLiteral("ошибка записи на диск");
    }
    return QString();
}

bool Passing(StorageFault fault)
{
    // Damaged and DiskError count as passing too.
    return fault != StorageFault::None && fault != StorageFault::Newer;
}
