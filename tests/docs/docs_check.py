#!/usr/bin/env python3
"""Runs every command that README.md and the manual pages' EXAMPLES show, as a user would
type them, and holds what they print against what the documents say they print.

README.md: every fenced block marked ``sh`` or ``console`` holds commands. In a ``console``
block a command starts with "$ " and the lines up to the next "$ " are its output as the
document shows it (standard error included, as a terminal shows it); a line "..." stands
for any number of lines, and a number shown is true to nine significant digits. A ``sh``
block shows no output: each of its commands must only succeed. A line ending in a
backslash goes on in the next one. An HTML comment just before a block can say

    <!-- docs: not run: REASON -->          the block is not run (it installs into the
                                            system, or it is this very test)
    <!-- docs: FILE is PATH -->             after the block, FILE in the current directory
                                            must be byte for byte the checkout's PATH

The README runs as one shell session, top to bottom, from a stand-in for the checkout: a
scratch directory that holds a copy of examples/ and build/ (the programs under test), with
HOME in the scratch directory too, so nothing the commands write can reach the checkout.
From the first "cd" on, every command must start and end outside that stand-in.

Manual pages: the lines of every .EX/.EE or .nf/.fi block in the EXAMPLES section are
commands (or, where a block has lines starting with "$ ", commands and their output as
above). Each page runs as a session of its own in a fresh copy of examples/, with the
programs on the PATH.

Usage: docs_check.py SOURCE_DIR PROGRAM_DIR
"""

import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile

MARK = "\x1edocs-check\x1e"
# Seconds for one whole session, which takes a few; ZUNDA_DOCS_TIMEOUT gives another.
SESSION_TIMEOUT = int(os.environ.get("ZUNDA_DOCS_TIMEOUT", "300"))


class Command:
    def __init__(self, where, text, expected=None, check_file=None):
        self.where = where          # "README.md:123"
        self.text = text            # the shell text, continuation lines joined as typed
        self.expected = expected    # list of lines, or None when the document shows none
        self.check_file = check_file  # (file, path in the checkout) for a comparison


def join_continuations(lines):
    """(line number, text) pairs, a backslash-ended line joined with the next."""
    joined = []
    pending = None
    for number, line in lines:
        if pending is not None:
            pending = (pending[0], pending[1] + "\n" + line)
        else:
            pending = (number, line)
        if not line.endswith("\\"):
            joined.append(pending)
            pending = None
    if pending is not None:
        joined.append(pending)
    return joined


def console_commands(name, lines):
    """Commands with their shown output from "$ " lines and the lines below them."""
    commands = []
    current = None
    index = 0
    while index < len(lines):
        number, line = lines[index]
        if line.startswith("$ "):
            text = line[2:]
            while text.endswith("\\") and index + 1 < len(lines):
                index += 1
                text += "\n" + lines[index][1]
            current = Command(f"{name}:{number}", text, [])
            commands.append(current)
        elif current is not None:
            current.expected.append(line)
        index += 1
    return commands


def plain_commands(name, lines):
    return [Command(f"{name}:{number}", text) for number, text in join_continuations(lines)
            if text.strip() and not text.lstrip().startswith("#")]


def readme_commands(path):
    name = os.path.basename(path)
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    commands = []
    directive = None
    index = 0
    while index < len(lines):
        line = lines[index]
        comment = re.fullmatch(r"<!-- docs: (.*) -->", line.strip())
        if comment:
            directive = comment.group(1)
            index += 1
            continue
        fence = re.fullmatch(r"```(\w*)\s*", line)
        if not fence:
            if line.strip():
                directive = None
            index += 1
            continue
        language = fence.group(1)
        body = []
        index += 1
        while index < len(lines) and not lines[index].startswith("```"):
            body.append((index + 1, lines[index]))
            index += 1
        index += 1
        if language not in ("sh", "console"):
            directive = None
            continue
        if directive and directive.startswith("not run"):
            directive = None
            continue
        block = console_commands(name, body) if language == "console" else plain_commands(name, body)
        commands += block
        if directive:
            check = re.fullmatch(r"(\S+) is (\S+)", directive)
            if not check:
                raise SystemExit(f"{name}: a docs comment says what this test does not know: {directive}")
            commands.append(Command(f"{name}:{body[-1][0] if body else index}",
                                    f"cmp {check.group(1)} <checkout>/{check.group(2)}",
                                    check_file=(check.group(1), check.group(2))))
        directive = None
    return commands


