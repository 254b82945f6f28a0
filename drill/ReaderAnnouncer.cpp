// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReaderAnnouncer.h"

#include "platform/WindowState.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Speaks by renaming a button and moving the focus onto it. Pose and Judged name the question
// line, then pass their text to Say, which takes whichever of the two targets is free of the
// focus. Tell goes the same way unless a line edit of the window is being typed into. Idle gives
// all three controls the same resting name, and the constructor calls it so that they start with
// one.
const char* const NoQuestion = "Вопрос не задан";

bool TypingInto(const QWidget& window)
{
    const QWidget* focus = QApplication::focusWidget();
    return qobject_cast<const QLineEdit*>(focus) && focus->window() == &window;
}

}   // namespace

ReaderAnnouncer::ReaderAnnouncer(QPushButton& focusTarget, QPushButton& twin, QPushButton& startStop,
                                 QLabel& questionLine)
    : QObject(&focusTarget)
    , focusTarget_(focusTarget)
    , twin_(twin)
    , startStop_(startStop)
    , questionLine_(questionLine)
{
    startStop_.installEventFilter(this);
    Idle();
}

void ReaderAnnouncer::Pose(const QString& question)
{
    questionLine_.setAccessibleName(question);
    Say(question);
}

void ReaderAnnouncer::Judged(bool right, int wrongCount, const QString& question)
{
    questionLine_.setAccessibleName(question);
    // The count is filled in before the question is joined on, so a percent sign in the question
    // is not taken for a placeholder.
    Say((right ? QStringLiteral("Верно. ") : QStringLiteral("Неверно, ошибок: %1. ").arg(wrongCount)) + question);
}

void ReaderAnnouncer::Say(const QString& text)
{
    QPushButton& target = focusTarget_.hasFocus() ? twin_ : focusTarget_;
    target.setAccessibleName(text);
    // In a window that is not showing, the target gets its new name but the focus stays where it
    // is.
    if (IsShowing(*target.window()))
        target.setFocus(Qt::OtherFocusReason);
}

void ReaderAnnouncer::Tell(const QString& news)
{
    // The news is still left as the target's name, to be met when the focus gets there.
    if (TypingInto(*focusTarget_.window()))
        focusTarget_.setAccessibleName(news);
    else
        Say(news);
}

void ReaderAnnouncer::Idle()
{
    questionLine_.setAccessibleName(QString::fromUtf8(NoQuestion));
    focusTarget_.setAccessibleName(QString::fromUtf8(NoQuestion));
    twin_.setAccessibleName(QString::fromUtf8(NoQuestion));
}

bool ReaderAnnouncer::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &startStop_ && event->type() == QEvent::FocusOut) {
        startStop_.setAccessibleDescription(QString());
        // One loss of focus is enough: the description is gone for good, so the filter has nothing
        // more to wait for.
        startStop_.removeEventFilter(this);
    }
    return QObject::eventFilter(watched, event);
}
