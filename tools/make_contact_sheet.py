#!/usr/bin/python3
"""Review aid, not an asset: lays every frame of a sheet description on the
wood background (tinted with the default stain), scaled up, with its name,
and writes out/<sheet>_contact.png.

  /usr/bin/python3 tools/make_contact_sheet.py [uisheet|palettesheet] [scale]
"""
import json
import os
import sys

from PIL import Image, ImageDraw, ImageFont

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from artlib import ASSETS, ROOT, UI_FONT  # noqa: E402

TINT = (0.96, 0.85, 0.6)


def tinted_background(w, h):
    bg = Image.open(os.path.join(ASSETS, "images", "background.jpg")).convert("RGB").resize((w, h))
    r, g, b = bg.split()
    r = r.point(lambda v: v * TINT[0])
    g = g.point(lambda v: v * TINT[1])
    b = b.point(lambda v: v * TINT[2])
    return Image.merge("RGB", (r, g, b)).convert("RGBA")


def main():
    name = sys.argv[1] if len(sys.argv) > 1 else "uisheet"
    scale = float(sys.argv[2]) if len(sys.argv) > 2 else 2
    with open(os.path.join(ASSETS, "images", name + ".json")) as f:
        desc = json.load(f)
    sheet = Image.open(os.path.join(ASSETS, "images", name + ".png")).convert("RGBA")
    frames = desc["sheet"]["frames"]
    names = {v: k for k, v in desc["frameIndex"].items()}
    cell_w, label_h, cols = int(140 * scale / 2 + 40), 16, 0
    x = y = 8
    row_h = 0
    width = 1200
    placed = []
    for i, fr in enumerate(frames):
        w, h = int(fr["width"] * scale), int(fr["height"] * scale)
        cw = max(w, cell_w) + 12
        if x + cw > width:
            x, y, row_h = 8, y + row_h, 0
        placed.append((i, x, y, w, h))
        x += cw
        row_h = max(row_h, h + label_h + 12)
    height = y + row_h + 8
    out = tinted_background(width, height)
    d = ImageDraw.Draw(out)
    font = ImageFont.truetype(UI_FONT, 13)
    for i, x, y, w, h in placed:
        fr = frames[i]
        crop = sheet.crop((fr["x"], fr["y"], fr["x"] + fr["width"], fr["y"] + fr["height"]))
        crop = crop.resize((w, h), Image.LANCZOS)
        out.alpha_composite(crop, (x, y))
        d.rectangle([x - 1, y - 1, x + w, y + h], outline=(0, 0, 0, 60))
        d.text((x, y + h + 2), "%d %s" % (i + 1, names.get(i + 1, "?")), font=font, fill=(255, 255, 255, 255))
    os.makedirs(os.path.join(ROOT, "out"), exist_ok=True)
    path = os.path.join(ROOT, "out", name + "_contact.png")
    out.convert("RGB").save(path)
    print(path)


if __name__ == "__main__":
    main()
