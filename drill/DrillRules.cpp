// SPDX-License-Identifier: GPL-3.0-or-later
#include "DrillRules.h"

#include <initializer_list>

namespace {

int Redraw(const RandomSource& random)
{
    random.reseed();
    // The result is a pitch class index, 0 to 11.
    return random.draw(PitchClassCount);
}

// Draws the question again until it stands on a chosen degree and keeps the
// first of `rules` that some question on a chosen degree can keep; where none
// can, until it stands on a chosen degree. A choice that allows nothing (there
// is none in the dialog) limits nothing.
void RedrawQuestionUntil(const RandomSource& random, Draw& draw, const AskedDegrees& asked,
                         std::initializer_list<std::function<bool(int)>> rules)
{
    auto allowed = [&](int question) { return asked.Allows({draw.tonic, question}); };
    // Stays false when no question is allowed; `fits` then drops that condition, since the redraw
    // loop could otherwise never end.
    bool anyAllowed = false;
    for (int question = 0; question < PitchClassCount; ++question)
        anyAllowed = anyAllowed || allowed(question);
    const std::function<bool(int)>* kept = nullptr;
    for (const std::function<bool(int)>& rule : rules) {
        // Trying all twelve questions first proves that a rule can be met together with the chosen
        // degrees, so the redraw loop below can finish.
        for (int question = 0; question < PitchClassCount && !kept; ++question)
            if (allowed(question) && rule(question))
                kept = &rule;
        if (kept)
            break;
    }
    auto fits = [&](int question) { return (!anyAllowed || allowed(question)) && (!kept || (*kept)(question)); };
    // A question that already fits is left as drawn, with no reseed.
    while (!fits(draw.question))
        draw.question = Redraw(random);
}

}   // namespace

int RightAnswer(DrillMode mode, int tonic, int item)
{
    // The sum wraps within the octave: in note mode, tonic 9 and degree 4 give 13 % 12 = 1.
    return mode == DrillMode::Degree ? PitchClassDifference(item, tonic) : (tonic + item) % PitchClassCount;
}

bool IsRightAnswer(DrillMode mode, int tonic, int item, int answer)
{
    return answer == RightAnswer(mode, tonic, item);
}

int QuestionNote(DrillMode mode, int tonic, int item)
{
    return mode == DrillMode::Degree ? item : RightAnswer(mode, tonic, item);
}

int DegreeOf(DrillMode mode, int tonic, int item)
{
    return mode == DrillMode::Note ? item : PitchClassDifference(item, tonic);
}

bool AskedDegrees::Allows(const Draw& draw) const
{
    const int tonic = TonicOf(draw);
    // Without a tonic a note has no degree to look up, so this must return before `DegreeOf`. Note
    // mode goes on, as its item is the degree itself.
    if (mode == DrillMode::Degree && tonic < 0)
        return true;
    return degrees.test(std::size_t(DegreeOf(mode, tonic, draw.question)));
}

bool IsAvoidedDegree(int degree)
{
    return degree == 1 || degree == 10;
}

QString FirstItemText(DrillMode mode, int item)
{
    return mode == DrillMode::Note ? DegreeNames[item] : BothNames[item];
}

QString NextItemText(DrillMode mode, int item, const QStringList& noteNames, bool avoidSharpDegrees)
{
    if (mode == DrillMode::Degree)
        return noteNames[item];
    const QString& degree = DegreeNames[item];
    // "1#/2b" is asked as "2b", "6#/7b" as "7b".
    return avoidSharpDegrees && IsAvoidedDegree(item) ? degree.mid(3, 2) : degree;
}

Draw DrawCandidates(const RandomSource& random, const Draw& last, const AskedDegrees& asked, const Draw& posed)
{
    random.reseed();
    Draw next;
    next.tonic = random.draw(PitchClassCount);
    next.question = random.draw(PitchClassCount);
    // The tonic is settled before the question, because `asked` may judge the question's degree
    // over this tonic. A posed tonic of -1 excludes nothing.
    while (next.tonic == last.tonic || next.tonic == posed.tonic)
        next.tonic = Redraw(random);
    const auto notLast = [&](int question) { return question != last.question; };
    const auto notPosed = [&](int question) { return question != posed.question; };
    // The order is the order of preference. In note mode with degrees 3 and 5 chosen, last 3 and
    // posed 5, the first rule fails for both, so `notPosed` leaves 3. With only 5 chosen,
    // `notLast` leaves 5.
    RedrawQuestionUntil(random, next, asked,
                        {[&](int question) { return notLast(question) && notPosed(question); }, notPosed, notLast});
    return next;
}

Draw DrawFirstQuestion(const RandomSource& random, const Draw& last, bool avoidSharpDegrees, const AskedDegrees& asked)
{
    Draw first = DrawCandidates(random, last, asked);
    // In note mode with only degrees 1 and 10 chosen, the rule cannot be met and the question
    // already drawn stands.
    if (avoidSharpDegrees)
        RedrawQuestionUntil(random, first, asked, {[](int question) { return !IsAvoidedDegree(question); }});
    return first;
}
