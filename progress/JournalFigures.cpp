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
#include <tuple>

namespace {

constexpr qint64 MsPerDay = 24 * 60 * 60 * 1000;
// The first version of the journal whose answers name their question, and
// the first that names the mode they were played in.
constexpr int QuestionsNamed = 3;
constexpr int ScaleModesNamed = 4;

// The index of an answer's mode in SQL: a mode the program does not know
// counts as none of those it can filter by.
QString ScaleModeIndex(int version)
{
    if (version < ScaleModesNamed)
        return QString::number(int(ScaleMode::Major));
    QString index = QStringLiteral("CASE scale");
    for (const ScaleMode mode : AllScaleModes)
        index += QStringLiteral(" WHEN '%1' THEN %2").arg(QLatin1String(ScaleModeWord(mode))).arg(int(mode));
    return index + QStringLiteral(" ELSE %1 END").arg(ScaleModeCount);
}

// The index of an answer's input in SQL, in AnswerInput's order; one past them
// for a word the program does not know.
QString InputIndex()
{
    return QStringLiteral("CASE input WHEN 'click' THEN %1 WHEN 'piano key' THEN %2 WHEN 'midi' THEN %3"
                          " WHEN 'voice' THEN %4 ELSE %5 END")
        .arg(int(AnswerInput::Click))
        .arg(int(AnswerInput::PianoKey))
        .arg(int(AnswerInput::MidiNote))
        .arg(int(AnswerInput::Voice))
        .arg(int(AnswerInput::Voice) + 1);
}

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

// Times kept sorted as far as they were asked for: a median after a few new
// times merges them in, in one pass.
class Times {
public:
    void Add(qint64 ms) { values_.push_back(ms); }

    long long Median()
    {
        if (sorted_ < values_.size()) {
            const auto added = values_.begin() + std::ptrdiff_t(sorted_);
            std::sort(added, values_.end());
            std::inplace_merge(values_.begin(), added, values_.end());
            sorted_ = values_.size();
        }
        if (values_.empty())
            return 0;
        const std::size_t middle = values_.size() / 2;
        return values_.size() % 2 ? values_[middle] : (values_[middle - 1] + values_[middle]) / 2;
    }

private:
    std::vector<qint64> values_;
    std::size_t sorted_ = 0;
};

}   // namespace

// The figures of one period and filter, added up answer by answer in the
// journal's order, so that new answers are added to them and nothing is
// counted again.
class JournalAnswers::Sums {
public:
    struct Scope {
        Period period = Period::All;
        std::optional<qint64> start;
        std::optional<qint64> session;
        AnswerFilter filter;
        qint64 offsetMs = 0;

        bool operator==(const Scope& other) const
        {
            return std::tie(period, start, session, filter.mode, filter.byEar, filter.scaleMode, filter.input, offsetMs)
                == std::tie(other.period, other.start, other.session, other.filter.mode, other.filter.byEar,
                            other.filter.scaleMode, other.filter.input, other.offsetMs);
        }
    };

    explicit Sums(Scope scope)
        : scope_(std::move(scope))
    {
    }

    const Scope& scope() const { return scope_; }

    // Adds the answers not yet taken.
    void Take(const std::vector<Question>& questions, const std::vector<Answer>& answers)
    {
        for (; taken_ < answers.size(); ++taken_) {
            const Answer& answer = answers[taken_];
            const Question& question = questions[answer.question];
            if (!Holds(question))
                continue;
            degrees_[question.asked].Take(answer);
            days_[LocalDay(question.posedUtcMs, scope_.offsetMs)].Take(answer);
            if (!answer.right)
                confusions_[question.asked][answer.answered] += 1;
        }
    }

    JournalFigures Figures()
    {
        JournalFigures figures;
        for (int degree = 0; degree < PitchClassCount; ++degree)
            figures.degrees[degree] = degrees_[degree].Done();
        figures.confusions = confusions_;
        figures.days.reserve(days_.size());
        for (auto& [day, running] : days_)
            figures.days.push_back({QDate(1970, 1, 1).addDays(day), running.Done()});
        return figures;
    }

private:
    struct Running {
        Tally tally;
        Times times;

