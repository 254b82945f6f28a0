// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QUuid>

// Runs `read` on a read-only connection of its own to the journal, one that
// waits a moment for a writer instead of failing; true where it opened and
// `read` says it read.
template <typename Read> bool WithReadOnlyJournal(const QString& path, Read read)
{
    const QString connection = QStringLiteral("journal-reader-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    bool done = false;
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        database.setDatabaseName(path);
        database.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=2000"));
        done = database.open() && read(database);
    }
    QSqlDatabase::removeDatabase(connection);
    return done;
}
