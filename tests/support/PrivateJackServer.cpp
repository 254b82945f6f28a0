// SPDX-License-Identifier: GPL-3.0-or-later
#include "PrivateJackServer.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QStandardPaths>
#include <QThread>

#include <jack/jack.h>

namespace {

constexpr int AnswerWithinMs = 10000;
constexpr int Rate = 48000;
constexpr int PeriodFrames = 256;

void Quiet(const char*)
{
}

bool ServerAnswers()
{
    jack_set_error_function(&Quiet);
    jack_set_info_function(&Quiet);
    jack_client_t* probe = jack_client_open("probe", JackNoStartServer, nullptr);
    if (!probe)
        return false;
    jack_client_close(probe);
    return true;
}

}   // namespace

PrivateJackServer::PrivateJackServer(const QString& namePrefix)
{
    const QString jackd = QStandardPaths::findExecutable(QStringLiteral("jackd"));
    if (jackd.isEmpty()) {
        failure_ = QStringLiteral("jackd is not installed");
        return;
    }
    const QString name = namePrefix + QString::number(QCoreApplication::applicationPid());
    qputenv("JACK_DEFAULT_SERVER", name.toLocal8Bit());
    qputenv("JACK_NO_AUDIO_RESERVATION", "1");
    server_.setProcessChannelMode(QProcess::MergedChannels);
    server_.start(jackd,
                  {"--no-realtime", "--sync", "-n", name, "-d", "dummy", "-r", QString::number(Rate), "-p",
                   QString::number(PeriodFrames)});
    if (!server_.waitForStarted()) {
        failure_ = QStringLiteral("jackd did not start: ") + server_.errorString();
        return;
    }
    const QDeadlineTimer deadline(AnswerWithinMs);
    while (server_.state() == QProcess::Running && !ServerAnswers() && !deadline.hasExpired())
        QThread::msleep(100);
    if (server_.state() != QProcess::Running || !ServerAnswers())
        failure_ = QStringLiteral("the JACK server did not come up: ")
            + QString::fromLocal8Bit(server_.readAll()).right(400);
}

QString PrivateJackServer::Setting()
{
    return QStringLiteral("dummy card, %1 frames at %2 kHz").arg(PeriodFrames).arg(Rate / 1000);
}

PrivateJackServer::~PrivateJackServer()
{
    if (server_.state() == QProcess::NotRunning)
        return;
    server_.terminate();
    if (!server_.waitForFinished(5000)) {
        server_.kill();
        server_.waitForFinished();
    }
}
