// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/TrayIcon.h"
#include "platform/WindowState.h"
#include "support/FakeDesktop.h"

#include <QSignalSpy>
#include <QtTest>

class WindowStateTest : public QObject {
    Q_OBJECT

private slots:
    void hidingWithANotificationAreaHidesTheWindow();
    void hidingWithoutANotificationAreaMinimises();
    void restoringFromTheTaskbarCountsAsATrayClick();
};

void WindowStateTest::hidingWithANotificationAreaHidesTheWindow()
{
    FakeDesktopScope desktop;
    desktop->notificationArea = true;
    QWidget window;
    window.show();
    HideWindow(window);
    QVERIFY(!window.isVisible());
    QVERIFY(!IsShowing(window));
    ShowWindow(window);
    QVERIFY(window.isVisible());
    QVERIFY(IsShowing(window));
}

void WindowStateTest::hidingWithoutANotificationAreaMinimises()
{
    FakeDesktopScope desktop;
    desktop->notificationArea = false;
    QWidget window;
    window.show();
    HideWindow(window);
    QVERIFY(window.isVisible());
    QVERIFY(window.isMinimized());
    QVERIFY(!IsShowing(window));
    ShowWindow(window);
    QVERIFY(!window.isMinimized());
    QVERIFY(IsShowing(window));
}

void WindowStateTest::restoringFromTheTaskbarCountsAsATrayClick()
{
    FakeDesktopScope desktop;
    desktop->notificationArea = false;
    QWidget window;
    TrayIcon tray(window);
    QSignalSpy clicks(&tray, &TrayIcon::Click);
    window.show();
    HideWindow(window);
    tray.SetVisible(true);
    QVERIFY(tray.Visible());

    window.showNormal();   // what the taskbar button does
    QCOMPARE(clicks.count(), 1);

    // Once the icon is gone, restoring is no longer a click on it.
    tray.SetVisible(false);
    window.showMinimized();
    window.showNormal();
    QCOMPARE(clicks.count(), 1);
}

QTEST_MAIN(WindowStateTest)
#include "tst_windowstate.moc"
