// SPDX-License-Identifier: GPL-3.0-or-later
#include "Startup.h"

#include "app/Application.h"
#include "app/Exception.h"
#include "app/RealDesktop.h"
#include "app/StyleManager.h"
#include "dialogs/About.h"
#include "dialogs/MicrophoneCheck.h"
#include "dialogs/Settings.h"
#include "dialogs/Stat.h"
#include "drill/Gp.h"
#include "memory/Journal.h"
#include "memory/RememberedSettings.h"
#include "progress/ProgressWindow.h"
#include "startup/ProgramOptions.h"

#include <QPointer>

// Builds the program out of its windows, settings and journal, and runs it. RunProgram calls
// StartUp inside RunEntryRoutine, so an exception from any start-up step or from the message loop
// ends as an error box and exit code 1. StartUp creates the forms, connects them, restores the
// options and only then starts the journal; each step uses what the earlier ones made. The parts
// are tied together by Qt signals connected here, and the global form pointers are the state they
// share.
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

namespace {

// "Проверить микрофон…": the window is made when first asked for, over the
// settings dialog; the gate it measures is the dialog's.
void CheckMicrophone()
{
    // Kept between calls. The QPointer turns null when the window is destroyed, so the next
    // request makes a new one instead of using a dead pointer.
    static QPointer<MicrophoneCheck> window;
    if (!window) {
        window = new MicrophoneCheck([] { return Form3->SingingRules(); }, Form3);
        // Connected only when the window is made; done on each call, one measurement would set the
        // gate several times.
        QObject::connect(window, &MicrophoneCheck::GateMeasured, Form3, &TForm3::SetVoiceGate);
    }
    ShowModal(*window);
}

// What one window asks of another goes through here, so that no window knows
// the others: the menu opens the dialogs, the stop routine fills the
// statistics, the settings dialog's changes reach the drill window.
void ConnectWindows()
{
    Form1->ReadOptionsFrom(*Form3);
    QObject::connect(Form1, &TForm1::SettingsRequested, Form3, [] { ShowModal(*Form3); });
    QObject::connect(Form1, &TForm1::AboutRequested, Form2, [] { ShowModal(*Form2); });
    // The figures are written at every emission, but the dialog opens only when `show` is set.
    QObject::connect(Form1, &TForm1::SessionStatistics, Form4,
                     [](const QString& clockText, const SessionFigures& figures, bool show) {
                         Form4->WriteFigures(clockText, figures);
                         if (show)
                             ShowModal(*Form4);
                     });
    QObject::connect(Form3, &TForm3::TonicNotationChanged, Form1, &TForm1::TonicNotationChanged);
    QObject::connect(Form3, &TForm3::ByEarOnlyChanged, Form1, &TForm1::ShowAskedItem);
    QObject::connect(Form3, &TForm3::SingingChanged, Form1, &TForm1::SingingChanged);
    QObject::connect(Form3, &TForm3::MicrophoneCheckRequested, Form3, [] { CheckMicrophone(); });
}

// The remembered options are restored before anything follows their changes.
void RememberSettings(const std::vector<Option>& options)
{
    auto* settings = new RememberedSettings(
        options, [] { return Form3->KeepsJournal(); }, [] { Form3->CheckBox9->setChecked(true); }, Form3);
    // Save is connected to OptionChanged only below, so the changes that restoring makes are not
    // saved back while it is still under way.
    settings->Restore();
    QObject::connect(Form3, &TForm3::JournalSwitched, settings, &RememberedSettings::KeepingSwitched);
    QObject::connect(Form3, &TForm3::OptionChanged, settings, &RememberedSettings::Save);
    QObject::connect(Form1, &TForm1::OptionChanged, settings, &RememberedSettings::Save);
}

// The progress window is made when it is first asked for; the settings it
// changes and whether its place is kept are the settings dialog's.
void OpenProgressWindow(Journal& journal)
{
    static QPointer<ProgressWindow> window;
    if (!window) {
        // The window's question about the journal tests Form3 first and answers no when that
        // pointer is null.
        window = new ProgressWindow(
            journal, DefaultChartModulePath(), [] { return Form3 && Form3->KeepsJournal(); }, Form1);
        QObject::connect(window, &ProgressWindow::PracticeRequested, Form3, &TForm3::PractiseDegrees);
    }
    window->Open();
}

// Makes the journal, connects it to both windows and returns it for RunProgram to finish. The last
// entry in its setup is the address of the review queue inside Form1's session, so Form1 must
// exist as long as the journal uses it.
Journal& KeepJournal(const std::vector<Option>& options)
{
    auto* journal = new Journal({[] { return Form3->KeepsJournal(); }, [] { return Form3->RepeatsMistakes(); }, options,
                                 &Form1->Session.Review},
                                Form3);
    // Qt calls directly connected slots in the order of connection. A switch of the journal
    // therefore reaches RememberedSettings first, connected earlier in RememberSettings, then
    // OptionSwitched, and the review queue comes last.
    QObject::connect(Form3, &TForm3::JournalSwitched, journal, &Journal::OptionSwitched);
    QObject::connect(Form3, &TForm3::JournalSwitched, journal, &Journal::RestoreReviewQueue);
    QObject::connect(Form3, &TForm3::RepeatsMistakesSwitched, journal, &Journal::RestoreReviewQueue);
    QObject::connect(Form1, &TForm1::SessionStarted, journal, &Journal::SessionStarted);
    QObject::connect(Form1, &TForm1::AnswerJudged, journal, &Journal::AnswerJudged);
    QObject::connect(Form1, &TForm1::SessionEnded, journal, &Journal::SessionEnded);
    QObject::connect(journal, &Journal::TroubleChanged, Form1, &TForm1::ShowJournalTrouble);
    // Called once by hand: the options were restored before these connections were made, so no
    // signal from that time reached the journal.
    journal->RestoreReviewQueue();
    // The pointer is captured by value, as this function has returned long before the menu item is
    // used.
    QObject::connect(Form1->JournalItem, &QAction::triggered, journal,
                     [journal] { RunHandler(Form1->JournalItem, [journal] { OpenProgressWindow(*journal); }); });
    return *journal;
}

}   // namespace

Journal& StartUp(bool withStyle)
{
    // A desktop installed by the caller beforehand is kept.
    if (!DesktopInstalled())
        InstallDesktop(std::make_unique<RealDesktop>());
    Application::Initialize();
    if (withStyle)
        StyleManager::TrySetStyle(QStringLiteral("Amethyst Kamri"), true);
    Application::CreateForm(Form1);
    Application::CreateForm(Form2);
    Application::CreateForm(Form3);
    Application::CreateForm(Form4);
    // Needs all four forms, and comes before the options are restored, so a restored option can
    // already act on another window.
    ConnectWindows();
    const std::vector<Option> options = ProgramOptions();
    RememberSettings(options);
    return KeepJournal(options);
}

int RunProgram()
{
    const int exitCode = RunEntryRoutine([] {
        Journal& journal = StartUp(true);
        Application::Run();
        journal.Finish();
    });
    // Outside the guarded block, so the windows are destroyed after a failure too. On the normal
    // way out the journal has finished by then, while the forms its callbacks read still existed.
    Application::DestroyForms();
    return exitCode;
}
