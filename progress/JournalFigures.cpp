// SPDX-License-Identifier: GPL-3.0-or-later
#include "JournalFigures.h"

#include <QDateTime>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTimeZone>
#include <QUuid>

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

// The first moment counted, in UTC; none for all of the journal.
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

QString Statement(Period period, const AnswerFilter& filter, bool bounded)
{
    QString statement
        = QStringLiteral("SELECT answered_utc_ms, tonic, mode, item, answer, right, answer_ms FROM answers WHERE 1");
    if (period == Period::ThisSession)
        statement += QStringLiteral(" AND session_id = (SELECT max(id) FROM sessions)");
    if (bounded)
        statement += QStringLiteral(" AND answered_utc_ms >= :start");
    if (filter.mode)
        statement += QStringLiteral(" AND mode = :mode");
    if (filter.byEar)
        statement += QStringLiteral(" AND by_ear = :byEar");
    return statement;
}

struct Times {
    Tally tally;
    std::vector<long long> ms;

    void Add(bool right, long long answerMs)
    {
        tally.answers += 1;
        tally.right += right;
        ms.push_back(answerMs);
    }
    Tally Done()
    {
        tally.medianMs = Median(ms);
        return tally;
    }
};

}   // namespace

long long Median(std::vector<long long>& values)
{
    if (values.empty())
        return 0;
    const auto middle = values.begin() + values.size() / 2;
    std::nth_element(values.begin(), middle, values.end());
    if (values.size() % 2)
        return *middle;
    const long long upper = *middle;
    const long long lower = *std::max_element(values.begin(), middle);
    return (lower + upper) / 2;
}

JournalFigures ReadJournalFigures(const QString& path, Period period, const AnswerFilter& filter, qint64 nowUtcMs)
{
    JournalFigures figures;
    if (!QFileInfo::exists(path))
        return figures;
    const qint64 offsetMs = qint64(QDateTime::fromMSecsSinceEpoch(nowUtcMs).offsetFromUtc()) * 1000;
    const std::optional<qint64> start = PeriodStart(period, nowUtcMs, offsetMs);
    const QString connection = QStringLiteral("figures-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        database.setDatabaseName(path);
        database.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=2000"));
        QSqlQuery query(database);
        query.setForwardOnly(true);
        const bool prepared = database.open() && query.prepare(Statement(period, filter, bool(start)));
        if (start)
            query.bindValue(QStringLiteral(":start"), *start);
        if (filter.mode)
            query.bindValue(QStringLiteral(":mode"), *filter.mode == DrillMode::Degree ? "degree" : "note");
        if (filter.byEar)
            query.bindValue(QStringLiteral(":byEar"), int(*filter.byEar));
        figures.readable = prepared && query.exec();

        std::array<Times, PitchClassCount> degrees;
        std::map<qint64, Times> days;
        while (figures.readable && query.next()) {
            const qint64 answered = query.value(0).toLongLong();
            const int tonic = query.value(1).toInt();
            const bool degreeMode = query.value(2).toString() == u"degree";
            const int item = query.value(3).toInt();
            const int answer = query.value(4).toInt();
            const bool right = query.value(5).toBool();
            const long long answerMs = query.value(6).toLongLong();
            if (tonic < 0 || tonic >= PitchClassCount || item < 0 || item >= PitchClassCount || answer < 0
                || answer >= PitchClassCount)
                continue;   // a row no program of ours wrote
            const int asked = degreeMode ? PitchClassDifference(item, tonic) : item;
            const int answeredDegree = degreeMode ? answer : PitchClassDifference(answer, tonic);
            degrees[asked].Add(right, answerMs);
            days[LocalDay(answered, offsetMs)].Add(right, answerMs);
            if (!right)
                figures.confusions[asked][answeredDegree] += 1;
        }
        for (int degree = 0; degree < PitchClassCount; ++degree)
            figures.degrees[degree] = degrees[degree].Done();
        for (auto& [day, times] : days)
            figures.days.push_back({QDate(1970, 1, 1).addDays(day), times.Done()});
    }
    QSqlDatabase::removeDatabase(connection);
    return figures;
}
