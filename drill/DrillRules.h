// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tables/NameTables.h"

#include <QString>

#include <bitset>
#include <functional>

// The drill's rules, apart from any window: what is right, what is drawn next,
// how the asked item is written and which note a question sounds.

// The drill window's mode group: in degree mode a note is shown and a degree
// answers; in note mode a degree is shown and a note answers.
enum class DrillMode { Degree, Note };

// An item of a question: a note index in degree mode, a degree index in note mode.
// An answer is the other kind: a degree index in degree mode, a note index in note mode.
int RightAnswer(DrillMode mode, int tonic, int item);
bool IsRightAnswer(DrillMode mode, int tonic, int item, int answer);

// The note the question is about, as a note index: the note shown, or the note
// on the asked degree over the tonic.
int QuestionNote(DrillMode mode, int tonic, int item);

// "не использовать 1#, 6#" writes these two chromatic degrees by their flat names.
bool IsAvoidedDegree(int degree);

// How the asked item is written. The first question of a session names a note
// with both spellings and a degree by its full name; every later one follows the
// options: the note list chosen for the tonic, and the flat names of 1#/2b and
// 6#/7b where they are avoided.
QString FirstItemText(DrillMode mode, int item);
QString NextItemText(DrillMode mode, int item, const QStringList& noteNames, bool avoidSharpDegrees);

// The generator a draw takes its numbers from: reseeded before a draw and before
// each redraw, as the drill has always done.
struct RandomSource {
    std::function<void()> reseed;
    std::function<int(int range)> draw;   // 0..range-1
};

// A tonic and a question candidate, drawn together.
struct Draw {
    int tonic = 0;
    int question = 0;

    constexpr bool operator==(const Draw& other) const { return tonic == other.tonic && question == other.question; }
};

// The degree on which a question stands over its tonic: the degree asked in
// note mode, the shown note's degree in degree mode.
int DegreeOf(DrillMode mode, int tonic, int item);

// The degrees the learner drills, by degree index; all twelve unless chosen.
using DegreeSet = std::bitset<PitchClassCount>;
inline DegreeSet AllDegrees()
{
    return DegreeSet().set();
}

// Which questions may be asked: those on the chosen degrees. In degree mode a
// note's degree depends on its tonic: the tonic drawn with it where the tonic
// is drawn, else the tonic box's; while the box names none, any note may be.
struct AskedDegrees {
    DegreeSet degrees = AllDegrees();
    DrillMode mode = DrillMode::Degree;
    bool tonicDrawn = false;
    int fixedTonic = -1;

    int TonicOf(const Draw& draw) const { return tonicDrawn ? draw.tonic : fixedTonic; }
    bool Allows(const Draw& draw) const;
};

// No question posed: the start of a session.
inline constexpr Draw NothingPosed{-1, -1};

// The candidates of the next question: each differs from the last draw of its
// kind and from the question still posed (`posed`: its tonic where tonics are
// drawn, else -1, and its item), and the question stands on a chosen degree.
// After a miss the last draw is a candidate never asked: the question being
// corrected is not to come straight back. Drawn on every answer, right or
// wrong; only a right answer applies them. Where the chosen degrees leave no
// question that keeps both rules, it keeps clear of the item posed, else of
// the last draw; where they leave none, the question may repeat. With all
// twelve degrees chosen and nothing posed, these are the very draws the drill
// has always made.
Draw DrawCandidates(const RandomSource& random, const Draw& last, const AskedDegrees& asked = {},
                    const Draw& posed = NothingPosed);

// The first question of a session: the same draw, then, while the two avoided
// degrees are to be written by their flat names, a question drawn again until
// it is neither (the first question never needs those names), unless the
// chosen degrees leave nothing else.
Draw DrawFirstQuestion(const RandomSource& random, const Draw& last, bool avoidSharpDegrees,
                       const AskedDegrees& asked = {});
