// SPDX-License-Identifier: GPL-3.0-or-later
// Mixes the chords of the ear mode's cadences, of every mode in every key, from the piano's
// note files, and writes each as a WAV file of the notes' format.
// Usage: ladovik_mix_chords KEYPAD_NOTES_DIR EAR_NOTES_DIR OUT_DIR

#include "drill/EarRules.h"
#include "sound/WaveSound.h"
#include "tables/NameTables.h"

#include <QCoreApplication>
#include <QFile>
#include <QSet>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// No chord peaks above -3 dBFS, as no note does.
const double PeakLimit = 32767.0 * std::pow(10.0, -3.0 / 20.0);

// The keypad's files are named for their notes, C4 to B4: c1, c_1 (C#), … b1.
QString KeypadFileName(int note)
{
    // The note must lie in the octave that starts at KeypadLowestNote, as it indexes SharpNames
    // directly; notePath in main checks this before calling.
    return SharpNames[note - KeypadLowestNote].toLower().replace(u'#', u'_') + QStringLiteral("1.wav");
}

// Gives the samples as doubles on their 16-bit scale, so that several can be summed past 32767
// without wrapping. A file of another kind ends the whole program with status 1.
std::vector<double> ReadSamples(const QString& path, WaveSound& format)
{
    const std::optional<WaveSound> sound = ReadWaveFile(path);
    if (!sound || sound->encoding != WaveSound::Encoding::Signed16 || sound->channels != 1) {
        std::fprintf(stderr, "mix-chords: %s is not a 16-bit mono WAV file\n", qPrintable(path));
        std::exit(1);
    }
    format = *sound;
    std::vector<double> samples(std::size_t(sound->Frames()));
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = qFromLittleEndian<qint16>(sound->samples.constData() + 2 * i);
    return samples;
}

// The root of the mean square, by which WriteChord compares the notes with their mix. The samples
// must not be empty, as their count is the divisor.
double Rms(const std::vector<double>& samples)
{
    double energy = 0;
    for (const double sample : samples)
        energy += sample * sample;
    return std::sqrt(energy / double(samples.size()));
}

// Writes a 44-byte header and then the samples, each rounded to the nearest whole number. Nothing
// is clamped here: the caller must have brought the samples into the 16-bit range, as WriteChord
// does with its gain.
void WriteWave(const QString& path, const WaveSound& format, const std::vector<double>& samples)
{
    QByteArray data(qsizetype(samples.size() * 2), Qt::Uninitialized);
    for (std::size_t i = 0; i < samples.size(); ++i)
        qToLittleEndian<qint16>(qint16(std::lround(samples[i])), data.data() + 2 * i);
    QByteArray header;
    auto put32 = [&header](quint32 value) { header.append(reinterpret_cast<const char*>(&value), 4); };
    auto put16 = [&header](quint16 value) { header.append(reinterpret_cast<const char*>(&value), 2); };
    header.append("RIFF");
    // The RIFF size leaves out its own tag and size field, 8 bytes: 44 - 8 = 36, plus the data.
    put32(quint32(36 + data.size()));
    header.append("WAVEfmt ");
    put32(16);
    put16(1);   // PCM
    put16(1);
    put32(quint32(format.rate));
    // Bytes per second: one channel of 2-byte samples, so a rate of 48000 gives 96000.
    put32(quint32(format.rate * 2));
    put16(2);
    put16(16);
    header.append("data");
    put32(quint32(data.size()));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(header + data) != header.size() + data.size()) {
        std::fprintf(stderr, "mix-chords: cannot write %s\n", qPrintable(path));
        std::exit(1);
    }
}

// The notes summed, then brought to their own mean loudness, or lower where
// the sum would peak above the limit.
void WriteChord(const Chord& chord, const std::function<QString(int)>& notePath, const QString& path)
{
    // Overwritten by each note read, so the chord gets the last one's rate. The notes are summed
    // index by index without resampling and must therefore share one rate.
    WaveSound format;
    std::vector<double> mix;
    double notesRms = 0;
    for (const int note : chord) {
        const std::vector<double> samples = ReadSamples(notePath(note), format);
        // The mix grows to the longest note; a shorter one adds nothing past its end.
        mix.resize(std::max(mix.size(), samples.size()), 0.0);
        for (std::size_t i = 0; i < samples.size(); ++i)
            mix[i] += samples[i];
        notesRms += Rms(samples) / double(chord.size());
    }
    double peak = 0;
    for (const double sample : mix)
        peak = std::max(peak, std::abs(sample));
    // If the notes average 3000 and the mix has 5000, the first ratio is 0.6. A mix peak of 40000
    // gives about 23197 / 40000 = 0.58, which is smaller and wins, so the chord comes out a little
    // quieter than its notes.
    const double gain = std::min(notesRms / Rms(mix), PeakLimit / peak);
    for (double& sample : mix)
        sample *= gain;
    WriteWave(path, format, mix);
}

}   // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    // The program's own name comes first, so three folders make four arguments.
    if (arguments.size() != 4) {
        std::fprintf(stderr, "usage: ladovik_mix_chords KEYPAD_NOTES_DIR EAR_NOTES_DIR OUT_DIR\n");
        return 2;
    }
    auto notePath = [&arguments](int note) {
        // The keypad's octave comes from the first folder; any other note comes from the second,
        // under the name EarSoundFile gives a chord of that single note.
        const bool keypad = note >= KeypadLowestNote && note < KeypadLowestNote + PitchClassCount;
        return keypad ? arguments[1] + u'/' + KeypadFileName(note) : arguments[2] + u'/' + EarSoundFile({note});
    };

    // Where a chord comes up again in another key or mode, its file name is already here and it is
    // not mixed twice. Files from an earlier run are still overwritten.
    QSet<QString> written;
    for (const ScaleMode mode : AllScaleModes) {
        for (int tonic = 0; tonic < PitchClassCount; ++tonic) {
            for (const Chord& chord : CadenceChords(tonic, mode)) {
                const QString name = EarSoundFile(chord);
                if (written.contains(name))
                    continue;
                WriteChord(chord, notePath, arguments[3] + u'/' + name);
                written << name;
            }
        }
    }
    return 0;
}
