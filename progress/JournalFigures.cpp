// SPDX-License-Identifier: GPL-3.0-or-later
#include "JournalFigures.h"

#include "memory/JournalWriter.h"

#include "progress/ReadOnlyJournal.h"

#include <QDateTime>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <algorithm>
#include <map>

namespace {

constexpr qint64 MsPerDay = 24 * 60 * 60 * 1000;

// Whole local days since the epoch.
qint64 LocalDay(qint64 utcMs, qint64 offsetMs)
{
    const qint64 local = utcMs + offsetMs;
    return local >= 0 ? local / MsPerDay : (local - MsPerDay + 1) / MsPerDay;
}

// The first moment counted, in UTC; none for all of the journal or a session.
std::optional<qint64> PeriodStart(Period period, qint64 nowUtcMs, qint64 offsetMs)
{
    const qint64 today = LocalDay(nowUtcMs, offsetMs) * MsPerDay - offsetMs;
    switch (period) {
    case Period::Today:
        return today;
    case Period::Week:
        return today - 6 * MsPerDay;
    case Period::Month:
        return today - 29 * MsPerDay;
    case Period::ThisSession:
    case Period::All:
        break;
    }
    return std::nullopt;
}

long long Median(std::vector<long long>& values)
{
    if (values.empty())
        return 0;
    const auto middle = values.begin() + values.size() / 2;
    std::nth_element(values.begin(), middle, values.end());
    if (values.size() % 2)
        return *middle;
    return (*std::max_element(values.begin(), middle) + *middle) / 2;
}

struct Times {
    Tally tally;
    std::vector<long long> ms;

    void Add(const JournalAnswer& answer)
    {
        tally.answers += 1;
        tally.right += answer.right;
        ms.push_back(answer.answerMs);
    }
    Tally Done()
    {
        tally.medianMs = Median(ms);
        return tally;
    }
};

}   // namespace

JournalAnswers::JournalAnswers(QString path)
    : path_(std::move(path))
{
}

bool JournalAnswers::Update()
{
    if (!QFileInfo::exists(path_)) {
        answers_.clear();
        return readable_ = true;
    }
    return readable_ = Read();
}

// The answers come as three numbers each, the small ones packed into one: a
// year of practice is read in one pass without a value object per column.
bool JournalAnswers::Read()
{
    return WithReadOnlyJournal(path_, [this](QSqlDatabase& database) {
        QSqlQuery query(database);
        query.setForwardOnly(true);
        const qint64 last = answers_.empty() ? 0 : answers_.back().id;
        if (!query.exec(QStringLiteral("SELECT coalesce(max(id), 0), (SELECT coalesce(max(id), 0) FROM sessions) "
                                       "FROM answers"))
            || !query.next())
            return false;
        const qint64 newest = query.value(0).toLongLong();
        lastSession_ = query.value(1).toLongLong();
        if (newest < last)
            answers_.clear();   // taken away: read again from the start
        const qint64 from = answers_.empty() ? 0 : answers_.back().id;
        newerVersion_ = query.exec(QStringLiteral("PRAGMA user_version")) && query.next()
            && query.value(0).toInt() > JournalWriter::SchemaVersion;
        if (!query.exec(
                QStringLiteral("SELECT id, session_id, answered_utc_ms, answer_ms + 4294967296 * ("
                               " CASE WHEN mode = 'degree' THEN (item - tonic + 12) % 12 ELSE item END"
                               " + 16 * CASE WHEN mode = 'degree' THEN answer ELSE (answer - tonic + 12) % 12 END"
                               " + 256 * (right <> 0) + 512 * (by_ear <> 0) + 1024 * (mode = 'note'))"
                               " FROM answers WHERE id > %1 AND tonic BETWEEN 0 AND 11 AND item BETWEEN 0 AND 11"
                               " AND answer BETWEEN 0 AND 11 AND answer_ms BETWEEN 0 AND 4294967295 ORDER BY id")
                    .arg(from)))
            return false;
        while (query.next()) {
            const qint64 packed = query.value(3).toLongLong();
            const qint64 flags = packed >> 32;
            JournalAnswer answer;
            answer.id = query.value(0).toLongLong();
            answer.session = query.value(1).toLongLong();
            answer.answeredUtcMs = query.value(2).toLongLong();
            answer.answerMs = packed & 0xffffffff;
            answer.asked = int(flags & 15);
            answer.answered = int((flags >> 4) & 15);
            answer.right = flags & 256;
            answer.byEar = flags & 512;
            answer.mode = flags & 1024 ? DrillMode::Note : DrillMode::Degree;
            answers_.push_back(answer);
        }
        return true;
    });
}

JournalFigures JournalAnswers::Figures(Period period, const AnswerFilter& filter, qint64 nowUtcMs) const
{
    JournalFigures figures;
    figures.readable = readable_;
    figures.newerVersion = newerVersion_;
    const qint64 offsetMs = qint64(QDateTime::fromMSecsSinceEpoch(nowUtcMs).offsetFromUtc()) * 1000;
    const std::optional<qint64> start = PeriodStart(period, nowUtcMs, offsetMs);
    std::array<Times, PitchClassCount> degrees;
    std::map<qint64, Times> days;
    for (const JournalAnswer& answer : answers_) {
        if ((start && answer.answeredUtcMs < *start)
            || (period == Period::ThisSession && answer.session != lastSession_)
            || (filter.mode && answer.mode != *filter.mode) || (filter.byEar && answer.byEar != *filter.byEar))
            continue;
        degrees[answer.asked].Add(answer);
        days[LocalDay(answer.answeredUtcMs, offsetMs)].Add(answer);
        if (!answer.right)
            figures.confusions[answer.asked][answer.answered] += 1;
    }
    for (int degree = 0; degree < PitchClassCount; ++degree)
        figures.degrees[degree] = degrees[degree].Done();
    for (auto& [day, times] : days)
        figures.days.push_back({QDate(1970, 1, 1).addDays(day), times.Done()});
    return figures;
}

JournalFigures ReadJournalFigures(const QString& path, Period period, const AnswerFilter& filter, qint64 nowUtcMs)
{
    JournalAnswers answers(path);
    answers.Update();
    return answers.Figures(period, filter, nowUtcMs);
}
