// SPDX-License-Identifier: GPL-3.0-or-later
#include "Modes.h"

#include <initializer_list>

namespace {

// Keeps one table row for each scale mode and answers all three public questions from it: the
// degrees, the name in the settings and the word in the journal. RowOf picks the row by the
// enumerator's number, so a new mode needs its row at the same position in the table.
struct ModeRow {
    std::initializer_list<int> degrees;
    const char* name;
    const char* word;
};

// In ScaleMode's order, which is also the order of the settings' items.
const ModeRow Modes[ScaleModeCount] = {
    {{0, 2, 4, 5, 7, 9, 11}, "мажор", "major"},
    {{0, 2, 3, 5, 7, 8, 10}, "натуральный минор", "natural minor"},
    {{0, 2, 3, 5, 7, 8, 11}, "гармонический минор", "harmonic minor"},
    {{0, 2, 3, 5, 7, 9, 10}, "дорийский", "dorian"},
    {{0, 1, 3, 5, 7, 8, 10}, "фригийский", "phrygian"},
    {{0, 2, 4, 6, 7, 9, 11}, "лидийский", "lydian"},
    {{0, 2, 4, 5, 7, 9, 10}, "миксолидийский", "mixolydian"},
};

const ModeRow& RowOf(ScaleMode mode)
{
    return Modes[int(mode)];
}

}   // namespace

DegreeSet ScaleDegrees(ScaleMode mode)
{
    DegreeSet degrees;
    // Each listed degree sets the bit of its own number: dorian sets 0, 2, 3, 5, 7, 9 and 10.
    for (const int degree : RowOf(mode).degrees)
        degrees.set(std::size_t(degree));
    return degrees;
}

QString ScaleModeName(ScaleMode mode)
{
    return QString::fromUtf8(RowOf(mode).name);
}

const char* ScaleModeWord(ScaleMode mode)
{
    return RowOf(mode).word;
}
