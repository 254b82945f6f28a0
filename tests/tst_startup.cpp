// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/AmethystStyle.h"
#include "app/Application.h"
#include "app/Exception.h"
#include "dialogs/About.h"
#include "dialogs/Settings.h"
#include "dialogs/Stat.h"
#include "drill/Gp.h"
#include "platform/TrayIcon.h"
#include "platform/WindowState.h"
#include "startup/Startup.h"
#include "support/ProgramFixture.h"
#include "support/WithoutResources.h"

#include <QtTest>

#include <stdexcept>

namespace {

// A window whose constructor always throws, to make a start-up fail halfway through creating its
// windows.
class BrokenWindow : public QWidget {
public:
    explicit BrokenWindow(QWidget*) { throw Exception("design missing"); }
};

// Stands beside the program's own form pointers, so CreateForm() can be given it in the same way.
// It has to be still null after the constructor has thrown.
BrokenWindow* Broken = nullptr;

}   // namespace

class StartupTest : public QObject {
    Q_OBJECT

private slots:
    void escapedErrorsAreReported_data();
    void escapedErrorsAreReported();
    void aWindowThatFailsToBuildStopsTheStartUp();
    void drillWindowBuildsWithoutReachingAnyDialog();
    void programComesUpAndTheDrillWindowIsTheMainWindow();
    void missingStyleIsReportedAndTheProgramStillOpens();
    void qtsOwnDialogsSpeakRussian();
};

void StartupTest::escapedErrorsAreReported_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("shown");
    // The report ends the message with a full stop that the exception itself does not have.
    QTest::newRow("program's exception") << 0 << "design missing.";
    QTest::newRow("standard exception") << 1 << "";
    QTest::newRow("a number") << 2 << "";
}

void StartupTest::escapedErrorsAreReported()
{
    QFETCH(int, kind);
    QFETCH(QString, shown);
    FakeDesktopScope desktop;
    // The routine throws a different type for each row, down to a bare int that has no message.
    // Whatever it is, it must not leave RunEntryRoutine(): one error is reported and the exit code
    // is 1.
    const int exitCode = RunEntryRoutine([&] {
        if (kind == 0)
            throw Exception("design missing");
        if (kind == 1)
            throw std::runtime_error("lost");
        throw 7;
    });
    QCOMPARE(exitCode, 1);
    QCOMPARE(desktop->errors.size(), 1);
    QCOMPARE(desktop->errors[0].text, shown);
}

void StartupTest::aWindowThatFailsToBuildStopsTheStartUp()
{
    FakeDesktopScope desktop;
    // The failing window stands between two good ones: Form1 is built before it, while Form3 and
    // Run() are never reached.
    const int exitCode = RunEntryRoutine([] {
        Application::CreateForm(Form1);
        Application::CreateForm(Broken);
        Application::CreateForm(Form3);
        Application::Run();
    });
    QCOMPARE(exitCode, 1);
    QVERIFY(Form1);
    QVERIFY(!Broken);
    QVERIFY(!Form3);
    QCOMPARE(desktop->errors.size(), 1);
    QCOMPARE(desktop->errors[0].text, QString("design missing."));
    // The window built before the failure outlives RunEntryRoutine(), so the test has to destroy
    // it. DestroyForms() also sets the pointer back to null.
    Application::DestroyForms();
    QVERIFY(!Form1);
}

// Nothing in the drill window's construction, its design included, may reach a
// dialog: they do not exist yet.
void StartupTest::drillWindowBuildsWithoutReachingAnyDialog()
{
    FakeDesktopScope desktop;
    // Holds only if the tests before this one left no dialogs behind; otherwise the construction
    // could reach one unnoticed.
    QVERIFY(!Form2 && !Form3 && !Form4);
    Application::CreateForm(Form1);
    QVERIFY(Form1);
    QVERIFY(desktop->log.isEmpty());
    Application::DestroyForms();
}

