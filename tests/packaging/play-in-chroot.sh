#!/usr/bin/env bash
# Run inside a clean chroot (nothing but apt) by check-in-chroot.sh, as
# root, in a copy of the source tree: runs README's first command as a
# newcomer would, scripts/play, with --version for the game to answer and
# end. It must install what it needs, build the game and start it, and
# must install none of what only the tests need (scripts/common.sh's
# lists). Writes play.log; its status says whether all of that held.
set -uo pipefail
exec >play.log 2>&1
trap 'rm -rf build' EXIT # the build goes; what it said stays
export DEBIAN_FRONTEND=noninteractive
ORDAVIA_JOBS=${1:-2} ./scripts/play --version
status=$?
[ "$status" -eq 0 ] || { echo "scripts/play --version ended with $status"; exit 1; }
source scripts/common.sh
installed_for_tests=()
for package in "${ORDAVIA_PACKAGES[@]}"; do
    [[ " ${ORDAVIA_PLAY_PACKAGES[*]} " == *" $package "* ]] && continue
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' &&
        installed_for_tests+=("$package")
done
if [ ${#installed_for_tests[@]} -gt 0 ]; then
    echo "scripts/play installed what only the tests need: ${installed_for_tests[*]}"
    exit 1
fi
echo "scripts/play installed only what the game needs, built it and started it"
