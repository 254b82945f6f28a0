// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QSqlError;

// Why the journal cannot be written just now, told in plain words: the
// database's own text is English and names no cure.
enum class StorageFault {
    None,
    DiskFull,
    FolderReadOnly,
    FileReadOnly,
    NoFolder,   // the journal's folder cannot be made: something else has its name
    Locked,   // another program holds the journal
    Newer,   // written by a newer version of the program
    Damaged,   // damaged, and it could not be set aside
    DiskError,
};

// What keeps the file at `path` from being written, as far as the file, its
// folder and the disk tell: DiskError where they tell nothing.
StorageFault FaultOfFile(const QString& path);

// What went wrong with the journal at `path`, from the error the database gave
// and the state of the file and its folder.
StorageFault FaultOf(const QSqlError& error, const QString& path);

// "диск заполнен", "нет прав на запись в папку дневника" and the like: a cause
// to follow "Дневник не ведётся: ". `ofWhat` names the file's owner in the
// genitive: "дневника", "настроек".
QString FaultCause(StorageFault fault, const QString& ofWhat = QStringLiteral("дневника"));

// A fault that clears by itself once the user frees space, changes the rights
// or closes the other program; a newer version's journal stays as it is.
bool Passing(StorageFault fault);
