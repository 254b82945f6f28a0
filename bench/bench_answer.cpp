// SPDX-License-Identifier: GPL-3.0-or-later
// One keypad answer through the real handler, right and wrong, in both drills,
// with the learner's journal off and on (written in the data folder that
// XDG_DATA_HOME names: bench/run.py gives it an empty one).
#include "app/Application.h"
#include "dialogs/Settings.h"
#include "drill/Gp.h"
#include "startup/Startup.h"
#include "support/DrillDriver.h"
#include "tables/NameTables.h"

#include <benchmark/benchmark.h>

#include <QApplication>

namespace {

void Answer(benchmark::State& state)
{
    const bool noteMode = state.range(0) != 0;
    const bool right = state.range(1) != 0;
    const bool journal = state.range(2) != 0;
    Form3->CheckBox9->setChecked(journal);
    Form1->RadioGroup2->SetItemIndex(noteMode ? 1 : 0);
    Form1->Button1->click();
    for (auto _ : state) {
        state.PauseTiming();
        const int rightAnswer = RightAnswerToShownQuestion();
        QPushButton* button = Form1->Keypad()[right ? rightAnswer : (rightAnswer + 1) % PitchClassCount];
        state.ResumeTiming();
        button->click();
    }
    Form1->Button1->click();
    Form3->CheckBox9->setChecked(false);
    state.SetLabel(std::string(noteMode ? "note drill, " : "degree drill, ") + (right ? "right" : "wrong")
                   + (journal ? ", journal on" : ""));
}

}   // namespace

BENCHMARK(Answer)->ArgsProduct({{1, 0}, {1, 0}, {0, 1}})->Unit(benchmark::kMicrosecond);

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    StartUp(false);
    Form1->show();
    QCoreApplication::processEvents();

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Application::DestroyForms();
    return 0;
}