        void Take(const Answer& answer)
        {
            tally.questions += answer.opens;
            tally.firstTry += answer.opens && answer.right;
            tally.solved += answer.solves;
            tally.answers += 1;
            tally.wrong += !answer.right;
            tally.spentMs += answer.spentMs;
            if (answer.solves)
                times.Add(answer.answerMs);
        }
        Tally Done()
        {
            tally.medianMs = times.Median();
            return tally;
        }
    };

    bool Holds(const Question& question) const
    {
        return (scope_.period != Period::ThisSession || (scope_.session && question.session == *scope_.session))
            && (!scope_.start || question.posedUtcMs >= *scope_.start)
            && (!scope_.filter.mode || question.mode == *scope_.filter.mode)
            && (!scope_.filter.byEar || question.byEar == *scope_.filter.byEar)
            && (!scope_.filter.scaleMode || question.scaleMode == *scope_.filter.scaleMode)
            && (!scope_.filter.input || question.input == int(*scope_.filter.input));
    }

    const Scope scope_;
    std::size_t taken_ = 0;
    std::array<Running, PitchClassCount> degrees_;
    std::map<qint64, Running> days_;
    std::array<std::array<int, PitchClassCount>, PitchClassCount> confusions_{};
};

JournalAnswers::JournalAnswers(QString path)
    : path_(std::move(path))
{
}

JournalAnswers::~JournalAnswers() = default;

bool JournalAnswers::Update()
{
    if (!QFileInfo::exists(path_)) {
        Forget();
        return readable_ = true;
    }
    return readable_ = Read();
}

void JournalAnswers::Forget()
{
    questions_.clear();
    answers_.clear();
    questionIndex_.clear();
    lastId_ = 0;
    lastPosedUtcMs_ = 0;
    sums_.reset();
}

// The answers come as five numbers each, the small ones packed into one: a
// year of practice is read in one pass without a value object per column.
bool JournalAnswers::Read()
{
    return WithReadOnlyJournal(path_, [this](QSqlDatabase& database) {
        QSqlQuery query(database);
        query.setForwardOnly(true);
        if (!query.exec(QStringLiteral("PRAGMA user_version")) || !query.next())
            return false;
        const int version = query.value(0).toInt();
        newerVersion_ = version > JournalWriter::SchemaVersion;
        // Cleared, set aside or given question ids since: read again from the start.
        const bool same = version == version_
            && (lastId_ == 0
                || (query.exec(QStringLiteral("SELECT posed_utc_ms FROM answers WHERE id = %1").arg(lastId_))
                    && query.next() && query.value(0).toLongLong() == lastPosedUtcMs_));
        if (!same)
            Forget();
        version_ = version;
        // An answer of an older journal is a question of its own until the
        // writer names its question.
        const QString questionId
            = version >= QuestionsNamed ? QStringLiteral("coalesce(question_id, id)") : QStringLiteral("id");
        if (!query.exec(
                QStringLiteral("SELECT id, session_id, posed_utc_ms, %1, answer_ms + 4294967296 * ("
                               " CASE WHEN mode = 'degree' THEN (item - tonic + 12) % 12 ELSE item END"
                               " + 16 * CASE WHEN mode = 'degree' THEN answer ELSE (answer - tonic + 12) % 12 END"
                               " + 256 * (right <> 0) + 512 * (by_ear <> 0) + 1024 * (mode = 'note') + 2048 * (%3)"
                               " + 16384 * (%4))"
                               " FROM answers WHERE id > %2 AND tonic BETWEEN 0 AND 11 AND item BETWEEN 0 AND 11"
                               " AND answer BETWEEN 0 AND 11 AND answer_ms BETWEEN 0 AND 4294967295 ORDER BY id")
                    .arg(questionId)
                    .arg(lastId_)
                    .arg(ScaleModeIndex(version))
                    .arg(InputIndex())))
            return false;
        while (query.next()) {
            const qint64 packed = query.value(4).toLongLong();
            const qint64 flags = packed >> 32;
            Question asked;
            asked.session = query.value(1).toLongLong();
            asked.posedUtcMs = query.value(2).toLongLong();
            asked.asked = int(flags & 15);
            asked.mode = flags & 1024 ? DrillMode::Note : DrillMode::Degree;
            asked.byEar = flags & 512;
            asked.scaleMode = ScaleMode((flags >> 11) & 7);
            asked.input = int((flags >> 14) & 7);
            Answer answer;
            answer.answerMs = packed & 0xffffffff;
            answer.answered = int((flags >> 4) & 15);
            answer.right = flags & 256;
            Add(query.value(3).toLongLong(), asked, answer);
            lastId_ = query.value(0).toLongLong();
            lastPosedUtcMs_ = asked.posedUtcMs;
        }
        return true;
    });
}

