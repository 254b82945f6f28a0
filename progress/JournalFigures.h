// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drill/DrillRules.h"

#include <QDate>
#include <QString>

#include <array>
#include <optional>
#include <vector>

// What the progress window shows, worked out from the journal.

// The stretch of practice looked at, counted in the learner's local days.
enum class Period { ThisSession, Today, Week, Month, All };

// Which answers count: of one drill or both, asked by sight or by ear or both.
struct AnswerFilter {
    std::optional<DrillMode> mode;
    std::optional<bool> byEar;
};

// The answers of one degree, or of one day.
struct Tally {
    int answers = 0;
    int right = 0;
    long long medianMs = 0;   // of the answer times; 0 without answers

    int PercentRight() const { return answers ? (100 * right + answers / 2) / answers : 0; }
};

struct DayTally {
    QDate day;
    Tally tally;
};

struct JournalFigures {
    // By the degree asked: the degree of the shown note over the tonic in the
    // degree drill, the degree shown in the note drill.
    std::array<Tally, PitchClassCount> degrees{};
    // Wrong answers: confusions[asked][answered], both as degrees over the tonic.
    std::array<std::array<int, PitchClassCount>, PitchClassCount> confusions{};
    std::vector<DayTally> days;   // oldest first, only days with answers
    bool readable = true;   // false where the journal could not be read
};

// The figures of the journal at `path` for the period ending at `nowUtcMs`
// (local days by the offset from UTC in force then). "This session" is the
// latest session in the journal. A missing journal has no answers.
JournalFigures ReadJournalFigures(const QString& path, Period period, const AnswerFilter& filter, qint64 nowUtcMs);

// The median of the values, the mean of the middle two for an even count; 0 for none.
long long Median(std::vector<long long>& values);
