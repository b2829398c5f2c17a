# Sourced by the scripts that run a test on a display server of its own:
# skip and fail as ctest reads them, a runtime folder of the run's own, and
# an Xvfb on a free display. The script names itself in `runner`, and the
# server whose log tells why it failed in `server` (its log is
# $runtime/$server.log); it ends what it started in its own `stop`, which
# runs before Xvfb is ended and the folder removed.

skip() {
    echo "SKIPPED: $*"
    exit 77
}
fail() {
    echo "$runner: $*" >&2
    [ -s "${runtime:-}/${server:-none}.log" ] && sed "s/^/$server: /" "$runtime/$server.log" >&2
    exit 1
}

# Makes the runtime folder, private to the user as Wayland wants it, and
# ends everything on the way out.
xvfb_prepare() {
    runtime=$(mktemp -d "${TMPDIR:-/tmp}/ordavia-$runner.XXXXXX") || fail "no runtime folder"
    xvfb=
    trap xvfb_cleanup EXIT
    trap 'exit 130' INT TERM
}
xvfb_cleanup() {
    stop
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
    rm -rf "$runtime"
}

# Starts Xvfb with a screen of this size and depth (1280x1024x24) and any
# further options, on a free display that Xvfb tells once it listens: sets
# xvfb_display to ":N".
xvfb_start() {
    local screen=$1
    shift
    Xvfb -displayfd 3 -screen 0 "$screen" "$@" -nolisten tcp 3>"$runtime/display" 2>"$runtime/xvfb.log" &
    xvfb=$!
    for _ in $(seq 600); do
        [ -s "$runtime/display" ] && break
        kill -0 "$xvfb" 2>/dev/null || fail "Xvfb stopped: $(cat "$runtime/xvfb.log")"
        sleep 0.05
    done
    [ -s "$runtime/display" ] || fail "Xvfb did not start within 30 s"
    xvfb_display=:$(cat "$runtime/display")
}
