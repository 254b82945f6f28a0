// SPDX-License-Identifier: GPL-3.0-or-later
#include "Desktop.h"

#include "RealDesktop.h"

namespace {

std::unique_ptr<Desktop>& Installed()
{
    static std::unique_ptr<Desktop> desktop;
    return desktop;
}

}   // namespace

Desktop& CurrentDesktop()
{
    auto& desktop = Installed();
    if (!desktop)
        desktop = std::make_unique<RealDesktop>();
    return *desktop;
}

std::unique_ptr<Desktop> InstallDesktop(std::unique_ptr<Desktop> desktop)
{
    std::swap(Installed(), desktop);
    return desktop;
}
