#!/usr/bin/env python3
"""Fails when the program's own files include each other in a circle, when an include runs
up a layer or across to a sibling layer (or up or across the rooms of core/), when a header
with Qt types in it (a folder's qt/) is included from outside the window layer, when a
layer's test seam (platform/testing/, files/testing/) is included from anywhere but the
tests and benchmarks, when a Qt header is included outside the window layer, the studio,
the tests, the benchmarks and the companions' drawing code, when the companions' front
(cli/front/) stands on anything but core/, or when a companion program changes its own
environment (setenv, putenv, unsetenv).

A header and its source are one unit here: when A.cpp includes B.h and B.cpp includes A.h,
neither unit can be read, built or replaced without the other, however the headers look.
Usage: include_check.py source-dir
"""
import fnmatch
import os
import re
import sys

# What each layer of the program may include besides itself, bottom to top. The programs
# and tests around it (cli, tests, bench, fuzz) stand on top and may include any of them.
# The window layer hands the text conversion on to everything above it; the file seam is
# linked by the window layer and the speaker window, whose lock the shell sees.
LAYERS = {
    "files": set(),
    "text": set(),
    "platform": {"files", "text"},
    "core": set(),
    "resources": {"platform", "text"},
    "design": {"platform", "text", "core", "resources"},
}
WINDOW_BASE = {"platform", "text", "core", "resources", "design"}
for windows in ("enclosure", "graphs"):
    LAYERS[windows] = WINDOW_BASE
LAYERS["speaker"] = WINDOW_BASE | {"files"}
LAYERS["shell"] = WINDOW_BASE | {"files", "speaker", "enclosure", "graphs"}
# The studio is a window program of its own on Qt directly: it stands on the engine, the
# companions' libraries and the files below them, never on Zunda's window layer or windows.
LAYERS["studio"] = {"files", "text", "core", "cli", "cli/store", "cli/front"}
# The store, below the companion programs in cli/, stands on the file seam, the core and
# the text conversion alone: nothing of the programs above it, nothing of the windows.
STORE = "cli/store"
# The front the companion programs share (exit codes, version, usage wording, the rule for
# an option given twice) stands on the core alone, so that every program and the store
# can link it without the others; the store words its warnings by it.
FRONT = "cli/front"
LAYERS[FRONT] = {"core"}
LAYERS[STORE] = {"files", "text", "core", FRONT}
FOLDERS = [folder for folder in LAYERS if "/" not in folder] + ["cli", "tests", "bench", "fuzz"]


def LayerOf(path):
    parts = path.split(os.sep)
    for sublayer in (STORE, FRONT):
        if parts[:2] == sublayer.split("/"):
            return sublayer
    return parts[0]

# The headers in a folder's qt/ hold Qt types. The window layer and the folder itself include
# them; nothing else. The tests and benchmarks read the window layer from inside through its
# test seam, which nothing of the program (the window layer's other files included), the
# companion programs or the fuzz targets reads.
QT_HEADERS = "qt"
QT_READERS = {"platform"}
TEST_SEAMS = {os.path.join("platform", "testing"): "the window layer's test seam",
              os.path.join("files", "testing"): "the file layer's test seam"}
SEAM_READERS = {"tests", "bench"}

# core/ holds rooms of its own beside its root files (records, numbers), which every room
# may include: the curve files, the design engine (which reads curves for measurements),
# and the database check (which tries the engine's relations). No room includes one above.
CORE_ROOMS = {
    "curves": set(),
    "sim": {"curves"},
    "check": {"sim"},
}


def CoreRoom(path):
    parts = path.split(os.sep)
    return parts[1] if len(parts) > 2 and parts[0] == "core" and parts[1] in CORE_ROOMS else None


INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.MULTILINE)

# Qt's own headers (<QString>, <QtCore/...>) belong to the window layer: platform/ and the
# windows above it, and resources/, the windowed program's menu, icons and texts (with
# MakeIcons.cpp, the build tool that draws its icons with Qt). The studio is a window
# program of its own; the tests and benchmarks drive the windows. Everything else is plain
# C++: the layers below the windows, the fuzz targets and the companion programs, whose
# drawing code alone paints with Qt (Gui, Svg) and starts its GUI.
QT_INCLUDE = re.compile(r'^\s*#\s*include\s*<(Q[A-Za-z]*(?:/[^>]*)?)>', re.MULTILINE)
QT_FOLDERS = {"platform", "resources", "design", "speaker", "enclosure", "graphs", "shell", "studio",
              "tests", "bench"}
BELOW_WINDOWS = {"core", "files", "text"}
DRAWING = ["cli/box/BoxDrawing.*", "cli/box/DrawingPage.*", "cli/plot/EnginePicture.*",
           "cli/plot/PlotFiles.*", "cli/front/QtMessages.*"]


