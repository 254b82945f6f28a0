// SPDX-License-Identifier: GPL-3.0-or-later
// Checks the rendered sound files in resources/sounds: WAV format, level,
// clipping, a clean start at the attack, and the pitch of each piano note,
// measured without knowing which note is expected (see support/Pitch.h) and
// only then compared with the note's frequency. Then the ear mode's sounds:
// its notes outside the keypad's octave, and the cadences' chords the build
// mixes from them, every voice in tune; and its whole register, the keypad's
// octave with them, as heard: each note as loud as its neighbours, and none
// with the hammer's thud beneath it.

#include "drill/EarRules.h"
#include "sound/WaveSound.h"
#include "support/Pitch.h"
#include "support/SampleLevels.h"

#include <QtTest>

#include <QSet>
#include <QString>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#ifndef LADOVIK_SOUND_ASSETS_DIR
#error "LADOVIK_SOUND_ASSETS_DIR must be defined as a string literal naming resources/sounds"
#endif

namespace {

QString soundsDir()
{
    return QString::fromUtf8(LADOVIK_SOUND_ASSETS_DIR);
}

QString notePath(const QString& name)
{
    return soundsDir() + QStringLiteral("/Sounds/") + name;
}

QString chimePath()
{
    return soundsDir() + QStringLiteral("/Sound.wav");
}

QString earNotePath(const QString& name)
{
    return soundsDir() + QStringLiteral("/EarSounds/") + name;
}

const char* const kKeypadFiles[] = {"c1.wav",  "c_1.wav", "d1.wav",  "d_1.wav", "e1.wav",  "f1.wav",
                                    "f_1.wav", "g1.wav",  "g_1.wav", "a1.wav",  "a_1.wav", "b1.wav"};

// The ear mode's register, F2 to B6: its own files, and the keypad's for the
// keypad's octave, which it plays from there.
constexpr int kLowestEarNote = 41;
constexpr int kHighestEarNote = 95;

bool isKeypadNote(int midi)
{
    return midi >= KeypadLowestNote && midi < KeypadLowestNote + 12;
}

QString registerFile(int midi)
{
    return isKeypadNote(midi) ? QString::fromLatin1(kKeypadFiles[midi - KeypadLowestNote]) : EarSoundFile({midi});
}

QString registerPath(int midi)
{
    return isKeypadNote(midi) ? notePath(registerFile(midi)) : earNotePath(registerFile(midi));
}

// A sound file as the program's sound module reads it, its samples as numbers
// when they are 16-bit.
struct NoteFile {
    std::optional<WaveSound> sound;
    std::vector<qint16> samples;
    int sampleRate = 0;

