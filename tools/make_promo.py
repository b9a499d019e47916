#!/usr/bin/python3
"""Draws the banners of the studio's other games under assets/promo/hads:

  <id>_400x150.jpg   one banner per game of the promo table (eleven)
  moregames.png      96 x 16 label shown above the title popper's banner
  promo.json         the table the banners belong to: id, file, title

The games are the studio's own inventions; each banner is a coloured
gradient, a motif drawn in code and the game's title.

Run from the repository root:  /usr/bin/python3 tools/make_promo.py
Needs: python3-pil, python3-numpy, assets/fonts/Barthowheel.ttf.
"""
import json
import math
import os
import sys

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from artlib import ASSETS, CREAM, INK, Canvas, Mask, blur, rgb, save_jpg, save_png, vgrad  # noqa: E402

OUT = os.path.join(ASSETS, "promo", "hads")
W, H = 400, 150
WHITE = (255, 255, 255)


def m():
    return Mask(W, H)


def motif_tidepool(c, rng):
    for i in range(6):
        for j in range(4):
            x, y = 242 + i * 24 + (j % 2) * 12, 14 + j * 32
            col = [(64, 200, 200), (250, 210, 120), (255, 140, 120), (120, 220, 170)][(i + j) % 4]
            c.over(INK, blur(m().rrect(x, y, x + 22, y + 22, 5).a(), 1.5, 0, 2), 0.35)
            c.over(col, m().rrect(x, y, x + 22, y + 22, 5).a())
            c.over(WHITE, m().rrect(x + 3, y + 3, x + 19, y + 9, 3).a(), 0.3)
    for k in range(3):
        pts = [(x, 128 + k * 8 + 4 * math.sin(x / 14 + k)) for x in range(0, W + 1, 4)]
        c.over(WHITE, m().line(pts, 2).a(), 0.35)


def motif_lanterns(c, rng):
    for _ in range(14):
        x, y, r = rng.uniform(230, 390), rng.uniform(15, 120), rng.uniform(6, 13)
        c.over((255, 190, 80), blur(m().circle(x, y, r * 2.2).a(), 6), 0.35)
        c.over((255, 170, 70), m().rrect(x - r * 0.7, y - r, x + r * 0.7, y + r, r * 0.5).a())
        c.over((255, 240, 200), m().rrect(x - r * 0.35, y - r * 0.6, x + r * 0.35, y + r * 0.6, r * 0.3).a(), 0.8)
    c.over((10, 20, 50), m().rect(0, 128, W, H).a(), 0.4)


