#!/usr/bin/env bash
# Runs one command as a Wayland client of a weston of its own, and returns
# the command's status; 77 (ctest's SKIP_RETURN_CODE) with the reason when
# weston, Xvfb or Qt's Wayland plugin is missing.
#
# weston runs on its X11 back end inside Xvfb rather than headless: the
# headless back end has no seat, so no window is ever activated or given
# the keyboard, and Qt 6.4's text-input support crashes on the first key
# sent to a line edit.
#
# Usage: run-on-weston.sh <command> [<argument>...]
# ORDAVIA_QT_PLUGINS names Qt's plugin folder (default: what qtpaths6 says).
# ORDAVIA_WESTON_SCALE=2 gives the output twice the pixel density.
set -uo pipefail

skip() {
    echo "SKIPPED: $*"
    exit 77
}
fail() {
    echo "run-on-weston: $*" >&2
    [ -s "${runtime:-}/weston.log" ] && sed 's/^/weston: /' "$runtime/weston.log" >&2
    exit 1
}

command -v weston >/dev/null || skip "weston is not installed (apt-get install weston)"
command -v Xvfb >/dev/null || skip "Xvfb is not installed (apt-get install xvfb)"
plugins=${ORDAVIA_QT_PLUGINS:-$(qtpaths6 --query QT_INSTALL_PLUGINS 2>/dev/null)}
[ -e "$plugins/platforms/libqwayland-generic.so" ] ||
    skip "Qt's Wayland platform plugin is not in ${plugins:-the plugin folder} (apt-get install qt6-wayland)"

# Wayland wants its runtime folder private to the user: mktemp makes it 0700.
runtime=$(mktemp -d "${TMPDIR:-/tmp}/ordavia-weston.XXXXXX") || fail "no runtime folder"
xvfb= weston=
cleanup() {
    [ -n "$weston" ] && kill "$weston" 2>/dev/null && wait "$weston" 2>/dev/null
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
    rm -rf "$runtime"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# A free display number, told by Xvfb once it listens.
Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp 3>"$runtime/display" 2>"$runtime/xvfb.log" &
xvfb=$!
for _ in $(seq 100); do
    [ -s "$runtime/display" ] && break
    kill -0 "$xvfb" 2>/dev/null || fail "Xvfb stopped: $(cat "$runtime/xvfb.log")"
    sleep 0.05
done
[ -s "$runtime/display" ] || fail "Xvfb did not start within 5 s"

# No panel, no lock screen, no on-screen keyboard: nothing but the test's
# windows.
cat >"$runtime/weston.ini" <<INI
[core]
idle-time=0
[shell]
panel-position=none
locking=false
[input-method]
path=
INI
DISPLAY=:$(cat "$runtime/display") XDG_RUNTIME_DIR=$runtime \
    weston --backend=x11-backend.so --use-pixman --width=1280 --height=1024 --scale="${ORDAVIA_WESTON_SCALE:-1}" \
    --socket=wayland-test --config="$runtime/weston.ini" --log="$runtime/weston.log" &
weston=$!
for _ in $(seq 200); do
    [ -S "$runtime/wayland-test" ] && break
    kill -0 "$weston" 2>/dev/null || { weston=; fail "weston stopped"; }
    sleep 0.05
done
[ -S "$runtime/wayland-test" ] || fail "weston made no socket within 10 s"

# Without DISPLAY nothing can slip back to X11 unnoticed.
env -u DISPLAY XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY=wayland-test QT_QPA_PLATFORM=wayland "$@"
