#!/usr/bin/env python3
"""Proves that a zip of ordavia for Windows needs nothing else installed.

    check-dlls.py [--objdump PROGRAM] ZIP SYSTEM-DLL-LIST

Walks every PE file in the zip (programs, DLLs, plugins, whatever their
names) and reads the DLLs it imports with objdump -p. Each must be where
the loader finds it, or be part of Windows itself: named in SYSTEM-DLL-LIST,
or an API set (api-ms-win-*). The loader looks beside the program it
starts, so a program's imports must be in its own folder, and a DLL's (a
plugin's too) in the zip's top folder, the programs' folder. Prints what it
found; exits 1 naming each import that is neither, and when the zip holds
no program or not one top folder.
"""

import argparse
import os
import re
import subprocess
import sys
import tempfile
import zipfile


def is_pe(data):
    if len(data) < 0x40 or data[:2] != b"MZ":
        return False
    offset = int.from_bytes(data[0x3C:0x40], "little")
    return data[offset:offset + 4] == b"PE\0\0"


def imports(objdump, path):
    headers = subprocess.run([objdump, "-p", path], check=True, capture_output=True, text=True).stdout
    return re.findall(r"^\s*DLL Name: (\S+)\s*$", headers, re.MULTILINE)


def system_dlls(path):
    with open(path, encoding="utf-8") as listing:
        return {line.strip().lower() for line in listing if line.strip() and not line.startswith("#")}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--objdump", default="x86_64-w64-mingw32-objdump")
    parser.add_argument("zip")
    parser.add_argument("system")
    arguments = parser.parse_args()
    windows = system_dlls(arguments.system)

    with zipfile.ZipFile(arguments.zip) as archive, tempfile.TemporaryDirectory() as work:
        names = [entry.filename for entry in archive.infolist() if not entry.is_dir()]
        tops = {name.split("/", 1)[0] for name in names}
        if len(tops) != 1 or any("/" not in name for name in names):
            print(f"{arguments.zip}: not one top folder but: {', '.join(sorted(tops))}")
            return 1
        top = tops.pop()
        folders = {}
        for name in names:
            folder, _, file = name.rpartition("/")
            folders.setdefault(folder, set()).add(file.lower())
        missing = []
        shipped = set()
        theirs = set()
        programs = 0
        for name in sorted(names):
            data = archive.read(name)
            if not is_pe(data):
                continue
            programs += 1
            path = os.path.join(work, "file")
            with open(path, "wb") as file:
                file.write(data)
            folder = name.rpartition("/")[0] if name.lower().endswith(".exe") else top
            for dll in imports(arguments.objdump, path):
                lower = dll.lower()
                if lower in folders[folder]:
                    shipped.add(dll)
                elif lower in windows or re.fullmatch(r"api-ms-win-[a-z0-9-]+\.dll", lower):
                    theirs.add(dll)
                else:
                    missing.append(f"{name} imports {dll}, which is neither in {folder}/ nor part of Windows")

    print(f"{arguments.zip}: {programs} PE files")
    if not any(name.lower().endswith(".exe") for name in names):
        print("  MISSING: the zip holds no program")
        return 1
    print(f"  the zip's own DLLs they import: {', '.join(sorted(shipped, key=str.lower))}")
    print(f"  Windows' own DLLs they import: {', '.join(sorted(theirs, key=str.lower))}")
    for line in missing:
        print(f"  MISSING: {line}")
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main())
