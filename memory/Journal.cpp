// SPDX-License-Identifier: GPL-3.0-or-later
#include "Journal.h"

#include "dialogs/Settings.h"
#include "drill/Gp.h"
#include "memory/Options.h"
#include "memory/SetAside.h"
#include "platform/Clock.h"
#include "platform/Desktop.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QUuid>

namespace {

// Each step brings the tables from the version before it to its own.
const QStringList MigrationSteps[] = {
    {
        "CREATE TABLE sessions ("
        " id INTEGER PRIMARY KEY,"
        " started_utc_ms INTEGER NOT NULL,"
        " ended_utc_ms INTEGER,"
        " ended_by TEXT,"   // stop, time limit, settings, closing; NULL while it runs or when it never ended
        " options TEXT NOT NULL)",   // the options in force, as JSON
        "CREATE TABLE answers ("
        " id INTEGER PRIMARY KEY,"
        " session_id INTEGER NOT NULL REFERENCES sessions(id),"
        " posed_utc_ms INTEGER NOT NULL,"
        " answered_utc_ms INTEGER NOT NULL,"
        " answer_ms INTEGER NOT NULL,"
        " tonic INTEGER NOT NULL,"   // 0 C .. 11 B
        " mode TEXT NOT NULL,"   // degree: a note shown, a degree answers; note: the other way
        " item INTEGER NOT NULL,"   // the note or degree asked, 0..11
        " answer INTEGER NOT NULL,"   // the degree or note answered, 0..11
        " right INTEGER NOT NULL,"
        " by_ear INTEGER NOT NULL,"   // the item was hidden: asked by ear only
        " input TEXT NOT NULL)",   // click, piano key, midi
        "CREATE INDEX answers_by_time ON answers (answered_utc_ms)",
    },
};
constexpr int StepCount = int(std::size(MigrationSteps));
static_assert(StepCount == Journal::SchemaVersion);

const char* ModeName(DrillMode mode)
{
    return mode == DrillMode::Degree ? "degree" : "note";
}

const char* InputName(AnswerInput input)
{
    switch (input) {
    case AnswerInput::Click:
        return "click";
    case AnswerInput::PianoKey:
        return "piano key";
    case AnswerInput::MidiNote:
        return "midi";
    }
    return "";
}

const char* EndName(SessionEnd how)
{
    switch (how) {
    case SessionEnd::Stop:
        return "stop";
    case SessionEnd::TimeLimit:
        return "time limit";
    case SessionEnd::Settings:
        return "settings";
    case SessionEnd::Closing:
        return "closing";
    }
    return "";
}

// The moment of a monotonic time, in UTC milliseconds.
qint64 UtcMs(long long monotonicMs)
{
    return QDateTime::currentMSecsSinceEpoch() - (CurrentClock().NowMs() - monotonicMs);
}

QString OptionsInForce()
{
    QJsonObject options;
    for (const Option& option : Options())
        options.insert(option.key, QJsonValue::fromVariant(option.read()));
    return QString::fromUtf8(QJsonDocument(options).toJson(QJsonDocument::Compact));
}

// Damage that SQLite finds in the file itself, as opposed to a file it may not
// write (a full disk, a read-only folder) or a lock held too long.
bool IsDamage(const QSqlError& error)
{
    const int code = error.nativeErrorCode().toInt() & 0xff;
    return code == 11 /* SQLITE_CORRUPT */ || code == 26 /* SQLITE_NOTADB */;
}

QString Native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

}   // namespace

Journal::Journal(QObject* parent)
    : QObject(parent)
    , connection_(QStringLiteral("journal-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
{
}

Journal::~Journal()
{
    Close();
}

QString Journal::FilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/ladovik/journal.sqlite");
}

void Journal::Follow()
{
    connect(Form3->CheckBox9, &QCheckBox::toggled, this, &Journal::OptionSwitched);
    connect(Form1, &TForm1::SessionStarted, this, &Journal::SessionStarted);
    connect(Form1, &TForm1::AnswerJudged, this, &Journal::AnswerJudged);
    connect(Form1, &TForm1::SessionEnded, this, &Journal::SessionEnded);
    OptionSwitched();
}

// Opened when the first session starts, not at start-up: checking a year of
// practice takes a moment, and the start is not to wait for it.
void Journal::OptionSwitched()
{
    if (!Form3->KeepsJournal())
        Close();
}

// Opens the connection and brings the tables up to this version. Leaves the
// connection open where the journal is ready; the caller closes it otherwise.
Journal::Opening Journal::Prepare()
{
    QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection_);
    database.setDatabaseName(FilePath());
    // Another copy of the program may be writing: wait for it rather than fail.
    database.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    if (!database.open())
        return {Verdict::Unwritable, database.lastError().text()};
    QSqlQuery query(database);
    if (!query.exec(QStringLiteral("PRAGMA user_version")) || !query.next())
        return {IsDamage(query.lastError()) ? Verdict::Damaged : Verdict::Unwritable, query.lastError().text()};
    const int version = query.value(0).toInt();
    if (version > SchemaVersion)
        return {Verdict::Newer, QString()};
    if (!query.exec(QStringLiteral("PRAGMA quick_check")) || !query.next())
        return {IsDamage(query.lastError()) ? Verdict::Damaged : Verdict::Unwritable, query.lastError().text()};
    if (query.value(0).toString() != u"ok")
        return {Verdict::Damaged, query.value(0).toString()};
    if (!query.exec(QStringLiteral("PRAGMA journal_mode=WAL"))
        || !query.exec(QStringLiteral("PRAGMA synchronous=NORMAL")))
        return {Verdict::Unwritable, query.lastError().text()};
    return Migrate(query);
}

