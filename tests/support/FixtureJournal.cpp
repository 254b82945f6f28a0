// SPDX-License-Identifier: GPL-3.0-or-later
#include "FixtureJournal.h"

#include "memory/JournalWriter.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <algorithm>
#include <random>

namespace {

// Fills an SQLite journal with simulated practice. JournalWriter first creates the tables, then a
// second connection clears its session and inserts sessions and answers in one transaction. The
// seed fixes the random draws, while the times count back from the moment of the call.
constexpr qint64 DayMs = 24 * 3600 * 1000;
constexpr int SessionLength = 60;

// Degrees are counted in semitones above the tonic; these five lie outside the major scale.
bool IsAltered(int degree)
{
    return degree == 1 || degree == 3 || degree == 6 || degree == 8 || degree == 10;
}

}   // namespace

bool WriteFixtureJournal(const QString& path, int answers, int days, unsigned seed)
{
    QDir().mkpath(QFileInfo(path).path());
    {
        // The program's own writer lays out the tables.
        JournalWriter writer(path);
        writer.StartSession(0, "{}");
        writer.Close();
    }
    const QString name = QStringLiteral("fixture");
    // The database and its queries live in the block below, because the connection may be removed
    // only after they are gone.
    bool written = false;
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        database.setDatabaseName(path);
        QSqlQuery query(database);
        written = database.open() && database.transaction() && query.exec("DELETE FROM sessions");
        std::mt19937 random(seed);
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        QSqlQuery session(database);
        session.prepare("INSERT INTO sessions (id, started_utc_ms, ended_utc_ms, ended_by, options) "
                        "VALUES (?, ?, ?, 'stop', '{}')");
        QSqlQuery answer(database);
        answer.prepare(
            "INSERT INTO answers (id, session_id, posed_utc_ms, answered_utc_ms, answer_ms, tonic, mode, "
            "item, answer, right, by_ear, input, question_id) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        // Rounded up: 130 answers make three sessions, the last with 10.
        const int sessions = (answers + SessionLength - 1) / SessionLength;
        std::uniform_int_distribution<int> twelve(0, 11);
        std::uniform_real_distribution<double> chance(0, 1);
        std::lognormal_distribution<double> seconds(0.6, 0.45);
        int id = 0;
        for (int s = 0; written && s < sessions; ++s) {
            // Later sessions are better: the learner improves over the days.
            const double progress = sessions > 1 ? double(s) / (sessions - 1) : 1;
            // With 30 days, the first session starts 29 days and 8 hours ago and the last about 8
            // hours ago; s % 7 shifts the start by up to six minutes.
            qint64 posed = now - qint64((1 - progress) * (days - 1) * DayMs) - DayMs / 3 + s % 7 * 60000;
            const bool byEar = s % 5 == 4;
            const bool noteMode = s % 2;
            session.addBindValue(s + 1);
            session.addBindValue(posed);
            session.addBindValue(posed + SessionLength * 4000);
            written = session.exec();
            const int sessionEnd = std::min((s + 1) * SessionLength, answers);
            while (written && id < sessionEnd) {
                const int tonic = twelve(random);
                const int degree = twelve(random);
                // The degree drill asks for a note: tonic 9 with degree 4 gives (9 + 4) % 12 = 1.
                const int item = noteMode ? degree : (tonic + degree) % 12;
                // The chance of a right answer grows from 0.8 to 0.95 over the sessions, for
                // altered degrees from 0.55 to 0.7. The pace factor falls from 1.3 to 0.9, and is
                // 1.4 times that for altered degrees.
                const double skill = (IsAltered(degree) ? 0.55 : 0.8) + 0.15 * progress;
                const double pace = (IsAltered(degree) ? 1.4 : 1.0) * (1.3 - 0.4 * progress);
                // A miss keeps the question: it is answered again, from the same posing, until right.
                const int question = id + 1;
                qint64 ms = 0;
                bool right = false;
                while (written && !right && id < sessionEnd) {
                    right = chance(random) < skill;
                    // A miss lands a semitone above or below; adding 11 steps down without going
                    // negative, so degree 0 becomes 11.
                    const int answered = right ? degree : (degree + (chance(random) < 0.5 ? 1 : 11)) % 12;
                    // Added up over the misses, as each answer's time counts from the same posing.
                    ms += qint64(1000 * seconds(random) * pace);
                    // The braced list is evaluated from left to right, so id is raised first and
                    // the first answer's id equals `question`.
                    for (const QVariant& value :
                         QVariantList{++id, s + 1, posed, posed + ms, ms, tonic, noteMode ? "note" : "degree", item,
                                      noteMode ? (tonic + answered) % 12 : answered, right, byEar, "click", question})
                        answer.addBindValue(value);
                    written = answer.exec();
                }
                posed += ms + 800;
            }
        }
        // Committed only if every insert worked; otherwise the transaction is left uncommitted and
        // the function returns false.
        written = written && database.commit();
    }
    QSqlDatabase::removeDatabase(name);
    return written;
}
