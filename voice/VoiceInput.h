// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drill/SungNoteRule.h"
#include "voice/VoiceModule.h"

#include <QObject>
#include <QString>

#include <functional>
#include <mutex>

// Sung notes from the microphone, brought to the object's own thread as
// answers, with what a meter shows. This one hears no microphone: the voice
// module's thread of a real input, or a test, hands it frames through Deliver.
// The frames are judged where they come in (SungNoteJudge), so that the
// object's thread wakes for an answer and a few times a second for the meter,
// never for every frame.
class VoiceInput : public QObject {
    Q_OBJECT

public:
    // The meter is told this often, at most.
    static constexpr double MeterMs = 50;

    // `ownSoundUntilMs` tells, on the frames' clock and on any thread, until
    // when the program's own sound plays; none: it never plays.
    explicit VoiceInput(std::function<double()> ownSoundUntilMs = {}, QObject* parent = nullptr);

    void SetRules(const SungNoteRules& rules);
    SungNoteRules Rules() const;

    // Take a frame, or a change of the state, on any thread.
    void Deliver(const PitchFrame& frame);
    void DeliverState(CaptureState state);

    // As last told on the object's thread.
    CaptureState State() const { return state_; }

signals:
    // A sung note judged an answer.
    void Sung(int pitchClass, double cents);
    // The loudest level since the last time, and the pitch heard over the gate
    // (0 Hz where none was).
    void Heard(double levelDb, double hz);
    void StateChanged(CaptureState state);

private:
    const std::function<double()> ownSoundUntilMs_;
    mutable std::mutex mutex_;   // the rest but state_, between the module's thread and the object's
    SungNoteJudge judge_;
    SungNoteRules rules_;
    double meterDueMs_ = 0;
    double loudestDb_ = -120;
    double pitchHz_ = 0;
    CaptureState state_ = CaptureState::Connecting;
};

// The state in the learner's words: a few for a status, one plain line for a
// tooltip; empty while all is well.
QString CaptureStatus(CaptureState state);
QString CaptureTrouble(CaptureState state);
