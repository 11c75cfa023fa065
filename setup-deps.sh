#!/bin/sh
# Installs the Debian packages Zunda needs that are not installed yet (through sudo when
# not run as root). Usage: ./setup-deps.sh [extra packages...]
# libdxflib-dev: zunda-box writes its DXF cut files with dxflib.
# libicu-dev: the companions' Unicode rules for names (decomposition, letter case).
# libexpat1-dev: zunda-db reads QSpeakers' XML database with expat.
set -eu
# qt6-tools-dev (LinguistTools for CMake) and qt6-l10n-tools (lrelease, lupdate) build and
# check zunda-studio's Czech translation.
need="cmake g++ make pkg-config qt6-base-dev qt6-svg-dev qt6-tools-dev qt6-l10n-tools qt6-translations-l10n fonts-liberation2 libgl-dev googletest libgtest-dev libacl1-dev libattr1-dev libdxflib-dev libicu-dev libexpat1-dev $*"
missing=""
for p in $need; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
echo "Installing:$missing"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq $missing
