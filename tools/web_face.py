#!/usr/bin/python3
"""Build tool for the browser's face: cuts a face down to the characters the game draws and the page shows, so that
the page needs no other face, or writes the figures of its em box as the C++ the game reads them from.

Usage: web_face.py subset HB_SUBSET SOURCE.ttf CHARACTERS.txt PAGE.html OUT.ttf
       web_face.py metrics SOURCE.ttf FAMILY FILE OUT.cpp

HB_SUBSET is HarfBuzz's hb-subset, which does the cutting; the few figures read here come straight from the face's
tables (OpenType's head, hhea, OS/2 and cmap).
"""
import html.parser
import struct
import subprocess
import sys


class _BodyText(html.parser.HTMLParser):
    """The text of a page's body, which the page sets in the same face."""

    def __init__(self):
        super().__init__()
        self.in_body = False
        self.text = ""

    def handle_starttag(self, tag, attrs):
        self.in_body = self.in_body or tag == "body"

    def handle_data(self, data):
        if self.in_body:
            self.text += data


class _Face:
    """A TrueType or OpenType face file: its tables by tag, and the fields read from them."""

    def __init__(self, path):
        with open(path, "rb") as f:
            self.data = f.read()
        count = self._u16(4)
        self.tables = {}
        for i in range(count):
            tag, _, offset, _ = struct.unpack_from(">4sIII", self.data, 12 + 16 * i)
            self.tables[tag.decode("latin-1")] = offset

    def _u16(self, at):
        return struct.unpack_from(">H", self.data, at)[0]

    def _s16(self, at):
        return struct.unpack_from(">h", self.data, at)[0]

    def units_per_em(self):
        return self._u16(self.tables["head"] + 18)

    def em_box(self):
        """The typographic ascender and descender, which Japanese faces set to their em square, as the desktops take
        them; the line's figures for a face without them."""
        if "OS/2" in self.tables:
            ascender, descender = self._s16(self.tables["OS/2"] + 68), self._s16(self.tables["OS/2"] + 70)
            if ascender > descender:
                return ascender, descender
        return self._s16(self.tables["hhea"] + 4), self._s16(self.tables["hhea"] + 6)

    def characters(self):
        """Every character the face's Unicode character maps give a glyph."""
        cmap = self.tables["cmap"]
        found = set()
        for i in range(self._u16(cmap + 2)):
            platform, encoding, offset = struct.unpack_from(">HHI", self.data, cmap + 4 + 8 * i)
            if (platform, encoding) in ((0, 3), (0, 4), (3, 1), (3, 10)):
                at = cmap + offset
                found |= {4: self._segments, 12: self._groups}.get(self._u16(at), lambda _: set())(at)
        return found

    def _segments(self, at):
        """A character map of format 4: segments of 16-bit characters, each by a delta or through a glyph array."""
        segments = self._u16(at + 6) // 2
        ends, starts = at + 14, at + 16 + 2 * segments
        deltas, range_offsets = starts + 2 * segments, starts + 4 * segments
        found = set()
        for s in range(segments):
            start, end = self._u16(starts + 2 * s), self._u16(ends + 2 * s)
            delta, range_offset = self._u16(deltas + 2 * s), self._u16(range_offsets + 2 * s)
            for ch in range(start, min(end, 0xFFFE) + 1):
                glyph = self._u16(range_offsets + 2 * s + range_offset + 2 * (ch - start)) if range_offset else 1
                if glyph and (glyph + delta if range_offset else ch + delta) & 0xFFFF:
                    found.add(ch)
        return found

    def _groups(self, at):
        """A character map of format 12: groups of consecutive characters with consecutive glyphs."""
        found = set()
        for g in range(struct.unpack_from(">I", self.data, at + 12)[0]):
            start, end, glyph = struct.unpack_from(">III", self.data, at + 16 + 12 * g)
            found |= set(range(start if glyph else start + 1, end + 1))
        return found


def cut_down(hb_subset, source, characters_file, page, out):
    with open(characters_file, encoding="utf-8") as f:
        text = f.read()
    body = _BodyText()
    with open(page, encoding="utf-8") as f:
        body.feed(f.read())
    wanted = sorted({ord(ch) for ch in text + body.text if ch.isprintable()})
    missing = [ch for ch in wanted if ch not in _Face(source).characters()]
    if missing:
        sys.exit(f"{source} lacks " + ", ".join(f"U+{ch:04X}" for ch in missing))
    subprocess.run([hb_subset, "--font-file=" + source, "--output-file=" + out,
                    "--unicodes=" + ",".join(f"{ch:04X}" for ch in wanted),
                    "--name-IDs=*", "--name-languages=*",  # the face keeps its names, its copyright and licence notices
                    "--notdef-outline"], check=True)


def write_metrics(source, family, file, out):
    face = _Face(source)
    ascender, descender = face.em_box()
    with open(out, "w", encoding="utf-8") as f:
        f.write("// Written by tools/web_face.py from " + source + ".\n")
        f.write('#include "platform/web/bundled_face.h"\n\n')
        f.write(f'const BundledFace kBundledFace{{"{family}", "{file}", {face.units_per_em()}, {ascender}, '
                f"{descender}}};\n")


def main(argv):
    if len(argv) == 7 and argv[1] == "subset":
        cut_down(*argv[2:])
    elif len(argv) == 6 and argv[1] == "metrics":
        write_metrics(*argv[2:])
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv)
