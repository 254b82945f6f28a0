// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drill/DrillEvents.h"
#include "drill/ReviewQueue.h"

#include <QObject>
#include <QString>
#include <QThread>

#include <vector>

class JournalWriter;

// The learner's journal: every session and every judged answer, one row each,
// in an SQLite database in the user's data folder, kept while "Запоминать
// настройки и вести дневник занятий" is on. It listens to the drill window;
// nothing in the drill knows it exists.
//
// Rows are handed to a writer on a thread of its own as the answers are judged,
// and committed at once, within a fraction of a millisecond: the drill does not
// wait for the disk, and an answer whose judgement the learner has seen is in
// the database (WAL mode: a commit outlives a killed program). What the writer
// has to tell (a journal set aside, one it cannot use) is shown here, without
// holding up the drill.
class Journal : public QObject {
    Q_OBJECT

public:
    explicit Journal(QObject* parent = nullptr);
    ~Journal() override;

    // Where the journal lies: ladovik/journal.sqlite in the user's data folder.
    static QString FilePath();

    // Follows the option and the drill window from now on.
    void Follow();

    // Deletes every answer and every session but the one running.
    void Clear();

signals:
    void Written();   // a change is in the database

private:
    void OptionSwitched();
    void SessionStarted(long long atMs);
    void AnswerJudged(const JudgedAnswer& answer);
    void SessionEnded(SessionEnd how, long long atMs);
    void Tell(const QString& text);
    void RestoreReviewQueue();
    void SaveReviewQueue();
    JournalWriter* Writer();

    bool sessionSent_ = false;   // the writer knows of the session running
    bool queueRequested_ = false;   // the queue kept has been asked for
    std::vector<ReviewEntry> savedQueue_;   // the queue as last handed to the writer
    QThread thread_;
    JournalWriter* writer_;   // lives on thread_ once it runs
};
