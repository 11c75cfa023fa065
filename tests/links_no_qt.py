#!/usr/bin/env python3
"""Fails when a program's binary needs a Qt library: its dynamic section names each shared
library the loader must find, and a program without windows or drawings names none of Qt's.

Usage: links_no_qt.py program
"""
import os
import re
import subprocess
import sys

NEEDED = re.compile(r"\(NEEDED\)\s+Shared library: \[([^\]]+)\]")


def main(program):
    name = os.path.basename(program)
    done = subprocess.run(["readelf", "--dynamic", "--wide", program], capture_output=True, text=True)
    needed = NEEDED.findall(done.stdout)
    # A binary that cannot be read, or one that names no library at all, proves nothing.
    if done.returncode != 0 or not needed:
        print(f"cannot read the libraries {program} needs: {done.stderr.strip() or 'none named'}")
        return 2
    qt = [library for library in needed if library.startswith("libQt")]
    for library in qt:
        print(f"{name} needs {library}")
    print(f"{name} needs {len(needed)} libraries, {len(qt)} of them Qt's")
    return 1 if qt else 0


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    sys.exit(main(sys.argv[1]))
