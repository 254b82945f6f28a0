// SPDX-License-Identifier: GPL-3.0-or-later
// The progress window on a year of practice: a journal of 100,000 answers over
// 365 days, made in an empty data folder; the window opened, and each period
// chosen in turn. Prints the median of several runs of each, in milliseconds.
#include "app/Application.h"
#include "drill/Gp.h"
#include "memory/Journal.h"
#include "progress/ProgressWindow.h"
#include "startup/Startup.h"
#include "support/FixtureJournal.h"
#include "support/UserFolders.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}   // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const UserFolders folders;
    const int answers = 100000;
    if (!WriteFixtureJournal(Journal::FilePath(), answers, 365)) {
        std::fprintf(stderr, "the journal could not be made\n");
        return 1;
    }
    StartUp(false);
    Journal journal;
    std::vector<double> opening;
    std::vector<double> switching;
    for (int run = 0; run < 7; ++run) {
        QElapsedTimer took;
        took.start();
        ProgressWindow window(journal, DefaultChartModulePath());
        window.PeriodBox->setCurrentIndex(int(Period::All));
        window.show();
        QCoreApplication::processEvents();
        opening.push_back(took.nsecsElapsed() / 1e6);
        for (Period period : {Period::Month, Period::Week, Period::Today, Period::All}) {
            took.restart();
            window.PeriodBox->setCurrentIndex(int(period));
            QCoreApplication::processEvents();
            switching.push_back(took.nsecsElapsed() / 1e6);
        }
    }
    std::printf("progress window on %d answers over 365 days: opening median %.1f ms (max %.1f), "
                "a period chosen median %.1f ms (max %.1f)   target < 300 ms: %s\n",
                answers, Median(opening), *std::max_element(opening.begin(), opening.end()), Median(switching),
                *std::max_element(switching.begin(), switching.end()),
                std::max(Median(opening), Median(switching)) < 300 ? "met" : "MISSED");
    Application::DestroyForms();
    return 0;
}
