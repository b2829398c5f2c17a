#!/usr/bin/env bash
# Builds the Debian packages of a source tree with dpkg-buildpackage, as
# Debian builds them, and checks what they hold. Exits 77 (skipped) when a
# packaging tool or a build dependency is missing.
#
# Usage: check-package.sh [--full] <source folder> <work folder>
#
# The tree is copied from git (tracked files and new ones not ignored, as
# they stand in the work tree) to <work folder>/a, built there, and the
# packages are checked: the build log's flags (blhc), their files with
# owners and modes, their fields and relations, the desktop entries, the
# metainfo and the manual pages in both languages, lintian --pedantic, and
# the unpacked programs. Then the packages are made
# again and must be byte-identical:
#   default  built without optimisation and made again from the same build
#            (dpkg-buildpackage -nc): what packaging adds, time stamps,
#            compression, file order, in seconds;
#   --full   from a second copy at another path, built from nothing, with the
#            test suite run by dh_auto_test in the first; and the source
#            package (dpkg-buildpackage -S) with its own lintian run.
# The packages are left in <work folder>/a, the source package in
# <work folder>/source (check-in-chroot.sh builds and tests them again in
# clean chroots).
set -euo pipefail

full=false
if [ "${1:-}" = --full ]; then
    full=true
    shift
fi
source=$(cd "$1" && pwd)
work=$2

source "$(dirname "${BASH_SOURCE[0]}")/../verdicts.sh"

for tool in git dpkg-buildpackage dh dpkg-deb dpkg-checkbuilddeps readelf file lintian blhc \
    desktop-file-validate appstreamcli groff man; do
    command -v "$tool" >/dev/null || skip "$tool is not installed (scripts/common.sh lists the packaging tools)"
done
git -C "$source" rev-parse --git-dir >/dev/null 2>&1 || skip "$source is not a git work tree"

# What the package holds is readable by all, whatever the umask of the one
# building it.
umask 022
export LC_ALL=C.UTF-8
unset MAKEFLAGS MFLAGS

version=$(dpkg-parsechangelog -l "$source/debian/changelog" -S Version)
architecture=$(dpkg --print-architecture)
multiarch=$(dpkg-architecture -q DEB_HOST_MULTIARCH)
jobs=${ORDAVIA_PACKAGE_JOBS:-2}

# <folder>: a copy of the tree as git sees it, in <folder>/ordavia-<version>.
copy_tree() {
    local tree=$1/ordavia-$version
    rm -rf "$1"
    mkdir -p "$tree"
    (cd "$source" && git ls-files -z --cached --others --exclude-standard |
        while IFS= read -r -d '' file; do [ -e "$file" ] && printf '%s\0' "$file"; done |
        tar --null -T - -cf -) | tar -xf - -C "$tree"
    echo "$tree"
}

# <tree> <log> <options...>: dpkg-buildpackage, its output kept in <log>.
build() {
    local tree=$1 log=$2
    shift 2
    (cd "$tree" && dpkg-buildpackage -us -uc "$@") >"$log" 2>&1 || {
        tail -n 60 "$log"
        fail "dpkg-buildpackage $* (whole log: $log)"
    }
}

tree=$(copy_tree "$work/a")
# Without optimisation the programs compile in about half the time; what
# is checked here does not depend on it (--full builds as Debian does).
checks=(-Pnocheck)
options="nocheck noopt parallel=$jobs"
if $full; then
    checks=()
    options="parallel=$jobs"
fi
(cd "$tree" && dpkg-checkbuilddeps "${checks[@]}") 2>&1 || skip "build dependencies missing (scripts/common.sh installs them)"
started=$SECONDS
DEB_BUILD_OPTIONS=$options build "$tree" "$work/a/build.log" -b "${checks[@]}"
echo "built the packages in $((SECONDS - started)) s"
# Every compile and link line of the log with Debian's flags, hardening
# included.
blhc "$work/a/build.log" >"$work/a/blhc.log" 2>&1 || fail "blhc on the build log: $(head -n 20 "$work/a/blhc.log")"
out=$work/a
game=$out/ordavia_${version}_$architecture.deb
tool=$out/ordavia-dat_${version}_$architecture.deb
for deb in "$game" "$tool" "$out/ordavia-dbgsym_${version}_$architecture.deb" \
    "$out/ordavia-dat-dbgsym_${version}_$architecture.deb"; do
    [ -f "$deb" ] || fail "no $(basename "$deb"); the build made: $(ls "$out")"
