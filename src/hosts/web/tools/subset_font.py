#!/usr/bin/env python3
"""Subsets a TrueType font to the characters the game's text uses and writes it as WOFF."""
import sys

from fontTools import subset

# Printable ASCII, Latin-1 and the typographic punctuation of the game's text.
UNICODES = list(range(0x20, 0x7F)) + list(range(0xA0, 0x100)) + [
    0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2026, 0x2190, 0x2191, 0x2192, 0x2193, 0x00D7]


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: subset_font.py FONT.ttf OUT.woff")
    options = subset.Options()
    options.flavor = "woff"
    options.layout_features = ["kern", "liga"]
    options.name_IDs = [0, 1, 2, 3, 4, 5, 6, 13, 14]  # keep the copyright and licence records
    options.hinting = False
    options.drop_tables += ["FFTM"]  # a font editor's timestamps; nothing reads them
    font = subset.load_font(sys.argv[1], options)
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=UNICODES)
    subsetter.subset(font)
    subset.save_font(font, sys.argv[2], options)


if __name__ == "__main__":
    main()
