// Checks the rendered sound files in resources/sounds: WAV format, level,
// clipping, a clean start at the attack, and the pitch of each piano note.
//
// The pitch is measured without knowing which note is expected: the
// fundamental is taken as the lowest strong peak of the magnitude spectrum
// (Hann window, zero padding, Gaussian interpolation of the peak), and only
// then compared with 440 * 2^((m - 69) / 12) Hz.

#include <QtTest>

#include <QFile>
#include <QString>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#ifndef LADOVIK_SOUND_ASSETS_DIR
#error "LADOVIK_SOUND_ASSETS_DIR must be defined as a string literal naming resources/sounds"
#endif

namespace {

constexpr double kPi = 3.14159265358979323846;

struct WavFile
{
    QString error;          // empty when the file could be read
    quint16 formatTag = 0;
    quint16 channels = 0;
    quint32 sampleRate = 0;
    quint16 bitsPerSample = 0;
    std::vector<qint16> samples;  // only filled for 16-bit PCM

    double seconds() const
    {
        return sampleRate && channels
            ? double(samples.size()) / channels / sampleRate
            : 0.0;
    }
};

quint16 readLe16(const char *p)
{
    const auto *u = reinterpret_cast<const unsigned char *>(p);
    return quint16(u[0] | (u[1] << 8));
}

quint32 readLe32(const char *p)
{
    const auto *u = reinterpret_cast<const unsigned char *>(p);
    return quint32(u[0]) | (quint32(u[1]) << 8) | (quint32(u[2]) << 16) | (quint32(u[3]) << 24);
}

// A small RIFF/WAVE reader: walks the chunks, takes "fmt " and "data".
WavFile readWav(const QString &path)
{
    WavFile wav;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        wav.error = QStringLiteral("cannot open %1").arg(path);
        return wav;
    }
    const QByteArray bytes = file.readAll();
    const char *d = bytes.constData();
    const qsizetype size = bytes.size();

    if (size < 12 || std::memcmp(d, "RIFF", 4) != 0 || std::memcmp(d + 8, "WAVE", 4) != 0) {
        wav.error = QStringLiteral("not a RIFF/WAVE file");
        return wav;
    }

    bool haveFmt = false;
    bool haveData = false;
    qsizetype pos = 12;
    while (pos + 8 <= size) {
        const QByteArray id(d + pos, 4);
        const quint32 chunkSize = readLe32(d + pos + 4);
        const qsizetype body = pos + 8;
        if (body + qsizetype(chunkSize) > size) {
            wav.error = QStringLiteral("chunk '%1' runs past the end of the file")
                            .arg(QString::fromLatin1(id));
            return wav;
        }
        if (id == "fmt ") {
            if (chunkSize < 16) {
                wav.error = QStringLiteral("fmt chunk too short");
                return wav;
            }
            wav.formatTag = readLe16(d + body);
            wav.channels = readLe16(d + body + 2);
            wav.sampleRate = readLe32(d + body + 4);
            wav.bitsPerSample = readLe16(d + body + 14);
            haveFmt = true;
        } else if (id == "data") {
            if (!haveFmt) {
                wav.error = QStringLiteral("data chunk before fmt chunk");
                return wav;
            }
            if (wav.formatTag == 1 && wav.bitsPerSample == 16) {
                const quint32 count = chunkSize / 2;
                wav.samples.resize(count);
                for (quint32 i = 0; i < count; ++i)
                    wav.samples[i] = qint16(readLe16(d + body + 2 * qsizetype(i)));
            }
            haveData = true;
        }
        pos = body + chunkSize + (chunkSize & 1);  // chunks are padded to even sizes
    }
    if (!haveFmt || !haveData)
        wav.error = QStringLiteral("missing fmt or data chunk");
    return wav;
}

double toDbfs(double amplitude)
{
    return amplitude > 0 ? 20.0 * std::log10(amplitude / 32768.0) : -std::numeric_limits<double>::infinity();
}

int peakOf(const std::vector<qint16> &s)
{
    int peak = 0;
    for (qint16 v : s)
        peak = std::max(peak, std::abs(int(v)));
    return peak;
}

