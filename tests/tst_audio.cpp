#include "platform/RealDesktop.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

// Plays a note through the program's own sound layer into a real audio server
// (a private PulseAudio daemon with a null sink) and records the sink.
class AudioTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void noteReachesTheAudioServer();

private:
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

void AudioTest::noteReachesTheAudioServer()
{
    constexpr int rate = 44100;
    QProcess recorder;
    QByteArray recorded;
    connect(&recorder, &QProcess::readyReadStandardOutput, this, [&] { recorded += recorder.readAllStandardOutput(); });
    recorder.start("parec", {"--server=unix:" + socket_, "--device=capture.monitor", "--format=s16le",
                             "--rate=44100", "--channels=1", "--latency-msec=10", "--raw"});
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

QTEST_MAIN(AudioTest)
#include "tst_audio.moc"
