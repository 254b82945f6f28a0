// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowState.h"

#include "Desktop.h"

#include <QWidget>

namespace {

// Hides and shows a window, with a dynamic property on the window marking one minimised in place
// of hidden. IsShowing reads that mark, and TrayIcon relies on it.
constexpr char MinimisedForTray[] = "minimisedForTray";

}   // namespace

void HideWindow(QWidget& window)
{
    if (CurrentDesktop().HasNotificationArea()) {
        window.hide();
        return;
    }
    window.setProperty(MinimisedForTray, true);
    window.showMinimized();
}

void ShowWindow(QWidget& window)
{
    // Must come before showNormal, whose state change would otherwise look like the user's own
    // restore.
    window.setProperty(MinimisedForTray, false);
    if (window.isMinimized())
        window.showNormal();
    window.show();
    window.raise();
    window.activateWindow();
}

bool IsShowing(const QWidget& window)
{
    return window.isVisible() && !window.isMinimized() && !window.property(MinimisedForTray).toBool();
}
