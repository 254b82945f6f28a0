# SPDX-License-Identifier: GPL-3.0-or-later
"""The program as a screen reader finds it over the accessibility bus: the
drill window's controls with their names and relations, and what a reader
hears of a session driven from the keyboard (the question posed, a right and a
wrong answer, the time key), with nothing while the clock runs on."""
import os
import re
import subprocess
import sys
import tempfile
import time

# The keypad's names in the note drill, C to B, and the degrees' spoken names.
NOTES = ["до", "до-диез или ре-бемоль", "ре", "ре-диез или ми-бемоль", "ми", "фа", "фа-диез или соль-бемоль",
         "соль", "соль-диез или ля-бемоль", "ля", "ля-диез или си-бемоль", "си"]
DEGREES = ["1", "1 диез или 2 бемоль", "2", "2 диез или 3 бемоль", "3", "4", "4 диез или 5 бемоль", "5",
           "5 диез или 6 бемоль", "6", "6 диез или 7 бемоль", "7"]
SHORT_DEGREES = {"2 бемоль": 1, "7 бемоль": 10}
PIANO_KEYS = "awsedftgyhuj"
HEARD = []
QUESTION = re.compile(r"(?:Верно\. )?(.+): ступень (.+)\?$")


class Reader:
    """Speaks as Orca 43 does: the control that takes the focus, with its
    description; a name or a description that changes is not spoken."""

    def __init__(self, pyatspi):
        self.heard = HEARD
        self.events = []
        self.focus = None
        pyatspi.Registry.registerEventListener(self.on_event, "object:property-change:accessible-name",
                                               "object:property-change:accessible-description",
                                               "object:state-changed", "object:text-changed", "focus:")

    def on_event(self, event):
        source = event.source
        self.events.append("%s %s" % (event.type, source.name))
        if event.type.startswith("object:state-changed:focused") and event.detail1:
            self.focus = source
            self.heard.append(source.name + (" — " + source.description if source.description else ""))


def pump(seconds):
    from gi.repository import GLib
    context = GLib.MainContext.default()
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if not context.iteration(False):
            time.sleep(0.01)


def wait_for(condition, seconds, what):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        found = condition()
        if found:
            return found
        pump(0.05)
    sys.exit("drill_over_bus: no %s; heard: %s" % (what, HEARD))


def controls(pyatspi, node, depth=0):
    for child in node:
        if child is None:
            continue
        yield child
        yield from controls(pyatspi, child, depth + 1)


def labelled_by(pyatspi, accessible):
    names = []
    for relation in accessible.getRelationSet():
        if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
            names += [relation.getTarget(i).name for i in range(relation.getNTargets())]
    return ", ".join(names)


def press_key(env, key):
    subprocess.run(["xdotool", "key", key], env=env, check=True)


def main(program, env):
    os.environ.update(env)
    import pyatspi
    reader = Reader(pyatspi)
    failures = []
    with tempfile.TemporaryDirectory() as home:
        run_env = dict(env, XDG_CONFIG_HOME=os.path.join(home, "config"), XDG_DATA_HOME=os.path.join(home, "data"))
        process = subprocess.Popen([program], env=run_env, cwd=home)
        try:
            desktop = pyatspi.Registry.getDesktop(0)
            frame = wait_for(lambda: next((window for app in desktop if app is not None for window in app
                                           if window is not None and window.name == "Ладовик"), None), 20,
                             "drill window on the bus")
            pump(0.5)

            interactive = {pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_CHECK_BOX, pyatspi.ROLE_RADIO_BUTTON,
                           pyatspi.ROLE_COMBO_BOX, pyatspi.ROLE_LABEL, pyatspi.ROLE_IMAGE, pyatspi.ROLE_TEXT,
                           pyatspi.ROLE_STATIC, pyatspi.ROLE_PANEL, pyatspi.ROLE_MENU_ITEM}
            print("role | name | labelled by | description")
            found = {}
            for accessible in controls(pyatspi, frame):
                if accessible.getRole() not in interactive or accessible.getRole() == pyatspi.ROLE_PANEL and not accessible.name:
                    continue
                print("%s | %s | %s | %s" % (accessible.getRoleName(), accessible.name, labelled_by(pyatspi, accessible),
                                             accessible.description))
                found.setdefault(accessible.name, accessible)
                if not re.search(r"\w", accessible.name) or re.match(r"(Button|Label|Edit|Image)\d", accessible.name):
                    failures.append("a control named %r" % accessible.name)

            for name in NOTES + ["Неверно", "Вопрос не задан", "Правильных ответов: 0", "Неправильных ответов: 0",
                                 "Прошло времени: 00:00"]:
                if name not in found:
                    failures.append("no control named %r" % name)

            # Start from the keyboard: the focus on Start, then the space bar.
            found["Start"].queryComponent().grabFocus()
            pump(0.3)
            # Keys go where the X server's input focus is, given to the drill window.
            subprocess.run(["xdotool", "search", "--name", "^Ладовик$", "windowfocus", "--sync"], env=env, check=True)
            pump(0.3)
            del reader.heard[:]
            press_key(env, "space")
            wait_for(lambda: any(QUESTION.match(h) for h in reader.heard), 5, "question said at Start")
            question = next(QUESTION.match(h) for h in reader.heard if QUESTION.match(h))
            tonic = NOTES.index(question.group(1))
            degree = SHORT_DEGREES.get(question.group(2), None)
            degree = DEGREES.index(question.group(2)) if degree is None else degree
            right = (tonic + degree) % 12

            press_key(env, PIANO_KEYS[right])
            wait_for(lambda: reader.heard[-1].startswith("Верно. "), 5, "judgement of a right answer")
            posed = QUESTION.match(reader.heard[-1].split(" — ")[0])
            tonic = NOTES.index(posed.group(1))
            degree = SHORT_DEGREES.get(posed.group(2))
            degree = DEGREES.index(posed.group(2)) if degree is None else degree
            wrong = (tonic + degree + 1) % 12
            press_key(env, PIANO_KEYS[wrong])
            wait_for(lambda: reader.heard[-1].startswith("Неверно, ошибок: 1."), 5, "judgement of a wrong answer")

            # The clock runs on: a reader gets nothing from it (once the wrong
            # answer's mark has gone, 800 ms after the answer).
            pump(1.0)
            before = len(reader.events)
            pump(2.5)
            ticks = reader.events[before:]
            if ticks:
                failures.append("events while the clock ran: %s" % ticks)

            press_key(env, "i")
            wait_for(lambda: re.match(r"Прошло времени: \d+ секунд", reader.heard[-1]), 5, "time and counts")
            if not reader.heard[-1].endswith("Правильных ответов: 1. Неправильных ответов: 1."):
                failures.append("the counts said: %r" % reader.heard[-1])
            print("\nWhat a reader says over the session:")
            print("\n".join(reader.heard))
        finally:
            process.terminate()
            process.wait(timeout=10)
    for failure in failures:
        print("FAIL: " + failure)
    return 1 if failures else 0