done

# Every file of each package with its owner and mode, and nothing else: a
# lost or stray install rule shows here. Columns: mode, owner/group, size,
# date, time, path.
files() {
    dpkg-deb -c "$1" | awk '$1 !~ /^d/ { print $1, $2, $6 }' | sort
}
expect_files() {
    diff <(sort) <(files "$1") || fail "$(basename "$1"): its files differ (< expected, > packaged)"
    local bad
    bad=$(dpkg-deb -c "$1" | awk '$2 != "root/root" || ($1 ~ /^d/ && $1 != "drwxr-xr-x")')
    [ -z "$bad" ] || fail "$(basename "$1"): folders' owners or modes: $bad"
}
{
    for program in ordavia ordavia-editor; do
        echo "-rwxr-xr-x root/root ./usr/games/$program"
    done
    echo "-rw-r--r-- root/root ./usr/lib/$multiarch/ordavia/board-measure.so"
    for path in applications/ordavia-editor.desktop applications/ordavia.desktop \
        doc/ordavia/changelog.gz doc/ordavia/copyright \
        icons/hicolor/{16x16,24x24,32x32,48x48,64x64,128x128,256x256}/apps/ordavia.png \
        icons/hicolor/scalable/apps/ordavia.svg lintian/overrides/ordavia \
        man/ja/man6/ordavia-editor.6.gz man/ja/man6/ordavia.6.gz \
        man/man6/ordavia-editor.6.gz man/man6/ordavia.6.gz \
        metainfo/local.ordavia.editor.metainfo.xml metainfo/local.ordavia.ordavia.metainfo.xml \
        ordavia/公平な判断.dat; do
        echo "-rw-r--r-- root/root ./usr/share/$path"
    done
} | expect_files "$game"
{
    echo "-rwxr-xr-x root/root ./usr/bin/ordavia-dat"
    for path in doc/ordavia-dat/changelog.gz doc/ordavia-dat/copyright \
        man/ja/man1/ordavia-dat.1.gz man/man1/ordavia-dat.1.gz; do
        echo "-rw-r--r-- root/root ./usr/share/$path"
    done
} | expect_files "$tool"

field() { dpkg-deb -f "$1" "$2"; }
for check in "$game Section games" "$tool Section utils" "$game Version $version" "$tool Version $version" \
    "$game Architecture $architecture" "$tool Architecture $architecture"; do
    read -r deb name value <<<"$check"
    [ "$(field "$deb" "$name")" = "$value" ] || fail "$(basename "$deb"): $name: $(field "$deb" "$name"), not $value"
done
depends=$(field "$game" Depends)
# The board's face alone: any other Japanese face cuts its texts. The
# toolkit's private interface holds within one version of it.
for needed in fonts-ipafont-gothic qt6-translations-l10n libqt6widgets6 libc6 qt6-base-abi; do
    grep -qE "(^|, )$needed( |,|$)" <<<"$depends" || fail "ordavia: Depends lacks $needed: $depends"
done
if grep -qF '|' <<<"$depends"; then
    fail "ordavia: Depends offers an alternative: $depends"
fi
grep -qE "(^|, )qt6-base-abi \(= [0-9.]+\)" <<<"$depends" || fail "ordavia: no version of qt6-base-abi: $depends"
[ "$(field "$game" Recommends)" = qt6-wayland ] || fail "ordavia: Recommends: $(field "$game" Recommends)"
# The tool and the game's board measure come from one version, or not at
# all together.
for check in "$game|Suggests|ordavia-dat (= $version)" "$tool|Suggests|ordavia (= $version)" \
    "$tool|Breaks|ordavia (<< $version), ordavia (>> $version)"; do
    IFS='|' read -r deb name value <<<"$check"
    in_order() { sed 's/, /\n/g' <<<"$1" | sort; }
    [ "$(in_order "$(field "$deb" "$name")")" = "$(in_order "$value")" ] ||
        fail "$(basename "$deb"): $name: $(field "$deb" "$name"), not $value"
