#!/usr/bin/env bash
# Builds and tests the Debian packages in clean chroots of this machine's
# Debian release, made by mmdebstrap from the archive that its apt sources
# name, after check-package.sh --full has built them in <work folder>:
#   1. the source package (<work folder>/source) built as on a clean
#      machine: apt-get build-dep ./ and dpkg-buildpackage with the test
#      suite (build-in-chroot.sh); every file of both packages must be the
#      ordinary build's (<work folder>/a), byte for byte, or differ in its
#      build ID alone where a build dependency of this machine's version is
#      no longer in the archive (the ID hashes the debug information too);
#      their fields must be the same;
#   2. debian/tests run by autopkgtest against the ordinary build's
#      packages, in a chroot that serves as its testbed (the null runner
#      inside it);
#   3. README's first command, scripts/play, in a chroot with nothing but
#      apt: it installs what the game needs and nothing that only the
#      tests need, builds the game and starts it (play-in-chroot.sh).
# Exits 77 (skipped) with the reason when mmdebstrap or autopkgtest is
# missing, or no chroot can be made here (no root, no archive in reach).
# The packages the chroots download are kept in the cache for the next run
# (${ORDAVIA_CACHE:-${XDG_CACHE_HOME:-~/.cache}/ordavia}/chroot-debs).
#
# Usage: check-in-chroot.sh <work folder>
set -euo pipefail

work=$(cd "$1" && pwd)
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../verdicts.sh"

for tool in mmdebstrap autopkgtest objcopy; do
    command -v "$tool" >/dev/null || skip "$tool is not installed (scripts/common.sh lists it for scripts/package)"
done
[ "$(id -u)" -eq 0 ] || skip "making a chroot with its mounts needs root"
umask 022
export LC_ALL=C.UTF-8

dscs=("$work"/source/ordavia_*.dsc)
[ -f "${dscs[0]}" ] || fail "no source package in $work/source: check-package.sh --full makes it"
dsc=${dscs[0]}
version=$(sed -n 's/^Version: //p' "$dsc")
architecture=$(dpkg --print-architecture)
jobs=${ORDAVIA_PACKAGE_JOBS:-2}
release=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
[ -n "$release" ] || skip "/etc/os-release names no release to make a chroot of"

# The machine's own apt sources of binary packages, but for what
# scripts/windows added (the sources of source packages).
sources=()
for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
    [ -s "$file" ] && [[ $(basename "$file") != ordavia-deb-src.* ]] && sources+=("$file")
done
[ ${#sources[@]} -gt 0 ] || skip "no apt sources to make a chroot from"

cache=${ORDAVIA_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/ordavia}/chroot-debs
mkdir -p "$cache"
# One chroot at a time uses the cache.
exec {lock}>"$cache.lock"
flock "$lock"

# <variant> <folder made inside as /ordavia> <log> <hooks...>: a chroot made
# and thrown away, the folder synchronised in and back out around the hooks.
in_chroot() {
    local variant=$1 folder=$2 log=$3
    shift 3
    mmdebstrap --variant="$variant" --mode=root --quiet \
        --aptopt='APT::Install-Recommends "false"' --skip=download/empty \
        --setup-hook='mkdir -p "$1/var/cache/apt/archives"' \
        --setup-hook="sync-in $cache /var/cache/apt/archives" \
        --customize-hook='mkdir -p "$1/ordavia"' \
        --customize-hook="sync-in $folder /ordavia" \
        "$@" \
        --customize-hook="sync-out /ordavia $folder" \
        --customize-hook="sync-out /var/cache/apt/archives $cache" \
        "$release" /dev/null "${sources[@]}" >"$log" 2>&1
}

# 1. The build.
build=$work/chroot-build
rm -rf "$build"
mkdir -p "$build"
cp "$dsc" "$work/source/ordavia_$version.tar."* "$here/build-in-chroot.sh" "$build/"
awk '/^Installed-Build-Depends:/ { inside = 1; next } /^[^ ]/ { inside = 0 }
     inside { gsub(/[(=),]/, ""); print $1, $2 }' "$work/a/ordavia_${version}_$architecture.buildinfo" \
    >"$build/host-versions"
started=$SECONDS
status=0
in_chroot buildd "$build" "$build/mmdebstrap.log" \
    --customize-hook="chroot \"\$1\" sh -c 'cd /ordavia && ./build-in-chroot.sh ordavia_$version.dsc $jobs; echo \$? >status'" ||
    status=$?
if [ ! -f "$build/status" ]; then
    tail -n 20 "$build/mmdebstrap.log"
    skip "mmdebstrap could not make a chroot of $release here (its log: $build/mmdebstrap.log)"
fi
[ "$status" -eq 0 ] || fail "mmdebstrap ended with $status (its log: $build/mmdebstrap.log)"
if [ "$(cat "$build/status")" != 0 ]; then
    tail -n 60 "$build/build.log"
    fail "the build in a clean chroot failed (whole log: $build/build.log)"
fi
echo "built the packages in a clean chroot in $((SECONDS - started)) s"

# Every file of each package, and its fields, against the ordinary build's.
build_id_only=()
for package in ordavia ordavia-dat; do
    deb=${package}_${version}_$architecture.deb
    [ -f "$build/$deb" ] || fail "the chroot's build made no $deb"
    diff <(dpkg-deb -f "$work/a/$deb") <(dpkg-deb -f "$build/$deb") ||
        fail "$deb: its fields differ (< ordinary build, > clean chroot)"
    rm -rf "$build/x" "$build/y"
    dpkg-deb -x "$work/a/$deb" "$build/x"
    dpkg-deb -x "$build/$deb" "$build/y"
    diff <(cd "$build/x" && find . | sort) <(cd "$build/y" && find . | sort) ||
        fail "$deb: its files differ (< ordinary build, > clean chroot)"
    while IFS= read -r -d '' file; do
        cmp -s "$build/x/$file" "$build/y/$file" && continue
        objcopy --remove-section=.note.gnu.build-id "$build/x/$file" "$build/x.elf" 2>/dev/null &&
            objcopy --remove-section=.note.gnu.build-id "$build/y/$file" "$build/y.elf" 2>/dev/null &&
            cmp -s "$build/x.elf" "$build/y.elf" ||
            fail "$deb: ${file#./} differs from the ordinary build's (build dependencies of other versions: $(
                tr '\n' ';' <"$build/aligned.txt"))"
        build_id_only+=("${file#./}")
    done < <(cd "$build/x" && find . -type f -print0)
