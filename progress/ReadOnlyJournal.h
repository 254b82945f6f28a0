// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFileInfo>
#include <QSqlDatabase>
#include <QString>
#include <QUrl>
#include <QUuid>

// Runs `read` on a read-only connection of its own to the journal, one that
// waits a moment for a writer instead of failing; true where it opened and
// `read` says it read. A reader of a live journal needs to make a file beside
// it: where its folder is read-only, the journal is read as a file that
// nobody writes, which it then is.
template <typename Read> bool WithReadOnlyJournal(const QString& path, Read read)
{
    const QString connection = QStringLiteral("journal-reader-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    bool done = false;
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        const bool folderWritable = QFileInfo(QFileInfo(path).path()).isWritable();
        if (folderWritable) {
            database.setDatabaseName(path);
            database.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=2000"));
        } else {
            database.setDatabaseName(QUrl::fromLocalFile(path).toString() + QStringLiteral("?immutable=1"));
            database.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_OPEN_URI"));
        }
        done = database.open() && read(database);
    }
    QSqlDatabase::removeDatabase(connection);
    return done;
}
