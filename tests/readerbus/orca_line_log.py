# SPDX-License-Identifier: GPL-3.0-or-later
"""Orca, started as its own command is, with its debug log written a line at a
time: Orca leaves the file to fill a whole buffer first, so that what it said
would come to the log only with what it says next.

  orca_line_log.py ORCA-ARGUMENTS... --debug-file LOG
"""
import builtins
import runpy
import shutil
import sys

log = sys.argv[sys.argv.index("--debug-file") + 1]
builtin_open = builtins.open


def open_log_by_lines(file, mode="r", *args, **kwargs):
    if file == log and "w" in mode:
        return builtin_open(file, mode, 1, encoding="utf-8")
    return builtin_open(file, mode, *args, **kwargs)


builtins.open = open_log_by_lines
sys.argv[0] = shutil.which("orca")
runpy.run_path(sys.argv[0], run_name="__main__")
