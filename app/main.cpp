#include "app/Startup.h"
#include "platform/Application.h"

int main(int argc, char* argv[])
{
    ReportingApplication application(argc, argv);
    return RunProgram();
}
