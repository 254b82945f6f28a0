// SPDX-License-Identifier: GPL-3.0-or-later
#include "CsvExport.h"

#include <QSaveFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>

namespace {

const char* const Rows = "SELECT a.id AS answer_id, a.session_id, s.started_utc_ms AS session_started_utc_ms, "
                         "s.ended_utc_ms AS session_ended_utc_ms, s.ended_by AS session_ended_by, "
                         "a.posed_utc_ms, a.answered_utc_ms, a.answer_ms, a.tonic, a.mode, a.item, a.answer, "
                         "a.right, a.by_ear, a.input, s.options AS session_options "
                         "FROM answers a LEFT JOIN sessions s ON s.id = a.session_id ORDER BY a.id";

QString Line(const QStringList& fields)
{
    QStringList quoted;
    for (const QString& field : fields)
        quoted << CsvField(field);
    return quoted.join(u',') + QStringLiteral("\r\n");
}

}   // namespace

QString CsvField(const QString& value)
{
    if (!value.contains(u',') && !value.contains(u'"') && !value.contains(u'\n') && !value.contains(u'\r'))
        return value;
    QString quoted = value;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

QString ExportJournalCsv(const QString& journalPath, const QString& csvPath)
{
    const QString connection = QStringLiteral("export-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    QString failure;
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        database.setDatabaseName(journalPath);
        database.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=2000"));
        QSqlQuery query(database);
        query.setForwardOnly(true);
        QSaveFile file(csvPath);
        if (!database.open() || !query.exec(QString::fromLatin1(Rows))) {
            failure = query.lastError().text().isEmpty() ? database.lastError().text() : query.lastError().text();
        } else if (!file.open(QIODevice::WriteOnly)) {
            failure = file.errorString();
        } else {
            QStringList header;
            for (int i = 0; i < query.record().count(); ++i)
                header << query.record().fieldName(i);
            file.write(Line(header).toUtf8());
            while (query.next()) {
                QStringList fields;
                for (int i = 0; i < header.size(); ++i)
                    fields << (query.value(i).isNull() ? QString() : query.value(i).toString());
                file.write(Line(fields).toUtf8());
            }
            if (!file.commit())
                failure = file.errorString();
        }
    }
    QSqlDatabase::removeDatabase(connection);
    return failure;
}
