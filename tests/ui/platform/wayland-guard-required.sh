#!/usr/bin/env bash
# Configuring for Linux without what the guard of fixed windows under
# Wayland needs fails, naming the Debian packages that hold it, unless the
# guard is switched off by name; with everything there the guard is built.
# Each case configures the tree afresh (without tests or benchmarks) with
# a part hidden: Wayland's pkg-config files, by an empty pkg-config folder;
# Qt's private header, by a path where it is not.
#
# Usage: wayland-guard-required.sh SOURCE-FOLDER WORK-FOLDER
set -euo pipefail

source=$1
work=$2
source "$(dirname "${BASH_SOURCE[0]}")/../../verdicts.sh"

rm -rf "$work"
mkdir -p "$work/no-pkg-config"
nothing=$work/no-pkg-config

# <case> <expected: built | refused> <packages named> <env or cmake arguments...>
cases=(
    "everything|built||"
    "no Wayland parts|refused|libwayland-dev wayland-protocols libwayland-bin|PKG_CONFIG_LIBDIR=$nothing"
    "no private header|refused|qt6-base-private-dev|-DORDAVIA_QT_PLATFORM_HEADER=$work/none/qplatformnativeinterface.h"
    "switched off|off||PKG_CONFIG_LIBDIR=$nothing -DORDAVIA_WAYLAND_GUARD=OFF"
)
number=0
for entry in "${cases[@]}"; do
    IFS='|' read -r name expected named settings <<<"$entry"
    number=$((number + 1))
    build=$work/$number
    environment=()
    options=()
    for setting in $settings; do
        case $setting in
            -D*) options+=("$setting") ;;
            *) environment+=("$setting") ;;
        esac
    done
    status=0
    env "${environment[@]}" cmake -G "Unix Makefiles" -S "$source" -B "$build" -DORDAVIA_BUILD_TESTS=OFF -DORDAVIA_BUILD_BENCH=OFF \
        "${options[@]}" >"$build.log" 2>&1 || status=$?
    said=$(tr -s ' \n' '  ' <"$build.log")
    if [ "$expected" = refused ]; then
        [ "$status" -ne 0 ] || fail "$name: configured without what the guard needs"
        grep -qF "packages hold: $named (and pkg-config)" <<<"$said" ||
            fail "$name: the message does not name exactly $named: $said"
        grep -qF -- "-DORDAVIA_WAYLAND_GUARD=OFF" <<<"$said" ||
            fail "$name: the message does not say how to switch the guard off"
    else
        [ "$status" -eq 0 ] || fail "$name: configuring failed: $(tail -n 20 "$build.log")"
        if grep -q ORDAVIA_HAVE_WAYLAND "$build/ui/platform/CMakeFiles/ordavia_platform.dir/flags.make"; then
            [ "$expected" = built ] || fail "$name: the guard is built"
        else
            [ "$expected" = off ] || fail "$name: the guard is not built"
        fi
    fi
    echo "$name: $expected"
done
