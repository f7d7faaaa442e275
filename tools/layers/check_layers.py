#!/usr/bin/env python3
"""Checks that every #include "..." of the program points down the layers.

Usage: check_layers.py [ROOT]

The program's folders, lowest first. A folder's sources may include their
own folder's files and those of the folders listed as below it; anything
else is a fault (an upward include or a cycle). The stand-in, the tools,
tests, benchmarks and fuzz targets stand beside the program and may include
any of it, but the program includes none of them.
"""
import os
import re
import sys

CORE = [
    "platform",
    "res",
    "game/pixels",
    "recog",
    "ui/settings",
    "game/screen",
    "ui/forms",
    "ui/panel",
    "app/control",
    "app/core",
]
BACKENDS = ["platform/null", "platform/sim", "platform/x11", "platform/win32"]

# folder -> the folders it may include besides its own.
ALLOWED = {}
for i, folder in enumerate(CORE):
    ALLOWED[folder] = set(CORE[:i])
# ui/forms and ui/panel are one layer, side by side: neither includes the other.
ALLOWED["ui/panel"].discard("ui/forms")
for backend in BACKENDS:
    ALLOWED[backend] = {"platform"}
ALLOWED["platform/loader"] = {"platform", *BACKENDS}
# The play history's SQLite store sits beside the core, which knows only its
# interface (app/control/play_history.h); the frontends hand it in.
ALLOWED["app/history"] = set(CORE)
# The frontends: the whole core, the history store, the backends they are built on.
ALLOWED["frontend/qt"] = set(CORE) | {"app/history", "platform/loader"}
ALLOWED["frontend/qt/demo"] = set(CORE) | {"app/history", "frontend/qt", "platform/sim", "standin"}
# The program's entry joins the window and, in builds with it, the demo.
ALLOWED["frontend/qt/main.cpp"] = ALLOWED["frontend/qt"] | {"frontend/qt/demo"}
ALLOWED["frontend/win32"] = set(CORE) | {"app/history", "platform/win32"}

# Folders outside the program, which the program never includes.
BESIDE = ["standin", "tools", "tests", "bench", "fuzz"]

SOURCE = re.compile(r"\.(h|hpp|cpp|cc)$")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def unit_of(path):
    """The most specific folder (or file) the rules name for path."""
    best = None
    for name in ALLOWED:
        if path == name or path.startswith(name + "/"):
            if best is None or len(name) > len(best):
                best = name
    return best


def folder_of(path):
    """The folder an included path belongs to, for the rules."""
    unit = unit_of(path)
    if unit is not None:
        return unit
    for name in BESIDE:
        if path.startswith(name + "/"):
            return name
    return None


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", ".."))
    faults = []
    for top in ["platform", "res", "game", "recog", "ui", "app", "frontend"]:
        for directory, _, files in os.walk(os.path.join(root, top)):
            for name in files:
                if not SOURCE.search(name):
                    continue
                path = os.path.relpath(os.path.join(directory, name), root)
                unit = unit_of(path)
                if unit is None:
                    faults.append(f"{path}: in no layer; name its folder in {os.path.basename(__file__)}")
                    continue
                own = unit[: -len("/main.cpp")] if unit.endswith("main.cpp") else unit
                with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
                    for number, line in enumerate(f, 1):
                        m = INCLUDE.match(line)
                        if not m:
                            continue
                        included = m.group(1)
                        # Generated headers stand in the sources as NAME.in (configure_file).
                        written = os.path.exists(os.path.join(root, included + ".in"))
                        if not os.path.exists(os.path.join(root, included)) and not written \
                                and not included.startswith("res/"):
                            faults.append(f"{path}:{number}: \"{included}\" is not a path from the project's root")
                            continue
                        target = folder_of(included)
                        if target is None or target == own or target == unit:
                            continue
                        if target not in ALLOWED[unit]:
                            faults.append(f"{path}:{number}: {unit} may not include {included} ({target})")
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} include(s) against the layers")
        return 1
    print("every include points down the layers")
    return 0


if __name__ == "__main__":
    sys.exit(main())
