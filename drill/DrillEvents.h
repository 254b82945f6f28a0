// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drill/DrillRules.h"
#include "drill/Modes.h"

#include <optional>

// What the drill window tells its listeners. Times are milliseconds of the
// program's monotonic clock (CurrentClock().NowMs()).

// Where an answer came from.
enum class AnswerInput {
    Click,   // the mouse, or Space and Enter on a focused keypad button
    PianoKey,   // a key of the computer keyboard's piano row
    MidiNote,   // a note-on of a MIDI keyboard
    Voice,   // a note sung into the microphone
};

// One judged answer.
struct JudgedAnswer {
    long long posedAtMs = 0;   // when the question was posed
    long long answeredAtMs = 0;
    int tonic = 0;   // the tonic the answer was judged against
    DrillMode mode = DrillMode::Degree;
    int item = 0;   // the question's item
    int answer = 0;
    bool right = false;
    bool hidden = false;   // asked only by ear
    AnswerInput input = AnswerInput::Click;
    bool fromReview = false;   // asked again from the review queue of mistakes
    ScaleMode scaleMode = ScaleMode::Major;   // the mode the question was played in
    std::optional<double> cents = std::nullopt;   // a sung answer's: how far off the exact pitch of its note
};

// How a session ended.
enum class SessionEnd {
    Stop,   // the user's Stop
    TimeLimit,
    Settings,   // another notation of the tonic names
    Closing,   // the drill window closed during the session
};
