// SPDX-License-Identifier: GPL-3.0-or-later
#include "SungSounds.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>

namespace SungSounds {

namespace {

    // Makes test sounds as float samples: a voice is a sum of harmonics along a pitch curve,
    // brought to a level, mixed with noise and faded at both ends. Sung notes, glides and the
    // vowels of talk share that path and differ in the curve they pass in. Each of these
    // generators seeds its own random engine, so the same seed and arguments repeat the same
    // sound, and a random draw added or moved changes all that is drawn after it.
    constexpr double TwoPi = 2 * M_PI;
    constexpr double AttackMs = 25;
    constexpr double ReleaseMs = 40;
    constexpr double HighestPartialHz = 5000;

    // The amplitude of the k-th harmonic: the second above the first, the rest
    // falling off.
    double Partial(int k)
    {
        if (k == 1)
            return 1.0;
        if (k == 2)
            return 1.6;
        // The third harmonic gets 1.2 / 2^1.1, about 0.56, and the fourth about 0.36.
        return 1.2 / std::pow(k - 1, 1.1);
    }

    double Rms(const std::vector<float>& samples)
    {
        double energy = 0;
        for (const float sample : samples)
            energy += double(sample) * sample;
        return samples.empty() ? 0 : std::sqrt(energy / double(samples.size()));
    }

    void ScaleTo(std::vector<float>& samples, double levelDb)
    {
        const double rms = Rms(samples);
        // An empty or silent buffer has no level to scale from; the gain would divide by zero.
        if (rms <= 0)
            return;
        // For -18 dB the target RMS is about 0.126, so samples with an RMS of 0.5 get a gain of
        // about 0.25.
        const double gain = std::pow(10.0, levelDb / 20) / rms;
        for (float& sample : samples)
            sample = float(sample * gain);
    }

    // Low-passed white noise, a breath's or a consonant's hiss.
    std::vector<float> Noise(std::size_t count, std::mt19937& random)
    {
        std::normal_distribution<double> white(0, 1);
        std::vector<float> noise(count);
        double low = 0;
        for (float& sample : noise) {
            const double next = white(random);
            // `low` follows the noise by 30 % of the gap at each sample; half of it is then taken
            // off, which weakens slow swings more than fast ones.
            low += 0.3 * (next - low);
            sample = float(next - 0.5 * low);
        }
        return noise;
    }

    void Envelope(std::vector<float>& samples, int rate)
    {
        // At 48000 Hz the rise takes 1200 samples and the fall 1920.
        const std::size_t attack = std::size_t(AttackMs * rate / 1000);
        const std::size_t release = std::size_t(ReleaseMs * rate / 1000);
        for (std::size_t i = 0; i < samples.size(); ++i) {
            double gain = 1;
            if (i < attack)
                gain = double(i) / double(attack);
            // In a sound shorter than both ramps together they overlap, and the smaller gain wins.
            // The first sample is 0, the last just above it.
            if (samples.size() - i < release)
                gain = std::min(gain, double(samples.size() - i) / double(release));
            samples[i] = float(samples[i] * gain);
        }
    }

