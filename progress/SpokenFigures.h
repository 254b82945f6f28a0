// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "progress/JournalFigures.h"

#include <QStringList>

// The progress window's figures as a screen reader says them: a degree in
// words, a count with its noun, no symbol that a voice spells out. Orca reads
// a table's whole row as the learner moves down, so each cell of a row says
// what it counts, the first one the degree too.

// The cells of the degree's row in the table by degree, left to right.
QStringList SpokenDegreeRow(int degree, const Tally& tally);

// A cell of the grid of mistakes: the degree asked, the one answered and how often.
QString SpokenConfusion(int asked, int answered, int count);

// The chart's text: each day with its questions and the share right at the first try.
QString SpokenDays(const std::vector<DayTally>& days);
