// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/SoundPhrase.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>

class QWidget;
class Timer;

// Plays the ear mode's phrases: a question (its tonic or cadence, then its
// note) or the walk to the tonic after a miss. The desktop gets each phrase
// whole and keeps its timing on the audio's own clock, whatever the latency of
// the audio server. Sounds not yet played are forgotten on Cancel, on a new
// Play, when `stillWanted` says no while the phrase lasts, and when the window
// closes.
class QuestionNotes : public QObject {
    Q_OBJECT

public:
    // Every time of a phrase is a multiple of the beat the phrase is kept by.
    static constexpr int BeatMs = 50;

    using Sound = TimedSound;

    QuestionNotes(QWidget& window, std::function<bool()> stillWanted);

    void Play(const QList<Sound>& sounds);
    void Cancel();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& window_;
    std::function<bool()> stillWanted_;
    Timer* beat_;   // runs while the phrase has sounds to come
    int elapsedMs_ = 0;
    int lastMs_ = 0;
};
