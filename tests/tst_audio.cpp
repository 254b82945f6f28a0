// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Application.h"
#include "app/RealDesktop.h"
#include "dialogs/Settings.h"
#include "drill/Gp.h"
#include "startup/Startup.h"
#include "support/Pitch.h"
#include "support/ScriptedDrawsDesktop.h"
#include "tables/NameTables.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <deque>
#include <optional>

// Plays notes through the program's own sound layer into a real audio server
// (a private PulseAudio daemon with a null sink) and records the sink; then a
// question played by ear, from the program itself.
class AudioTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void noteAskedForWhileTheSoundsArePreparedStillSounds();
    void preparedNotesReachTheAudioServer();
    void newSoundCutsOffTheOneStillPlaying();
    void streamIsCorkedOnceTheSoundIsOver();
    void questionIsPlayedByEar();
    void cadenceThenTheQuestionAboveTheTonic();

private:
    static constexpr int Rate = 44100;

    qsizetype Recorded() const { return recorded_.size() / 2; }
    qint16 Sample(qsizetype i) const;
    qsizetype FirstAudibleFrom(qsizetype from) const;
    double Rms(qsizetype from, qsizetype count) const;
    // Plays, waits for the sound and reports when it began; -1 if it never did.
    qsizetype PlayAndFindOnset(const QString& path, const char* what);
    QStringList ProgramSounds() const;

    QTemporaryDir runtime_;
    QProcess server_;
    QProcess recorder_;
    QByteArray recorded_;
    QString socket_;
    RealDesktop desktop_{QStringLiteral(LADOVIK_SOUND_MODULE)};
};

void AudioTest::initTestCase()
{
    const QString daemon = QStandardPaths::findExecutable("pulseaudio");
    const QString recorder = QStandardPaths::findExecutable("parec");
    if (daemon.isEmpty() || recorder.isEmpty())
        QSKIP("no audio server here: pulseaudio or parec is not installed");

    socket_ = runtime_.filePath("socket");
    QFile config(runtime_.filePath("server.pa"));
    QVERIFY(config.open(QIODevice::WriteOnly));
    config.write("load-module module-null-sink sink_name=capture rate=44100 channels=1\n");
    config.write(QString("load-module module-native-protocol-unix socket=%1 auth-anonymous=1\n").arg(socket_).toUtf8());
    config.write("set-default-sink capture\n");
    config.close();

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_RUNTIME_DIR", runtime_.path());
    environment.insert("HOME", runtime_.path());
    server_.setProcessEnvironment(environment);
    server_.start(daemon,
                  {"-n", "-F", config.fileName(), "--daemonize=no", "--exit-idle-time=-1", "--disallow-exit",
                   "--use-pid-file=no", "--log-target=stderr"});
    const bool ended
        = QTest::qWaitFor([this] { return QFile::exists(socket_) || server_.state() == QProcess::NotRunning; }, 5000);
    if (!ended || !QFile::exists(socket_))
        QSKIP(qPrintable("the audio server did not start: "
                         + QString::fromLocal8Bit(server_.readAllStandardError()).right(300)));

    // Before the first sound: the sound module connects to the server once.
    qputenv("PULSE_SERVER", ("unix:" + socket_).toLocal8Bit());

    connect(&recorder_, &QProcess::readyReadStandardOutput, this,
            [this] { recorded_ += recorder_.readAllStandardOutput(); });
    recorder_.start(recorder,
                    {"--server=unix:" + socket_, "--device=capture.monitor", "--format=s16le", "--rate=44100",
                     "--channels=1", "--latency-msec=10", "--raw"});
    QTRY_VERIFY_WITH_TIMEOUT(Recorded() > Rate / 5, 5000);   // the stream runs
}

void AudioTest::cleanupTestCase()
{
    recorder_.kill();
    recorder_.waitForFinished();
    server_.kill();
    server_.waitForFinished();
}

qint16 AudioTest::Sample(qsizetype i) const
{
    return qint16(quint8(recorded_[2 * i]) | (quint8(recorded_[2 * i + 1]) << 8));
}

qsizetype AudioTest::FirstAudibleFrom(qsizetype from) const
{
    for (qsizetype i = from; i < Recorded(); ++i)
        if (std::abs(Sample(i)) > 300)
            return i;
    return -1;
}

