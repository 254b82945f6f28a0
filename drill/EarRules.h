// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drill/Modes.h"

#include <QList>
#include <QString>

#include <deque>
#include <map>
#include <utility>

// The rules of the ear mode, apart from any window: which notes a question
// sounds, in which register and order, and when. Notes are MIDI numbers; the
// keypad's files are the octave from 60 (middle C) to 71, on which the tonics
// sound.

constexpr int KeypadLowestNote = 60;

// Between the tonic and the question's note, and between a sound already
// playing (the reminder's signal, the answer's note after a miss) and what follows.
constexpr int EarPauseMs = 700;
// After the note of a right answer, before the next question: long enough that
// the answer, the tonic and the question are not heard as one phrase.
constexpr int AfterRightAnswerMs = 1000;
constexpr int CadenceChordMs = 600;
constexpr int ResolutionStepMs = 350;

// What sounds before the question's note ("Перед вопросом").
enum class Prelude { Tonic, Cadence, CadenceUntilMastered };

int TonicNote(int tonic);

// The note on `degree` over the tonic, `octave` octaves (-1, 0 or 1) from the
// octave at or above the tonic: degree 0 is the tonic itself, 11 a major
// seventh above it.
int DegreeNote(int tonic, int degree, int octave);

// The cadence of the mode on the tonic: I–IV–V–I in major, i–iv–V–i in both
// minors (V major, with the leading tone), and in the other modes the chord
// that sets the mode apart between two tonic chords: dorian i–IV–i, phrygian
// i–♭II–i, lydian I–II–I, mixolydian I–♭VII–I. Each chord is a triad with
// its root in the bass (F2..E3) and three close upper voices, the first
// chord's lowest the first of its notes from G3 up, each next chord's the
// close position nearest the last (on a tie, the first chord's position, else
// the lower one), so that a common tone stays and the others move by step.
using Chord = QList<int>;   // lowest note first
QList<Chord> CadenceChords(int tonic, ScaleMode mode);

// The file of a note outside the keypad's octave, or of a chord, among the ear
// mode's sounds: "note76.wav", "chord-48-55-60-64.wav".
QString EarSoundFile(const QList<int>& notes);

// One sound of a phrase: a note or a chord, `atMs` after the phrase starts.
struct PhraseSound {
    int atMs = 0;
    QList<int> notes;

    bool operator==(const PhraseSound& other) const { return atMs == other.atMs && notes == other.notes; }
};
using Phrase = QList<PhraseSound>;

// The question as it is played: the tonic or the mode's cadence, then the
// question's note. The phrase starts `startMs` from now.
Phrase QuestionPhrase(int tonic, int questionNote, bool cadence, int startMs, ScaleMode mode);

// After a miss: the question's note, then a walk along the mode's scale to the
// nearest tonic (up on a tie, a tritone away). A note outside the scale first
// steps a half-tone to the scale tone it leans to: its one scale neighbour a
// half-tone away, or of two the lower, but the tritone over the tonic leans
// up to 5.
QList<int> ResolutionNotes(int tonic, int questionNote, ScaleMode mode);
Phrase ResolutionPhrase(int tonic, int questionNote, int startMs, ScaleMode mode);

// "каденция, пока не освоено": the cadence before every question while fewer
// than 16 of the last 20 answers were right; from then on before every fifth
// question only, and before every question again once the rate falls below.
class CadenceFading {
public:
    static constexpr int Window = 20;
    static constexpr int RightToMaster = 16;
    static constexpr int Every = 5;

    void Answered(bool right);
    // Whether the question now posed has the cadence; counts the question.
    bool CadenceForNextQuestion();
    bool Mastered() const;

private:
    std::deque<bool> last_;
    int withoutCadence_ = 0;   // questions since the last cadence
};

// The fading of each key and mode apart: what the learner has mastered in one
// key is not yet heard in another, nor a degree in major heard in minor.
class CadenceFadings {
public:
    CadenceFading& Of(int tonic, ScaleMode mode) { return fadings_[{tonic, mode}]; }

private:
    std::map<std::pair<int, ScaleMode>, CadenceFading> fadings_;
};
