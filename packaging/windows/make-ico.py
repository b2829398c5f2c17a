#!/usr/bin/env python3
"""Makes a Windows icon (.ico) of PNG pictures, one per size.

    make-ico.py ICO PNG...

Each PNG goes in as it is, which Windows Vista and later read at every
size; the sizes are read from the pictures themselves.
"""

import struct
import sys


def size_of(png):
    if png[:8] != b"\x89PNG\r\n\x1a\n" or png[12:16] != b"IHDR":
        raise ValueError("not a PNG picture")
    return struct.unpack(">II", png[16:24])


def main():
    if len(sys.argv) < 3:
        print("usage: make-ico.py ICO PNG...", file=sys.stderr)
        return 2
    pictures = []
    for path in sys.argv[2:]:
        with open(path, "rb") as file:
            png = file.read()
        try:
            width, height = size_of(png)
        except ValueError as error:
            print(f"make-ico.py: {path}: {error}", file=sys.stderr)
            return 1
        if width > 256 or height > 256:
            print(f"make-ico.py: {path}: larger than 256 pixels", file=sys.stderr)
            return 1
        pictures.append((width, height, png))
    pictures.sort(key=lambda picture: picture[0])
    header = struct.pack("<HHH", 0, 1, len(pictures))
    offset = len(header) + 16 * len(pictures)
    entries = b""
    for width, height, png in pictures:
        # 256 is written as 0; 32 bits a pixel.
        entries += struct.pack("<BBBBHHII", width % 256, height % 256, 0, 0, 1, 32, len(png), offset)
        offset += len(png)
    with open(sys.argv[1], "wb") as file:
        file.write(header + entries + b"".join(png for _, _, png in pictures))
    return 0


if __name__ == "__main__":
    sys.exit(main())