double AudioTest::Rms(qsizetype from, qsizetype count) const
{
    double energy = 0;
    for (qsizetype i = from; i < from + count; ++i)
        energy += double(Sample(i)) * Sample(i);
    return std::sqrt(energy / double(count));
}

qsizetype AudioTest::PlayAndFindOnset(const QString& path, const char* what)
{
    const qsizetype samplesAtCall = Recorded();
    desktop_.PlaySound(path);
    const bool heard = QTest::qWaitFor([&] { return FirstAudibleFrom(samplesAtCall) >= 0; }, 5000);
    const qsizetype onset = heard ? FirstAudibleFrom(samplesAtCall) : -1;
    if (heard)
        qInfo("%s: first audible sample %.1f ms after the call", what, 1000.0 * double(onset - samplesAtCall) / Rate);
    return onset;
}

QStringList AudioTest::ProgramSounds() const
{
    QStringList paths;
    for (const char* name : {"c1", "c_1", "d1", "d_1", "e1", "f1", "f_1", "g1", "g_1", "a1", "a_1", "b1"})
        paths << QString(LADOVIK_SOUND_ASSETS_DIR "/Sounds/%1.wav").arg(name);
    return paths << LADOVIK_SOUND_ASSETS_DIR "/Sound.wav";
}

// Runs first, on a module nobody has used: the preparation has only been asked for.
void AudioTest::noteAskedForWhileTheSoundsArePreparedStillSounds()
{
    desktop_.PrepareSounds(ProgramSounds());
    const qsizetype onset = PlayAndFindOnset(ProgramSounds().at(9), "while preparing");
    QVERIFY2(onset >= 0, "nothing was heard");
    QTRY_VERIFY_WITH_TIMEOUT(Recorded() > onset + Rate / 2, 5000);
    QVERIFY2(Rms(onset, Rate / 2) > 500, "the recording is nearly silent");
}

void AudioTest::preparedNotesReachTheAudioServer()
{
    for (const int note : {0, 5, 11}) {
        QTest::qWait(1800);   // the previous note has died away
        const qsizetype onset
            = PlayAndFindOnset(ProgramSounds().at(note), qPrintable(ProgramSounds().at(note).section('/', -1)));
        QVERIFY2(onset >= 0, "nothing was heard");
        QTRY_VERIFY_WITH_TIMEOUT(Recorded() > onset + Rate / 2, 5000);
        const double rms = Rms(onset, Rate / 2);
        qInfo("RMS over the next 0.5 s: %.0f", rms);
        QVERIFY2(rms > 500, "the recording is nearly silent");
    }
}

// Even a sound that cannot be played (it gives the alert sound, which does not
// go to this server) silences the note before it.
void AudioTest::newSoundCutsOffTheOneStillPlaying()
{
    QTest::qWait(1800);
    const qsizetype onset = PlayAndFindOnset(ProgramSounds().at(9), "a1.wav");
    QVERIFY2(onset >= 0, "nothing was heard");
    QTest::qWait(300);
    const qsizetype cut = Recorded();
    desktop_.PlaySound(LADOVIK_SOUND_ASSETS_DIR "/Sounds/none.wav");
    QTRY_VERIFY_WITH_TIMEOUT(Recorded() > cut + Rate / 2, 5000);
    const double before = Rms(onset, Rate / 4);
    const double after = Rms(cut + Rate / 10, Rate / 2 - Rate / 10);
    qInfo("RMS before the cut %.0f, from 0.1 s after it %.0f", before, after);
    QVERIFY(before > 500);
    QVERIFY2(after < 20, "the note played on");
}

// An idle program keeps no stream running at the server.
void AudioTest::streamIsCorkedOnceTheSoundIsOver()
{
    const QString control = QStandardPaths::findExecutable("pactl");
    if (control.isEmpty())
        QSKIP("pactl is not installed");
    auto corked = [&] {
        QProcess list;
        list.start(control, {"--server=unix:" + socket_, "list", "sink-inputs"});
        list.waitForFinished();
        const QString listed = QString::fromUtf8(list.readAllStandardOutput());
        return QPair<int, int>(int(listed.count("Sink Input #")), int(listed.count("Corked: yes")));
    };
    QTest::qWait(1800);
    QVERIFY(PlayAndFindOnset(ProgramSounds().at(0), "c1.wav") >= 0);
    const auto playing = corked();
    QVERIFY(playing.first >= 1);
    QCOMPARE(playing.second, 0);
    QTRY_COMPARE_WITH_TIMEOUT(corked().second, playing.first, 4000);
}

