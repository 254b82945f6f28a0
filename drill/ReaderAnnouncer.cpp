// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReaderAnnouncer.h"

#include <QLabel>
#include <QPushButton>

namespace {

const char* const NoQuestion = "Вопрос не задан";

}   // namespace

ReaderAnnouncer::ReaderAnnouncer(QPushButton& focusTarget, QPushButton& startStop, QLabel& questionLine)
    : focusTarget_(focusTarget)
    , startStop_(startStop)
    , questionLine_(questionLine)
{
    Idle();
}

void ReaderAnnouncer::Pose(const QString& question)
{
    Name(question);
    Say(question);
}

// A reader says nothing when a name is set to the one it has; two wrong answers
// in a row differ by their count.
void ReaderAnnouncer::Judged(bool right, int wrongCount, const QString& question)
{
    Name(question);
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

void ReaderAnnouncer::Name(const QString& question)
{
    questionLine_.setAccessibleName(QStringLiteral("Вопрос: ") + question);
    startStop_.setAccessibleDescription(question);
}
