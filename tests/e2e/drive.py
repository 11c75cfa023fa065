"""Drives the real zunda binary on a real X server with real input events.

Run by run.sh inside an Xvfb display and a private D-Bus session. The program
is found and read through Qt's accessibility bridge (AT-SPI): names, texts and
screen extents of its windows and controls. Every action is an X input event
sent by xdotool (pointer clicks and key presses); nothing is invoked through
the accessibility interface, and the program has no hooks for this test.

Usage: drive.py ZUNDA_BINARY WORKDIR [SCREENSHOT_PNG]
"""

import os
import shutil
import struct
import subprocess
import sys
import time

import pyatspi

from screen import (FRAME_TITLE, SPEAKER_TITLE, Failure, Program, click, focused, log,
                    text_of, wait_for, xdotool)

LOAD_ERROR_TITLE = "Zunda 2.0"
LOAD_ERROR_TEXT = "Nelze načíst databázi reproduktorů."
EXAMPLE_NAME = "BASS 15´´(PŘÍKLAD)"
EXAMPLE_NAME_BYTES = b"BASS 15\xb4\xb4(P\xd8\xcdKLAD)"
# fs, Qts, Vas, Pmax, sensitivity, Rdc, Znom, Sd, Xmax of the example driver.
EXAMPLE_VALUES = (30.0, 0.27, 255.0, 300.0, 99.0, 6.0, 8.0, 855.0, 7.0)
NEW_FS_TYPED = "31.5"
NEW_FS_SHOWN = " 31.50"
STORE_BUTTON = "Uložit do databáze"

GRAPHS_MENU = "Grafy závislostí..."
OBJECT_MENU = "Objekt"
# Menu item -> title of the child window it opens.
GRAPH_WINDOWS = [
    ("frez na Vb (uzavř.box)", "fc,Qtc = F(Vb) uzavřený box"),
    ("p[1m] na freq (uzavř.box)", "p,y = F(f) uzavřený box, p=97dB"),
    ("p[1m] na freq (bassreflex)", "p,y = F(f) bassreflex, p=97dB"),
    ("délky nátrubku na fb (bassreflex) ", "l = F(fb),Vb,Sb  bassreflex"),
]
ENCLOSURE = ("Ozvučnice", "Ozvučnice")


def expect(what, actual, wanted):
    if actual != wanted:
        raise Failure("%s: got %r, expected %r" % (what, actual, wanted))


def check_database(path, fs):
    data = open(path, "rb").read()
    expect("size of data.z20", len(data), 56)
    name = data[:20].split(b"\0", 1)
    if len(name) != 2:
        raise Failure("the name in data.z20 has no terminator: %r" % data[:20])
    expect("name in data.z20", name[0], EXAMPLE_NAME_BYTES)
    stored = struct.unpack("<9f", data[20:56])
    wanted = tuple(struct.unpack("<f", struct.pack("<f", v))[0] for v in (fs,) + EXAMPLE_VALUES[1:])
    expect("numbers in data.z20", stored, wanted)
    return data


