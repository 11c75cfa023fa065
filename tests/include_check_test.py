#!/usr/bin/env python3
"""Runs include_check.py on small trees and checks which of them it fails.

Usage: include_check_test.py path-to-include_check.py
"""
import os
import subprocess
import sys
import tempfile

# One header in each room of core/, for the cases that include across them.
CORE_ROOM_FILES = {"core/curves/CurveText.h": "", "core/sim/Measure.h": "", "core/sim/SmallSignal.h": "",
                   "core/check/DriverCheck.h": "", "core/NumberText.h": ""}

# Each case: the files added to a tree in which every layer holds one file of its own, and
# the faults the check must report (a piece of each line).
CASES = [
    ("clean tree", {}, []),
    ("the engine reads curve files and the check the engine",
     {"core/sim/Measure.cpp": '#include "core/curves/CurveText.h"\n#include "core/NumberText.h"\n',
      "core/check/DriverCheck.cpp": '#include "core/sim/SmallSignal.h"\n', **CORE_ROOM_FILES}, []),
    ("the curve reader includes the engine",
     {"core/curves/CurveText.cpp": '#include "core/sim/Measure.h"\n', **CORE_ROOM_FILES},
     ["core/curves/CurveText.cpp includes core/sim/Measure.h, but core/curves does not stand on core/sim/"]),
    ("the engine includes the database check",
     {"core/sim/Measure.cpp": '#include "core/check/DriverCheck.h"\n', **CORE_ROOM_FILES},
     ["core/sim/Measure.cpp includes core/check/DriverCheck.h, but core/sim does not stand on core/check/"]),
    ("the window layer includes its own Qt header",
     {"platform/Window.cpp": '#include "platform/qt/QtWindows.h"\n'}, []),
    ("the window layer converts in QString",
     {"platform/Edit.cpp": '#include "platform/qt/QtText.h"\n'}, []),
    ("the code page includes a Qt header",
     {"text/CodePage.cpp": '#include <QString>\n'},
     ["text/CodePage.cpp includes <QString>, a Qt header, but text/ is below the window layer"]),
    ("the core includes a Qt header by its module",
     {"core/Record.cpp": '#include <QtCore/QList>\n'},
     ["core/Record.cpp includes <QtCore/QList>, a Qt header, but core/ is below the window layer"]),
    ("the file seam includes the C library, which is no Qt",
     {"files/File.cpp": '#include <sys/stat.h>\n#include <queue>\n'}, []),
    ("a companion program includes Qt outside its drawing code",
     {"cli/db/Main.cpp": '#include <QCommandLineParser>\n', "cli/box/ZundaBox.cpp": '#include <QGuiApplication>\n',
      "cli/store/Store.cpp": '#include <QtCore/QString>\n'},
     ["cli/db/Main.cpp includes <QCommandLineParser>, a Qt header, but in cli/ only the companions' drawing code may",
      "cli/box/ZundaBox.cpp includes <QGuiApplication>, a Qt header, but in cli/",
      "cli/store/Store.cpp includes <QtCore/QString>, a Qt header, but in cli/"]),
    ("the companions' drawing code and Qt's message filter include Qt",
     {"cli/box/BoxDrawing.cpp": '#include <QPainter>\n', "cli/box/DrawingPage.h": '#include <QRectF>\n',
      "cli/plot/EnginePicture.cpp": '#include <QSvgGenerator>\n', "cli/plot/PlotFiles.h": '#include <QImage>\n',
      "cli/front/QtMessages.cpp": '#include <QtGlobal>\n'}, []),
    ("the windows, their resources with the icon tool, the studio, tests and benchmarks include Qt",
     {"graphs/Graph.cpp": '#include <QPainter>\n', "resources/MakeIcons.cpp": '#include <QImage>\n',
      "studio/Plot.cpp": '#include <QApplication>\n', "tests/gui/DrawingTest.cpp": '#include <QTest>\n',
      "bench/WindowBench.cpp": '#include <QImage>\n'}, []),
    ("a fuzz target includes a Qt header of Qt's own",
     {"fuzz/Fuzzer.cpp": '#include <QByteArray>\n'},
     ["fuzz/Fuzzer.cpp includes <QByteArray>, a Qt header, but fuzz/ is outside the window layer"]),
    ("the front includes the core and itself",
     {"cli/front/Front.cpp": '#include "cli/front/Front.h"\n#include "core/Record.h"\n'}, []),
    ("the front includes a companion program",
     {"cli/front/Front.cpp": '#include "cli/db/Main.h"\n'},
     ["cli/front/Front.cpp includes cli/db/Main.h, but cli/front/ does not stand on cli/"]),
    ("the front includes the window layer",
     {"cli/front/Front.cpp": '#include "platform/Window.h"\n'},
     ["cli/front/Front.cpp includes platform/Window.h, but cli/front/ does not stand on platform/"]),
    ("a companion program sets its own environment",
     {"cli/box/Box.cpp": 'void F() { setenv("QT_QPA_PLATFORM", "offscreen", 1); }\n'},
     ["cli/box/Box.cpp calls setenv: a companion program leaves its environment"]),
    ("a companion program names setenv in a comment only",
     {"cli/box/Box.cpp": '// never setenv("X", "y", 1): pass it as an argument\n'}, []),
    ("a test sets the environment of its own process",
     {"tests/box/Main.cpp": 'int main() { setenv("QT_QPA_PLATFORM", "offscreen", 0); }\n'}, []),
    ("a test reads the window layer through its test seam",
     {"tests/gui/DrawingTest.cpp": '#include "platform/testing/Inside.h"\n'}, []),
    ("a benchmark reads the window layer through its test seam",
     {"bench/WindowBench.cpp": '#include "platform/testing/Inside.h"\n'}, []),
    ("the test seam includes the layer's and the text conversion's Qt headers",
     {"platform/testing/Inside.cpp": '#include "platform/testing/Inside.h"\n'
                                     '#include "platform/qt/QtWindows.h"\n'
                                     '#include "platform/qt/QtText.h"\n'}, []),
    ("a test includes a Qt header of the window layer",
     {"tests/gui/DrawingTest.cpp": '#include "platform/qt/QtWindows.h"\n'},
     ["tests/gui/DrawingTest.cpp includes platform/qt/QtWindows.h, a header with Qt types"]),
    ("a benchmark includes the QString conversion",
     {"bench/WindowBench.cpp": '#include "platform/qt/QtText.h"\n'},
     ["bench/WindowBench.cpp includes platform/qt/QtText.h, a header with Qt types"]),
    ("the window layer's own code includes its test seam",
     {"platform/Window.cpp": '#include "platform/testing/Inside.h"\n'},
     ["platform/Window.cpp includes platform/testing/Inside.h, the window layer's test seam"]),
    ("a window includes the test seam",
     {"graphs/Graph.cpp": '#include "platform/testing/Inside.h"\n'},
     ["graphs/Graph.cpp includes platform/testing/Inside.h, the window layer's test seam"]),
    ("a fuzz target includes the test seam",
     {"fuzz/Fuzzer.cpp": '#include "platform/testing/Inside.h"\n'},
     ["fuzz/Fuzzer.cpp includes platform/testing/Inside.h, the window layer's test seam"]),
    ("a window includes a Qt header",
     {"graphs/Graph.cpp": '#include "platform/qt/QtWindows.h"\n'},
     ["graphs/Graph.cpp includes platform/qt/QtWindows.h, a header with Qt types"]),
    ("a companion program includes the QString conversion",
     {"cli/plot/Table.cpp": '#include "platform/qt/QtText.h"\n'},
     ["cli/plot/Table.cpp includes platform/qt/QtText.h, a header with Qt types"]),
    ("a fuzz target includes a Qt header",
     {"fuzz/Fuzzer.cpp": '#include "platform/qt/GdiObject.h"\n'},
     ["fuzz/Fuzzer.cpp includes platform/qt/GdiObject.h, a header with Qt types"]),
    ("the file seam includes the window layer",
     {"files/File.cpp": '#include "platform/Window.h"\n'},
     ["files/File.cpp includes platform/Window.h, but files/ does not stand on platform/"]),
    ("the core includes the text conversion",
     {"core/Record.cpp": '#include "text/CodePage.h"\n'},
     ["core/Record.cpp includes text/CodePage.h, but core/ does not stand on text/"]),
    ("a window that is not the speaker window includes the file seam",
     {"enclosure/Window.cpp": '#include "files/File.h"\n'},
     ["enclosure/Window.cpp includes files/File.h, but enclosure/ does not stand on files/"]),
    ("the studio stands on the companions and the core",
     {"studio/Plot.cpp": '#include "cli/plot/Table.h"\n#include "core/Record.h"\n',
      "cli/plot/Table.h": ""}, []),
    ("the studio includes the window layer",
     {"studio/Plot.cpp": '#include "platform/Window.h"\n'},
     ["studio/Plot.cpp includes platform/Window.h, but studio/ does not stand on platform/"]),
    ("the studio includes one of Zunda's windows",
     {"studio/Plot.cpp": '#include "graphs/GraphWindow.h"\n'},
     ["studio/Plot.cpp includes graphs/GraphWindow.h, but studio/ does not stand on graphs/"]),
    ("a test injects faults into the file layer",
     {"tests/files/FileTest.cpp": '#include "files/testing/Faults.h"\n'}, []),
    ("the file layer's own code includes its test seam",
     {"files/File.cpp": '#include "files/testing/Faults.h"\n'},
     ["files/File.cpp includes files/testing/Faults.h, the file layer's test seam"]),
    ("a companion program injects file faults",
     {"cli/db/Main.cpp": '#include "files/testing/Faults.h"\n'},
     ["cli/db/Main.cpp includes files/testing/Faults.h, the file layer's test seam"]),
    ("a program reads the store", {"cli/db/Main.cpp": '#include "cli/store/Store.h"\n'}, []),
    ("the store words its warnings by the front",
     {"cli/store/Store.cpp": '#include "cli/front/Front.h"\n'}, []),
    ("the studio reads the store", {"studio/Plot.cpp": '#include "cli/store/Store.h"\n'}, []),
    ("the store reads a program of its own",
     {"cli/store/Store.cpp": '#include "cli/db/Commands.h"\n', "cli/db/Commands.h": ""},
     ["cli/store/Store.cpp includes cli/db/Commands.h, but cli/store/ does not stand on cli/"]),
    ("the store reads the windows",
     {"cli/store/Store.cpp": '#include "speaker/SpeakerWindow.h"\n'},
     ["cli/store/Store.cpp includes speaker/SpeakerWindow.h, but cli/store/ does not stand on speaker/"]),
]

