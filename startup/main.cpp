// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Application.h"
#include "platform/DisplayPlatform.h"
#include "startup/Startup.h"

#include <optional>

// Prepares the display platform, builds the application object and runs the program; if the
// preparation fails, it exits with 1 before Qt starts.
int main(int argc, char* argv[])
{
    if (!PrepareDisplayPlatform(argc, argv))
        return 1;
    std::optional<DisplayFailureExit> displayFailure(std::in_place);   // while Qt connects to the display
    ReportingApplication application(argc, argv);
    displayFailure.reset();
    return RunProgram();
}
