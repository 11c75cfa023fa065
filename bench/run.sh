#!/bin/sh
# Builds the benchmarks in Release and runs them with repetitions, printing the medians:
# the windows, start-up and the database on Qt's offscreen platform, the memory of the
# program with all six windows open, and then, under Xvfb, the whole process from exec to
# a visible frame beside a bare Qt 6 window, and beside that window showing Zunda's texts.
#
# ZUNDA_BENCH_BUILD_DIR chooses the build directory (default build-bench in the source
# tree), ZUNDA_BENCH_REPETITIONS the repetitions of each benchmark (default 10) and
# ZUNDA_BENCH_LAUNCHES the launches of each program under Xvfb (default 30).
set -eu
src=$(cd "$(dirname "$0")/.." && pwd)
build=${ZUNDA_BENCH_BUILD_DIR:-"$src/build-bench"}
repetitions=${ZUNDA_BENCH_REPETITIONS:-10}
launches=${ZUNDA_BENCH_LAUNCHES:-30}

"$src/setup-deps.sh" libbenchmark-dev xvfb xdotool xauth
cmake -S "$src" -B "$build" -DCMAKE_BUILD_TYPE=Release -DZUNDA_BENCH=ON -DZUNDA_TESTS=OFF \
    >/dev/null
cmake --build "$build" -j"$(nproc)" --target zunda_benchmarks >/dev/null

# Qt's warnings about the offscreen platform go to a log, the figures to the screen.
log="$build/bench-stderr.log"
: >"$log"
export QT_QPA_PLATFORM=offscreen
echo "== Medians over $repetitions repetitions (start-up: over 30 starts)"
"$build/bench/zunda_bench" --benchmark_repetitions="$repetitions" \
    --benchmark_report_aggregates_only=true 2>>"$log" |
    grep -E '^Benchmark|_median|ERROR' | sed 's/_median//'
echo
echo "== Peak resident memory, all six windows open (a process of its own)"
"$build/bench/zunda_bench_memory" 2>>"$log" | grep -E '^Benchmark|^Memory|ERROR'
unset QT_QPA_PLATFORM

echo
echo "== Exec to a visible frame under Xvfb, $launches launches each"
# -noreset: without it Xvfb resets whenever its last client leaves, and each next client
# waits some 50 ms for the reset; a desktop's X server never resets between programs.
xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" \
    "$src/bench/window-timing.sh" "$launches" "$build/zunda" "$build/bench/bare_qt_window" \
    "$build/bench/shown_texts_window"

echo
echo "== The design engine: one sweep of 200 frequencies, two filters, each kind of box"
QT_QPA_PLATFORM=offscreen "$build/bench/zunda_bench_engine" --benchmark_repetitions="$repetitions" \
    --benchmark_report_aggregates_only=true 2>>"$log" | grep -E '^Benchmark|_median|ERROR' |
    sed 's/_median//'
echo
echo "== zunda-studio: eight designs of 200 points on one graph (a frame at 60 Hz is 16.7 ms)"
"$build/bench/zunda_bench_studio" --benchmark_repetitions="$repetitions" \
    --benchmark_report_aggregates_only=true 2>>"$log" | grep -E '^Benchmark|_median|ERROR' |
    sed 's/_median//'
echo
echo "== zunda-plot end to end, $launches runs each"
"$src/bench/plot-timing.sh" "$launches" "$build/zunda-plot"
