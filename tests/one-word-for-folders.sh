#!/usr/bin/env bash
# Fails when a text the program, the tool or their manuals show says
# "フォルダー": the toolkit's own Japanese dialogs say "フォルダ" (新しいフォルダ
# の作成), and so does everything else a player reads beside them.
#   one-word-for-folders.sh SOURCE_ROOT
set -euo pipefail
root=$1
if grep -rnI --exclude=one-word-for-folders.sh 'フォルダー' "$root/engine" "$root/platform" "$root/tools" "$root/ui" "$root/packaging" "$root/tests"; then
    echo "The lines above say フォルダー; say フォルダ, as the toolkit does." >&2
    exit 1
fi
echo "Every text says フォルダ."