def motif_marbles(c, rng):
    cols = [(90, 200, 90), (240, 90, 90), (90, 150, 240), (250, 210, 80), (200, 120, 230)]
    for i in range(9):
        x, y, r = 262 + (i % 3) * 46 + (i // 3) * 8, 30 + (i // 3) * 42, 19
        a = m().circle(x, y, r).a()
        c.over(INK, blur(a, 2, 0, 3), 0.4)
        c.over(vgrad(W, H, WHITE, cols[i % 5], y - r, y + r * 0.4), a)
        c.over(WHITE, blur(m().circle(x - r * 0.35, y - r * 0.4, r * 0.28).a(), 1), 0.8)


def motif_orbits(c, rng):
    cx, cy = 320, 75
    for r in (30, 48, 66):
        ring = m().ellipse(cx - r * 1.5, cy - r * 0.55, cx + r * 1.5, cy + r * 0.55).a() - \
            m().ellipse(cx - r * 1.5 + 2, cy - r * 0.55 + 2, cx + r * 1.5 - 2, cy + r * 0.55 - 2).a()
        c.over((220, 190, 255), np.clip(ring, 0, 1), 0.6)
    c.over(vgrad(W, H, (255, 200, 120), (230, 90, 120), cy - 24, cy + 24), m().circle(cx, cy, 24).a())
    for k, r in enumerate((30, 48, 66)):
        a = 0.8 + k * 1.9
        x, y = cx + r * 1.5 * math.cos(a), cy + r * 0.55 * math.sin(a)
        c.over([(120, 230, 200), (255, 230, 120), (140, 180, 255)][k], m().circle(x, y, 7 - k).a())
    for _ in range(40):
        c.over(WHITE, m().circle(rng.uniform(0, W), rng.uniform(0, H), rng.uniform(0.5, 1.4)).a(), 0.7)


def motif_pebbles(c, rng):
    x = 235
    while x < 395:
        r = rng.uniform(12, 22)
        y = 108 - r * 0.3 + rng.uniform(-6, 6)
        a = m().ellipse(x, y - r * 0.7, x + r * 2, y + r * 0.7).a()
        tone = rng.uniform(150, 220)
        c.over(INK, blur(a, 2, 0, 3), 0.4)
        c.over(vgrad(W, H, (tone + 30, tone + 25, tone + 15), (tone - 40, tone - 45, tone - 50), y - r, y + r), a)
        x += r * 2 + 4
    for k in range(5):
        c.over((255, 250, 230), m().circle(250 + k * 32, 40 + 10 * math.sin(k), 4).a(), 0.8)


def motif_cobbler(c, rng):
    for cx, cy, s in ((300, 55, 1.0), (360, 95, 0.8), (250, 105, 0.7)):
        a = m()
        for dx, dy, r in ((-22, 6, 16), (0, -6, 22), (24, 4, 17), (0, 12, 18)):
            a.circle(cx + dx * s, cy + dy * s, r * s)
        aa = a.a()
        c.over((60, 90, 150), blur(aa, 2, 0, 4), 0.35)
        c.over(vgrad(W, H, WHITE, (200, 215, 240), cy - 25 * s, cy + 25 * s), aa)


def motif_honeycomb(c, rng):
    r = 16
    for j in range(5):
        for i in range(7):
            x = 230 + i * r * 1.5
            y = 10 + j * r * 1.732 + (i % 2) * r * 0.866
            pts = [(x + (r - 2) * math.cos(math.radians(60 * k)), y + (r - 2) * math.sin(math.radians(60 * k)))
                   for k in range(6)]
            a = m().poly(pts).a()
            c.over((120, 70, 10), a, 0.5)
            if (i * 3 + j) % 4:
                c.over(vgrad(W, H, (255, 226, 110), (230, 150, 20), y - r, y + r), m().poly(
                    [((px - x) * 0.8 + x, (py - y) * 0.8 + y) for px, py in pts]).a())


def motif_frost(c, rng):
    for cx, cy, r in ((300, 60, 34), (365, 105, 22), (240, 110, 18), (370, 30, 14)):
        a = m()
        for k in range(6):
            ang = math.radians(60 * k + 90)
            ex, ey = cx + r * math.cos(ang), cy + r * math.sin(ang)
            a.line([(cx, cy), (ex, ey)], max(2, r / 9))
            for t in (0.5, 0.75):
                bx, by = cx + r * t * math.cos(ang), cy + r * t * math.sin(ang)
                for side in (-1, 1):
                    b2 = ang + side * math.radians(45)
                    a.line([(bx, by), (bx + r * 0.25 * math.cos(b2), by + r * 0.25 * math.sin(b2))], max(1.5, r / 12))
        c.over((40, 80, 140), blur(a.a(), 1.5, 0, 2), 0.4)
        c.over(WHITE, a.a())


def motif_runes(c, rng):
    for i in range(4):
        x, y = 232 + i * 42, 26 + (i % 2) * 14
        a = m().rrect(x, y, x + 34, y + 88, 10).a()
        c.over(INK, blur(a, 2, 0, 3), 0.45)
        c.over(vgrad(W, H, (150, 160, 175), (90, 98, 112), y, y + 88), a)
        g = m()
        for k in range(3):
            yy = y + 18 + k * 26
            pts = [(x + 10, yy), (x + 17, yy - 8 + rng.uniform(-3, 3)), (x + 24, yy + rng.uniform(-4, 4))]
            g.line(pts, 3)
        c.over((120, 230, 255), blur(g.a(), 2), 0.6)
        c.over((210, 250, 255), g.a())


def motif_kites(c, rng):
    for cx, cy, s, col in ((290, 50, 1.0, (250, 90, 60)), (355, 80, 0.8, (60, 170, 230)), (250, 100, 0.6, (250, 220, 70))):
        pts = [(cx, cy - 28 * s), (cx + 20 * s, cy), (cx, cy + 36 * s), (cx - 20 * s, cy)]
        a = m().poly(pts).a()
        c.over(INK, blur(a, 1.5, 0, 3), 0.35)
        c.over(col, a)
        c.over(WHITE, m().poly([pts[0], pts[1], (cx, cy)]).a(), 0.25)
        tail = [(cx + 6 * s * math.sin(t / 3), cy + 36 * s + t * 4) for t in range(12)]
        c.over(CREAM, m().line(tail, 1.4).a(), 0.8)


def motif_ember(c, rng):
    c.over((40, 10, 10), m().poly([(225, H), (300, 40), (318, 40), (395, H)]).a())
    c.over((255, 120, 40), blur(m().ellipse(290, 28, 328, 52).a(), 4), 0.9)
    for _ in range(26):
        x, y = 309 + rng.normal(0, 22), rng.uniform(5, 45)
        c.over((255, 190, 80), m().circle(x, y, rng.uniform(1, 2.6)).a(), 0.9)
    c.over((20, 60, 110), m().rect(0, 132, W, H).a(), 0.85)


GAMES = [
    ("tidepool", "TIDEPOOL TILES", "SLIDE THE SHORE INTO PLACE", (20, 110, 130), (8, 50, 80), motif_tidepool),
    ("lanterns", "LANTERN LAGOON", "LIGHT THE WAY HOME", (30, 40, 100), (12, 14, 40), motif_lanterns),
    ("marbles", "MARBLE MEADOW", "ROLL, BOUNCE AND MATCH", (70, 140, 60), (24, 70, 30), motif_marbles),
    ("orbits", "ORBIT ORCHARD", "GROW A GARDEN OF MOONS", (80, 40, 120), (24, 10, 50), motif_orbits),
    ("pebbles", "PEBBLE PARADE", "STACK THEM, DON'T DROP THEM", (150, 120, 90), (80, 60, 44), motif_pebbles),
    ("cobbler", "CLOUD COBBLER", "STITCH THE SKY TOGETHER", (90, 160, 230), (40, 90, 170), motif_cobbler),
    ("hexhop", "HONEYCOMB HOP", "A BUZZING HEX PUZZLE", (200, 130, 20), (120, 60, 8), motif_honeycomb),
    ("frost", "FROST FJORD", "CARVE A PATH THROUGH ICE", (110, 170, 210), (30, 80, 130), motif_frost),
    ("runes", "RUNE LOOM", "WEAVE THE OLD SIGNS", (50, 60, 80), (18, 22, 34), motif_runes),
    ("kites", "COPPER KITES", "RIDE THE AFTERNOON WIND", (240, 150, 80), (170, 70, 60), motif_kites),
    ("ember", "EMBER ATOLL", "KEEP THE ISLAND GLOWING", (150, 40, 30), (50, 10, 20), motif_ember),
]


def fit_text(mask, x, y, text, size, max_w, anchor="lm"):
    from PIL import ImageFont
    from artlib import UI_FONT
    while size > 8 and ImageFont.truetype(UI_FONT, size).getlength(text) > max_w:
        size -= 1
    mask.text(x, y, text, size, anchor=anchor)
    return size


def banner(game):
    gid, title, tagline, top, bottom, motif = game
    rng = np.random.default_rng(sum(map(ord, gid)))
    c = Canvas(W, H)
    c.over(vgrad(W, H, top, bottom), np.ones((H, W), np.float32))
    yy, xx = np.mgrid[0:H, 0:W] + 0.5
    glow = np.clip(1 - np.hypot((xx - 310) / 160, (yy - 60) / 110), 0, 1)
    c.over(WHITE, glow, 0.18)
    motif(c, rng)
    t = m()
    fit_text(t, 18, 62, title, 40, 215)
    ta = t.a()
    c.over(INK, blur(t.grow(3).a(), 2, 0, 3), 0.6)
    c.over(INK, t.grow(2.5).a())
    c.over(vgrad(W, H, (255, 252, 236), (255, 214, 130), 40, 80), ta)
    s = m()
    fit_text(s, 20, 98, tagline, 16, 205)
    c.over(INK, blur(s.a(), 1, 0, 1.5), 0.6)
    c.over(CREAM, s.a(), 0.95)
    # a play chip in the lower left says "tap me"
    chip = m().rrect(18, 114, 92, 138, 12).a()
    c.over(INK, blur(chip, 1.5, 0, 2), 0.5)
    c.over(vgrad(W, H, (255, 200, 90), (220, 120, 30), 114, 138), chip)
    p = m()
    p.text(55, 126, "PLAY", 16)
    c.over(INK, p.a(), 0.85)
    # a rounded frame keeps the banners uniform in the list
    frame = np.clip(m().rect(0, 0, W, H).a() - m().rrect(3, 3, W - 3, H - 3, 10).a(), 0, 1)
    c.over((30, 18, 10), frame, 0.9)
    edge = np.clip(m().rrect(3, 3, W - 3, H - 3, 10).a() - m().rrect(5, 5, W - 5, H - 5, 9).a(), 0, 1)
    c.over(WHITE, edge, 0.35)
    filename = "%s_400x150.jpg" % gid
    save_jpg(c.image(), os.path.join(OUT, filename), quality=88)
    return {"id": gid, "filename": "promo/hads/" + filename, "title": title.title()}


def more_games_label():
    w, h = 96, 16
    c = Canvas(w, h)
    t = Mask(w, h)
    fit_text(t, w / 2, h / 2, "MORE GAMES", 15, w - 6, anchor="mm")
    c.over(INK, t.grow(1.4).a(), 0.9)
    c.over(WHITE, t.a())
    save_png(c.image(), os.path.join(OUT, "moregames.png"))


def main():
    rows = [banner(g) for g in GAMES]
    more_games_label()
    with open(os.path.join(OUT, "promo.json"), "w") as f:
        json.dump(rows, f, indent=1)
        f.write("\n")
    print("promo/hads: %d banners, moregames.png, promo.json" % len(rows))


if __name__ == "__main__":
    main()
