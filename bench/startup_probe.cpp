// The program itself, started as main() starts it, reporting its first frame.
// With "idle SECONDS" it then starts a session, leaves it alone and reports the
// processor time the running session took.
#include "FirstFrame.h"

#include "app/Startup.h"
#include "dialogs/About.h"
#include "dialogs/Settings.h"
#include "dialogs/Stat.h"
#include "drill/Gp.h"
#include "platform/Application.h"
#include "platform/DisplayPlatform.h"

#include <QTimer>


namespace {

int WidgetCount()
{
    int count = 0;
    for (QWidget* window : std::initializer_list<QWidget*>{Form1, Form2, Form3, Form4})
        count += 1 + int(window->findChildren<QWidget*>().size());
    return count;
}

} // namespace

int main(int argc, char* argv[])
{
    if (!PrepareDisplayPlatform(argc, argv))
        return 1;
    ReportingApplication application(argc, argv);
    const bool idle = argc > 2 && QString(argv[1]) == "idle";
    const int idleSeconds = idle ? QString(argv[2]).toInt() : 0;

    FirstFrame probe([] { return Form1; }, [&] {
        ReportFirstFrame(WidgetCount());
        if (!idle) {
            Form1->close();
            return;
        }
        Form1->Button1->click();
        const double before = CpuSeconds();
        QTimer::singleShot(idleSeconds * 1000, [before, idleSeconds] {
            std::printf("idle-cpu-percent %.4f\n", 100.0 * (CpuSeconds() - before) / idleSeconds);
            Form1->close();
        });
    });
    return RunProgram();
}
