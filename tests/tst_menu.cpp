// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/RealDesktop.h"
#include "dialogs/About.h"
#include "dialogs/Settings.h"
#include "drill/Gp.h"
#include "platform/Timer.h"
#include "platform/TrayIcon.h"
#include "platform/WindowState.h"
#include "support/DrillDriver.h"
#include "support/ProgramTest.h"

#include <QMessageBox>
#include <QtTest>


// Triggers the drill window's menu and tray actions and checks which windows open, hide or return.
// Where the outside world matters, a test first sets up the fake desktop, such as which file types
// lack an application, and afterwards reads the documents and messages it collected. Two tests
// build a RealDesktop instead, to examine the message box it really shows.
class MenuTest : public ProgramTest {
    Q_OBJECT

private slots:
    void aboutAndSettingsOpenModally();
    void helpIsOpenedFromTheWorkingFolder_data();
    void helpIsOpenedFromTheWorkingFolder();
    void theRealMessageHoldsUpNothing();
    void theRealMessageOpensOverTheWindowInView();
    void hidingToTheTrayKeepsTheSessionGoing();
    void trayClickAndRestoreBringTheWindowBack_data();
    void trayClickAndRestoreBringTheWindowBack();
    void withoutANotificationAreaTheWindowIsMinimised();
};

void MenuTest::aboutAndSettingsOpenModally()
{
    ModalCloser dialogs;
    QList<bool> modal;
    // The modality is noted while the dialog is open and compared after both have closed.
    dialogs.whileOpen = [&](QDialog& dialog) { modal << (dialog.windowModality() != Qt::NonModal); };
    Form1->N2->trigger();
    Form1->N1->trigger();
    QCOMPARE(dialogs.shown, QStringList({"О программе", "Настройки"}));
    QCOMPARE(modal, QList<bool>({true, true}));
}

void MenuTest::helpIsOpenedFromTheWorkingFolder_data()
{
    QTest::addColumn<bool>("chmViewer");
    QTest::addColumn<bool>("browser");
    QTest::addColumn<bool>("chmThere");
    QTest::addColumn<bool>("pagesThere");
    QTest::addColumn<QString>("opened");   // empty: the message instead
    QTest::newRow("CHM viewer") << true << true << true << true << "help.chm";
    QTest::newRow("CHM viewer, no browser") << true << false << true << true << "help.chm";
    // The web pages are the second choice, taken when .chm has no application but .html does and
    // the pages exist.
    QTest::newRow("no CHM viewer: the web pages") << false << true << true << true << "help/index.html";
    QTest::newRow("no CHM viewer, no web pages") << false << true << true << false << "";
    QTest::newRow("no CHM viewer, no browser") << false << false << true << true << "";
    // An absent help.chm is still handed over for opening, and no message follows, even with
    // neither viewer nor browser.
    QTest::newRow("no help in the working folder") << false << false << false << true << "help.chm";
}

void MenuTest::helpIsOpenedFromTheWorkingFolder()
{
    QFETCH(bool, chmViewer);
    QFETCH(bool, browser);
    QFETCH(bool, chmThere);
    QFETCH(bool, pagesThere);
    QFETCH(QString, opened);
    QTemporaryDir folder;
    // The pages lie in a subfolder, and creating a file does not create its folder.
    QVERIFY(QDir(folder.path()).mkdir("help"));
    // Opening for writing creates an empty file, which the temporary QFile closes at once. Only
    // its presence counts.
    if (chmThere)
        QVERIFY(QFile(folder.filePath("help.chm")).open(QIODevice::WriteOnly));
    if (pagesThere)
        QVERIFY(QFile(folder.filePath("help/index.html")).open(QIODevice::WriteOnly));
    if (!chmViewer)
        desktop().suffixesWithoutApplication << "chm";
    if (!browser)
        desktop().suffixesWithoutApplication << "html";
    const QString previous = QDir::currentPath();
    // The expected names are relative, so the working folder decides which help is found.
    QDir::setCurrent(folder.path());

    Form1->N3->trigger();
    // Put back before the first check: a failed check leaves the function, and the following rows
    // would run in a folder that is gone.
    QDir::setCurrent(previous);
    QCOMPARE(desktop().documents, opened.isEmpty() ? QStringList() : QStringList{opened});
    QVERIFY(desktop().errors.isEmpty());
    if (opened.isEmpty()) {
        // The learner is told where the help lies.
        QCOMPARE(desktop().messages.size(), 1);
        QCOMPARE(desktop().messages[0].title, QString("Справка"));
        // The message gives full paths, since relative names would not tell the learner where to
        // look.
        QVERIFY(desktop().messages[0].text.contains(QDir(folder.path()).filePath("help.chm")));
        QVERIFY(desktop().messages[0].text.contains(QDir(folder.path()).filePath("help/index.html")));
    } else {
        QVERIFY(desktop().messages.isEmpty());
    }
}

