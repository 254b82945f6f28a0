// SPDX-License-Identifier: GPL-3.0-or-later
#include "DrillRules.h"

namespace {

int Redraw(const RandomSource& random)
{
    random.reseed();
    return random.draw(PitchClassCount);
}

}   // namespace

int RightAnswer(DrillMode mode, int tonic, int item)
{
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

Draw DrawCandidates(const RandomSource& random, const Draw& last)
{
    random.reseed();
    Draw next;
    next.tonic = random.draw(PitchClassCount);
    next.question = random.draw(PitchClassCount);
    while (next.tonic == last.tonic)
        next.tonic = Redraw(random);
    while (next.question == last.question)
        next.question = Redraw(random);
    return next;
}

Draw DrawFirstQuestion(const RandomSource& random, const Draw& last, bool avoidSharpDegrees)
{
    Draw first = DrawCandidates(random, last);
    while (avoidSharpDegrees && IsAvoidedDegree(first.question))
        first.question = Redraw(random);
    return first;
}
