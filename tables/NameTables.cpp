// SPDX-License-Identifier: GPL-3.0-or-later
#include "NameTables.h"

// Objects of one file are built in the order they are defined: DegreeOfNote
// stands last because its constructor reads DegreeNames.
const QStringList DegreeNames = {
    "1", "1#/2b", "2", "2#/3b", "3", "4", "4#/5b", "5", "5#/6b", "6", "6#/7b", "7",
};

const QStringList SharpNames = {
    "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B",
};

const QStringList FlatNames = {
    "C", "Db", "D", "Eb", "E", "F", "Gb", "G", "Ab", "A", "Bb", "B",
};

const QStringList BothNames = {
    "C", "C#/Db", "D", "D#/Eb", "E", "F", "F#/Gb", "G", "G#/Ab", "A", "A#/Bb", "B",
};

int PitchClassDifference(int a, int b)
{
    // The remainder in C++ takes the sign of the dividend, so 12 is added before the second one:
    // for C over B, 0 - 11 gives -11, then 1, and the degree is "1#/2b".
    return ((a - b) % PitchClassCount + PitchClassCount) % PitchClassCount;
}

// Fills one row of twelve tonics for each note: E over C is cell 4 * 12 + 0 and holds
// DegreeNames[4], "3".
DegreeTable::DegreeTable()
{
    for (int note = 0; note < PitchClassCount; ++note)
        for (int tonic = 0; tonic < PitchClassCount; ++tonic)
            cells_[note * PitchClassCount + tonic] = DegreeNames[PitchClassDifference(note, tonic)];
}

const DegreeTable DegreeOfNote;

namespace {

const QStringList& NoteNamesForKey(const QString& tonic)
{
    static const QStringList flatKeys = {"F", "Bb", "Eb", "Ab", "Db"};
    static const QStringList sharpKeys = {"G", "D", "A", "E", "B"};
    // The match is by exact text, so "C", "F#" or an empty tonic falls through to both spellings.
    if (flatKeys.contains(tonic))
        return FlatNames;
    if (sharpKeys.contains(tonic))
        return SharpNames;
    return BothNames;
}

}   // namespace

const QStringList& NoteNamesByNotation(NoteNotation notation, const QString& tonic)
{
    // Both leaves the switch and shares the last return with any value outside the enumeration.
    switch (notation) {
    case NoteNotation::Sharps:
        return SharpNames;
    case NoteNotation::Flats:
        return FlatNames;
    case NoteNotation::Both:
        break;
    case NoteNotation::ByKeySignature:
        return NoteNamesForKey(tonic);
    }
    return BothNames;
}

QString LatinLookAlikes(const QString& typed)
{
    // The two strings pair up by position, capitals with capitals, so a letter added to one needs
    // its partner at the same place in the other.
    static const QString cyrillic = QStringLiteral("АВСЕавсе");
    static const QString latin = QStringLiteral("ABCEabce");
    QString read = typed;
    for (QChar& letter : read) {
        const qsizetype at = cyrillic.indexOf(letter);
        if (at >= 0)
            letter = latin[at];
    }
    return read;
}
