#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""A desktop of its own for a screen reader's tests: a headless X server, a
private D-Bus session and the accessibility bus on it, all ended with the run.

  readerbus.py run COMMAND...   runs a command on it, with Qt's accessibility
                                bridge on (QT_LINUX_ACCESSIBILITY_ALWAYS_ON)
  readerbus.py drill PROGRAM    starts the program on it and listens as a
                                screen reader does, over the bus
  readerbus.py orca PROGRAM [LOG]
                                drives a session of the program with Orca
                                listening, and checks what Orca says; LOG
                                keeps Orca's speech
"""
import os
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../tools"))
from headless_x import start_xvfb  # noqa: E402


def start_session_bus():
    bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                           stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    address = bus.stdout.readline().strip()
    if not address:
        sys.exit("readerbus: dbus-daemon did not start")
    return bus, address


def wait_for_name(name, env, seconds=10):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        answer = subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
                                 "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner", "string:" + name],
                                env=env, capture_output=True, text=True)
        if "boolean true" in answer.stdout:
            return
        time.sleep(0.05)
    sys.exit("readerbus: %s did not come up" % name)


class ReaderDesktop:
    def __enter__(self):
        self.processes = []
        server, display = start_xvfb()
        self.processes.append(server)
        bus, address = start_session_bus()
        self.processes.append(bus)
        self.env = dict(os.environ, DISPLAY=display, DBUS_SESSION_BUS_ADDRESS=address, QT_QPA_PLATFORM="xcb",
                        QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", NO_AT_BRIDGE="0")
        self.env.pop("AT_SPI_BUS_ADDRESS", None)
        launcher = subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"], env=self.env,
                                    stderr=subprocess.DEVNULL, start_new_session=True)
        self.processes.append(launcher)
        wait_for_name("org.a11y.Bus", self.env)
        return self

    def __exit__(self, *exc):
        for process in reversed(self.processes):
            try:
                os.killpg(process.pid, signal.SIGTERM) if process.pid == os.getpgid(process.pid) else process.terminate()
            except ProcessLookupError:
                pass
            try:
                process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                process.kill()
        return False


def run(command):
    with ReaderDesktop() as desktop:
        return subprocess.run(command, env=desktop.env).returncode


def main():
    if len(sys.argv) >= 3 and sys.argv[1] == "run":
        sys.exit(run(sys.argv[2:]))
    if len(sys.argv) in (3, 4) and sys.argv[1] == "orca":
        import orca_session
        with ReaderDesktop() as desktop:
            sys.exit(orca_session.main(sys.argv[2], desktop.env, *sys.argv[3:]))
    if len(sys.argv) == 3 and sys.argv[1] == "drill":
        import drill_over_bus
        with ReaderDesktop() as desktop:
            sys.exit(drill_over_bus.main(sys.argv[2], desktop.env))
    sys.exit(__doc__)


if __name__ == "__main__":
    main()
