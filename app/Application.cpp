// SPDX-License-Identifier: GPL-3.0-or-later
#include "Application.h"

#include "BuildInfo.h"

#include "app/ButtonKeys.h"
#include "app/Exception.h"
#include "platform/Desktop.h"
#include "platform/Fonts.h"
#include "platform/KeyRepeats.h"
#include "platform/QtTranslations.h"

#include <QDialog>
#include <QFileInfo>
#include <QHash>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
#include <QWindow>

namespace {

struct OwnedForm {
    std::unique_ptr<QWidget> form;
    std::function<void()> forget;
};

std::vector<OwnedForm>& Forms()
{
    static std::vector<OwnedForm> forms;
    return forms;
}

// Ends the message loop when the main window closes.
class MainWindowCloseWatcher : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Close && watched == Application::MainForm())
            QCoreApplication::quit();
        return false;
    }
};

constexpr char PlacedOnce[] = "placedOnce";

void CentreOverMainWindow(QDialog& dialog)
{
    const QWidget* main = Application::MainForm();
    if (!main)
        return;
    const QScreen* screen = main->screen();
    const QRect desktop = screen ? screen->availableVirtualGeometry() : QRect();
    dialog.move(CentredCorner(main->frameGeometry(), main->size(), dialog.size(), desktop));
}

}   // namespace

// The dialog has no frame before it is first shown; the window manager gives it
// the same decorations as the main window, so its outer size is estimated from those.
QPoint CentredCorner(const QRect& mainFrame, const QSize& mainInner, const QSize& dialogInner, const QRect& desktop)
{
    const QSize dialogOuter = dialogInner + (mainFrame.size() - mainInner);
    QPoint corner(mainFrame.x() + (mainFrame.width() - dialogOuter.width()) / 2,
                  mainFrame.y() + (mainFrame.height() - dialogOuter.height()) / 2);
    if (desktop.isValid()) {
        corner.setX(std::max(corner.x(), desktop.left()));
        corner.setY(std::max(corner.y(), desktop.top()));
    }
    return corner;
}

QString ExceptionText(const QString& message)
{
    if (!message.isEmpty() && message.back() > u'.')
        return message + u'.';
    return message;
}

void ShowException(const Exception& exception)
{
    CurrentDesktop().ShowErrorBox(ApplicationTitle(), ExceptionText(exception.Message()));
}

namespace {

QHash<const QObject*, QString> lastFailure;
QStringList waitingReports;
bool reportShowing = false;

// One box at a time: reports that come while one is open wait their turn.
void ShowWaitingReports()
{
    if (reportShowing)
        return;
    reportShowing = true;
    while (!waitingReports.isEmpty())
        ShowException(Exception(waitingReports.takeFirst()));
    reportShowing = false;
}

}   // namespace

void ReportLater(const QString& message)
{
    waitingReports.append(message);
    QMetaObject::invokeMethod(QCoreApplication::instance(), &ShowWaitingReports, Qt::QueuedConnection);
}

void RunHandler(const QObject* source, const std::function<void()>& handler)
{
    auto report = [source](const QString& message) {
        const auto known = lastFailure.constFind(source);
        if (known != lastFailure.constEnd() && *known == message)
            return;
        if (!lastFailure.contains(source))
            QObject::connect(source, &QObject::destroyed, [source] { lastFailure.remove(source); });
        lastFailure.insert(source, message);
        ReportLater(message);
    };
    try {
        handler();
        lastFailure.remove(source);
    } catch (const Exception& exception) {
        report(exception.Message());
    } catch (...) {
        report(QString());
    }
}

namespace {

// The control that had the focus last, apart from the menus: the one a dialog
// opened from the menu bar gives the focus back to.
QPointer<QWidget> lastControl;

void FollowFocus()
{
    static QPointer<QApplication> followed;
    if (followed == qApp)
        return;
    followed = qApp;
    QObject::connect(qApp, &QApplication::focusChanged, qApp, [](QWidget*, QWidget* now) {
        if (now && !qobject_cast<QMenuBar*>(now) && !qobject_cast<QMenu*>(now))
            lastControl = now;
    });
}

// A screen reader follows the focus: it goes back to the control that had it,
// and is said there, where the window alone would be said, or nothing while
// the menu bar kept it.
void ReturnFocus(QWidget* focus)
{
    if (!focus || !focus->isVisible())
        return;
    focus->window()->activateWindow();
    focus->setFocus(Qt::ActiveWindowFocusReason);
}

}   // namespace

void ShowModal(QDialog& dialog)
{
    if (!dialog.property(PlacedOnce).toBool()) {
        dialog.setProperty(PlacedOnce, true);
        CentreOverMainWindow(dialog);
    }
    const QWidget* main = Application::MainForm();
    if (main && main->isVisible() && main->windowHandle()) {
        dialog.winId();
        dialog.windowHandle()->setTransientParent(main->windowHandle());
    }
    const QPointer<QWidget> focus = lastControl;
    dialog.exec();
    ReturnFocus(focus);
}

void Application::Initialize()
{
    RegisterTahoma();
    LoadQtTranslations();
    LetEnterClickButtons();
    // The last filter installed is the first asked: the watch sees every key
    // before the filters that ask it.
    WatchKeyRepeats();
    FollowFocus();
    // Lets the desktop match the windows to the installed desktop entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral(LADOVIK_APP_ID));
    // Only closing the main window ends the program, not a dialog closing while
    // the main window is hidden in the notification area.
    QApplication::setQuitOnLastWindowClosed(false);
}

void Application::Adopt(QWidget* form, std::function<void()> forget)
{
    Forms().push_back({std::unique_ptr<QWidget>(form), std::move(forget)});
}

QWidget* Application::MainForm()
{
    return Forms().empty() ? nullptr : Forms().front().form.get();
}

void Application::Run()
{
    QWidget* main = MainForm();
    if (!main)
        return;
    MainWindowCloseWatcher watcher;
    main->installEventFilter(&watcher);
    main->show();
    QApplication::exec();
    main->removeEventFilter(&watcher);
}

void Application::DestroyForms()
{
    auto& forms = Forms();
    while (!forms.empty()) {
        OwnedForm owned = std::move(forms.back());
        forms.pop_back();
        owned.forget();
        owned.form.reset();
    }
}

ReportingApplication::ReportingApplication(int& argc, char** argv)
    : QApplication(argc, argv)
{
}

bool ReportingApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const Exception& exception) {
        ReportLater(exception.Message());
    } catch (...) {
        ReportLater(QString());
    }
    return false;
}
