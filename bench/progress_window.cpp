// SPDX-License-Identifier: GPL-3.0-or-later
// The progress window on a year of practice: a journal of 100,000 answers over
// 365 days, made in an empty data folder (UserFolders). First the window
// opened, and each period chosen in turn; then one answer of a running
// session, with the window open on "всё время" and with it closed, in turns
// in the same run, at a learner's pace: from the click to the drill window
// drawing the judgement, and to the end (its row committed to the journal, the
// progress window updated and every window drawn again). Prints the medians in
// milliseconds, and the ratios of the two.
#include "app/Application.h"
#include "dialogs/Settings.h"
#include "drill/Gp.h"
#include "memory/Journal.h"
#include "progress/ProgressWindow.h"
#include "startup/Startup.h"
#include "support/DrillDriver.h"
#include "support/FixtureJournal.h"
#include "support/UserFolders.h"
#include "tables/NameTables.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

namespace {

constexpr int AnswersKept = 100000;
constexpr double AnswerTarget = 1.2;
constexpr int ThinkingMs = 150;

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double Largest(const std::vector<double>& values)
{
    return *std::max_element(values.begin(), values.end());
}

ProgressWindow* OpenFromTheMenu()
{
    Form1->JournalItem->trigger();
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* progress = qobject_cast<ProgressWindow*>(window))
            return progress;
    return nullptr;
}

void OpeningAndPeriods(Journal& journal)
{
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
                AnswersKept, Median(opening), Largest(opening), Median(switching), Largest(switching),
                std::max(Median(opening), Median(switching)) < 300 ? "met" : "MISSED");
}

// When the drill window begins to draw again after a click: the judgement
// reaching the screen.
class DrillDrawn : public QObject {
public:
    DrillDrawn() { Form1->installEventFilter(this); }

    void Expect(const QElapsedTimer& clock)
    {
        clock_ = &clock;
        atMs.reset();
    }

    std::optional<double> atMs;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::UpdateRequest && clock_ && !atMs)
            atMs = clock_->nsecsElapsed() / 1e6;
        return false;
    }

private:
    const QElapsedTimer* clock_ = nullptr;
};

struct AnswerTimes {
    double drawnMs = 0;   // the drill window begins to draw the judgement
    double doneMs = 0;   // the row committed and every window drawn again
};

// From the click to the screen: the answer judged, its row committed by the
// journal's writer on its thread, then what follows handled: the progress
// window reads the new row and draws again, each in an event of its own.
AnswerTimes Answer(Journal& journal, DrillDrawn& drill, bool right)
{
    const int rightAnswer = RightAnswerToShownQuestion();
    QPushButton* button = Form1->Keypad()[right ? rightAnswer : (rightAnswer + 1) % PitchClassCount];
    bool written = false;
    const QMetaObject::Connection told
        = QObject::connect(&journal, &Journal::Written, button, [&written] { written = true; });
    QElapsedTimer took;
    drill.Expect(took);
    took.start();
    button->click();
    while (!written)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    for (int round = 0; round < 3; ++round)
        QCoreApplication::processEvents();
    const double doneMs = took.nsecsElapsed() / 1e6;
    QObject::disconnect(told);
    // A learner reads the next question before answering it: whatever the
    // windows do after an answer is over before the next one comes.
    QElapsedTimer thinking;
    thinking.start();
    while (thinking.elapsed() < ThinkingMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, ThinkingMs);
    return {drill.atMs.value_or(doneMs), doneMs};
}

// Blocks of answers with the window open and closed in turns, so that both
// meet the same machine; every fourth answer is a miss, corrected by the next.
void AnswerWithTheWindowOpenAndClosed(Journal& journal)
{
    Form3->CheckBox9->setChecked(true);
    Form1->Button1->click();
    ProgressWindow* window = OpenFromTheMenu();
    window->PeriodBox->setCurrentIndex(int(Period::All));
    DrillDrawn drill;
    std::vector<AnswerTimes> open;
    std::vector<AnswerTimes> closed;
    for (int block = 0; block < 24; ++block) {
        const bool shown = block % 2 == 0;
        window->setVisible(shown);
        for (int round = 0; round < 3; ++round)
            QCoreApplication::processEvents();
        for (int answer = 0; answer < 20; ++answer)
            (shown ? open : closed).push_back(Answer(journal, drill, answer % 4 != 3));
    }
    Form1->Button1->click();
    std::printf("one answer, %d answers in the journal, the progress window open on \"всё время\" and closed, "
                "%zu answers each:\n",
                AnswersKept, open.size());
    // The answer on the screen is what the learner waits for; the progress
    // window's own update follows it and is shown for its cost alone.
    for (const auto& [name, time, judged] : {std::tuple{"to the judgement drawn", &AnswerTimes::drawnMs, true},
                                             std::tuple{"to every window drawn", &AnswerTimes::doneMs, false}}) {
        std::vector<double> withWindow;
        std::vector<double> without;
        for (const AnswerTimes& times : open)
            withWindow.push_back(times.*time);
        for (const AnswerTimes& times : closed)
            without.push_back(times.*time);
        const double ratio = Median(withWindow) / Median(without);
        std::printf("  %-24s open median %6.2f ms (max %6.2f)   closed median %6.2f ms (max %6.2f)   ratio %.3f", name,
                    Median(withWindow), Largest(withWindow), Median(without), Largest(without), ratio);
        if (judged)
            std::printf("   target <= %.2f: %s", AnswerTarget, ratio <= AnswerTarget ? "met" : "MISSED");
        std::printf("\n");
    }
}

}   // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const UserFolders folders;
    if (!WriteFixtureJournal(Journal::FilePath(), AnswersKept, 365)) {
        std::fprintf(stderr, "the journal could not be made\n");
        return 1;
    }
    Journal& journal = StartUp(false);
    Form1->show();
    QCoreApplication::processEvents();
    OpeningAndPeriods(journal);
    AnswerWithTheWindowOpenAndClosed(journal);
    Application::DestroyForms();
    return 0;
}
