// SPDX-License-Identifier: GPL-3.0-or-later
// How long a key press and a MIDI note-on take to become a judged answer in
// the running program: the key through the X server (XTest), the note through
// a private JACK server. Prints one line per input with the median, minimum and
// maximum in milliseconds; an input that cannot be set up here is said so.
#include "app/Application.h"
#include "drill/Gp.h"
#include "platform/DisplayPlatform.h"
#include "startup/Startup.h"
#include "support/DrillDriver.h"
#include "support/PrivateJackServer.h"

#include <QElapsedTimer>
#include <QWindow>

#include "XTestKeys.h"

#include <RtMidi.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <optional>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int Events = 200;
const char* const PianoRow = "AWSEDFTGYHUJ";

// Runs the event loop until the condition holds; false when it did not in time.
bool WaitFor(const std::function<bool()>& condition, int timeoutMs)
{
    QElapsedTimer waited;
    waited.start();
    while (!condition()) {
        if (waited.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// The moment the last keypad click had been judged: the drill's own handler is
// bound first, so this runs after it.
std::optional<Clock::time_point> judgedAt;

void WatchJudgements()
{
    for (QPushButton* button : Form1->Keypad())
        QObject::connect(button, &QPushButton::clicked, [] { judgedAt = Clock::now(); });
}

void Report(const char* name, std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    std::printf("%s median %.3f min %.3f max %.3f n %zu\n", name, ms[ms.size() / 2], ms.front(), ms.back(), ms.size());
    std::fflush(stdout);
}

// Each answer starts with a send and ends when it is judged.
std::vector<double> Measure(const std::function<void(int answer)>& send)
{
    std::vector<double> ms;
    for (int i = 0; i < Events; ++i) {
        judgedAt.reset();
        const auto sent = Clock::now();
        send(RightAnswerToShownQuestion());
        if (!WaitFor([] { return judgedAt.has_value(); }, 2000))
            return {};
        ms.push_back(std::chrono::duration<double, std::milli>(*judgedAt - sent).count());
        WaitFor([] { return false; }, 5);   // a moment between answers, as between a player's presses
    }
    return ms;
}

void MeasureKeys()
{
    XTestKeys keys;
    if (!keys.Available()) {
        std::printf("key-to-judged skipped: no X display with the XTest extension\n");
        return;
    }
    const QPoint centre = Form1->mapToGlobal(Form1->rect().center());
    keys.MovePointerTo(centre.x(), centre.y());
    WaitFor([] { return false; }, 200);
    const auto ms = Measure([&keys](int answer) { keys.PressAndRelease(PianoRow[answer]); });
    if (ms.empty())
        std::printf("key-to-judged skipped: the key did not reach the drill window\n");
    else
        Report("key-to-judged-ms", ms);
}

void SendNote(RtMidiOut& keyboard, int answer)
{
    std::vector<unsigned char> noteOn{0x90, static_cast<unsigned char>(60 + answer), 100};
    keyboard.sendMessage(&noteOn);
}

void MeasureMidi()
{
    RtMidiOut keyboard(RtMidi::UNIX_JACK, "bench-keyboard");
    keyboard.openVirtualPort("keys");
    // The program connects once the server has told it of the port.
    const bool connected = WaitFor(
        [&] {
            judgedAt.reset();
            SendNote(keyboard, RightAnswerToShownQuestion());
            return WaitFor([] { return judgedAt.has_value(); }, 200);
        },
        10000);
    if (!connected) {
        std::printf("midi-to-judged skipped: the program did not connect to the keyboard\n");
        return;
    }
    const auto ms = Measure([&](int answer) { SendNote(keyboard, answer); });
    if (ms.empty())
        std::printf("midi-to-judged skipped: a note was lost\n");
    else
        Report("midi-to-judged-ms", ms);
}

}   // namespace

int main(int argc, char* argv[])
{
    if (!PrepareDisplayPlatform(argc, argv))
        return 1;

    // Up before the program looks for a MIDI system, so that it listens on
    // JACK from the first note on.
    const PrivateJackServer jack(QStringLiteral("ladovik-bench-"));

    ReportingApplication application(argc, argv);
    StartUp(true);
    Form1->show();
    WaitFor([] { return Form1->windowHandle() && Form1->windowHandle()->isExposed(); }, 5000);
    Form1->activateWindow();
    if (WaitFor([] { return Form1->isActiveWindow(); }, 5000)) {
        std::printf("key press and MIDI note-on to judged answer: %d right answers each, the key through the X "
                    "server by XTest, the note through a private JACK server (%s)\n",
                    Events, qPrintable(PrivateJackServer::Setting()));
        WatchJudgements();
        Form1->Button1->click();
        Form1->Button1->setFocus();   // as after a click on Start: the tonic box would take the letters
        MeasureKeys();
        if (jack.Failure().isEmpty())
            MeasureMidi();
        else
            std::printf("midi-to-judged skipped: %s\n", qPrintable(jack.Failure()));
        Form1->Button1->click();
    } else {
        std::printf("input latency skipped: the drill window never became active\n");
    }
    Application::DestroyForms();
    return 0;
}
