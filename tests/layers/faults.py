#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The layer check on small trees: each include that runs up a layer or joins
two windows is reported, and a clean tree passes.
Usage: faults.py CHECK_LAYERS_SCRIPT"""
import pathlib
import subprocess
import sys
import tempfile

# (file, the line it holds, whether the check must fail)
CASES = [
    ("drill/DrillSession.cpp", '#include "platform/Clock.h"', True),   # the session needs no desktop
    ("drill/DrillRules.cpp", '#include "widgets/Label.h"', True),
    ("memory/Journal.cpp", '#include "drill/Gp.h"', True),
    ("progress/ProgressWindow.cpp", '#include "dialogs/Settings.h"', True),
    ("dialogs/Settings.cpp", '#include "drill/Gp.h"', True),
    ("drill/Gp.cpp", '#include "dialogs/Stat.h"', True),   # a higher layer, but another window
    ("dialogs/Settings.cpp", '#include "dialogs/Stat.h"', True),
    ("app/Application.cpp", '#include "memory/Options.h"', True),
    ("drill/Gp.cpp", '#include "drill/DrillSession.h"', False),
    ("drill/AnswerInputs.cpp", '#include "drill/Gp.h"', False),   # a part of the drill window
    ("startup/Startup.cpp", '#include "drill/Gp.h"\n#include "dialogs/Settings.h"', False),
    ("memory/Journal.cpp", '#include "drill/ReviewQueue.h"', False),
]


def main(script):
    failures = []
    for path, line, faulty in CASES:
        with tempfile.TemporaryDirectory() as root:
            source = pathlib.Path(root) / path
            source.parent.mkdir(parents=True)
            source.write_text(line + "\n", encoding="utf-8")
            result = subprocess.run([sys.executable, script, root], capture_output=True, text=True)
            if (result.returncode != 0) != faulty:
                failures.append(f"{path} with {line!r}: exit {result.returncode}, {result.stdout.strip()}")
    for failure in failures:
        print(failure)
    print(f"{len(CASES) - len(failures)} passed, {len(failures)} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
