# SPDX-License-Identifier: GPL-3.0-or-later
"""A private headless X server for the scripts that need a display."""
import os
import subprocess
import sys


def start_xvfb():
    """Starts Xvfb on a display number of its own choosing; returns the server and ":N"."""
    read_end, write_end = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x800x24", "-nolisten", "tcp"],
                              pass_fds=(write_end,), stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as pipe:
        display = pipe.readline().strip()
    if not display:
        sys.exit("Xvfb did not start")
    return server, ":" + display
