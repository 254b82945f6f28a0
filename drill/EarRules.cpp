// SPDX-License-Identifier: GPL-3.0-or-later
#include "EarRules.h"

#include "tables/NameTables.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <cstdlib>

namespace {

constexpr int Octave = PitchClassCount;
constexpr int LowestBass = 41;   // F2
constexpr int LowestFirstUpperVoice = 55;   // G3
constexpr int Tritone = 6;

// A triad by its root's distance above the tonic and its third, 4 semitones
// (major) or 3 (minor).
struct Triad {
    int root = 0;
    int third = 4;
};

constexpr Triad Major(int root)
{
    return {root, 4};
}

constexpr Triad Minor(int root)
{
    return {root, 3};
}

QList<Triad> CadenceTriads(ScaleMode mode)
{
    switch (mode) {
    case ScaleMode::Major:
        return {Major(0), Major(5), Major(7), Major(0)};
    case ScaleMode::NaturalMinor:
    case ScaleMode::HarmonicMinor:
        return {Minor(0), Minor(5), Major(7), Minor(0)};
    case ScaleMode::Dorian:
        return {Minor(0), Major(5), Minor(0)};
    case ScaleMode::Phrygian:
        return {Minor(0), Major(1), Minor(0)};
    case ScaleMode::Lydian:
        return {Major(0), Major(2), Major(0)};
    case ScaleMode::Mixolydian:
        return {Major(0), Major(10), Major(0)};
    }
    return {};
}

// The triad's intervals over its root.
std::array<int, 3> Intervals(const Triad& triad)
{
    return {0, triad.third, 7};
}

// `root` is the triad's root as a note or pitch class.
bool IsTriadNote(int note, int root, const Triad& triad)
{
    const auto intervals = Intervals(triad);
    return std::find(intervals.begin(), intervals.end(), PitchClassDifference(note, root)) != intervals.end();
}

bool InScale(int note, int tonic, ScaleMode mode)
{
    return ScaleDegrees(mode).test(std::size_t(PitchClassDifference(note, tonic)));
}

// The lowest note of pitch class `pitchClass` at or above `floor`.
int AtOrAbove(int pitchClass, int floor)
{
    return floor + PitchClassDifference(pitchClass, floor);
}

// The triad on `root`, in close position, its lowest note `lowest`.
Chord ClosePosition(int root, const Triad& triad, int lowest)
{
    Chord chord{lowest};
    for (const int interval : Intervals(triad)) {
        const int note = AtOrAbove(root + interval, lowest);
        if (note != lowest)
            chord << note;
    }
    std::sort(chord.begin(), chord.end());
    return chord;
}

int Motion(const Chord& from, const Chord& to)
{
    int motion = 0;
    for (int voice = 0; voice < from.size(); ++voice)
        motion += std::abs(from[voice] - to[voice]);
    return motion;
}

// The close position of the triad on `root` that moves the voices of `from`
// least: of two as near, `home` where it is one of them, else the lower.
Chord NearestClosePosition(const Chord& from, int root, const Triad& triad, const Chord& home)
{
    Chord best;
    for (int lowest = from.front() - Octave; lowest <= from.front() + Octave; ++lowest) {
        if (!IsTriadNote(lowest, root, triad))
            continue;
        const Chord candidate = ClosePosition(root, triad, lowest);
        const int motion = Motion(from, candidate);
        if (best.isEmpty() || motion < Motion(from, best) || (motion == Motion(from, best) && candidate == home))
            best = candidate;
    }
    return best;
}

}   // namespace

int TonicNote(int tonic)
{
    return KeypadLowestNote + tonic;
}

int DegreeNote(int tonic, int degree, int octave)
{
    return TonicNote(tonic) + degree + octave * Octave;
}

QList<Chord> CadenceChords(int tonic, ScaleMode mode)
{
    const QList<Triad> triads = CadenceTriads(mode);
    QList<Chord> chords;
    int lowest = LowestFirstUpperVoice;
    while (!IsTriadNote(lowest, tonic, triads.front()))
        lowest += 1;
    const Chord home = ClosePosition(tonic, triads.front(), lowest);
    Chord upper = home;
    for (const Triad& triad : triads) {
        const int root = (tonic + triad.root) % Octave;
        // A chord with no tone in common with the one before moves every
        // voice by step, and as far one way as the other: the closing tonic
        // then comes back to where the cadence began rather than a step lower.
        if (!chords.isEmpty())
            upper = NearestClosePosition(upper, root, triad, home);
        chords << Chord{AtOrAbove(root, LowestBass)} + upper;
    }
    return chords;
}

QString EarSoundFile(const QList<int>& notes)
{
    if (notes.size() == 1)
        return QStringLiteral("note%1.wav").arg(notes.front());
    QStringList numbers;
    for (const int note : notes)
        numbers << QString::number(note);
    return QStringLiteral("chord-") + numbers.join(u'-') + QStringLiteral(".wav");
}

Phrase QuestionPhrase(int tonic, int questionNote, bool cadence, int startMs, ScaleMode mode)
{
    Phrase phrase;
    int at = startMs;
    if (cadence) {
        for (const Chord& chord : CadenceChords(tonic, mode)) {
            phrase << PhraseSound{at, chord};
            at += CadenceChordMs;
        }
        at -= CadenceChordMs;
    } else {
        phrase << PhraseSound{at, {TonicNote(tonic)}};
    }
    phrase << PhraseSound{at + EarPauseMs, {questionNote}};
    return phrase;
}

QList<int> ResolutionNotes(int tonic, int questionNote, ScaleMode mode)
{
    QList<int> notes{questionNote};
    int note = questionNote;
    if (!InScale(note, tonic, mode)) {
        const bool tritone = PitchClassDifference(note, tonic) == Tritone;
        note += !tritone && InScale(note - 1, tonic, mode) ? -1 : 1;
        notes << note;
    }
    const int step = PitchClassDifference(note, tonic) >= Tritone ? 1 : -1;
    while (PitchClassDifference(note, tonic) != 0) {
        do
            note += step;
        while (!InScale(note, tonic, mode));
        notes << note;
    }
    return notes;
}

Phrase ResolutionPhrase(int tonic, int questionNote, int startMs, ScaleMode mode)
{
    Phrase phrase;
    int at = startMs;
    for (const int note : ResolutionNotes(tonic, questionNote, mode)) {
        phrase << PhraseSound{at, {note}};
        at += ResolutionStepMs;
    }
    return phrase;
}

void CadenceFading::Answered(bool right)
{
    last_.push_back(right);
    if (last_.size() > std::size_t(Window))
        last_.pop_front();
}

bool CadenceFading::Mastered() const
{
    return std::count(last_.begin(), last_.end(), true) >= RightToMaster;
}

bool CadenceFading::CadenceForNextQuestion()
{
    if (Mastered() && withoutCadence_ < Every - 1) {
        withoutCadence_ += 1;
        return false;
    }
    withoutCadence_ = 0;
    return true;
}
