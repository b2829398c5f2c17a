#!/usr/bin/env bash
# Checks the zip of a Windows build, as packaging/windows/package made it:
#   - it holds one folder, ordavia-<version>, with exactly the files listed
#     below, names flagged as UTF-8, every entry dated and permitted alike;
#   - the read-me is UTF-8 with a byte order mark and CR LF line ends,
#     Japanese first, and says where the licences are;
#   - check-dlls.py finds every DLL its files import in it or in Windows,
#     and fails a copy of it without one of the runtime's DLLs;
#   - check-licenses.py finds, for every program, DLL and translation of
#     it, the licence texts and notices of what others made in its
#     licenses/, and beside it the source of Qt that licenses/README.txt
#     names; it fails a copy without a licence text, one with a DLL the
#     list does not name, and a source folder without a file;
#   - unpacked, its ordavia-dat (under wine, with nothing but the zip's
#     files) finds the sample quiz sound, and warns of a text too long for
#     the board, which only its board measure, a DLL of the zip on Qt's
#     offscreen platform, can see;
#   - made once more from the same build, the zip and the installer are the
#     same bytes.
#
# Usage: test-zip.sh WINE-RUN FOLDER BUILD-FOLDER WORK-FOLDER
#   FOLDER  the build's folder of wine prefixes
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
wine_run=$1
folder=$2
build=$3
work=$4

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

cache_value() {
    sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"
}
version=$(cache_value CMAKE_PROJECT_VERSION)
name=ordavia-$version
zip=$build/$name-win64.zip
setup=$build/$name-setup.exe
[ -f "$zip" ] || fail "no $zip: scripts/windows makes it (packaging/windows/package)"
rm -rf "$work"
mkdir -p "$work"

# Every entry: its name, UTF-8 flag, date, permissions, and the whole list.
python3 - "$zip" >"$work/entries" <<'EOF'
import sys, zipfile
for entry in zipfile.ZipFile(sys.argv[1]).infolist():
    utf8 = "utf-8" if entry.flag_bits & 0x800 else "-"
    print(entry.filename, utf8, "%04d-%02d-%02dT%02d:%02d:%02d" % entry.date_time, oct(entry.external_attr >> 16), sep="\t")
EOF
# The licences are checked below, by what their list says.
cut -f 1 "$work/entries" | grep -v '/$' | grep -v "^$name/licenses/" >"$work/files"
expected=(
    README.txt
    board-measure.dll
    data/公平な判断.dat
    libgcc_s_seh-1.dll
    libstdc++-6.dll
    libwinpthread-1.dll
    ordavia-dat.exe
    ordavia-editor.exe
    ordavia.exe
    platforms/qoffscreen.dll
    platforms/qwindows.dll
    qt.conf
    Qt6Core.dll
    Qt6Gui.dll
    Qt6PrintSupport.dll
    Qt6Widgets.dll
    styles/qwindowsvistastyle.dll
    translations/qtbase_ja.qm
)
diff <(printf "$name/%s\n" "${expected[@]}" | LC_ALL=C sort) <(LC_ALL=C sort "$work/files") ||
    fail "the zip's files differ (< expected, > in the zip)"
awk -F '\t' -v top="$name/" '
    index($1, top) != 1 { print "outside " top ": " $1; bad = 1 }
    $1 ~ /[^ -~]/ && $2 != "utf-8" { print "not flagged UTF-8: " $1; bad = 1 }
    $1 ~ /\/$/ && $4 != "0o40755" || $1 !~ /\/$/ && $4 != "0o100644" { print "permissions " $4 ": " $1; bad = 1 }
    !($3 in dates) { dates[$3] = 1; count++ }
    END { if (count != 1) { print "more than one date"; bad = 1 } exit bad }' "$work/entries" ||
    fail "entries of $zip"

python3 - "$zip" "$name/README.txt" <<'EOF' || fail "the read-me"
import sys, zipfile
text = zipfile.ZipFile(sys.argv[1]).read(sys.argv[2])
assert text.startswith(b"\xef\xbb\xbf"), "no byte order mark"
assert b"\n" not in text.replace(b"\r\n", b""), "a line ends without CR LF"
text = text.decode("utf-8-sig")
japanese, english = text.find("起動"), text.find("Starting")
assert 0 <= japanese < english, "not Japanese first, then English"
assert "HKEY_CURRENT_USER\\Software\\ordavia" in text, "no word of where the settings are"
assert text.count("licenses\\README.txt") == 2, "no word in each language of where the licences are"
EOF

objdump=$(cache_value CMAKE_OBJDUMP)
python3 "$here/check-dlls.py" --objdump "$objdump" "$zip" "$here/system-dlls.txt" ||
    fail "the zip needs a DLL that neither it nor Windows has"
python3 - "$zip" "$work/without-runtime.zip" "$name/libwinpthread-1.dll" <<'EOF'
import sys, zipfile
with zipfile.ZipFile(sys.argv[1]) as whole, zipfile.ZipFile(sys.argv[2], "w") as part:
    for entry in whole.infolist():
        if entry.filename != sys.argv[3]:
            part.writestr(entry, whole.read(entry))
