// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drill/DrillEvents.h"
#include "drill/SungNoteRule.h"
#include "voice/VoiceModule.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class MidiInput;
class VoiceInput;
class QPushButton;
class TForm1;
class Timer;

// The keys of the piano row, the notes of MIDI keyboards and sung notes as
// three more ways of clicking a keypad button of the drill window: each ends in
// the button's own click, so the drill cannot tell them from the mouse. A key
// answers in the active drill window only, where no control takes it as
// typing; a note, played or sung, answers while the window is showing and no
// dialog holds the program. The replay key, under the same rule as the piano
// row, calls `replay`, and is used up when `replay` says so; so does the time
// key with `tellTime`. The microphone is open while `singing` gives rules:
// the option is on and a session runs.
class AnswerInputs : public QObject {
    Q_OBJECT

public:
    static constexpr int PressedLookMs = 100;

    using SingingRules = std::function<std::optional<SungNoteRules>()>;

    AnswerInputs(TForm1& window, std::function<bool()> replay, std::function<bool()> tellTime, SingingRules singing);
    ~AnswerInputs() override;

    // Opens or closes the microphone, and hands it the rules, as `singing` now says.
    void FollowSinging();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool TakesInput() const;
    bool Answer(int answer, AnswerInput input, std::optional<double> cents = std::nullopt);
    void EndPressedLook();
    bool Call(const std::function<bool()>& command);
    void AnswerNote(int pitchClass);
    void ListenToMidi();
    void AnswerSung(int pitchClass, double cents);
    void ShowHeard(double levelDb, double hz);
    void ShowCaptureState(CaptureState state);
    QPushButton* KeypadButton(int answer) const;

    TForm1& window_;
    const std::function<bool()> replay_;
    const std::function<bool()> tellTime_;
    Timer* pressedLook_;
    QPointer<QPushButton> shownPressed_;
    std::unique_ptr<MidiInput> midi_;
    const SingingRules singing_;
    std::unique_ptr<VoiceInput> voice_;
};
