// SPDX-License-Identifier: GPL-3.0-or-later
#include "DisplayPlatform.h"

#include <QDir>
#include <QLibraryInfo>

#include <cstdio>
#include <cstdlib>

namespace {

// The loop stops one short of the end, so a closing "-platform" with no value after it does not
// count, nor does one followed by an empty string.
bool PlatformArgumentGiven(const QStringList& arguments)
{
    for (qsizetype i = 0; i + 1 < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if ((argument == u"-platform" || argument == u"--platform") && !arguments[i + 1].isEmpty())
            return true;
    }
    return false;
}

bool WaylandPluginInstalled()
{
    const QDir platforms(QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms"));
    return !platforms.entryList({QStringLiteral("libqwayland*.so")}, QDir::Files).isEmpty();
}

// One slot for the whole program, so only one DisplayFailureExit may live at a time: a second
// would store ExitOnPlatformFailure here, and the handler would then call itself without end.
QtMessageHandler PreviousHandler = nullptr;

void ExitOnPlatformFailure(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    // Tested before the category: a fatal message from "qt.qpa" would otherwise be dropped below,
    // and Qt would abort without a word.
    if (type == QtFatalMsg) {
        const QString display = qEnvironmentVariable("DISPLAY");
        const QString line = qEnvironmentVariable("QT_QPA_PLATFORM") == u"xcb" && !display.isEmpty()
            ? QStringLiteral("ladovik: графический рабочий стол не отвечает: не удалось подключиться к дисплею "
                             "DISPLAY=%1.\n")
                  .arg(display)
            : QStringLiteral("ladovik: не удалось запустить графическую платформу Qt «%1».\n")
                  .arg(qEnvironmentVariable("QT_QPA_PLATFORM"));
        std::fputs(line.toLocal8Bit().constData(), stderr);
        std::fflush(stderr);
        // _Exit runs no destructors or exit handlers and need not flush streams, hence the fflush
        // before it. Returning instead would let Qt go on to its abort.
        std::_Exit(1);
    }
    // The prefix also covers subcategories such as "qt.qpa.xcb".
    if (context.category && QByteArray(context.category).startsWith("qt.qpa"))
        return;
    if (PreviousHandler)
        PreviousHandler(type, context, message);
    else
        std::fputs(qPrintable(qFormatLogMessage(type, context, message) + u'\n'), stderr);
}

}   // namespace

DisplayFailureExit::DisplayFailureExit()
{
    PreviousHandler = qInstallMessageHandler(&ExitOnPlatformFailure);
}

DisplayFailureExit::~DisplayFailureExit()
{
    qInstallMessageHandler(PreviousHandler);
}

// The order decides: with both DISPLAY and WAYLAND_DISPLAY set the answer is X11, and Wayland
// alone counts only with its plugin installed.
DisplayChoice ChooseDisplay(const DisplayEnvironment& environment, const QStringList& arguments)
{
    if (!environment.platform.isEmpty() || PlatformArgumentGiven(arguments))
        return DisplayChoice::AsChosen;
    if (!environment.display.isEmpty())
        return DisplayChoice::X11;
    if (!environment.waylandDisplay.isEmpty() && environment.hasWaylandPlugin)
        return DisplayChoice::AsChosen;
    return DisplayChoice::NoDisplay;
}

bool PrepareDisplayPlatform(int argc, char** argv)
{
    DisplayEnvironment environment;
    environment.platform = qEnvironmentVariable("QT_QPA_PLATFORM");
    environment.display = qEnvironmentVariable("DISPLAY");
    environment.waylandDisplay = qEnvironmentVariable("WAYLAND_DISPLAY");
    // Looked for only where it decides: listing plugins costs every start-up.
    environment.hasWaylandPlugin
        = environment.platform.isEmpty() && environment.display.isEmpty() && WaylandPluginInstalled();
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);

    switch (ChooseDisplay(environment, arguments)) {
    case DisplayChoice::AsChosen:
        return true;
    case DisplayChoice::X11:
        // Set in the environment because Qt reads it when the application object is made;
        // ExitOnPlatformFailure reads it too, to word its line.
        qputenv("QT_QPA_PLATFORM", "xcb");
        return true;
    case DisplayChoice::NoDisplay:
        break;
    }
    // A Wayland display that is set here means the plugin was not found, since ChooseDisplay would
    // otherwise have returned AsChosen.
    std::fputs(environment.waylandDisplay.isEmpty()
                   ? "ladovik: нужен графический рабочий стол (X11 или Wayland); переменная DISPLAY не задана.\n"
                   : "ladovik: нужен графический рабочий стол (X11 или Wayland); переменная DISPLAY не задана, "
                     "а модуль Wayland для Qt (qt6-wayland) не установлен.\n",
               stderr);
    return false;
}