double rmsOf(const std::vector<qint16> &s)
{
    if (s.empty())
        return 0.0;
    double sum = 0.0;
    for (qint16 v : s)
        sum += double(v) * double(v);
    return std::sqrt(sum / double(s.size()));
}

// Longest run of consecutive samples sitting at either end of the 16-bit range.
int longestFullScaleRun(const std::vector<qint16> &s)
{
    int longest = 0;
    int run = 0;
    for (qint16 v : s) {
        run = (v >= 32767 || v <= -32768) ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return longest;
}

// Index of the first sample whose magnitude exceeds fraction * peak, or -1.
qsizetype onsetIndex(const std::vector<qint16> &s, double fraction)
{
    const double threshold = fraction * peakOf(s);
    for (size_t i = 0; i < s.size(); ++i) {
        if (std::abs(double(s[i])) > threshold)
            return qsizetype(i);
    }
    return -1;
}

// In-place iterative radix-2 FFT; the size must be a power of two.
void fft(std::vector<std::complex<double>> &a)
{
    const size_t n = a.size();
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j)
            std::swap(a[i], a[j]);
    }
    for (size_t len = 2; len <= n; len <<= 1) {
        const double angle = -2.0 * kPi / double(len);
        const std::complex<double> step(std::cos(angle), std::sin(angle));
        for (size_t i = 0; i < n; i += len) {
            std::complex<double> w(1.0, 0.0);
            for (size_t k = 0; k < len / 2; ++k) {
                const std::complex<double> u = a[i + k];
                const std::complex<double> v = a[i + k + len / 2] * w;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
                w *= step;
            }
        }
    }
}

// Fundamental frequency of `window` (samples at `rate` Hz), found without any
// expected value: the magnitude spectrum is searched from kMinHz upwards for
// the first local maximum that reaches kStrongFraction of the strongest peak
// below kMaxHz. A harmonic series therefore yields its first partial, even
// when a higher partial is louder. Returns 0 when nothing qualifies.
double estimateFundamental(const std::vector<double> &window, double rate)
{
    constexpr double kMinHz = 50.0;
    constexpr double kMaxHz = 5000.0;
    constexpr double kStrongFraction = 0.1;  // -20 dB below the strongest peak
    constexpr size_t kPadFactor = 8;

    size_t n = 1;
    while (n < window.size() * kPadFactor)
        n <<= 1;

    std::vector<std::complex<double>> spectrum(n);
    const size_t len = window.size();
    for (size_t i = 0; i < len; ++i) {
        const double hann = 0.5 - 0.5 * std::cos(2.0 * kPi * double(i) / double(len - 1));
        spectrum[i] = window[i] * hann;
    }
    fft(spectrum);

    const double binHz = rate / double(n);
    const size_t lo = std::max<size_t>(1, size_t(kMinHz / binHz));
    const size_t hi = std::min(n / 2 - 1, size_t(kMaxHz / binHz));
    std::vector<double> mag(hi + 2);
    for (size_t k = lo - 1; k <= hi + 1; ++k)
        mag[k] = std::abs(spectrum[k]);

    double strongest = 0.0;
    for (size_t k = lo; k <= hi; ++k)
        strongest = std::max(strongest, mag[k]);
    if (strongest <= 0.0)
        return 0.0;

    for (size_t k = lo; k <= hi; ++k) {
        if (mag[k] < kStrongFraction * strongest)
            continue;
        if (mag[k] >= mag[k - 1] && mag[k] > mag[k + 1]) {
            // Gaussian (log-parabolic) interpolation between the three bins.
            const double a = std::log(std::max(mag[k - 1], 1e-12));
            const double b = std::log(mag[k]);
            const double c = std::log(std::max(mag[k + 1], 1e-12));
            const double denom = a - 2.0 * b + c;
            const double offset = denom != 0.0 ? 0.5 * (a - c) / denom : 0.0;
            return (double(k) + offset) * binHz;
        }
    }
    return 0.0;
}

