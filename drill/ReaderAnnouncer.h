// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

class QLabel;
class QPushButton;

// What a screen reader says while the drill runs. A reader speaks the control
// that takes the focus, and again whenever that control's name changes; the
// drill's focus target, which holds the focus after every answer, therefore
// carries each announcement as its name. The question line names the question
// posed; so does the Start/Stop button, where the focus stays after Start,
// until the focus leaves it.
class ReaderAnnouncer : public QObject {
    Q_OBJECT

public:
    ReaderAnnouncer(QPushButton& focusTarget, QPushButton& startStop, QLabel& questionLine);

    // A question posed, by Start or shown anew.
    void Pose(const QString& question);
    // The judgement of an answer, with the question posed after it.
    void Judged(bool right, int wrongCount, const QString& question);
    void Say(const QString& text);
    void Idle();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPushButton& focusTarget_;
    QPushButton& startStop_;
    QLabel& questionLine_;
};
