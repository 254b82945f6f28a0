// SPDX-License-Identifier: GPL-3.0-or-later
#include "Startup.h"

#include "app/Application.h"
#include "app/Exception.h"
#include "app/RealDesktop.h"
#include "app/StyleManager.h"
#include "dialogs/About.h"
#include "dialogs/Settings.h"
#include "dialogs/Stat.h"
#include "drill/Gp.h"
#include "memory/Journal.h"
#include "memory/RememberedSettings.h"
#include "progress/ProgressWindow.h"

// Builds the program, runs it and takes it down. RunProgram passes StartUp and the message loop to
// RunEntryRoutine, which turns an exception into an error box and an exit code, so the windows are
// destroyed after a failed start too.
int RunEntryRoutine(const std::function<void()>& steps)
{
    try {
        steps();
        return 0;
    } catch (const Exception& exception) {
        ShowException(exception);
    } catch (...) {
        ShowException(Exception(QString()));
    }
    return 1;
}

void StartUp(bool withStyle)
{
    // A desktop installed beforehand is kept. This comes before the style, whose failure is shown
    // through the current desktop.
    if (!DesktopInstalled())
        InstallDesktop(std::make_unique<RealDesktop>());
    Application::Initialize();
    if (withStyle)
        StyleManager::TrySetStyle(QStringLiteral("Amethyst Kamri"), true);
    Application::CreateForm(Form1);
    Application::CreateForm(Form2);
    Application::CreateForm(Form3);
    Application::CreateForm(Form4);
    (new RememberedSettings(Form3))->RestoreAndFollow();
    auto* journal = new Journal(Form3);
    journal->Follow();
    // The journal is the connection's context, so the connection goes when the journal does and
    // the captured pointer is not used afterwards.
    QObject::connect(Form1->JournalItem, &QAction::triggered, journal,
                     [journal] { RunHandler(Form1->JournalItem, [journal] { OpenProgressWindow(*journal); }); });
}

int RunProgram()
{
    const int exitCode = RunEntryRoutine([] {
        StartUp(true);
        Application::Run();
    });
    Application::DestroyForms();
    return exitCode;
}