double expectedHz(int midi)
{
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

QString soundsDir()
{
    return QString::fromUtf8(LADOVIK_SOUND_ASSETS_DIR);
}

QString notePath(const QString &name)
{
    return soundsDir() + QStringLiteral("/Sounds/") + name;
}

// The format every sound file must have; returns what is wrong, or an empty string.
QString formatProblem(const WavFile &wav)
{
    if (!wav.error.isEmpty())
        return wav.error;
    if (wav.formatTag != 1)
        return QStringLiteral("format tag %1, expected 1 (PCM)").arg(wav.formatTag);
    if (wav.channels != 1)
        return QStringLiteral("%1 channels, expected 1").arg(wav.channels);
    if (wav.sampleRate != 44100)
        return QStringLiteral("%1 Hz, expected 44100").arg(wav.sampleRate);
    if (wav.bitsPerSample != 16)
        return QStringLiteral("%1 bits, expected 16").arg(wav.bitsPerSample);
    if (wav.samples.empty())
        return QStringLiteral("no samples");
    return {};
}

constexpr double kSilenceFloorDbfs = -45.0;  // RMS below this counts as silent
constexpr int kMaxPeak = 32000;              // ~ -0.2 dBFS: clear headroom below full scale
constexpr double kOnsetFraction = 0.01;      // 1 % of the peak ...
constexpr double kMaxOnsetSeconds = 0.010;   // ... must be reached within 10 ms
constexpr double kPitchWindowDelay = 0.050;  // analyse from 50 ms after the attack
constexpr size_t kPitchWindowLength = 8192;  // ~186 ms at 44.1 kHz
constexpr double kPitchTolerance = 0.01;     // 1 %

} // namespace

class TestSoundAssets : public QObject
{
    Q_OBJECT

private:
    static void addNoteRows()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("midi");
        const char *names[] = {"c1.wav", "c_1.wav", "d1.wav", "d_1.wav", "e1.wav", "f1.wav",
                               "f_1.wav", "g1.wav", "g_1.wav", "a1.wav", "a_1.wav", "b1.wav"};
        for (int i = 0; i < 12; ++i)
            QTest::newRow(names[i]) << QString::fromLatin1(names[i]) << 60 + i;
    }

