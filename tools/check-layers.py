#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Fails when a source file includes one of a layer above its own.

The layers, lowest first (the README's folder table says what each holds):
  rules     tables/ and the drill's rules: no widget, Qt Core only
  platform  the desktop boundary
  devices   sound/ and midi/: interfaces, loaders, modules
  widgets   the controls
  frame     app/'s application frame, and the real desktop made of the layers below
  windows   drill/ and dialogs/
  memory    memory/: what the program keeps between runs
  progress  progress/: the progress window and its figures
  startup   app/'s start-up and entry routine
A file may include its own layer and those below.
Usage: check-layers.py SOURCE_ROOT
"""
import pathlib
import re
import sys

LAYERS = ["rules", "platform", "devices", "widgets", "frame", "windows", "memory", "progress", "startup"]
RULES = {"drill/DrillRules", "drill/DrillEvents", "drill/NoteOnRule", "drill/ReviewQueue", "drill/EarRules"}
STARTUP = {"app/Startup", "app/main"}
FOLDERS = {"tables": "rules", "platform": "platform", "sound": "devices", "midi": "devices",
           "widgets": "widgets", "app": "frame", "drill": "windows", "dialogs": "windows", "memory": "memory", "progress": "progress"}


def layer_of(path):
    """The layer of a path relative to the root, without its suffix; None outside the layers."""
    stem = str(path.with_suffix(""))
    if stem in RULES:
        return "rules"
    if stem in STARTUP:
        return "startup"
    return FOLDERS.get(path.parts[0]) if len(path.parts) > 1 else None


def main(root):
    root = pathlib.Path(root)
    include = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
    faults = []
    for folder in FOLDERS:
        for source in sorted((root / folder).glob("*")):
            if source.suffix not in (".h", ".cpp"):
                continue
            relative = source.relative_to(root)
            own = layer_of(relative)
            for name in include.findall(source.read_text(encoding="utf-8")):
                target = pathlib.Path(name) if "/" in name else relative.parent / name
                theirs = layer_of(target)
                if theirs and LAYERS.index(theirs) > LAYERS.index(own):
                    faults.append(f"{relative} ({own}) includes {name} ({theirs})")
    for fault in faults:
        print(fault)
    print(f"{len(faults)} includes reach up")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else "."))
