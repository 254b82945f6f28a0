# SPDX-License-Identifier: GPL-3.0-or-later
"""A whole session heard through Orca itself: Orca runs on the desktop of its
own with its debug log on and no voice, the program is driven by keys alone
(Start, a right, a wrong and a right answer, I, Stop, the statistics, one
setting changed, the journal's table, grid and days), and what Orca says,
the log's "SPEECH OUTPUT" lines, is checked step by step."""
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

from drill_over_bus import DEGREES, NOTES, PIANO_KEYS, SHORT_DEGREES

SKIPPED = 77
QUESTION = re.compile(r"(?:Верно\. |Неверно, ошибок: \d+\. )?(.+?): ступень (.+?)\?")
# "SPEECH OUTPUT: 'text'", then the voice, if any, that says it.
SPOKEN = re.compile(r"SPEECH OUTPUT: '(.*?)'(?: voice=\S+)?\s*(?:\[?\{.*)?$")
# Orca's settings: a voice that is never heard, and no sounds besides.
PREFERENCES = """{
    "general": {"enableSpeech": true, "enableSound": false, "enableBraille": false,
                "enableTutorialMessages": false, "speechServerFactory": "speechdispatcherfactory"},
    "keybindings": {}, "profiles": {"default": {"profile": ["Default", "default"]}},
    "pronunciations": {}
}
"""


class Speech:
    """What Orca has said so far, read from its debug log."""

    def __init__(self, log):
        self.log = log
        self.said = []
        self.lines = []   # the log's own lines of what was said
        self.seen = 0

    def read(self):
        if not os.path.exists(self.log):
            return
        with open(self.log, encoding="utf-8", errors="replace") as text:
            lines = text.readlines()
        for line in lines[self.seen:]:
            found = SPOKEN.search(line)
            if found and found.group(1).strip():
                self.said.append(found.group(1))
                self.lines.append(line.rstrip("\n"))
        self.seen = len(lines)

    def mark(self):
        self.read()
        return len(self.said)

    def wait_for(self, pattern, since, seconds=10):
        """The first utterance since `since` that matches, or None after `seconds`."""
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            self.read()
            for said in self.said[since:]:
                if re.search(pattern, said):
                    return said
            time.sleep(0.1)
        return None


class Session:
    def __init__(self, env, speech):
        self.env = env
        self.speech = speech
        self.failures = []
        self.steps = []

    def keys(self, *keys):
        for key in keys:
            subprocess.run(["xdotool", "key", "--delay", "120", key], env=self.env, check=True)
            time.sleep(0.25)

    def step(self, what, keys, *patterns, seconds=15):
        """Presses the keys, then waits for Orca to say each pattern, in any order."""
        since = self.speech.mark()
        self.keys(*keys)
        heard = []
        for pattern in patterns:
            said = self.speech.wait_for(pattern, since, seconds)
            if said is None:
                self.failures.append("%s: Orca did not say /%s/" % (what, pattern))
            heard.append(said)
        time.sleep(0.5)
        self.speech.read()
        self.steps.append((what, keys, self.speech.said[since:], self.speech.lines[since:]))
        return heard


def answer_for(question, right):
    """The piano-row key of the right answer to a spoken question, or of a wrong one."""
    found = QUESTION.search(question or "")
    if not found:
        return None
    tonic = NOTES.index(found.group(1))
    degree = SHORT_DEGREES.get(found.group(2))
    degree = DEGREES.index(found.group(2)) if degree is None else degree
    return PIANO_KEYS[(tonic + degree + (0 if right else 1)) % 12]


def wait_for_window(env, name, seconds=20):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        found = subprocess.run(["xdotool", "search", "--name", "^%s$" % name], env=env, capture_output=True, text=True)
        if found.stdout.strip():
            return found.stdout.split()[0]
        time.sleep(0.2)
    return None


