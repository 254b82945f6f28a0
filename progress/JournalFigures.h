// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drill/DrillEvents.h"
#include "drill/DrillRules.h"
#include "drill/Modes.h"

#include <QDate>
#include <QString>

#include <array>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

// What the progress window shows, worked out from the journal. The figures
// count questions: a question is its first answer and, after a miss, the
// answers that corrected it, up to the right one.

// The stretch of practice looked at, counted in the learner's local days.
enum class Period { ThisSession, Today, Week, Month, All };

// Which questions count: of one drill or both, asked by sight or by ear or
// both, played in one mode or in any, first answered by one input or by any.
struct AnswerFilter {
    std::optional<DrillMode> mode;
    std::optional<bool> byEar;
    std::optional<ScaleMode> scaleMode;
    std::optional<AnswerInput> input;
};

// The questions of one degree, or of one day.
struct Tally {
    int questions = 0;
    int firstTry = 0;   // answered right at the first answer
    int solved = 0;   // answered right at all, at the first answer or later
    int answers = 0;   // first answers and corrections
    int wrong = 0;   // answers that were wrong
    // From the question's posing to its right answer, over the solved ones; the
    // mean of the middle two for an even count; 0 where none was solved.
    long long medianMs = 0;
    long long spentMs = 0;   // from each question's posing to its last answer, summed

    int PercentFirstTry() const { return questions ? (100 * firstTry + questions / 2) / questions : 0; }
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
    std::vector<DayTally> days;   // oldest first, only days with questions
    bool readable = true;   // false where the journal could not be read
    bool newerVersion = false;   // written by a newer program: read, never written
};

// A degree asked fewer times than this says too little to be called weak.
constexpr int QuestionsToJudge = 5;

struct Confusion {
    int asked = 0;
    int answered = 0;
    int count = 0;
};

// What to practise next: the weakest degrees (the fewest right at the first
// try, then the slowest) among those asked at least QuestionsToJudge times,
// and the most frequent confusions; up to `most` of each, worst first.
struct Advice {
    std::vector<int> weakest;
    int unjudged = 0;   // degrees asked, but too seldom to judge
    std::vector<Confusion> confusions;
};

Advice AdviceFrom(const JournalFigures& figures, int most = 3);

// The journal's answers held in memory: read once, then only what is new, so
// that another period or filter costs no reading at all, and the figures
// shown grow by the new answers alone.
class JournalAnswers {
public:
    explicit JournalAnswers(QString path);
    ~JournalAnswers();

    // Reads what was added since the last reading; all again where answers
    // were taken away. False where the journal could not be read.
    bool Update();

    // The figures of the period ending at `nowUtcMs`, in local days by the
    // offset from UTC in force then; "this session" is `session`, and has no
    // questions where none runs.
    JournalFigures Figures(Period period, const AnswerFilter& filter, qint64 nowUtcMs,
                           std::optional<qint64> session = std::nullopt);

private:
    struct Question {
        qint64 session = 0;
        qint64 posedUtcMs = 0;
        int asked = 0;   // the degree asked
        DrillMode mode = DrillMode::Degree;
        bool byEar = false;
        ScaleMode scaleMode = ScaleMode::Major;
        int input = 0;   // of its first answer, an AnswerInput; one past them where the journal's word is unknown
        bool solved = false;   // by the answers read so far
        qint64 lastMs = 0;   // the time of its latest answer read so far
    };
    struct Answer {
        std::size_t question = 0;   // in questions_
        qint64 answerMs = 0;   // from the question's posing
        qint64 spentMs = 0;   // added to the question's time by this answer
        int answered = 0;   // the degree answered
        bool right = false;
        bool opens = false;   // the question's first answer
        bool solves = false;   // the question's right answer
    };
    class Sums;

    bool Read();
    void Forget();
    void Add(qint64 questionId, const Question& asked, const Answer& answer);

    const QString path_;
    std::vector<Question> questions_;
    std::vector<Answer> answers_;
    std::unordered_map<qint64, std::size_t> questionIndex_;   // by the journal's question id
    qint64 lastId_ = 0;   // of the answer read last
    qint64 lastPosedUtcMs_ = 0;   // and its posing, to know it again
    int version_ = 0;   // of the journal's tables when read
    std::unique_ptr<Sums> sums_;   // of the figures asked for last
    bool readable_ = true;
    bool newerVersion_ = false;
};

// The figures of the journal at `path`, read anew. A missing journal has no answers.
JournalFigures ReadJournalFigures(const QString& path, Period period, const AnswerFilter& filter, qint64 nowUtcMs,
                                  std::optional<qint64> session = std::nullopt);
