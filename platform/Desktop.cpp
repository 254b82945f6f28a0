// SPDX-License-Identifier: GPL-3.0-or-later
#include "Desktop.h"

#include <QtGlobal>

namespace {

std::unique_ptr<Desktop>& Installed()
{
    static std::unique_ptr<Desktop> desktop;
    return desktop;
}

}   // namespace

Desktop& CurrentDesktop()
{
    // There is no default here, unlike the clock: qFatal ends the program, so the dereference
    // below never meets null.
    auto& desktop = Installed();
    if (!desktop)
        qFatal("No desktop is installed: the start-up installs the real one, a test its fake");
    return *desktop;
}

bool DesktopInstalled()
{
    return Installed() != nullptr;
}

std::unique_ptr<Desktop> InstallDesktop(std::unique_ptr<Desktop> desktop)
{
    // The caller now owns the former desktop; references to it last only as long as that pointer.
    std::swap(Installed(), desktop);
    return desktop;
}
