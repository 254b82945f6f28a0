// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReviewQueue.h"

#include <algorithm>

namespace {

// Keeps the missed questions and says when each is to return. FirstAnswer adds, restarts, advances
// or removes an entry, Posed shortens the waits as other questions are asked, and Due picks an
// entry without changing the queue. A question is queued at most once, as both Restore and
// FirstAnswer look for it before adding. Wait sets the pause before a return: one of four values
// on top of 3, so 3 to 6.
int Wait(const RandomSource& random)
{
    random.reseed();
    return ReviewQueue::FewestBetween + random.draw(ReviewQueue::MostBetween - ReviewQueue::FewestBetween + 1);
}

}   // namespace

bool ReviewQueue::Contains(const AskedQuestion& question) const
{
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const ReviewEntry& entry) { return entry.question == question; });
}

void ReviewQueue::Restore(const std::vector<ReviewEntry>& kept)
{
    // An entry already queued wins over the kept one, and its wait and progress stay as they are.
    for (const ReviewEntry& entry : kept)
        if (!Contains(entry.question))
            entries_.push_back(entry);
}

void ReviewQueue::Posed(const AskedQuestion& question, bool tonicDrawn)
{
    // The count may fall below zero, and must be let to: -2 marks an entry as longer overdue than
    // -1, which is how Due ranks them.
    for (ReviewEntry& entry : entries_)
        if (!(entry.question == question) && entry.question.mode == question.mode
            && (tonicDrawn || entry.question.tonic == question.tonic))
            entry.othersToWait -= 1;
}

void ReviewQueue::FirstAnswer(const AskedQuestion& question, bool right, const RandomSource& random)
{
    const auto found = std::find_if(entries_.begin(), entries_.end(),
                                    [&](const ReviewEntry& entry) { return entry.question == question; });
    if (right) {
        if (found == entries_.end())
            return;
        // From 2, the first right answer leaves 1 and draws a new wait; the second reaches 0 and
        // removes the entry.
        if (--found->rightsToGo == 0)
            entries_.erase(found);
        else
            found->othersToWait = Wait(random);
        return;
    }
    // A miss overwrites a queued entry whole, so a right answer already given no longer counts and
    // two are needed again.
    const ReviewEntry missed{question, Wait(random), RightsToLeave};
    if (found == entries_.end())
        entries_.push_back(missed);
    else
        *found = missed;
}

std::optional<AskedQuestion> ReviewQueue::Due(const AskedDegrees& asked, const AskedQuestion& previous,
                                              bool keepClearOfAvoided) const
{
    // An entry that is due but does not fit is passed over and stays queued for a later question.
    auto fits = [&](const AskedQuestion& question) {
        return question.mode == asked.mode && (asked.tonicDrawn || question.tonic == asked.fixedTonic)
            && asked.Allows({question.tonic, question.item}) && question.item != previous.item
            && !(asked.tonicDrawn && question.tonic == previous.tonic)
            && !(keepClearOfAvoided && IsAvoidedDegree(question.item));
    };
    // The lowest count wins, -3 before -1; between equals the strict comparison keeps the one
    // queued earlier.
    const ReviewEntry* chosen = nullptr;
    for (const ReviewEntry& entry : entries_)
        if (entry.othersToWait <= 0 && fits(entry.question) && (!chosen || entry.othersToWait < chosen->othersToWait))
            chosen = &entry;
    return chosen ? std::optional<AskedQuestion>(chosen->question) : std::nullopt;
}