namespace {

// The level of 10 ms frames of a recording.
std::vector<double> FrameLevels(const std::vector<double>& samples, int frame)
{
    std::vector<double> levels;
    for (size_t start = 0; start + frame <= samples.size(); start += frame) {
        double energy = 0;
        for (size_t i = start; i < start + frame; ++i)
            energy += samples[i] * samples[i];
        levels.push_back(std::sqrt(energy / frame));
    }
    return levels;
}

// The program on the real desktop with scripted draws, through the real sound
// module, gone again with the object whatever the checks found.
class ProgramOnScriptedDesktop {
public:
    explicit ProgramOnScriptedDesktop(std::deque<int> draws)
        : previous_(InstallDesktop(
            std::make_unique<ScriptedDrawsDesktop>(std::move(draws), QStringLiteral(LADOVIK_SOUND_MODULE))))
    {
        StartUp(false);
    }
    ~ProgramOnScriptedDesktop()
    {
        Application::DestroyForms();
        InstallDesktop(std::move(previous_));
    }

private:
    std::unique_ptr<Desktop> previous_;
};

}   // namespace

void AudioTest::questionIsPlayedByEar()
{
    constexpr int frame = Rate / 100;
    const QString notes = QCoreApplication::applicationDirPath() + "/Sounds";
    QVERIFY2(QFileInfo(notes + "/c1.wav").isFile(), "the note files are not beside the test program");

    QTest::qWait(1800);   // what an earlier test played has died away

    // A random tonic drawn as A, and degree 3 asked: the note C#/Db, above A.
    const int tonic = 9;
    const int note = 73;
    std::optional<ProgramOnScriptedDesktop> program(std::in_place, std::deque<int>{tonic, 4});
    Form1->show();
    QVERIFY(QTest::qWaitForWindowExposed(Form1));
    Form1->RadioGroup1->SetItemIndex(1);
    Form3->CheckBox7->setChecked(true);

    const qsizetype atStart = Recorded();
    Form1->Button1->click();
    QCOMPARE(Form1->ComboBox1->ItemIndex(), tonic);
    QCOMPARE(Form1->Label7->text(), QString("A : 3 = ?"));
    QTest::qWait(2500);
    Form1->Button1->click();
    program.reset();

    std::vector<double> samples;
    for (qsizetype i = atStart; i < Recorded(); ++i)
        samples.push_back(Sample(i) / 32768.0);
    const std::vector<double> levels = FrameLevels(samples, frame);

    // A note begins where the level first rises well above silence, the next
    // where it jumps well above what it was just before: a new sound replaces
    // the decaying one at once, with no silence between.
    size_t first = 0;
    while (first < levels.size() && levels[first] < 0.01)
        ++first;
    QVERIFY2(first < levels.size(), "nothing was heard");
    size_t second = first + 30;
    auto jumps = [&](size_t k) { return levels[k] > 0.01 && levels[k] > 1.6 * std::max(levels[k - 2], levels[k - 3]); };
    while (second < levels.size() && !jumps(second))
        ++second;
    QVERIFY2(second < levels.size(), "only one note was heard");
    size_t third = second + 30;
    while (third < levels.size() && !jumps(third))
        ++third;
    QVERIFY2(third == levels.size(), "more than two notes were heard");

    const double gapMs = 10.0 * double(second - first);
    auto pitchAt = [&](size_t frameIndex) {
        const size_t start = (frameIndex + 5) * frame;   // past the attack
        return EstimateFundamental(std::vector<double>(samples.begin() + start, samples.begin() + start + 8192), Rate);
    };
    const double tonicHz = pitchAt(first);
    const double noteHz = pitchAt(second);
    const double tonicCents = CentsBetween(tonicHz, FrequencyOfMidiNote(60 + tonic));
    const double noteCents = CentsBetween(noteHz, FrequencyOfMidiNote(note));
    qInfo("tonic %s: %.2f Hz (%+.1f cents); question's note %s: %.2f Hz (%+.1f cents), %.0f ms after the tonic",
          qPrintable(BothNames[tonic]), tonicHz, tonicCents, qPrintable(BothNames[note % 12]), noteHz, noteCents,
          gapMs);
    QVERIFY2(std::abs(tonicCents) < 50, "the first note is not the tonic");
    QVERIFY2(std::abs(noteCents) < 50, "the second note is not the question's note");
    QVERIFY2(gapMs >= 600 && gapMs <= 900, "the second note does not follow the first by about 0.7 s");
}