done
# The authors' tool needs no toolkit, on a build server or anywhere.
tool_depends=$(field "$tool" Depends)
if grep -qiE 'qt|font' <<<"$tool_depends"; then
    fail "ordavia-dat: Depends names the toolkit or a font: $tool_depends"
fi

root=$work/root
rm -rf "$root"
for deb in "$game" "$tool"; do
    dpkg-deb -x "$deb" "$root"
    dpkg-deb -e "$deb" "$root/DEBIAN"
    (cd "$root" && md5sum --check --quiet DEBIAN/md5sums) || fail "$(basename "$deb"): md5sums"
    rm -rf "$root/DEBIAN"
done
# Nothing in them may name a folder of the machine that built them.
for folder in "$source" "$tree"; do
    named=$(grep -rlF "$folder" "$root" || true)
    [ -z "$named" ] || fail "these files name $folder: $named"
done
for program in usr/games/ordavia usr/games/ordavia-editor usr/bin/ordavia-dat \
    "usr/lib/$multiarch/ordavia/board-measure.so"; do
    file -b "$root/$program" | grep -q ', stripped' || fail "$program is not stripped"
done
if readelf -d "$root/usr/bin/ordavia-dat" | grep -q 'NEEDED.*libQt'; then
    fail "ordavia-dat links the toolkit"
fi
# The build made the sample quiz, byte for byte the one the source tree keeps.
cmp "$root/usr/share/ordavia/公平な判断.dat" "$source/data/公平な判断.dat" || fail "the packaged sample quiz differs"

# The programs as installed: both answer without a display, and the tool
# measures the board with the game's module beside it, and says that it
# does not when the game is not there.
for program in usr/games/ordavia usr/games/ordavia-editor usr/bin/ordavia-dat; do
    env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$root/$program" --version |
        grep -qxF "$(basename "$program") $version" || fail "$program --version"
done
sample=$root/usr/share/ordavia/公平な判断.dat
not_measured=盤面やボタンに収まるかどうかは調べません
"$root/usr/bin/ordavia-dat" check "$sample" 2>"$work/check.err" >/dev/null || fail "ordavia-dat check: $(cat "$work/check.err")"
! grep -qF "$not_measured" "$work/check.err" || fail "ordavia-dat does not find the game's board measure"
alone=$work/alone
rm -rf "$alone" && mkdir -p "$alone/bin"
cp "$root/usr/bin/ordavia-dat" "$alone/bin/"
"$alone/bin/ordavia-dat" check "$sample" 2>"$work/check.err" >/dev/null || fail "ordavia-dat alone: $(cat "$work/check.err")"
grep -qF "$not_measured" "$work/check.err" || fail "ordavia-dat alone does not say that the board is not measured"

# The desktop entries: valid, hints included, English by default with
# Japanese beside it, and the game opens the file it is given.
entries=$root/usr/share/applications
for entry in "$entries"/ordavia.desktop "$entries"/ordavia-editor.desktop; do
    said=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate $(basename "$entry"): $said"
    [ -z "$said" ] || fail "desktop-file-validate $(basename "$entry"): $said"
    for key in Name GenericName Comment Keywords; do
        default=$(sed -n "s/^$key=//p" "$entry")
        japanese=$(sed -n "s/^$key\[ja\]=//p" "$entry")
        [ -n "$japanese" ] || fail "$(basename "$entry"): no $key[ja]"
        LC_ALL=C grep -q '^[ -~]*$' <<<"$default" || fail "$(basename "$entry"): $key is not English: $default"
    done
    grep -qxE 'Exec=ordavia(-editor)? %f' "$entry" || fail "$(basename "$entry"): $(grep '^Exec=' "$entry")"
    ! grep -q '^MimeType=' "$entry" || fail "$(basename "$entry") claims a file type"
