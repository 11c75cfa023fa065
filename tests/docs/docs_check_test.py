#!/usr/bin/env python3
"""The docs test itself, on small checkouts: it passes documents that are true and fails
each kind of untruth it is there for.

Usage: docs_check_test.py DOCS_CHECK
"""

import os
import subprocess
import sys
import tempfile

# A program of the "build" that prints its arguments and a number, or fails on "fail".
PROGRAM = """#!/bin/sh
[ "$1" = fail ] && { echo "greet: failed" >&2; exit 1; }
echo "hello $*"
echo "pi 3.14159265358979"
echo "note" >&2
"""

SETUP = """```sh
export PATH="$PWD/build:$PATH"
cp -r examples ~/w && cd ~/w
```
"""

CASES = [
    # (what, README after the setup, manual page EXAMPLES lines, passes, text in the report)
    ("shown output", "```console\n$ greet a\nhello a\npi 3.14159265358979\nnote\n```\n", None, True, None),
    ("last digits", "```console\n$ greet a\nhello a\npi 3.141592653589\nnote\n```\n", None, True, None),
    ("any lines", "```console\n$ greet a\n...\nnote\n$ cat data.txt\nexample data\n```\n", None, True, None),
    ("other output", "```console\n$ greet a\nhello b\n...\n```\n", None, False, "not what the document shows"),
    ("other number", "```console\n$ greet a\nhello a\npi 3.15\nnote\n```\n", None, False, "not what the document shows"),
    ("failing command", "```sh\ngreet fail\n```\n", None, False, "exit status 1"),
    ("failing inside a pipe", "```sh\ngreet fail | cat\n```\n", None, False, "exit status 1"),
    ("head ends a pipe", "```sh\ngreet a | head -1\n```\n", None, True, None),
    ("not run", "<!-- docs: not run: it would fail -->\n```sh\ngreet fail\n```\n", None, True, None),
    ("back in the checkout", "```sh\ncd \"$OLDPWD\" && greet a\n```\n", None, False, "runs inside the checkout"),
    ("picture shown", "<!-- docs: data.txt is examples/data.txt -->\n```sh\ngreet a\n```\n", None, True, None),
    ("picture not shown", "<!-- docs: out.txt is examples/data.txt -->\n```sh\ngreet a > out.txt\n```\n", None, False, "out.txt is not the examples/data.txt"),
    ("never ends", "```sh\nsleep 60\n```\n", None, False, "did not end within 5 s"),
    ("manual page", "", ["greet a", "cat data.txt"], True, None),
    ("manual page failing", "", ["greet \\-\\-x", "greet fail"], False, "page.1:"),
]


def run(docs_check, readme, page):
    with tempfile.TemporaryDirectory() as top:
        source = os.path.join(top, "src")
        build = os.path.join(top, "build")
        os.makedirs(os.path.join(source, "examples"))
        os.mkdir(build)
        with open(os.path.join(source, "examples", "data.txt"), "w") as f:
            f.write("example data\n")
        with open(os.path.join(build, "greet"), "w") as f:
            f.write(PROGRAM)
        os.chmod(os.path.join(build, "greet"), 0o755)
        with open(os.path.join(source, "README.md"), "w") as f:
            f.write("# Test\n\n" + SETUP + "\n" + readme)
        if page is not None:
            with open(os.path.join(source, "page.1"), "w") as f:
                f.write(".TH PAGE 1\n.SH EXAMPLES\n.EX\n" + "\n".join(page) + "\n.EE\n.SH SEE ALSO\n")
        environment = dict(os.environ, ZUNDA_DOCS_TIMEOUT="5")
        result = subprocess.run([sys.executable, docs_check, source, build], stdout=subprocess.PIPE,
                                stderr=subprocess.STDOUT, text=True, timeout=120, env=environment)
        return result.returncode, result.stdout


def main():
    docs_check = sys.argv[1]
    failed = 0
    for what, readme, page, passes, report in CASES:
        code, output = run(docs_check, readme, page)
        if (code == 0) != passes or (report and report not in output):
            failed += 1
            print(f"{what}: exit {code}, expected {'a pass' if passes else 'a failure'}"
                  f"{' naming ' + repr(report) if report else ''}\n{output}")
    print(f"{len(CASES)} cases, {failed} wrong")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