private slots:
    // The estimator itself, on signals whose answer is known.
    void estimatorFindsFundamental_data()
    {
        QTest::addColumn<double>("frequency");
        QTest::addColumn<double>("fundamentalGain");  // relative to the 2nd partial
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
            double v = fundamentalGain * std::sin(2 * kPi * frequency * t);
            if (fundamentalGain < 1.0) {  // add louder upper partials
                v += 1.0 * std::sin(2 * kPi * 2 * frequency * t + 0.3);
                v += 0.6 * std::sin(2 * kPi * 3 * frequency * t + 1.1);
                v += 0.4 * std::sin(2 * kPi * 4 * frequency * t + 2.0);
            }
            signal[i] = v;
        }
        const double measured = estimateFundamental(signal, rate);
        qInfo("synthetic %.2f Hz -> measured %.2f Hz", frequency, measured);
        QVERIFY2(std::abs(measured - frequency) / frequency < 0.001,
                 qPrintable(QStringLiteral("measured %1 Hz for %2 Hz").arg(measured).arg(frequency)));
    }

    void noteFormat_data() { addNoteRows(); }
    void noteFormat()
    {
        QFETCH(QString, file);
        const WavFile wav = readWav(notePath(file));
        const QString problem = formatProblem(wav);
        QVERIFY2(problem.isEmpty(), qPrintable(file + QStringLiteral(": ") + problem));
        const double seconds = wav.seconds();
        QVERIFY2(seconds >= 1.2 && seconds <= 1.8,
                 qPrintable(QStringLiteral("%1 lasts %2 s, expected 1.2-1.8 s").arg(file).arg(seconds)));
    }

    void noteLevel_data() { addNoteRows(); }
    void noteLevel()
    {
        QFETCH(QString, file);
        const WavFile wav = readWav(notePath(file));
        QVERIFY2(formatProblem(wav).isEmpty(), qPrintable(formatProblem(wav)));
        const double rmsDb = toDbfs(rmsOf(wav.samples));
        const int peak = peakOf(wav.samples);
        qInfo("%s: peak %.2f dBFS, RMS %.2f dBFS", qPrintable(file), toDbfs(peak), rmsDb);
        QVERIFY2(rmsDb > kSilenceFloorDbfs,
                 qPrintable(QStringLiteral("%1 is (nearly) silent: RMS %2 dBFS").arg(file).arg(rmsDb)));
        const int run = longestFullScaleRun(wav.samples);
        QVERIFY2(run == 0, qPrintable(QStringLiteral("%1 is clipped: %2 samples in a row at full scale")
                                          .arg(file).arg(run)));
        QVERIFY2(peak <= kMaxPeak,
                 qPrintable(QStringLiteral("%1 peaks at %2, no headroom").arg(file).arg(peak)));
    }

    void noteStartsAtAttack_data() { addNoteRows(); }
    void noteStartsAtAttack()
    {
        QFETCH(QString, file);
        const WavFile wav = readWav(notePath(file));
        QVERIFY2(formatProblem(wav).isEmpty(), qPrintable(formatProblem(wav)));
        const qsizetype onset = onsetIndex(wav.samples, kOnsetFraction);
        QVERIFY(onset >= 0);
        const double onsetSeconds = double(onset) / wav.sampleRate;
        QVERIFY2(onsetSeconds <= kMaxOnsetSeconds,
                 qPrintable(QStringLiteral("%1: %2 ms of silence before the attack")
                                .arg(file).arg(onsetSeconds * 1000.0)));
    }

    void notePitch_data() { addNoteRows(); }
    void notePitch()
    {
        QFETCH(QString, file);
        QFETCH(int, midi);
        const WavFile wav = readWav(notePath(file));
        QVERIFY2(formatProblem(wav).isEmpty(), qPrintable(formatProblem(wav)));

        const qsizetype onset = onsetIndex(wav.samples, kOnsetFraction);
        QVERIFY(onset >= 0);
        const size_t start = size_t(onset) + size_t(kPitchWindowDelay * wav.sampleRate);
        QVERIFY2(start + kPitchWindowLength <= wav.samples.size(), "file too short for the pitch window");
        std::vector<double> window(kPitchWindowLength);
        for (size_t i = 0; i < kPitchWindowLength; ++i)
            window[i] = wav.samples[start + i] / 32768.0;

        const double measured = estimateFundamental(window, wav.sampleRate);
        const double expected = expectedHz(midi);
        const double deviationCents = measured > 0 ? 1200.0 * std::log2(measured / expected) : 0.0;
        qInfo("%s (MIDI %d): measured %.2f Hz, expected %.2f Hz, %+.1f cents",
              qPrintable(file), midi, measured, expected, deviationCents);
        QVERIFY2(measured > 0, "no fundamental found");
        QVERIFY2(std::abs(measured - expected) / expected <= kPitchTolerance,
                 qPrintable(QStringLiteral("%1: %2 Hz is more than 1 % away from %3 Hz")
                                .arg(file).arg(measured).arg(expected)));
    }

    void chime()
    {
        const QString path = soundsDir() + QStringLiteral("/Sound.wav");
        const WavFile wav = readWav(path);
        const QString problem = formatProblem(wav);
        QVERIFY2(problem.isEmpty(), qPrintable(QStringLiteral("Sound.wav: ") + problem));
        const double seconds = wav.seconds();
        QVERIFY2(seconds >= 0.5 && seconds <= 1.5,
                 qPrintable(QStringLiteral("Sound.wav lasts %1 s").arg(seconds)));
        const double rmsDb = toDbfs(rmsOf(wav.samples));
        const int peak = peakOf(wav.samples);
        qInfo("Sound.wav: %.3f s, peak %.2f dBFS, RMS %.2f dBFS", seconds, toDbfs(peak), rmsDb);
        QVERIFY2(rmsDb > kSilenceFloorDbfs,
                 qPrintable(QStringLiteral("Sound.wav is (nearly) silent: RMS %1 dBFS").arg(rmsDb)));
        const int run = longestFullScaleRun(wav.samples);
        QVERIFY2(run == 0, qPrintable(QStringLiteral("Sound.wav is clipped: %1 samples in a row at full scale")
                                          .arg(run)));
        QVERIFY2(peak <= kMaxPeak,
                 qPrintable(QStringLiteral("Sound.wav peaks at %1, no headroom").arg(peak)));
    }
};

QTEST_APPLESS_MAIN(TestSoundAssets)

#include "tst_soundassets.moc"
