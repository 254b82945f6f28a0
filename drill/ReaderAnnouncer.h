// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

class QLabel;
class QPushButton;

// What a screen reader says while the drill runs. A reader speaks the control
// that takes the focus; Orca does not speak a new name of the control that
// already has it, as Qt tells it the object and not the text. So each
// announcement names one of two focus targets and moves the focus onto it:
// the drill's focus target, or its twin where the target holds the focus
// already, so that the focus moves, and is spoken, every time. The question
// line names the question posed, for a reader's "where am I" and browsing.
// The Start/Stop button's description, the keys of the drill, is said the
// first time the learner meets the button, not at every return to it.
class ReaderAnnouncer : public QObject {
    Q_OBJECT

public:
    ReaderAnnouncer(QPushButton& focusTarget, QPushButton& twin, QPushButton& startStop, QLabel& questionLine);

    // A question posed, by Start or shown anew.
    void Pose(const QString& question);
    // The judgement of an answer, with the question posed after it.
    void Judged(bool right, int wrongCount, const QString& question);
    // Said where the drill window shows.
    void Say(const QString& text);
    // News that comes by itself: said as Say does, but not while the learner
    // types a tonic, whose field keeps the focus.
    void Tell(const QString& news);
    // No session: the targets say so when the learner tabs onto them.
    void Idle();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPushButton& focusTarget_;
    QPushButton& twin_;
    QPushButton& startStop_;
    QLabel& questionLine_;
};