LAYER_FILES = {
    "files/File.h": "", "text/CodePage.h": "", "platform/qt/QtText.h": "", "platform/Window.h": "",
    "platform/qt/QtWindows.h": "", "platform/qt/GdiObject.h": "", "platform/testing/Inside.h": "",
    "core/Record.h": "", "cli/db/Main.h": "",
    "resources/Texts.h": "", "design/DesignWindow.h": "", "speaker/SpeakerWindow.h": "",
    "enclosure/EnclosureWindow.h": "", "graphs/GraphWindow.h": "", "shell/App.h": "",
    "studio/StudioWindow.h": "", "cli/store/Store.h": "", "files/testing/Faults.h": "",
    "cli/front/Front.h": "",
}


def Run(check, files):
    with tempfile.TemporaryDirectory() as root:
        for path, text in {**LAYER_FILES, **files}.items():
            os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
            with open(os.path.join(root, path), "w", encoding="utf-8") as f:
                f.write(text)
        done = subprocess.run([sys.executable, check, root], capture_output=True, text=True)
        return done.returncode, done.stdout.replace(root + os.sep, "")


def main(check):
    failed = 0
    for name, files, expected in CASES:
        status, output = Run(check, files)
        faults = output.splitlines()[:-1]  # the last line is the count
        wrong = (status != (1 if expected else 0) or len(faults) != len(expected)
                 or not all(any(piece in fault for fault in faults) for piece in expected))
        if wrong:
            failed += 1
            print(f"FAILED: {name}: exit {status}, expected {expected}\n{output}")
    print(f"{len(CASES) - failed} of {len(CASES)} trees judged as expected")
    return 1 if failed else 0


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    sys.exit(main(sys.argv[1]))
