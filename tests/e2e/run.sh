#!/bin/sh
# End-to-end run of the built zunda binary on a private Xvfb display with real
# X input events (xdotool). Usage: run.sh ZUNDA_BINARY [SCREENSHOT_PNG]
# Exits 77 (skipped) when Xvfb or xdotool is missing.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
if [ $# -lt 1 ] || [ ! -x "$1" ]; then
    echo "usage: $0 ZUNDA_BINARY [SCREENSHOT_PNG]" >&2
    exit 2
fi
zunda=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
screenshot=${2:-}
case $screenshot in "" | /*) ;; *) screenshot=$PWD/$screenshot ;; esac

for tool in Xvfb xdotool; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "SKIP: $tool is not installed"
        exit 77
    fi
done
# The accessibility client library lives in Debian's own Python.
python=${ZUNDA_E2E_PYTHON:-/usr/bin/python3}
if ! "$python" -c 'import pyatspi' 2>/dev/null; then
    echo "FAIL: $python cannot import pyatspi (Debian packages python3-pyatspi at-spi2-core)"
    exit 1
fi
if ! command -v dbus-run-session >/dev/null 2>&1; then
    echo "FAIL: dbus-run-session is not installed (Debian package dbus)"
    exit 1
fi

tmp=$(mktemp -d)
xvfb=""
cleanup() {
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
    rm -rf "$tmp"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

# -displayfd lets the server pick a free display and tell us, with no race
# against other servers starting at the same time.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$tmp/display" 2>"$tmp/xvfb.log" &
xvfb=$!
tries=0
while [ ! -s "$tmp/display" ]; do
    tries=$((tries + 1))
    if [ "$tries" -gt 100 ] || ! kill -0 "$xvfb" 2>/dev/null; then
        echo "FAIL: Xvfb did not start"; cat "$tmp/xvfb.log"; exit 1
    fi
    sleep 0.1
done
DISPLAY=:$(cat "$tmp/display")
export DISPLAY

mkdir -m 700 "$tmp/runtime" "$tmp/work"
export XDG_RUNTIME_DIR="$tmp/runtime"
export QT_QPA_PLATFORM=xcb
export PYTHONDONTWRITEBYTECODE=1
export QT_ACCESSIBILITY=1
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
unset DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS

# The accessibility bus needs no X connection of its own; without DISPLAY its
# launcher does not outlive the display.
status=0
env -u DISPLAY dbus-run-session -- env DISPLAY="$DISPLAY" \
    "$python" "$here/drive.py" "$zunda" "$tmp/work" ${screenshot:+"$screenshot"} || status=$?
exit "$status"