def first_run(binary, workdir):
    """Empty directory: the load error, the example driver, a new fs, a graph, Konec."""
    program = Program(binary, workdir)
    try:
        alert = wait_for("the load error box", lambda: program.find("alert", LOAD_ERROR_TITLE))
        wait_for("its text", lambda: program.find("label", LOAD_ERROR_TEXT, alert))
        wait_for("its OK button", lambda: program.find("push button", "OK", alert))
        box = xdotool("search", "--sync", "--name", "^%s$" % LOAD_ERROR_TITLE).split()[0]
        # The key goes wherever the X input focus is; the box takes it when it appears.
        wait_for("the input focus on the box", lambda: xdotool("getwindowfocus") == box)
        xdotool("key", "Return")
        wait_for("the box to close", lambda: program.find("alert", LOAD_ERROR_TITLE) is None)
        wait_for("the frame", program.frame)
        log("load error box confirmed with Enter")

        expect("open windows", program.children(), [SPEAKER_TITLE])
        wait_for("the example driver in the list",
                 lambda: program.find("combo box", EXAMPLE_NAME))
        wait_for("the driver count", lambda: program.find("label", "Počet položek: 1"))
        texts = program.field_texts()
        expect("speaker fields", texts,
               [EXAMPLE_NAME, " 30.00", " 0.27", "255.0", "300.0", " 99.0", " 6.00", " 8.0",
                "  855", " 7.0"])
        log("example driver shown: %r" % texts)

        fs = wait_for("the fs field", program.fs_field)
        click(fs)
        wait_for("the focus in the fs field", lambda: focused(fs))
        xdotool("key", "ctrl+a")
        xdotool("type", "--delay", "40", NEW_FS_TYPED)
        wait_for("the typed text", lambda: text_of(fs) == NEW_FS_TYPED)
        xdotool("key", "Tab")
        wait_for("the fs field to show %r" % NEW_FS_SHOWN, lambda: text_of(fs) == NEW_FS_SHOWN)
        qts = program.speaker_fields()[1][2]
        wait_for("the focus in the Qts field", lambda: focused(qts))
        log("typed %s and Tab: fs shows %r, focus in Qts" % (NEW_FS_TYPED, NEW_FS_SHOWN))

        # Edits change the design only; the driver list, which is what the file
        # holds, takes them when the driver is stored.
        click(program.find("push button", STORE_BUTTON))
        wait_for("the button to take the focus",
                 lambda: focused(program.find("push button", STORE_BUTTON)))
        expect("driver list after storing", program.find("combo box").name, EXAMPLE_NAME)
        expect("driver count after storing",
               program.find("label", "Počet položek: 1") is not None, True)
        log("clicked %r: the example driver took the new fs" % STORE_BUTTON)

        program.open_window(GRAPHS_MENU, *GRAPH_WINDOWS[0])
        program.exit()
    finally:
        program.kill()
    data = check_database(os.path.join(workdir, "data.z20"), float(NEW_FS_TYPED))
    log("data.z20: 56 bytes, example record with fs %s" % NEW_FS_TYPED)
    return data


def second_run(binary, workdir, saved, screenshot):
    """Starts from the saved file: no box, the new fs shown, every window opened."""
    program = Program(binary, workdir)
    try:
        wait_for("the frame", program.frame)
        fs = wait_for("the fs field", program.fs_field)
        wait_for("fs %r" % NEW_FS_SHOWN, lambda: text_of(fs) == NEW_FS_SHOWN)
        if program.find("alert", only_showing=False) is not None:
            raise Failure("a message box appeared although data.z20 exists")
        log("second run: no message box, fs shows %r" % NEW_FS_SHOWN)

        # The workspace places each new window where it overlaps least; this order
        # leaves the most of every window in view on the screenshot.
        for item in reversed(GRAPH_WINDOWS):
            program.open_window(GRAPHS_MENU, *item)
        program.open_window(OBJECT_MENU, *ENCLOSURE)
        if screenshot:
            take_screenshot(screenshot)
        program.exit()
    finally:
        program.kill()
    expect("data.z20 after the second run", open(os.path.join(workdir, "data.z20"), "rb").read(),
           saved)
    log("data.z20 unchanged by the second run")


def take_screenshot(path):
    if shutil.which("import") is None:
        log("no screenshot: ImageMagick's import is not installed")
        return
    frame = xdotool("search", "--name", "^%s$" % FRAME_TITLE).split()[0]
    time.sleep(0.5)  # let the last window paint
    subprocess.run(["import", "-window", frame, path], check=True)
    log("screenshot written to " + path)


def main():
    binary, workdir = sys.argv[1], sys.argv[2]
    screenshot = sys.argv[3] if len(sys.argv) > 3 else None
    # Start the accessibility bus before the program, so Qt finds it at once.
    pyatspi.Registry.getDesktop(0)
    try:
        saved = first_run(binary, workdir)
        second_run(binary, workdir, saved, screenshot)
    except Failure as failure:
        log("FAIL: %s" % failure)
        return 1
    log("PASS")
    return 0


if __name__ == "__main__":
    sys.exit(main())
