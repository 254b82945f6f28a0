// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class LevelMeter;
class QLabel;

// The drill window's word on sung answers: whether the microphone listens, its
// level against the gate, and the note heard last; or, where it cannot listen,
// why, in a short status with the whole line in the tooltip.
class VoiceIndicator : public QWidget {
    Q_OBJECT

public:
    explicit VoiceIndicator(QWidget* parent = nullptr);

    // The option on, no session running: the microphone is not open.
    void ShowWaiting();
    void ShowListening();
    void ShowLevel(double levelDb, double gateDb);
    // The note heard, as "E4 +12 ц".
    void ShowHeard(const QString& note);
    void ShowTrouble(const QString& status, const QString& line);

    QString Status() const;

private:
    void Say(const QString& status, const QString& line);

    LevelMeter* meter_;
    QLabel* status_;
    bool troubled_ = false;
};
