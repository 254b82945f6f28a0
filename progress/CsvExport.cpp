// SPDX-License-Identifier: GPL-3.0-or-later
#include "CsvExport.h"

#include "progress/ReadOnlyJournal.h"

#include <QSaveFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

const char* const Rows = "SELECT a.id AS answer_id, a.session_id, s.started_utc_ms AS session_started_utc_ms, "
                         "s.ended_utc_ms AS session_ended_utc_ms, s.ended_by AS session_ended_by, "
                         "a.posed_utc_ms, a.answered_utc_ms, a.answer_ms, a.tonic, a.mode, a.item, a.answer, "
                         "a.right, a.by_ear, a.input, a.from_review, s.options AS session_options "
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
    QString failure;
    const bool read = WithReadOnlyJournal(journalPath, [&csvPath, &failure](QSqlDatabase& database) {
        QSqlQuery query(database);
        query.setForwardOnly(true);
        if (!query.exec(QString::fromLatin1(Rows))) {
            failure = query.lastError().text();
            return false;
        }
        QSaveFile file(csvPath);
        if (!file.open(QIODevice::WriteOnly)) {
            failure = file.errorString();
            return false;
        }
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
        return failure.isEmpty();
    });
    if (!read && failure.isEmpty())
        failure = QStringLiteral("Дневник занятий не открылся.");
    return failure;
}