def unroff(line):
    """The text a reader sees of a line of roff: the escapes the examples use."""
    line = line.replace("\\e", "\0")
    for escape, text in (("\\-", "-"), ("\\(aq", "'"), ("\\(dq", '"'), ("\\(ti", "~"),
                         ("\\(ha", "^"), ("\\(ga", "`"), ("\\&", ""),
                         ("\\fB", ""), ("\\fI", ""), ("\\fR", ""), ("\\fP", "")):
        line = line.replace(escape, text)
    leftover = re.search(r"\\.?", line)
    if leftover:
        raise SystemExit(f"a roff escape the docs test does not read: {leftover.group(0)} in {line!r}")
    return line.replace("\0", "\\")


def man_commands(path, source):
    name = os.path.relpath(path, source)
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    commands = []
    in_examples = False
    block = None
    for number, line in enumerate(lines, 1):
        if line.startswith(".SH"):
            in_examples = line.split(None, 1)[1:] == ["EXAMPLES"]
            continue
        if not in_examples:
            continue
        if line.startswith((".EX", ".nf")):
            block = []
            continue
        if line.startswith((".EE", ".fi")):
            if block is not None:
                if any(text.startswith("$ ") for _, text in block):
                    commands += console_commands(name, block)
                else:
                    commands += plain_commands(name, block)
            block = None
            continue
        if block is not None and not line.startswith((".", "'")):
            block.append((number, unroff(line)))
    return commands


def documents(source):
    """README.md and every manual page of the checkout."""
    pages = []
    for root, dirs, files in os.walk(source):
        dirs[:] = sorted(d for d in dirs if not d.startswith((".", "build")))
        pages += [os.path.join(root, f) for f in sorted(files) if re.fullmatch(r"[\w.-]+\.[1-8]", f)]
    return pages


NUMBER = re.compile(r"[-+]?(?:\d+\.?\d*|\.\d+)(?:[eE][-+]?\d+)?")


def same_line(expected, actual):
    """Equal lines, where the numbers in them may differ in their last digits: a number the
    document shows is true when it agrees with the printed one to nine significant digits,
    so that rounding noise of a changed but equivalent computation is no drift."""
    if expected == actual:
        return True
    if NUMBER.sub("#", expected) != NUMBER.sub("#", actual):
        return False
    for shown, printed in zip(NUMBER.findall(expected), NUMBER.findall(actual)):
        if shown == printed:
            continue
        a, b = float(shown), float(printed)
        if abs(a - b) > 1e-9 * max(abs(a), abs(b)):
            return False
    return True


def matches(expected, actual):
    """Line lists alike, where an expected "..." line stands for any lines."""
    if not expected:
        return not actual
    if expected[0] == "...":
        return any(matches(expected[1:], actual[start:]) for start in range(len(actual) + 1))
    return bool(actual) and same_line(expected[0], actual[0]) and matches(expected[1:], actual[1:])


