// SPDX-License-Identifier: GPL-3.0-or-later
#include "JournalWriter.h"

#include "memory/SetAside.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QUuid>

#include <iterator>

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
    {
        // asked again from the review queue of mistakes
        "ALTER TABLE answers ADD COLUMN from_review INTEGER NOT NULL DEFAULT 0",
        // The missed questions that are to come back, in the order they queued.
        "CREATE TABLE review_queue ("
        " position INTEGER PRIMARY KEY,"
        " tonic INTEGER NOT NULL,"
        " mode TEXT NOT NULL,"
        " item INTEGER NOT NULL,"
        " others_to_wait INTEGER NOT NULL,"   // questions to be asked before it is due
        " rights_to_go INTEGER NOT NULL)",   // right first answers that take it out
    },
    {
        // The question an answer was given to: the id of the question's first
        // answer, so that a miss and its corrections count as one question.
        "ALTER TABLE answers ADD COLUMN question_id INTEGER",
        // Older journals did not say. An answer opens a question where it is
        // its session's first, or where the answer before it was right (the
        // drill moves on only then), or where it was asked something else.
        "WITH marked AS ("
        " SELECT id, session_id, CASE WHEN lag(id) OVER w IS NULL OR lag(right) OVER w <> 0"
        "  OR lag(tonic) OVER w <> tonic OR lag(mode) OVER w <> mode OR lag(item) OVER w <> item"
        "  THEN id END AS opens"
        " FROM answers WINDOW w AS (PARTITION BY session_id ORDER BY id)),"
        " grouped AS (SELECT id, max(opens) OVER (PARTITION BY session_id ORDER BY id) AS question FROM marked)"
        " UPDATE answers SET question_id = grouped.question FROM grouped WHERE grouped.id = answers.id",
    },
};
constexpr int StepCount = int(std::size(MigrationSteps));
static_assert(StepCount == JournalWriter::SchemaVersion);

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

const char* ModeWord(DrillMode mode)
{
    return mode == DrillMode::Degree ? "degree" : "note";
}

