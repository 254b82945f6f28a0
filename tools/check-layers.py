#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Fails when a source file includes one of a layer above its own.

The layers, lowest first (the README's folder table says what each holds):
  rules     tables/ and the drill's rules and session: no widget, Qt Core only
  platform  the desktop boundary
  devices   sound/, midi/ and voice/: interfaces, loaders, modules
  widgets   the controls
  frame     app/: the application frame, and the real desktop made of the layers below
  memory    memory/: what the program keeps between runs
  progress  progress/: the progress window and its figures
  dialogs   dialogs/: settings, statistics, About
  drill     drill/'s window: the drill window, its answer inputs, its sounds and words
  startup   startup/: the composition root and the entry routine
A file may include its own layer and those below. A window never includes
another window's header, whatever their layers, and neither does anything
outside the window's own folder: windows talk by signals that the start-up
connects.
Usage: check-layers.py SOURCE_ROOT
"""
import pathlib
import re
import sys

LAYERS = ["rules", "platform", "devices", "widgets", "frame", "memory", "progress", "dialogs", "drill", "startup"]
RULES = {"drill/DrillRules", "drill/DrillEvents", "drill/DrillOptions", "drill/DrillSession", "drill/NoteOnRule",
         "drill/SungNoteRule", "drill/ReviewQueue", "drill/EarRules", "drill/Modes"}
FOLDERS = {"tables": "rules", "platform": "platform", "sound": "devices", "midi": "devices", "voice": "devices", "widgets": "widgets",
           "app": "frame", "memory": "memory", "progress": "progress", "dialogs": "dialogs", "drill": "drill",
           "startup": "startup"}
WINDOWS = {"drill/Gp", "dialogs/About", "dialogs/Settings", "dialogs/Stat", "dialogs/MicrophoneCheck",
           "progress/ProgressWindow"}


def layer_of(path):
    """The layer of a path relative to the root, without its suffix; None outside the layers."""
    stem = str(path.with_suffix(""))
    if stem in RULES:
        return "rules"
    return FOLDERS.get(path.parts[0]) if len(path.parts) > 1 else None


def crosses_windows(source, target):
    """Whether a file includes a window that is neither its own nor its folder's, or includes one from another."""
    window, own = str(target.with_suffix("")), str(source.with_suffix(""))
    if window not in WINDOWS or window == own:
        return False
    return own in WINDOWS or target.parent != source.parent


def main(root):
    root = pathlib.Path(root)
    include = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
    faults = []
    for folder in FOLDERS:
        for source in sorted((root / folder).rglob("*")):
            if source.suffix not in (".h", ".cpp"):
                continue
            relative = source.relative_to(root)
            own = layer_of(relative)
            for name in include.findall(source.read_text(encoding="utf-8")):
                target = pathlib.Path(name) if "/" in name else relative.parent / name
                theirs = layer_of(target)
                if theirs and LAYERS.index(theirs) > LAYERS.index(own):
                    faults.append(f"{relative} ({own}) includes {name} ({theirs})")
                if own != "startup" and crosses_windows(relative, target):
                    faults.append(f"{relative} includes the window {name}")
    for fault in faults:
        print(fault)
    print(f"{len(faults)} includes reach up or across")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else "."))
