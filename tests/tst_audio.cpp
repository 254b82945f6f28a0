#include "app/Startup.h"
#include "dialogs/Settings.h"
#include "drill/Gp.h"
#include "drill/QuestionNotes.h"
#include "platform/Application.h"
#include "platform/RealClock.h"
#include "platform/RealDesktop.h"
#include "support/Pitch.h"
#include "tables/NameTables.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <deque>

// Plays a note through the program's own sound layer into a real audio server
// (a private PulseAudio daemon with a null sink) and records the sink; then a
// question played by ear, from the program itself.
class AudioTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void noteReachesTheAudioServer();
    void questionIsPlayedByEar();

private:
    // Records the capture sink's monitor from now on, 16-bit mono at 44.1 kHz.
    void StartRecording(QProcess& recorder, QByteArray& recorded);

    QTemporaryDir runtime_;
    QProcess server_;
    QString socket_;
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
    server_.start(daemon, {"-n", "-F", config.fileName(), "--daemonize=no", "--exit-idle-time=-1",
                           "--disallow-exit", "--use-pid-file=no", "--log-target=stderr"});
    QElapsedTimer waited;
    waited.start();
    while (!QFile::exists(socket_) && waited.elapsed() < 5000 && server_.state() != QProcess::NotRunning)
        QTest::qWait(50);
    if (!QFile::exists(socket_))
        QSKIP(qPrintable("the audio server did not start: " + QString::fromLocal8Bit(server_.readAllStandardError()).right(300)));

    // Before the first sound: the multimedia back end connects to the server once.
    qputenv("PULSE_SERVER", ("unix:" + socket_).toLocal8Bit());
}

void AudioTest::cleanupTestCase()
{
    server_.kill();
    server_.waitForFinished();
}

void AudioTest::StartRecording(QProcess& recorder, QByteArray& recorded)
{
    connect(&recorder, &QProcess::readyReadStandardOutput, this, [&] { recorded += recorder.readAllStandardOutput(); });
    recorder.start("parec", {"--server=unix:" + socket_, "--device=capture.monitor", "--format=s16le",
                             "--rate=44100", "--channels=1", "--latency-msec=10", "--raw"});
}

void AudioTest::noteReachesTheAudioServer()
{
    constexpr int rate = 44100;
    QProcess recorder;
    QByteArray recorded;
    StartRecording(recorder, recorded);
    QTRY_VERIFY_WITH_TIMEOUT(recorded.size() > rate / 5, 5000);   // the stream runs

    auto sample = [&](qsizetype i) { return qint16(quint8(recorded[2 * i]) | (quint8(recorded[2 * i + 1]) << 8)); };
    auto firstAudibleFrom = [&](qsizetype from) -> qsizetype {
        for (qsizetype i = from; i < recorded.size() / 2; ++i)
            if (std::abs(sample(i)) > 300)
                return i;
        return -1;
    };

    // The first play decodes the file; the repeat plays it from memory.
    RealDesktop desktop(QStringLiteral(LADOVIK_SOUND_MODULE));
    for (const char* play : {"first play", "repeat"}) {
        QTest::qWait(1800);   // the previous note has died away
        const qsizetype samplesAtCall = recorded.size() / 2;
        desktop.PlaySound(QStringLiteral(LADOVIK_SOUND_ASSETS_DIR "/Sounds/a1.wav"));
        QTRY_VERIFY_WITH_TIMEOUT(firstAudibleFrom(samplesAtCall) >= 0, 5000);
        const qsizetype onset = firstAudibleFrom(samplesAtCall);
        QTRY_VERIFY_WITH_TIMEOUT(recorded.size() / 2 > onset + rate / 2, 5000);

        double energy = 0;
        for (qsizetype i = onset; i < onset + rate / 2; ++i)
            energy += double(sample(i)) * sample(i);
        const double rms = std::sqrt(energy / (rate / 2));
        const double delayMs = 1000.0 * double(onset - samplesAtCall) / rate;
        qInfo("%s: first audible sample %.1f ms after the call; RMS over the next 0.5 s: %.0f", play, delayMs, rms);
        QVERIFY2(rms > 500, "the recording is nearly silent");
    }
    recorder.kill();
    recorder.waitForFinished();
}

