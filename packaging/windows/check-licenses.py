#!/usr/bin/env python3
"""Proves that a zip of ordavia for Windows carries the licence texts and
notices of what others made, and that the source they ask for is there.

    check-licenses.py ZIP SOURCE-FOLDER

Reads the zip's licenses/README.txt, the list that licenses.py writes: a
"■ " line names files of the zip, each "・" line under it a component they
hold, its licence and the texts of it in licenses/ ("name — licence —
text, text"); the last part, "■ ソースコード", names the folder of the
source and each of its files with its SHA-256. Exits 1, saying why, unless:
  - every program, DLL and translation of the zip is listed once, with a
    component whose texts are there, and every file listed is in the zip;
  - every text listed is a file of the zip's licenses/ that is not empty;
  - SOURCE-FOLDER is the folder the list names, holds README.txt and each
    file listed, with its SHA-256, and each .dsc there lists no file that
    is not beside it.
"""

import hashlib
import os
import re
import sys
import zipfile

SOURCE_HEADING = "■ ソースコード"
DASH = " — "


def parse(text):
    groups, source_folder, source_files = [], None, {}
    in_source = False
    for line in text.splitlines():
        if line.startswith("■ "):
            in_source = line.startswith(SOURCE_HEADING)
            if not in_source:
                groups.append(([name.replace("\\", "/") for name in line[2:].split(", ")], []))
        elif line.startswith("・"):
            parts = line[1:].split(DASH)
            if in_source:
                source_files[parts[0]] = parts[1].removeprefix("sha256 ")
            elif groups:
                texts = parts[2].split(", ") if len(parts) > 2 else []
                groups[-1][1].append((parts[0], [t.replace("\\", "/") for t in texts]))
        elif in_source and re.match(r"^フォルダ / Folder: ", line):
            source_folder = line.split(": ", 1)[1]
    return groups, source_folder, source_files


def sha256(path):
    digest = hashlib.sha256()
    with open(path, "rb") as file:
        for block in iter(lambda: file.read(1 << 20), b""):
            digest.update(block)
    return digest.hexdigest()


def main():
    if len(sys.argv) != 3:
        print("usage: check-licenses.py ZIP SOURCE-FOLDER", file=sys.stderr)
        return 2
    zip_path, source = sys.argv[1], sys.argv[2]
    problems = []
    with zipfile.ZipFile(zip_path) as archive:
        entries = {entry.filename: entry for entry in archive.infolist() if not entry.is_dir()}
        tops = {name.split("/", 1)[0] for name in entries}
        if len(tops) != 1:
            print(f"{zip_path}: not one top folder")
            return 1
        top = tops.pop() + "/"
        listing = top + "licenses/README.txt"
        if listing not in entries:
            print(f"{zip_path}: no licenses/README.txt")
            return 1
        groups, source_folder, source_files = parse(archive.read(listing).decode("utf-8-sig"))

        shipped = sorted(name[len(top):] for name in entries
                         if name.lower().endswith((".exe", ".dll", ".qm")))
        listed = {}
        for files, components in groups:
            for name in files:
                listed[name] = listed.get(name, 0) + 1
                if top + name not in entries:
                    problems.append(f"the list names {name}, which is not in the zip")
            if not any(texts for _, texts in components):
                problems.append(f"{', '.join(files)}: no licence text")
            for _, texts in components:
                for text in texts:
                    entry = entries.get(top + "licenses/" + text)
                    if entry is None or entry.file_size == 0:
                        problems.append(f"{', '.join(files)}: {text} is not in the zip's licenses/")
        for name in shipped:
            if listed.get(name, 0) != 1:
                problems.append(f"{name} is listed {listed.get(name, 0)} times, not once")

    if source_folder is None or not source_files:
        problems.append("the list names no source")
    else:
        if os.path.basename(os.path.normpath(source)) != source_folder:
            problems.append(f"the list names the source {source_folder}, not {os.path.basename(source)}")
        if not os.path.isfile(os.path.join(source, "README.txt")):
            problems.append(f"{source} has no README.txt")
        for name, digest in source_files.items():
            path = os.path.join(source, name)
            if not os.path.isfile(path):
                problems.append(f"the source {name} is not in {source}")
            elif sha256(path) != digest:
                problems.append(f"{path} is not the file the list names")
            elif name.endswith(".dsc"):
                with open(path, encoding="utf-8") as file:
                    named = re.findall(r"^ [0-9a-f]{64} \d+ (\S+)$", file.read(), re.MULTILINE)
                problems += [f"{name} names {part}, which the list does not" for part in named
                             if part not in source_files]

    print(f"{zip_path}: {len(shipped)} programs, DLLs and translations, {len(source_files)} source files")
    for problem in problems:
        print(f"  MISSING: {problem}")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
