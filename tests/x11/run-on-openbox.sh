#!/usr/bin/env bash
# Runs one command as an X11 client of an Xvfb of its own, under the openbox
# window manager, and returns the command's status; 77 (ctest's
# SKIP_RETURN_CODE) with the reason when Xvfb, openbox or xdotool is
# missing. The command sends its keys through XTEST with xdotool, so that
# they come from the X server as a person's would: with the server's own
# repeats of a held key, and to the window that the window manager gave the
# keyboard.
#
# Usage: run-on-openbox.sh <command> [<argument>...]
set -uo pipefail
runner=run-on-openbox server=openbox
source "$(dirname "${BASH_SOURCE[0]}")/xvfb.sh"

command -v Xvfb >/dev/null || skip "Xvfb is not installed (apt-get install xvfb)"
command -v openbox >/dev/null || skip "openbox is not installed (apt-get install openbox)"
command -v xdotool >/dev/null || skip "xdotool is not installed (apt-get install xdotool)"

openbox=
stop() {
    [ -n "$openbox" ] && kill "$openbox" 2>/dev/null && wait "$openbox" 2>/dev/null
}
xvfb_prepare
xvfb_start 1280x1024x24 -dpi 96
export DISPLAY=$xvfb_display

# openbox runs its start-up command once it manages the screen. Its own
# settings, not the machine's: nothing but the test's windows.
mkdir -p "$runtime/config/openbox"
XDG_CONFIG_HOME=$runtime/config openbox --sm-disable --startup "touch $runtime/ready" >"$runtime/openbox.log" 2>&1 &
openbox=$!
for _ in $(seq 600); do
    [ -e "$runtime/ready" ] && break
    kill -0 "$openbox" 2>/dev/null || { openbox=; fail "openbox stopped"; }
    sleep 0.05
done
[ -e "$runtime/ready" ] || fail "openbox did not start within 30 s"

# No session bus either: the machine's own is not the test's, and the
# toolkit's D-Bus thread would keep what it read from one past the end.
env -u WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS=disabled: QT_QPA_PLATFORM=xcb "$@"
