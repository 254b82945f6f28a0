// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProgramFixture.h"

#include "app/Startup.h"
#include "dialogs/Stat.h"
#include "platform/Application.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QTimer>

// On real time the clock in use stays: the real one, unless a test installed another.
ProgramFixture::ProgramFixture(bool withStyle, Time time)
{
    if (time == Time::Manual)
        manualClock_.emplace();
    StartUp(withStyle);
}

ProgramFixture::~ProgramFixture()
{
    Application::DestroyForms();
}

ManualClock& ProgramFixture::clock() const
{
    if (!manualClock_)
        qFatal("the program runs on real time");
    return **manualClock_;
}

QStringList StatisticsValues()
{
    return {Form4->Label5->text(), Form4->Label6->text(), Form4->Label7->text(), Form4->Label8->text()};
}

ModalCloser::ModalCloser()
{
    qApp->installEventFilter(this);
}

ModalCloser::~ModalCloser()
{
    qApp->removeEventFilter(this);
}

bool ModalCloser::eventFilter(QObject* watched, QEvent* event)
{
    auto* dialog = qobject_cast<QDialog*>(watched);
    if (dialog && event->type() == QEvent::Show && dialog->isModal()) {
        shown.append(dialog->windowTitle());
        if (dialog == Form4)
            statistics.append(StatisticsValues());
        QPointer<QDialog> guarded(dialog);
        QTimer::singleShot(0, dialog, [this, guarded] {
            if (!guarded)
                return;
            if (whileOpen)
                whileOpen(*guarded);
            guarded->close();
        });
    }
    return QObject::eventFilter(watched, event);
}