    double Seconds() const { return sampleRate ? double(samples.size()) / sampleRate : 0.0; }
};

NoteFile ReadNoteFile(const QString& path)
{
    NoteFile note{ReadWaveFile(path), {}, 0};
    if (note.sound && note.sound->encoding == WaveSound::Encoding::Signed16) {
        const QByteArray& bytes = note.sound->samples;
        for (qsizetype i = 0; i + 1 < bytes.size(); i += 2)
            note.samples.push_back(qint16(quint8(bytes[i]) | (quint8(bytes[i + 1]) << 8)));
        note.sampleRate = note.sound->rate;
    }
    return note;
}

// The format every sound file must have; returns what is wrong, or an empty string.
QString formatProblem(const NoteFile& wav)
{
    if (!wav.sound)
        return QStringLiteral("the program cannot read it as a WAV file");
    if (wav.sound->encoding != WaveSound::Encoding::Signed16)
        return QStringLiteral("not 16-bit integer samples");
    if (wav.sound->channels != 1)
        return QStringLiteral("%1 channels, expected 1").arg(wav.sound->channels);
    if (wav.sound->rate != 44100)
        return QStringLiteral("%1 Hz, expected 44100").arg(wav.sound->rate);
    return {};
}

constexpr double kSilenceFloorDbfs = -45.0;   // RMS below this counts as silent
// No sound peaks above -3 dBFS, so that a note played over the tail of the
// last one does not clip; a hundredth of a dB allows for the 16-bit rounding.
constexpr double kMaxPeakDbfs = -3.0 + 0.01;
// The keypad's notes and the chime are set to one RMS level over the whole file.
constexpr double kSharedLevelToleranceDb = 0.05;
constexpr double kOnsetFraction = 0.01;   // 1 % of the peak ...
constexpr double kMaxOnsetSeconds = 0.010;   // ... must be reached within 10 ms
constexpr double kPitchWindowDelay = 0.050;   // analyse from 50 ms after the attack
constexpr size_t kPitchWindowLength = 8192;   // ~186 ms at 44.1 kHz
constexpr double kPitchTolerance = 0.01;   // 1 %
// The ear mode's notes and chords are held to a few cents: a drill for the ear
// must not teach a mistuned interval. A piano's unison strings beat, so one
// window's figure wanders by a few cents; the pitch is the median over windows
// starting every 50 ms from 50 to 250 ms after the attack, well inside the
// 0.6 s for which a cadence's chord sounds.
constexpr double kEarCentsTolerance = 3.0;
constexpr int kEarWindows = 5;
constexpr double kEarWindowStep = 0.050;
// A note is judged as heard: its K-weighted level over the first 400 ms after
// the attack, the momentary window of ITU-R BS.1770. A resolution walk lets
// each note sound for 350 ms before the next cuts it off, so that is what the
// ear compares; a note quieter than its neighbours there stands out of the walk.
constexpr double kHeardSeconds = 0.4;
constexpr double kMaxNeighbourStepDb = 2.0;
// The hammer's thud under a note: the energy more than an octave below its
// fundamental, where nothing of the string's own sound lies, over the same
// 400 ms and relative to all of it. The sound font's thud reaches -14 dB; a
// note's own attack, rising within a few milliseconds, puts a little energy
// down there as well, hence a bound well above silence.
constexpr double kThudBelowFundamental = 0.5;
constexpr double kMaxThudDb = -30.0;

// The 8192-sample windows of a note (as -1..1) from 50 ms after
// the attack, `kEarWindows` of them `kEarWindowStep` apart; empty when the
// file is too short or silent.
std::vector<std::vector<double>> earWindows(const NoteFile& wav)
{
    std::vector<std::vector<double>> windows;
    const qsizetype onset = OnsetIndex(wav.samples, kOnsetFraction);
    if (onset < 0)
        return windows;
    for (int w = 0; w < kEarWindows; ++w) {
        const size_t start = size_t(onset) + size_t((kPitchWindowDelay + w * kEarWindowStep) * wav.sampleRate);
        if (start + kPitchWindowLength > wav.samples.size())
            return {};
        std::vector<double> window(kPitchWindowLength);
        for (size_t i = 0; i < kPitchWindowLength; ++i)
            window[i] = wav.samples[start + i] / 32768.0;
        windows.push_back(std::move(window));
    }
    return windows;
}

// The level a note is heard at, or nothing for a file that cannot be read or is silent.
std::optional<double> heardLevel(const NoteFile& wav)
{
    const qsizetype onset = OnsetIndex(wav.samples, kOnsetFraction);
    if (!formatProblem(wav).isEmpty() || onset < 0)
        return std::nullopt;
    const double level = KWeightedLevel(wav.samples, wav.sampleRate, onset, kHeardSeconds);
    return std::isfinite(level) ? std::optional<double>(level) : std::nullopt;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t half = values.size() / 2;
    return values.size() % 2 ? values[half] : (values[half - 1] + values[half]) / 2.0;
}

QString centsList(const std::vector<double>& cents)
{
    QStringList figures;
    for (const double c : cents)
        figures << QString::asprintf("%+.1f", c);
    return figures.join(u' ');
}

QString earChordsDir()
{
#ifdef LADOVIK_EAR_SOUNDS_DIR
    return QString::fromUtf8(LADOVIK_EAR_SOUNDS_DIR);
#else
    return {};
#endif
}

}   // namespace

class TestSoundAssets : public QObject {
    Q_OBJECT

private:
    static void addNoteRows()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("midi");
        for (int i = 0; i < 12; ++i)
            QTest::newRow(kKeypadFiles[i]) << QString::fromLatin1(kKeypadFiles[i]) << KeypadLowestNote + i;
    }

    // The ear mode's notes: all the piano's from F2 to B6 but the keypad's octave.
    static void addEarNoteRows()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("midi");
        for (int midi = kLowestEarNote; midi <= kHighestEarNote; ++midi) {
            if (isKeypadNote(midi))
                continue;
            const QString file = EarSoundFile({midi});
            QTest::newRow(qPrintable(file)) << file << midi;
        }
    }

