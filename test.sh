#!/bin/sh
# Installs what is missing, builds Zunda with its tests and runs every test headless.
set -eu
src=$(cd "$(dirname "$0")" && pwd)
build=${ZUNDA_BUILD_DIR:-"$src/build-tests"}
# qspeakers for its driver database, which the import tests read as real data; openscad
# renders zunda-box's models for the volume test; bsdextrautils has column, into which a
# manual page's example pipes a table (the docs test runs every documented command);
# python3-ezdxf reads zunda-box's DXF cut files back, a reader independent of the writer.
"$src/setup-deps.sh" qspeakers bsdextrautils locales librsvg2-bin poppler-utils xvfb xdotool xauth desktop-file-utils appstream python3 python3-pyatspi at-spi2-core dbus dpkg-dev lintian file openscad python3-ezdxf
cmake -S "$src" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZUNDA_TESTS=ON ${ZUNDA_CMAKE_FLAGS:-} >/dev/null
cmake --build "$build" -j"$(nproc)"
QT_QPA_PLATFORM=offscreen ctest --test-dir "$build" --output-on-failure -j"$(nproc)"
