// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <vector>

// Sounds made up to be heard by the microphone as a singer's would be, mono
// floats at full scale 1: a voice-like spectrum (the second harmonic stronger
// than the fundamental, as in many sung vowels, then falling off), vibrato,
// and breath noise under it.
namespace SungSounds {

struct Note {
    double hz = 220;
    double ms = 600;
    double levelDb = -18;   // RMS of the voice, dB of full scale
    double vibratoCents = 30;   // either way
    double vibratoHz = 5.5;
    double breathDb = -20;   // the breath's RMS against the voice's
    double detuneCents = 0;   // off the pitch asked for
};

std::vector<float> Sung(const Note& note, int rate, unsigned seed);
// From one pitch to another, evenly in cents, with no note held.
std::vector<float> Glide(double fromHz, double toHz, double ms, int rate, unsigned seed, double levelDb = -18);
// Syllables of talk: short voiced stretches whose pitch moves, between
// consonants of noise and short pauses.
std::vector<float> SpeechLike(double ms, int rate, unsigned seed, double levelDb = -18);
std::vector<float> Silence(double ms, int rate);

// The frequency of a MIDI note.
double NoteHz(int midi);
// The MIDI note of this pitch class nearest `hz`.
int NearestOfClass(int pitchClass, double hz);

}   // namespace SungSounds
