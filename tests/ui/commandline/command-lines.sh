#!/usr/bin/env bash
# Runs the built game and editor with the command lines that must end before
# the toolkit starts, without a display and then on an Xvfb of its own, and
# the one that must start them, with a file that looks like the toolkit's
# option after "--": its style sheet, whose picture is a named pipe, must
# never be read. 77 (ctest's SKIP_RETURN_CODE) with the reason where Xvfb is
# missing; each case runs in a folder of its own.
#
# Usage: command-lines.sh <game> <editor>
set -uo pipefail
runner=command-lines server=xvfb
source "$(dirname "${BASH_SOURCE[0]}")/../../x11/xvfb.sh"
[ $# -eq 2 ] || fail "usage: command-lines.sh <game> <editor>"
command -v Xvfb >/dev/null || skip "Xvfb is not installed (apt-get install xvfb)"

started=
stop() {
    [ -n "$started" ] && kill -KILL "$started" 2>/dev/null && wait "$started" 2>/dev/null
    started=
}
xvfb_prepare
failures=0
failed() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# expect <status> <stdout's first line, a glob> <stderr's first line> <program> <argument>...
expect() {
    local status=$1 out=$2 err=$3 program=$4
    shift 4
    local case
    case=$(mktemp -d "$runtime/case.XXXXXX")
    (cd "$case" && "$program" "$@" >"$case/out" 2>"$case/err")
    local got=$?
    local name="${program##*/} $*${DISPLAY:+ (on $DISPLAY)}"
    [ "$got" -eq "$status" ] || failed "$name: exit status $got, not $status: $(head -c 300 "$case/err")"
    # shellcheck disable=SC2053
    [[ "$(head -n 1 "$case/out")" == $out ]] || failed "$name: printed \"$(head -n 1 "$case/out")\""
    # shellcheck disable=SC2053
    [[ "$(head -n 1 "$case/err")" == $err ]] || failed "$name: said \"$(head -n 1 "$case/err")\""
}

# The style sheet that a file named "-stylesheet=red.qss" would be taken
# for: its picture is a named pipe, which blocks whoever reads it. The
# program is started, and nobody may open the pipe in 3 s; the program runs
# on, waiting for its player.
styleSheetStaysAFile() {
    local program=$1
    local case
    case=$(mktemp -d "$runtime/case.XXXXXX")
    mkfifo "$case/red.png"
    printf 'QWidget { background: red; border-image: url(red.png); }\n' >"$case/red.qss"
    (cd "$case" && exec "$program" -- -stylesheet=red.qss) >"$case/out" 2>&1 &
    started=$!
    # Opening the pipe to write ends only when a reader has it open.
    if timeout 3 bash -c 'exec 3>"$1"' - "$case/red.png" 2>/dev/null; then
        failed "${program##*/} -- -stylesheet=red.qss read the style sheet's pipe"
    fi
    kill -0 "$started" 2>/dev/null || failed "${program##*/} -- -stylesheet=red.qss ended: $(cat "$case/out")"
    stop
}

runCases() {
    local program name
    for program in "$@"; do
        name=${program##*/}
        expect 2 "" "$name: 使えないオプションが指定されています。" "$program" --bogus
        expect 2 "" "$name: ファイルは一つだけ指定して下さい。" "$program" a.dat b.dat
        expect 2 "" "$name: ファイルは一つだけ指定して下さい。" "$program" -- -stylesheet=red.qss x.dat
        expect 2 "" "$name: オプション「-stylesheet」の後に値を指定して下さい。" "$program" -stylesheet
        expect 0 "使い方: $name *" "" "$program" --help
        expect 0 "$name *" "" "$program" x.dat --version
        # A full disk: what --help and --version say cannot be written.
        if [ -w /dev/full ]; then
            local option case
            for option in --help --version; do
                case=$(mktemp -d "$runtime/case.XXXXXX")
                (cd "$case" && "$program" "$option" >/dev/full 2>"$case/err")
                local got=$?
                [ "$got" -eq 2 ] || failed "$name $option >/dev/full: exit status $got, not 2"
                [ "$(cat "$case/err")" = "$name: 標準出力に書き込めません。" ] ||
                    failed "$name $option >/dev/full said \"$(cat "$case/err")\""
            done
        else
            echo "not written to /dev/full: this user may not write to it"
        fi
    done
}

# No display at all: the toolkit is told to use X11, and no server is named.
(
    unset DISPLAY WAYLAND_DISPLAY
    export QT_QPA_PLATFORM=xcb
    runCases "$@"
    exit "$failures"
)
failures=$?

# A display, where a right command line starts the program.
xvfb_start 1024x768x24
export DISPLAY=$xvfb_display QT_QPA_PLATFORM=xcb DBUS_SESSION_BUS_ADDRESS=disabled:
unset WAYLAND_DISPLAY
export XDG_CONFIG_HOME=$runtime/config XDG_DATA_HOME=$runtime/data XDG_RUNTIME_DIR=$runtime
runCases "$@"
for program in "$@"; do
    styleSheetStaysAFile "$program"
done

[ "$failures" -eq 0 ] || fail "$failures cases failed"
echo "every command line was judged as it should be"
