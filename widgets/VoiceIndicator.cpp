// SPDX-License-Identifier: GPL-3.0-or-later
#include "VoiceIndicator.h"

#include "widgets/LevelMeter.h"

#include <QHBoxLayout>
#include <QLabel>

// Shows the microphone's state as a level meter beside a short status text. Each change of status
// goes through Say, which keeps label, tooltip and accessible description in step, while levels go
// straight to the meter. Trouble holds back heard notes until ShowWaiting or ShowListening clears
// it.
VoiceIndicator::VoiceIndicator(QWidget* parent)
    : QWidget(parent)
    , meter_(new LevelMeter(this))
    , status_(new QLabel(this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(new QLabel(QStringLiteral("Голос:"), this));
    meter_->setFixedSize(60, 9);
    layout->addWidget(meter_);
    layout->addWidget(status_, 1);
    setAccessibleName(QStringLiteral("Ответ голосом"));
    ShowWaiting();
}

void VoiceIndicator::ShowWaiting()
{
    troubled_ = false;
    meter_->SetLevel(LevelMeter::FloorDb);
    Say(QStringLiteral("микрофон включится с началом занятия"), QString());
}

void VoiceIndicator::ShowListening()
{
    troubled_ = false;
    Say(QStringLiteral("слушаю"), QString());
}

void VoiceIndicator::ShowLevel(double levelDb, double gateDb)
{
    meter_->SetGate(gateDb);
    meter_->SetLevel(levelDb);
}

void VoiceIndicator::ShowHeard(const QString& note)
{
    // A note arriving after ShowTrouble would otherwise overwrite the reason shown.
    if (!troubled_)
        Say(QStringLiteral("слышу ") + note, QString());
}

void VoiceIndicator::ShowTrouble(const QString& status, const QString& line)
{
    troubled_ = true;
    // Without this the meter would keep the last level it was given.
    meter_->SetLevel(LevelMeter::FloorDb);
    Say(status, line);
}

QString VoiceIndicator::Status() const
{
    return status_->text();
}

void VoiceIndicator::Say(const QString& status, const QString& line)
{
    status_->setText(status);
    setToolTip(line);
    // A screen reader gets the whole line where there is one, else the short status.
    setAccessibleDescription(line.isEmpty() ? status : line);
}
