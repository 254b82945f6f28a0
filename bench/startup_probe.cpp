// SPDX-License-Identifier: GPL-3.0-or-later
// The program itself, started as main() starts it, reporting its first frame.
// With "idle SECONDS" it then starts a session, leaves it alone and reports the
// processor time the running session took; "idle SECONDS notes" turns the
// notes on first, as the presses do. With "presses WAIT_MS COUNT GAP_MS"
// it turns the notes on and starts a session, as a user would, and answers
// COUNT times on the keypad, the first WAIT_MS after the first frame, then
// every GAP_MS, printing the moment of each click for bench/run.py, which
// records the audio server.
#include "FirstFrame.h"

#include "app/Application.h"
#include "dialogs/About.h"
#include "dialogs/Settings.h"
#include "dialogs/Stat.h"
#include "drill/Gp.h"
#include "platform/DisplayPlatform.h"
#include "startup/Startup.h"

#include <QTimer>


namespace {

int WidgetCount()
{
    int count = 0;
    for (QWidget* window : std::initializer_list<QWidget*>{Form1, Form2, Form3, Form4})
        count += 1 + int(window->findChildren<QWidget*>().size());
    return count;
}

// Each press on a different button than the one before, so that no note is
// played twice running. The session is started at once, as the user clicks
// "Start" and then listens to the first question.
void Press(int waitMs, int count, int gapMs)
{
    Form3->CheckBox6->setChecked(true);
    Form1->Button1->click();
    for (int k = 0; k < count; ++k) {
        QTimer::singleShot(waitMs + k * gapMs, Form1, [k] {
            QPushButton* button = Form1->Keypad().at((9 + 5 * k) % 12);
            const long resident = ResidentKilobytes();
            const long long clicked = MonotonicNanoseconds();
            button->click();
            std::printf("press-ns %lld resident-kb %ld\n", clicked, resident);
            std::fflush(stdout);
        });
    }
    QTimer::singleShot(waitMs + count * gapMs, Form1, [] { Form1->close(); });
}

}   // namespace

int main(int argc, char* argv[])
{
    if (!PrepareDisplayPlatform(argc, argv))
        return 1;
    ReportingApplication application(argc, argv);
    const bool idle = argc > 2 && QString(argv[1]) == "idle";
    const int idleSeconds = idle ? QString(argv[2]).toInt() : 0;
    const bool idleWithNotes = idle && argc > 3 && QString(argv[3]) == "notes";
    const bool presses = argc > 4 && QString(argv[1]) == "presses";

    FirstFrame probe([] { return Form1; },
                     [&] {
                         ReportFirstFrame(WidgetCount());
                         if (presses) {
                             Press(QString(argv[2]).toInt(), QString(argv[3]).toInt(), QString(argv[4]).toInt());
                             return;
                         }
                         if (!idle) {
                             Form1->close();
                             return;
                         }
                         if (idleWithNotes)
                             Form3->CheckBox6->setChecked(true);
                         Form1->Button1->click();
                         ReportIdleCpu(idleSeconds, [] { Form1->close(); });
                     });
    return RunProgram();
}
