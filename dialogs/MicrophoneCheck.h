// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui_MicrophoneCheck.h"

#include "drill/SungNoteRule.h"
#include "voice/VoiceModule.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <vector>

class Timer;
class VoiceInput;

// "Проверка микрофона": where a learner sees, before a session, that the
// microphone is heard: its level against the gate, the note heard with its
// cents, or in a plain word why nothing is. "Измерить тишину" listens to a
// second of silence and sets the gate over it. The microphone is open while
// the window shows.
class MicrophoneCheck : public QDialog, public Ui::MicrophoneCheck {
    Q_OBJECT

public:
    static constexpr int SilenceMs = 1000;

    // `rules` gives the range and the gate in force.
    explicit MicrophoneCheck(std::function<SungNoteRules()> rules, QWidget* owner = nullptr);
    ~MicrophoneCheck() override;

    void MeasureButtonClick();

signals:
    void GateMeasured(double gateDb);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void ShowHeard(double levelDb, double hz);
    void ShowState(CaptureState state);
    void ShowGate();
    void SilenceOver();

    const std::function<SungNoteRules()> rules_;
    std::unique_ptr<VoiceInput> voice_;
    Timer* silence_;
    std::vector<double> silenceLevels_;
    bool measuring_ = false;
};
