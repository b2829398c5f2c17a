#!/usr/bin/env bash
# Makes the installer of a staged Windows installation with makensis
# (ordavia.nsi), as packaging/windows/package does, and as the installer's
# test does once more for other versions of the same files:
#   make-setup.sh BUILD-FOLDER STAGE-FOLDER WORK-FOLDER VERSION OUTFILE
# VERSION is x.y.z, which the installer compares with an installed one's.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
build=$(cd "$1" && pwd)
stage=$(cd "$2" && pwd)
work=$3
version=$4
outfile=$5

fail() {
    echo "packaging/windows/make-setup.sh: $*" >&2
    exit 1
}

cache_value() {
    sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"
}

# What the installer puts where, and what its uninstaller takes away: the
# staged files by name, and their folders, the deepest first, which go
# only when nothing else is in them.
mkdir -p "$work"
files=()
while IFS= read -r -d '' file; do
    files+=("$file")
done < <(cd "$stage" && find . -type f -printf '%P\0' | LC_ALL=C sort -z)
{
    folder=-
    for file in "${files[@]}"; do
        case $file in *[\"\$\`]*) fail "$file: a name the installer's script cannot hold" ;; esac
        parent=$(dirname "$file")
        if [ "$parent" != "$folder" ]; then
            folder=$parent
            if [ "$folder" = . ]; then
                echo 'SetOutPath "$INSTDIR"'
            else
                echo "SetOutPath \"\$INSTDIR\\${folder//\//\\}\""
            fi
        fi
        echo "File \"$stage/$file\""
    done
} >"$work/install.nsh"
{
    for file in "${files[@]}"; do
        echo "Delete \"\$INSTDIR\\${file//\//\\}\""
    done
    (cd "$stage" && find . -mindepth 1 -type d -printf '%d %P\n') | LC_ALL=C sort -k1,1nr -k2 | cut -d ' ' -f 2- |
        while IFS= read -r folder; do
            echo "RMDir \"\$INSTDIR\\${folder//\//\\}\""
        done
} >"$work/uninstall.nsh"

icon=$(cache_value ORDAVIA_INSTALLER_ICON)
[ -f "$icon" ] || fail "no program icon at $icon: the build makes it"
size_kb=$(du -sk --apparent-size "$stage" | cut -f 1)
makensis -V2 -INPUTCHARSET UTF8 \
    -DVERSION="$version" \
    -DGAME_NAME="$(cache_value ORDAVIA_GAME_NAME)" \
    -DEDITOR_NAME="$(cache_value ORDAVIA_EDITOR_NAME)" \
    -DICON="$icon" \
    -DOUTFILE="$outfile" \
    -DSIZE_KB="$size_kb" \
    -DINSTALL_FILES="$work/install.nsh" \
    -DUNINSTALL_FILES="$work/uninstall.nsh" \
    "$here/ordavia.nsi" >"$work/makensis.log" 2>&1 || {
    tail -n 20 "$work/makensis.log" >&2
    fail "makensis failed; its output: $work/makensis.log"
}
