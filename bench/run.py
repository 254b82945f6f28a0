#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Runs the benchmarks and prints their figures as ratios measured in the same run.

Usage: bench/run.py BUILD_DIR [--runs N] [--idle-seconds S] [--sound-runs N] [--baseline BUILD_DIR]

1. start-up: process start to the drill window's first frame, under a headless
   Xvfb, against a reference window of the same size with as many plain widgets;
2. peak memory (RSS) of the same two;
3. one keypad answer through the real handler (Google Benchmark);
4. processor time of a running session left alone (the clock ticking) against
   the reference window ticking a label as often, and that of the audio server
   meanwhile, also while a session with the notes on is left alone (the
   answer's note kept ready);
5. keypad press to the first audible sample of its note, through a private
   PulseAudio server with a null sink whose monitor parec records: the first
   press of a fresh process and the presses after it.
6. key press and MIDI note-on to judged answer (median, min, max; the
   benchmark says how many and how);
7. the recordings of the sound tests: the energy above 6 kHz around cuts and
   how soon a cutting press is heard, and the tonic-to-note gap of 30 phrases
   with a recorder of high latency attached (their own private audio servers);
8. sung answers through a private PulseAudio server whose null sink's monitor
   is the microphone: from the start of each made-up sung note to its answer,
   the pitch-class accuracy over the set, the processor time while listening
   and the resident memory it adds (bench/voice_answers.cpp);
9. the progress window opened on a journal of 100,000 answers over 365 days,
   and a period chosen in it; then one answer of a running session with the
   window open on "всё время" against the same with it closed, in turns: to
   the judgement drawn, and to the journal written and every window drawn.
Program and reference runs are interleaved; each figure is the median of the runs.
With --baseline, the start-up probe of another build (an earlier commit, say)
runs interleaved with the two as well, and so does its answer benchmark with this
one's, so that a change is measured in one run.
The programs run with the private audio server as their server, where pulseaudio
and parec are installed.
"""
import argparse
import json
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../tools"))
from headless_x import start_xvfb  # noqa: E402

RATE = 44100
AUDIBLE = 300            # of 32767: about -40 dBFS, as tst_audio takes it
RECORDER_LATENCY_MS = 10


def start_audio_server(folder):
    """A private PulseAudio daemon with a null sink, reachable on a unix socket."""
    daemon, recorder = shutil.which("pulseaudio"), shutil.which("parec")
    if not daemon or not recorder:
        return None, None
    socket = os.path.join(folder, "socket")
    config = os.path.join(folder, "server.pa")
    with open(config, "w") as out:
        out.write("load-module module-null-sink sink_name=capture rate=%d channels=1\n" % RATE)
        out.write("load-module module-native-protocol-unix socket=%s auth-anonymous=1\n" % socket)
        out.write("set-default-sink capture\n")
    environment = dict(os.environ, XDG_RUNTIME_DIR=folder, HOME=folder)
    server = subprocess.Popen([daemon, "-n", "-F", config, "--daemonize=no", "--exit-idle-time=-1", "--disallow-exit",
                               "--use-pid-file=no", "--log-target=stderr"], env=environment,
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    for _ in range(100):
        if os.path.exists(socket):
            return server, "unix:" + socket
        time.sleep(0.05)
    server.kill()
    return None, None


def process_cpu_seconds(pid):
    with open("/proc/%d/stat" % pid) as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


class Recorder:
    """Records the null sink's monitor. Each block read is noted with the moment
    it arrived and the number of samples received up to its end."""

    def __init__(self, server):
        self.process = subprocess.Popen(["parec", "--server=" + server, "--device=capture.monitor", "--format=s16le",
                                         "--rate=%d" % RATE, "--channels=1", "--latency-msec=%d" % RECORDER_LATENCY_MS,
                                         "--raw"], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        self.data = bytearray()
        self.arrivals = []
        self.reader = threading.Thread(target=self.read, daemon=True)
        self.reader.start()

    def read(self):
        while True:
            block = os.read(self.process.stdout.fileno(), 65536)
            if not block:
                return
            arrived = time.monotonic_ns()
            self.data += block
            self.arrivals.append((arrived, len(self.data) // 2))

    def stop(self):
        self.process.terminate()
        self.process.wait()
        self.reader.join()

    def first_audible(self, press_ns):
        """The first audible sample after a press: how long after the press the
        recorder had it in hand, and how far into the sink's stream it lies from
        the samples the recorder had at the press. The first counts against the
        program everything on the way, the recorder's latency, the pipe and the
        reading thread's wake-up included; nothing is subtracted from either."""
        had = max([samples for arrived, samples in self.arrivals if arrived <= press_ns], default=0)
        samples = memoryview(self.data)[: len(self.data) // 2 * 2].cast("h")
        for i in range(had, len(samples)):
            if abs(samples[i]) > AUDIBLE:
                arrived = next(arrived for arrived, received in self.arrivals if received > i)
                return (arrived - press_ns) / 1e6, (i - had) * 1000 / RATE
        return None


def probe_lines(command, environment, cwd):
    """Runs a probe; each line it prints is read as pairs of a name and a number."""
    output = subprocess.run(command, env=environment, cwd=cwd, capture_output=True, text=True, timeout=300).stdout
    lines = []
    for line in output.splitlines():
        words = line.split()
        if len(words) % 2 == 0:
            try:
                lines.append({key: float(value) for key, value in zip(words[0::2], words[1::2])})
            except ValueError:
                pass
    return lines, output


def measure_presses(probe, environment, cwd, runs, wait_ms, presses, gap_ms):
    first, later, resident, peak = [], [], [], []
    for _ in range(runs):
        recorder = Recorder(environment["PULSE_SERVER"])
        time.sleep(0.5)
        lines, output = probe_lines([probe, "presses", str(wait_ms), str(presses), str(gap_ms)], environment, cwd)
        time.sleep(0.3)
        recorder.stop()
        clicks = [line for line in lines if "press-ns" in line]
        if len(clicks) != presses:
            sys.exit("the probe reported %d presses of %d:\n%s" % (len(clicks), presses, output))
        heard = [recorder.first_audible(int(click["press-ns"])) for click in clicks]
        if None in heard:
            sys.exit("a press was not heard: %s" % heard)
        first.append(heard[0])
        later.extend(heard[1:])
        resident.append(clicks[0]["resident-kb"] / 1024)
        peak.extend(line["peak-rss-kb"] / 1024 for line in lines if "peak-rss-kb" in line)
    return first, later, resident, peak


def run_once(command, environment, cwd):
    launched = time.time_ns()
    lines, output = probe_lines(command, environment, cwd)
    figures = {key: value for line in lines for key, value in line.items()}
    if "first-frame-ns" not in figures:
        sys.exit("no first frame reported by %s:\n%s" % (command[0], output))
    figures["startup-ms"] = (figures["first-frame-ns"] - launched) / 1e6
    return figures


def resident_of(command, environment, cwd):
    lines, output = probe_lines(command, environment, cwd)
    figures = {key: value for line in lines for key, value in line.items()}
    if "resident-kb" not in figures:
        sys.exit("no resident memory reported by %s:\n%s" % (command[0], output))
    return figures["resident-kb"] / 1024


# The recordings' figures are the sound tests' own: each records the program's
# sound through its own private audio server and prints what it found.
RECORDINGS = [
    ("tst_audio", ["cutsFadeOutWithoutAClickOrAGap"], [
        (r"energy above 6 kHz around the cuts: median ([-+\d.]+) dB, most ([-+\d.]+) dB",
         "cuts: energy above 6 kHz against the old note's own, median and most (dB)", lambda median, most: most <= 3,
         "the most <= +3 dB: no click (a click raised it by 18 dB)"),
        (r"a press heard ([\d.]+) ms after its call at the median, ([\d.]+) ms at most",
         "a cutting press heard after its call, the recorder's lag included, median and most (ms)", None, None),
    ]),
    ("tst_phrasetiming", [], [
        (r"(\d+) of (\d+) phrases heard whole: their note ([\d.]+) ms to ([\d.]+) ms after the tonic",
         "phrases at Start, a recorder of 500 ms latency: whole, of all; note after tonic, least and most (ms)",
         lambda whole, count, least, most: whole == count and least >= 680 and most <= 720,
         "all whole, 700 +/- 20 ms"),
    ]),
]


def recordings(build, environment):
    print("recordings through a private audio server (the sound tests' own figures):")
    for test, functions, figures in RECORDINGS:
        binary = os.path.join(build, "tests", test)
        if not os.path.exists(binary):
            print("%s is not built: its figures are missing" % test)
            continue
        test_environment = dict(environment, QT_QPA_PLATFORM="offscreen")
        test_environment.pop("PULSE_SERVER", None)   # each test starts a server of its own
        output = subprocess.run([binary] + functions, env=test_environment, cwd=os.path.dirname(binary),
                                capture_output=True, text=True, timeout=600).stdout
        for pattern, name, met, target in figures:
            found = re.search(pattern, output)
            if not found:
                print("%-28s not reported by %s" % (name, test))
                continue
            values = [float(value) for value in found.groups()]
            line = "%s: %s" % (name, " ".join("%g" % value for value in values))
            if met:
                line += "   target %s: %s" % (target, "met" if met(*values) else "MISSED")
            print(line)


def summary(name, unit, program, reference, target=None):
    line = "%-28s program median %8.3f %s (min %.3f, max %.3f)   reference median %8.3f %s (min %.3f, max %.3f)   ratio %.3f" % (
        name, statistics.median(program), unit, min(program), max(program),
        statistics.median(reference), unit, min(reference), max(reference),
        statistics.median(program) / statistics.median(reference))
    if target is not None:
        line += "   target <= %.2f: %s" % (target, "met" if statistics.median(program) / statistics.median(reference) <= target else "MISSED")
    print(line)


def answer_medians(binary):
    """The median time of one answer in each case of the answer benchmark, in microseconds."""
    output = subprocess.run([binary, "--benchmark_format=json", "--benchmark_min_time=0.1"], check=True,
                            capture_output=True, text=True).stdout
    return {b["label"]: b["real_time"] for b in json.loads(output)["benchmarks"]}


def compare_answers(answer, baseline, runs):
    """The answer benchmark of this build and of the baseline, interleaved, as ratios."""
    program, other = {}, {}
    for _ in range(runs):
        for into, binary in ((program, answer), (other, baseline)):
            for case, time_us in answer_medians(binary).items():
                into.setdefault(case, []).append(time_us)
    print("one keypad answer against the baseline: %d interleaved runs each" % runs)
    for case in sorted(program):
        if case in other:
            summary("  " + case, "us", program[case], other[case])


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--runs", type=int, default=9)
    parser.add_argument("--idle-seconds", type=int, default=30)
    parser.add_argument("--idle-runs", type=int, default=3)
    parser.add_argument("--sound-runs", type=int, default=7)
    parser.add_argument("--baseline", help="a build folder whose start-up probe is measured beside this one's")
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    probe = os.path.join(build, "bench", "ladovik_startup_probe")
    reference = os.path.join(build, "bench", "ladovik_reference_window")
    answer = os.path.join(build, "bench", "ladovik_bench_answer")
    inputs = os.path.join(build, "bench", "ladovik_input_latency")
    run_folder = os.path.join(build, "run")

    server, display = start_xvfb()
    # Empty user folders: no remembered settings or journal of the developer's own.
    user_folders = tempfile.TemporaryDirectory()
    environment = dict(os.environ, DISPLAY=display, QT_QPA_PLATFORM="xcb", LC_ALL="C.UTF-8",
                       XDG_CONFIG_HOME=os.path.join(user_folders.name, "config"),
                       XDG_DATA_HOME=os.path.join(user_folders.name, "data"))
    environment.pop("WAYLAND_DISPLAY", None)
    audio_folder = tempfile.TemporaryDirectory()
    audio, audio_address = start_audio_server(audio_folder.name)
    if audio:
        environment["PULSE_SERVER"] = audio_address
    try:
        widgets = int(run_once([probe], environment, run_folder)["widgets"])
        baseline = os.path.join(os.path.abspath(args.baseline), "bench", "ladovik_startup_probe") if args.baseline else None
        program_runs, reference_runs, baseline_runs = [], [], []
        for _ in range(args.runs):
            program_runs.append(run_once([probe], environment, run_folder))
            reference_runs.append(run_once([reference, str(widgets)], environment, run_folder))
            if baseline:
                baseline_runs.append(run_once([baseline], environment, run_folder))
        print("start-up and memory: %d interleaved runs each, %d widgets, Xvfb %s" % (args.runs, widgets, display))
        summary("start-up to first frame", "ms", [r["startup-ms"] for r in program_runs],
                [r["startup-ms"] for r in reference_runs], 1.10)
        if baseline:
            summary("baseline's start-up", "ms", [r["startup-ms"] for r in baseline_runs],
                    [r["startup-ms"] for r in reference_runs])
            summary("start-up against baseline", "ms", [r["startup-ms"] for r in program_runs],
                    [r["startup-ms"] for r in baseline_runs])
        summary("peak memory (RSS)", "MiB", [r["peak-rss-kb"] / 1024 for r in program_runs],
                [r["peak-rss-kb"] / 1024 for r in reference_runs], 1.25)

        idle_program, idle_reference, idle_notes = [], [], []
        server_program, server_reference, server_notes = [], [], []

        def idle_run(command, into, server_into):
            before = process_cpu_seconds(audio.pid) if audio else 0
            into.append(run_once(command, environment, run_folder)["idle-cpu-percent"])
            if audio:
                server_into.append(100 * (process_cpu_seconds(audio.pid) - before) / args.idle_seconds)

        for _ in range(args.idle_runs):
            idle_run([probe, "idle", str(args.idle_seconds)], idle_program, server_program)
            idle_run([reference, str(widgets), "idle", str(args.idle_seconds)], idle_reference, server_reference)
            if audio:
                idle_run([probe, "idle", str(args.idle_seconds), "notes"], idle_notes, server_notes)
        print("running session left alone: %d runs of %d s each" % (args.idle_runs, args.idle_seconds))
        summary("CPU of a running session", "% of a core", idle_program, idle_reference, 1.5)
        if audio:
            # The program's sound stream, corked, stays connected; the reference has none.
            print("%-28s while the program runs %.4f %% (min %.4f, max %.4f)   while the reference runs %.4f %%" % (
                "CPU of the audio server", statistics.median(server_program), min(server_program), max(server_program),
                statistics.median(server_reference)))
            # With the notes on, the answer's note is kept ready for a while after
            # the start and each answer: the server's sink runs meanwhile.
            print("%-28s while a session with the notes on is left alone %.4f %% (min %.4f, max %.4f); "
                  "the program %.4f %%" % ("", statistics.median(server_notes), min(server_notes), max(server_notes),
                                           statistics.median(idle_notes)))

        if audio:
            wait_ms, presses, gap_ms = 1500, 6, 2000
            first, later, resident, peak = measure_presses(probe, environment, run_folder, args.sound_runs, wait_ms, presses, gap_ms)
            print("keypad press to the first audible sample: %d fresh processes; the first press %d ms after the first "
                  "frame, %d more %d ms apart; PulseAudio null sink, parec --latency-msec=%d, threshold %d" % (
                      args.sound_runs, wait_ms, presses - 1, gap_ms, RECORDER_LATENCY_MS, AUDIBLE))
            print("  in the recorder's hands: from the click to the arrival of the recorded block holding the sample;")
            print("  in the stream: from the samples recorded by the click to the sample, in the sink's own time")
            for name, heard in (("first press", first), ("later presses", later)):
                received = [ms for ms, _ in heard]
                streamed = [ms for _, ms in heard]
                print("%-16s in the recorder's hands median %5.1f ms (min %.1f, max %.1f)   in the stream median %5.1f ms "
                      "(min %.1f, max %.1f)   %d presses   target: every press in the stream <= 10 ms: %s" % (
                          name, statistics.median(received), min(received), max(received), statistics.median(streamed),
                          min(streamed), max(streamed), len(heard), "met" if max(streamed) <= 10 else "MISSED"))
            print("%-28s median %8.2f MiB (min %.2f, max %.2f) at the first press, the sounds prepared;   "
                  "peak at the first frame %.2f MiB in the same runs" % (
                      "resident memory", statistics.median(resident), min(resident), max(resident), statistics.median(peak)))
            reference_resident = [run_once([reference, str(widgets), "resident", str(wait_ms)], environment,
                                           run_folder)["resident-kb"] / 1024 for _ in range(args.sound_runs)]
            print("%-28s program %.2f MiB, reference window %.2f MiB: %.2f MiB more" % (
                "resident %d ms after frame" % wait_ms, statistics.median(resident), statistics.median(reference_resident),
                statistics.median(resident) - statistics.median(reference_resident)))
            usual = os.path.join(build, "bench", "ladovik_usual_sounds_window")
            if os.path.exists(usual):
                usual_resident = [resident_of([usual, "resident", str(wait_ms)], environment, run_folder)
                                  for _ in range(args.sound_runs)]
                above = statistics.median(resident) - statistics.median(usual_resident)
                print("%-28s program %.2f MiB, a bare window with a tray icon and the 12 notes as QSoundEffect %.2f MiB: "
                      "%+.2f MiB   target <= +2 MiB: %s" % (
                          "resident against the usual", statistics.median(resident), statistics.median(usual_resident),
                          above, "met" if above <= 2 else "MISSED"))
            else:
                print("Qt Multimedia is not installed: no window with the usual sound effects to hold memory against")
            recordings(build, environment)
        else:
            print("pulseaudio or parec is not installed: no audio server, no sound figures")

        if os.path.exists(inputs):
            subprocess.run([inputs], env=environment, cwd=run_folder, stderr=subprocess.DEVNULL, timeout=300)
    finally:
        server.terminate()
        server.wait()
        if audio:
            audio.terminate()
            audio.wait()

    voice = os.path.join(build, "bench", "ladovik_bench_voice")
    if os.path.exists(voice):
        sys.stdout.flush()
        subprocess.run([voice], check=True, cwd=os.path.join(build, "bench"), stderr=subprocess.DEVNULL)

    progress = os.path.join(build, "bench", "ladovik_bench_progress")
    if os.path.exists(progress):
        sys.stdout.flush()
        subprocess.run([progress], check=True, cwd=os.path.join(build, "bench"), stderr=subprocess.DEVNULL)

    if os.path.exists(answer):
        print("one keypad answer (Google Benchmark, median of 7 repetitions; target < 50 us):")
        sys.stdout.flush()
        subprocess.run([answer, "--benchmark_repetitions=7", "--benchmark_report_aggregates_only=true",
                        "--benchmark_min_time=0.2"], check=True)
        baseline_answer = os.path.join(os.path.abspath(args.baseline), "bench", "ladovik_bench_answer") if args.baseline else None
        if baseline_answer and os.path.exists(baseline_answer):
            compare_answers(answer, baseline_answer, args.runs)
    else:
        print("Google Benchmark is not installed: the answer benchmark was not built")


if __name__ == "__main__":
    main()
