// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>

#include <array>
#include <deque>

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

// I–IV–V–I in the tonic's major key: a root in the bass (F2..E3) and three
// close upper voices, the first chord's lowest the first of its notes from G3 up, each next
// chord's the close position nearest the last (the lower one on a tie), so
// that the common tone stays and the others move by step.
using Chord = QList<int>;   // lowest note first
std::array<Chord, 4> CadenceChords(int tonic);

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

// The question as it is played: the tonic or the cadence, then the question's
// note. The phrase starts `startMs` from now.
Phrase QuestionPhrase(int tonic, int questionNote, bool cadence, int startMs);

// After a miss: the question's note, then a walk along the major scale to the
// nearest tonic (up on a tie, a tritone away). An altered degree is read by the
// name that points that way (2b and 3b down, 4#, 5# and 6# up), so its first
// step is to the scale degree its name alters.
QList<int> ResolutionNotes(int tonic, int questionNote);
Phrase ResolutionPhrase(int tonic, int questionNote, int startMs);

// "каденция, пока не освоено": the cadence before every question while fewer
// than 16 of the run's last 20 answers were right; from then on before
// every fifth question only, and before every question again once the rate
// falls below.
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