// E asked with the cadence before it: E major's I, IV, V and I in turn, then
// degree 7, D#5, above the tonic, in tune; nothing at full scale.
void AudioTest::cadenceThenTheQuestionAboveTheTonic()
{
    constexpr int frame = Rate / 100;
    QVERIFY2(QFileInfo(QCoreApplication::applicationDirPath() + "/EarSounds/note75.wav").isFile(),
             "the ear mode's sounds are not beside the test program");
    QTest::qWait(1800);

    const int tonic = 4;
    std::optional<ProgramOnScriptedDesktop> program(std::in_place, std::deque<int>{tonic, 11});
    Form1->show();
    QVERIFY(QTest::qWaitForWindowExposed(Form1));
    Form1->RadioGroup1->SetItemIndex(1);
    Form3->CheckBox7->setChecked(true);
    Form3->RadioGroup4->SetItemIndex(1);

    const qsizetype atStart = Recorded();
    Form1->Button1->click();
    QCOMPARE(Form1->Label7->text(), QString("E : 7 = ?"));
    QTest::qWait(3600);
    Form1->Button1->click();
    program.reset();

    std::vector<double> samples;
    int peak = 0;
    for (qsizetype i = atStart; i < Recorded(); ++i) {
        samples.push_back(Sample(i) / 32768.0);
        peak = std::max(peak, std::abs(int(Sample(i))));
    }
    qInfo("peak of the recording: %d (%.1f dBFS)", peak, 20 * std::log10(peak / 32768.0));
    QVERIFY2(peak < 32767, "a sample reached full scale");

    const std::vector<double> levels = FrameLevels(samples, frame);
    size_t first = 0;
    while (first < levels.size() && levels[first] < 0.01)
        ++first;
    QVERIFY2(first < levels.size(), "nothing was heard");

    // Each chord from 60 ms after its start, for 8192 samples (186 ms).
    const QList<QList<int>> triads = {{4, 8, 11}, {9, 1, 4}, {11, 3, 6}, {4, 8, 11}};
    for (int k = 0; k < 4; ++k) {
        const size_t start = (first + 6 + size_t(60 * k)) * frame;
        QList<int> found = StrongestPitchClasses(
            std::vector<double>(samples.begin() + start, samples.begin() + start + 8192), Rate, 3);
        QList<int> expected = triads[k];
        qInfo("chord %d: pitch classes %d %d %d", k + 1, found[0], found[1], found[2]);
        std::sort(found.begin(), found.end());
        std::sort(expected.begin(), expected.end());
        QCOMPARE(found, expected);
    }

    // The question's note: where the level jumps, about 2.5 s after the first chord.
    size_t note = first + 230;
    auto jumps = [&](size_t k) { return levels[k] > 0.01 && levels[k] > 1.6 * std::max(levels[k - 2], levels[k - 3]); };
    while (note < levels.size() && !jumps(note))
        ++note;
    QVERIFY2(note < levels.size(), "the question's note was not heard");
    const size_t start = (note + 5) * frame;
    const double hz
        = EstimateFundamental(std::vector<double>(samples.begin() + start, samples.begin() + start + 8192), Rate);
    const double cents = CentsBetween(hz, FrequencyOfMidiNote(75));
    qInfo("question's note D#5: %.2f Hz (%+.2f cents), %.0f ms after the first chord; the tonic E4 is %.2f Hz", hz,
          cents, 10.0 * double(note - first), FrequencyOfMidiNote(64));
    QVERIFY(hz > FrequencyOfMidiNote(64));
    QVERIFY2(std::abs(cents) < 5, "the question's note is out of tune");
    QVERIFY2(std::abs(10.0 * double(note - first) - 2500) <= 100,
             "the note does not come 2.5 s after the cadence began");
}

QTEST_MAIN(AudioTest)
#include "tst_audio.moc"
