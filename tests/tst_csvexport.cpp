// SPDX-License-Identifier: GPL-3.0-or-later
#include "memory/JournalWriter.h"
#include "progress/CsvExport.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

// 2026-12-15 15:04:31 UTC, 18:04:31 in Moscow.
const qint64 Base = QDateTime(QDate(2026, 12, 15), QTime(15, 4, 31), QTimeZone::utc()).toMSecsSinceEpoch();
// 22:30 UTC, already the next day in Moscow.
const qint64 LateEvening = QDateTime(QDate(2026, 12, 15), QTime(22, 30), QTimeZone::utc()).toMSecsSinceEpoch();
// A second before the clocks go forward, at half past an hour of UTC (see main).
const qint64 SpringForward = QDateTime(QDate(2026, 3, 28), QTime(23, 29, 59), QTimeZone::utc()).toMSecsSinceEpoch();

// Five sessions, each naming its notes its own way; the comments give the
// answers as the drill window showed them.
void WriteFixture(const QString& path)
{
    JournalWriter writer(path);
    // Tonics with flats, notes by the key signature, 1#/2b and 6#/7b by their flat names.
    writer.StartSession(Base - 60000,
                        "{\"settings/tonicNames\":1,\"settings/noteNames\":3,\"settings/degreeNames\":1,"
                        "\"note\":\"a \\\"quoted\\\"; text\"}");
    // Bb over Eb: 5, right in 1.5 s.
    writer.WriteAnswer({Base - 1500, Base, 1500, 3, "degree", 10, 7, true, false, "click"});
    // Db over Eb taken for 6, then 6#/7b: one question.
    writer.WriteAnswer({Base + 1000, Base + 4250, 3250, 3, "degree", 1, 9, false, false, "piano key"});
    writer.WriteAnswer({Base + 1000, Base + 6000, 5000, 3, "degree", 1, 10, true, false, "midi", false, false});
    // 2b over Eb, heard only, in phrygian: E.
    writer.WriteAnswer({Base + 7000, Base + 7250, 250, 3, "note", 1, 4, true, true, "click", false, true, "phrygian"});
    writer.EndSession(Base + 8000, "stop");

    // The options the settings dialog starts with: tonics with both spellings.
    writer.StartSession(LateEvening - 20000, "{}");
    // F#/Gb over C#/Db, back from the review queue: 4.
    writer.WriteAnswer({LateEvening - 12345, LateEvening, 12345, 1, "degree", 6, 5, true, false, "piano key", true});
    writer.EndSession(LateEvening + 1000, "time limit");

    // Sharps everywhere, degrees by their full names.
    writer.StartSession(Base + 3600000,
                        "{\"settings/tonicNames\":0,\"settings/noteNames\":0,\"settings/degreeNames\":0}");
    writer.WriteAnswer(
        {Base + 3601000, Base + 3602000, 1000, 3, "note", 10, 1, true, false, "midi", false, true, "harmonic minor"});
    writer.WriteAnswer({Base + 3603000, Base + 3604000, 1000, 3, "degree", 10, 7, true, false, "click"});
    writer.EndSession(Base + 3605000, "closing");

    // Rows no version of the program writes, in a session whose options are not JSON.
    writer.StartSession(Base + 7200000, "not json");
    writer.WriteAnswer({Base + 7201000, Base + 7202000, 1000, 12, "degree", -1, 99, false, false, "pedal; \"left\""});
    writer.WriteAnswer(
        {Base + 7203000, Base + 7204000, 1000, 0, "chord", 4, 4, true, false, "click", false, true, "locrian"});
    writer.WriteAnswer({-1001, -1, 1000, 0, "degree", 4, 4, true, false, "click"});
    writer.EndSession(Base + 7205000, "stop");

    // E over C, on either side of the clocks going forward.
    writer.StartSession(SpringForward - 5000, "{}");
    writer.WriteAnswer({SpringForward - 1000, SpringForward, 1000, 0, "degree", 4, 4, true, false, "click"});
    writer.WriteAnswer({SpringForward, SpringForward + 1000, 1000, 0, "degree", 4, 4, true, false, "click"});
    writer.Close();
}

const QStringList Expected = {
    "Дата;Время;№ сессии;№ вопроса;Упражнение;Тоника;Лад;Спрошено;Ответ;Верно;Секунд на ответ;На слух;"
    "Из очереди ошибок;Чем ответили",
    "2026-12-15;18:04:31;1;1;номер ступени по ноте;Eb;мажор;Bb;5;да;1,500;нет;нет;мышь",
    "2026-12-15;18:04:35;1;2;номер ступени по ноте;Eb;мажор;Db;6;нет;3,250;нет;нет;клавиатура компьютера",
    "2026-12-15;18:04:37;1;2;номер ступени по ноте;Eb;мажор;Db;6#/7b;да;5,000;нет;нет;MIDI-клавиатура",
    "2026-12-15;18:04:38;1;4;ноту по номеру ступени;Eb;фригийский;2b;E;да;0,250;да;нет;мышь",
    "2026-12-16;01:30:00;2;5;номер ступени по ноте;C#/Db;мажор;F#/Gb;4;да;12,345;нет;да;клавиатура компьютера",
    "2026-12-15;19:04:33;3;6;ноту по номеру ступени;D#;гармонический минор;"
    "6#/7b;C#/Db;да;1,000;нет;нет;MIDI-клавиатура",
    "2026-12-15;19:04:35;3;7;номер ступени по ноте;D#;мажор;A#;5;да;1,000;нет;нет;мышь",
    "2026-12-15;20:04:33;4;8;номер ступени по ноте;12;мажор;-1;99;нет;1,000;нет;нет;\"pedal; \"\"left\"\"\"",
    "2026-12-15;20:04:35;4;9;chord;C;locrian;4;4;да;1,000;нет;нет;мышь",
    "-1;;4;10;номер ступени по ноте;C;мажор;E;3;да;1,000;нет;нет;мышь",
    "2026-03-29;02:29:59;5;11;номер ступени по ноте;C;мажор;E;3;да;1,000;нет;нет;мышь",
    "2026-03-29;03:30:00;5;12;номер ступени по ноте;C;мажор;E;3;да;1,000;нет;нет;мышь",
};