EOF
if python3 "$here/check-dlls.py" --objdump "$objdump" "$work/without-runtime.zip" "$here/system-dlls.txt" \
    >"$work/without-runtime.log"; then
    fail "check-dlls.py passes a zip without libwinpthread-1.dll"
fi
grep -q "imports libwinpthread-1.dll, which is neither" "$work/without-runtime.log" ||
    fail "check-dlls.py does not name the missing DLL: $(cat "$work/without-runtime.log")"

source_folder=$build/$name-win64-qt-source
python3 "$here/check-licenses.py" "$zip" "$source_folder" ||
    fail "the zip lacks a licence text, or the source it names"
# A copy of the zip as licenses.zip: <leave out> <add as> <add from> ("-": none).
copy_zip() {
    python3 - "$zip" "$work/licenses.zip" "$@" <<'EOF'
import sys, zipfile
whole, part, leave, add_as, add_from = sys.argv[1:6]
with zipfile.ZipFile(whole) as source, zipfile.ZipFile(part, "w") as target:
    for entry in source.infolist():
        if entry.filename != leave:
            target.writestr(entry, source.read(entry))
    if add_as != "-":
        target.writestr(add_as, source.read(add_from))
EOF
}
partial=$work/partial/$name-win64-qt-source
mkdir -p "$partial"
for file in "$source_folder"/*; do
    [[ $file == *.orig.tar.* ]] || cp "$file" "$partial/"
done
# <case>|<entry left out>|<entry added>|<from>|<source folder>|<what the check must say>
cases=(
    "no licence text|$name/licenses/qt6-base/zlib.txt|-|-|$source_folder|qt6-base/zlib.txt is not in the zip"
    "a DLL not listed|-|$name/extra.dll|$name/Qt6Core.dll|$source_folder|extra.dll is listed 0 times"
    "no source tarball|-|-|-|$partial|.orig.tar.xz is not in"
)
for entry in "${cases[@]}"; do
    IFS='|' read -r label leave add_as add_from folder said <<<"$entry"
    copy_zip "$leave" "$add_as" "$add_from"
    if python3 "$here/check-licenses.py" "$work/licenses.zip" "$folder" >"$work/licenses.log"; then
        fail "check-licenses.py passes a zip with $label"
    fi
    grep -qF "$said" "$work/licenses.log" || fail "check-licenses.py, $label: $(cat "$work/licenses.log")"
done

python3 -c 'import sys, zipfile; zipfile.ZipFile(sys.argv[1]).extractall(sys.argv[2])' "$zip" "$work/unpacked"

dat=$work/unpacked/$name/ordavia-dat.exe
cp "$work/unpacked/$name/data/公平な判断.dat" "$work/sample.dat"
"$wine_run" --prefix "$folder" --dlls "" "$dat" check "$work/sample.dat" >"$work/sample.out" 2>"$work/sample.err" ||
    fail "ordavia-dat check of the sample quiz failed: $(cat "$work/sample.out" "$work/sample.err")"
[ ! -s "$work/sample.err" ] || fail "ordavia-dat check of the sample quiz warned: $(cat "$work/sample.err")"
# The sample's first answer, ten times over.
awk -F '\t' -v OFS='\t' '/^[^#]/ && !done { $2 = $2 $2 $2 $2 $2 $2 $2 $2 $2 $2; done = 1 } 1' \
    "$root/data/公平な判断.txt" >"$work/long.txt"
"$wine_run" --prefix "$folder" --dlls "" "$dat" make "$work/long.txt" -o "$work/long.dat" >"$work/long.out" 2>&1 ||
    fail "ordavia-dat make: $(cat "$work/long.out")"
# On a Japanese Windows, whose console writes code page 932 into a file.
"$wine_run" --prefix "$folder" --dlls "" --locale ja_JP.UTF-8 "$dat" check "$work/long.dat" \
    >"$work/long.out" 2>"$work/long.cp932" || true
iconv -f CP932 -t UTF-8 "$work/long.cp932" >"$work/long.err" ||
    fail "ordavia-dat check wrote what code page 932 cannot read: $(cat "$work/long.cp932")"
grep -q "ボタンに収まら" "$work/long.err" ||
    fail "ordavia-dat check did not measure a long answer on the board: $(cat "$work/long.out" "$work/long.err")"

"$here/package" "$build" "$work/again" >"$work/again.log" || fail "made again: $(cat "$work/again.log")"
cmp "$zip" "$work/again/$name-win64.zip" || fail "the zip, made again from the same build, differs"
diff -r "$source_folder" "$work/again/$name-win64-qt-source" >/dev/null ||
    fail "the source beside the zip, made again from the same build, differs"
if [ -f "$work/again/$name-setup.exe" ]; then
    cmp "$setup" "$work/again/$name-setup.exe" || fail "the installer, made again from the same build, differs"
fi
echo "$zip: $(wc -l <"$work/files") files, $(du -k "$zip" | cut -f 1) kB, the same when made again"
