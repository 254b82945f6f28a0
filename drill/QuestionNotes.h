// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <deque>
#include <functional>

class QWidget;
class Timer;

// Plays the ear mode's phrases: a question (its tonic or cadence, then its
// note) or the walk to the tonic after a miss, each sound at its time, through
// the desktop's one sound at a time. Sounds not yet played are forgotten on
// Cancel, on a new Play, when `stillWanted` says no at a sound's turn, and when
// the window closes.
class QuestionNotes : public QObject {
    Q_OBJECT

public:
    // Every time of a phrase is a multiple of the beat the phrase is kept by.
    static constexpr int BeatMs = 50;

    struct Sound {
        int atMs = 0;   // from the call to Play
        QString file;
    };

    QuestionNotes(QWidget& window, std::function<bool()> stillWanted);

    void Play(const QList<Sound>& sounds);
    void Cancel();
    bool Pending() const { return !pending_.empty(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void PlayDue();

    QWidget& window_;
    std::function<bool()> stillWanted_;
    Timer* beat_;
    int elapsedMs_ = 0;
    std::deque<Sound> pending_;
};
