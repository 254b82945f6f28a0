// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/DisplayPlatform.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// Checks which display the program settles on, from two sides. The first test feeds a table of
// environments and argument lists straight to ChooseDisplay and compares its verdict. The other
// two start the built program as a child process and judge it by its exit, its output and how long
// it stays up. Both children get their environment from WithoutDisplay, so the display of the
// machine running the tests cannot decide the outcome.
Q_DECLARE_METATYPE(DisplayChoice)

namespace {

// The caller's environment without any display and without a chosen platform.
QProcessEnvironment WithoutDisplay()
{
    // The copy keeps everything else the child may need, such as PATH or library paths; only the
    // three names below go. QT_QPA_PLATFORM must go with the display names, since a platform named
    // there counts as the user's choice and would hide the missing display.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(name);
    return environment;
}

}   // namespace

class DisplayTest : public QObject {
    Q_OBJECT

private slots:
    void choice_data();
    void choice();

    void programWithoutADisplayPrintsOneLineAndFails_data();
    void programWithoutADisplayPrintsOneLineAndFails();
    void programGivenAPlatformArgumentStartsWithoutADisplay();
};

// The rows spell out an order of precedence. A platform named in the environment or after
// -platform wins, whatever displays exist; next an X display gives X11, even beside a usable
// Wayland; next Wayland counts only together with its plugin; what remains is NoDisplay. Each row
// streams its values in the order of the columns.
void DisplayTest::choice_data()
{
    QTest::addColumn<QString>("platform");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("waylandDisplay");
    QTest::addColumn<bool>("waylandPlugin");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<DisplayChoice>("expected");

    const QStringList none;
    QTest::newRow("user chose wayland") << "wayland"
                                        << ":0"
                                        << "wayland-0" << true << none << DisplayChoice::AsChosen;
    QTest::newRow("user chose offscreen") << "offscreen"
                                          << ":0"
                                          << "wayland-0" << true << none << DisplayChoice::AsChosen;
    // A named platform is taken without a look at the displays: with neither X nor Wayland this is
    // still AsChosen, not NoDisplay.
    QTest::newRow("user chose offscreen, no display") << "offscreen"
                                                      << ""
                                                      << "" << false << none << DisplayChoice::AsChosen;
    QTest::newRow("user chose xcb") << "xcb"
                                    << ":0"
                                    << "" << false << none << DisplayChoice::AsChosen;
    QTest::newRow("user chose a list") << "wayland;xcb"
                                       << ":0"
                                       << "wayland-0" << true << none << DisplayChoice::AsChosen;
    QTest::newRow("-platform wayland") << ""
                                       << ":0"
                                       << "wayland-0" << true << QStringList{"-platform", "wayland"}
                                       << DisplayChoice::AsChosen;
    QTest::newRow("--platform offscreen, no display")
        << ""
        << ""
        << "" << false << QStringList{"--platform", "offscreen"} << DisplayChoice::AsChosen;
    // The option has to be found anywhere in the list, here third, behind another option and its
    // value.
    QTest::newRow("-platform after other arguments")
        << ""
        << ""
        << "" << false << QStringList{"-style", "fusion", "-platform", "offscreen"} << DisplayChoice::AsChosen;
    // With nothing after it the option names no platform, so the search goes on to the displays
    // and X wins over Wayland.
    QTest::newRow("-platform without a name") << ""
                                              << ":0"
                                              << "wayland-0" << true << QStringList{"-platform"} << DisplayChoice::X11;
    QTest::newRow("-platform with an empty name")
        << ""
        << ""
        << "" << false << QStringList{"-platform", ""} << DisplayChoice::NoDisplay;
    // The name counts only behind the option; alone it is an ordinary argument and the X display
    // decides.
    QTest::newRow("platform name as a plain argument") << ""
                                                       << ":0"
                                                       << "" << false << QStringList{"wayland"} << DisplayChoice::X11;
    QTest::newRow("X and Wayland") << ""
                                   << ":0"
                                   << "wayland-0" << true << none << DisplayChoice::X11;
    QTest::newRow("X and Wayland without its plugin") << ""
                                                      << ":1"
                                                      << "wayland-1" << false << none << DisplayChoice::X11;
    QTest::newRow("only X") << ""
                            << ":0"
                            << "" << false << none << DisplayChoice::X11;
    QTest::newRow("only X, plugin installed") << ""
                                              << ":0"
                                              << "" << true << none << DisplayChoice::X11;
    // Wayland has no verdict of its own here: the row expects the same AsChosen as a user's
    // explicit choice, though no platform was named.
    QTest::newRow("only Wayland with its plugin") << ""
                                                  << ""
                                                  << "wayland-0" << true << none << DisplayChoice::AsChosen;
    QTest::newRow("only Wayland without its plugin") << ""
                                                     << ""
                                                     << "wayland-0" << false << none << DisplayChoice::NoDisplay;
    QTest::newRow("nothing") << ""
                             << ""
                             << "" << false << none << DisplayChoice::NoDisplay;
    // The counterpart of the row with a Wayland display but no plugin: either half alone gives
    // NoDisplay.
    QTest::newRow("nothing but the plugin") << ""
                                            << ""
                                            << "" << true << none << DisplayChoice::NoDisplay;
}

