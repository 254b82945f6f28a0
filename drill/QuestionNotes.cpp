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
    , pause_(new Timer(PauseMs, this))
{
    connect(pause_, &Timer::Tick, this, [this] { RunHandler(pause_, [this] { PlayNext(); }); });
    window_.installEventFilter(this);
}

void QuestionNotes::Play(const QString& tonicFile, const QString& questionFile, Start start)
{
    Cancel();
    pending_ = {tonicFile, questionFile};
    if (start == Start::Now)
        PlayNext();
    // Cancel switched the pause off, so the next note is a whole pause away.
    pause_->SetEnabled(Pending());
}

void QuestionNotes::Cancel()
{
    pending_.clear();
    pause_->SetEnabled(false);
}

void QuestionNotes::PlayNext()
{
    if (pending_.empty() || !stillWanted_()) {
        Cancel();
        return;
    }
    const QString file = pending_.front();
    pending_.pop_front();
    if (pending_.empty())
        pause_->SetEnabled(false);
    CurrentDesktop().PlaySound(file);
}

bool QuestionNotes::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &window_ && event->type() == QEvent::Close)
        Cancel();
    return QObject::eventFilter(watched, event);
}
