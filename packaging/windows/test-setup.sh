#!/usr/bin/env bash
# Runs the Windows installer of a build under wine, as a player would without
# looking (/S), in a wine prefix made afresh, and checks:
#   - it installs exactly the staged installation (the zip's files) and its
#     uninstaller into the user's own programs folder, writing nothing under
#     HKEY_LOCAL_MACHINE;
#   - the Start menu holds the game and the quiz editor under their Japanese
#     names, each starting its program with the program's icon;
#   - the installed programs run (--version) with nothing but what is
#     installed beside them, and the read-me's command for ordavia-dat
#     runs it from a command prompt;
#   - it lists itself among the user's installed programs, with its
#     publisher;
#   - a second installation over the first gives the same files;
#   - while the installed game runs, neither the installer nor the
#     uninstaller touches a file: silent, they end with status 2;
#   - the uninstaller leaves the prefix as it was before, but for the
#     player's own files and settings, which stay (and for the uninstaller's
#     copy of itself in the temporary folder, which Windows deletes at the
#     next start, as the prefix's pending renames show);
#   - over a newer version the installer, silent, ends with status 2 and
#     leaves it as it was; over an older one it installs, and the player's
#     files and settings stay.
# Exits 77 (skipped) without makensis, which makes the installer.
#
# Usage: test-setup.sh WINE-RUN FOLDER BUILD-FOLDER
#   WINE-RUN      cmake/wine-run
#   FOLDER        the test's own folder of wine prefixes, deleted first
#   BUILD-FOLDER  the Windows build, where packaging/windows/package wrote
#                 the installer and left its staged installation
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
wine_run=$1
folder=$2
build=$3

source "$(dirname "${BASH_SOURCE[0]}")/../../tests/verdicts.sh"

command -v makensis >/dev/null || skip "makensis is not installed (Debian's nsis package), so no installer is made"
cache_value() {
    sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"
}
version=$(cache_value CMAKE_PROJECT_VERSION)
game_name=$(cache_value ORDAVIA_GAME_NAME)
editor_name=$(cache_value ORDAVIA_EDITOR_NAME)
setup=$build/ordavia-$version-setup.exe
stage=$build/package/ordavia-$version
[ -f "$setup" ] && [ -d "$stage" ] ||
    fail "no $setup or no $stage: scripts/windows makes them (packaging/windows/package)"

rm -rf "$folder"
export WINEPREFIX=$folder/headless # the prefix wine-run runs programs in
# No DLL folders: what is installed must be enough.
run() {
    "$wine_run" --prefix "$folder" --dlls "" "$@"
}
# Until every program of the prefix has ended and its registry is on disk.
settle() {
    wineserver --wait
}
run cmd.exe /c exit 0
settle

user=${USER:-$(id -un)}
drive=$WINEPREFIX/drive_c
windows_home='C:\users\'$user
home=$drive/users/$user
installed=$home/AppData/Local/Programs/ordavia
installed_windows=$windows_home'\AppData\Local\Programs\ordavia'
start_menu="$home/AppData/Roaming/Microsoft/Windows/Start Menu/Programs"

# The registry as wine keeps it, without the times it writes.
registry() {
    grep -v '^#time=' "$WINEPREFIX/$1" | sed 's/^\(\[.*\]\) [0-9]*$/\1/'
}
# A value of HKEY_CURRENT_USER as text, wine's escapes undone.
user_value() {
    python3 - "$WINEPREFIX/user.reg" "$1" "$2" <<'EOF'
import re, sys
path, key, name = sys.argv[1:]
section = "[" + key.replace("\\", "\\\\") + "]"
inside = False
for line in open(path, encoding="utf-8"):
    line = line.rstrip("\n")
    if line.startswith("["):
        inside = line.split("] ")[0] + "]" == section or line == section
    elif inside and line.startswith(f'"{name}"='):
        value = line.split("=", 1)[1]
        if value.startswith('"'):
            value = re.sub(r"\\x([0-9a-f]{1,4})", lambda m: chr(int(m.group(1), 16)), value[1:-1])
            value = value.replace('\\"', '"').replace("\\\\", "\\")
        print(value)
EOF
}
files() {
    (cd "$drive" && find . | LC_ALL=C sort)
}

# Windows has the user's list of installed programs already; wine makes it
# only when something is first listed, which would look like a leftover.
run reg.exe add 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall' /f >/dev/null
settle
files >"$folder/files.before"
registry user.reg >"$folder/user.before"

