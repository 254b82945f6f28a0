// SPDX-License-Identifier: GPL-3.0-or-later
#include "JournalWriter.h"

#include "memory/SetAside.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QUuid>

#include <algorithm>
#include <iterator>
#include <utility>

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
    {
        // The mode the question was played in ("Лад"); before there was a
        // choice, every question was asked in major.
        "ALTER TABLE answers ADD COLUMN scale TEXT NOT NULL DEFAULT 'major'",
    },
    {
        // A sung answer ("voice"): how many cents its note lay off the exact
        // pitch. NULL for every other input, and for the answers before.
        "ALTER TABLE answers ADD COLUMN cents REAL",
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
    Add(SessionStart{startedUtcMs, options});
}

void JournalWriter::WriteAnswer(const AnswerRow& answer)
{
    Add(answer);
}

void JournalWriter::EndSession(qint64 endedUtcMs, const QString& how)
{
    Add(SessionEnd{endedUtcMs, how});
}

void JournalWriter::Clear()
{
    queueToSave_.reset();
    Add(ClearAll{});
}

void JournalWriter::SaveReviewQueue(const std::vector<ReviewEntry>& entries)
{
    queueToSave_ = entries;
    Flush();
}

void JournalWriter::Add(Step step)
{
    waiting_.push_back(std::move(step));
    Flush();
}

void JournalWriter::Flush()
{
    CheckStillOurs();
    if (fault_ == StorageFault::Newer) {
        givenUp_ += WaitingAnswers();
        waiting_.clear();
        queueToSave_.reset();
    }
    bool written = Open();
    while (written && !waiting_.empty()) {
        written = std::visit([this](const auto& step) { return Do(step); }, waiting_.front());
        if (written)
            waiting_.pop_front();
        else if (std::exchange(setAside_, false))
            written = Open();   // a damaged journal set aside: the rest goes to a new one
    }
    if (written && queueToSave_ && WriteReviewQueue(*queueToSave_))
        queueToSave_.reset();
    if (written && open_ && waiting_.empty() && !queueToSave_) {
        fault_ = StorageFault::None;
        lastError_.clear();
    }
    Report();
}

int JournalWriter::Unwritten() const
{
    return givenUp_ + WaitingAnswers();
}

int JournalWriter::WaitingAnswers() const
{
    return int(std::count_if(waiting_.begin(), waiting_.end(),
                             [](const Step& step) { return std::holds_alternative<AnswerRow>(step); }));
}

// The file may have been deleted, or taken over by a newer version of the
// program, while it was open: rows written into a deleted file are lost, and
// rows of this version would spoil the newer one's tables.
void JournalWriter::CheckStillOurs()
{
    if (!open_)
        return;
    QSqlQuery query(QSqlDatabase::database(connection_, false));
    if (!QFileInfo::exists(path_)) {
        CloseConnection();
        ForgetRows();
    } else if (query.exec(QStringLiteral("PRAGMA user_version")) && query.next()
               && query.value(0).toInt() > SchemaVersion) {
        query.finish();
        CloseConnection();
        fault_ = StorageFault::Newer;
    }
}

bool JournalWriter::Do(const SessionStart& start)
{
    running_ = start;
    session_ = -1;
    return InsertRunningSession();
}

// A question's first answer names the question by its own id, which SQLite
// gives as one more than the largest, within the same statement: another copy
// of the program writing the same journal cannot come between.
bool JournalWriter::Do(const AnswerRow& answer)
{
    if (!running_)
        return true;   // no session to belong to
    if (session_ < 0 && !InsertRunningSession())
        return false;
    const bool opensQuestion = answer.firstAttempt || question_ < 0;
    qint64 id = -1;
    if (!Run(
            QStringLiteral(
                "INSERT INTO answers (session_id, posed_utc_ms, answered_utc_ms, answer_ms, tonic, mode, "
                "item, answer, right, by_ear, input, from_review, scale, cents, question_id) VALUES (?, ?, ?, ?, ?, ?, "
                "?, ?, ?, ?, ?, ?, ?, ?, CASE WHEN ? THEN (SELECT coalesce(max(id), 0) + 1 FROM answers) ELSE ? END)"),
            {session_, answer.posedUtcMs, answer.answeredUtcMs, answer.answerMs, answer.tonic,
             QString::fromLatin1(answer.mode), answer.item, answer.answer, answer.right, answer.byEar,
             QString::fromLatin1(answer.input), answer.fromReview, QString::fromLatin1(answer.scale),
             answer.cents ? QVariant(*answer.cents) : QVariant(QMetaType(QMetaType::Double)), opensQuestion, question_},
            &id))
        return false;
    if (opensQuestion)
        question_ = id;
    return true;
}

