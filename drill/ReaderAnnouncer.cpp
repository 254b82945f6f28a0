// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReaderAnnouncer.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>

namespace {

const char* const NoQuestion = "Вопрос не задан";

}   // namespace

ReaderAnnouncer::ReaderAnnouncer(QPushButton& focusTarget, QPushButton& startStop, QLabel& questionLine)
    : QObject(&focusTarget)
    , focusTarget_(focusTarget)
    , startStop_(startStop)
    , questionLine_(questionLine)
{
    startStop_.installEventFilter(this);
    Idle();
}

void ReaderAnnouncer::Pose(const QString& question)
{
    questionLine_.setAccessibleName(QStringLiteral("Вопрос: ") + question);
    startStop_.setAccessibleDescription(question);
    Say(question);
}

// A reader says nothing when a name is set to the one it has; two wrong answers
// in a row differ by their count.
void ReaderAnnouncer::Judged(bool right, int wrongCount, const QString& question)
{
    questionLine_.setAccessibleName(QStringLiteral("Вопрос: ") + question);
    Say((right ? QStringLiteral("Верно. ") : QStringLiteral("Неверно, ошибок: %1. ").arg(wrongCount)) + question);
}

void ReaderAnnouncer::Say(const QString& text)
{
    focusTarget_.setAccessibleName(text);
}

void ReaderAnnouncer::Idle()
{
    questionLine_.setAccessibleName(QString::fromUtf8(NoQuestion));
    startStop_.setAccessibleDescription(QString());
    Say(QString::fromUtf8(NoQuestion));
}

// The question said on the Start/Stop button would grow stale with the answers.
bool ReaderAnnouncer::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &startStop_ && event->type() == QEvent::FocusOut)
        startStop_.setAccessibleDescription(QString());
    return QObject::eventFilter(watched, event);
}
