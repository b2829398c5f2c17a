#!/usr/bin/env bash
# Runs one command with the Orca screen reader listening, on the X display
# it is given (run-on-openbox.sh gives one), and returns the command's
# status; 77 (ctest's SKIP_RETURN_CODE) with the reason when Orca, D-Bus or
# the accessibility bus is missing. Everything is the run's own: a session
# bus of its own, on which the accessibility bus starts as a desktop starts
# it; a home folder, so that Orca's settings are the run's; and Orca with
# no speech server, whose debug log, which records everything it speaks, is
# in $ORDAVIA_ORCA_LOG for the command to read as it grows.
#
# Usage: run-with-orca.sh <command> [<argument>...]
set -uo pipefail
runner=run-with-orca server=dbus
source "$(dirname "${BASH_SOURCE[0]}")/xvfb.sh"

[ -n "${DISPLAY:-}" ] || skip "no X display (run it under run-on-openbox.sh)"
command -v orca >/dev/null || skip "Orca is not installed (apt-get install orca)"
command -v dbus-daemon >/dev/null || skip "D-Bus is not installed (apt-get install dbus)"
command -v script >/dev/null || skip "script is not installed (apt-get install bsdutils)"
[ -x /usr/libexec/at-spi-bus-launcher ] ||
    skip "the accessibility bus is not installed (apt-get install at-spi2-core)"
# Orca's own Python, which may not be the first on the path.
python=$(sed -n '1s/^#! *\([^ ]*\).*/\1/p' "$(command -v orca)")
"${python:-python3}" -c 'import importlib.util, sys; sys.exit(importlib.util.find_spec("pyatspi") is None)' \
    2>/dev/null || skip "Orca's pyatspi is not installed (apt-get install python3-pyatspi)"

orca=
bus=
# Every process the session bus started, and theirs, by their ids.
started_by_bus() {
    local pid=$1 child
    for child in $(ps -o pid= --ppid "$pid" 2>/dev/null); do
        echo "$child"
        started_by_bus "$child"
    done
}
# Ends a process by its id, and kills it when it does not end in 10 s.
end() {
    kill "$1" 2>/dev/null || return 0
    for _ in $(seq 200); do
        kill -0 "$1" 2>/dev/null || return 0
        sleep 0.05
    done
    kill -KILL "$1" 2>/dev/null
}
stop() {
    if [ -n "$orca" ]; then
        end "$orca"
        wait "$orca" 2>/dev/null
    fi
    if [ -n "$bus" ]; then
        local started
        started=$(started_by_bus "$bus")
        end "$bus"
        wait "$bus" 2>/dev/null
        # The accessibility bus leaves once the session bus is gone.
        for pid in $started; do
            for _ in $(seq 100); do
                kill -0 "$pid" 2>/dev/null || break
                sleep 0.05
            done
            end "$pid"
        done
    fi
}
xvfb_prepare
chmod 700 "$runtime"

export HOME=$runtime/home XDG_RUNTIME_DIR=$runtime
export XDG_CONFIG_HOME=$HOME/.config XDG_DATA_HOME=$HOME/.local/share XDG_CACHE_HOME=$HOME/.cache
# No desktop settings service: the accessibility bus reads its defaults.
export GSETTINGS_BACKEND=memory
mkdir -p "$HOME" "$runtime/orca-settings"

dbus-daemon --session --nofork --address="unix:path=$runtime/session-bus" --print-address=3 \
    3>"$runtime/session-bus-address" 2>"$runtime/dbus.log" &
bus=$!
for _ in $(seq 200); do
    [ -s "$runtime/session-bus-address" ] && break
    kill -0 "$bus" 2>/dev/null || { bus=; fail "the session bus stopped: $(cat "$runtime/dbus.log")"; }
    sleep 0.05
done
[ -s "$runtime/session-bus-address" ] || fail "the session bus did not start within 10 s"
export DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$runtime/session-bus-address")

# No speech server, and none started for Orca: what it would say goes to
# its log all the same. (Its option to leave speech out leaves out what its
# review of a window says, and its option to leave braille out keeps it
# from starting.) Orca writes its log in blocks, unless the log is a
# terminal: it writes to the terminal that script(1) gives it, which copies
# every line to the file at once.
export SPEECHD_ADDRESS=unix_socket:$runtime/no-speech-server SPEECHD_CMD=$runtime/no-speech-server
export ORDAVIA_ORCA_LOG=$runtime/orca.log
script --quiet --flush --return --command \
    "orca --user-prefs '$runtime/orca-settings' --debug-file /dev/stdout" \
    "$ORDAVIA_ORCA_LOG" </dev/null >"$runtime/orca.out" 2>&1 &
orca=$!
for _ in $(seq 1200); do
    grep -q "ORCA: Startup complete" "$ORDAVIA_ORCA_LOG" 2>/dev/null && break
    kill -0 "$orca" 2>/dev/null || { orca=; fail "Orca stopped: $(tail -n 20 "$runtime/orca.out")"; }
    sleep 0.05
done
grep -q "ORCA: Startup complete" "$ORDAVIA_ORCA_LOG" 2>/dev/null || fail "Orca did not start within 60 s"

"$@"
status=$?
# What Orca said, for a failed run.
[ "$status" -ne 0 ] && grep -a "SPEECH OUTPUT" "$ORDAVIA_ORCA_LOG" | tail -n 60 >&2
exit "$status"
