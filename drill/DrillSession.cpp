// SPDX-License-Identifier: GPL-3.0-or-later
#include "DrillSession.h"

namespace {

QString TwoDigits(qint64 value)
{
    return (value < 10 ? QStringLiteral("0") : QString()) + QString::number(value);
}

}   // namespace

const PosedQuestion& DrillSession::Start(const DrillChoice& choice, const RandomSource& random, long long nowMs)
{
    running_ = true;
    Seconds = 0;
    ReminderSeconds = 0;
    Minutes = 0;
    const Draw drawn
        = DrawFirstQuestion(random, {LastTonicDraw, LastQuestionDraw}, choice.avoidSharpDegrees, choice.Asked());
    RecordDraw(drawn);
    const std::optional<Draw> queued = DueFromReview(choice, true);
    Pose(queued.value_or(drawn), queued.has_value(), choice, random, nowMs);
    return posed_;
}

void DrillSession::Tick()
{
    Seconds += 1;
    ReminderSeconds += 1;
    Minutes = static_cast<int>(Seconds / 60);
    ClockText = TwoDigits(Minutes) + u':' + TwoDigits(Seconds - qint64(Minutes) * 60);
}

bool DrillSession::LimitReached(std::optional<int> limitMinutes) const
{
    return limitMinutes && *limitMinutes == Minutes;
}

bool DrillSession::ReminderDue(std::optional<qint64> periodSeconds)
{
    if (!periodSeconds || *periodSeconds != ReminderSeconds)
        return false;
    ReminderSeconds = 0;
    return true;
}

// The candidates of the next question are drawn on every answer, right or
// wrong, before it is judged; only a right answer poses them.
std::optional<AnswerOutcome> DrillSession::Answer(int answer, AnswerInput input, const DrillChoice& choice,
                                                  const RandomSource& random, long long nowMs)
{
    if (choice.tonic < 0)
        return std::nullopt;

    const Draw posed{choice.tonicDrawn ? choice.tonic : -1, Question};
    const Draw next = DrawCandidates(random, {LastTonicDraw, LastQuestionDraw}, choice.Asked(), posed);
    RecordDraw(next);

    AnswerOutcome outcome;
    outcome.judged = {posed_.posedAtMs,
                      nowMs,
                      choice.tonic,
                      choice.mode,
                      Question,
                      answer,
                      IsRightAnswer(choice.mode, choice.tonic, Question, answer),
                      choice.byEarOnly,
                      input,
                      posed_.fromReview,
                      posed_.scaleMode,
                      std::nullopt};
    const bool right = outcome.judged.right;
    // Counted in the key and mode the question was asked in, and only while the
    // cadence is to fade: answers heard after a cadence every time do not tell
    // whether the learner still needs it.
    if (posed_.fading)
        Fadings.Of(posed_.tonic, posed_.scaleMode).Answered(right);
    // Only the first answer tells whether the learner knew: the right one that
    // follows a miss on the same question is a correction.
    if (firstTry_ && choice.repeatMistakes)
        Review.FirstAnswer({choice.tonic, choice.mode, Question}, right, random);
    firstTry_ = false;
    if (right) {
        CorrectCount += 1;
        const std::optional<Draw> queued = DueFromReview(choice, false);
        Pose(queued.value_or(next), queued.has_value(), choice, random, nowMs);
        outcome.next = posed_;
    } else {
        WrongCount += 1;
    }
    return outcome;
}

SessionFigures DrillSession::Stop()
{
    running_ = false;
    const SessionFigures figures{CorrectCount, WrongCount};
    CorrectCount = 0;
    WrongCount = 0;
    return figures;
}

void DrillSession::RecordDraw(const Draw& draw)
{
    LastTonicDraw = draw.tonic;
    LastQuestionDraw = draw.question;
}

// A missed question that is due comes back in place of the fresh draw, but
// never twice in a row: a run of returns would leave the learner nothing new.
// The next draw then keeps clear of it, as of any question asked.
std::optional<Draw> DrillSession::DueFromReview(const DrillChoice& choice, bool firstOfSession)
{
    if (!choice.repeatMistakes || (!firstOfSession && posed_.fromReview))
        return std::nullopt;
    const std::optional<AskedQuestion> due
        = Review.Due(choice.Asked(), {choice.tonic, choice.mode, Question}, firstOfSession && choice.avoidSharpDegrees);
    if (!due)
        return std::nullopt;
    const Draw queued{due->tonic, due->item};
    RecordDraw(queued);
    return queued;
}

// The tonic drawn with the question is asked on where tonics are drawn; the
// cadence and the octave are chosen now, so that a replay plays the question
// as it was played.
void DrillSession::Pose(const Draw& question, bool fromReview, const DrillChoice& choice, const RandomSource& random,
                        long long nowMs)
{
    posed_.tonic = choice.tonicDrawn ? question.tonic : choice.tonic;
    posed_.fromReview = fromReview;
    posed_.posedAtMs = nowMs;
    Question = question.question;
    firstTry_ = true;
    if (choice.repeatMistakes)
        Review.Posed({posed_.tonic, choice.mode, Question}, choice.tonicDrawn);
    posed_.scaleMode = choice.scaleMode;
    posed_.fading = choice.prelude == Prelude::CadenceUntilMastered;
    posed_.cadence = choice.prelude == Prelude::Cadence
        || (posed_.fading && Fadings.Of(posed_.tonic, posed_.scaleMode).CadenceForNextQuestion());
    posed_.octave = choice.playsQuestion && choice.threeOctaves ? random.draw(3) - 1 : 0;
}