void DisplayTest::choice()
{
    QFETCH(QString, platform);
    QFETCH(QString, display);
    QFETCH(QString, waylandDisplay);
    QFETCH(bool, waylandPlugin);
    QFETCH(QStringList, arguments);
    QFETCH(DisplayChoice, expected);

    // Filled by position, and the first three members all take strings, so a swapped pair would
    // compile and merely test the wrong case.
    const DisplayEnvironment environment{platform, display, waylandDisplay, waylandPlugin};
    QCOMPARE(ChooseDisplay(environment, arguments), expected);
}

void DisplayTest::programWithoutADisplayPrintsOneLineAndFails_data()
{
    QTest::addColumn<QString>("display");
    // Text the error line must contain: for a display that fails, its value too, so the user can
    // see which one was tried.
    QTest::addColumn<QString>("named");
    QTest::newRow("no display at all") << ""
                                       << "DISPLAY";
    // No X server listens on display 197 here, so Qt's connection fails.
    QTest::newRow("a display no server answers") << ":197"
                                                 << "DISPLAY=:197";
}

void DisplayTest::programWithoutADisplayPrintsOneLineAndFails()
{
    QFETCH(QString, display);
    QFETCH(QString, named);
    // A socket file here could mean a server does answer on 197, and the second row would then
    // test nothing; better to fail before starting the program.
    QVERIFY(!QFileInfo::exists("/tmp/.X11-unix/X197"));
    // Declared before the process, so it is destroyed after it: the folder the program works in
    // outlives the program.
    QTemporaryDir folder;
    QProcess program;
    QProcessEnvironment environment = WithoutDisplay();
    // In the first row the variable stays absent altogether instead of being set to nothing.
    if (!display.isEmpty())
        environment.insert("DISPLAY", display);
    program.setProcessEnvironment(environment);
    program.setWorkingDirectory(folder.path());
    QElapsedTimer took;
    took.start();
    program.start(QStringLiteral(LADOVIK_PROGRAM), {});
    QVERIFY2(program.waitForFinished(5000), "the program is still running after 5 s");
    qInfo("exited with %d after %lld ms", program.exitCode(), took.elapsed());

    // Checked before the exit code, which means something only after a normal exit. Qt's own
    // reaction to a platform it cannot start is to abort, and that would show here as a crash.
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 1);
    const QString errors = QString::fromUtf8(program.readAllStandardError());
    // One newline in all, and it is the last character: together these mean exactly one complete
    // line, with no Qt warning before or after it.
    QCOMPARE(errors.count(u'\n'), 1);
    QVERIFY(errors.endsWith(u'\n'));
    QVERIFY2(errors.contains(named), qPrintable(errors));
    QVERIFY(program.readAllStandardOutput().isEmpty());
}

void DisplayTest::programGivenAPlatformArgumentStartsWithoutADisplay()
{
    QTemporaryDir folder;
    QProcess program;
    program.setProcessEnvironment(WithoutDisplay());
    program.setWorkingDirectory(folder.path());
    program.start(QStringLiteral(LADOVIK_PROGRAM), {"-platform", "offscreen"});
    // This only proves that the process was launched; whether it got past the choice of display
    // shows in the wait below.
    QVERIFY(program.waitForStarted(5000));

    // Without a display the program stops at once; this one has its windows up.
    QVERIFY(!program.waitForFinished(3000));
    // The program is still running, so this is what it has written so far. Other messages are let
    // pass; only a complaint about the display fails the test.
    const QString errors = QString::fromUtf8(program.readAllStandardError());
    QVERIFY2(!errors.contains(QStringLiteral("DISPLAY")), qPrintable(errors));
    // The program would not end by itself, so it is killed, and the wait lets it be gone before
    // the process object and its folder are destroyed.
    program.kill();
    program.waitForFinished();
}

QTEST_MAIN(DisplayTest)
#include "tst_display.moc"
