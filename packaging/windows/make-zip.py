#!/usr/bin/env python3
"""Packs a folder into a zip that is the same, byte for byte, every time.

    make-zip.py EPOCH FOLDER ZIP

The zip holds FOLDER as its one top folder. Every entry has the time EPOCH
(seconds since 1970, in UTC), the same permissions (folders 755, files
644), and the entries come in the order of their names' bytes; names are
UTF-8, flagged as such. The zip is written beside ZIP and renamed into place,
so that nothing half-written is ever left under its name.
"""

import os
import sys
import time
import zipfile


def entries(folder):
    top = os.path.basename(os.path.normpath(folder))
    found = [(top + "/", None)]
    for root, folders, files in os.walk(folder):
        relative = os.path.relpath(root, folder)
        prefix = top + "/" if relative == "." else f"{top}/{relative}/"
        found += [(prefix + name + "/", None) for name in folders]
        found += [(prefix + name, os.path.join(root, name)) for name in files]
    return sorted(found, key=lambda entry: entry[0].encode("utf-8"))


def main():
    if len(sys.argv) != 4:
        print("usage: make-zip.py EPOCH FOLDER ZIP", file=sys.stderr)
        return 2
    epoch, folder, output = int(sys.argv[1]), sys.argv[2], sys.argv[3]
    stamp = max(time.gmtime(epoch)[:6], (1980, 1, 1, 0, 0, 0))
    partial = output + ".partial"
    try:
        made = write(partial, folder, stamp)
        if made == 0:
            os.replace(partial, output)
        return made
    finally:
        if os.path.exists(partial):
            os.remove(partial)


def write(partial, folder, stamp):
    with zipfile.ZipFile(partial, "w") as archive:
        for name, path in entries(folder):
            entry = zipfile.ZipInfo(name, stamp)
            entry.create_system = 3
            if path is None:
                entry.external_attr = (0o40755 << 16) | 0x10
                archive.writestr(entry, b"")
                continue
            if os.path.islink(path) or not os.path.isfile(path):
                print(f"make-zip.py: {path} is not a regular file", file=sys.stderr)
                return 1
            entry.external_attr = 0o100644 << 16
            entry.compress_type = zipfile.ZIP_DEFLATED
            with open(path, "rb") as file:
                archive.writestr(entry, file.read(), compresslevel=9)
    return 0


if __name__ == "__main__":
    sys.exit(main())
