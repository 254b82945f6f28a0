// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// The drill's whole musical vocabulary. Indexes are semitones above C (note and
// tonic index) or above the tonic (degree index), always 0..11. Every lookup is
// compared by exact text, so every character here is part of the contract.

constexpr int PitchClassCount = 12;

extern const QStringList DegreeNames;
extern const QStringList SharpNames;
extern const QStringList FlatNames;
extern const QStringList BothNames;

// DegreeOfNote[note][tonic]: the name of the degree on which `note` stands over `tonic`.
// Held as 144 strings row by row, each equal to DegreeNames[(note - tonic) mod 12].
class DegreeTable {
public:
    DegreeTable();
    const QString* operator[](int note) const { return &cells_[note * PitchClassCount]; }

private:
    QString cells_[PitchClassCount * PitchClassCount];
};

extern const DegreeTable DegreeOfNote;

// How note names are spelt. The settings dialog lists its notation items in
// this order; only the names of the notes asked can follow the key signature.
enum class NoteNotation { Sharps, Flats, Both, ByKeySignature };

// The note list of a notation. By key signature it is the list of the key whose
// tonic is named `tonic` as the tonic box names it: flats for F, Bb, Eb, Ab, Db,
// sharps for G, D, A, E, B, both spellings for any other.
const QStringList& NoteNamesByNotation(NoteNotation notation, const QString& tonic = QString());

// (a - b) mod 12 with a result in 0..11.
int PitchClassDifference(int a, int b);

// A name typed under the Russian layout: the Cyrillic letters that look like
// note letters (А В С Е, and а в с е) read as those Latin letters; nothing else changes.
QString LatinLookAlikes(const QString& typed);
