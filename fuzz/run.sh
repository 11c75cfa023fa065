#!/bin/sh
# Builds the libFuzzer targets with clang and runs each for N seconds (default 60) on a copy
# of its committed corpus, so a run never grows the tree. Any crash fails the run and leaves
# its input in the build directory. Usage: fuzz/run.sh [seconds]
# Every corpus/NAME/ is run by the target fuzz_NAME, with NAME.dict when there is one.
set -eu
seconds=${1:-60}
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ZUNDA_FUZZ_BUILD_DIR:-"$root/build-fuzz"}

"$root/setup-deps.sh" clang libclang-rt-14-dev
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DZUNDA_FUZZ=ON -DZUNDA_TESTS=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target fuzzers

export ASAN_OPTIONS="${ASAN_OPTIONS:-}:abort_on_error=1"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-}:print_stacktrace=1:halt_on_error=1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM
artifacts="$build/fuzz/artifacts"
mkdir -p "$artifacts"

status=0
for corpus in "$root"/fuzz/corpus/*/; do
    name=$(basename "$corpus")
    target="$build/fuzz/fuzz_$name"
    log="$build/fuzz/fuzz_$name.log"
    if [ ! -x "$target" ]; then
        echo "fuzz_$name: no such target for fuzz/corpus/$name/" >&2
        status=1
        continue
    fi
    cp -R "$corpus" "$work/$name"
    dict=""
    [ -f "$root/fuzz/$name.dict" ] && dict="-dict=$root/fuzz/$name.dict"
    if "$target" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
        -artifact_prefix="$artifacts/$name-" $dict "$work/$name" >"$log" 2>&1; then
        runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
        echo "fuzz_$name: ${runs:-?} executions in $seconds s, no crash"
    else
        tail -n 40 "$log" >&2
        echo "fuzz_$name: FAILED, full log $log, crashing input in $artifacts/" >&2
        status=1
    fi
done
exit $status
