// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProcess>
#include <QString>

// A JACK server of the process's own, on the dummy back end, so that no sound
// device is needed and no JACK server of the user's is touched. It is the
// process's default server from the start on, and stops with the object.
// Synchronous: every client finishes its cycle before the next, so a note is
// not lost to a client running late on a busy machine.
//
// Whether it answers is asked from another process: a JACK client in this
// process would tie libjack's state here to the server of the moment, which
// would hide from a test what the program itself makes of a restart.
class PrivateJackServer {
public:
    explicit PrivateJackServer(const QString& namePrefix);
    ~PrivateJackServer();

    // Empty once the server answers its clients; else why it does not.
    QString Failure() const { return failure_; }

    // Its card and period, in words.
    static QString Setting();

    // Stops the server as a user would, and waits until it is gone.
    void Stop();
    // Kills it outright, as a crash would: its socket and shared memory stay behind.
    void Kill();
    // Starts it again under the same name, after Stop or Kill, or after a kill
    // from elsewhere; true once it answers its clients, else Failure() says why.
    bool Start();

    // The server's process while it runs, for a kill from another thread; 0 otherwise.
    qint64 ProcessId() const { return server_.processId(); }

    // Where the server's own tools lie: jack_lsp beside jackd. Empty where jackd
    // is not installed.
    static QString Tool(const QString& name);

private:
    QProcess server_;
    QString name_;
    QString failure_;
};
