// SPDX-License-Identifier: GPL-3.0-or-later
#include "TrayIcon.h"

#include "ApplicationTitle.h"
#include "Desktop.h"
#include "WindowState.h"

#include <QEvent>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QWidget>

// Shows either a real tray icon or, on a desktop without a notification area, watches the window
// for being restored; both end in the Click signal. SetVisible chooses between them.
TrayIcon::TrayIcon(QWidget& window)
    : QObject(&window)
    , window_(window)
{
}

TrayIcon::~TrayIcon() = default;

void TrayIcon::SetVisible(bool visible)
{
    if (visible == visible_)
        return;
    visible_ = visible;
    if (CurrentDesktop().HasNotificationArea()) {
        SystemIcon().setVisible(visible);
        return;
    }
    if (visible)
        window_.installEventFilter(this);
    else
        window_.removeEventFilter(this);
}

QSystemTrayIcon& TrayIcon::SystemIcon()
{
    if (!systemIcon_) {
        // The icon and menu are read only here, when the icon is first shown, so both must be set
        // before that.
        systemIcon_ = new QSystemTrayIcon(icon_, this);
        systemIcon_->setContextMenu(menu_);
        systemIcon_->setToolTip(ApplicationTitle());
        connect(systemIcon_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
            // A plain click only: the context menu and a double click have reasons of their own.
            if (reason == QSystemTrayIcon::Trigger)
                emit Click();
        });
    }
    return *systemIcon_;
}

// A restore from the taskbar leaves the window's tray mark set, so IsShowing is false and Click
// follows. ShowWindow clears the mark first, so its own restore stays silent.
bool TrayIcon::eventFilter(QObject* watched, QEvent* event)
{
    // Restored by the user from the taskbar; ShowWindow marks its own restores as showing.
    if (watched == &window_ && event->type() == QEvent::WindowStateChange && !window_.isMinimized()
        && !IsShowing(window_))
        emit Click();
    return QObject::eventFilter(watched, event);
}
