// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drill/DrillEvents.h"
#include "drill/ReviewQueue.h"
#include "memory/Options.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QThread>
#include <QTimer>

#include <functional>
#include <optional>
#include <vector>

class JournalWriter;

// What the journal is handed: whether it is kept ("Запоминать настройки и
// вести дневник занятий") and whether missed questions come back ("Повторять
// ошибки"), each as it is now; the options recorded with every session; and
// the review queue it keeps between runs.
struct JournalBinding {
    std::function<bool()> keeps = [] { return false; };
    std::function<bool()> repeatsMistakes = [] { return false; };
    std::vector<Option> options;
    ReviewQueue* review = nullptr;
};

// The learner's journal: every session and every judged answer, one row each,
// in an SQLite database in the user's data folder, kept while the learner asks
// for it. It hears of the drill's sessions and answers through its slots;
// nothing in the drill knows it exists.
//
// Rows are handed to a writer on a thread of its own as the answers are judged,
// and committed at once, within a fraction of a millisecond: the drill does not
// wait for the disk, and an answer whose judgement the learner has seen is in
// the database (WAL mode: a commit outlives a killed program). Where the
// journal cannot be written, the rows wait in memory and are tried again every
// few seconds; TroubleChanged tells why meanwhile, and a message about it waits
// until the session is over.
class Journal : public QObject {
    Q_OBJECT

public:
    // The default binding keeps nothing: a journal to read and clear.
    explicit Journal(JournalBinding binding = {}, QObject* parent = nullptr);
    ~Journal() override;

    // Where the journal lies: ladovik/journal.sqlite in the user's data folder.
    static QString FilePath();

    // Deletes every answer and every session but the one running, and the
    // review queue of mistakes.
    void Clear();

    // The options it is handed changed.
    void OptionSwitched();
    // Missed questions come back in a later run too: the queue kept is read
    // once it is wanted (kept, and missed questions repeated), without holding
    // up the drill.
    void RestoreReviewQueue();

    // Writes what is still waiting, and tells, in one line, of the answers that
    // could not be written at all. For the program's end, after the last session.
    void Finish();

    // Why the journal is not being kept, in a few plain words; empty while it is.
    QString Trouble() const { return trouble_; }

    // The journal's id of the session running, once its row is written.
    std::optional<qint64> RunningSession() const { return runningSession_; }

    // What the drill tells.
    void SessionStarted(long long atMs);
    void AnswerJudged(const JudgedAnswer& answer);
    void SessionEnded(SessionEnd how, long long atMs);

signals:
    void Written();   // a change is in the database
    void TroubleChanged(const QString& cause);   // see Trouble()

private:
    void Tell(const QString& text);
    void WriterTrouble(const QString& cause, bool passing);
    void TellTrouble();
    void SaveReviewQueue();
    JournalWriter* Writer();

    const JournalBinding binding_;
    bool sessionSent_ = false;   // the writer knows of the session running
    std::optional<qint64> runningSession_;
    long long lastPosedAtMs_ = -1;   // of the question answered last, on the drill's clock
    qint64 lastPosedUtcMs_ = 0;
    bool queueRequested_ = false;   // the queue kept has been asked for
    std::vector<ReviewEntry> savedQueue_;   // the queue as last handed to the writer
    QString trouble_;
    bool troubleTold_ = false;   // a message has told of it since the journal was last written
    QStringList toTell_;   // held back while a session runs: no box is to take the keyboard
    QTimer retry_;
    QThread thread_;
    JournalWriter* writer_;   // lives on thread_ once it runs
};
