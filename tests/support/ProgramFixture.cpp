// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProgramFixture.h"

#include "app/Application.h"
#include "dialogs/About.h"
#include "dialogs/Settings.h"
#include "dialogs/Stat.h"
#include "drill/Gp.h"
#include "startup/Startup.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

// On real time the clock in use stays: the real one, unless a test installed another.
ProgramFixture::ProgramFixture(bool withStyle, Time time)
{
    // Has to come before StartUp(), so that the windows find the manual clock in place when they
    // are created.
    if (time == Time::Manual)
        manualClock_.emplace();
    journal_ = &StartUp(withStyle);
}

ProgramFixture::~ProgramFixture()
{
    // The windows go first, while desktop_ and manualClock_ still exist; members are destroyed
    // only after this body.
    Application::DestroyForms();
}

ManualClock& ProgramFixture::clock() const
{
    if (!manualClock_)
        qFatal("the program runs on real time");
    // The first star opens the optional, the second reaches the clock through its scope object.
    return **manualClock_;
}

QStringList StatisticsValues()
{
    return {Form4->Label5->text(), Form4->Label6->text(), Form4->Label7->text(), Form4->Label8->text()};
}

QList<QPair<QString, QWidget*>> ProgramWindows()
{
    // Built anew at each call, because the form pointers change when a fixture destroys and
    // recreates the windows.
    return {{"Form1", Form1}, {"Form2", Form2}, {"Form3", Form3}, {"Form4", Form4}};
}

QWidget* ProgramWindow(const QString& name)
{
    for (const auto& [windowName, window] : ProgramWindows())
        if (windowName == name)
            return window;
    return nullptr;
}

QString ShownText(const QWidget* control)
{
    if (auto* label = qobject_cast<const QLabel*>(control))
        return label->text();
    if (auto* button = qobject_cast<const QAbstractButton*>(control))
        return button->text();
    if (auto* group = qobject_cast<const QGroupBox*>(control))
        return group->title();
    if (auto* edit = qobject_cast<const QLineEdit*>(control))
        return edit->text();
    if (auto* box = qobject_cast<const QComboBox*>(control))
        return box->currentText();
    return {};
}

ModalCloser::ModalCloser()
{
    // A filter on the application sees the events of its objects before they do, so no dialog has
    // to be registered.
    qApp->installEventFilter(this);
}

ModalCloser::~ModalCloser()
{
    qApp->removeEventFilter(this);
}

bool ModalCloser::eventFilter(QObject* watched, QEvent* event)
{
    auto* dialog = qobject_cast<QDialog*>(watched);
    // The show event comes before exec() enters its loop, and the statistics are read here, before
    // whileOpen can change them.
    if (dialog && event->type() == QEvent::Show && dialog->isModal()) {
        shown.append(dialog->windowTitle());
        if (dialog == Form4)
            statistics.append(StatisticsValues());
        QPointer<QDialog> guarded(dialog);
        // Closing at once would come too early for the modal loop; a zero timer fires inside it.
        // The dialog is the timer's context, so the call is dropped if the dialog is destroyed
        // first.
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
