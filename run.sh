#!/bin/sh
# Installs what is missing, builds every program (Zunda, zunda-db, zunda-plot, zunda-box,
# zunda-studio) into build/, the build that "Installing" installs from, and starts Zunda in
# the current directory, where it keeps its driver database data.z20.
set -eu
src=$(cd "$(dirname "$0")" && pwd)
"$src/setup-deps.sh"
cmake -S "$src" -B "$src/build" -DCMAKE_BUILD_TYPE=Release -DZUNDA_TESTS=OFF >/dev/null
cmake --build "$src/build" -j"$(nproc)"
exec "$src/build/zunda"
