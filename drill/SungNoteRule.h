// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>
#include <vector>

// What the microphone's pitch tracker makes of one stretch of sound.
struct PitchFrame {
    double atMs = 0;   // the end of the stretch analysed, on the capture's monotonic clock
    double spanMs = 0;   // how far back the stretch reaches
    double hz = 0;   // the pitch found; 0 where none was
    double confidence = 0;   // the tracker's, 0 to 1
    double levelDb = -120;   // the level of the newest part, dB of full scale
};

// "высокий голос", "низкий голос", "любой": the settings' order.
enum class VoiceRange { High, Low, Any };

// The fundamentals a range takes, in Hz.
struct HzSpan {
    double low = 0;
    double high = 0;
};
HzSpan FundamentalsOf(VoiceRange range);

// The equal-tempered note nearest a pitch (A4 = 440 Hz, MIDI numbering) and
// how many cents the pitch lies above it, -50 to +50.
struct HeardPitch {
    int midi = 0;
    double cents = 0;
};
HeardPitch NearestNote(double hz);
// As the learner reads it: "E4 +12 ц", "F#3 −7 ц".
QString NoteWithCents(const HeardPitch& pitch);
// A level as the learner reads it: "−48 дБ".
QString DecibelText(double db);

// A gate this far over the noise floor of a second of silence lets a sung
// note through and keeps the room out.
constexpr double GateOverNoiseDb = 15;
// Until a silence has been measured: over the noise of a usual microphone,
// under a note sung at arm's length.
constexpr double DefaultGateDb = -50;
// The gate over a second of silence, from the levels of its frames (their
// power averaged); a digital silence gives a floor of -100 dB.
double GateFromSilence(const std::vector<double>& levelsDb);

// What makes a sung note an answer: the strictness in cents, the range of the
// voice and the gate.
struct SungNoteRules {
    int toleranceCents = 40;
    VoiceRange range = VoiceRange::Any;
    double gateDb = DefaultGateDb;
};

// A sung note judged an answer.
struct SungAnswer {
    int pitchClass = 0;   // 0 for C … 11 for B
    double cents = 0;   // off the exact pitch of the note, over the note's hold
    double hz = 0;
};

// Judges sung notes frame by frame. A note answers once it holds steady (within
// a semitone's reach of itself, in any octave: a tracker misled by a strong
// second harmonic names the same pitch class an octave up) for HoldMs, over the
// gate and within the voice's range, and its pitch over that hold lies within
// the strictness of a note. It answers once: a new answer needs another note
// held, or BreakMs without a pitch. While the program's own sound plays, and
// for MuteAfterMs after it, nothing the microphone hears counts, and nothing of
// a note under way changes.
class SungNoteJudge {
public:
    static constexpr double HoldMs = 150;
    static constexpr double BreakMs = 80;
    static constexpr double MuteAfterMs = 200;
    // Below this the tracker's pitch is noise's.
    static constexpr double MinConfidence = 0.8;
    // How far a frame of the hold may stray from the hold's mean: vibrato of
    // ±30 cents stays inside, a glide of a semitone in 150 ms does not.
    static constexpr double SteadyCents = 50;

    explicit SungNoteJudge(const SungNoteRules& rules = {});

    void SetRules(const SungNoteRules& rules);
    // The program's own sound plays until `ms`, on the capture's clock.
    void OwnSoundUntil(double ms);

    std::optional<SungAnswer> Take(const PitchFrame& frame);

    // Whether the frame would be heard as a pitch at all: over the gate, sure
    // enough and in the range.
    bool Pitched(const PitchFrame& frame) const;

private:
    struct Heard {
        double atMs = 0;
        double cents = 0;   // the pitch, in cents over MIDI note 0
    };
    bool Muted(const PitchFrame& frame) const;
    void Forget(double beforeMs);
    std::optional<SungAnswer> Judge(double nowMs) const;

    SungNoteRules rules_;
    double ownSoundUntilMs_ = -1e300;
    std::vector<Heard> heard_;   // the pitched frames since the last break, oldest first
    std::optional<double> unpitchedSinceMs_;
    std::optional<int> answered_;   // the pitch class answered since the last break
};
