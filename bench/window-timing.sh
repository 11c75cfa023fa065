#!/bin/bash
# Times whole processes from exec to a viewable main window on the X server in DISPLAY:
# each program is launched, xdotool is asked again and again whether a visible window of
# its title exists, and the program is killed once it does. Neither program is told that
# it is being timed. Prints the median, minimum and maximum over the runs, and the peak
# resident memory (VmHWM) each process had reached when its window was found.
#
# Usage: window-timing.sh RUNS ZUNDA_BINARY BARE_QT_BINARY [SHOWN_TEXTS_BINARY]
set -euo pipefail
runs=$1
# Absolute, because each program starts in the scratch directory.
zunda=$(realpath "$2")
bare=$(realpath "$3")
texts=${4:+$(realpath "$4")}

# A scratch directory with a one-driver data.z20, so that Zunda starts without a message.
work=$(mktemp -d /tmp/zunda-window-timing-XXXXXX)
trap 'rm -rf "$work"' EXIT
printf '\102\105\116\103\110\040\061\062\000\000\000\000\000\000\000\000\000\000\000\000'\
'\000\000\260\101\173\024\256\076\000\000\113\103\000\000\310\102\000\000\264\102'\
'\146\146\326\100\000\000\000\101\000\000\365\103\000\000\240\100' >"$work/data.z20"

# One launch: prints milliseconds from exec to the window, then the VmHWM in kB.
launch() {
    local binary=$1 title=$2 start end pid peak
    start=$EPOCHREALTIME
    (cd "$work" && exec "$binary") >/dev/null 2>&1 &
    pid=$!
    until xdotool search --onlyvisible --name "$title" >/dev/null 2>&1; do
        if ! kill -0 "$pid" 2>/dev/null; then
            echo "$binary ended before its window showed" >&2
            return 1
        fi
    done
    end=$EPOCHREALTIME
    peak=$(awk '/^VmHWM:/ {print $2}' "/proc/$pid/status")
    kill -KILL "$pid"
    wait "$pid" 2>/dev/null || true
    echo "$(( (${end//[.,]/} - ${start//[.,]/}) / 1000 )) $peak"
}

# The cost of one poll, which bounds the resolution of the figures.
poll_start=$EPOCHREALTIME
for _ in 1 2 3 4 5 6 7 8 9 10; do xdotool search --onlyvisible --name NoSuchWindow >/dev/null 2>&1 || true; done
poll_end=$EPOCHREALTIME
echo "one xdotool poll: $(( (${poll_end//[.,]/} - ${poll_start//[.,]/}) / 10000 )) ms"

declare -A binaries titles labels times peaks
names="zunda bare"
binaries[zunda]=$zunda; titles[zunda]='^Zunda v2\.0$'; labels[zunda]="zunda           "
binaries[bare]=$bare; titles[bare]='^BareQtWindow$'; labels[bare]="BareQtWindow    "
if [ -n "$texts" ]; then
    names+=" texts"
    binaries[texts]=$texts; titles[texts]='^ShownTextsWindow$'; labels[texts]="ShownTextsWindow"
fi
for name in $names; do
    times[$name]=""; peaks[$name]=""
    # A first launch of each fills the page cache; it is not counted.
    launch "${binaries[$name]}" "${titles[$name]}" >/dev/null
done
for ((i = 0; i < runs; ++i)); do
    # In turn, so that a change in the machine's load hits all alike.
    for name in $names; do
        read -r ms kb < <(launch "${binaries[$name]}" "${titles[$name]}")
        times[$name]+="$ms "; peaks[$name]+="$kb "
    done
done

summary() {
    tr ' ' '\n' | grep . | sort -n | awk '{v[NR] = $1} END {
        m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
        printf "median %s, min %s, max %s", m, v[1], v[NR]}'
}
for name in $names; do
    echo "${labels[$name]} exec to visible window (ms, $runs runs): $(summary <<<"${times[$name]}")"
    echo "${labels[$name]} VmHWM at that moment (kB):              $(summary <<<"${peaks[$name]}")"
done