// Another copy of the program may be bringing the same file up to date: the
// version is read again once this one holds the write lock.
Journal::Opening Journal::Migrate(QSqlQuery& query)
{
    if (!query.exec(QStringLiteral("BEGIN IMMEDIATE")))
        return {Verdict::Unwritable, query.lastError().text()};
    bool done = query.exec(QStringLiteral("PRAGMA user_version")) && query.next();
    const int version = done ? query.value(0).toInt() : 0;
    for (int step = version; done && step < StepCount; ++step) {
        for (const QString& statement : MigrationSteps[step])
            done = done && query.exec(statement);
    }
    if (done && version < StepCount)
        done = query.exec(QStringLiteral("PRAGMA user_version=%1").arg(StepCount));
    if (done && query.exec(QStringLiteral("COMMIT")))
        return {Verdict::Ready, QString()};
    const QString why = query.lastError().text();
    query.exec(QStringLiteral("ROLLBACK"));
    return {Verdict::Unwritable, why};
}

bool Journal::Open()
{
    if (open_ || failed_)
        return open_;
    const QString path = FilePath();
    QDir().mkpath(QFileInfo(path).path());
    Opening opening = Prepare();
    if (opening.verdict == Verdict::Damaged) {
        CloseConnection();
        // Not a journal, or a damaged one: kept aside, and a new one begun.
        const QString aside = SetAside(path);
        for (const char* companion : {"-wal", "-shm"})
            if (QFileInfo::exists(path + companion))
                SetAside(path + companion);
        if (aside.isEmpty()) {
            Fail(QStringLiteral("Дневник занятий повреждён, и его не удалось отложить в сторону:\n%1")
                     .arg(Native(path)));
            return false;
        }
        CurrentDesktop().ShowMessage(QStringLiteral("Дневник занятий"),
                                     QStringLiteral("Файл дневника занятий не удалось прочитать: он повреждён или "
                                                    "это не дневник. Он сохранён под именем\n%1\nи начат новый "
                                                    "дневник.")
                                         .arg(Native(aside)));
        opening = Prepare();
    }
    switch (opening.verdict) {
    case Verdict::Ready:
        open_ = true;
        return true;
    case Verdict::Newer:
        Fail(QStringLiteral("Дневник занятий\n%1\nзаписан более новой версией программы. Эта версия его не "
                            "меняет и дневник сейчас не ведёт.")
                 .arg(Native(path)));
        return false;
    case Verdict::Damaged:
    case Verdict::Unwritable:
        Fail(QStringLiteral("Не удалось открыть дневник занятий\n%1\n\n%2").arg(Native(path), opening.detail));
        return false;
    }
    return false;
}

void Journal::CloseConnection()
{
    if (QSqlDatabase::contains(connection_)) {
        QSqlDatabase::database(connection_, false).close();
        QSqlDatabase::removeDatabase(connection_);
    }
}

void Journal::Close()
{
    open_ = false;
    session_ = -1;
    CloseConnection();
}

void Journal::Fail(const QString& text)
{
    Close();
    if (failed_)
        return;
    failed_ = true;
    CurrentDesktop().ShowMessage(QStringLiteral("Дневник занятий"),
                                 text + QStringLiteral("\n\nЗанятия идут дальше без дневника."));
}

bool Journal::Run(const QString& statement, const QVariantList& values, qint64* insertedId)
{
    QSqlQuery query(QSqlDatabase::database(connection_, false));
    query.prepare(statement);
    for (const QVariant& value : values)
        query.addBindValue(value);
    if (!query.exec()) {
        Fail(QStringLiteral("Не удалось записать в дневник занятий\n%1\n\n%2")
                 .arg(Native(FilePath()), query.lastError().text()));
        return false;
    }
    if (insertedId)
        *insertedId = query.lastInsertId().toLongLong();
    return true;
}

void Journal::SessionStarted(long long atMs)
{
    if (!Form3->KeepsJournal() || !Open())
        return;
    qint64 id = -1;
    if (Run(QStringLiteral("INSERT INTO sessions (started_utc_ms, options) VALUES (?, ?)"),
            {UtcMs(atMs), OptionsInForce()}, &id))
        session_ = id;
}

void Journal::AnswerJudged(const JudgedAnswer& answer)
{
    if (!Form3->KeepsJournal() || !Open())
        return;
    // Turned on during a session: the session counts from this question.
    if (session_ < 0)
        SessionStarted(answer.posedAtMs);
    if (session_ < 0)
        return;
    Run(QStringLiteral("INSERT INTO answers (session_id, posed_utc_ms, answered_utc_ms, answer_ms, tonic, mode, "
                       "item, answer, right, by_ear, input) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {session_, UtcMs(answer.posedAtMs), UtcMs(answer.answeredAtMs), answer.answeredAtMs - answer.posedAtMs,
         answer.tonic, ModeName(answer.mode), answer.item, answer.answer, answer.right, answer.hidden,
         InputName(answer.input)});
}

void Journal::SessionEnded(SessionEnd how, long long atMs)
{
    if (open_ && session_ >= 0)
        Run(QStringLiteral("UPDATE sessions SET ended_utc_ms = ?, ended_by = ? WHERE id = ?"),
            {UtcMs(atMs), EndName(how), session_});
    session_ = -1;
}
