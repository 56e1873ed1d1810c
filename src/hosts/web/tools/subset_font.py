#!/usr/bin/env python3
"""Subsets a TrueType font for the page and writes it as WOFF2 (or WOFF, by the
output's extension): Latin-1 (the catalogue's titles come from the network),
the typographic punctuation such titles use, and every character of the game's
own text tables given after the output."""
import sys

from fontTools import subset

LATIN_1 = list(range(0x20, 0x7F)) + list(range(0xA0, 0x100))
PUNCTUATION = [0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2026, 0x2190, 0x2191, 0x2192, 0x2193]


def text_characters(paths):
    chars = set()
    for p in paths:
        with open(p, encoding="utf-8") as f:
            chars.update(ord(c) for c in f.read() if ord(c) >= 0x20)
    return chars


def main():
    if len(sys.argv) < 3:
        sys.exit("usage: subset_font.py FONT.ttf OUT.woff2 [TEXTS.cpp...]")
    out = sys.argv[2]
    options = subset.Options()
    options.flavor = "woff2" if out.endswith(".woff2") else "woff"
    options.layout_features = ["kern", "liga"]
    options.name_IDs = [0, 1, 2, 3, 4, 5, 6, 13, 14]  # keep the copyright and licence records
    options.hinting = False
    # A font editor's timestamps and the maths layout table: nothing on the page reads them.
    options.drop_tables += ["FFTM", "MATH"]
    font = subset.load_font(sys.argv[1], options)
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=sorted(set(LATIN_1 + PUNCTUATION) | text_characters(sys.argv[3:])))
    subsetter.subset(font)
    subset.save_font(font, out, options)


if __name__ == "__main__":
    main()
