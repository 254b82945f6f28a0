// SPDX-License-Identifier: GPL-3.0-or-later
#include "MicrophoneCheck.h"

#include "app/Application.h"
#include "platform/Desktop.h"
#include "platform/Timer.h"
#include "voice/VoiceInput.h"

// Opens the microphone when the window shows and drops it when hidden, passing the levels and
// pitches heard to the meter and labels. A click on the measuring button diverts those levels into
// a list for one second, and the end of that second turns them into a gate, sent out by
// GateMeasured. The gate is read back through rules_, so a listener must have stored it before the
// emit returns.
MicrophoneCheck::MicrophoneCheck(std::function<SungNoteRules()> rules, QWidget* owner)
    : QDialog(owner, FixedDialogFlags)
    , rules_(std::move(rules))
    , silence_(new Timer(SilenceMs, this))
{
    setupUi(this);
    BindHandler(MeasureButton, &QPushButton::clicked, this, &MicrophoneCheck::MeasureButtonClick);
    BindHandler(silence_, &Timer::Tick, this, &MicrophoneCheck::SilenceOver);
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::close);
}

// Defined here, where VoiceInput is a complete type, as the unique_ptr needs to delete it.
MicrophoneCheck::~MicrophoneCheck() = default;

void MicrophoneCheck::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    NoteLabel->setText(QStringLiteral("—"));
    StateLabel->setText(QStringLiteral("Подключаюсь к микрофону…"));
    ShowGate();
    voice_ = CurrentDesktop().ListenToVoice();
    voice_->SetRules(rules_());
    // Each showing makes a new VoiceInput, so connections end with the old one and never pile up.
    connect(voice_.get(), &VoiceInput::Heard, this, &MicrophoneCheck::ShowHeard);
    connect(voice_.get(), &VoiceInput::StateChanged, this, &MicrophoneCheck::ShowState);
}

// Closed, the window leaves the microphone alone.
void MicrophoneCheck::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    silence_->SetEnabled(false);
    measuring_ = false;
    voice_.reset();
    LevelBar->SetLevel(LevelMeter::FloorDb);
}

void MicrophoneCheck::ShowHeard(double levelDb, double hz)
{
    LevelBar->SetLevel(levelDb);
    if (measuring_) {
        silenceLevels_.push_back(levelDb);
        return;
    }
    // With no pitch above zero the last note stays on the label.
    if (hz > 0)
        NoteLabel->setText(NoteWithCents(NearestNote(hz)));
}

void MicrophoneCheck::ShowState(CaptureState state)
{
    const QString trouble = CaptureTrouble(state);
    if (!trouble.isEmpty()) {
        NoteLabel->setText(QStringLiteral("—"));
        LevelBar->SetLevel(LevelMeter::FloorDb);
    }
    StateLabel->setText(trouble.isEmpty() ? QStringLiteral("Микрофон слышен.") : trouble);
}

void MicrophoneCheck::ShowGate()
{
    const double gate = rules_().gateDb;
    LevelBar->SetGate(gate);
    GateLabel->setText(QStringLiteral("Порог шума: ") + DecibelText(gate));
}

void MicrophoneCheck::MeasureButtonClick()
{
    silenceLevels_.clear();
    measuring_ = true;
    MeasureButton->setEnabled(false);
    StateLabel->setText(QStringLiteral("Помолчите одну секунду…"));
    silence_->SetEnabled(true);
}

// Nothing heard in the second, there was no microphone to measure.
void MicrophoneCheck::SilenceOver()
{
    // Stopped at its first tick, so one click measures once.
    silence_->SetEnabled(false);
    measuring_ = false;
    MeasureButton->setEnabled(true);
    if (silenceLevels_.empty()) {
        StateLabel->setText(QStringLiteral("Тишина не измерена: микрофон не отвечает."));
        return;
    }
    const double gate = GateFromSilence(silenceLevels_);
    emit GateMeasured(gate);
    ShowGate();
    // The open microphone got its rules at showing, so the new gate must be handed on.
    if (voice_)
        voice_->SetRules(rules_());
    StateLabel->setText(QStringLiteral("Тишина измерена: порог на 15 дБ выше шума."));
}
