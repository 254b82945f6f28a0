// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/ApplicationTitle.h"

#include <QApplication>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class Exception;
class QDialog;

// The program's fixed-size dialogs: a title and a close button, nothing to resize or
// minimise. Given at construction: setting flags later rebuilds every child's style.
inline constexpr Qt::WindowFlags FixedDialogFlags
    = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;

// A modal error box with the exception's message, a full stop added after a
// message that does not end in punctuation.
void ShowException(const Exception& exception);
QString ExceptionText(const QString& message);

// Shows an error box once the event being handled is done. A modal box opened
// inside a timer's slot would stop that timer: Qt does not deliver a timer again
// until its slot returns. At most one box is open; later reports wait their turn.
void ReportLater(const QString& message);

// Runs an event handler. An exception it throws is reported and the program goes
// on. A source whose handler keeps failing with the same message (a timer
// ticking over a bad setting) is reported once, until it runs cleanly again.
void RunHandler(const QObject* source, const std::function<void()>& handler);

// Connects a signal to a handler of the window, through RunHandler.
template <typename Sender, typename Signal, typename Window, typename Handler>
void BindHandler(Sender* sender, Signal signal, Window* window, Handler handler)
{
    QObject::connect(sender, signal, window,
                     [sender, window, handler] { RunHandler(sender, [window, handler] { (window->*handler)(); }); });
}

// Where a dialog's outer frame stands centred over the main window's outer frame,
// kept off the desktop's left and top edges.
QPoint CentredCorner(const QRect& mainFrame, const QSize& mainInner, const QSize& dialogInner, const QRect& desktop);

// Shows a dialog modally and waits until it is closed; timers keep firing. The
// first time, it is centred over the main window; later it opens where it was.
void ShowModal(QDialog& dialog);

// The application object: owns the program's windows in creation order and
// destroys them at exit; the first one created is the main window, and closing
// it ends the message loop. Dialogs closing never end it.
class Application {
public:
    static void Initialize();

    template <typename Form> static void CreateForm(Form*& reference)
    {
        try {
            reference = new Form(nullptr);
        } catch (...) {
            reference = nullptr;
            throw;
        }
        Adopt(reference, [&reference] { reference = nullptr; });
    }

    static QWidget* MainForm();
    static void Run();

    // Destroys the windows, newest first, and clears their globals.
    static void DestroyForms();

private:
    static void Adopt(QWidget* form, std::function<void()> forget);
};

// The last line of reporting: an exception that escapes a handler is reported
// where Qt delivers the event.
class ReportingApplication : public QApplication {
public:
    ReportingApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};
