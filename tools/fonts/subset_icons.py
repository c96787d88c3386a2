#!/usr/bin/python3
"""Cuts the bundled icon fonts down to the icons the program draws.

The whole sets hold over two thousand icons each; the program draws about a
hundred, and a font read in place from the program's resources keeps the
pages of every glyph it draws in memory, with their neighbours. The whole
fonts stay under assets/fonts/full/; this writes the cut ones to
assets/fonts/ for every code point of the private use area written in the
sources (src/), the hexadecimal code points of AccIcons and the modules,
checks that each icon keeps its outline and advance, and fails when one is
missing. Run it again after naming a new icon in the code (tst_acc_icons
fails until then). Needs Debian's python3-fonttools.

    tools/fonts/subset_icons.py
"""
import pathlib
import re
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

ROOT = pathlib.Path(__file__).resolve().parents[2]
FONTS = ["MaterialIcons-Regular.ttf", "MaterialIconsOutlined-Regular.ttf"]
# Material Icons name their glyphs in the private use area of the first plane.
PRIVATE_USE = range(0xE000, 0xF900)


def code_points():
    found = set()
    for source in sorted((ROOT / "src").rglob("*")):
        if source.suffix not in (".h", ".cpp"):
            continue
        for match in re.finditer(r"\b0[xX]([0-9a-fA-F]{4})\b", source.read_text(encoding="utf-8")):
            value = int(match.group(1), 16)
            if value in PRIVATE_USE:
                found.add(value)
    return sorted(found)


def outline(font, code_point):
    """The glyph a code point maps to as its points and advance."""
    name = font.getBestCmap()[code_point]
    glyph = font["glyf"][name]
    coordinates, ends, flags = glyph.getCoordinates(font["glyf"])
    return list(coordinates), list(ends), [flag & 1 for flag in flags], font["hmtx"][name][0]


def main():
    wanted = code_points()
    for name in FONTS:
        whole = TTFont(ROOT / "assets/fonts/full" / name)
        options = subset.Options()
        options.layout_features = ["*"]
        options.name_IDs = ["*"]
        options.name_languages = ["*"]
        options.notdef_outline = True
        options.glyph_names = True
        options.prune_unicode_ranges = False
        options.recalc_bounds = False
        options.recalc_timestamp = False
        cut = TTFont(ROOT / "assets/fonts/full" / name)
        subsetter = subset.Subsetter(options)
        subsetter.populate(unicodes=wanted)
        subsetter.subset(cut)
        target = ROOT / "assets/fonts" / name
        cut.save(target)
        cut = TTFont(target)
        cmap = cut.getBestCmap()
        for code_point in wanted:
            if code_point not in cmap:
                sys.exit(f"{name}: no icon at {code_point:04x}")
            if outline(cut, code_point) != outline(whole, code_point):
                sys.exit(f"{name}: the icon at {code_point:04x} changed")
        for key in ("ascent", "descent", "lineGap"):
            if getattr(cut["hhea"], key) != getattr(whole["hhea"], key):
                sys.exit(f"{name}: the line's {key} changed")
        print(f"{target.relative_to(ROOT)}: {len(wanted)} icons, {target.stat().st_size} bytes")


if __name__ == "__main__":
    main()