// A question is known by its first answer; a later one adds to it only what
// it changed: its time, and whether it is now answered right.
void JournalAnswers::Add(qint64 questionId, const Question& asked, const Answer& given)
{
    const auto [found, opens] = questionIndex_.try_emplace(questionId, questions_.size());
    if (opens)
        questions_.push_back(asked);
    Question& question = questions_[found->second];
    Answer answer = given;
    answer.question = found->second;
    answer.opens = opens;
    answer.solves = answer.right && !question.solved;
    answer.spentMs = std::max<qint64>(answer.answerMs - question.lastMs, 0);
    question.solved = question.solved || answer.right;
    question.lastMs = std::max(question.lastMs, answer.answerMs);
    answers_.push_back(answer);
}

JournalFigures JournalAnswers::Figures(Period period, const AnswerFilter& filter, qint64 nowUtcMs,
                                       std::optional<qint64> session)
{
    const qint64 offsetMs = qint64(QDateTime::fromMSecsSinceEpoch(nowUtcMs).offsetFromUtc()) * 1000;
    Sums::Scope scope{period, PeriodStart(period, nowUtcMs, offsetMs), session, filter, offsetMs};
    if (!sums_ || !(sums_->scope() == scope))
        sums_ = std::make_unique<Sums>(std::move(scope));
    sums_->Take(questions_, answers_);
    JournalFigures figures = sums_->Figures();
    figures.readable = readable_;
    figures.newerVersion = newerVersion_;
    return figures;
}

JournalFigures ReadJournalFigures(const QString& path, Period period, const AnswerFilter& filter, qint64 nowUtcMs,
                                  std::optional<qint64> session)
{
    JournalAnswers answers(path);
    answers.Update();
    return answers.Figures(period, filter, nowUtcMs, session);
}

Advice AdviceFrom(const JournalFigures& figures, int most)
{
    Advice advice;
    for (int degree = 0; degree < PitchClassCount; ++degree) {
        const int questions = figures.degrees[degree].questions;
        if (questions >= QuestionsToJudge)
            advice.weakest.push_back(degree);
        else if (questions > 0)
            advice.unjudged += 1;
    }
    // Shares compared exactly, not as rounded per cents.
    std::stable_sort(advice.weakest.begin(), advice.weakest.end(), [&figures](int a, int b) {
        const Tally& x = figures.degrees[a];
        const Tally& y = figures.degrees[b];
        const qint64 left = qint64(x.firstTry) * y.questions;
        const qint64 right = qint64(y.firstTry) * x.questions;
        return left != right ? left < right : x.medianMs > y.medianMs;
    });
    advice.weakest.resize(std::min<std::size_t>(advice.weakest.size(), std::size_t(most)));

    for (int asked = 0; asked < PitchClassCount; ++asked)
        for (int answered = 0; answered < PitchClassCount; ++answered)
            if (const int count = figures.confusions[asked][answered])
                advice.confusions.push_back({asked, answered, count});
    std::stable_sort(advice.confusions.begin(), advice.confusions.end(),
                     [](const Confusion& a, const Confusion& b) { return a.count > b.count; });
    advice.confusions.resize(std::min<std::size_t>(advice.confusions.size(), std::size_t(most)));
    return advice;
}
