#!/usr/bin/env bash
# Makes the Debian package with cpack from an already built tree, unpacks it
# and checks it. Exits 77 (skipped) when a packaging tool is missing.
# Usage: check-package.sh <cpack> <CPackConfig.cmake> <version> <bin folder> <source folder> [<output folder>]
# With an output folder the package is kept there; its path is the last line.
set -euo pipefail
cpack=$1 config=$2 version=$3 bindir=$4 source=$5 output=${6:-}

for tool in dpkg-deb dpkg-shlibdeps file lintian desktop-file-validate appstreamcli; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIPPED: $tool is not installed (scripts/common.sh lists the packaging tools)"
        exit 77
    fi
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# What the package holds is readable by all, whatever the umask of the one
# building it.
umask 022
out=${output:-$work/out}
"$cpack" --config "$config" -B "$out" >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; fail "cpack"; }
deb=$out/ordavia_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || fail "no $(basename "$deb"); cpack made: $(ls "$work/out")"

# Every file, and nothing else: a lost or stray install rule shows here.
expected=$(sort <<LIST
./usr/$bindir/ordavia
./usr/$bindir/ordavia-dat
./usr/$bindir/ordavia-editor
./usr/share/applications/ordavia-editor.desktop
./usr/share/applications/ordavia.desktop
./usr/share/doc/ordavia/changelog.gz
./usr/share/doc/ordavia/copyright
./usr/share/icons/hicolor/128x128/apps/ordavia.png
./usr/share/icons/hicolor/16x16/apps/ordavia.png
./usr/share/icons/hicolor/24x24/apps/ordavia.png
./usr/share/icons/hicolor/256x256/apps/ordavia.png
./usr/share/icons/hicolor/32x32/apps/ordavia.png
./usr/share/icons/hicolor/48x48/apps/ordavia.png
./usr/share/icons/hicolor/64x64/apps/ordavia.png
./usr/share/icons/hicolor/scalable/apps/ordavia.svg
./usr/share/lintian/overrides/ordavia
./usr/share/man/man1/ordavia-dat.1.gz
./usr/share/man/man6/ordavia-editor.6.gz
./usr/share/man/man6/ordavia.6.gz
./usr/share/metainfo/local.ordavia.ordavia.metainfo.xml
./usr/share/ordavia/公平な判断.dat
LIST
)
# Columns: mode, owner/group, size, date, time, path.
listing=$(dpkg-deb -c "$deb")
actual=$(awk '$1 !~ /^d/ { print $6 }' <<<"$listing" | sort)
diff <(echo "$expected") <(echo "$actual") || fail "the package's files differ (< expected, > packaged)"
bad_modes=$(awk '$2 != "root/root" ||
    ($1 ~ /^d/ && $1 != "drwxr-xr-x") ||
    ($1 ~ /^-/ && $6 ~ "/'"$bindir"'/" && $1 != "-rwxr-xr-x") ||
    ($1 ~ /^-/ && $6 !~ "/'"$bindir"'/" && $1 != "-rw-r--r--")' <<<"$listing")
[ -z "$bad_modes" ] || fail "owners or modes: $bad_modes"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = ordavia ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
[ "$(field Section)" = games ] || fail "Section: $(field Section)"
depends=$(field Depends)
# The run-time needs no library tells, and two that only dpkg-shlibdeps finds.
for needed in 'fonts-ipafont-gothic | fonts-noto-cjk' qt6-translations-l10n qt6-qpa-plugins libqt6widgets6 libc6; do
    grep -qF -- "$needed" <<<"$depends" || fail "Depends lacks $needed: $depends"
done
[ "$(field Recommends)" = qt6-wayland ] || fail "Recommends: $(field Recommends)"

root=$work/root
dpkg-deb -x "$deb" "$root"
dpkg-deb -e "$deb" "$root/DEBIAN"
(cd "$root" && md5sum --check --quiet DEBIAN/md5sums) || fail "md5sums"
# Nothing in it may name a folder of the machine that built it.
build=$(cd "$(dirname "$config")" && pwd)
for folder in "$source" "$build"; do
    named=$(grep -rlF "$folder/" "$root" || true)
    [ -z "$named" ] || fail "these files name $folder: $named"
done
for program in ordavia ordavia-dat ordavia-editor; do
    file -b "$root/usr/$bindir/$program" | grep -q ', stripped' || fail "$program is not stripped"
done
# gzip -9n: no name, no time stamp (bytes 3 to 7 are zero), best compression.
for page in usr/share/man/man1/ordavia-dat.1.gz usr/share/man/man6/ordavia.6.gz usr/share/man/man6/ordavia-editor.6.gz \
    usr/share/doc/ordavia/changelog.gz; do
    [ "$(od -An -tx1 -j3 -N6 "$root/$page" | tr -d ' ')" = 000000000002 ] || fail "$page is not gzip -9n"
done
# The build made the sample quiz, byte for byte the one the source tree keeps.
cmp "$root/usr/share/ordavia/公平な判断.dat" "$source/data/公平な判断.dat" || fail "the packaged sample quiz differs"
"$root/usr/$bindir/ordavia-dat" --version | grep -qF "$version" || fail "the packaged ordavia-dat does not run"

for entry in ordavia ordavia-editor; do
    desktop-file-validate "$root/usr/share/applications/$entry.desktop" || fail "desktop-file-validate $entry"
done
appstreamcli validate --no-net --no-color "$root/usr/share/metainfo/local.ordavia.ordavia.metainfo.xml" ||
    fail "appstreamcli validate"

# Debian keeps games in /usr/games; scripts/package builds so. A build for
# another prefix keeps them in its bin folder, which lintian alone minds.
suppress=()
[ "$bindir" = games ] || suppress=(--suppress-tags package-section-games-but-contains-no-game)
lintian --fail-on error,warning "${suppress[@]}" "$deb" || fail "lintian"
echo "package ok: $(basename "$deb")"
[ -z "$output" ] || echo "$deb"