def drive(session):
    say = session.step
    # Start: the question, then a right, a wrong and a right answer.
    question = say("Start", ["space"], QUESTION.pattern)[0]
    judged = say("right answer", [answer_for(question, True) or "a"], r"^Верно\. " + QUESTION.pattern)[0]
    judged = say("wrong answer", [answer_for(judged, False) or "a"], r"^Неверно, ошибок: 1\. " + QUESTION.pattern)[0]
    say("right answer", [answer_for(judged, True) or "a"], r"^Верно\. " + QUESTION.pattern)
    say("I", ["i"], r"^Прошло времени: \d+ секунд\w*\. Правильных ответов: 2\. Неправильных ответов: 1\.")
    # An answer while the tonic box names no tonic: typed over, then the keypad's C
    # pressed; the option groups are no stops while a session runs.
    say("back to the tonic box", ["shift+Tab"] * 2, r"^Тоника: до editable combo box")
    say("a letter that names no tonic", ["x"], r"^x")
    say("on to the keypad's C", ["Tab"] * 3, r"^до push button")
    say("an answer without a tonic", ["space"], r"^Тоника не распознана push button")
    # Stop is one Shift+Tab away from the judgement; the statistics follow it.
    say("Shift+Tab to Stop", ["shift+Tab"], r"^Stop push button")
    say("Stop", ["space"], r"^Статистика dialog",
        r"Время сессии: \d+ секунд\w*\. Всего ответов: 3\. Правильных ответов: 2\. Неправильных ответов: 1\.")
    say("OK closes the statistics", ["Return"], r"^Start push button")
    # One setting: the session's length, on, then a minute more.
    say("menu", ["alt"], r"^О программе")
    say("menu: Настройки", ["Right", "Right"], r"^Настройки")
    say("Настройки", ["Return"], r"^Настройки dialog", r"Показывать окно статистики")
    say("the length's check box", ["Tab"], r"^Продолжительность сессии.*check box not checked")
    say("checked", ["space"], r"^checked")
    say("the minutes", ["Tab"], r"^Продолжительность сессии, минут 1 spin button")
    say("a minute more", ["Up"], r"^2$")
    say("Escape closes the settings", ["Escape"], r"^Start push button")
    # The journal: its filters, its table, its grid and its days.
    say("menu: Дневник", ["alt", "Right", "Right", "Right", "Right"], r"^Дневник\.?$")
    say("Дневник занятий", ["Return"], r"^Дневник занятий dialog", r"^Период: 7 дней combo box")
    # Orca says nothing of a value chosen by the arrows; its "where am I" says the new one.
    say("another period, and where am I", ["Down", "KP_Enter"], r"^Период: 30 дней combo box")
    say("Упражнение", ["Tab"], r"^Упражнение: оба combo box")
    say("Вопрос", ["Tab"], r"^Вопрос: виден и на слух combo box")
    say("Лад", ["Tab"], r"^Лад: все combo box")
    say("Чем отвечали", ["Tab"], r"^Чем отвечали: все combo box")
    say("the degrees' table", ["Tab"], r"^По ступеням")
    say("a row", ["Down"], r"ступень: (\d+ вопрос|вопросов не было)")
    say("the grid", ["Tab"], r"^Ошибки: спрошенная ступень по строкам")
    say("a cell of the grid", ["Right"], r"^спрошена .+ ступень, ответ .+ ступень: \d+")
    say("the days", ["Tab"], r"^По дням: \d+ \w+: 2 вопроса, 50 процентов верно с первого раза")


def end(process):
    """Ends a process that this script started, with whatever it started in turn."""
    for signal_number in (signal.SIGTERM, signal.SIGKILL):
        try:
            os.killpg(process.pid, signal_number)
            process.wait(timeout=5)
            return
        except subprocess.TimeoutExpired:
            continue
        except ProcessLookupError:
            return


def start_silent_voice(home, env):
    """A speech server of its own whose only voice is the dummy, which plays nothing here."""
    config = os.path.join(home, "speechd")
    os.makedirs(config)
    with open(os.path.join(config, "speechd.conf"), "w") as conf:
        conf.write('AddModule "dummy" "sd_dummy" ""\nDefaultModule dummy\nLogLevel 1\n')
    socket = env["SPEECHD_ADDRESS"].split(":", 1)[1]
    return subprocess.Popen(["speech-dispatcher", "--run-single", "--timeout", "0", "--communication-method",
                             "unix_socket", "--socket-path", socket, "--config-dir", config, "--log-dir", config],
                            env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)


