#!/bin/sh
# Installs what is missing, builds Zunda and starts it in the current directory, where it
# keeps its driver database data.z20.
set -eu
src=$(cd "$(dirname "$0")" && pwd)
"$src/setup-deps.sh"
cmake -S "$src" -B "$src/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZUNDA_TESTS=OFF >/dev/null
cmake --build "$src/build" -j"$(nproc)" --target zunda
exec "$src/build/zunda"
