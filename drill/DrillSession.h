// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drill/DrillEvents.h"
#include "drill/DrillRules.h"
#include "drill/EarRules.h"
#include "drill/ReviewQueue.h"

#include <QString>

#include <optional>

// What a question is drawn and judged against, as the options stand at the
// moment of the step: the tonic box's tonic (the one asked on: while tonics
// are drawn the box shows the one drawn; -1 while it names none), the drill
// and what is asked.
struct DrillChoice {
    DrillMode mode = DrillMode::Degree;
    int tonic = 0;
    bool tonicDrawn = false;
    DegreeSet degrees = AllDegrees();
    bool avoidSharpDegrees = true;   // "не использовать 1#, 6#"
    bool repeatMistakes = false;
    // How the question sounds, decided when it is posed.
    bool playsQuestion = false;
    Prelude prelude = Prelude::Tonic;
    bool threeOctaves = false;
    bool byEarOnly = false;   // the item hidden: the answer is marked as asked by ear
    ScaleMode scaleMode = ScaleMode::Major;   // "Лад"

    AskedDegrees Asked() const { return {degrees, mode, tonicDrawn, tonic}; }
};

// A question as it is posed (its item is the session's `Question`): its tonic,
// where it came from, and how it is to sound.
struct PosedQuestion {
    int tonic = 0;
    bool fromReview = false;
    ScaleMode scaleMode = ScaleMode::Major;
    bool cadence = false;   // the cadence before it, not the tonic alone
    bool fading = false;   // posed while the cadence fades as it is mastered
    int octave = 0;   // -1, 0 or 1 from the octave at or above the tonic
    long long posedAtMs = 0;
};

// What an answer did: the judged answer, and the next question where it was right.
struct AnswerOutcome {
    JudgedAnswer judged;
    std::optional<PosedQuestion> next;
};

// The counts of a session as it stopped.
struct SessionFigures {
    int correct = 0;
    int wrong = 0;
};

// One drill session, apart from any window: the draws, the judgement, the
// counts, the clock's decisions, the review queue and the cadence's fading.
// Each step takes the options it needs as values and says what happened; the
// window shows it, plays it and tells its listeners.
class DrillSession {
public:
    // The session's state, under the drill's own names.
    int Question = 0;
    int Minutes = 0;
    qint64 Seconds = 0;
    qint64 ReminderSeconds = 0;
    int CorrectCount = 0;
    int WrongCount = 0;
    QString ClockText;
    int LastTonicDraw = 0;
    int LastQuestionDraw = 0;
    // The missed questions that come back, kept for the run (and in the
    // journal while it is kept).
    ReviewQueue Review;
    // Of the run's answers, in each key and mode, while the cadence fades:
    // a new session does not start the learner over.
    CadenceFadings Fadings;

    bool Running() const { return running_; }
    const PosedQuestion& Posed() const { return posed_; }

    // Zeroes the clock and poses the first question.
    const PosedQuestion& Start(const DrillChoice& choice, const RandomSource& random, long long nowMs);

    // One second of the clock: the seconds, the minutes and the clock's text.
    void Tick();
    // Whether the time limit, in minutes, is reached; none while it is off.
    bool LimitReached(std::optional<int> limitMinutes) const;
    // Whether the reminder is due now, with a period in seconds; none while it
    // is off. A due reminder starts its count over.
    bool ReminderDue(std::optional<qint64> periodSeconds);

    // Judges an answer to the posed question and, where it is right, poses the
    // next one. Nothing is judged while the tonic box names no tonic.
    std::optional<AnswerOutcome> Answer(int answer, AnswerInput input, const DrillChoice& choice,
                                        const RandomSource& random, long long nowMs);

    // Ends the session: its figures, then the counts start over.
    SessionFigures Stop();

private:
    void RecordDraw(const Draw& draw);
    std::optional<Draw> DueFromReview(const DrillChoice& choice, bool firstOfSession);
    void Pose(const Draw& question, bool fromReview, const DrillChoice& choice, const RandomSource& random,
              long long nowMs);

    bool running_ = false;
    bool firstTry_ = false;   // no answer to the question posed yet
    PosedQuestion posed_;
};