// The real desktop's message returns at once and leaves the program free: no
// modal loop, so the session clock and every input go on.
void MenuTest::theRealMessageHoldsUpNothing()
{
    RealDesktop real;
    real.ShowMessage("Ладовик", "Файлы справки лежат здесь");
    // ShowMessage hands back no box, so the visible one is looked up among the top-level windows.
    QMessageBox* shown = nullptr;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(window); box && box->isVisible())
            shown = box;
    QVERIFY(shown);
    QCOMPARE(shown->text(), QString("Файлы справки лежат здесь"));
    QVERIFY(!shown->isModal());
    QVERIFY(!QApplication::activeModalWidget());
    // The pointer turns null when the box is deleted. That may happen only in the event loop,
    // hence the waiting check.
    QPointer<QMessageBox> closed = shown;
    shown->close();
    QTRY_VERIFY(closed.isNull());   // and it goes away once read
}

// A box of its own may open under the program's windows; made the child of the
// window in view, it stays over it. Over a dialog it holds the dialog until
// read, so that closing the dialog cannot take it along unread.
void MenuTest::theRealMessageOpensOverTheWindowInView()
{
    RealDesktop real;
    Form1->activateWindow();
    // The box takes the window in view as its parent, so the window has to be active before the
    // message is shown.
    QVERIFY(QTest::qWaitForWindowActive(Form1));
    real.ShowMessage("Ладовик", "над окном упражнения");
    QDialog dialog(Form1);
    dialog.setModal(true);
    // Shown without a loop of its own, so the test can go on to the second message with the dialog
    // still open.
    dialog.show();
    real.ShowMessage("Ладовик", "над диалогом");
    QMap<QString, QMessageBox*> boxes;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(window); box && box->isVisible())
            boxes[box->text()] = box;
    QCOMPARE(boxes.size(), 2);
    QCOMPARE(boxes["над окном упражнения"]->parentWidget(), Form1);
    QVERIFY(!boxes["над окном упражнения"]->isModal());
    QCOMPARE(boxes["над диалогом"]->parentWidget(), &dialog);
    // Window modality holds up the dialog below the box, while the box over the drill window
    // blocks nothing.
    QCOMPARE(boxes["над диалогом"]->windowModality(), Qt::WindowModal);
    // Otherwise the first box would stay over the drill window after this test.
    for (QMessageBox* box : boxes)
        box->close();
}

void MenuTest::hidingToTheTrayKeepsTheSessionGoing()
{
    Form1->Button1->click();
    Form1->N4->trigger();
    QVERIFY(!Form1->isVisible());
    QVERIFY(Form1->TrayIcon1->Visible());
    // Five seconds pass while the window is hidden, and the clock label must show them all on
    // return.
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
    // The menu way relies on restoring being the first entry of the popup. The other way emits the
    // icon's signal directly, as no real icon can be clicked here.
    if (byMenu)
        Form1->PopupMenu1->actions().first()->trigger();
    else
        emit Form1->TrayIcon1->Click();
    QVERIFY(IsShowing(*Form1));
    QVERIFY(!Form1->TrayIcon1->Visible());
}

void MenuTest::withoutANotificationAreaTheWindowIsMinimised()
{
    // With no place for an icon, hiding the window would leave no way back to it, so it is
    // minimised and stays on the taskbar.
    desktop().notificationArea = false;
    Form1->N4->trigger();
    QVERIFY(Form1->isMinimized());
    QVERIFY(!IsShowing(*Form1));
    QVERIFY(Form1->TrayIcon1->Visible());

    Form1->showNormal();   // the user's click on the taskbar button
    QVERIFY(IsShowing(*Form1));
    // The icon goes away even though the window came back without the program's own action.
    QVERIFY(!Form1->TrayIcon1->Visible());

    // Once more, now returning through the program's action: it must undo the minimising too, not
    // just make the window visible.
    Form1->N4->trigger();
    Form1->N5->trigger();
    QVERIFY(!Form1->isMinimized());
    QVERIFY(IsShowing(*Form1));
}

QTEST_MAIN(MenuTest)
#include "tst_menu.moc"
