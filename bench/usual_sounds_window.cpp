// SPDX-License-Identifier: GPL-3.0-or-later
// What the program's memory is held against: a bare window of the drill
// window's size with a notification-area icon and the keypad's twelve notes
// loaded as sound effects the usual Qt way. "resident MS" reports its resident
// memory MS milliseconds after its first frame, as the program's probe does.
#include "FirstFrame.h"

#include <QApplication>
#include <QDir>
#include <QMainWindow>
#include <QSoundEffect>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QUrl>

#include <memory>
#include <vector>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    if (argc < 3 || QString(argv[1]) != "resident") {
        std::fprintf(stderr, "usage: %s resident MS  (run beside a Sounds folder)\n", argv[0]);
        return 2;
    }
    const int afterMs = QString(argv[2]).toInt();

    QMainWindow window;
    auto* central = new QWidget;
    central->setFixedSize(793, 218);
    window.setCentralWidget(central);
    QSystemTrayIcon tray(application.style()->standardIcon(QStyle::SP_MediaPlay));
    tray.show();
    std::vector<std::unique_ptr<QSoundEffect>> notes;
    for (const QFileInfo& file : QDir("Sounds").entryInfoList({"*.wav"}, QDir::Files, QDir::Name)) {
        notes.push_back(std::make_unique<QSoundEffect>());
        notes.back()->setSource(QUrl::fromLocalFile(file.absoluteFilePath()));
    }
    if (notes.size() != 12) {
        std::fprintf(stderr, "found %zu notes in Sounds, not the keypad's 12\n", notes.size());
        return 1;
    }

    FirstFrame probe([&] { return &window; },
                     [&] {
                         QTimer::singleShot(afterMs, &window, [&] {
                             std::printf("resident-kb %ld\n", ResidentKilobytes());
                             std::fflush(stdout);
                             window.close();
                         });
                     });
    window.show();
    return application.exec();
}
