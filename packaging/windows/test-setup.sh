#!/usr/bin/env bash
# Runs the Windows installer of a build under wine, as a player would without
# looking (/S), in a wine prefix made afresh, and checks:
#   - it installs exactly the staged installation (the zip's files) and its
#     uninstaller into the user's own programs folder, writing nothing under
#     HKEY_LOCAL_MACHINE;
#   - the Start menu holds the game and the quiz editor under their Japanese
#     names, each starting its program with the program's icon;
#   - the installed programs run (--version) with nothing but what is
#     installed beside them;
#   - it lists itself among the user's installed programs;
#   - a second installation over the first gives the same files;
#   - the uninstaller leaves the prefix as it was before, but for the
#     player's own files and settings, which stay (and for the uninstaller's
#     copy of itself in the temporary folder, which Windows deletes at the
#     next start, as the prefix's pending renames show).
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

install() {
    run "$setup" /S || fail "the installer failed (exit status $?)"
    settle
    local differences
    differences=$(diff -rq "$stage" "$installed" | grep -vxF "Only in $installed: uninstall.exe" || true)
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

key='Software\Microsoft\Windows\CurrentVersion\Uninstall\ordavia'
for pair in "DisplayName=$game_name" "DisplayVersion=$version" "InstallLocation=$installed_windows" \
    "UninstallString=\"$installed_windows\\uninstall.exe\"" \
    "QuietUninstallString=\"$installed_windows\\uninstall.exe\" /S"; do
    value=$(user_value "$key" "${pair%%=*}")
    [ "$value" = "${pair#*=}" ] || fail "HKCU\\$key: ${pair%%=*} is \"$value\", expected \"${pair#*=}\""
done
echo "listed as \"$game_name\" $version among the user's programs"

install
echo "installed once more over the first"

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
