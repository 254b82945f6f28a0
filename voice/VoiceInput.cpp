// SPDX-License-Identifier: GPL-3.0-or-later
#include "VoiceInput.h"

#include <algorithm>

// Judges pitch frames on whichever thread delivers them and passes the outcome to the object's own
// thread as queued signals. Deliver and the rule accessors share the judge, the rules and the
// meter's running values under one mutex; state_ is written only in a queued call on the object's
// thread, so it needs no lock. The two functions at the end put a capture state into words.
VoiceInput::VoiceInput(std::function<double()> ownSoundUntilMs, QObject* parent)
    : QObject(parent)
    , ownSoundUntilMs_(std::move(ownSoundUntilMs))
{
}

void VoiceInput::SetRules(const SungNoteRules& rules)
{
    const std::lock_guard lock(mutex_);
    // Both are set under one lock, so no frame is judged between the two and Rules() agrees with
    // what was handed to the judge.
    rules_ = rules;
    judge_.SetRules(rules);
}

SungNoteRules VoiceInput::Rules() const
{
    const std::lock_guard lock(mutex_);
    return rules_;
}

void VoiceInput::Deliver(const PitchFrame& frame)
{
    std::optional<SungAnswer> answer;
    bool meterDue = false;
    double loudest = 0;
    double pitch = 0;
    {
        const std::lock_guard lock(mutex_);
        // Called with the mutex held, which is not recursive: the function must not call back into
        // Deliver, SetRules or Rules.
        if (ownSoundUntilMs_)
            judge_.OwnSoundUntil(ownSoundUntilMs_());
        answer = judge_.Take(frame);
        loudestDb_ = std::max(loudestDb_, frame.levelDb);
        // The latest pitched frame wins, not the loudest, so the level and the pitch reported
        // together may come from different frames.
        if (judge_.Pitched(frame))
            pitchHz_ = frame.hz;
        // A frame at 1000 ms that is due moves the next report to 1050: one at 1049 only adds to
        // the peak and the pitch, which start afresh after each report.
        if (frame.atMs >= meterDueMs_) {
            meterDue = true;
            loudest = loudestDb_;
            pitch = pitchHz_;
            meterDueMs_ = frame.atMs + MeterMs;
            loudestDb_ = -120;
            pitchHz_ = 0;
        }
    }
    // Widgets belong to the object's thread: what is heard waits there for its turn.
    if (answer)
        QMetaObject::invokeMethod(
            this, [this, answer = *answer] { emit Sung(answer.pitchClass, answer.cents); }, Qt::QueuedConnection);
    if (meterDue)
        QMetaObject::invokeMethod(
            this, [this, loudest, pitch] { emit Heard(loudest, pitch); }, Qt::QueuedConnection);
}

void VoiceInput::DeliverState(CaptureState state)
{
    // Repeats are dropped inside the queued call, in order of arrival. Being queued, a state
    // delivered from a constructor still reaches slots connected before the event loop runs.
    QMetaObject::invokeMethod(
        this,
        [this, state] {
            if (state == state_)
                return;
            state_ = state;
            emit StateChanged(state);
        },
        Qt::QueuedConnection);
}

QString CaptureStatus(CaptureState state)
{
    switch (state) {
    case CaptureState::Connecting:
    case CaptureState::Listening:
        break;
    case CaptureState::NoServer:
        return QStringLiteral("звуковая система не отвечает");
    case CaptureState::NoSource:
        return QStringLiteral("микрофон не найден");
    case CaptureState::SourceLost:
        return QStringLiteral("микрофон отключён");
    case CaptureState::Refused:
        return QStringLiteral("нет доступа к микрофону");
    case CaptureState::Unavailable:
        return QStringLiteral("недоступен");
    }
    return {};
}

QString CaptureTrouble(CaptureState state)
{
    switch (state) {
    case CaptureState::Connecting:
    case CaptureState::Listening:
        break;
    case CaptureState::NoServer:
        return QStringLiteral("Звуковая система не отвечает: микрофон будет слышен, как только она заработает.");
    case CaptureState::NoSource:
        return QStringLiteral("Микрофон не найден: подключите его, и программа услышит его сама.");
    case CaptureState::SourceLost:
        return QStringLiteral("Микрофон отключён: программа снова услышит его, когда он вернётся.");
    case CaptureState::Refused:
        return QStringLiteral("Нет доступа к микрофону: разрешите программе запись звука в настройках системы.");
    case CaptureState::Unavailable:
        return QStringLiteral("Ответ голосом недоступен: программа собрана без него.");
    }
    return {};
}
