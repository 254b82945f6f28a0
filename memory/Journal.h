// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drill/DrillEvents.h"

#include <QObject>
#include <QSqlQuery>
#include <QString>

// The learner's journal: every session and every judged answer, one row each,
// in an SQLite database in the user's data folder, kept while "Запоминать
// настройки и вести дневник занятий" is on. It listens to the drill window;
// nothing in the drill knows it exists.
//
// A row is written as the answer is judged, so a program that is killed loses
// no answer it had judged (the database runs in WAL mode, whose commits outlive
// the process). A journal that cannot be used is told once, without holding up
// the drill, and the drill goes on without it: a file that is not a journal or
// is damaged is moved aside under a dated name and a new journal starts; one
// from a newer version of the program, or one that cannot be written, is left
// as it is.
class Journal : public QObject {
    Q_OBJECT

public:
    // The version of the journal's tables that this program writes.
    static constexpr int SchemaVersion = 1;

    explicit Journal(QObject* parent = nullptr);
    ~Journal() override;

    // Where the journal lies: ladovik/journal.sqlite in the user's data folder.
    static QString FilePath();

    // Follows the option and the drill window from now on.
    void Follow();

private:
    enum class Verdict { Ready, Damaged, Newer, Unwritable };
    struct Opening {
        Verdict verdict;
        QString detail;
    };

    void OptionSwitched();
    Opening Prepare();
    Opening Migrate(QSqlQuery& query);
    bool Open();
    void Close();
    void CloseConnection();
    void SessionStarted(long long atMs);
    void AnswerJudged(const JudgedAnswer& answer);
    void SessionEnded(SessionEnd how, long long atMs);
    bool Run(const QString& statement, const QVariantList& values, qint64* insertedId = nullptr);
    void Fail(const QString& text);

    const QString connection_;
    bool open_ = false;
    bool failed_ = false;   // told once a run; the journal is not tried again
    qint64 session_ = -1;
};
