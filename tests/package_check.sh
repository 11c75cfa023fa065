#!/bin/sh
# Builds the Debian package from a finished build and checks what apt would put on a machine:
# every file at its place with its mode and owner and nothing else, the control fields,
# stripped programs, gzipped manual pages, the packaged zunda starting from the menu entry's
# Exec line, and lintian's verdict.
# Usage: package_check.sh cpack build-dir version app-id "icon sizes" program...
# (an empty program name stands for a companion program this build does not have)
set -u
cpack=$1 build=$2 version=$3 id=$4 sizes=$5
shift 5

for tool in dpkg-deb dpkg-shlibdeps lintian file readelf; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "SKIP: $tool is not installed (Debian packages dpkg-dev, lintian, file, binutils)"
        exit 77
    fi
done

work=$(mktemp -d) || exit 1
pid=""
trap '[ -z "$pid" ] || kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

arch=$(dpkg --print-architecture)
deb=$work/zunda_${version}_$arch.deb
if ! "$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 \
        || [ ! -f "$deb" ]; then
    cat "$work/cpack.log"
    echo "FAIL: cpack did not write $(basename "$deb")"
    exit 1
fi

# The package holds exactly these files, each with its mode; directories are 755, and
# root owns everything.
programs=""
for p in "$@"; do [ -z "$p" ] || programs="$programs $p"; done
{
    for p in $programs; do
        echo "./usr/bin/$p -rwxr-xr-x"
        echo "./usr/share/man/man1/$p.1.gz -rw-r--r--"
    done
    for size in $sizes; do
        echo "./usr/share/icons/hicolor/${size}x$size/apps/$id.png -rw-r--r--"
    done
    echo "./usr/share/applications/$id.desktop -rw-r--r--"
    case " $programs " in *" zunda-studio "*)
        echo "./usr/share/applications/cz.zunda.ZundaStudio.desktop -rw-r--r--"
        echo "./usr/share/icons/hicolor/scalable/apps/cz.zunda.ZundaStudio.svg -rw-r--r--" ;;
    esac
    echo "./usr/share/metainfo/$id.metainfo.xml -rw-r--r--"
    echo "./usr/share/doc/zunda/copyright -rw-r--r--"
    echo "./usr/share/doc/zunda/changelog.Debian.gz -rw-r--r--"
} | sort >"$work/expected"
dpkg-deb -c "$deb" >"$work/listing" || fail "dpkg-deb cannot list the package"
awk '$1 !~ /^d/ { print $6, $1 }' "$work/listing" | sort >"$work/files"
if ! diff -u "$work/expected" "$work/files" >"$work/diff"; then
    fail "the package's files differ from the expected ones (- expected, + packaged):"
    sed '1,2d' "$work/diff"
fi
awk '$1 ~ /^d/ && $1 != "drwxr-xr-x" { print "FAIL: directory mode", $1, $6 }
     $2 != "root/root" { print "FAIL: owner", $2, $6 }' "$work/listing" >"$work/modes"
[ ! -s "$work/modes" ] || { cat "$work/modes"; fail "wrong directory modes or owners"; }

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = zunda ] || fail "Package is '$(field Package)'"
[ "$(field Version)" = "$version" ] || fail "Version is '$(field Version)', not $version"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture is '$(field Architecture)'"
[ "$(field Section)" = science ] || fail "Section is '$(field Section)'"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
[ -z "$(field Homepage)" ] || fail "a Homepage nobody has: $(field Homepage)"
[ "$(field Description | wc -l)" -ge 3 ] || fail "no long description"
depends=$(field Depends)
for d in fonts-liberation2 qt6-translations-l10n libqt6widgets6 libc6; do
    echo "$depends" | tr ',' '\n' | grep -q "^ *$d\( \|$\)" || fail "Depends lacks $d: $depends"
done

root=$work/root
dpkg-deb -x "$deb" "$root" || fail "dpkg-deb cannot unpack the package"
for p in $programs; do
    readelf -S --wide "$root/usr/bin/$p" 2>/dev/null | grep -q ' \.\(symtab\|debug_info\) ' \
        && fail "usr/bin/$p is not stripped"
    page=$root/usr/share/man/man1/$p.1.gz
    [ ! -f "$page" ] || gzip -cd "$page" | grep -q '^\.TH ' || fail "$p.1.gz is no gzipped manual page"
done

# The menu starts what the entry's Exec line names, found on PATH; it must be the packaged
# program and still be running after a few seconds (it would have ended at a failed start).
desktop=$root/usr/share/applications/$id.desktop
exec_line=$(sed -n 's/^Exec=//p' "$desktop" 2>/dev/null | sed 's/ %[A-Za-z]//g')
if [ -n "$exec_line" ]; then
    mkdir "$work/run"
    (cd "$work/run" && PATH="$root/usr/bin:$PATH" QT_QPA_PLATFORM=offscreen exec sh -c "exec $exec_line") \
        >"$work/run.log" 2>&1 &
    pid=$!
    sleep 3
    if kill -0 "$pid" 2>/dev/null; then
        [ "$(readlink "/proc/$pid/exe")" = "$root/usr/bin/zunda" ] \
            || fail "Exec=$exec_line started $(readlink "/proc/$pid/exe"), not the packaged zunda"
        kill "$pid"
        wait "$pid" 2>/dev/null
    else
        wait "$pid"
        fail "Exec=$exec_line ended at once with status $?: $(cat "$work/run.log")"
    fi
    pid=""
else
    fail "the desktop entry has no Exec line"
fi

# The one warning lintian keeps is explained in the README's packaging paragraph.
if ! lintian --pedantic --fail-on error,warning --suppress-tags initial-upload-closes-no-bugs \
        "$deb" >"$work/lintian" 2>&1; then
    cat "$work/lintian"
    fail "lintian"
fi

[ "$failures" -eq 0 ] || exit 1
echo "$(basename "$deb"): $(wc -l <"$work/files") files as expected, lintian clean"