bool JournalWriter::Do(const SessionEnd& end)
{
    if (session_ >= 0
        && !Run(QStringLiteral("UPDATE sessions SET ended_utc_ms = ?, ended_by = ? WHERE id = ?"),
                {end.endedUtcMs, end.how, session_}))
        return false;
    running_.reset();
    session_ = -1;
    return true;
}

bool JournalWriter::Do(const ClearAll&)
{
    return Run(QStringLiteral("DELETE FROM answers"))
        && Run(QStringLiteral("DELETE FROM sessions WHERE id <> ?"), {session_})
        && Run(QStringLiteral("DELETE FROM review_queue"));
}

// The session's row is written with its first step that the journal takes, in
// a new journal too where the old one was set aside or deleted meanwhile.
bool JournalWriter::InsertRunningSession()
{
    qint64 id = -1;
    if (!Run(QStringLiteral("INSERT INTO sessions (started_utc_ms, options) VALUES (?, ?)"),
             {running_->startedUtcMs, running_->options}, &id))
        return false;
    session_ = id;
    question_ = -1;
    emit SessionBegun(id);
    return true;
}

// The whole queue at once, in one transaction: it is a handful of rows, and a
// half-written queue would bring back questions already answered.
bool JournalWriter::WriteReviewQueue(const std::vector<ReviewEntry>& entries)
{
    if (!Run(QStringLiteral("BEGIN IMMEDIATE")))
        return false;
    bool saved = Run(QStringLiteral("DELETE FROM review_queue"));
    for (const ReviewEntry& entry : entries)
        saved = saved
            && Run(QStringLiteral("INSERT INTO review_queue (tonic, mode, item, others_to_wait, rights_to_go) "
                                  "VALUES (?, ?, ?, ?, ?)"),
                   {entry.question.tonic, QString::fromLatin1(ModeWord(entry.question.mode)), entry.question.item,
                    entry.othersToWait, entry.rightsToGo});
    saved = saved && Run(QStringLiteral("COMMIT"));
    if (!saved && open_)
        QSqlQuery(QSqlDatabase::database(connection_, false)).exec(QStringLiteral("ROLLBACK"));
    return saved;
}

