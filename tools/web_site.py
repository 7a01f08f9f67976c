#!/usr/bin/python3
"""Build tool for the browser's site: writes the service worker with the digests of the build's files and their
names, and packs an icon's pixels as a PNG.

Usage: web_site.py worker SOURCE.js SITE_DIR OUT.js FILE...   (the page first)
       web_site.py png SIZE PIXELS.rgba OUT.png                (PIXELS: SIZE x SIZE RGBA bytes, top row first)
"""
import hashlib
import os
import struct
import sys
import zlib

DIGITS = 16  # hexadecimal digits of a build's digest: enough to tell builds apart


def digest(parts):
    return hashlib.sha256(b"".join(parts)).hexdigest()[:DIGITS]


def write_worker(source, site, out, files):
    """The worker with the build's digests: of every file, and of every file but the page."""
    contents = []
    for name in files:
        with open(os.path.join(site, name), "rb") as f:
            contents.append(f.read())
    with open(source, encoding="utf-8") as f:
        worker = f.read()
    for key, value in [("@BUILD@", digest(contents)), ("@PROGRAM@", digest(contents[1:])),
                       ("@FILES@", "', '".join(files))]:
        if key not in worker:
            sys.exit(f"{source} has no {key} to fill in")
        worker = worker.replace(key, value)
    with open(out, "w", encoding="utf-8") as f:
        f.write(worker)


def png_chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def write_png(size, pixels, out):
    """A PNG of the RGBA pixels: with a palette of the colours the picture has (an icon has a handful), as few bits
    to a pixel as they need, each row filtered as its row above when that is the same."""
    with open(pixels, "rb") as f:
        rgba = f.read()
    if len(rgba) != size * size * 4:
        sys.exit(f"{pixels} holds {len(rgba)} bytes, not {size} x {size} RGBA pixels")
    colours = sorted({rgba[i:i + 4] for i in range(0, len(rgba), 4)})
    if len(colours) > 256:
        sys.exit(f"{pixels} has {len(colours)} colours, more than a palette holds")
    depth = next(bits for bits in (1, 2, 4, 8) if len(colours) <= 1 << bits)
    index = {colour: i for i, colour in enumerate(colours)}
    rows = []
    for y in range(size):
        value = 0
        for x in range(size):
            value = value << depth | index[rgba[(y * size + x) * 4:(y * size + x) * 4 + 4]]
        bits = size * depth
        value <<= -bits % 8
        rows.append(value.to_bytes((bits + 7) // 8, "big"))
    data = b"".join((b"\x02" + bytes(len(row)) if y and row == rows[y - 1] else b"\x00" + row)
                    for y, row in enumerate(rows))
    with open(out, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(png_chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, depth, 3, 0, 0, 0)))
        f.write(png_chunk(b"PLTE", b"".join(colour[:3] for colour in colours)))
        f.write(png_chunk(b"tRNS", bytes(colour[3] for colour in colours)))
        f.write(png_chunk(b"IDAT", zlib.compress(data, 9)))
        f.write(png_chunk(b"IEND", b""))


def main(argv):
    if len(argv) >= 6 and argv[1] == "worker":
        write_worker(argv[2], argv[3], argv[4], argv[5:])
    elif len(argv) == 5 and argv[1] == "png" and argv[2].isdigit():
        write_png(int(argv[2]), argv[3], argv[4])
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv)