    // A voice whose pitch at each moment (in s from its start) is `pitch`, with
    // breath under it.
    std::vector<float> Voice(const std::function<double(double)>& pitch, double ms, int rate, double levelDb,
                             double breathDb, std::mt19937& random)
    {
        const std::size_t count = std::size_t(ms * rate / 1000);
        std::vector<float> voice(count);
        double phase = std::uniform_real_distribution<double>(0, TwoPi)(random);
        for (std::size_t i = 0; i < count; ++i) {
            const double hz = pitch(double(i) / rate);
            // The phase is summed step by step, not computed from the time, so a moving pitch
            // causes no jumps in the wave.
            phase += TwoPi * hz / rate;
            double sample = 0;
            // Harmonics at or above half the rate would fold back as false tones. At 220 Hz and a
            // rate of 48000 the loop stops after the 22nd, 4840 Hz. The pitch must stay above
            // zero, or the loop has no end.
            for (int k = 1; k * hz < HighestPartialHz && k * hz < rate / 2.0; ++k)
                sample += Partial(k) * std::sin(k * phase);
            voice[i] = float(sample);
        }
        // The voice is scaled before the breath joins it, so `levelDb` is the level of the voice
        // alone. The fades come last and cover both.
        ScaleTo(voice, levelDb);
        std::vector<float> breath = Noise(count, random);
        ScaleTo(breath, levelDb + breathDb);
        for (std::size_t i = 0; i < count; ++i)
            voice[i] += breath[i];
        Envelope(voice, rate);
        return voice;
    }

}   // namespace

std::vector<float> Sung(const Note& note, int rate, unsigned seed)
{
    std::mt19937 random(seed);
    const double vibratoPhase = std::uniform_real_distribution<double>(0, TwoPi)(random);
    const double centre = note.hz * std::exp2(note.detuneCents / 1200);
    return Voice(
        [&](double t) {
            // The swing is in cents, so it is even in pitch: 30 cents around 220 Hz reaches about
            // 223.8 and 216.2 Hz.
            return centre * std::exp2(note.vibratoCents * std::sin(TwoPi * note.vibratoHz * t + vibratoPhase) / 1200);
        },
        note.ms, rate, note.levelDb, note.breathDb, random);
}

std::vector<float> Glide(double fromHz, double toHz, double ms, int rate, unsigned seed, double levelDb)
{
    std::mt19937 random(seed);
    const double octaves = std::log2(toHz / fromHz);
    // `t` is in seconds and `ms` in milliseconds, hence the 1000. A glide from 200 to 800 Hz
    // passes 400 Hz halfway through.
    return Voice([&](double t) { return fromHz * std::exp2(octaves * t * 1000 / ms); }, ms, rate, levelDb, -20, random);
}

std::vector<float> SpeechLike(double ms, int rate, unsigned seed, double levelDb)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> between(0, 1);
    std::vector<float> speech;
    const std::size_t total = std::size_t(ms * rate / 1000);
    while (speech.size() < total) {
        // A consonant, a vowel whose pitch falls or rises by up to five semitones, a pause.
        std::vector<float> consonant = Noise(std::size_t((30 + 50 * between(random)) * rate / 1000), random);
        ScaleTo(consonant, levelDb - 6);
        Envelope(consonant, rate);
        const double start = 100 + 150 * between(random);
        // From five semitones down to five up: a draw of 0.9 gives 4 up, reached as the vowel
        // ends.
        const double semitones = (between(random) - 0.5) * 10;
        const double vowelMs = 70 + 70 * between(random);
        const std::vector<float> vowel
            = Voice([&](double t) { return start * std::exp2(semitones / 12 * t * 1000 / vowelMs); }, vowelMs, rate,
                    levelDb, -15, random);
        const std::vector<float> pause = Silence(20 + 40 * between(random), rate);
        for (const std::vector<float>* part :
             std::initializer_list<const std::vector<float>*>{&consonant, &vowel, &pause})
            speech.insert(speech.end(), part->begin(), part->end());
    }
    // Syllables are added whole, so the last one may run past the length asked for and is cut
    // here.
    speech.resize(total);
    return speech;
}

std::vector<float> Silence(double ms, int rate)
{
    return std::vector<float>(std::size_t(ms * rate / 1000), 0.0f);
}

double NoteHz(int midi)
{
    return 440.0 * std::exp2((midi - 69) / 12.0);
}

int NearestOfClass(int pitchClass, double hz)
{
    const double midi = 69 + 12 * std::log2(hz / 440.0);
    int best = pitchClass;
    // For class 0 and 440 Hz the choice is between 60 and 72, and 72 is nearer to 69. On a tie the
    // lower note stays, as only a smaller distance replaces it.
    for (int candidate = pitchClass; candidate < 128; candidate += 12)
        if (std::abs(candidate - midi) < std::abs(best - midi))
            best = candidate;
    return best;
}

}   // namespace SungSounds
