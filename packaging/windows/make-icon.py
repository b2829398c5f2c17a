#!/usr/bin/env python3
"""Writes a Windows icon (.ico) holding the given PNG pictures as they are.

    make-icon.py OUTPUT.ico PICTURE.png...

Each picture must be square, at most 256 pixels a side, and in 32-bit RGBA,
as the program's icon exports are; Windows reads PNG pictures inside an icon
at every size. The output is written beside its name first and renamed into
place, so an interrupted build leaves no half an icon.
"""

import os
import struct
import sys

PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"


def picture_size(path, data):
    if not data.startswith(PNG_SIGNATURE) or data[12:16] != b"IHDR":
        sys.exit(f"{path}: not a PNG picture")
    width, height, depth, colour = struct.unpack(">IIBB", data[16:26])
    if width != height or not 1 <= width <= 256:
        sys.exit(f"{path}: {width}x{height}, not a square of at most 256 pixels")
    if depth != 8 or colour != 6:
        sys.exit(f"{path}: not 8-bit RGBA (bit depth {depth}, colour type {colour})")
    return width


def main():
    if len(sys.argv) < 3:
        sys.exit("usage: make-icon.py OUTPUT.ico PICTURE.png...")
    output, paths = sys.argv[1], sys.argv[2:]
    pictures = []
    for path in paths:
        with open(path, "rb") as file:
            data = file.read()
        pictures.append((picture_size(path, data), data))
    pictures.sort(key=lambda picture: picture[0])

    # ICONDIR, then one ICONDIRENTRY a picture, then the pictures.
    header = struct.pack("<HHH", 0, 1, len(pictures))
    offset = len(header) + 16 * len(pictures)
    entries = b""
    for size, data in pictures:
        side = size % 256  # 0 stands for 256
        entries += struct.pack("<BBBBHHII", side, side, 0, 0, 1, 32, len(data), offset)
        offset += len(data)

    temporary = output + ".new"
    with open(temporary, "wb") as file:
        file.write(header + entries + b"".join(data for _, data in pictures))
    os.replace(temporary, output)


if __name__ == "__main__":
    main()