def main(program, env, log_copy=None):
    if not shutil.which("orca") or not shutil.which("speech-dispatcher"):
        print("SKIP: Orca or speech-dispatcher is not installed")
        return SKIPPED
    with tempfile.TemporaryDirectory() as home:
        log = os.path.join(home, "orca.log")
        prefs = os.path.join(home, "orca")
        os.makedirs(prefs)
        with open(os.path.join(prefs, "user-settings.conf"), "w") as settings:
            settings.write(PREFERENCES)
        # The journal kept: a settings file says so at start.
        config = os.path.join(home, "config")
        os.makedirs(os.path.join(config, "ladovik"))
        with open(os.path.join(config, "ladovik", "ladovik.ini"), "w") as ini:
            ini.write("[settings]\nstatistics=true\n")
        runtime = os.path.join(home, "runtime")
        os.makedirs(runtime, mode=0o700)
        run_env = dict(env, HOME=home, XDG_CONFIG_HOME=config, XDG_DATA_HOME=os.path.join(home, "data"),
                       XDG_RUNTIME_DIR=runtime, SPEECHD_ADDRESS="unix_socket:" + os.path.join(runtime, "speechd.sock"))
        speechd = start_silent_voice(home, run_env)
        orca = subprocess.Popen([sys.executable, os.path.join(os.path.dirname(os.path.abspath(__file__)), "orca_line_log.py"), "--replace", "-u", prefs, "--debug-file", log], env=run_env, cwd=home,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
        program_process = None
        speech = Speech(log)
        session = Session(run_env, speech)
        try:
            if speech.wait_for(r"^Screen reader on", 0, 60) is None:
                session.failures.append("Orca said nothing at its start")
            program_process = subprocess.Popen([os.path.abspath(program)], env=run_env, cwd=home)
            window = wait_for_window(run_env, "Ладовик")
            if not window:
                session.failures.append("no drill window")
                return report(session, log_copy)
            subprocess.run(["xdotool", "windowfocus", "--sync", window], env=run_env, check=True)
            if speech.wait_for(r"^Ладовик frame", 0, 20) is None:
                session.failures.append("Orca did not say the drill window")
            # The tonic box, which has the focus: a letter that names no tonic, taken back by Escape.
            session.step("a letter in the tonic box", ["x"], r"^x")
            session.step("Escape in the tonic box", ["Escape"], r"^Тоника: до push button")
            # Back to the tonic box, then on to Start over the option groups.
            session.step("Shift+Tab to the tonic box", ["shift+Tab"] * 4, r"^Тоника: до editable combo box")
            # The arrows choose the tonic, spoken in words, not in signs.
            session.step("Down in the tonic box", ["Down"], r"^до-диез или ре-бемоль$")
            session.step("Up in the tonic box", ["Up"], r"^до$")
            for _ in range(6):
                if session.step("Tab", ["Tab"], r"push button|radio button|combo box")[0].startswith("Start "):
                    break
            drive(session)
        finally:
            if program_process:
                program_process.terminate()
                program_process.wait(timeout=10)
            for process in (orca, speechd):
                end(process)
        return report(session, log_copy)


def report(session, log_copy):
    """Prints what Orca said at each step; LOG gets the same, in Orca's own log lines."""
    print("What Orca said, step by step:")
    for what, keys, said, _ in session.steps:
        print("== %s (%s)" % (what, " ".join(keys)))
        for line in said:
            print("   " + line)
    if log_copy:
        with open(log_copy, "w", encoding="utf-8") as copy:
            for what, keys, _, lines in session.steps:
                copy.write("== %s (%s)\n" % (what, " ".join(keys)))
                copy.writelines(line + "\n" for line in lines)
    for failure in session.failures:
        print("FAIL: " + failure)
    return 1 if session.failures else 0