namespace {

// The real desktop, the random draws but scripted while the script lasts.
class RealDesktopWithDraws : public RealDesktop {
public:
    RealDesktopWithDraws(const QString& soundModule, std::deque<int> draws)
        : RealDesktop(soundModule)
        , draws_(std::move(draws))
    {
    }

    int Random(int range) override
    {
        if (draws_.empty())
            return RealDesktop::Random(range);
        const int draw = draws_.front();
        draws_.pop_front();
        return draw;
    }

private:
    std::deque<int> draws_;
};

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

double CentsBetween(double measured, double expected)
{
    return 1200.0 * std::log2(measured / expected);
}

} // namespace

// The program as it runs, on the real desktop's sound path and real time:
// a session started with the question played by ear sounds the tonic, then the
// question's note about 0.7 s later.
void AudioTest::questionIsPlayedByEar()
{
    constexpr int rate = 44100;
    constexpr int frame = rate / 100;
    const QString notes = QCoreApplication::applicationDirPath() + "/Sounds";
    QVERIFY2(QFileInfo(notes + "/c1.wav").isFile(), "the note files are not beside the test program");

    QProcess recorder;
    QByteArray recorded;
    StartRecording(recorder, recorded);
    QTRY_VERIFY_WITH_TIMEOUT(recorded.size() > rate / 5, 5000);
    QTest::qWait(1800);   // what an earlier test played has died away

    auto previousClock = InstallClock(std::make_unique<RealClock>());
    // A random tonic drawn as A, and degree 3 asked: the note C#/Db, below A
    // in the octave of the note files.
    const int tonic = 9;
    const int note = 1;
    auto previousDesktop = InstallDesktop(
        std::make_unique<RealDesktopWithDraws>(QStringLiteral(LADOVIK_SOUND_MODULE), std::deque<int>{tonic, 4}));
    StartUp(false);
    Form1->show();
    QVERIFY(QTest::qWaitForWindowExposed(Form1));
    Form1->RadioGroup1->SetItemIndex(1);
    Form3->CheckBox7->setChecked(true);

    const qsizetype atStart = recorded.size() / 2;
    Form1->Button1->click();
    QCOMPARE(Form1->ComboBox1->ItemIndex(), tonic);
    QCOMPARE(Form1->Label7->text(), QString("A : 3 = ?"));
    QTest::qWait(2500);
    Form1->Button1->click();
    Application::DestroyForms();
    InstallDesktop(std::move(previousDesktop));
    InstallClock(std::move(previousClock));
    recorder.kill();
    recorder.waitForFinished();

    std::vector<double> samples;
    for (qsizetype i = atStart; i < recorded.size() / 2; ++i)
        samples.push_back(qint16(quint8(recorded[2 * i]) | (quint8(recorded[2 * i + 1]) << 8)) / 32768.0);
    const std::vector<double> levels = FrameLevels(samples, frame);

    // A note begins where the level first rises well above silence, the next
    // where it jumps to several times what it was just before.
    size_t first = 0;
    while (first < levels.size() && levels[first] < 0.01)
        ++first;
    QVERIFY2(first < levels.size(), "nothing was heard");
    size_t second = first + 30;
    auto jumps = [&](size_t k) { return levels[k] > 0.01 && levels[k] > 4 * std::max(levels[k - 2], levels[k - 3]); };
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
        return EstimateFundamental(std::vector<double>(samples.begin() + start, samples.begin() + start + 8192), rate);
    };
    const double tonicHz = pitchAt(first);
    const double noteHz = pitchAt(second);
    const double tonicCents = CentsBetween(tonicHz, FrequencyOfMidiNote(60 + tonic));
    const double noteCents = CentsBetween(noteHz, FrequencyOfMidiNote(60 + note));
    qInfo("tonic %s: %.2f Hz (%+.1f cents); question's note %s: %.2f Hz (%+.1f cents), %.0f ms after the tonic",
          qPrintable(BothNames[tonic]), tonicHz, tonicCents, qPrintable(BothNames[note]), noteHz, noteCents, gapMs);
    QVERIFY2(std::abs(tonicCents) < 50, "the first note is not the tonic");
    QVERIFY2(std::abs(noteCents) < 50, "the second note is not the question's note");
    QVERIFY2(gapMs >= 600 && gapMs <= 900, "the second note does not follow the first by about 0.7 s");
}

QTEST_MAIN(AudioTest)
#include "tst_audio.moc"
