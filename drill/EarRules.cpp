// SPDX-License-Identifier: GPL-3.0-or-later
#include "EarRules.h"

#include "tables/NameTables.h"

#include <QStringList>

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int Octave = PitchClassCount;
constexpr int LowestBass = 41;   // F2
constexpr int LowestFirstUpperVoice = 55;   // G3

bool IsTriadNote(int note, int root)
{
    const int degree = PitchClassDifference(note, root);
    return degree == 0 || degree == 4 || degree == 7;
}

bool InMajorScale(int note, int tonic)
{
    const int degree = PitchClassDifference(note, tonic);
    return degree == 0 || degree == 2 || degree == 4 || degree == 5 || degree == 7 || degree == 9 || degree == 11;
}

// The lowest note of pitch class `pitchClass` at or above `floor`.
int AtOrAbove(int pitchClass, int floor)
{
    return floor + PitchClassDifference(pitchClass, floor);
}

// The major triad on `root`, in close position, its lowest note `lowest`.
Chord ClosePosition(int root, int lowest)
{
    Chord chord{lowest};
    for (const int interval : {0, 4, 7}) {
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

// The close position of the triad on `root` that moves the voices of `from` least.
Chord NearestClosePosition(const Chord& from, int root)
{
    Chord best;
    for (int lowest = from.front() - Octave; lowest <= from.front() + Octave; ++lowest) {
        if (!IsTriadNote(lowest, root))
            continue;
        const Chord candidate = ClosePosition(root, lowest);
        if (best.isEmpty() || Motion(from, candidate) < Motion(from, best))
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

std::array<Chord, 4> CadenceChords(int tonic)
{
    const std::array<int, 4> roots = {tonic, tonic + 5, tonic + 7, tonic};
    std::array<Chord, 4> chords;
    int lowest = LowestFirstUpperVoice;
    while (!IsTriadNote(lowest, tonic))
        lowest += 1;
    Chord upper = ClosePosition(tonic, lowest);
    for (std::size_t k = 0; k < roots.size(); ++k) {
        if (k > 0)
            upper = NearestClosePosition(upper, roots[k]);
        chords[k] = Chord{AtOrAbove(roots[k] % Octave, LowestBass)} + upper;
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

Phrase QuestionPhrase(int tonic, int questionNote, bool cadence, int startMs)
{
    Phrase phrase;
    int at = startMs;
    if (cadence) {
        for (const Chord& chord : CadenceChords(tonic)) {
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

QList<int> ResolutionNotes(int tonic, int questionNote)
{
    const int step = PitchClassDifference(questionNote, tonic) >= 6 ? 1 : -1;
    QList<int> notes{questionNote};
    int note = questionNote;
    while (PitchClassDifference(note, tonic) != 0) {
        do
            note += step;
        while (!InMajorScale(note, tonic));
        notes << note;
    }
    return notes;
}

Phrase ResolutionPhrase(int tonic, int questionNote, int startMs)
{
    Phrase phrase;
    int at = startMs;
    for (const int note : ResolutionNotes(tonic, questionNote)) {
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
