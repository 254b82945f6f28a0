// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Writes a journal of practice to `path` as the program would have written it:
// `answers` answers in sessions of 60 spread over the last `days` days, both
// drills, a few by ear, with each degree's share of right answers and answer
// times of its own (the altered degrees harder and slower); a missed question
// is answered again until right, each answer naming the question by the id of
// its first, as the program writes them. The same seed
// gives the same journal. For the screenshots and the progress window's
// benchmark; returns false where the file could not be written.
bool WriteFixtureJournal(const QString& path, int answers, int days, unsigned seed = 20261215);