# install [FILE...]: the installer, silent; the FILEs in the installation
# are the player's (in data/).
install() {
    run "$setup" /S || fail "the installer failed (exit status $?)"
    settle
    local differences players=("Only in $installed: uninstall.exe") file
    for file in "$@"; do
        players+=("Only in $installed/data: $file")
    done
    differences=$(diff -rq "$stage" "$installed" | grep -vxF -f <(printf '%s\n' "${players[@]}") || true)
    [ -z "$differences" ] || fail "the installed files differ from the staged installation: $differences"
    [ -f "$installed/uninstall.exe" ] || fail "no uninstaller in $installed"
    if grep -qi ordavia "$WINEPREFIX/system.reg"; then
        fail "the installer wrote under HKEY_LOCAL_MACHINE: $(grep -i ordavia "$WINEPREFIX/system.reg")"
    fi
}
install
echo "installed $(find "$installed" -type f | wc -l) files into $installed_windows"

for entry in "$game_name:ordavia" "$editor_name:ordavia-editor"; do
    name=${entry%%:*}
    program=$installed_windows'\'${entry#*:}.exe
    shortcut=$start_menu/$name.lnk
    [ -f "$shortcut" ] || fail "no Start-menu entry $name.lnk; the Start menu holds: $(ls "$start_menu")"
    expected=$(printf '%s\n' "target=$program" "folder=$installed_windows" "icon=$program,0")
    read=$(python3 "$here/read-lnk.py" "$shortcut")
    [ "$read" = "$expected" ] || fail "$name.lnk: $read, expected: $expected"
done
echo "Start menu: $game_name.lnk, $editor_name.lnk"

for program in ordavia ordavia-editor ordavia-dat; do
    said=$(run "$installed/$program.exe" --version) || fail "$program.exe --version failed (exit status $?): $said"
    [ "$said" = "$program $version" ] || fail "$program.exe --version said: $said"
done
echo "the installed programs run"

# The read-me's command for ordavia-dat, as a command prompt reads it typed
# (from a batch file, which wine's own quoting of a command line leaves
# alone), runs the installed tool.
command=$(sed -n 's/\r$//; s/^ *\("%LOCALAPPDATA%[^"]*ordavia-dat\.exe" --help\)$/\1/p' "$installed/README.txt" | head -n 1)
[ -n "$command" ] || fail "README.txt gives no command for the installed ordavia-dat"
printf '@%s\r\n' "$command" >"$drive/typed.bat"
said=$(run cmd.exe /c 'C:\typed.bat') || fail "$command, in a command prompt, failed (exit status $?): $said"
rm "$drive/typed.bat"
[[ $said == *"ordavia-dat make"* ]] || fail "$command, in a command prompt, said: $said"
echo "the read-me's $command runs the installed tool"

key='Software\Microsoft\Windows\CurrentVersion\Uninstall\ordavia'
for pair in "DisplayName=$game_name" "DisplayVersion=$version" "Publisher=ordavia 開発チーム" \
    "InstallLocation=$installed_windows" \
    "UninstallString=\"$installed_windows\\uninstall.exe\"" \
    "QuietUninstallString=\"$installed_windows\\uninstall.exe\" /S"; do
    value=$(user_value "$key" "${pair%%=*}")
    [ "$value" = "${pair#*=}" ] || fail "HKCU\\$key: ${pair%%=*} is \"$value\", expected \"${pair#*=}\""
done
echo "listed as \"$game_name\" $version among the user's programs"

install
echo "installed once more over the first"

# The installation's files: names, sizes and times.
stamps() {
    (cd "$installed" && find . -type f -printf '%P %s %T@\n' | LC_ALL=C sort)
}
# The game runs (on the offscreen platform, as the prefix has no display)
# until it is ended; Windows keeps the files of a running program.
QT_QPA_PLATFORM=offscreen "$wine_run" --prefix "$folder" --dlls "" "$installed/ordavia.exe" >/dev/null 2>&1 &
game=$!
trap 'kill "$game" 2>/dev/null || true' EXIT
deadline=$((SECONDS + 120))
# Wine names the program's process by the program's own path.
until pgrep -f "^${installed//./\\.}/ordavia\\.exe" >/dev/null; do
    [ $SECONDS -lt $deadline ] && kill -0 "$game" 2>/dev/null || fail "the installed game did not start"
    sleep 1
done
before=$(stamps)
status=0
run "$setup" /S || status=$?
[ $status -eq 2 ] || fail "the installer, silent over a running game, ended with status $status, not 2"
# In place (_?=), so that its own status is the uninstaller's.
status=0
run "$installed/uninstall.exe" /S "_?=$installed_windows" || status=$?
[ $status -eq 2 ] || fail "the uninstaller, silent while the game runs, ended with status $status, not 2"
[ "$(stamps)" = "$before" ] || fail "with the game running, files changed: $(diff <(echo "$before") <(stamps))"
kill "$game"
wait "$game" 2>/dev/null || true
trap - EXIT
settle
install
echo "over a running game, the installer and the uninstaller changed nothing; once it ended, it installed"