def QtFault(path, header):
    """Why path may not include the Qt header, or None where it may."""
    here = path.split(os.sep)[0]
    if here in QT_FOLDERS:
        return None
    if here in BELOW_WINDOWS:
        return f"{path} includes <{header}>, a Qt header, but {here}/ is below the window layer"
    posix = path.replace(os.sep, "/")
    if here == "cli":
        if any(fnmatch.fnmatchcase(posix, pattern) for pattern in DRAWING):
            return None
        return (f"{path} includes <{header}>, a Qt header, but in cli/ only the companions' drawing "
                f"code may")
    return f"{path} includes <{header}>, a Qt header, but {here}/ is outside the window layer"


# A companion program leaves the environment of its process as it found it: a platform or
# a locale is passed on as an argument, never set for everything the process starts.
ENVIRONMENT = re.compile(r'\b(setenv|putenv|unsetenv)\s*\(')
NO_ENVIRONMENT = {"cli"}


def Files(root):
    for folder in FOLDERS:
        for directory, _, names in os.walk(os.path.join(root, folder)):
            for name in sorted(names):
                if name.endswith((".h", ".cpp")):
                    yield os.path.relpath(os.path.join(directory, name), root)


def Resolve(root, including, included):
    # As the compiler looks: beside the including file, then from a layer's root.
    for candidate in (os.path.join(os.path.dirname(including), included), included):
        candidate = os.path.normpath(candidate)
        if os.path.isfile(os.path.join(root, candidate)):
            return candidate
    return None  # Qt's, the system's, or generated


def main(root):
    faults = []
    # A layer that holds no file would leave nothing to check and pass unseen.
    present = {LayerOf(path) for path in Files(root)}
    for folder in LAYERS:
        if folder not in present:
            faults.append(f"{folder}/ holds no .h or .cpp file under {root}")
    edges = {}  # unit -> {included unit: the include that makes the edge}
    for path in Files(root):
        unit = os.path.splitext(path)[0]
        edges.setdefault(unit, {})
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            text = f.read()
        here = path.split(os.sep)[0]
        for qt in QT_INCLUDE.findall(text):
            fault = QtFault(path, qt)
            if fault:
                faults.append(fault)
        if here in NO_ENVIRONMENT:
            code = re.sub(r'//[^\n]*', '', text)
            for call in ENVIRONMENT.findall(code):
                faults.append(f"{path} calls {call}: a companion program leaves its environment "
                              f"as it found it")
        for included in INCLUDE.findall(text):
            target = Resolve(root, path, included)
            if target is None:
                continue
            here, there = LayerOf(path), LayerOf(target)
            if here in LAYERS and there != here and there not in LAYERS[here]:
                faults.append(f"{path} includes {included}, but {here}/ does not stand on {there}/")
            room, target_room = CoreRoom(path), CoreRoom(target)
            if (here == there == "core" and room and target_room and target_room != room
                    and target_room not in CORE_ROOMS[room]):
                faults.append(f"{path} includes {included}, but core/{room} does not stand on "
                              f"core/{target_room}/")
            if (QT_HEADERS in target.split(os.sep)[1:-1] and here != there
                    and here not in QT_READERS):
                faults.append(f"{path} includes {included}, a header with Qt types that only "
                              f"platform/ may include")
            seam = next((seam for seam in TEST_SEAMS if target.startswith(seam + os.sep)), None)
            if seam and here not in SEAM_READERS and not path.startswith(seam + os.sep):
                faults.append(f"{path} includes {included}, {TEST_SEAMS[seam]}, which only tests/ and "
                              f"bench/ may include")
            target_unit = os.path.splitext(target)[0]
            if target_unit != unit:
                edges[unit].setdefault(target_unit, f"{path} includes {included}")

    # A depth-first walk; an edge back to a unit still on the path closes a circle.
    state = {}  # absent: not reached; 1: on the path; 2: done
    path = []

    def Walk(unit):
        state[unit] = 1
        path.append(unit)
        for target, why in sorted(edges.get(unit, {}).items()):
            if state.get(target) == 1:
                circle = path[path.index(target):] + [target]
                steps = [edges[a][b] for a, b in zip(circle, circle[1:])]
                faults.append("circle: " + " -> ".join(circle) + "\n    " + "\n    ".join(steps))
            elif target not in state:
                Walk(target)
        path.pop()
        state[unit] = 2

    for unit in sorted(edges):
        if unit not in state:
            Walk(unit)

    for fault in faults:
        print(fault)
    print(f"{len(edges)} units, {sum(len(e) for e in edges.values())} includes between them, "
          f"{len(faults)} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    sys.exit(main(sys.argv[1]))
