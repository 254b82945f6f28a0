// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Startup.h"
#include "app/Application.h"
#include "platform/DisplayPlatform.h"

// Prepares the display platform before the application object exists, then runs the program.
int main(int argc, char* argv[])
{
    if (!PrepareDisplayPlatform(argc, argv))
        return 1;
    ReportingApplication application(argc, argv);
    return RunProgram();
}
