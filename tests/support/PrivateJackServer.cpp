// SPDX-License-Identifier: GPL-3.0-or-later
#include "PrivateJackServer.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <unistd.h>

namespace {

// Runs a jackd child process named after a prefix and this process's id, and counts it as up only
// when a separate jack_lsp process has managed to connect. The constructor sets the environment
// first and then calls Start(), which can be called again after Stop() or Kill() because the name
// stays the same. Start() clears failure_ before each attempt and fills it again if the attempt
// fails. The destructor stops the server and then clears its files from /dev/shm.
constexpr int AnswerWithinMs = 10000;
constexpr int Rate = 48000;
constexpr int PeriodFrames = 256;

// Asked by jack_lsp, which exits with 0 only once it has been the server's client.
bool ServerAnswers()
{
    QProcess lister;
    lister.setProcessChannelMode(QProcess::MergedChannels);
    lister.start(PrivateJackServer::Tool(QStringLiteral("jack_lsp")), QStringList());
    // A jack_lsp that hangs for five seconds counts as no answer, and is ended before the caller
    // asks again.
    if (!lister.waitForFinished(5000)) {
        lister.kill();
        lister.waitForFinished();
        return false;
    }
    // The exit code means nothing after a crash, so the kind of exit is tested as well.
    return lister.exitStatus() == QProcess::NormalExit && lister.exitCode() == 0;
}

}   // namespace

PrivateJackServer::PrivateJackServer(const QString& namePrefix)
    : name_(namePrefix + QString::number(QCoreApplication::applicationPid()))
{
    if (Tool(QStringLiteral("jackd")).isEmpty()) {
        failure_ = QStringLiteral("jackd is not installed");
        return;
    }
    if (Tool(QStringLiteral("jack_lsp")).isEmpty()) {
        failure_ = QStringLiteral("jack_lsp is not installed beside jackd");
        return;
    }
    // Must be set before Start(): both children inherit this environment, and jack_lsp, which is
    // given no server name, finds the server through it.
    qputenv("JACK_DEFAULT_SERVER", name_.toLocal8Bit());
    qputenv("JACK_NO_AUDIO_RESERVATION", "1");
    server_.setProcessChannelMode(QProcess::MergedChannels);
    Start();
}

QString PrivateJackServer::Tool(const QString& name)
{
    const QString jackd = QStandardPaths::findExecutable(QStringLiteral("jackd"));
    if (jackd.isEmpty() || name == QStringLiteral("jackd"))
        return jackd;
    // The folder of jackd comes before the search path, so that server and tool belong to the same
    // installation.
    const QString beside = QFileInfo(jackd).dir().filePath(name);
    return QFileInfo(beside).isExecutable() ? beside : QStandardPaths::findExecutable(name);
}

bool PrivateJackServer::Start()
{
    // Lets Start() replace a running server; after Kill() there is nothing left to stop.
    Stop();
    failure_.clear();
    server_.start(Tool(QStringLiteral("jackd")),
                  {"--no-realtime", "--sync", "-n", name_, "-d", "dummy", "-r", QString::number(Rate), "-p",
                   QString::number(PeriodFrames)});
    if (!server_.waitForStarted()) {
        failure_ = QStringLiteral("jackd did not start: ") + server_.errorString();
        return false;
    }
    // Waiting on the process, not sleeping, so that one that exits at once is
    // seen at once, with what it said.
    const QDeadlineTimer deadline(AnswerWithinMs);
    // The deadline is looked at only after a query has failed, so a query begun at 9.9 s that
    // hangs for its 5 s ends the wait near 15 s.
    while (!server_.waitForFinished(50)) {
        if (ServerAnswers())
            return true;
        if (deadline.hasExpired())
            break;
    }
    failure_
        = QStringLiteral("the JACK server did not come up: ") + QString::fromLocal8Bit(server_.readAll()).right(400);
    return false;
}

QString PrivateJackServer::Setting()
{
    return QStringLiteral("dummy card, %1 frames at %2 kHz").arg(PeriodFrames).arg(Rate / 1000);
}

void PrivateJackServer::Stop()
{
    if (server_.state() == QProcess::NotRunning)
        return;
    // Asks first, so that jackd can shut down in order, and kills it only after five seconds
    // without an exit.
    server_.terminate();
    if (!server_.waitForFinished(5000)) {
        server_.kill();
        server_.waitForFinished();
    }
}

void PrivateJackServer::Kill()
{
    if (server_.state() == QProcess::NotRunning)
        return;
    server_.kill();
    server_.waitForFinished();
}

// A server that was killed leaves its socket and its clients' semaphores in
// /dev/shm, under its name, which no other server has.
PrivateJackServer::~PrivateJackServer()
{
    Stop();
    if (name_.isEmpty())
        return;
    const QString user = QString::number(getuid());
    QDir folder(QStringLiteral("/dev/shm"));
    // For user 1000 and name test42 these match jack_sem.1000_test42_* and jack_test42_1000_*,
    // user and name being swapped between the two. QDir::System is needed for sockets, which
    // QDir::Files alone leaves out.
    const QStringList leftovers = folder.entryList(
        {"jack_sem." + user + "_" + name_ + "_*", "jack_" + name_ + "_" + user + "_*"}, QDir::Files | QDir::System);
    for (const QString& leftover : leftovers)
        folder.remove(leftover);
}
