// SPDX-License-Identifier: GPL-3.0-or-later
#include "SungNoteRule.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

// Turns pitch-tracker frames into sung answers, working in cents above MIDI note 0, where a
// semitone is 100 and rounding finds the note. Take expects frames in time order: a muted frame
// wipes the hold, an unpitched one may end it, and a pitched one joins heard_ and is judged over
// the last HoldMs. The free functions supply voice ranges, display texts and a gate level.
constexpr int PitchClasses = 12;
constexpr double CentsPerOctave = 1200;
constexpr double A4Cents = 6900;   // MIDI note 69, 440 Hz
constexpr double SilenceFloorDb = -100;

const char* const SharpNames[PitchClasses] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};

double CentsOf(double hz)
{
    return A4Cents + CentsPerOctave * std::log2(hz / 440.0);
}

double HzOf(double cents)
{
    return 440.0 * std::exp2((cents - A4Cents) / CentsPerOctave);
}

HeardPitch NearestTo(double cents)
{
    const int midi = int(std::lround(cents / 100));
    return {midi, cents - 100.0 * midi};
}

// Where `cents` lies seen from `reference`, an octave's multiple taken off.
double WithinOctave(double cents, double reference)
{
    const double apart = cents - reference;
    // 1210 cents apart becomes 10, and 1190 becomes -10.
    return apart - CentsPerOctave * std::round(apart / CentsPerOctave);
}

}   // namespace

HzSpan FundamentalsOf(VoiceRange range)
{
    switch (range) {
    case VoiceRange::High:
        return {140, 1100};
    case VoiceRange::Low:
        return {65, 520};
    case VoiceRange::Any:
        break;
    }
    return {65, 1100};
}

HeardPitch NearestNote(double hz)
{
    return NearestTo(CentsOf(hz));
}

QString NoteWithCents(const HeardPitch& pitch)
{
    // C++ % keeps the sign, so -1 % 12 is -1; adding 12 before the second % gives 11, a valid
    // index.
    const int pitchClass = ((pitch.midi % PitchClasses) + PitchClasses) % PitchClasses;
    const int octave = (pitch.midi - pitchClass) / PitchClasses - 1;
    const int cents = int(std::lround(pitch.cents));
    // The sign comes from the rounded value, so -0.4 shows as a plain 0.
    const QString sign = cents > 0 ? QStringLiteral("+") : cents < 0 ? QStringLiteral("\u2212") : QString();
    return QStringLiteral("%1%2 %3%4 ц")
        .arg(QLatin1String(SharpNames[pitchClass]))
        .arg(octave)
        .arg(sign)
        .arg(std::abs(cents));
}

QString DecibelText(double db)
{
    const long whole = std::lround(db);
    return (whole < 0 ? QStringLiteral("\u2212") : QString()) + QString::number(std::abs(whole))
        + QStringLiteral(" дБ");
}

double GateFromSilence(const std::vector<double>& levelsDb)
{
    double power = 0;
    // Averaging power lets loud frames dominate: -60 and -40 dB average to about -43, not -50. The
    // clamp keeps each level at -100 or above.
    for (const double level : levelsDb)
        power += std::pow(10.0, std::max(level, SilenceFloorDb) / 10);
    const double floor = levelsDb.empty() ? SilenceFloorDb : 10 * std::log10(power / double(levelsDb.size()));
    return std::max(floor, SilenceFloorDb) + GateOverNoiseDb;
}

SungNoteJudge::SungNoteJudge(const SungNoteRules& rules)
    : rules_(rules)
{
}

void SungNoteJudge::SetRules(const SungNoteRules& rules)
{
    rules_ = rules;
}

void SungNoteJudge::OwnSoundUntil(double ms)
{
    ownSoundUntilMs_ = ms;
}

bool SungNoteJudge::Pitched(const PitchFrame& frame) const
{
    // An octave up is the tracker's usual mistake on a strong second harmonic.
    const HzSpan range = FundamentalsOf(rules_.range);
    // A frame without a pitch has hz 0 and fails the lower bound.
    return frame.levelDb >= rules_.gateDb && frame.confidence >= MinConfidence && frame.hz >= range.low
        && frame.hz <= 2 * range.high;
}

// Any part of the stretch analysed may hold the program's own sound.
bool SungNoteJudge::Muted(const PitchFrame& frame) const
{
    return frame.atMs - frame.spanMs < ownSoundUntilMs_ + MuteAfterMs;
}

std::optional<SungAnswer> SungNoteJudge::Take(const PitchFrame& frame)
{
    if (Muted(frame)) {
        // A hold cannot span what was not heard; what was answered stays answered.
        heard_.clear();
        unpitchedSinceMs_.reset();
        return std::nullopt;
    }
    if (!Pitched(frame)) {
        // The gap counts from the last pitched frame where there is one, so a dropout shorter than
        // BreakMs leaves the hold intact.
        if (!unpitchedSinceMs_)
            unpitchedSinceMs_ = heard_.empty() ? frame.atMs : heard_.back().atMs;
        if (frame.atMs - *unpitchedSinceMs_ >= BreakMs) {
            heard_.clear();
            answered_.reset();
        }
        return std::nullopt;
    }
    unpitchedSinceMs_.reset();
    heard_.push_back({frame.atMs, CentsOf(frame.hz)});
    // Twice HoldMs is kept because Judge needs a frame at or before the window's start: at 1000
    // ms, frames from 700 stay and one at 850 or earlier is required.
    Forget(frame.atMs - 2 * HoldMs);
    std::optional<SungAnswer> answer = Judge(frame.atMs);
    // An empty answered_ equals no pitch class, so the first answer after a break passes.
    if (!answer || answer->pitchClass == answered_)
        return std::nullopt;
    answered_ = answer->pitchClass;
    return answer;
}

void SungNoteJudge::Forget(double beforeMs)
{
    const auto kept
        = std::find_if(heard_.begin(), heard_.end(), [beforeMs](const Heard& frame) { return frame.atMs >= beforeMs; });
    heard_.erase(heard_.begin(), kept);
}

// The frames of the last HoldMs, seen from the newest in any octave, must
// stay close to their mean; that mean names the note and its cents.
std::optional<SungAnswer> SungNoteJudge::Judge(double nowMs) const
{
    const double from = nowMs - HoldMs;
    if (heard_.empty() || heard_.front().atMs > from)
        return std::nullopt;
    // The newest frame is the reference and adds 0 to the mean, so hold is never empty. With
    // newest 6410, a frame at 7600 folds to -10, beside one at 6400.
    const double newest = heard_.back().cents;
    std::vector<double> hold;
    for (const Heard& frame : heard_)
        if (frame.atMs >= from)
            hold.push_back(WithinOctave(frame.cents, newest));
    const double mean = std::accumulate(hold.begin(), hold.end(), 0.0) / double(hold.size());
    if (std::any_of(hold.begin(), hold.end(), [mean](double cents) { return std::abs(cents - mean) > SteadyCents; }))
        return std::nullopt;
    const HeardPitch note = NearestTo(newest + mean);
    if (std::abs(note.cents) > rules_.toleranceCents)
        return std::nullopt;
    return SungAnswer{((note.midi % PitchClasses) + PitchClasses) % PitchClasses, note.cents, HzOf(newest + mean)};
}
