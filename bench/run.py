#!/usr/bin/env python3
"""Runs the benchmarks and prints their figures as ratios measured in the same run.

Usage: bench/run.py BUILD_DIR [--runs N] [--idle-seconds S]

1. start-up: process start to the drill window's first frame, under a headless
   Xvfb, against a reference window of the same size with as many plain widgets;
2. peak memory (RSS) of the same two;
3. one keypad answer through the real handler (Google Benchmark);
4. processor time of a running session left alone (the clock ticking);
5. key press and MIDI note-on to judged answer (median, min, max of 200 each).
Program and reference runs are interleaved; each figure is the median of the runs.
"""
import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time


def start_xvfb():
    read_end, write_end = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x800x24", "-nolisten", "tcp"],
                              pass_fds=(write_end,), stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as pipe:
        display = pipe.readline().strip()
    return server, ":" + display


def run_once(command, environment, cwd):
    launched = time.time_ns()
    output = subprocess.run(command, env=environment, cwd=cwd, capture_output=True, text=True, timeout=300).stdout
    figures = {}
    for line in output.splitlines():
        words = line.split()
        for key, value in zip(words[0::2], words[1::2]):
            figures[key] = float(value)
    if "first-frame-ns" not in figures:
        sys.exit("no first frame reported by %s:\n%s" % (command[0], output))
    figures["startup-ms"] = (figures["first-frame-ns"] - launched) / 1e6
    return figures


def summary(name, unit, program, reference, target=None):
    line = "%-28s program median %8.2f %s (min %.2f, max %.2f)   reference median %8.2f %s (min %.2f, max %.2f)   ratio %.3f" % (
        name, statistics.median(program), unit, min(program), max(program),
        statistics.median(reference), unit, min(reference), max(reference),
        statistics.median(program) / statistics.median(reference))
    if target is not None:
        line += "   target <= %.2f: %s" % (target, "met" if statistics.median(program) / statistics.median(reference) <= target else "MISSED")
    print(line)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--runs", type=int, default=9)
    parser.add_argument("--idle-seconds", type=int, default=30)
    parser.add_argument("--idle-runs", type=int, default=3)
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    probe = os.path.join(build, "bench", "ladovik_startup_probe")
    reference = os.path.join(build, "bench", "ladovik_reference_window")
    answer = os.path.join(build, "bench", "ladovik_bench_answer")
    inputs = os.path.join(build, "bench", "ladovik_input_latency")
    run_folder = os.path.join(build, "run")

    server, display = start_xvfb()
    environment = dict(os.environ, DISPLAY=display, QT_QPA_PLATFORM="xcb", LC_ALL="C.UTF-8")
    environment.pop("WAYLAND_DISPLAY", None)
    try:
        widgets = int(run_once([probe], environment, run_folder)["widgets"])
        program_runs, reference_runs = [], []
        for _ in range(args.runs):
            program_runs.append(run_once([probe], environment, run_folder))
            reference_runs.append(run_once([reference, str(widgets)], environment, run_folder))
        print("start-up and memory: %d interleaved runs each, %d widgets, Xvfb %s" % (args.runs, widgets, display))
        summary("start-up to first frame", "ms", [r["startup-ms"] for r in program_runs],
                [r["startup-ms"] for r in reference_runs], 1.25)
        summary("peak memory (RSS)", "MiB", [r["peak-rss-kb"] / 1024 for r in program_runs],
                [r["peak-rss-kb"] / 1024 for r in reference_runs], 1.25)

        idle_program, idle_reference = [], []
        for _ in range(args.idle_runs):
            idle_program.append(run_once([probe, "idle", str(args.idle_seconds)], environment, run_folder)["idle-cpu-percent"])
            idle_reference.append(run_once([reference, str(widgets), "idle", str(args.idle_seconds)], environment, run_folder)["idle-cpu-percent"])
        print("running session left alone: %d runs of %d s each" % (args.idle_runs, args.idle_seconds))
        print("%-28s program median %.4f %% of one core (min %.4f, max %.4f)   reference %.4f %%   target < 0.5 %%: %s" % (
            "CPU of a running session", statistics.median(idle_program), min(idle_program), max(idle_program),
            statistics.median(idle_reference), "met" if statistics.median(idle_program) < 0.5 else "MISSED"))
        if os.path.exists(inputs):
            print("key press and MIDI note-on to judged answer (%s):" % "200 right answers each, "
                  "the key through the X server by XTest, the note through a private JACK server, dummy card, 256 frames at 48 kHz")
            sys.stdout.flush()
            subprocess.run([inputs], env=environment, cwd=run_folder, stderr=subprocess.DEVNULL, timeout=300)
    finally:
        server.terminate()
        server.wait()

    if os.path.exists(answer):
        print("one keypad answer (Google Benchmark, median of 7 repetitions; target < 50 us):")
        sys.stdout.flush()
        subprocess.run([answer, "--benchmark_repetitions=7", "--benchmark_report_aggregates_only=true",
                        "--benchmark_min_time=0.2"], check=True)
    else:
        print("Google Benchmark is not installed: the answer benchmark was not built")


if __name__ == "__main__":
    main()
