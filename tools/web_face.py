#!/usr/bin/python3
"""Build tool for the browser's face: cuts a face down to the characters the game draws and the page shows, so that
the page needs no other face, or writes the figures of its em box as the C++ the game reads them from.

Usage: web_face.py subset SOURCE.ttf CHARACTERS.txt PAGE.html OUT.ttf
       web_face.py metrics SOURCE.ttf FAMILY FILE OUT.cpp
"""
import html.parser
import sys

from fontTools import subset
from fontTools.ttLib import TTFont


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


def cut_down(source, characters_file, page, out):
    with open(characters_file, encoding="utf-8") as f:
        text = f.read()
    body = _BodyText()
    with open(page, encoding="utf-8") as f:
        body.feed(f.read())
    wanted = sorted({ord(ch) for ch in text + body.text if ch.isprintable()})
    face = TTFont(source)
    missing = [ch for ch in wanted if ch not in face.getBestCmap()]
    if missing:
        sys.exit(f"{source} lacks " + ", ".join(f"U+{ch:04X}" for ch in missing))
    options = subset.Options()
    options.name_IDs = ["*"]  # the face keeps its names, its copyright and licence notices
    options.name_languages = ["*"]
    options.notdef_outline = True
    options.hinting = True
    options.drop_tables += ["FFTM"]  # FontForge's time stamps, which the browser has no use for
    cutter = subset.Subsetter(options)
    cutter.populate(unicodes=wanted)
    cutter.subset(face)
    face.save(out)


def em_box(face):
    """The typographic ascender and descender, which Japanese faces set to their em square, as the desktops take them;
    the line's figures for a face without them."""
    os2 = face["OS/2"] if "OS/2" in face else None
    if os2 is not None and os2.sTypoAscender > os2.sTypoDescender:
        return os2.sTypoAscender, os2.sTypoDescender
    return face["hhea"].ascent, face["hhea"].descent


def write_metrics(source, family, file, out):
    face = TTFont(source)
    ascender, descender = em_box(face)
    with open(out, "w", encoding="utf-8") as f:
        f.write("// Written by tools/web_face.py from " + source + ".\n")
        f.write('#include "platform/web/bundled_face.h"\n\n')
        f.write(f'const BundledFace kBundledFace{{"{family}", "{file}", {face["head"].unitsPerEm}, {ascender}, '
                f"{descender}}};\n")


def main(argv):
    if len(argv) == 6 and argv[1] == "subset":
        cut_down(argv[2], argv[3], argv[4], argv[5])
    elif len(argv) == 6 and argv[1] == "metrics":
        write_metrics(argv[2], argv[3], argv[4], argv[5])
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv)
