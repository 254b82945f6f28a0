// SPDX-License-Identifier: GPL-3.0-or-later
#include "QuestionNotes.h"

#include "app/Application.h"
#include "platform/Desktop.h"
#include "platform/Timer.h"

#include <QEvent>
#include <QWidget>

QuestionNotes::QuestionNotes(QWidget& window, std::function<bool()> stillWanted)
    : QObject(&window)
    , window_(window)
    , stillWanted_(std::move(stillWanted))
    , beat_(new Timer(BeatMs, this))
{
    connect(beat_, &Timer::Tick, this, [this] {
        RunHandler(beat_, [this] {
            elapsedMs_ += BeatMs;
            PlayDue();
        });
    });
    window_.installEventFilter(this);
}

void QuestionNotes::Play(const QList<Sound>& sounds)
{
    Cancel();
    pending_.assign(sounds.begin(), sounds.end());
    elapsedMs_ = 0;
    PlayDue();
    // Cancel switched the beat off, so the next sound is counted from now.
    beat_->SetEnabled(Pending());
}

void QuestionNotes::Cancel()
{
    pending_.clear();
    beat_->SetEnabled(false);
}

void QuestionNotes::PlayDue()
{
    while (!pending_.empty() && pending_.front().atMs <= elapsedMs_) {
        if (!stillWanted_()) {
            Cancel();
            return;
        }
        const QString file = pending_.front().file;
        pending_.pop_front();
        CurrentDesktop().PlaySound(file);
    }
    if (pending_.empty())
        beat_->SetEnabled(false);
}

bool QuestionNotes::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &window_ && event->type() == QEvent::Close)
        Cancel();
    return QObject::eventFilter(watched, event);
}
