// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drill/DrillRules.h"

#include <QString>

#include <array>

// The mode the learner hears the degrees in ("Лад"). It changes what is played
// and suggested, never what is asked or answered: the degrees keep their names
// over the tonic in every mode.
enum class ScaleMode { Major, NaturalMinor, HarmonicMinor, Dorian, Phrygian, Lydian, Mixolydian };

constexpr int ScaleModeCount = 7;
constexpr std::array<ScaleMode, ScaleModeCount> AllScaleModes
    = {ScaleMode::Major,    ScaleMode::NaturalMinor, ScaleMode::HarmonicMinor, ScaleMode::Dorian,
       ScaleMode::Phrygian, ScaleMode::Lydian,       ScaleMode::Mixolydian};

// The degrees of the mode's scale: major 1 2 3 4 5 6 7, natural minor
// 1 2 3b 4 5 6b 7b, and so on.
DegreeSet ScaleDegrees(ScaleMode mode);

// As the settings name it: "мажор", "натуральный минор" …
QString ScaleModeName(ScaleMode mode);
// As the journal writes it: "major", "natural minor" …
const char* ScaleModeWord(ScaleMode mode);