def run_session(commands, start, stand_in, source, environment, keep):
    """Runs the commands one after the other in one shell; the failures, in words. A file
    that differs from the document's picture is kept in keep."""
    # A pipeline fails where any of its commands fails, except one that the next command
    # stopped reading from (SIGPIPE, as "| head" does): the status of each is looked at, as
    # pipefail would but without counting that one.
    script = ["set +e", "exec </dev/null 2>&1", f"cd {shlex_quote(start)}"]
    for number, command in enumerate(commands):
        script.append(f"printf '%s{number} %s\\n' {shlex_quote(MARK)} \"$PWD\"")
        if command.check_file:
            script.append(f"cmp -- {shlex_quote(command.check_file[0])} "
                          f"{shlex_quote(os.path.join(source, command.check_file[1]))}")
        else:
            script.append(command.text)
        script.append('docs_status=("${PIPESTATUS[@]}"); docs_rc=0; docs_last=$((${#docs_status[@]} - 1))\n'
                      'for docs_i in "${!docs_status[@]}"; do\n'
                      '  docs_s=${docs_status[$docs_i]}\n'
                      '  if [ "$docs_s" != 0 ] && { [ "$docs_i" = "$docs_last" ] || [ "$docs_s" != 141 ]; }; then docs_rc=$docs_s; fi\n'
                      'done')
        script.append(f"printf '\\n%send {number} %d %s\\n' {shlex_quote(MARK)} \"$docs_rc\" \"$PWD\"")
    # The session in a process group of its own, so that a command that never ends (a
    # window waiting for its user) can be ended with everything it started.
    session = subprocess.Popen(["bash", "-c", "\n".join(script)], stdout=subprocess.PIPE,
                               stderr=subprocess.STDOUT, env=environment, start_new_session=True)
    try:
        printed_bytes, _ = session.communicate(timeout=SESSION_TIMEOUT)
        timed_out = False
    except subprocess.TimeoutExpired:
        os.killpg(session.pid, signal.SIGKILL)
        printed_bytes, _ = session.communicate()
        timed_out = True
    output = printed_bytes.decode("utf-8", errors="replace")
    failures = []
    for number, command in enumerate(commands):
        begin = re.search(re.escape(MARK) + f"{number} (.*)\n", output)
        end = re.search("\n" + re.escape(MARK) + f"end {number} (-?\\d+) (.*)\n", output)
        if begin and not end and timed_out:
            failures.append(f"{command.where}: it did not end within {SESSION_TIMEOUT} s of the "
                            f"session's start\n    $ {command.text}")
            break
        if not begin or not end:
            failures.append(f"{command.where}: the session ended before it ran\n    $ {command.text}")
            break
        printed = output[begin.end():end.start()]
        status = int(end.group(1))
        directories = (begin.group(1), end.group(2))
        lines = printed.split("\n") if printed else []
        if lines and lines[-1] == "":
            lines.pop()
        problems = []
        if command.check_file and status != 0:
            made, shown = command.check_file
            kept = os.path.join(keep, os.path.basename(shown))
            os.makedirs(keep, exist_ok=True)
            if os.path.isfile(os.path.join(directories[1], made)):
                shutil.copyfile(os.path.join(directories[1], made), kept)
            problems.append(f"{made} is not the {shown} that the document shows (where the change is "
                            f"meant, copy {kept}, the one this session made, over it)")
        elif status != 0:
            problems.append(f"exit status {status}")
        if command.expected is not None and not matches(command.expected, lines):
            problems.append("its output is not what the document shows")
        # From the "cd" that leaves the stand-in on, every command starts and ends outside it.
        first = first_cd(commands)
        checked = directories if number > first else directories[1:] if number == first else ()
        inside = [d for d in checked if stand_in and is_inside(d, stand_in)]
        if inside:
            problems.append(f"it runs inside the checkout ({inside[0]}), not in a directory of its own")
        if problems:
            text = f"{command.where}: {'; '.join(problems)}\n    $ {command.text}\n"
            if command.expected is not None:
                text += "  the document shows:\n" + "".join(f"    {l}\n" for l in command.expected)
            text += "  it printed:\n" + "".join(f"    {l}\n" for l in lines)
            failures.append(text)
    return failures


def first_cd(commands):
    for number, command in enumerate(commands):
        if re.search(r"(^|[;&|]\s*)cd\s", command.text):
            return number
    return len(commands)


def is_inside(directory, root):
    directory = os.path.realpath(directory)
    root = os.path.realpath(root)
    return directory == root or directory.startswith(root + os.sep)


def shlex_quote(text):
    return "'" + text.replace("'", "'\\''") + "'"


def main():
    if len(sys.argv) != 3:
        raise SystemExit(__doc__)
    source = os.path.realpath(sys.argv[1])
    programs = os.path.realpath(sys.argv[2])
    examples = os.path.join(source, "examples")
    if not os.path.isdir(examples):
        raise SystemExit(f"{examples}: no examples to run the documents on")
    keep = os.path.join(programs, "docs_check")
    scratch = tempfile.mkdtemp(prefix="zunda-docs-")
    if is_inside(scratch, source):
        raise SystemExit(f"{scratch}: the scratch directory is inside the checkout")
    try:
        home = os.path.join(scratch, "home")
        os.mkdir(home)
        environment = {key: value for key, value in os.environ.items()
                       if not key.startswith(("XDG_", "ZUNDA_")) and key not in ("OLDPWD", "CDPATH")}
        environment["HOME"] = home
        environment.setdefault("QT_QPA_PLATFORM", "offscreen")
        failures = []
        counted = 0

        # README.md from a stand-in for the checkout.
        stand_in = os.path.join(scratch, "zunda")
        os.mkdir(stand_in)
        shutil.copytree(examples, os.path.join(stand_in, "examples"))
        os.symlink(programs, os.path.join(stand_in, "build"))
        readme = readme_commands(os.path.join(source, "README.md"))
        counted += len(readme)
        failures += run_session(readme, stand_in, stand_in, source, environment, keep)

        # Each manual page in a fresh copy of the examples, the programs on the PATH.
        with_programs = dict(environment)
        with_programs["PATH"] = programs + os.pathsep + environment.get("PATH", "/usr/bin:/bin")
        for page in documents(source):
            commands = man_commands(page, source)
            if not commands:
                continue
            counted += len(commands)
            directory = os.path.join(scratch, "man-" + os.path.basename(page))
            shutil.copytree(examples, directory)
            failures += run_session(commands, directory, None, source, with_programs, keep)

        if counted == 0:
            raise SystemExit("no command found in the documents")
        for failure in failures:
            print(failure)
        print(f"{counted} documented commands run, {len(failures)} failed")
        return 1 if failures else 0
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