done
rm -rf "$build/x" "$build/y" "$build/x.elf" "$build/y.elf"
if [ ${#build_id_only[@]} -eq 0 ]; then
    echo "the clean chroot's packages hold the ordinary build's files, byte for byte"
else
    echo "the clean chroot's packages hold the ordinary build's files; these differ in their build ID alone:"
    printf '  %s\n' "${build_id_only[@]}"
    echo "as the debug information it hashes does, built with these build dependencies of other versions:"
    sed 's/^/  /' "$build/aligned.txt"
fi

# 2. The autopkgtest.
tests=$work/autopkgtest
rm -rf "$tests"
mkdir -p "$tests"
cp "$work/a/ordavia_${version}_$architecture.deb" "$work/a/ordavia-dat_${version}_$architecture.deb" "$tests/"
dpkg-source --no-check -x "$dsc" "$tests/source" >"$tests/unpack.log" 2>&1 ||
    fail "dpkg-source -x $dsc: $(cat "$tests/unpack.log")"
started=$SECONDS
status=0
in_chroot apt "$tests" "$tests/mmdebstrap.log" --include=autopkgtest \
    --customize-hook="chroot \"\$1\" sh -c 'cd /ordavia && autopkgtest --output-dir results \
        ordavia_${version}_$architecture.deb ordavia-dat_${version}_$architecture.deb source/ -- null \
        >autopkgtest.log 2>&1; echo \$? >status'" || status=$?
[ -f "$tests/status" ] || fail "mmdebstrap ended with $status before autopkgtest ran (its log: $tests/mmdebstrap.log)"
[ "$status" -eq 0 ] || fail "mmdebstrap ended with $status (its log: $tests/mmdebstrap.log)"
if [ "$(cat "$tests/status")" != 0 ]; then
    cat "$tests/results/summary" 2>/dev/null || tail -n 40 "$tests/autopkgtest.log"
    fail "autopkgtest failed (its log: $tests/autopkgtest.log, each test's output in $tests/results)"
fi
echo "autopkgtest in a clean chroot in $((SECONDS - started)) s:"
sed 's/^/  /' "$tests/results/summary"

# 3. The newcomer's first command.
play=$work/play
rm -rf "$play"
mkdir -p "$play"
dpkg-source --no-check -x "$dsc" "$play/tree" >"$play/unpack.log" 2>&1 ||
    fail "dpkg-source -x $dsc: $(cat "$play/unpack.log")"
cp "$here/play-in-chroot.sh" "$play/tree/"
started=$SECONDS
status=0
in_chroot apt "$play/tree" "$play/mmdebstrap.log" \
    --customize-hook="chroot \"\$1\" sh -c 'cd /ordavia && ./play-in-chroot.sh $jobs; echo \$? >status'" || status=$?
[ -f "$play/tree/status" ] || fail "mmdebstrap ended with $status before scripts/play ran (its log: $play/mmdebstrap.log)"
[ "$status" -eq 0 ] || fail "mmdebstrap ended with $status (its log: $play/mmdebstrap.log)"
if [ "$(cat "$play/tree/status")" != 0 ]; then
    tail -n 30 "$play/tree/play.log"
    fail "scripts/play in a clean chroot (its log: $play/tree/play.log)"
fi
echo "scripts/play in a clean chroot in $((SECONDS - started)) s: $(tail -n 1 "$play/tree/play.log")"
