#!/usr/bin/env python3
"""Cuts the CJK font down to the characters the game can show, for the browser build.

  web/subset_font.py FONT[:INDEX] OUT.otf SOURCE_DIR...

Keeps every non-ASCII character written in the sources under SOURCE_DIR (the text table and the
few texts beside it), printable ASCII, Latin-1 and the general and CJK punctuation blocks.
"""
import pathlib
import sys

from fontTools import subset


def source_characters(dirs):
    chars = set()
    for d in dirs:
        for p in pathlib.Path(d).rglob("*"):
            if p.suffix in (".cpp", ".h"):
                chars.update(ch for ch in p.read_text(encoding="utf-8") if ord(ch) > 127)
    return chars


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    font, _, index = sys.argv[1].partition(":")
    out = sys.argv[2]
    ranges = [(0x20, 0x7E), (0xA0, 0xFF), (0x2000, 0x206F), (0x3000, 0x303F), (0xFF00, 0xFFEF)]
    codepoints = {c for lo, hi in ranges for c in range(lo, hi + 1)}
    codepoints |= {ord(ch) for ch in source_characters(sys.argv[3:])}
    options = subset.Options()
    options.font_number = int(index or 0)
    options.layout_features = ["*"]
    options.name_IDs = ["*"]
    options.notdef_outline = True
    font_file = subset.load_font(font, options)
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=sorted(codepoints))
    subsetter.subset(font_file)
    subset.save_font(font_file, out, options)
    print(f"{out}: {len(codepoints)} characters from {font}")


if __name__ == "__main__":
    main()
