// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// The windows are placed, raised and activated by the program, which a Wayland
// client may not do; so where an X display exists the program runs as an X
// client (XWayland on a Wayland desktop), unless the user has chosen a platform.
enum class DisplayChoice {
    AsChosen,   // the user's platform, or Qt's own pick
    X11,
    NoDisplay,   // nothing to show the windows on
};

// What the choice depends on; an empty variable counts as unset.
struct DisplayEnvironment {
    QString platform;   // QT_QPA_PLATFORM
    QString display;   // DISPLAY
    QString waylandDisplay;   // WAYLAND_DISPLAY
    bool hasWaylandPlugin = false;
};

// The arguments are the program's command line after its name, which may choose
// the platform as Qt reads it ("-platform NAME" or "--platform NAME").
DisplayChoice ChooseDisplay(const DisplayEnvironment& environment, const QStringList& arguments);

// Runs before the application object exists: makes X11 the platform when that is
// the choice, or prints one line on stderr and returns false when there is no
// display (Qt would abort with its own message).
bool PrepareDisplayPlatform(int argc, char** argv);

// Qt ends a program whose display does not answer (a DISPLAY with no X server
// behind it, a platform that cannot start) with an abort and the advice to
// reinstall it. While the object lives, that ending is one line on stderr and
// exit code 1; Qt's own lines about the platform are left out.
class DisplayFailureExit {
public:
    DisplayFailureExit();
    ~DisplayFailureExit();
    DisplayFailureExit(const DisplayFailureExit&) = delete;
    DisplayFailureExit& operator=(const DisplayFailureExit&) = delete;
};
