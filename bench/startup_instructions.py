#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Counts the instructions from process start to the first frame, under callgrind.

Usage: bench/startup_instructions.py BUILD_DIR [--baseline BUILD_DIR] [--top N] [--keep FOLDER]

The start-up probe and the reference window run under valgrind's callgrind on a
headless Xvfb, as bench/run.py starts them; the count stops where the first
frame is reported (the probes' getrusage call). Instructions, unlike times, do
not change with the machine's load, so a change to start-up is measured in one
run of each. Prints the totals, then the largest differences between the
program and the reference: by function, inclusive, and by library, self.
With --baseline, another build's probe is counted too, and the largest
differences from it. --keep keeps the callgrind files for callgrind_annotate.
"""
import argparse
import collections
import glob
import os
import re
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../tools"))
from headless_x import start_xvfb  # noqa: E402

COST_LINE = re.compile(r"\s*([\d,]+) \([^)]*\)\s+(.*)$")


def count(command, environment, cwd, out):
    """Runs `command` under callgrind; returns the file of its start to the first frame."""
    pattern = os.path.join(out, "callgrind.%p")
    subprocess.run(["valgrind", "--tool=callgrind", "--dump-before=getrusage", "--callgrind-out-file=" + pattern]
                   + command, env=environment, cwd=cwd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                   timeout=600)
    parts = glob.glob(os.path.join(out, "callgrind.*.1"))
    if not parts:
        sys.exit("no first frame counted for %s" % command[0])
    return parts[0]


def inclusive_costs(path):
    """Inclusive cost by function as callgrind_annotate gives it; the inner calls
    of a recursion, which it counts again, are left out."""
    output = subprocess.run(["callgrind_annotate", "--inclusive=yes", "--threshold=100", "--auto=no", path],
                            capture_output=True, text=True).stdout
    result = collections.Counter()
    for line in output.splitlines():
        match = COST_LINE.match(line)
        if not match or "PROGRAM TOTALS" in line:
            continue
        cost, rest = int(match.group(1).replace(",", "")), re.sub(r" \[[^]]*\]$", "", match.group(2))
        function = rest.split(":", 1)[1] if ":" in rest else rest
        if re.search(r"'\d+$", function):
            continue
        result[function] = max(result[function], cost)
    return result


def library_costs(path):
    """Self cost by library, read from the callgrind file itself."""
    names, library, calling, result = {}, "?", False, collections.Counter()
    with open(path) as data:
        for line in data:
            if line[:1].isdigit() or line[:1] in "+-*":
                fields = line.split()
                if len(fields) > 1 and not calling:
                    result[library] += int(fields[1])
                calling = False
                continue
            calling = line.startswith("calls=")
            for key in ("ob=", "cob="):
                if line.startswith(key):
                    match = re.match(r"\((\d+)\)(?: (.*))?", line[len(key):].strip())
                    name = line[len(key):].strip()
                    if match:
                        if match.group(2):
                            names[match.group(1)] = match.group(2)
                        name = names.get(match.group(1), "?")
                    if key == "ob=":
                        library = name
    return collections.Counter({("(executable)" if os.path.basename(name).startswith("ladovik_")
                                 else os.path.basename(name)): cost for name, cost in result.items()})


def total(path):
    with open(path) as data:
        for line in data:
            if line.startswith("totals:") or line.startswith("summary:"):
                return int(line.split()[1])
    return 0


def differences(name, path, other_name, other_path, top):
    for title, table in (("by function, inclusive", inclusive_costs), ("by library, self", library_costs)):
        mine, theirs = table(path), table(other_path)
        print("\nlargest differences %s: %s - %s" % (title, name, other_name))
        for key in sorted(set(mine) | set(theirs), key=lambda key: -abs(mine[key] - theirs[key]))[:top]:
            print("%+13d %13d %13d  %s" % (mine[key] - theirs[key], mine[key], theirs[key], key[:110]))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--baseline", help="a build folder whose start-up probe is counted beside this one's")
    parser.add_argument("--top", type=int, default=25)
    parser.add_argument("--keep", help="a folder to keep the callgrind files in")
    args = parser.parse_args()
    if not shutil.which("valgrind") or not shutil.which("callgrind_annotate"):
        sys.exit("valgrind is not installed (bash tools/setup.sh bench)")
    build = os.path.abspath(args.build)
    run_folder = os.path.join(build, "run")
    probe = os.path.join(build, "bench", "ladovik_startup_probe")
    reference = os.path.join(build, "bench", "ladovik_reference_window")

    server, display = start_xvfb()
    user_folders = tempfile.TemporaryDirectory()
    work = tempfile.TemporaryDirectory()
    environment = dict(os.environ, DISPLAY=display, QT_QPA_PLATFORM="xcb", LC_ALL="C.UTF-8",
                       XDG_CONFIG_HOME=os.path.join(user_folders.name, "config"),
                       XDG_DATA_HOME=os.path.join(user_folders.name, "data"))
    environment.pop("WAYLAND_DISPLAY", None)
    try:
        output = subprocess.run([probe], env=environment, cwd=run_folder, capture_output=True, text=True,
                                timeout=300).stdout.split()
        widgets = output[output.index("widgets") + 1]
        runs = [("program", [probe]), ("reference", [reference, widgets])]
        if args.baseline:
            runs.append(("baseline", [os.path.join(os.path.abspath(args.baseline), "bench", "ladovik_startup_probe")]))
        files = {}
        for name, command in runs:
            out = os.path.join(work.name, name)
            os.makedirs(out)
            files[name] = count(command, environment, run_folder, out)
        print("instructions from process start to the first frame (callgrind):")
        for name, _ in runs:
            print("  %-10s %13d" % (name, total(files[name])))
        print("  program / reference %.3f" % (total(files["program"]) / total(files["reference"])))
        if args.baseline:
            print("  program / baseline  %.3f" % (total(files["program"]) / total(files["baseline"])))
        differences("program", files["program"], "reference", files["reference"], args.top)
        if args.baseline:
            differences("program", files["program"], "baseline", files["baseline"], args.top)
        if args.keep:
            os.makedirs(args.keep, exist_ok=True)
            for name, path in files.items():
                shutil.copy(path, os.path.join(args.keep, "%s.callgrind" % name))
    finally:
        server.kill()
        server.wait()


if __name__ == "__main__":
    main()
