// SPDX-License-Identifier: GPL-3.0-or-later
// The reference for the program's start-up and idle figures: a window of the
// drill window's size holding as many plain widgets as the program's windows
// hold, shown the same way. With "idle SECONDS" a one-second timer updates a
// label, as the session clock does. With "resident MS" it reports its resident
// memory MS milliseconds after its first frame.
#include "FirstFrame.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QTimer>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    const int widgets = argc > 1 ? QString(argv[1]).toInt() : 1;
    const bool idle = argc > 3 && QString(argv[2]) == "idle";
    const int idleSeconds = idle ? QString(argv[3]).toInt() : 0;
    const bool resident = argc > 3 && QString(argv[2]) == "resident";

    QMainWindow window;
    auto* central = new QWidget;
    central->setFixedSize(793, 218);
    window.setCentralWidget(central);
    auto* clock = new QLabel("00:00", central);
    for (int i = 2; i < widgets; ++i)
        (new QWidget(central))->setGeometry((i * 13) % 780, (i * 7) % 210, 10, 8);

    int seconds = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] { clock->setText(QString::number(++seconds)); });
    FirstFrame probe([&] { return &window; },
                     [&] {
                         ReportFirstFrame(widgets);
                         if (resident) {
                             QTimer::singleShot(QString(argv[3]).toInt(), &window, [&] {
                                 std::printf("resident-kb %ld\n", ResidentKilobytes());
                                 std::fflush(stdout);
                                 window.close();
                             });
                             return;
                         }
                         if (!idle) {
                             window.close();
                             return;
                         }
                         tick.start(1000);
                         ReportIdleCpu(idleSeconds, [&] { window.close(); });
                     });
    window.show();
    return application.exec();
}
