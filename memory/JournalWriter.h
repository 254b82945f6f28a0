// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drill/ReviewQueue.h"
#include "memory/StorageFault.h"

#include <QObject>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>

#include <deque>
#include <map>
#include <optional>
#include <variant>
#include <vector>

// Writes the journal's rows, on a thread of its own: a commit costs more than
// judging an answer, and the drill is not to wait for it. Every call opens the
// journal first if it is not open yet. What cannot be written now (a full disk,
// no rights, another program holding the file) waits in memory, in order, until
// Flush finds the journal writable again; Trouble tells why meanwhile. A file
// that is not a journal or is damaged is moved aside under a dated name and a
// new journal begins; one from a newer version of the program is left as it is.
// The journal's word for a drill: "degree" or "note".
const char* ModeWord(DrillMode mode);

// One answer as the journal keeps it; the names are the journal's own words.
struct AnswerRow {
    qint64 posedUtcMs = 0;
    qint64 answeredUtcMs = 0;
    qint64 answerMs = 0;   // from the question's posing, on the drill's clock
    int tonic = 0;
    const char* mode = "";
    int item = 0;
    int answer = 0;
    bool right = false;
    bool byEar = false;
    const char* input = "";
    bool fromReview = false;
    bool firstAttempt = true;   // the question's first answer; else a correction of a miss
    const char* scale = "major";   // the mode it was played in
    std::optional<double> cents = std::nullopt;   // a sung answer's: off the exact pitch of its note
};

class JournalWriter : public QObject {
    Q_OBJECT

public:
    // The version of the journal's tables that this program writes.
    static constexpr int SchemaVersion = 5;

    explicit JournalWriter(QString path);
    ~JournalWriter() override;

    // Each of these waits in order until the journal can take it, and is
    // written at once where it can.
    void StartSession(qint64 startedUtcMs, const QString& options);
    void WriteAnswer(const AnswerRow& answer);   // of the session started last
    void EndSession(qint64 endedUtcMs, const QString& how);
    // Deletes every answer, every session but the one running, and the review queue.
    void Clear();
    // The review queue of mistakes, kept between runs: only the latest waits.
    void SaveReviewQueue(const std::vector<ReviewEntry>& entries);

    std::vector<ReviewEntry> ReadReviewQueue();
    // Tries again to write what waits.
    void Flush();
    // The answers not written: waiting, or given up on a newer version's journal.
    int Unwritten() const;
    // Lets the journal go; what waits is forgotten.
    void Close();

signals:
    void Told(const QString& text);   // news the learner is to read: a damaged journal set aside
    // Why the journal cannot be written now (empty: it is written as the
    // answers come), and whether that may pass.
    void Trouble(const QString& cause, bool passing);
    void Written();   // a change is in the database
    void SessionBegun(qint64 id);   // the row of the session started last is in the database

private:
    struct SessionStart {
        qint64 startedUtcMs = 0;
        QString options;
    };
    struct SessionEnd {
        qint64 endedUtcMs = 0;
        QString how;
    };
    struct ClearAll { };
    using Step = std::variant<SessionStart, AnswerRow, SessionEnd, ClearAll>;

    enum class Verdict { Ready, Damaged, Newer, Unwritable };
    struct Opening {
        Verdict verdict;
        QSqlError error;
    };

    void Add(Step step);
    int WaitingAnswers() const;
    bool Open();
    bool SetDamagedAside();
    Opening Prepare();
    Opening Migrate(QSqlQuery& query);
    void CheckStillOurs();
    bool Do(const SessionStart& start);
    bool Do(const AnswerRow& answer);
    bool Do(const SessionEnd& end);
    bool Do(const ClearAll&);
    bool InsertRunningSession();
    bool WriteReviewQueue(const std::vector<ReviewEntry>& entries);
    void CloseConnection();
    void ForgetRows();
    bool Run(const QString& statement, const QVariantList& values = {}, qint64* insertedId = nullptr);
    void Failed(const QSqlError& error);
    void Report();

    const QString path_;
    const QString connection_;
    bool open_ = false;
    StorageFault fault_ = StorageFault::None;
    QString lastError_;   // the database's words for the fault, as last written to the error output
    bool setAside_ = false;   // a damaged journal was just set aside: a new one is to be begun
    std::deque<Step> waiting_;
    std::optional<std::vector<ReviewEntry>> queueToSave_;
    int givenUp_ = 0;   // answers that a newer version's journal will not take
    std::optional<SessionStart> running_;   // the session answers belong to
    qint64 session_ = -1;   // its row in the journal open; -1 where not written there yet
    qint64 question_ = -1;   // the id of the answer that opened the question answered last
    std::map<QString, QSqlQuery> prepared_;   // each statement parsed once
    StorageFault reported_ = StorageFault::None;
};
