// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drill/DrillRules.h"

#include <optional>
#include <vector>

// A question as the learner meets it: its tonic, the drill and the item asked.
struct AskedQuestion {
    int tonic = 0;
    DrillMode mode = DrillMode::Degree;
    int item = 0;

    bool operator==(const AskedQuestion& other) const
    {
        return tonic == other.tonic && mode == other.mode && item == other.item;
    }
};

// A missed question waiting to be asked again.
struct ReviewEntry {
    AskedQuestion question;
    int othersToWait = 0;   // questions still to be asked before it is due
    int rightsToGo = 0;   // right answers at the first try it still needs

    bool operator==(const ReviewEntry& other) const
    {
        return question == other.question && othersToWait == other.othersToWait && rightsToGo == other.rightsToGo;
    }
};

// The mistakes that come back: a question missed comes back a few questions
// later, and once more after it is answered right, so that the right answer is
// remembered and not guessed; only two right answers at the first try in a row
// take it out. Spacing the returns, rather than asking again at once, is what
// makes the learner recall the answer instead of repeating it.
class ReviewQueue {
public:
    static constexpr int FewestBetween = 3;
    static constexpr int MostBetween = 6;
    static constexpr int RightsToLeave = 2;

    const std::vector<ReviewEntry>& Entries() const { return entries_; }
    bool Contains(const AskedQuestion& question) const;

    // Entries kept from an earlier run, behind those queued meanwhile, which
    // are newer news of the same questions.
    void Restore(const std::vector<ReviewEntry>& kept);

    // A question is posed: every other queued one that could have been asked
    // in its place (in its drill, and on its tonic where the tonic is fixed)
    // is a question nearer.
    void Posed(const AskedQuestion& question, bool tonicDrawn);

    // Forgets every entry: the mistakes are cleared with the journal.
    void Clear() { entries_.clear(); }

    // The first answer to a posed question, however it was chosen: a miss
    // queues it (again, from the start); a right answer to a queued one brings
    // it a step nearer to leaving. The wait before its return is drawn from
    // FewestBetween..MostBetween.
    void FirstAnswer(const AskedQuestion& question, bool right, const RandomSource& random);

    // The queued question to ask now in place of a fresh draw: the longest due
    // of those the drill may ask after `previous` (the question just asked).
    // It is on a chosen degree, in the drill's mode and, where the tonic is
    // fixed, on that tonic; it differs from the previous question as a fresh
    // draw would (its item, and its tonic where tonics are drawn), and the first
    // question of a session keeps clear of the avoided degrees.
    std::optional<AskedQuestion> Due(const AskedDegrees& asked, const AskedQuestion& previous,
                                     bool keepClearOfAvoided) const;

private:
    std::vector<ReviewEntry> entries_;
};
