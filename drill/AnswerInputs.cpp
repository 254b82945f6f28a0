// SPDX-License-Identifier: GPL-3.0-or-later
#include "AnswerInputs.h"

#include "app/Application.h"
#include "app/Tag.h"
#include "drill/Gp.h"
#include "drill/NoteOnRule.h"
#include "drill/PianoKeys.h"
#include "midi/MidiInput.h"
#include "platform/AfterFirstFrame.h"
#include "platform/Desktop.h"
#include "platform/Timer.h"
#include "platform/WindowState.h"
#include "voice/VoiceInput.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QWindow>

AnswerInputs::AnswerInputs(TForm1& window, std::function<bool()> replay, std::function<bool()> tellTime,
                           SingingRules singing)
    : QObject(&window)
    , window_(window)
    , replay_(std::move(replay))
    , tellTime_(std::move(tellTime))
    , pressedLook_(new Timer(PressedLookMs, this))
    , singing_(std::move(singing))
{
    connect(pressedLook_, &Timer::Tick, this, &AnswerInputs::EndPressedLook);
    for (QPushButton* button : window_.Keypad())
        button->setToolTip(QStringLiteral("Клавиша ") + PianoKeyLetter(Tag(button)));
    // Key presses that no control of the window took come up to the window itself.
    window_.installEventFilter(this);
    // MIDI is opened once the first frame is on the screen, so start-up does not wait for it.
    AfterFirstFrame(window_, [this] { ListenToMidi(); });
}

AnswerInputs::~AnswerInputs() = default;

bool AnswerInputs::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &window_ && event->type() == QEvent::KeyPress && TakesInput()) {
        const auto& key = *static_cast<QKeyEvent*>(event);
        const QString platform = QGuiApplication::platformName();
        const int answer = PianoKeyOf(key, platform);
        if (answer >= 0)
            return Answer(answer, AnswerInput::PianoKey);
        if (IsReplayKey(key, platform))
            return Call(replay_);
        if (IsTimeKey(key, platform))
            return Call(tellTime_);
    }
    return QObject::eventFilter(watched, event);
}

void AnswerInputs::ListenToMidi()
{
    if (midi_)
        return;
    midi_ = CurrentDesktop().ListenToMidi(&NoteOnPitchClass);
    connect(midi_.get(), &MidiInput::Meaning, this, &AnswerInputs::AnswerNote);
}

// A dialog open over the program holds every click of the drill window.
bool AnswerInputs::TakesInput() const
{
    return window_.isActiveWindow() && !QApplication::activeModalWidget();
}

void AnswerInputs::AnswerNote(int pitchClass)
{
    // A hidden or minimised window takes no click either.
    if (!IsShowing(window_) || QApplication::activeModalWidget())
        return;
    Answer(pitchClass, AnswerInput::MidiNote);
}

// The microphone is open only while it may answer: a session with the option
// on. The indicator shows whenever the option is on.
void AnswerInputs::FollowSinging()
{
    const std::optional<SungNoteRules> rules = singing_();
    if (!rules) {
        voice_.reset();
        window_.VoiceMark->ShowWaiting();
        return;
    }
    if (!voice_) {
        voice_ = CurrentDesktop().ListenToVoice();
        connect(voice_.get(), &VoiceInput::Sung, this, &AnswerInputs::AnswerSung);
        connect(voice_.get(), &VoiceInput::Heard, this, &AnswerInputs::ShowHeard);
        connect(voice_.get(), &VoiceInput::StateChanged, this, &AnswerInputs::ShowCaptureState);
        window_.VoiceMark->ShowListening();
    }
    voice_->SetRules(*rules);
}

void AnswerInputs::AnswerSung(int pitchClass, double cents)
{
    if (!IsShowing(window_) || QApplication::activeModalWidget())
        return;
    Answer(pitchClass, AnswerInput::Voice, cents);
}

void AnswerInputs::ShowHeard(double levelDb, double hz)
{
    if (!voice_)
        return;
    window_.VoiceMark->ShowLevel(levelDb, voice_->Rules().gateDb);
    if (hz > 0)
        window_.VoiceMark->ShowHeard(NoteWithCents(NearestNote(hz)));
}

void AnswerInputs::ShowCaptureState(CaptureState state)
{
    const QString trouble = CaptureTrouble(state);
    if (trouble.isEmpty())
        window_.VoiceMark->ShowListening();
    else
        window_.VoiceMark->ShowTrouble(CaptureStatus(state), trouble);
}

// Clicks the button as the mouse does: judged at once, and shown pressed for a moment.
bool AnswerInputs::Answer(int answer, AnswerInput input, std::optional<double> cents)
{
    QPushButton* button = KeypadButton(answer);
    if (!button || !button->isEnabled())
        return false;
    window_.ClickKeypadButton(button, input, cents);
    EndPressedLook();
    shownPressed_ = button;
    button->setDown(true);
    pressedLook_->SetEnabled(true);
    return true;
}

void AnswerInputs::EndPressedLook()
{
    pressedLook_->SetEnabled(false);
    if (shownPressed_)
        shownPressed_->setDown(false);
    shownPressed_ = nullptr;
}

bool AnswerInputs::Call(const std::function<bool()>& command)
{
    bool used = false;
    RunHandler(&window_, [&command, &used] { used = command(); });
    return used;
}

QPushButton* AnswerInputs::KeypadButton(int answer) const
{
    for (QPushButton* button : window_.Keypad())
        if (Tag(button) == answer)
            return button;
    return nullptr;
}
