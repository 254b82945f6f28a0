// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/PlaceBeside.h"
#include "platform/TrayIcon.h"
#include "platform/WindowState.h"
#include "support/FakeDesktop.h"

#include <QSignalSpy>
#include <QtTest>

// Checks how a window is hidden and brought back with and without a notification area, when a
// restore counts as a tray click, and where a second window is placed beside the main one. The
// window tests first put up a FakeDesktopScope and set its notificationArea flag before anything
// is hidden, since the flag decides between hiding and minimising. The placement test needs no
// window: its _data slot fills a table of rectangles, and Qt Test runs the slot of the same name
// once for each row.
class WindowStateTest : public QObject {
    Q_OBJECT

private slots:
    void hidingWithANotificationAreaHidesTheWindow();
    void hidingWithoutANotificationAreaMinimises();
    void restoringFromTheTaskbarCountsAsATrayClick();
    void aWindowOpensBesideTheMainWindowOnTheScreen_data();
    void aWindowOpensBesideTheMainWindowOnTheScreen();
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
    // Qt still counts a minimised window as visible, so isVisible alone cannot tell it from one on
    // the screen; IsShowing has to.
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
    // Spying starts before the window is hidden, so a click sent by hiding it or by SetVisible
    // would also be counted and break the count of 1.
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

// Frames: the main window's, the size of the window to open, the screen's
// available area; where the new window's frame goes.
void WindowStateTest::aWindowOpensBesideTheMainWindowOnTheScreen_data()
{
    QTest::addColumn<QRect>("main");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QRect>("placed");

    const QSize progress(900, 640);
    const QRect screen(0, 0, 1280, 1024);
    const QRect wide(0, 0, 1920, 1080);
    // The right edge is 0 + 300 = 300, and 300 + 900 = 1200 fits in 1920; the tops line up at 300.
    QTest::newRow("room on the right") << QRect(0, 300, 300, 200) << progress << wide << QRect(300, 300, 900, 640);
    // On the right 1793 + 900 = 2693 passes 1920, so the frame goes to 1000 - 900 = 100.
    QTest::newRow("room on the left only")
        << QRect(1000, 100, 793, 260) << progress << wide << QRect(100, 100, 900, 640);
    // Neither side has 900 free, so the frame keeps the left edge 240 and starts at 260; 260 + 640
    // = 900 fits in 1024.
    QTest::newRow("main window at the top edge: below it")
        << QRect(240, 0, 800, 260) << progress << screen << QRect(240, 260, 900, 640);
    QTest::newRow("main window in the corner: below it")
        << QRect(0, 0, 800, 260) << progress << screen << QRect(0, 260, 900, 640);
    // Below there is nothing left, so the frame ends where the main window starts: 764 - 640 =
    // 124.
    QTest::newRow("main window at the bottom: above it")
        << QRect(240, 764, 800, 260) << progress << screen << QRect(240, 124, 900, 640);
    QTest::newRow("a panel at the top") << QRect(0, 30, 800, 260) << progress << QRect(0, 30, 1280, 994)
                                        << QRect(0, 290, 900, 640);
    QTest::newRow("no room anywhere: over it, shrunk to the screen")
        << QRect(0, 0, 793, 260) << progress << QRect(0, 0, 800, 600) << QRect(0, 0, 800, 600);
    // Coordinates may be negative: on the right -700 + 900 = 200 would pass this screen's edge at
    // 0.
    QTest::newRow("a second screen to the left")
        << QRect(-1500, 0, 800, 260) << progress << QRect(-1920, 0, 1920, 1080) << QRect(-1500, 260, 900, 640);
}

void WindowStateTest::aWindowOpensBesideTheMainWindowOnTheScreen()
{
    QFETCH(QRect, main);
    QFETCH(QSize, size);
    QFETCH(QRect, available);
    QFETCH(QRect, placed);

    const QRect frame = PlaceBeside(main, size, available);
    QCOMPARE(frame, placed);
    QVERIFY(available.contains(frame));
}

// The class with Q_OBJECT is defined in this source file, so its moc output has to be included
// after it.
QTEST_MAIN(WindowStateTest)
#include "tst_windowstate.moc"
