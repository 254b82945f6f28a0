// SPDX-License-Identifier: GPL-3.0-or-later
#include "PrivatePulseServer.h"

#include <QFile>
#include <QStandardPaths>
#include <QTest>

// Runs a pulseaudio child process from a configuration written to a temporary folder, and records
// what its null sink plays through a parec child process. The constructor writes the
// configuration, starts the daemon, waits for its socket file and only then sets PULSE_SERVER for
// this process. A step that fails leaves its reason in failure_ and ends the constructor, so
// Failure() has to be checked before the server is used. MonitorRecorder gathers parec's output as
// it is signalled, so recorded_ grows while events are processed, and Sample() and From() decode
// it.
PrivatePulseServer::PrivatePulseServer(const QStringList& modules)
{
    const QString daemon = QStandardPaths::findExecutable("pulseaudio");
    if (daemon.isEmpty()) {
        failure_ = QStringLiteral("pulseaudio is not installed");
        return;
    }
    socket_ = runtime_.filePath("socket");
    QFile config(runtime_.filePath("server.pa"));
    if (!config.open(QIODevice::WriteOnly)) {
        failure_ = QStringLiteral("the server's configuration cannot be written");
        return;
    }
    config.write(QString("load-module module-null-sink sink_name=capture rate=%1 channels=1\n").arg(Rate).toUtf8());
    config.write(QString("load-module module-native-protocol-unix socket=%1 auth-anonymous=1\n").arg(socket_).toUtf8());
    config.write("set-default-sink capture\n");
    // The caller's lines come last, so they can refer to the capture sink.
    for (const QString& line : modules)
        config.write(line.toUtf8() + '\n');
    config.close();

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Both folders point into the temporary one, so that the daemon neither reads nor changes the
    // user's own PulseAudio files.
    environment.insert("XDG_RUNTIME_DIR", runtime_.path());
    environment.insert("HOME", runtime_.path());
    server_.setProcessEnvironment(environment);
    server_.start(daemon,
                  {"-n", "-F", config.fileName(), "--daemonize=no", "--exit-idle-time=-1", "--disallow-exit",
                   "--use-pid-file=no", "--log-target=stderr"});
    // qWaitFor processes events, which keeps server_.state() current, so a daemon that exits early
    // ends the wait before the five seconds are up.
    const bool ended
        = QTest::qWaitFor([this] { return QFile::exists(socket_) || server_.state() == QProcess::NotRunning; }, 5000);
    if (!ended || !QFile::exists(socket_)) {
        failure_
            = "the audio server did not start: " + QString::fromLocal8Bit(server_.readAllStandardError()).right(300);
        return;
    }
    // Before the first sound: the sound module connects to the server once.
    qputenv("PULSE_SERVER", Address().toLocal8Bit());
}

PrivatePulseServer::~PrivatePulseServer()
{
    // Waiting matters: runtime_ is destroyed after this body, and the daemon should be gone before
    // its folder is removed.
    server_.kill();
    server_.waitForFinished();
}

QString PrivatePulseServer::Control(const QStringList& arguments) const
{
    const QString control = QStandardPaths::findExecutable("pactl");
    if (control.isEmpty())
        return {};
    QProcess process;
    process.start(control, QStringList{"--server=" + Address()} + arguments);
    process.waitForFinished();
    return QString::fromUtf8(process.readAllStandardOutput());
}

MonitorRecorder::MonitorRecorder(const PrivatePulseServer& server, int latencyMs)
{
    const QString recorder = QStandardPaths::findExecutable("parec");
    if (recorder.isEmpty()) {
        failure_ = QStringLiteral("parec is not installed");
        return;
    }
    connect(&recorder_, &QProcess::readyReadStandardOutput, this,
            [this] { recorded_ += recorder_.readAllStandardOutput(); });
    recorder_.start(recorder,
                    {"--server=" + server.Address(), "--device=capture.monitor", "--format=s16le",
                     QString("--rate=%1").arg(PrivatePulseServer::Rate), "--channels=1",
                     QString("--latency-msec=%1").arg(latencyMs), "--raw"});
    if (!recorder_.waitForStarted())
        failure_ = QStringLiteral("parec did not start");
}

MonitorRecorder::~MonitorRecorder()
{
    recorder_.kill();
    recorder_.waitForFinished();
}

// Joins two little-endian bytes: 0x34 0x12 gives 0x1234, and 0xFF 0xFF gives -1. Without the casts
// to quint8 a low byte above 0x7F would be sign-extended and spoil the high one. The frame must
// lie below Frames().
qint16 MonitorRecorder::Sample(qsizetype frame) const
{
    return qint16(quint8(recorded_[2 * frame]) | (quint8(recorded_[2 * frame + 1]) << 8));
}

// Dividing by 32768 maps -32768 to -1.0 and 16384 to 0.5. A start at or past the end gives an
// empty vector.
std::vector<double> MonitorRecorder::From(qsizetype from) const
{
    std::vector<double> samples;
    for (qsizetype i = from; i < Frames(); ++i)
        samples.push_back(Sample(i) / 32768.0);
    return samples;
}