// A journal not yet begun holds no queue, and is not begun for asking.
std::vector<ReviewEntry> JournalWriter::ReadReviewQueue()
{
    std::vector<ReviewEntry> entries;
    if (!QFileInfo::exists(path_) || !Open()) {
        Report();
        return entries;
    }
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

// The rows written so far are in a file that is no longer the journal: the
// session running is written anew in the next one.
void JournalWriter::ForgetRows()
{
    session_ = -1;
    question_ = -1;
}

void JournalWriter::Close()
{
    CloseConnection();
    ForgetRows();
    waiting_.clear();
    queueToSave_.reset();
    givenUp_ = 0;
    running_.reset();
    fault_ = StorageFault::None;
    Report();
}

bool JournalWriter::Open()
{
    if (open_)
        return true;
    if (fault_ == StorageFault::Newer)
        return false;
    const QString folder = QFileInfo(path_).path();
    if (!QDir().mkpath(folder)) {
        fault_ = QFileInfo::exists(folder) ? StorageFault::NoFolder : StorageFault::FolderReadOnly;
        return false;
    }
    Opening opening = Prepare();
    if (opening.verdict == Verdict::Damaged) {
        CloseConnection();
        if (!SetDamagedAside())
            return false;
        opening = Prepare();
    }
    switch (opening.verdict) {
    case Verdict::Ready:
        open_ = true;
        return true;
    case Verdict::Newer:
        fault_ = StorageFault::Newer;
        break;
    case Verdict::Damaged:
    case Verdict::Unwritable:
        Failed(opening.error);
        break;
    }
    CloseConnection();
    return false;
}

// Not a journal, or a damaged one: kept aside, and a new one begun.
bool JournalWriter::SetDamagedAside()
{
    const QString aside = SetAside(path_);
    for (const char* companion : {"-wal", "-shm"})
        if (QFileInfo::exists(path_ + companion))
            SetAside(path_ + companion);
    if (aside.isEmpty()) {
        fault_ = StorageFault::Damaged;
        return false;
    }
    setAside_ = true;
    ForgetRows();
    emit Told(QStringLiteral("Файл дневника занятий не удалось прочитать: он повреждён или это не дневник. "
                             "Он сохранён под именем\n%1\nи начат новый дневник.")
                  .arg(Native(aside)));
    return true;
}

// Opens the connection and brings the tables up to this version. Leaves the
// connection open where the journal is ready; the caller closes it otherwise.
JournalWriter::Opening JournalWriter::Prepare()
{
    QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection_);
    database.setDatabaseName(path_);
    // Another copy of the program may be writing: wait a moment for it rather
    // than fail. Longer is not needed: what finds the journal busy waits anyway.
    database.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=1000"));
    if (!database.open())
        return {Verdict::Unwritable, database.lastError()};
    QSqlQuery query(database);
    if (!query.exec(QStringLiteral("PRAGMA user_version")) || !query.next())
        return {IsDamage(query.lastError()) ? Verdict::Damaged : Verdict::Unwritable, query.lastError()};
    if (query.value(0).toInt() > SchemaVersion)
        return {Verdict::Newer, QSqlError()};
    if (!query.exec(QStringLiteral("PRAGMA quick_check")) || !query.next())
        return {IsDamage(query.lastError()) ? Verdict::Damaged : Verdict::Unwritable, query.lastError()};
    if (query.value(0).toString() != u"ok")
        return {Verdict::Damaged, QSqlError()};
    if (!query.exec(QStringLiteral("PRAGMA journal_mode=WAL"))
        || !query.exec(QStringLiteral("PRAGMA synchronous=NORMAL")))
        return {Verdict::Unwritable, query.lastError()};
    return Migrate(query);
}

// Another copy of the program may be bringing the same file up to date: the
// version is read again once this one holds the write lock.
JournalWriter::Opening JournalWriter::Migrate(QSqlQuery& query)
{
    if (!query.exec(QStringLiteral("BEGIN IMMEDIATE")))
        return {Verdict::Unwritable, query.lastError()};
    bool done = query.exec(QStringLiteral("PRAGMA user_version")) && query.next();
    const int version = done ? query.value(0).toInt() : 0;
    for (int step = version; done && step < StepCount; ++step)
        for (const QString& statement : MigrationSteps[step])
            done = done && query.exec(statement);
    if (done && version < StepCount)
        done = query.exec(QStringLiteral("PRAGMA user_version=%1").arg(StepCount));
    if (done && query.exec(QStringLiteral("COMMIT")))
        return {Verdict::Ready, QSqlError()};
    const QSqlError why = query.lastError();
    query.exec(QStringLiteral("ROLLBACK"));
    return {Verdict::Unwritable, why};
}

void JournalWriter::CloseConnection()
{
    open_ = false;
    prepared_.clear();
    if (QSqlDatabase::contains(connection_)) {
        QSqlDatabase::database(connection_, false).close();
        QSqlDatabase::removeDatabase(connection_);
    }
}

// The database's own words are for the error output; the learner reads the
// cause in plain Russian. A journal damaged while open is set aside now; one
// that failed otherwise is opened anew when tried again, as a connection
// opened on a read-only file stays read-only after the rights come back.
void JournalWriter::Failed(const QSqlError& error)
{
    // Once for each error, not on every try.
    if (error.text() != lastError_)
        qWarning("journal %s: %s", qPrintable(Native(path_)), qPrintable(error.text()));
    lastError_ = error.text();
    CloseConnection();
    if (IsDamage(error) && SetDamagedAside())
        return;
    // A cause already named stays named while the fault passes: the error a
    // try meets as the rights come back says nothing more.
    const StorageFault found = FaultOf(error, path_);
    if (found != StorageFault::DiskError || fault_ == StorageFault::None)
        fault_ = found;
}

void JournalWriter::Report()
{
    if (fault_ == reported_)
        return;
    reported_ = fault_;
    emit Trouble(FaultCause(fault_), Passing(fault_));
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
        const QSqlError error = query.lastError();
        query.finish();
        Failed(error);
        return false;
    }
    if (insertedId)
        *insertedId = query.lastInsertId().toLongLong();
    emit Written();
    return true;
}
