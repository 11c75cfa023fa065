#!/bin/sh
# Installs Zunda into a fresh prefix and checks what a desktop needs of it: the binaries, the
# menu entry, the icons, the manual pages and the AppStream metainfo, each accepted by its
# validator and all naming one another consistently.
# Usage: install_check.sh cmake build-dir desktop-file-validate appstreamcli app-id "sizes"
#                         bindir datadir mandir   (the last three relative to the prefix)
set -u
cmake=$1 build=$2 validate_desktop=$3 appstreamcli=$4 id=$5 sizes=$6
bindir=$7 datadir=$8 mandir=$9

prefix=$(mktemp -d) || exit 1
trap 'rm -rf "$prefix"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

"$cmake" --install "$build" --prefix "$prefix" >/dev/null || { echo "FAIL: cmake --install"; exit 1; }

desktop=$prefix/$datadir/applications/$id.desktop
metainfo=$prefix/$datadir/metainfo/$id.metainfo.xml
programs="zunda zunda-db zunda-plot zunda-box zunda-studio"

for program in $programs; do
    [ -x "$prefix/$bindir/$program" ] || fail "$bindir/$program is missing or not executable"
done

if [ -f "$desktop" ]; then
    if out=$("$validate_desktop" "$desktop" 2>&1); then
        [ -z "$out" ] || fail "desktop-file-validate has remarks: $out"
    else
        fail "desktop-file-validate: $out"
    fi
    grep -qx "Exec=zunda" "$desktop" || fail "the desktop entry does not start zunda"
    grep -qx "Icon=$id" "$desktop" || fail "the desktop entry does not name the icon $id"
    grep -q '^Name\[cs\]=' "$desktop" || fail "the desktop entry has no Czech name"
    grep -q '^Comment\[cs\]=' "$desktop" || fail "the desktop entry has no Czech comment"
else
    fail "$desktop is missing"
fi

# Zunda Studio has a menu entry of its own, with its icon.
studio=$prefix/$datadir/applications/cz.zunda.ZundaStudio.desktop
if [ -f "$studio" ]; then
    out=$("$validate_desktop" "$studio" 2>&1) && [ -z "$out" ] || fail "desktop-file-validate, Zunda Studio: $out"
    grep -qx "Exec=zunda-studio %f" "$studio" || fail "the studio's desktop entry does not start zunda-studio"
    [ -f "$prefix/$datadir/icons/hicolor/scalable/apps/cz.zunda.ZundaStudio.svg" ] || fail "the studio's icon is missing"
else
    fail "$studio is missing"
fi

if [ -f "$metainfo" ]; then
    out=$("$appstreamcli" validate --no-net "$metainfo" 2>&1) || fail "appstreamcli validate: $out"
    grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" \
        || fail "the metainfo does not launch $id.desktop"
    grep -q "<id>$id</id>" "$metainfo" || fail "the metainfo id is not $id"
    for program in $programs; do
        grep -q "<binary>$program</binary>" "$metainfo" || fail "the metainfo does not list $program"
    done
else
    fail "$metainfo is missing"
fi

# A PNG starts with its signature and an IHDR chunk holding width and height big-endian.
for size in $sizes; do
    png=$prefix/$datadir/icons/hicolor/${size}x${size}/apps/$id.png
    if [ ! -f "$png" ]; then
        fail "$png is missing"
        continue
    fi
    head=$(od -An -v -tx1 -N24 "$png" | tr -d ' \n')
    want=$(printf '89504e470d0a1a0a0000000d49484452%08x%08x' "$size" "$size")
    [ "$head" = "$want" ] || fail "$png is not a ${size}x${size} PNG"
done
case " $sizes " in *" 32 "*) ;; *) fail "no 32x32 icon among: $sizes" ;; esac
[ "$(echo $sizes | wc -w)" -ge 2 ] || fail "no icon larger than 32x32"

# Each program has its manual page, accepted by groff without a warning.
for program in $programs; do
    manpage=$prefix/$mandir/man1/$program.1
    title=$(echo "$program" | tr '[:lower:]' '[:upper:]')
    if [ -f "$manpage" ]; then
        grep -q "^\.TH $title 1 " "$manpage" || fail "the manual page is not $program(1)"
        if command -v groff >/dev/null 2>&1; then
            out=$(LC_ALL=C.UTF-8 groff -k -man -Tutf8 -ww -z "$manpage" 2>&1)
            [ -z "$out" ] || fail "groff warns about $program(1): $out"
        fi
    else
        fail "$manpage is missing"
    fi
done

[ "$failures" -eq 0 ] || exit 1
echo "installed and validated: $(cd "$prefix" && find . -type f | sort | tr '\n' ' ')"