done

# The metainfo: valid to the pedantic level, but for the note that "local"
# is no domain (the project has none of its own), each in English with
# Japanese beside it, and its newest release the version built.
for metainfo in "$root"/usr/share/metainfo/*.xml; do
    said=$(appstreamcli validate --pedantic --no-net --no-color "$metainfo" 2>&1) ||
        fail "appstreamcli validate $(basename "$metainfo"): $said"
    unexpected=$(grep -E '^ *[EWIP]: ' <<<"$said" | grep -v ' cid-maybe-not-rdns ' || true)
    [ -z "$unexpected" ] || fail "appstreamcli validate $(basename "$metainfo"): $unexpected"
    for element in name summary developer_name; do
        grep -qE "<$element>[ -~]+</$element>" "$metainfo" || fail "$(basename "$metainfo"): no English <$element>"
        grep -qE "<$element xml:lang=\"ja\">" "$metainfo" || fail "$(basename "$metainfo"): no Japanese <$element>"
    done
    grep -q "<release version=\"$version\"" "$metainfo" || fail "$(basename "$metainfo"): no release $version"
done

# The manual pages: English by default (plain ASCII, so that LANG=C shows
# them), Japanese under ja/, and at 80 columns no warning and no line past
# the edge.
pages=$root/usr/share/man
for page in man6/ordavia.6 man6/ordavia-editor.6 man1/ordavia-dat.1 \
    ja/man6/ordavia.6 ja/man6/ordavia-editor.6 ja/man1/ordavia-dat.1; do
    path=$pages/$page.gz
    [ -f "$path" ] || fail "no manual page $page"
    if [[ $page != ja/* ]]; then
        ! zcat "$path" | LC_ALL=C grep -q '[^ -~]' || fail "$page is not plain ASCII"
    fi
    warnings=$(MANWIDTH=80 man --warnings -E UTF-8 -l "$path" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "$page: $warnings"
    widest=$(MANWIDTH=80 man -E UTF-8 -l "$path" 2>/dev/null | wc -L)
    [ "$widest" -le 80 ] || fail "$page: a line of $widest columns"
done

# lintian on all four packages, pedantic tags and notes shown; an error or
# a warning fails.
lintian --pedantic --info --display-experimental --fail-on error,warning \
    "$out/ordavia_${version}_$architecture.changes" || fail "lintian"

# Made again, the packages are the same bytes.
sums() { (cd "$1" && sha256sum ./*.deb); }
first=$(sums "$out")
if $full; then
    again=$(copy_tree "$work/b")
    DEB_BUILD_OPTIONS="nocheck parallel=$jobs" build "$again" "$work/b/build.log" -b -Pnocheck
    second=$(sums "$work/b")
    # The source package from a copy of its own, which no build has touched.
    sources=$(copy_tree "$work/source")
    build "$sources" "$work/source/build.log" -S
    lintian --pedantic --info --display-experimental --fail-on error,warning "$work/source/ordavia_$version.dsc" ||
        fail "lintian on the source package"
else
    mkdir -p "$work/first"
    mv "$out"/*.deb "$work/first/"
    # dh would skip every step it has logged: the staged files and the logs
    # go, the compiled tree stays.
    rm -rf "$tree"/debian/{tmp,ordavia,ordavia-dat,.debhelper} "$tree"/debian/*.debhelper.log \
        "$tree"/debian/debhelper-build-stamp "$tree"/debian/*.substvars
    DEB_BUILD_OPTIONS=$options build "$tree" "$work/a/again.log" -b -nc "${checks[@]}"
    second=$(sums "$out")
    first=$(sums "$work/first")
    rm -rf "$work/first"
fi
diff <(echo "$first") <(echo "$second") || fail "two builds made different packages"
echo "packages ok: $(cd "$out" && ls ./*.deb | tr '\n' ' ')"
