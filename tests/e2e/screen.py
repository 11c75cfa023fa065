"""The running program as seen on the screen: X input through xdotool, and
Qt's accessibility bridge (AT-SPI) for names, texts, states and extents."""

import subprocess
import time

import pyatspi

TIMEOUT = 15.0

FRAME_TITLE = "Zunda v2.0"
SPEAKER_TITLE = "Parametry reproduktoru"
# Client offset of the fs field inside the speaker window, used when the field
# carries no accessible name.
FS_FIELD_AT = (170, 70)
FS_LABEL = "Rezonanční frekvence"


class Failure(Exception):
    pass


def log(message):
    print(message, flush=True)


def wait_for(what, probe, timeout=TIMEOUT):
    """Polls probe until it returns something true; objects that vanish while
    being read count as 'not yet'."""
    end = time.monotonic() + timeout
    while True:
        try:
            result = probe()
        except Failure:
            raise
        except Exception:  # a defunct accessible raises from the bridge
            result = None
        if result:
            return result
        if time.monotonic() > end:
            raise Failure("timed out waiting for " + what)
        time.sleep(0.05)


def xdotool(*args):
    done = subprocess.run(["xdotool", *map(str, args)], capture_output=True, text=True)
    if done.returncode != 0:
        raise Failure("xdotool %s failed: %s" % (" ".join(map(str, args)), done.stderr.strip()))
    return done.stdout.strip()


def walk(node):
    yield node
    for child in node:
        if child is not None:
            yield from walk(child)


def extents(node):
    box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return box.x, box.y, box.width, box.height


def text_of(node):
    return node.queryText().getText(0, -1)


def showing(node):
    return node.getState().contains(pyatspi.STATE_SHOWING)


def focused(node):
    return node.getState().contains(pyatspi.STATE_FOCUSED)


def click(node):
    x, y, w, h = extents(node)
    if w <= 0 or h <= 0:
        raise Failure("%s %r has no area on the screen" % (node.getRoleName(), node.name))
    xdotool("mousemove", "--sync", x + w // 2, y + h // 2, "click", "1")


class Program:
    def __init__(self, binary, workdir):
        self.proc = subprocess.Popen([binary], cwd=workdir)
        self.app = wait_for("the program on the accessibility bus", self._find_app)

    def _find_app(self):
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.get_process_id() == self.proc.pid:
                return app
        if self.proc.poll() is not None:
            raise Failure("zunda ended early with exit code %d" % self.proc.returncode)
        return None

    def find(self, role, name=None, within=None, only_showing=True):
        for node in walk(within or self.app):
            if node.getRoleName() != role:
                continue
            if name is not None and node.name != name:
                continue
            if only_showing and not showing(node):
                continue
            return node
        return None

    def frame(self):
        return self.find("frame", FRAME_TITLE)

    def children(self):
        """Titles of the open child windows of the frame's workspace."""
        frame = self.frame()
        workspace = next(c for c in frame if c is not None and c.getRoleName() == "layered pane")
        return [c.name for c in workspace if c is not None and c.getRoleName() == "frame"]

    def menu_command(self, *path):
        """Clicks through the menu bar: a bar command, or a popup and one of its items."""
        bar = wait_for("the menu bar", lambda: self.find("menu bar", within=self.frame()))
        item = wait_for("menu bar item " + path[0], lambda: self.find("menu item", path[0], bar))
        click(item)
        for name in path[1:]:
            entry = wait_for("menu item %r" % name, lambda: self._open_item(item, name))
            click(entry)

    def _open_item(self, parent, name):
        node = self.find("menu item", name, parent)
        return node if node is not None and extents(node)[2] > 0 else None

    def open_window(self, menu, item, title):
        before = self.children()
        self.menu_command(menu, item)
        wait_for("the window %r" % title, lambda: self.children() == before + [title])
        log("opened %r from %s > %s" % (title, menu, item))

    def speaker_fields(self):
        window = wait_for("the speaker window", lambda: self.find("frame", SPEAKER_TITLE))
        return window, [n for n in walk(window) if n.getRoleName() == "text"]

    def fs_field(self):
        window, fields = self.speaker_fields()
        for field in fields:
            if field.name == FS_LABEL:
                return field
        client = next(c for c in window if c is not None and c.getRoleName() == "filler")
        cx, cy, _, _ = extents(client)
        for field in fields:
            if extents(field)[:2] == (cx + FS_FIELD_AT[0], cy + FS_FIELD_AT[1]):
                return field
        return None

    def field_texts(self):
        return [text_of(f) for f in self.speaker_fields()[1]]

    def exit(self):
        self.menu_command("Konec")
        try:
            code = self.proc.wait(TIMEOUT)
        except subprocess.TimeoutExpired:
            raise Failure("zunda did not end after Konec")
        if code != 0:
            raise Failure("zunda ended with exit code %d" % code)
        log("Konec: exit code 0")

    def kill(self):
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()
