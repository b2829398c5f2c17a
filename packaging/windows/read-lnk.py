#!/usr/bin/env python3
"""Prints what a Windows shortcut (.lnk) starts and shows.

    read-lnk.py FILE.lnk

One line each: target=PATH (the link information's local path),
folder=PATH (the working folder), icon=PATH,INDEX. Exits 1 on a file that
is no shortcut.
"""

import struct
import sys

HEADER_SIZE = 0x4C
LINK_CLSID = bytes.fromhex("0114020000000000c000000000000046")
HAS_ID_LIST, HAS_LINK_INFO, IS_UNICODE = 0x1, 0x2, 0x80
# The counted strings that follow, in their order, each by its flag.
STRINGS = [("name", 0x4), ("relative", 0x8), ("folder", 0x10), ("arguments", 0x20), ("icon", 0x40)]


def read(data):
    if len(data) < HEADER_SIZE or struct.unpack_from("<I", data)[0] != HEADER_SIZE or data[4:20] != LINK_CLSID:
        raise ValueError("not a shortcut")
    flags = struct.unpack_from("<I", data, 0x14)[0]
    icon_index = struct.unpack_from("<i", data, 0x38)[0]
    at = HEADER_SIZE
    if flags & HAS_ID_LIST:
        at += 2 + struct.unpack_from("<H", data, at)[0]
    target = ""
    if flags & HAS_LINK_INFO:
        size, _, _, _, base = struct.unpack_from("<IIIII", data, at)
        end = data.index(b"\0", at + base)
        # In the system's code page, read here as bytes for bytes.
        target = data[at + base:end].decode("latin-1")
        at += size
    found = {}
    for name, flag in STRINGS:
        if flags & flag:
            count = struct.unpack_from("<H", data, at)[0]
            at += 2
            width = 2 if flags & IS_UNICODE else 1
            raw = data[at:at + count * width]
            found[name] = raw.decode("utf-16-le" if width == 2 else "latin-1").rstrip("\0")
            at += count * width
    return target, found.get("folder", ""), found.get("icon", ""), icon_index


def main():
    if len(sys.argv) != 2:
        print("usage: read-lnk.py FILE.lnk", file=sys.stderr)
        return 2
    with open(sys.argv[1], "rb") as file:
        data = file.read()
    try:
        target, folder, icon, index = read(data)
    except (ValueError, struct.error) as error:
        print(f"read-lnk.py: {sys.argv[1]}: {error}", file=sys.stderr)
        return 1
    print(f"target={target}")
    print(f"folder={folder}")
    print(f"icon={icon},{index}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