private slots:
    // The estimator itself, on signals whose answer is known.
    void estimatorFindsFundamental_data()
    {
        QTest::addColumn<double>("frequency");
        QTest::addColumn<double>("fundamentalGain");   // relative to the 2nd partial
        QTest::newRow("pure 261.63 Hz") << 261.63 << 1.0;
        QTest::newRow("pure 493.88 Hz") << 493.88 << 1.0;
        QTest::newRow("300 Hz, weak fundamental") << 300.0 << 0.3;
        QTest::newRow("440 Hz, rich harmonics") << 440.0 << 0.5;
    }

    void estimatorFindsFundamental()
    {
        QFETCH(double, frequency);
        QFETCH(double, fundamentalGain);
        const double rate = 44100.0;
        std::vector<double> signal(kPitchWindowLength);
        for (size_t i = 0; i < signal.size(); ++i) {
            const double t = double(i) / rate;
            double v = fundamentalGain * std::sin(2 * Pi * frequency * t);
            if (fundamentalGain < 1.0) {   // add louder upper partials
                v += 1.0 * std::sin(2 * Pi * 2 * frequency * t + 0.3);
                v += 0.6 * std::sin(2 * Pi * 3 * frequency * t + 1.1);
                v += 0.4 * std::sin(2 * Pi * 4 * frequency * t + 2.0);
            }
            signal[i] = v;
        }
        const double measured = EstimateFundamental(signal, rate);
        qInfo("synthetic %.2f Hz -> measured %.2f Hz", frequency, measured);
        QVERIFY2(std::abs(measured - frequency) / frequency < 0.001,
                 qPrintable(QStringLiteral("measured %1 Hz for %2 Hz").arg(measured).arg(frequency)));
    }

    // The level as heard, on sines: BS.1770 reads a full-scale 997 Hz sine
    // as -3.01 LKFS, which is this figure less 0.691 dB; the shelf lifts the
    // treble by 4 dB and the high-pass takes some 13 dB off 20 Hz.
    void heardLevelOfSines_data()
    {
        QTest::addColumn<double>("frequency");
        QTest::addColumn<double>("expectedDb");
        QTest::addColumn<double>("toleranceDb");
        QTest::newRow("997 Hz, the standard's calibration") << 997.0 << -3.01 + 0.691 << 0.1;
        QTest::newRow("10 kHz, the shelf") << 10000.0 << -3.01 + 4.0 << 0.2;
        QTest::newRow("20 Hz, the high-pass") << 20.0 << -3.01 - 13.3 << 1.0;
    }
    void heardLevelOfSines()
    {
        QFETCH(double, frequency);
        QFETCH(double, expectedDb);
        QFETCH(double, toleranceDb);
        const double rate = 44100.0;
        std::vector<qint16> samples(size_t(2 * rate));
        for (size_t i = 0; i < samples.size(); ++i)
            samples[i] = qint16(std::lround(32767.0 * std::sin(2 * Pi * frequency * double(i) / rate)));
        // From a second in, where the filters have settled.
        const double level = KWeightedLevel(samples, rate, qsizetype(rate), kHeardSeconds);
        qInfo("%.0f Hz at full scale: %.2f dB", frequency, level);
        QVERIFY2(std::abs(level - expectedDb) <= toleranceDb,
                 qPrintable(QStringLiteral("%1 dB, expected %2").arg(level, 0, 'f', 2).arg(expectedDb, 0, 'f', 2)));
    }

    // The thud's measure, on a note of 1 kHz with a 3 ms attack and a thud of
    // 80 Hz under it that dies away in 50 ms: what lies below 500 Hz,
    // relative to all of it, is the thud's share of the energy.
    void thudMeasure_data()
    {
        QTest::addColumn<double>("thudAmplitude");   // relative to the note's
        QTest::newRow("no thud") << 0.0;
        QTest::newRow("a strong thud") << 1.0;
        QTest::newRow("a faint thud") << 0.03;
    }
    void thudMeasure()
    {
        QFETCH(double, thudAmplitude);
        const double rate = 44100.0;
        const double attackSeconds = 0.003;
        std::vector<double> segment(size_t(kHeardSeconds * rate));
        double noteEnergy = 0;
        double thudEnergy = 0;
        for (size_t i = 0; i < segment.size(); ++i) {
            const double t = double(i) / rate;
            const double attack = t < attackSeconds ? 0.5 - 0.5 * std::cos(Pi * t / attackSeconds) : 1.0;
            const double note = 0.5 * attack * std::sin(2 * Pi * 1000.0 * t) * std::exp(-t / 0.3);
            const double thud = thudAmplitude * 0.5 * std::sin(2 * Pi * 80.0 * t) * std::exp(-t / 0.05);
            segment[i] = note + thud;
            noteEnergy += note * note;
            thudEnergy += thud * thud;
        }
        const double measured = EnergyBelowDb(segment, rate, 500.0);
        if (thudAmplitude == 0.0) {
            qInfo("no thud: measured %.1f dB", measured);
            QVERIFY2(measured < -50.0, qPrintable(QStringLiteral("%1 dB below 500 Hz without a thud").arg(measured)));
            return;
        }
        const double share = 10.0 * std::log10(thudEnergy / (noteEnergy + thudEnergy));
        qInfo("the thud's share of the energy %.1f dB, measured %.1f dB", share, measured);
        QVERIFY2(std::abs(measured - share) <= 1.0,
                 qPrintable(QStringLiteral("measured %1 dB for %2 dB").arg(measured).arg(share)));
    }

    void noteFormat_data() { addNoteRows(); }
    void noteFormat()
    {
        QFETCH(QString, file);
        const NoteFile wav = ReadNoteFile(notePath(file));
        const QString problem = formatProblem(wav);
        QVERIFY2(problem.isEmpty(), qPrintable(file + QStringLiteral(": ") + problem));
        const double seconds = wav.Seconds();
        QVERIFY2(seconds >= 1.2 && seconds <= 1.8,
                 qPrintable(QStringLiteral("%1 lasts %2 s, expected 1.2-1.8 s").arg(file).arg(seconds)));
    }

    void noteLevel_data() { addNoteRows(); }
    void noteLevel()
    {
        QFETCH(QString, file);
        const NoteFile wav = ReadNoteFile(notePath(file));
        QVERIFY2(formatProblem(wav).isEmpty(), qPrintable(formatProblem(wav)));
        const double rmsDb = ToDbfs(RmsOf(wav.samples));
        const int peak = PeakOf(wav.samples);
        qInfo("%s: peak %.2f dBFS, RMS %.2f dBFS", qPrintable(file), ToDbfs(peak), rmsDb);
        QVERIFY2(rmsDb > kSilenceFloorDbfs,
                 qPrintable(QStringLiteral("%1 is (nearly) silent: RMS %2 dBFS").arg(file).arg(rmsDb)));
        const int run = LongestFullScaleRun(wav.samples);
        QVERIFY2(run == 0,
                 qPrintable(QStringLiteral("%1 is clipped: %2 samples in a row at full scale").arg(file).arg(run)));
        QVERIFY2(ToDbfs(peak) <= kMaxPeakDbfs,
                 qPrintable(QStringLiteral("%1 peaks at %2 dBFS").arg(file).arg(ToDbfs(peak), 0, 'f', 2)));
        const double chimeDb = ToDbfs(RmsOf(ReadNoteFile(chimePath()).samples));
        QVERIFY2(std::abs(rmsDb - chimeDb) <= kSharedLevelToleranceDb,
                 qPrintable(QStringLiteral("%1: RMS %2 dBFS, the chime's %3 dBFS")
                                .arg(file)
                                .arg(rmsDb, 0, 'f', 2)
                                .arg(chimeDb, 0, 'f', 2)));
    }

    void noteStartsAtAttack_data() { addNoteRows(); }
    void noteStartsAtAttack()
    {
        QFETCH(QString, file);
        const NoteFile wav = ReadNoteFile(notePath(file));
        QVERIFY2(formatProblem(wav).isEmpty(), qPrintable(formatProblem(wav)));
        const qsizetype onset = OnsetIndex(wav.samples, kOnsetFraction);
        QVERIFY(onset >= 0);
        const double onsetSeconds = double(onset) / wav.sampleRate;
        QVERIFY2(
            onsetSeconds <= kMaxOnsetSeconds,
            qPrintable(QStringLiteral("%1: %2 ms of silence before the attack").arg(file).arg(onsetSeconds * 1000.0)));
    }

    void notePitch_data() { addNoteRows(); }
    void notePitch()
    {
        QFETCH(QString, file);
        QFETCH(int, midi);
        const NoteFile wav = ReadNoteFile(notePath(file));
        QVERIFY2(formatProblem(wav).isEmpty(), qPrintable(formatProblem(wav)));

        const qsizetype onset = OnsetIndex(wav.samples, kOnsetFraction);
        QVERIFY(onset >= 0);
        const size_t start = size_t(onset) + size_t(kPitchWindowDelay * wav.sampleRate);
        QVERIFY2(start + kPitchWindowLength <= wav.samples.size(), "file too short for the pitch window");
        std::vector<double> window(kPitchWindowLength);
        for (size_t i = 0; i < kPitchWindowLength; ++i)
            window[i] = wav.samples[start + i] / 32768.0;

        const double measured = EstimateFundamental(window, wav.sampleRate);
        const double expected = FrequencyOfMidiNote(midi);
        const double deviationCents = measured > 0 ? CentsBetween(measured, expected) : 0.0;
        qInfo("%s (MIDI %d): measured %.2f Hz, expected %.2f Hz, %+.1f cents", qPrintable(file), midi, measured,
              expected, deviationCents);
        QVERIFY2(measured > 0, "no fundamental found");
        QVERIFY2(
            std::abs(measured - expected) / expected <= kPitchTolerance,
            qPrintable(
                QStringLiteral("%1: %2 Hz is more than 1 % away from %3 Hz").arg(file).arg(measured).arg(expected)));
    }

    void earNote_data() { addEarNoteRows(); }
    void earNote()
    {
        QFETCH(QString, file);
        QFETCH(int, midi);
        const NoteFile wav = ReadNoteFile(earNotePath(file));
        QVERIFY2(formatProblem(wav).isEmpty(), qPrintable(file + QStringLiteral(": ") + formatProblem(wav)));
        const double seconds = wav.Seconds();
        QVERIFY2(seconds >= 1.2 && seconds <= 1.8,
                 qPrintable(QStringLiteral("%1 lasts %2 s, expected 1.2-1.8 s").arg(file).arg(seconds)));

        const int peak = PeakOf(wav.samples);
        const double rmsDb = ToDbfs(RmsOf(wav.samples));
        QVERIFY2(rmsDb > kSilenceFloorDbfs,
                 qPrintable(QStringLiteral("%1 is (nearly) silent: RMS %2 dBFS").arg(file).arg(rmsDb)));
        QVERIFY2(LongestFullScaleRun(wav.samples) == 0, qPrintable(file + QStringLiteral(" is clipped")));
        QVERIFY2(ToDbfs(peak) <= kMaxPeakDbfs,
                 qPrintable(QStringLiteral("%1 peaks at %2 dBFS").arg(file).arg(ToDbfs(peak), 0, 'f', 2)));

        // The note is first found blind, as the keypad's are: under the
        // highest notes the hammer's thud reaches a tenth of the weak
        // fundamental, so the search starts more than an octave below the note
        // (a note an octave off would still be found as such). Its tuning is
        // then the strongest peak within half a semitone: where two unison
        // strings beat, the blind search takes the lower of their two peaks.
        const double expected = FrequencyOfMidiNote(midi);
        const double floorHz = std::max(50.0, FrequencyOfMidiNote(midi - 13));
        const std::vector<std::vector<double>> windows = earWindows(wav);
        QVERIFY2(!windows.empty(), "file too short for the pitch windows");
        std::vector<double> blind;
        std::vector<double> cents;
        for (const std::vector<double>& window : windows) {
            const double found = EstimateFundamental(window, wav.sampleRate, floorHz);
            QVERIFY2(found > 0, "no fundamental found");
            blind.push_back(CentsBetween(found, expected));
            QVERIFY2(
                std::abs(blind.back()) < 50.0,
                qPrintable(
                    QStringLiteral("%1: the fundamental found, %2 Hz, is not MIDI %3").arg(file).arg(found).arg(midi)));
            cents.push_back(CentsBetween(PeakFrequencyNear(window, wav.sampleRate, expected, 50.0), expected));
        }
        const double offset = median(cents);
        qInfo("%s (MIDI %d, %.2f Hz): %+.2f cents (windows %s; blind %s); peak %.2f dBFS, RMS %.2f dBFS",
              qPrintable(file), midi, expected, offset, qPrintable(centsList(cents)), qPrintable(centsList(blind)),
              ToDbfs(peak), rmsDb);
        QVERIFY2(std::abs(offset) <= kEarCentsTolerance,
                 qPrintable(QStringLiteral("%1 is %2 cents off equal temperament").arg(file).arg(offset, 0, 'f', 2)));
    }

    // Each of the ear mode's notes against its neighbours, the keypad's notes
    // where they meet, the step at most kMaxNeighbourStepDb as heard. Within
    // the keypad's octave the notes keep the chime's level over the whole file
    // (noteLevel), so the steps there are the sound font's own.
    void earNeighboursLevel_data()
    {
        QTest::addColumn<int>("lower");
        for (int midi = kLowestEarNote; midi < kHighestEarNote; ++midi) {
            if (isKeypadNote(midi) && isKeypadNote(midi + 1))
                continue;
            QTest::newRow(qPrintable(registerFile(midi) + QStringLiteral(" / ") + registerFile(midi + 1))) << midi;
        }
    }
    void earNeighboursLevel()
    {
        QFETCH(int, lower);
        const std::optional<double> low = heardLevel(ReadNoteFile(registerPath(lower)));
        const std::optional<double> high = heardLevel(ReadNoteFile(registerPath(lower + 1)));
        QVERIFY2(low && high, "a note's file cannot be read, or is silent");
        const double step = *high - *low;
        qInfo("MIDI %d: %.2f dB, MIDI %d: %.2f dB (K-weighted, %.0f ms): %+.2f dB", lower, *low, lower + 1, *high,
              kHeardSeconds * 1000.0, step);
        QVERIFY2(std::abs(step) <= kMaxNeighbourStepDb,
                 qPrintable(QStringLiteral("%1 is heard %2 dB %3 than %4")
                                .arg(registerFile(lower + 1))
                                .arg(std::abs(step), 0, 'f', 2)
                                .arg(step < 0 ? QStringLiteral("quieter") : QStringLiteral("louder"))
                                .arg(registerFile(lower))));
    }

    void earNoteWithoutThud_data()
    {
        QTest::addColumn<int>("midi");
        for (int midi = kLowestEarNote; midi <= kHighestEarNote; ++midi)
            QTest::newRow(qPrintable(registerFile(midi))) << midi;
    }
    void earNoteWithoutThud()
    {
        QFETCH(int, midi);
        const NoteFile wav = ReadNoteFile(registerPath(midi));
        QVERIFY2(formatProblem(wav).isEmpty(), qPrintable(formatProblem(wav)));
        const qsizetype onset = OnsetIndex(wav.samples, kOnsetFraction);
        QVERIFY(onset >= 0);
        const size_t end = std::min(wav.samples.size(), size_t(onset) + size_t(kHeardSeconds * wav.sampleRate));
        std::vector<double> heard;
        for (size_t i = size_t(onset); i < end; ++i)
            heard.push_back(wav.samples[i] / 32768.0);
        const double cutoff = kThudBelowFundamental * FrequencyOfMidiNote(midi);
        const double thud = EnergyBelowDb(heard, wav.sampleRate, cutoff);
        qInfo("%s (MIDI %d): %.1f dB below %.0f Hz", qPrintable(registerFile(midi)), midi, thud, cutoff);
        QVERIFY2(thud <= kMaxThudDb,
                 qPrintable(QStringLiteral("%1 carries %2 dB of its energy below %3 Hz")
                                .arg(registerFile(midi))
                                .arg(thud, 0, 'f', 1)
                                .arg(cutoff, 0, 'f', 0)));
    }

    // Every chord of every mode's cadence in every key, as the build mixes it
    // into the run folder: exactly its pitch classes, each voice in tune,
    // nothing clipped.
    void cadenceChord_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QList<int>>("notes");
        QSet<QString> seen;
        for (const ScaleMode mode : AllScaleModes) {
            for (int tonic = 0; tonic < 12; ++tonic) {
                for (const Chord& chord : CadenceChords(tonic, mode)) {
                    const QString file = EarSoundFile(chord);
                    if (!seen.contains(file))
                        QTest::newRow(qPrintable(file)) << file << QList<int>(chord);
                    seen << file;
                }
            }
        }
    }
    void cadenceChord()
    {
        QFETCH(QString, file);
        QFETCH(QList<int>, notes);
        if (earChordsDir().isEmpty())
            QSKIP("this build mixes no chords (no sound module)");
        const NoteFile wav = ReadNoteFile(earChordsDir() + u'/' + file);
        QVERIFY2(formatProblem(wav).isEmpty(), qPrintable(file + QStringLiteral(": ") + formatProblem(wav)));
        const int peak = PeakOf(wav.samples);
        QVERIFY2(LongestFullScaleRun(wav.samples) == 0, qPrintable(file + QStringLiteral(" is clipped")));
        QVERIFY2(ToDbfs(peak) <= kMaxPeakDbfs,
                 qPrintable(QStringLiteral("%1 peaks at %2 dBFS").arg(file).arg(ToDbfs(peak), 0, 'f', 2)));

        const std::vector<std::vector<double>> windows = earWindows(wav);
        QVERIFY2(!windows.empty(), "file too short for the pitch windows");
        QList<int> classes;
        for (const int note : notes) {
            if (!classes.contains(note % 12))
                classes << note % 12;
        }
        std::sort(classes.begin(), classes.end());
        QList<int> found = StrongestPitchClasses(windows.front(), wav.sampleRate, int(classes.size()));
        std::sort(found.begin(), found.end());
        QCOMPARE(found, classes);

        QStringList voices;
        for (const int note : notes) {
            const double expected = FrequencyOfMidiNote(note);
            std::vector<double> cents;
            for (const std::vector<double>& window : windows) {
                const double hz = PeakFrequencyNear(window, wav.sampleRate, expected, 50.0);
                QVERIFY2(hz > 0, qPrintable(QStringLiteral("no peak near MIDI %1").arg(note)));
                cents.push_back(CentsBetween(hz, expected));
            }
            const double offset = median(cents);
            voices << QString::asprintf("%d: %+.2f", note, offset);
            QVERIFY2(std::abs(offset) <= kEarCentsTolerance,
                     qPrintable(QStringLiteral("%1: MIDI %2 is %3 cents off (windows %4)")
                                    .arg(file)
                                    .arg(note)
                                    .arg(offset, 0, 'f', 2)
                                    .arg(centsList(cents))));
        }
        qInfo("%s: peak %.2f dBFS; %s", qPrintable(file), ToDbfs(peak), qPrintable(voices.join(QStringLiteral(", "))));
    }

    void chime()
    {
        const NoteFile wav = ReadNoteFile(chimePath());
        const QString problem = formatProblem(wav);
        QVERIFY2(problem.isEmpty(), qPrintable(QStringLiteral("Sound.wav: ") + problem));
        const double seconds = wav.Seconds();
        QVERIFY2(seconds >= 0.5 && seconds <= 1.5, qPrintable(QStringLiteral("Sound.wav lasts %1 s").arg(seconds)));
        const double rmsDb = ToDbfs(RmsOf(wav.samples));
        const int peak = PeakOf(wav.samples);
        qInfo("Sound.wav: %.3f s, peak %.2f dBFS, RMS %.2f dBFS", seconds, ToDbfs(peak), rmsDb);
        QVERIFY2(rmsDb > kSilenceFloorDbfs,
                 qPrintable(QStringLiteral("Sound.wav is (nearly) silent: RMS %1 dBFS").arg(rmsDb)));
        const int run = LongestFullScaleRun(wav.samples);
        QVERIFY2(run == 0,
                 qPrintable(QStringLiteral("Sound.wav is clipped: %1 samples in a row at full scale").arg(run)));
        QVERIFY2(ToDbfs(peak) <= kMaxPeakDbfs,
                 qPrintable(QStringLiteral("Sound.wav peaks at %1 dBFS").arg(ToDbfs(peak), 0, 'f', 2)));
    }
};

QTEST_APPLESS_MAIN(TestSoundAssets)

#include "tst_soundassets.moc"