JournalWriter::JournalWriter(QString path)
    : path_(std::move(path))
    , connection_(QStringLiteral("journal-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
{
}

JournalWriter::~JournalWriter()
{
    CloseConnection();
}

void JournalWriter::StartSession(qint64 startedUtcMs, const QString& options)
{
    session_ = -1;
    question_ = -1;
    if (!Open())
        return;
    qint64 id = -1;
    if (Run(QStringLiteral("INSERT INTO sessions (started_utc_ms, options) VALUES (?, ?)"), {startedUtcMs, options},
            &id)) {
        session_ = id;
        emit SessionBegun(id);
    }
}

// A question's first answer names the question by its own id, which SQLite
// gives as one more than the largest, within the same statement: another copy
// of the program writing the same journal cannot come between.
void JournalWriter::WriteAnswer(const AnswerRow& answer)
{
    if (session_ < 0)
        return;
    const bool opensQuestion = answer.firstAttempt || question_ < 0;
    qint64 id = -1;
    if (Run(QStringLiteral(
                "INSERT INTO answers (session_id, posed_utc_ms, answered_utc_ms, answer_ms, tonic, mode, "
                "item, answer, right, by_ear, input, from_review, question_id) VALUES (?, ?, ?, ?, ?, ?, ?, "
                "?, ?, ?, ?, ?, CASE WHEN ? THEN (SELECT coalesce(max(id), 0) + 1 FROM answers) ELSE ? END)"),
            {session_, answer.posedUtcMs, answer.answeredUtcMs, answer.answerMs, answer.tonic,
             QString::fromLatin1(answer.mode), answer.item, answer.answer, answer.right, answer.byEar,
             QString::fromLatin1(answer.input), answer.fromReview, opensQuestion, question_},
            &id)
        && opensQuestion)
        question_ = id;
}

// The whole queue at once, in one transaction: it is a handful of rows, and a
// half-written queue would bring back questions already answered.
void JournalWriter::SaveReviewQueue(const std::vector<ReviewEntry>& entries)
{
    if (!Open() || !Run(QStringLiteral("BEGIN IMMEDIATE")))
        return;
    bool saved = Run(QStringLiteral("DELETE FROM review_queue"));
    for (const ReviewEntry& entry : entries)
        saved = saved
            && Run(QStringLiteral("INSERT INTO review_queue (tonic, mode, item, others_to_wait, rights_to_go) "
                                  "VALUES (?, ?, ?, ?, ?)"),
                   {entry.question.tonic, QString::fromLatin1(ModeWord(entry.question.mode)), entry.question.item,
                    entry.othersToWait, entry.rightsToGo});
    if (open_)
        Run(saved ? QStringLiteral("COMMIT") : QStringLiteral("ROLLBACK"));
}

// A journal not yet begun holds no queue, and is not begun for asking.
std::vector<ReviewEntry> JournalWriter::ReadReviewQueue()
{
    std::vector<ReviewEntry> entries;
    if (!QFileInfo::exists(path_) || !Open())
        return entries;
    QSqlQuery query(QSqlDatabase::database(connection_, false));
    if (!query.exec(QStringLiteral("SELECT tonic, mode, item, others_to_wait, rights_to_go FROM review_queue "
                                   "ORDER BY position")))
        return entries;
    while (query.next()) {
        const int tonic = query.value(0).toInt();
        const QString mode = query.value(1).toString();
        const int item = query.value(2).toInt();
        const int rightsToGo = query.value(4).toInt();
        // A row that no version of the program writes is left out, not guessed at.
        if (tonic < 0 || tonic >= PitchClassCount || item < 0 || item >= PitchClassCount
            || (mode != u"degree" && mode != u"note") || rightsToGo < 1 || rightsToGo > ReviewQueue::RightsToLeave)
            continue;
        entries.push_back(
            {{tonic, mode == u"note" ? DrillMode::Note : DrillMode::Degree, item}, query.value(3).toInt(), rightsToGo});
    }
    return entries;
}

void JournalWriter::EndSession(qint64 endedUtcMs, const QString& how)
{
    if (open_ && session_ >= 0)
        Run(QStringLiteral("UPDATE sessions SET ended_utc_ms = ?, ended_by = ? WHERE id = ?"),
            {endedUtcMs, how, session_});
    session_ = -1;
}

void JournalWriter::Clear()
{
    if (!Open())
        return;
    Run(QStringLiteral("DELETE FROM answers"));
    Run(QStringLiteral("DELETE FROM sessions WHERE id <> ?"), {session_});
    Run(QStringLiteral("DELETE FROM review_queue"));
}

void JournalWriter::Close()
{
    open_ = false;
    session_ = -1;
    question_ = -1;
    CloseConnection();
}

bool JournalWriter::Open()
{
    if (open_ || failed_)
        return open_;
    QDir().mkpath(QFileInfo(path_).path());
    Opening opening = Prepare();
    if (opening.verdict == Verdict::Damaged) {
        CloseConnection();
        // Not a journal, or a damaged one: kept aside, and a new one begun.
        const QString aside = SetAside(path_);
        for (const char* companion : {"-wal", "-shm"})
            if (QFileInfo::exists(path_ + companion))
                SetAside(path_ + companion);
        if (aside.isEmpty()) {
            Fail(QStringLiteral("Дневник занятий повреждён, и его не удалось отложить в сторону:\n%1")
                     .arg(Native(path_)));
            return false;
        }
        emit Told(QStringLiteral("Файл дневника занятий не удалось прочитать: он повреждён или это не дневник. "
                                 "Он сохранён под именем\n%1\nи начат новый дневник.")
                      .arg(Native(aside)));
        opening = Prepare();
    }
    switch (opening.verdict) {
    case Verdict::Ready:
        open_ = true;
        return true;
    case Verdict::Newer:
        Fail(QStringLiteral("Дневник занятий\n%1\nзаписан более новой версией программы. Эта версия его не меняет "
                            "и дневник сейчас не ведёт.")
                 .arg(Native(path_)));
        return false;
    case Verdict::Damaged:
    case Verdict::Unwritable:
        Fail(QStringLiteral("Не удалось открыть дневник занятий\n%1\n\n%2").arg(Native(path_), opening.detail));
        return false;
    }
    return false;
}

// Opens the connection and brings the tables up to this version. Leaves the
// connection open where the journal is ready; the caller closes it otherwise.
JournalWriter::Opening JournalWriter::Prepare()
{
    QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection_);
    database.setDatabaseName(path_);
    // Another copy of the program may be writing: wait for it rather than fail.
    database.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    if (!database.open())
        return {Verdict::Unwritable, database.lastError().text()};
    QSqlQuery query(database);
    if (!query.exec(QStringLiteral("PRAGMA user_version")) || !query.next())
        return {IsDamage(query.lastError()) ? Verdict::Damaged : Verdict::Unwritable, query.lastError().text()};
    if (query.value(0).toInt() > SchemaVersion)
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
JournalWriter::Opening JournalWriter::Migrate(QSqlQuery& query)
{
    if (!query.exec(QStringLiteral("BEGIN IMMEDIATE")))
        return {Verdict::Unwritable, query.lastError().text()};
    bool done = query.exec(QStringLiteral("PRAGMA user_version")) && query.next();
    const int version = done ? query.value(0).toInt() : 0;
    for (int step = version; done && step < StepCount; ++step)
        for (const QString& statement : MigrationSteps[step])
            done = done && query.exec(statement);
    if (done && version < StepCount)
        done = query.exec(QStringLiteral("PRAGMA user_version=%1").arg(StepCount));
    if (done && query.exec(QStringLiteral("COMMIT")))
        return {Verdict::Ready, QString()};
    const QString why = query.lastError().text();
    query.exec(QStringLiteral("ROLLBACK"));
    return {Verdict::Unwritable, why};
}

void JournalWriter::CloseConnection()
{
    prepared_.clear();
    if (QSqlDatabase::contains(connection_)) {
        QSqlDatabase::database(connection_, false).close();
        QSqlDatabase::removeDatabase(connection_);
    }
}

void JournalWriter::Fail(const QString& text)
{
    Close();
    if (failed_)
        return;
    failed_ = true;
    emit Told(text + QStringLiteral("\n\nЗанятия идут дальше без дневника."));
}

bool JournalWriter::Run(const QString& statement, const QVariantList& values, qint64* insertedId)
{
    auto found = prepared_.find(statement);
    if (found == prepared_.end()) {
        QSqlQuery query(QSqlDatabase::database(connection_, false));
        query.prepare(statement);
        found = prepared_.emplace(statement, std::move(query)).first;
    }
    QSqlQuery& query = found->second;
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, values[i]);
    if (!query.exec()) {
        query.finish();
        Fail(QStringLiteral("Не удалось записать в дневник занятий\n%1\n\n%2")
                 .arg(Native(path_), query.lastError().text()));
        return false;
    }
    if (insertedId)
        *insertedId = query.lastInsertId().toLongLong();
    emit Written();
    return true;
}
