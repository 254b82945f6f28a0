// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

#include <deque>
#include <functional>

class QWidget;
class Timer;

// Plays a question by ear: the tonic's note, then the question's note a pause
// later, through the desktop's one sound at a time. Notes not yet played are
// forgotten on Cancel, on a new Play, when `stillWanted` says no at a note's
// turn, and when the window closes.
class QuestionNotes : public QObject {
    Q_OBJECT

public:
    // Between the two notes of a question, and between a sound already
    // playing (the answer's note, the reminder's signal) and the tonic.
    static constexpr int PauseMs = 700;

    enum class Start {
        Now,   // the tonic at once
        AfterPause,   // the tonic a pause from now, after the sound just started
    };

    QuestionNotes(QWidget& window, std::function<bool()> stillWanted);

    void Play(const QString& tonicFile, const QString& questionFile, Start start);
    void Cancel();
    bool Pending() const { return !pending_.empty(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void PlayNext();

    QWidget& window_;
    std::function<bool()> stillWanted_;
    Timer* pause_;
    std::deque<QString> pending_;
};
