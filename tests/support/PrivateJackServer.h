// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProcess>
#include <QString>

// A JACK server of the process's own, on the dummy back end, so that no sound
// device is needed and no JACK server of the user's is touched. It is the
// process's default server from the start on, and stops with the object.
// Synchronous: every client finishes its cycle before the next, so a note is
// not lost to a client running late on a busy machine.
class PrivateJackServer {
public:
    explicit PrivateJackServer(const QString& namePrefix);
    ~PrivateJackServer();

    // Empty once the server answers its clients; else why it does not.
    QString Failure() const { return failure_; }

    // Its card and period, in words.
    static QString Setting();

private:
    QProcess server_;
    QString failure_;
};
