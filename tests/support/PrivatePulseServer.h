// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A PulseAudio daemon of the process's own with one null sink, "capture" (mono,
// 44.1 kHz), so that no sound device is needed and no server of the user's is
// touched. It is the process's server from the start on (PULSE_SERVER), and
// stops with the object.
class PrivatePulseServer {
public:
    static constexpr int Rate = 44100;

    // `modules`: more lines of the daemon's configuration.
    explicit PrivatePulseServer(const QStringList& modules = {});
    ~PrivatePulseServer();

    // Empty once the server answers; else why it does not.
    QString Failure() const { return failure_; }
    QString Address() const { return "unix:" + socket_; }

    // What pactl prints for these arguments, on this server; empty where pactl
    // is not installed.
    QString Control(const QStringList& arguments) const;

private:
    QTemporaryDir runtime_;
    QProcess server_;
    QString socket_;
    QString failure_;
};

// Records the capture sink's monitor as 16-bit mono samples from its start
// on, through parec, whose latency the sink must honour while it records.
class MonitorRecorder : public QObject {
public:
    MonitorRecorder(const PrivatePulseServer& server, int latencyMs);
    ~MonitorRecorder() override;

    // Empty once the recording runs; else why it does not.
    QString Failure() const { return failure_; }

    qsizetype Frames() const { return recorded_.size() / 2; }
    qint16 Sample(qsizetype frame) const;
    // The frames from `from` on, at full scale 1.
    std::vector<double> From(qsizetype from) const;

private:
    QProcess recorder_;
    QByteArray recorded_;
    QString failure_;
};
