// SPDX-License-Identifier: GPL-3.0-or-later
// Checks the rendered sound files in resources/sounds: WAV format, level,
// clipping, a clean start at the attack, and the pitch of each piano note,
// measured without knowing which note is expected (see support/Pitch.h) and
// only then compared with the note's frequency.

#include "sound/WaveSound.h"
#include "support/Pitch.h"
#include "support/SampleLevels.h"

#include <QtTest>

#include <QString>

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
constexpr int kMaxPeak = 32000;   // ~ -0.2 dBFS: clear headroom below full scale
constexpr double kOnsetFraction = 0.01;   // 1 % of the peak ...
constexpr double kMaxOnsetSeconds = 0.010;   // ... must be reached within 10 ms
constexpr double kPitchWindowDelay = 0.050;   // analyse from 50 ms after the attack
constexpr size_t kPitchWindowLength = 8192;   // ~186 ms at 44.1 kHz
constexpr double kPitchTolerance = 0.01;   // 1 %

}   // namespace

class TestSoundAssets : public QObject {
    Q_OBJECT

private:
    static void addNoteRows()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("midi");
        const char* names[] = {"c1.wav",  "c_1.wav", "d1.wav",  "d_1.wav", "e1.wav",  "f1.wav",
                               "f_1.wav", "g1.wav",  "g_1.wav", "a1.wav",  "a_1.wav", "b1.wav"};
        for (int i = 0; i < 12; ++i)
            QTest::newRow(names[i]) << QString::fromLatin1(names[i]) << 60 + i;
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
        QVERIFY2(peak <= kMaxPeak, qPrintable(QStringLiteral("%1 peaks at %2, no headroom").arg(file).arg(peak)));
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

    void chime()
    {
        const QString path = soundsDir() + QStringLiteral("/Sound.wav");
        const NoteFile wav = ReadNoteFile(path);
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
        QVERIFY2(peak <= kMaxPeak, qPrintable(QStringLiteral("Sound.wav peaks at %1, no headroom").arg(peak)));
    }
};

QTEST_APPLESS_MAIN(TestSoundAssets)

#include "tst_soundassets.moc"
