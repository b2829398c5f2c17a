#!/usr/bin/env bash
# Unpacks the zip of a Windows build and starts its game and its quiz editor
# under wine on the X display, with nothing but the zip's files (no DLL
# folder of the build): each shows a window, which takes the Qt windows
# platform and style from the zip, and finds Qt's Japanese translation in
# it, which it would otherwise warn of on its error output. Started once
# more from a copy without translations\, the game does warn, so the check
# sees what it claims. Exits 77 (skipped) without an X display or xdotool.
#
# Usage: test-zip-runs.sh WINE-RUN FOLDER BUILD-FOLDER WORK-FOLDER
#   FOLDER  the build's folder of wine prefixes
set -euo pipefail

wine_run=$1
folder=$2
build=$3
work=$4

source "$(dirname "${BASH_SOURCE[0]}")/../../tests/verdicts.sh"

[ -n "${DISPLAY:-}" ] || skip "no X display (scripts/windows test runs one)"
command -v xdotool >/dev/null || skip "xdotool is not installed (scripts/common.sh lists it)"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:[A-Z]*=//p' "$build/CMakeCache.txt")
zip=$build/ordavia-$version-win64.zip
[ -f "$zip" ] || fail "no $zip: scripts/windows makes it (packaging/windows/package)"
rm -rf "$work"
mkdir -p "$work"
python3 -c 'import sys, zipfile; zipfile.ZipFile(sys.argv[1]).extractall(sys.argv[2])' "$zip" "$work/unpacked"
unpacked=$work/unpacked/ordavia-$version
missing_translation='qtbase_ja.qm) が見つからない'

# PROGRAM.exe LOG: starts it, waits for a window of its own on the display,
# and ends it; its error output goes to LOG.
show_window() {
    local program=$1 log=$2 pid
    "$wine_run" --prefix "$folder" --dlls "" --display "$program" >"$log.out" 2>"$log" &
    pid=$!
    # Wine gives each window the process's own id. A search can fail at once
    # when another window on the display goes as it looks: it looks again
    # until the program has a window or the time is up.
    local deadline=$((SECONDS + 120))
    until xdotool search --onlyvisible --pid "$pid" >/dev/null 2>&1; do
        if [ $SECONDS -ge $deadline ] || ! kill -0 "$pid" 2>/dev/null; then
            break
        fi
        sleep 1
    done
    if ! xdotool search --onlyvisible --pid "$pid" >/dev/null 2>&1; then
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
        fail "$(basename "$program") showed no window within 120 s; its error output: $(cat "$log")"
    fi
    kill "$pid"
    wait "$pid" 2>/dev/null || true
}

for program in ordavia ordavia-editor; do
    show_window "$unpacked/$program.exe" "$work/$program.log"
    if grep -qF "$missing_translation" "$work/$program.log"; then
        fail "$program.exe did not find Qt's translation in the zip: $(cat "$work/$program.log")"
    fi
    echo "$program.exe shows its window, in Japanese"
done

cp -r "$unpacked" "$work/untranslated"
rm -r "$work/untranslated/translations"
show_window "$work/untranslated/ordavia.exe" "$work/untranslated.log"
grep -qF "$missing_translation" "$work/untranslated.log" ||
    fail "without translations\\, ordavia.exe gave no warning: its error output: $(cat "$work/untranslated.log")"
echo "without translations\\, ordavia.exe warns that it has none"
