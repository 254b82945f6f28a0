// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drill/ReviewQueue.h"

#include <QObject>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>

#include <map>
#include <vector>

// Writes the journal's rows, on a thread of its own: a commit costs more than
// judging an answer, and the drill is not to wait for it. Every call opens the
// journal first if it is not open yet. A journal that cannot be used is told
// once through Told and not tried again: a file that is not a journal or is
// damaged is moved aside under a dated name and a new journal begins; one from
// a newer version of the program, or one that cannot be written, is left as it is.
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
};

class JournalWriter : public QObject {
    Q_OBJECT

public:
    // The version of the journal's tables that this program writes.
    static constexpr int SchemaVersion = 3;

    explicit JournalWriter(QString path);
    ~JournalWriter() override;

    void StartSession(qint64 startedUtcMs, const QString& options);
    // One answer of the session started last; none where it could not be written.
    void WriteAnswer(const AnswerRow& answer);
    void EndSession(qint64 endedUtcMs, const QString& how);
    // The review queue of mistakes, kept between runs.
    void SaveReviewQueue(const std::vector<ReviewEntry>& entries);
    std::vector<ReviewEntry> ReadReviewQueue();
    // Deletes every answer, every session but the one running, and the review queue.
    void Clear();
    void Close();

signals:
    void Told(const QString& text);
    void Written();   // a change is in the database
    void SessionBegun(qint64 id);   // the row of the session started last is in the database

private:
    enum class Verdict { Ready, Damaged, Newer, Unwritable };
    struct Opening {
        Verdict verdict;
        QString detail;
    };

    bool Open();
    Opening Prepare();
    Opening Migrate(QSqlQuery& query);
    void CloseConnection();
    bool Run(const QString& statement, const QVariantList& values = {}, qint64* insertedId = nullptr);
    void Fail(const QString& text);

    const QString path_;
    const QString connection_;
    bool open_ = false;
    bool failed_ = false;
    qint64 session_ = -1;
    qint64 question_ = -1;   // the id of the answer that opened the question answered last
    std::map<QString, QSqlQuery> prepared_;   // each statement parsed once
};
