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
runner=run-on-weston server=weston
source "$(dirname "${BASH_SOURCE[0]}")/../x11/xvfb.sh"

command -v weston >/dev/null || skip "weston is not installed (apt-get install weston)"
command -v Xvfb >/dev/null || skip "Xvfb is not installed (apt-get install xvfb)"
plugins=${ORDAVIA_QT_PLUGINS:-$(qtpaths6 --query QT_INSTALL_PLUGINS 2>/dev/null)}
[ -e "$plugins/platforms/libqwayland-generic.so" ] ||
    skip "Qt's Wayland platform plugin is not in ${plugins:-the plugin folder} (apt-get install qt6-wayland)"

weston=
stop() {
    [ -n "$weston" ] && kill "$weston" 2>/dev/null && wait "$weston" 2>/dev/null
}
xvfb_prepare
xvfb_start 1600x1200x24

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
DISPLAY=$xvfb_display XDG_RUNTIME_DIR=$runtime \
    weston --backend=x11-backend.so --use-pixman --width=1280 --height=1024 --scale="${ORDAVIA_WESTON_SCALE:-1}" \
    --socket=wayland-test --config="$runtime/weston.ini" --log="$runtime/weston.log" &
weston=$!
for _ in $(seq 200); do
    [ -S "$runtime/wayland-test" ] && break
    kill -0 "$weston" 2>/dev/null || { weston=; fail "weston stopped"; }
    sleep 0.05
done
[ -S "$runtime/wayland-test" ] || fail "weston made no socket within 10 s"

# Without DISPLAY nothing can slip back to X11 unnoticed; the X display
# weston runs in is named apart, for a test that presses weston's own keys
# or looks at its screen.
env -u DISPLAY XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY=wayland-test QT_QPA_PLATFORM=wayland \
    ORDAVIA_WESTON_X_DISPLAY="$xvfb_display" "$@"
