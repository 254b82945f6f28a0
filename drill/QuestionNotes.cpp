// SPDX-License-Identifier: GPL-3.0-or-later
#include "QuestionNotes.h"

#include "app/Application.h"
#include "platform/Desktop.h"
#include "platform/Timer.h"

#include <QEvent>
#include <QWidget>

// Hands a whole phrase to the desktop and watches over it with a beat timer. Each tick adds a beat
// to the elapsed time and asks stillWanted_: a no cancels the phrase, and once the last sound's
// time is reached the timer stops itself. Cancel, which closing the window also calls, replaces
// the phrase with an empty one.
QuestionNotes::QuestionNotes(QWidget& window, std::function<bool()> stillWanted)
    : QObject(&window)
    , window_(window)
    , stillWanted_(std::move(stillWanted))
    , beat_(new Timer(BeatMs, this))
{
    connect(beat_, &Timer::Tick, this, [this] {
        RunHandler(beat_, [this] {
            elapsedMs_ += BeatMs;
            if (!stillWanted_())
                Cancel();
            else if (elapsedMs_ >= lastMs_)
                beat_->SetEnabled(false);
        });
    });
    window_.installEventFilter(this);
}

void QuestionNotes::Play(const QList<Sound>& sounds)
{
    if (!stillWanted_()) {
        Cancel();
        return;
    }
    elapsedMs_ = 0;
    lastMs_ = 0;
    for (const Sound& sound : sounds)
        lastMs_ = qMax(lastMs_, sound.atMs);
    // Counted from now, before the desktop plays a sound that is due at once.
    beat_->SetEnabled(false);
    // Sounds all due at 0 leave nothing to watch for; a last sound at 100 ms is watched for two
    // beats.
    beat_->SetEnabled(lastMs_ > 0);
    CurrentDesktop().PlayPhrase(sounds);
}

void QuestionNotes::Cancel()
{
    beat_->SetEnabled(false);
    CurrentDesktop().PlayPhrase({});
}

bool QuestionNotes::eventFilter(QObject* watched, QEvent* event)
{
    // The close is only observed, and the window still handles it itself.
    if (watched == &window_ && event->type() == QEvent::Close)
        Cancel();
    return QObject::eventFilter(watched, event);
}