void StartupTest::programComesUpAndTheDrillWindowIsTheMainWindow()
{
    FakeDesktopScope desktop;
    desktop->notificationArea = true;
    QStringList seen;
    // The timer fires once an event loop runs, so this happens inside RunProgram() with the
    // windows up. Findings are collected in `seen` and compared afterwards, since a failed
    // QCOMPARE in here would merely return from the lambda.
    QTimer::singleShot(0, [&] {
        seen << QString("forms %1%2%3%4").arg(bool(Form1)).arg(bool(Form2)).arg(bool(Form3)).arg(bool(Form4));
        seen << QString("main %1").arg(Application::MainForm() == Form1);
        seen << QString("shown %1%2%3%4")
                    .arg(Form1->isVisible())
                    .arg(Form2->isVisible())
                    .arg(Form3->isVisible())
                    .arg(Form4->isVisible());
        seen << QString("styled %1").arg(qobject_cast<AmethystStyle*>(QApplication::style()) != nullptr);
        Form1->N4->trigger();   // hidden in the tray, a dialog closes
        // Has to exist before the action is triggered: the dialog is modal, so trigger() does not
        // return until something has closed it.
        auto* closer = new ModalCloser;
        Form1->N2->trigger();
        delete closer;
        // The wait gives the program time to quit, should the closing of a dialog with the main
        // window hidden wrongly end it. The tray click then brings the window back, and closing it
        // ends the run.
        QTimer::singleShot(50, [&] {
            seen << QString("still running, hidden %1").arg(!IsShowing(*Form1));
            Form1->TrayIcon1->Click();
            Form1->close();
        });
    });
    const int exitCode = RunProgram();
    QCOMPARE(exitCode, 0);
    QCOMPARE(seen, QStringList({"forms 1111", "main 1", "shown 1000", "styled 1", "still running, hidden 1"}));
    // Unlike the tests that call CreateForm() themselves, this one has nothing to destroy: the
    // forms are gone when RunProgram() returns.
    QVERIFY(!Form1 && !Form2 && !Form3 && !Form4);
    QVERIFY(desktop->errors.isEmpty());
    // The tests share one QApplication, so the style the program set would otherwise stay on for
    // those that follow.
    QApplication::setStyle(QStringLiteral("Fusion"));
}

void StartupTest::missingStyleIsReportedAndTheProgramStillOpens()
{
    FakeDesktopScope desktop;
    // Must be there before RunProgram() starts and last until it returns, because the style is
    // looked for during the start-up.
    const WithoutResources lost;
    bool opened = false;
    QTimer::singleShot(0, [&] {
        opened = Form1 && Form1->isVisible();
        Form1->close();
    });
    const int exitCode = RunProgram();
    QCOMPARE(exitCode, 0);
    QVERIFY(opened);
    // The missing style costs one report and nothing more: the window opens and the exit code is
    // still 0.
    QCOMPARE(desktop->errors.size(), 1);
    QCOMPARE(desktop->errors[0].text, QString("Style 'Amethyst Kamri' not found"));
}

// The file dialog and the standard buttons of message boxes come from Qt: its
// Russian translations are loaded with the program.
void StartupTest::qtsOwnDialogsSpeakRussian()
{
    FakeDesktopScope desktop;
    bool russian = false;
    QString fileName;
    // The texts are read while the program runs, after it has loaded the translations. translate()
    // returns the English source when it finds no translation, so a missing file shows up in the
    // comparison.
    QTimer::singleShot(0, [&] {
        QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        russian = buttons.button(QDialogButtonBox::Cancel)->text() == "Отмена";
        fileName = QCoreApplication::translate("QFileDialog", "File &name:");
        Form1->close();
    });
    QCOMPARE(RunProgram(), 0);
    QVERIFY2(russian, "a standard button is not in Russian");
    QCOMPARE(fileName, QString("&Имя файла:"));
}

QTEST_MAIN(StartupTest)
#include "tst_startup.moc"
