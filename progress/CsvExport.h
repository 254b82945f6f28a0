// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Writes every answer of the journal, with its session's start, end and
// options, to a CSV file: UTF-8, a header line, fields quoted as RFC 4180 has
// it, lines ending in CRLF. Returns an empty string, or why it failed.
QString ExportJournalCsv(const QString& journalPath, const QString& csvPath);

// One CSV field: quoted, with its quotes doubled, where it holds a comma, a
// quote or a line break; as it is otherwise.
QString CsvField(const QString& value);
