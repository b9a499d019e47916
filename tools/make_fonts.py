#!/usr/bin/python3
"""Builds the game's two fonts under assets/fonts from Debian font packages.

- Barthowheel.ttf: the interface face. It is Dosis ExtraBold (SIL OFL 1.1,
  package fonts-dosis) with its cubic outlines converted to TrueType
  quadratics and its family renamed, since the OFL reserves the name "Dosis"
  for unmodified copies. Licence: Barthowheel-OFL.txt.
- RobotoCondensed-Regular.ttf: the board list's face, copied unchanged from
  fonts-roboto-unhinted (Apache 2.0). Licence: RobotoCondensed-LICENSE.txt.

Run from the repository root:  /usr/bin/python3 tools/make_fonts.py
"""
import os
import re
import shutil
import sys

from fontTools.pens.cu2quPen import Cu2QuPen
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib import TTFont, newTable

DOSIS = "/usr/share/fonts/opentype/dosis/Dosis-ExtraBold.otf"
DOSIS_COPYRIGHT = "/usr/share/doc/fonts-dosis/copyright"
ROBOTO = "/usr/share/fonts/truetype/roboto/unhinted/RobotoCondensed-Regular.ttf"
ROBOTO_COPYRIGHT = "/usr/share/doc/fonts-roboto-unhinted/copyright"
APACHE = "/usr/share/common-licenses/Apache-2.0"

FAMILY = "Barthowheel"


def cff_to_glyf(font):
    """Replaces the CFF table of an OpenType font by quadratic glyf outlines."""
    order = font.getGlyphOrder()
    glyph_set = font.getGlyphSet()
    glyphs = {}
    for name in order:
        tt_pen = TTGlyphPen(glyph_set)
        glyph_set[name].draw(Cu2QuPen(tt_pen, 1.0, reverse_direction=True))
        glyphs[name] = tt_pen.glyph()

    font["loca"] = newTable("loca")
    glyf = font["glyf"] = newTable("glyf")
    glyf.glyphOrder = order
    glyf.glyphs = glyphs
    del font["CFF "]
    for tag in ("VORG",):
        if tag in font:
            del font[tag]
    glyf.compile(font)

    hmtx = font["hmtx"]
    for name, glyph in glyf.glyphs.items():
        if hasattr(glyph, "xMin"):
            hmtx[name] = (hmtx[name][0], glyph.xMin)

    maxp = font["maxp"] = newTable("maxp")
    maxp.tableVersion = 0x00010000
    for field in ("maxZones",):
        setattr(maxp, field, 1)
    for field in ("maxTwilightPoints", "maxStorage", "maxFunctionDefs",
                  "maxInstructionDefs", "maxStackElements",
                  "maxSizeOfInstructions", "maxComponentElements"):
        setattr(maxp, field, 0)

    post = font["post"]
    post.formatType = 2.0
    post.extraNames = []
    post.mapping = {}
    post.glyphOrder = order
    font["head"].glyphDataFormat = 0
    font.sfntVersion = "\x00\x01\x00\x00"


def rename(font, family):
    """Gives the font a new family name; copyright and licence records stay."""
    names = {1: family, 2: "Regular", 3: family + " Regular", 4: family,
             6: family, 16: family, 17: "Regular"}
    table = font["name"]
    for record in list(table.names):
        if record.nameID in (16, 17):
            table.removeNames(nameID=record.nameID)
    for name_id, text in names.items():
        if name_id in (16, 17):
            continue
        table.setName(text, name_id, 3, 1, 0x409)
        table.setName(text, name_id, 1, 0, 0)
    for record in table.names:
        if record.nameID in names and record.nameID not in (16, 17):
            record.string = names[record.nameID]
    note = ("Barthowheel is a modified version of Dosis ExtraBold: outlines "
            "converted to TrueType and renamed, as the SIL Open Font License "
            "requires of modified versions.")
    table.setName(note, 10, 3, 1, 0x409)


def ofl_text():
    """The licence section of the Debian copyright file, as a plain OFL text."""
    with open(DOSIS_COPYRIGHT, encoding="utf-8") as f:
        text = f.read()
    holders = re.findall(r"^ (Copyright \(c\).*)$", text, re.M)
    start = text.index("SIL OPEN FONT LICENSE Version 1.1")
    body = text[start:]
    lines = []
    for line in body.splitlines():
        if line.startswith("License:") or line.startswith("Files:"):
            break
        line = line[1:] if line.startswith(" ") else line
        lines.append("" if line == "." else line)
    header = "\n".join(holders) + "\n\n" if holders else ""
    return (header +
            "Barthowheel.ttf is a modified version of Dosis ExtraBold (outlines\n"
            "converted to TrueType quadratics, family renamed). The Reserved\n"
            "Font Name \"Dosis\" is therefore not used for it.\n\n" +
            "\n".join(lines).rstrip() + "\n")


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    out = os.path.join(root, "assets", "fonts")
    os.makedirs(out, exist_ok=True)

    font = TTFont(DOSIS)
    cff_to_glyf(font)
    rename(font, FAMILY)
    font.save(os.path.join(out, "Barthowheel.ttf"))
    with open(os.path.join(out, "Barthowheel-OFL.txt"), "w", encoding="utf-8") as f:
        f.write(ofl_text())

    shutil.copyfile(ROBOTO, os.path.join(out, "RobotoCondensed-Regular.ttf"))
    with open(APACHE, encoding="utf-8") as f:
        apache = f.read()
    with open(os.path.join(out, "RobotoCondensed-LICENSE.txt"), "w", encoding="utf-8") as f:
        f.write("RobotoCondensed-Regular.ttf: Copyright 2011 Google Inc.\n"
                "Licensed under the Apache License, Version 2.0 (below).\n\n" + apache)
    print("fonts written to", out)


if __name__ == "__main__":
    sys.exit(main())