# What the player makes: a result saved beside the samples, the window's
# placement in the registry.
result=$installed/data/結果.txt
mkdir -p "$(dirname "$result")"
printf 'result\r\n' >"$result"
settings='HKCU\Software\ordavia\ordavia\Settings'
run reg.exe add "$settings" /v MainLeft /t REG_SZ /d 1200 /f >/dev/null
settle

run "$installed/uninstall.exe" /S || fail "the uninstaller failed (exit status $?)"
settle

# Files: those before, and the player's with its folders; and the
# uninstaller's copy of itself if Windows is to delete it at its next start.
pending=$(grep '^"PendingFileRenameOperations"=' "$WINEPREFIX/system.reg" | grep -o '\\\\??\\\\C:[^\\]*\(\\\\[^\\]\+\)*' |
    sed 's/^\\\\??\\\\C://; s/\\\\/\//g; s/^/./' || true)
{
    cat "$folder/files.before"
    path=${result#"$drive"}
    while [ "$path" != "" ] && ! grep -qxF ".$path" "$folder/files.before"; do
        echo ".$path"
        path=${path%/*}
    done
} | LC_ALL=C sort >"$folder/files.expected"
files | grep -vxF -f <(printf '%s\n' "$pending" | grep .) >"$folder/files.after" || true
diff "$folder/files.expected" "$folder/files.after" >"$folder/files.diff" ||
    fail "the uninstaller left or took files (< expected, > found): $(cat "$folder/files.diff")"
[ -f "$result" ] || fail "the player's result $result is gone"
leftover=$(printf '%s\n' "$pending" | grep -v '^\./users/[^/]*/Temp/~nsu[^/]*\.tmp\(/[^/]*\)\?$' | grep . || true)
[ -z "$leftover" ] || fail "the uninstaller leaves for Windows to delete at its start: $leftover"

# The registry: as before, but for the player's settings.
value=$(user_value 'Software\ordavia\ordavia\Settings' MainLeft)
[ "$value" = 1200 ] || fail "the player's settings are gone ($settings MainLeft: \"$value\")"
diff "$folder/user.before" <(registry user.reg | awk '/^\[/ { mine = ($0 ~ /^\[Software\\\\ordavia[\\\]]/) } !mine') \
    >"$folder/user.diff" || fail "the uninstaller left in HKEY_CURRENT_USER (< before, > after): $(cat "$folder/user.diff")"
echo "uninstalled: the player's $(basename "$result") and settings stay, nothing else"

# The same files as other versions, made as packaging/windows/package makes
# the installer.
other_setup() {
    "$here/make-setup.sh" "$build" "$stage" "$folder/nsis-$1" "$1" "$folder/setup-$1.exe" ||
        fail "no installer of version $1 could be made"
}
other_setup 99.0.0
run "$folder/setup-99.0.0.exe" /S || fail "the installer of version 99.0.0 failed (exit status $?)"
settle
before=$(stamps)
status=0
run "$setup" /S || status=$?
settle
[ $status -eq 2 ] || fail "the installer of $version, silent over 99.0.0, ended with status $status, not 2"
value=$(user_value "$key" DisplayVersion)
[ "$value" = 99.0.0 ] || fail "over 99.0.0 the installer of $version left DisplayVersion \"$value\""
[ "$(stamps)" = "$before" ] || fail "over 99.0.0 the installer of $version changed files"
run "$installed/uninstall.exe" /S || fail "the uninstaller of 99.0.0 failed (exit status $?)"
settle
echo "over a newer version, the silent installer changed nothing"

other_setup 0.9.0
run "$folder/setup-0.9.0.exe" /S || fail "the installer of version 0.9.0 failed (exit status $?)"
settle
printf 'older result\r\n' >"$installed/data/前の結果.txt"
run reg.exe add "$settings" /v MainTop /t REG_SZ /d 450 /f >/dev/null
settle
install 前の結果.txt "$(basename "$result")"
value=$(user_value "$key" DisplayVersion)
[ "$value" = "$version" ] || fail "over 0.9.0 DisplayVersion is \"$value\", not $version"
[ -f "$installed/data/前の結果.txt" ] && [ -f "$result" ] || fail "over 0.9.0 the player's results are gone"
for pair in MainLeft=1200 MainTop=450; do
    value=$(user_value 'Software\ordavia\ordavia\Settings' "${pair%%=*}")
    [ "$value" = "${pair#*=}" ] || fail "over 0.9.0 the player's setting ${pair%%=*} is \"$value\""
done
echo "over an older version, installed, and the player's files and settings stay"
