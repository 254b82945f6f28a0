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
    long long medianMs = 0;   // of the answer times, the mean of the middle two for an even count; 0 without answers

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
    bool newerVersion = false;   // written by a newer program: read, never written
};

// One answer of the journal, as much of it as the figures need.
struct JournalAnswer {
    qint64 id = 0;
    qint64 session = 0;
    qint64 answeredUtcMs = 0;
    qint64 answerMs = 0;
    int asked = 0;   // the degree asked
    int answered = 0;   // the degree answered
    bool right = false;
    bool byEar = false;
    DrillMode mode = DrillMode::Degree;
};

// The journal's answers held in memory: read once, then only what is new, so
// that another period or filter costs no reading at all.
class JournalAnswers {
public:
    explicit JournalAnswers(QString path);

    // Reads what was added since the last reading; all again where answers
    // were taken away. False where the journal could not be read.
    bool Update();

    JournalFigures Figures(Period period, const AnswerFilter& filter, qint64 nowUtcMs) const;

private:
    bool Read();

    const QString path_;
    std::vector<JournalAnswer> answers_;
    qint64 lastSession_ = 0;
    bool readable_ = true;
    bool newerVersion_ = false;
};

// The figures of the journal at `path` for the period ending at `nowUtcMs`
// (local days by the offset from UTC in force then). "This session" is the
// latest session in the journal. A missing journal has no answers.
JournalFigures ReadJournalFigures(const QString& path, Period period, const AnswerFilter& filter, qint64 nowUtcMs);
