// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Writes every answer of the journal to a CSV file for a spreadsheet set up
// for Russian: a header line in Russian, fields separated by semicolons, the
// seconds with a decimal comma, the local date and time, the notes, degrees,
// drills and inputs named as the program names them; UTF-8 with a byte order
// mark, lines ending in CRLF. Returns an empty string, or why it failed in
// words for the learner.
QString ExportJournalCsv(const QString& journalPath, const QString& csvPath);

// One CSV field: quoted, with its quotes doubled, where it holds a semicolon,
// a quote or a line break; as it is otherwise.
QString CsvField(const QString& value);
