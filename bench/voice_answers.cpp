// SPDX-License-Identifier: GPL-3.0-or-later
// Sung answers through a private PulseAudio server whose null sink's monitor is
// the default source, on the real voice module: a set of made-up sung notes
// (a strong second harmonic, vibrato of ±30 cents, breath at -20 dB, detuned
// up to ±15 cents) from 85 Hz to 900 Hz, every pitch class in several octaves.
// Prints, against their targets:
// - from the start of each steady note (its first sample reaching the sink)
//   to the sung answer, median, min and max (target: median ≤ 250 ms);
// - the pitch-class accuracy over the set: notes answered with their own
//   pitch class, with another, or not at all;
// - the processor time of the process while it listens to silence, against
//   the same time with no microphone open (target: ≤ 3 % of one core more);
// - resident memory with the microphone open against before it was (target:
//   ≤ 5 MiB more).
#include "app/RealDesktop.h"
#include "support/PrivatePulseServer.h"
#include "support/SinkFeeder.h"
#include "support/SungSounds.h"
#include "voice/VoiceInput.h"

#include <QApplication>
#include <QFile>
#include <QTest>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <random>
#include <vector>

namespace {

constexpr int Rate = SinkFeeder::Rate;
constexpr double LatencyTarget = 250;
constexpr double ProcessorTarget = 3;
constexpr double MemoryTarget = 5;
constexpr int IdleSeconds = 10;
constexpr int Octaves[] = {2, 3, 4, 5};   // F2 … B5, kept within 85 Hz … 900 Hz

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

double ProcessorSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double ResidentMiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024;
    return 0;
}

// The share of one core the process took over `seconds` of its event loop.
double ProcessorPercent(int seconds)
{
    const double before = ProcessorSeconds();
    QTest::qWait(seconds * 1000);
    return 100 * (ProcessorSeconds() - before) / seconds;
}

}   // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    PrivatePulseServer server({QStringLiteral("set-default-source capture.monitor")});
    if (!server.Failure().isEmpty()) {
        std::printf("sung answers: no audio server (%s)\n", qPrintable(server.Failure()));
        return 0;
    }
    RealDesktop desktop(DefaultSoundModulePath(), DefaultVoiceModulePath());

    QTest::qWait(1000);
    const double idleWithout = ProcessorPercent(IdleSeconds);
    const double residentWithout = ResidentMiB();

    std::unique_ptr<VoiceInput> voice = desktop.ListenToVoice();
    if (!QTest::qWaitFor([&] { return voice->State() == CaptureState::Listening; }, 5000)) {
        std::printf("sung answers: the voice module does not listen (%s)\n",
                    qPrintable(CaptureTrouble(voice->State())));
        return 1;
    }
    voice->SetRules({50, VoiceRange::Any, DefaultGateDb});
    QTest::qWait(1000);
    const double idleWith = ProcessorPercent(IdleSeconds);
    const double residentWith = ResidentMiB();

    std::optional<SinkFeeder> singer(std::in_place, server.Address(), QStringLiteral("capture"));
    if (!singer->Failure().isEmpty()) {
        std::printf("sung answers: %s\n", qPrintable(singer->Failure()));
        return 1;
    }
    std::vector<std::pair<int, double>> sung;   // pitch class, when it was answered
    QObject::connect(voice.get(), &VoiceInput::Sung,
                     [&sung](int pitchClass, double) { sung.emplace_back(pitchClass, SteadyNowMs()); });

    std::mt19937 random(20261218);
    std::uniform_real_distribution<double> detune(-15, 15);
    std::vector<double> latencies;
    int right = 0;
    int wrong = 0;
    int missed = 0;
    int notes = 0;
    for (const int octave : Octaves) {
        for (int pitchClass = 0; pitchClass < 12; ++pitchClass) {
            const int midi = 12 * (octave + 1) + pitchClass;
            SungSounds::Note note;
            note.hz = SungSounds::NoteHz(midi);
            if (note.hz < 85 || note.hz > 900)
                continue;
            note.ms = 700;
            note.detuneCents = detune(random);
            ++notes;
            sung.clear();
            singer->Play(SungSounds::Silence(400, Rate));
            const std::size_t onset = singer->Play(SungSounds::Sung(note, Rate, unsigned(midi)));
            // The answer is timed when the event loop takes it: the loop runs meanwhile.
            if (!QTest::qWaitFor([&singer] { return singer->Drained(); }, 30000)) {
                std::fprintf(stderr, "the audio server took no more of the sung notes\n");
                return 1;
            }
            QTest::qWait(600);
            if (sung.empty()) {
                ++missed;
                std::printf("  %s (%.0f Hz): not answered\n", qPrintable(NoteWithCents(NearestNote(note.hz))), note.hz);
                continue;
            }
            if (sung.front().first == pitchClass) {
                ++right;
                latencies.push_back(sung.front().second - singer->SoundsAtMs(onset));
            } else {
                ++wrong;
                std::printf("  %.0f Hz: answered pitch class %d\n", note.hz, sung.front().first);
            }
            wrong += int(sung.size()) - 1;   // a second answer to one note is a false one
        }
    }
    singer.reset();

    std::printf("sung answers through a private audio server, %d made-up sung notes from 85 Hz to 900 Hz:\n", notes);
    std::printf("  sung note to its answer (the hold of %.0f ms included): median %.0f ms (min %.0f, max %.0f); target "
                "median <= %.0f ms: %s\n",
                SungNoteJudge::HoldMs, Median(latencies),
                latencies.empty() ? 0 : *std::min_element(latencies.begin(), latencies.end()),
                latencies.empty() ? 0 : *std::max_element(latencies.begin(), latencies.end()), LatencyTarget,
                !latencies.empty() && Median(latencies) <= LatencyTarget ? "met" : "MISSED");
    std::printf("  pitch class: %d of %d right (%.1f %%), %d wrong answers, %d notes not answered\n", right, notes,
                100.0 * right / std::max(notes, 1), wrong, missed);
    std::printf("  processor time while listening to silence %.2f %% of one core, with no microphone open %.2f %%: "
                "%.2f %% more; target <= %.0f %%: %s\n",
                idleWith, idleWithout, idleWith - idleWithout, ProcessorTarget,
                idleWith - idleWithout <= ProcessorTarget ? "met" : "MISSED");
    std::printf("  resident memory listening %.2f MiB, before %.2f MiB: %.2f MiB more; target <= %.0f MiB: %s\n",
                residentWith, residentWithout, residentWith - residentWithout, MemoryTarget,
                residentWith - residentWithout <= MemoryTarget ? "met" : "MISSED");
    return 0;
}
