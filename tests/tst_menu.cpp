// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/About.h"
#include "dialogs/Settings.h"
#include "drill/Gp.h"
#include "platform/Timer.h"
#include "platform/TrayIcon.h"
#include "platform/WindowState.h"
#include "support/DrillDriver.h"
#include "support/ProgramTest.h"

#include <QtTest>


class MenuTest : public ProgramTest {
    Q_OBJECT

private slots:
    void aboutAndSettingsOpenModally();
    void helpIsOpenedFromTheWorkingFolder_data();
    void helpIsOpenedFromTheWorkingFolder();
    void hidingToTheTrayKeepsTheSessionGoing();
    void trayClickAndRestoreBringTheWindowBack_data();
    void trayClickAndRestoreBringTheWindowBack();
    void withoutANotificationAreaTheWindowIsMinimised();
};

void MenuTest::aboutAndSettingsOpenModally()
{
    ModalCloser dialogs;
    QList<bool> modal;
    dialogs.whileOpen = [&](QDialog& dialog) { modal << (dialog.windowModality() != Qt::NonModal); };
    Form1->N2->trigger();
    Form1->N1->trigger();
    QCOMPARE(dialogs.shown, QStringList({"О программе", "Настройки"}));
    QCOMPARE(modal, QList<bool>({true, true}));
}

void MenuTest::helpIsOpenedFromTheWorkingFolder_data()
{
    QTest::addColumn<bool>("chmViewer");
    QTest::addColumn<bool>("chmThere");
    QTest::addColumn<bool>("pagesThere");
    QTest::addColumn<QString>("opened");
    QTest::newRow("CHM viewer") << true << true << true << "help.chm";
    QTest::newRow("no CHM viewer: the web pages") << false << true << true << "help/index.html";
    QTest::newRow("no CHM viewer, no web pages") << false << true << false << "help.chm";
    QTest::newRow("no help in the working folder") << false << false << true << "help.chm";
}

void MenuTest::helpIsOpenedFromTheWorkingFolder()
{
    QFETCH(bool, chmViewer);
    QFETCH(bool, chmThere);
    QFETCH(bool, pagesThere);
    QFETCH(QString, opened);
    QTemporaryDir folder;
    QVERIFY(QDir(folder.path()).mkdir("help"));
    if (chmThere)
        QVERIFY(QFile(folder.filePath("help.chm")).open(QIODevice::WriteOnly));
    if (pagesThere)
        QVERIFY(QFile(folder.filePath("help/index.html")).open(QIODevice::WriteOnly));
    if (!chmViewer)
        desktop().suffixesWithoutApplication << "chm";
    const QString previous = QDir::currentPath();
    QDir::setCurrent(folder.path());

    Form1->N3->trigger();
    QDir::setCurrent(previous);
    QCOMPARE(desktop().documents, QStringList{opened});
    QVERIFY(desktop().errors.isEmpty());
}

void MenuTest::hidingToTheTrayKeepsTheSessionGoing()
{
    Form1->Button1->click();
    Form1->N4->trigger();
    QVERIFY(!Form1->isVisible());
    QVERIFY(Form1->TrayIcon1->Visible());
    Tick(5);
    Form1->N5->trigger();
    QCOMPARE(Form1->Label3->text(), QString("00:05"));
    QVERIFY(Form1->Timer1->Enabled());
}

void MenuTest::trayClickAndRestoreBringTheWindowBack_data()
{
    QTest::addColumn<bool>("byMenu");
    QTest::newRow("click on the icon") << false;
    QTest::newRow("Развернуть") << true;
}

void MenuTest::trayClickAndRestoreBringTheWindowBack()
{
    QFETCH(bool, byMenu);
    Form1->N4->trigger();
    if (byMenu)
        Form1->PopupMenu1->actions().first()->trigger();
    else
        emit Form1->TrayIcon1->Click();
    QVERIFY(IsShowing(*Form1));
    QVERIFY(!Form1->TrayIcon1->Visible());
}

void MenuTest::withoutANotificationAreaTheWindowIsMinimised()
{
    desktop().notificationArea = false;
    Form1->N4->trigger();
    QVERIFY(Form1->isMinimized());
    QVERIFY(!IsShowing(*Form1));
    QVERIFY(Form1->TrayIcon1->Visible());

    Form1->showNormal();   // the user's click on the taskbar button
    QVERIFY(IsShowing(*Form1));
    QVERIFY(!Form1->TrayIcon1->Visible());

    Form1->N4->trigger();
    Form1->N5->trigger();
    QVERIFY(!Form1->isMinimized());
    QVERIFY(IsShowing(*Form1));
}

QTEST_MAIN(MenuTest)
#include "tst_menu.moc"