const QString FileFailure = "Файл не удалось создать. Проверьте, что папка существует, в неё можно записывать и "
                            "под этим именем нет папки.";

}   // namespace

class CsvExportTest : public QObject {
    Q_OBJECT

private slots:
    void everyAnswerIsALineAsTheProgramNamesIt();
    void fieldsAreQuotedOnlyWhereTheyMustBe_data();
    void fieldsAreQuotedOnlyWhereTheyMustBe();
    void failuresAreToldInRussian_data();
    void failuresAreToldInRussian();
};

void CsvExportTest::everyAnswerIsALineAsTheProgramNamesIt()
{
    QTemporaryDir folder;
    WriteFixture(folder.filePath("journal.sqlite"));
    const QString csv = folder.filePath("export.csv");
    QCOMPARE(ExportJournalCsv(folder.filePath("journal.sqlite"), csv), QString());

    QFile file(csv);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
    QVERIFY(bytes.endsWith("\r\n"));
    const QStringList lines = QString::fromUtf8(bytes.mid(3).chopped(2)).split("\r\n");
    QCOMPARE(lines.size(), Expected.size());
    for (int i = 0; i < lines.size(); ++i)
        QCOMPARE(lines[i], Expected[i]);
}

void CsvExportTest::fieldsAreQuotedOnlyWhereTheyMustBe_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("field");
    QTest::newRow("plain") << "6#/7b"
                           << "6#/7b";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("decimal comma") << "12,345"
                                   << "12,345";
    QTest::newRow("semicolon") << "a;b"
                               << "\"a;b\"";
    QTest::newRow("quotes") << "say \"six\""
                            << "\"say \"\"six\"\"\"";
    QTest::newRow("line break") << "one\r\ntwo"
                                << "\"one\r\ntwo\"";
    QTest::newRow("bare line feed") << "one\ntwo"
                                    << "\"one\ntwo\"";
}

void CsvExportTest::fieldsAreQuotedOnlyWhereTheyMustBe()
{
    QFETCH(QString, value);
    QFETCH(QString, field);
    QCOMPARE(CsvField(value), field);
}

void CsvExportTest::failuresAreToldInRussian_data()
{
    QTest::addColumn<QString>("journal");   // relative to a temporary folder holding a good journal
    QTest::addColumn<QString>("csv");
    QTest::addColumn<QString>("logged");   // what the log is told, where it is told anything
    QTest::addColumn<QString>("told");
    QTest::newRow("no such folder") << "journal.sqlite"
                                    << "missing/export.csv"
                                    << "CSV export to .*missing/export.csv: " << FileFailure;
    QTest::newRow("a folder in the way") << "journal.sqlite"
                                         << "folder"
                                         << "CSV export to .*folder: " << FileFailure;
    QTest::newRow("no journal") << "missing.sqlite"
                                << "export.csv"
                                << ""
                                << "Дневник занятий не открылся.";
    QTest::newRow("not a journal") << "text.sqlite"
                                   << "export.csv"
                                   << "CSV export, reading the journal: .*not a database"
                                   << "Дневник занятий не удалось прочитать.";
}

void CsvExportTest::failuresAreToldInRussian()
{
    QFETCH(QString, journal);
    QFETCH(QString, csv);
    QFETCH(QString, logged);
    QFETCH(QString, told);
    QTemporaryDir folder;
    WriteFixture(folder.filePath("journal.sqlite"));
    QVERIFY(QDir(folder.path()).mkdir("folder"));
    QFile text(folder.filePath("text.sqlite"));
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write(QByteArray(4096, 'x'));
    text.close();

    if (!logged.isEmpty())
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(logged));
    QCOMPARE(ExportJournalCsv(folder.filePath(journal), folder.filePath(csv)), told);
    QVERIFY(!QFileInfo(folder.filePath(csv)).isFile());
}

// Local time is Moscow's winter time, UTC+3, with a summer time of UTC+4 from
// half past two of March's last Sunday, wherever the test runs: set before
// anything reads the time zone.
int main(int argc, char** argv)
{
    qputenv("TZ", "MSK-3MSD,M3.5.0/2:30,M10.5.0/3");
    QCoreApplication app(argc, argv);
    CsvExportTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_csvexport.moc"
