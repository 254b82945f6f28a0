// SPDX-License-Identifier: GPL-3.0-or-later
// A learner in another process, for the journal's tests: starts the program
// with the journal on, answers ANSWERS questions and says so on standard output
// once each judgement is on the screen ("judged N", a frame after the answer),
// then waits until it is killed. The user folders come
// from the environment.
// Usage: journal_child ANSWERS
#include "dialogs/Settings.h"
#include "drill/Gp.h"
#include "support/DrillDriver.h"
#include "support/ProgramFixture.h"

#include <QApplication>
#include <QTest>

#include <cstdio>

// The judgement reaches the screen with the next frame.
constexpr int FrameMs = 17;

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const int answers = argc > 1 ? QString(argv[1]).toInt() : 10;
    ProgramFixture program;
    Form1->show();
    Form3->CheckBox9->setChecked(true);
    PoseOverC(true, 0);
    for (int k = 1; k <= answers; ++k) {
        const int question = Form1->Question;
        program.clock().Advance(250);
        Press(k % 3 == 0 ? (question + 1) % 12 : question);   // every third answer wrong
        QTest::qWait(FrameMs);
        std::printf("judged %d\n", k);
        std::fflush(stdout);
    }
    return application.exec();
}
