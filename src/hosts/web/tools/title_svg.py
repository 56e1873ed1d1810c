#!/usr/bin/env python3
"""Turns the <text> elements of title_picture's SVG into the outlines of the
font's glyphs, set as the page's canvas sets them (the advances and the
font's pair kerning, the baseline at y, x the left, centre or right edge), so
that the picture needs no web font to paint.

    title_svg.py RAW.svg FONT_DIR OUT.svg
"""
import os
import re
import sys
import xml.etree.ElementTree as ET

from fontTools.pens.svgPathPen import SVGPathPen
from fontTools.pens.transformPen import TransformPen
from fontTools.ttLib import TTFont

SVG = "http://www.w3.org/2000/svg"
FILES = {("DejaVu Sans", False): "DejaVuSans.ttf", ("DejaVu Sans", True): "DejaVuSans-Bold.ttf"}


def pair_lookups(font):
    """The pair-adjustment lookups of the GPOS kern feature, each a list of its subtables."""
    if "GPOS" not in font:
        return []
    gpos = font["GPOS"].table
    indices = set()
    for record in gpos.FeatureList.FeatureRecord:
        if record.FeatureTag == "kern":
            indices.update(record.Feature.LookupListIndex)
    lookups = []
    for index in sorted(indices):
        lookup = gpos.LookupList.Lookup[index]
        subtables = []
        for sub in lookup.SubTable:
            kind = lookup.LookupType
            if kind == 9:
                kind, sub = sub.ExtensionLookupType, sub.ExtSubTable
            if kind == 2:
                subtables.append(sub)
        lookups.append(subtables)
    return lookups


def x_advance(value):
    return (getattr(value, "XAdvance", 0) or 0) if value is not None else 0


def pair_adjustment(lookups, first, second):
    """The x advance change after `first` when `second` follows: every lookup adds its
    part; within one, the first subtable that matches the pair decides (a class-based
    subtable matches whenever it covers the first glyph)."""
    total = 0
    for subtables in lookups:
        for sub in subtables:
            if first not in sub.Coverage.glyphs:
                continue
            if sub.Format == 1:
                pair_set = sub.PairSet[sub.Coverage.glyphs.index(first)]
                match = [r for r in pair_set.PairValueRecord if r.SecondGlyph == second]
                if not match:
                    continue
                total += x_advance(match[0].Value1)
                break
            if sub.Format == 2:
                class1 = sub.ClassDef1.classDefs.get(first, 0) if sub.ClassDef1 else 0
                class2 = sub.ClassDef2.classDefs.get(second, 0) if sub.ClassDef2 else 0
                total += x_advance(sub.Class1Record[class1].Class2Record[class2].Value1)
                break
    return total


class Face:
    def __init__(self, path):
        self.font = TTFont(path)
        self.cmap = self.font.getBestCmap()
        self.glyphs = self.font.getGlyphSet()
        self.metrics = self.font["hmtx"].metrics
        self.em = self.font["head"].unitsPerEm
        self.pairs = pair_lookups(self.font)

    def run(self, text):
        """The glyph names of the text and each one's pen position, in font units."""
        names = [self.cmap.get(ord(c), ".notdef") for c in text]
        positions, x = [], 0
        for i, name in enumerate(names):
            positions.append(x)
            x += self.metrics[name][0]
            if i + 1 < len(names):
                x += pair_adjustment(self.pairs, name, names[i + 1])
        return names, positions, x

    def outline(self, text, size, x, y, align):
        names, positions, width = self.run(text)
        scale = size / self.em
        left = x - {"left": 0, "center": width * scale / 2, "right": width * scale}[align]
        pen = SVGPathPen(self.glyphs, ntos=lambda v: ("%.2f" % v).rstrip("0").rstrip("."))
        for name, at in zip(names, positions):
            self.glyphs[name].draw(TransformPen(pen, (scale, 0, 0, -scale, left + at * scale, y)))
        return pen.getCommands()


def main():
    if len(sys.argv) != 4:
        sys.exit("usage: title_svg.py RAW.svg FONT_DIR OUT.svg")
    raw, font_dir, out = sys.argv[1:]
    ET.register_namespace("", SVG)
    tree = ET.parse(raw)
    faces = {}
    for parent in tree.iter():
        for i, child in enumerate(list(parent)):
            if child.tag != "{%s}text" % SVG:
                continue
            key = (child.get("data-font"), child.get("data-bold") == "1")
            if key not in FILES:
                sys.exit("title_svg.py: no font file for %s" % (key,))
            if key not in faces:
                faces[key] = Face(os.path.join(font_dir, FILES[key]))
            d = faces[key].outline(child.text or "", float(child.get("data-size")), float(child.get("x")),
                                   float(child.get("y")), child.get("data-align"))
            glyphs = ET.Element("{%s}path" % SVG)
            glyphs.set("d", d)
            for name in ("transform", "clip-path", "opacity", "fill", "fill-opacity"):
                if child.get(name) is not None:
                    glyphs.set(name, child.get(name))
            glyphs.tail = child.tail
            parent.remove(child)
            parent.insert(i, glyphs)
    text = ET.tostring(tree.getroot(), encoding="unicode")
    # One element a line: the file is read and diffed by people too.
    text = re.sub(r">\s*<", ">\n<", text) + "\n"
    with open(out, "w", encoding="utf-8") as f:
        f.write(text)


if __name__ == "__main__":
    main()
