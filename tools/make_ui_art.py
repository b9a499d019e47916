#!/usr/bin/python3
"""Draws the interface art of the game and writes it under assets/images:

  uisheet.png + uisheet.json     every small interface graphic, packed in one sheet
  palettesheet.png + .json       the colour picker of the wood-stain dialog
  buttonInfo.png                 the scoring button of the options screen
  panel.png, panel_night.png     the framed wooden box of the dialogs, alerts and
                                 hints (day and dark theme), drawn in nine slices
  panelbutton.png                an alert's button plate, drawn in nine slices
  key.png                        a key of the keypad

Every frame is drawn in code (shapes at 4x, box-filtered down), in one style:
warm wood button plates with cream glyphs and a soft shadow. Frames that the
game tints or draws additively (star32, glow64) are white.

Run from the repository root:  /usr/bin/python3 tools/make_ui_art.py
Needs: python3-pil, python3-numpy, and assets/fonts/Barthowheel.ttf
(tools/make_fonts.py).
"""
import colorsys
import json
import math
import os
import sys

import numpy as np
from PIL import Image, ImageFont

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from artlib import (AMBER_DARK, AMBER_LIGHT, ASSETS, CHERRY_DARK, CHERRY_LIGHT,  # noqa: E402
                    CREAM, GOLD_DARK, GOLD_LIGHT, INK, SS, UI_FONT, WOOD_DARK,
                    WOOD_LIGHT, WOOD_RIM, Canvas, Mask, blur, plate_shading, rgb,
                    save_png, vgrad, wood_grain)

WHITE = (255, 255, 255)
IMAGES = os.path.join(ASSETS, "images")
SHEET = 512


def rng_for(name):
    return np.random.default_rng(abs(hash_name(name)))


def hash_name(s):
    h = 2166136261
    for ch in s.encode():
        h = ((h ^ ch) * 16777619) & 0xFFFFFFFF
    return h


# ---------------------------------------------------------------- plates

def round_plate(c, cx, cy, r, name, top=WOOD_LIGHT, bottom=WOOD_DARK):
    rng = rng_for(name)
    body = Mask(c.w, c.h).circle(cx, cy, r).a()
    c.over(INK, blur(body, 1.0, 0, 1.4), 0.45)
    c.over(WOOD_RIM, body)
    inner = Mask(c.w, c.h).circle(cx, cy, r - 1.5).a()
    c.over(plate_shading(c.h, c.w, top, bottom, rng, y0=cy - r, y1=cy + r), inner)
    # a soft sheen on the upper half and a thin lit bevel under the rim
    sheen = Mask(c.w, c.h).ellipse(cx - r * 0.75, cy - r * 0.9, cx + r * 0.75, cy + r * 0.05).a()
    c.over(WHITE, blur(sheen * inner, 1.5), 0.14)
    bevel = Mask(c.w, c.h).ring(cx, cy, r - 1.5, 1.2).a()
    upper = np.clip((cy - np.arange(c.h)[:, None] + r * 0.2) / r, 0, 1)
    c.over(GOLD_LIGHT, bevel * upper, 0.45)


def rect_plate(c, x0, y0, x1, y1, radius, name, top=WOOD_LIGHT, bottom=WOOD_DARK, grain=0.06):
    rng = rng_for(name)
    body = Mask(c.w, c.h).rrect(x0, y0, x1, y1, radius).a()
    c.over(INK, blur(body, 1.0, 0, 1.4), 0.45)
    c.over(WOOD_RIM, body)
    inner = Mask(c.w, c.h).rrect(x0 + 1.5, y0 + 1.5, x1 - 1.5, y1 - 1.5, radius - 1.5).a()
    c.over(plate_shading(c.h, c.w, top, bottom, rng, grain=grain, y0=y0, y1=y1), inner)
    sheen = Mask(c.w, c.h).rrect(x0 + 4, y0 + 3, x1 - 4, (y0 + y1) / 2, radius - 3).a()
    c.over(WHITE, blur(sheen * inner, 1.5), 0.12)
    top_edge = Mask(c.w, c.h).rrect(x0 + 1.5, y0 + 1.5, x1 - 1.5, y1 - 1.5, radius - 1.5).a() \
        - Mask(c.w, c.h).rrect(x0 + 1.5, y0 + 2.7, x1 - 1.5, y1 - 1.5, radius - 1.5).a()
    c.over(GOLD_LIGHT, np.clip(top_edge, 0, 1), 0.5)


def glyph(c, m, color=CREAM, shadow=0.5):
    """Lays a glyph mask in cream with a small drop shadow."""
    a = m.a()
    c.over(INK, blur(a, 0.9, 0, 1.5), shadow)
    c.over(color, a)


# ---------------------------------------------------------------- glyph shapes

def arrow_head(m, x, y, dx, dy, length, width):
    n = math.hypot(dx, dy)
    dx, dy = dx / n, dy / n
    px, py = -dy, dx
    m.poly([(x + dx * length, y + dy * length),
            (x + px * width / 2, y + py * width / 2),
            (x - px * width / 2, y - py * width / 2)])


def rot_ellipse(m, cx, cy, rx, ry, deg, fill=255, steps=48):
    a = math.radians(deg)
    pts = []
    for i in range(steps):
        t = 2 * math.pi * i / steps
        x, y = rx * math.cos(t), ry * math.sin(t)
        pts.append((cx + x * math.cos(a) - y * math.sin(a), cy + x * math.sin(a) + y * math.cos(a)))
    m.poly(pts, fill)


def rounded_poly(m, pts, r):
    """A polygon with corners rounded by r (drawn as a shrunk polygon plus a
    stroke of width 2r around it)."""
    cx = sum(p[0] for p in pts) / len(pts)
    cy = sum(p[1] for p in pts) / len(pts)
    inner = []
    for x, y in pts:
        d = math.hypot(x - cx, y - cy)
        k = max(d - r * 1.6, 0) / d
        inner.append((cx + (x - cx) * k, cy + (y - cy) * k))
    m.poly(inner)
    m.line(inner + [inner[0]], 2 * r * 1.2)


def g_home(m):
    m.poly([(32, 14), (51, 31), (45.5, 31), (45.5, 48), (36.5, 48), (36.5, 38.5),
            (27.5, 38.5), (27.5, 48), (18.5, 48), (18.5, 31), (13, 31)])
    m.rect(40, 16, 44.5, 25)


def g_list(m):
    for y in (21, 32, 43):
        m.circle(19.5, y, 3.6)
        m.rrect(26, y - 3.2, 48, y + 3.2, 3)


def g_redo(m):
    a0, a1 = -50, 235
    m.arc_band(32, 33, 12.5, 5.6, a0, a1)
    a = math.radians(a1)
    x, y = 32 + 12.5 * math.cos(a), 33 + 12.5 * math.sin(a)
    arrow_head(m, x - 2.5 * (-math.sin(a)), y - 2.5 * math.cos(a), -math.sin(a), math.cos(a), 10, 15)


def g_undo(m):
    pts = [(21, 24)]
    for i in range(17):
        a = math.radians(-90 + 180 * i / 16)
        pts.append((36 + 10.5 * math.cos(a), 34.5 + 10.5 * math.sin(a)))
    pts.append((25, 45))
    m.line(pts, 6)
    arrow_head(m, 22, 24, -1, 0, 10, 17)


def g_pause(m):
    m.rrect(20.5, 17, 28.5, 47, 2.5)
    m.rrect(35.5, 17, 43.5, 47, 2.5)


def g_sound(m):
    m.rrect(14, 26, 22, 38, 1.5)
    m.poly([(20, 26.5), (31, 17), (31, 47), (20, 37.5)])
    m.arc_band(31, 32, 8.5, 3.6, -48, 48)
    m.arc_band(31, 32, 15, 3.6, -52, 52)


def g_music(m):
    rot_ellipse(m, 22, 44, 6.5, 4.8, -22)
    rot_ellipse(m, 42, 40, 6.5, 4.8, -22)
    m.rect(25.6, 19, 29, 43)
    m.rect(45.6, 15, 49, 39)
    m.poly([(25.6, 18), (49, 13), (49, 20), (25.6, 25)])


def g_gear(m, cx=32, cy=32, r_tip=18.5, r_root=13.5, teeth=8, hole=6):
    pts = []
    step = 360 / teeth
    for i in range(teeth):
        t = i * step
        for r, da in ((r_root, -step * 0.36), (r_tip, -step * 0.2), (r_tip, step * 0.2), (r_root, step * 0.36)):
            a = math.radians(t + da)
            pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    m.poly(pts)
    m.circle(cx, cy, r_root + 0.5)
    m.circle(cx, cy, hole, 0)


def g_back(m):
    m.rrect(25, 28, 49, 36, 3)
    rounded_poly(m, [(12, 32), (30, 15.5), (30, 48.5)], 1.6)


def g_next(m):
    m.rrect(15, 28, 39, 36, 3)
    rounded_poly(m, [(52, 32), (34, 15.5), (34, 48.5)], 1.6)


def g_close(m):
    m.line([(20, 20), (44, 44)], 7.5)
    m.line([(44, 20), (20, 44)], 7.5)


def g_play(m, cx, cy, s):
    rounded_poly(m, [(cx - 0.42 * s, cy - 0.5 * s), (cx - 0.42 * s, cy + 0.5 * s), (cx + 0.5 * s, cy)], s * 0.07)


def tri_holes(cx=32, top=17.5, dx=13, dy=12):
    return [(cx + (k - r / 2) * dx, top + r * dy) for r in range(3) for k in range(r + 1)]


def g_start_default(m):
    for i, (x, y) in enumerate(tri_holes()):
        if i == 0:
            m.ring(x, y, 5.2, 1.9)
        else:
            m.circle(x, y, 5.2)


def g_start_choose(m):
    pegs = Mask(64, 64)
    holes = tri_holes(cx=30, top=16, dx=12, dy=11)
    for i, (x, y) in enumerate(holes):
        if i == 1:
            pegs.ring(x, y, 4.8, 1.8)
        else:
            pegs.circle(x, y, 4.8)
    tip = (holes[1][0] + 1.5, holes[1][1] + 1.5)
    s = 1.25
    cursor = [(0, 0), (0, 18), (4.5, 14), (8, 21.5), (11.5, 20), (8, 12.8), (13.5, 12.8)]
    cur = Mask(64, 64).poly([(tip[0] + x * s, tip[1] + y * s) for x, y in cursor])
    pegs.paste(cur.grow(2.2), "sub")
    m.paste(pegs)
    m.paste(cur)


def g_start_random(m):
    die = Mask(64, 64).rrect(17, 17, 47, 47, 6.5)
    for x, y in ((24.5, 24.5), (39.5, 24.5), (32, 32), (24.5, 39.5), (39.5, 39.5)):
        die.circle(x, y, 3.4, 0)
    die.img = die.img.rotate(14, resample=Image.BICUBIC, center=(32 * SS, 32 * SS))
    m.paste(die)


def g_help(m):
    m.circle(32, 25, 11.5)
    m.poly([(24.5, 31), (39.5, 31), (37.2, 40.5), (26.8, 40.5)])
    m.rrect(26.3, 42, 37.7, 45.4, 1.6)
    m.rrect(27.8, 47, 36.2, 50.2, 1.6)
    m.arc_band(32, 25, 6.8, 2.2, 195, 255, fill=0)


def g_time(m):
    m.ring(32, 35, 14.5, 4)
    m.rrect(27.5, 13, 36.5, 17.5, 1.8)
    m.rect(30.3, 16, 33.7, 21.5)
    a = math.radians(-45)
    m.line([(32 + 15 * math.cos(a), 35 + 15 * math.sin(a)), (32 + 19 * math.cos(a), 35 + 19 * math.sin(a))], 4)
    m.line([(32, 35), (32, 25.5)], 3.2)
    m.line([(32, 35), (38.5, 38)], 3.2)
    m.circle(32, 35, 2.6)


def g_moves(m):
    m.circle(16.5, 44, 5.2)
    m.circle(32, 44, 5.2)
    m.ring(47.5, 44, 5.2, 1.9)
    a0, a1 = 208, 327
    m.arc_band(32, 41.5, 15, 3.6, a0, a1)
    a = math.radians(a1)
    x, y = 32 + 15 * math.cos(a), 41.5 + 15 * math.sin(a)
    arrow_head(m, x - 2 * (-math.sin(a)), y - 2 * math.cos(a), -math.sin(a), math.cos(a), 8, 11)


def g_stars(m):
    st = Mask(64, 64).star(32, 33.5, 18, 7.8)
    m.paste(st.grow(-0.8).grow(0.8))


def g_nums(m):
    m.text(32, 33, "123", 24)


def g_practice(m):
    """A mortarboard: practice with the solver's aids."""
    m.poly([(32, 14), (55, 24), (32, 34), (9, 24)])
    m.poly([(19, 30), (45, 30), (45, 41), (32, 46), (19, 41)])
    m.line([(51, 26), (51, 40)], 2.4)
    m.circle(51, 42, 3.2)


def g_hint(m):
    m.ring(32, 32, 17, 3.4)
    m.text(32, 33, "?", 27)


def g_moregames(m):
    m.rrect(15, 15, 30, 30, 4)
    m.rrect(34, 15, 49, 30, 4)
    m.rrect(15, 34, 30, 49, 4)
    m.rrect(39.5, 34, 43.5, 49, 2)
    m.rrect(34, 39.5, 49, 43.5, 2)


def g_heart(m):
    m.circle(24.8, 27, 9.2)
    m.circle(39.2, 27, 9.2)
    m.poly([(16.1, 30), (32, 48.5), (47.9, 30), (32, 26)])


def g_people(m):
    front = Mask(64, 64).circle(37.5, 23.5, 7.5)
    body = Mask(64, 64).ellipse(24, 33, 51, 60).paste(Mask(64, 64).rect(0, 0, 64, 48), "min")
    front.paste(body)
    back = Mask(64, 64).circle(23, 26, 6)
    bbody = Mask(64, 64).ellipse(11.5, 35, 34.5, 58).paste(Mask(64, 64).rect(0, 0, 64, 48), "min")
    back.paste(bbody)
    back.paste(front.grow(2.2), "sub")
    m.paste(back)
    m.paste(front)


def g_bubble(m):
    m.ellipse(12, 14, 52, 45)
    m.poly([(19, 37), (14, 52), (31, 43)])
    for x in (22.5, 32, 41.5):
        m.circle(x, 29.5, 3.2, 0)


def g_email(m):
    m.rrect(13, 19, 51, 45, 3.5)
    flap = Mask(64, 64).line([(15, 21.5), (32, 34.5), (49, 21.5)], 3.2, caps=False)
    m.paste(flap, "sub")


def g_info(m):
    m.circle(32, 19, 4.6)
    m.rrect(27.5, 27, 36.5, 48, 2.5)


def g_share(m):
    a, b, c = (42.5, 19.5), (21.5, 32), (42.5, 44.5)
    m.line([a, b, c], 3.6)
    for x, y in (a, b, c):
        m.circle(x, y, 6.5)


# ---------------------------------------------------------------- frames

def icon(name, draw, plate=True):
    def make():
        c = Canvas(64, 64)
        if plate:
            round_plate(c, 32, 31.5, 28.5, name)
        m = Mask(64, 64)
        draw(m)
        glyph(c, m)
        return c.image()
    return make


def play_frame(size):
    def make():
        c = Canvas(size, size)
        k = size / 64
        round_plate(c, size / 2, size / 2 - 0.5 * k, size / 2 - 3.5 * k, "play%d" % size,
                    top=AMBER_LIGHT, bottom=AMBER_DARK)
        m = Mask(size, size)
        g_play(m, size / 2 + 1.5 * k, size / 2 - 0.5 * k, 30 * k)
        glyph(c, m, shadow=0.55)
        return c.image()
    return make


def swatch_frame(with_wheel):
    def make():
        c = Canvas(64, 64)
        rng = rng_for("swatch")
        outer = Mask(64, 64).rrect(0.5, 0.5, 63.5, 63.5, 9).a()
        hole = Mask(64, 64).rrect(5.5, 5.5, 58.5, 58.5, 4.5).a()
        border = np.clip(outer - hole, 0, 1)
        c.over(WOOD_RIM, border)
        inner_border = np.clip(Mask(64, 64).rrect(1.7, 1.7, 62.3, 62.3, 8).a() -
                               Mask(64, 64).rrect(4.3, 4.3, 59.7, 59.7, 5.5).a(), 0, 1)
        c.over(plate_shading(64, 64, WOOD_LIGHT, WOOD_DARK, rng), inner_border)
        lit = np.clip(Mask(64, 64).rrect(1.7, 1.7, 62.3, 62.3, 8).a() -
                      Mask(64, 64).rrect(1.7, 2.9, 62.3, 62.3, 8).a(), 0, 1)
        c.over(GOLD_LIGHT, lit, 0.5)
        # the colour square looks set into the frame: shade its inner edges
        inset = hole * (1 - blur(hole, 2.2, 1.2, 1.8))
        c.over(INK, np.clip(inset * 1.6, 0, 1), 0.55)
        if with_wheel:
            cx, cy, r = 50.5, 50.5, 10.5
            disc = Mask(64, 64).circle(cx, cy, r + 1.8).a()
            c.over(INK, blur(disc, 0.8, 0, 1.2), 0.5)
            c.over(CREAM, disc)
            yy, xx = np.mgrid[0:64, 0:64] + 0.5
            ang = (np.degrees(np.arctan2(yy - cy, xx - cx)) + 360) % 360
            dist = np.hypot(xx - cx, yy - cy) / r
            wheel = np.zeros((64, 64, 3), np.float32)
            for y in range(64):
                for x in range(64):
                    wheel[y, x] = colorsys.hsv_to_rgb(ang[y, x] / 360, min(1, dist[y, x] * 1.2), 1)
            c.over(wheel, Mask(64, 64).circle(cx, cy, r).a())
        return c.image()
    return make


def text_plate(w, h, name, label, size, icon_draw=None, text_x=None, top=WOOD_LIGHT, bottom=WOOD_DARK):
    def make():
        c = Canvas(w, h)
        rect_plate(c, 2, 1.5, w - 2, h - 3, min(12, (h - 5) / 2), name, top, bottom)
        m = Mask(w, h)
        if icon_draw:
            icon_draw(m)
        m.text(text_x if text_x else w / 2, (h - 1.5) / 2, label, size)
        glyph(c, m)
        return c.image()
    return make


def g_bars(m):
    for i, hgt in enumerate((13, 24, 18)):
        m.rrect(14 + i * 8.5, 46 - hgt, 20 + i * 8.5, 46, 1.5)
    m.rrect(11, 46.5, 40, 49, 1.2)


def g_small_star(cx, cy, r):
    def draw(m):
        st = Mask(m.w, m.h).star(cx, cy, r, r * 0.44)
        m.paste(st.grow(-0.6).grow(0.6))
    return draw


def g_question(cx, cy):
    def draw(m):
        m.ring(cx, cy, 12.5, 2.6)
        m.text(cx, cy + 0.5, "?", 19)
    return draw


def drop_inner_dot(img, mid_y):
    """The face's zero has a dot in its middle; the digit displays want a
    plain oval. Keeps only the stroke connected to the outer ring."""
    from PIL import ImageChops, ImageDraw, ImageFilter
    binary = img.point(lambda v: 255 if v > 127 else 0)
    row = [binary.getpixel((x, mid_y)) for x in range(img.width)]
    ring_x = row.index(255)
    ImageDraw.floodfill(binary, (ring_x, mid_y), 128)
    loose = binary.point(lambda v: 255 if v == 255 else 0).filter(ImageFilter.MaxFilter(7))
    return ImageChops.subtract(img, loose)


def digit_frames(w, h, big):
    """Digits drawn from the interface font, one size for all, centred in
    their frames. Big digits are gold, small ones cream, both outlined."""
    font_px = 200
    f = ImageFont.truetype(UI_FONT, font_px)
    boxes = [f.getbbox(str(d), anchor="ls") for d in range(10)]
    gw = max(b[2] - b[0] for b in boxes)
    gh = max(b[3] - b[1] for b in boxes)
    top = min(b[1] for b in boxes)
    outline = 2.2 if big else 1.3
    avail_w = w - 2 * outline - (4 if big else 2.5)
    avail_h = h - 2 * outline - (3 if big else 1.5)
    scale = min(avail_h / gh, avail_w / gw * 1.12)
    sx = min(1.0, avail_w / (gw * scale))  # squeeze slightly where needed

    def make_digit(ch):
        def make():
            c = Canvas(w, h)
            m = Mask(w, h)
            if ch == ".":
                r = 2.6 if big else 1.8
                m.circle(w / 2, h / 2 + gh * scale / 2 - r - 0.3, r)
            else:
                big_img = Image.new("L", (int(gw * 1.4) + 20, int(gh * 1.4) + 20), 0)
                from PIL import ImageDraw
                draw = ImageDraw.Draw(big_img)
                draw.text((big_img.width / 2, 10 - top), ch, font=f, fill=255, anchor="ms")
                if ch == "0":
                    big_img = drop_inner_dot(big_img, 10 + gh // 2)
                tw = max(1, int(round(big_img.width * scale * sx * SS)))
                th = max(1, int(round(big_img.height * scale * SS)))
                small = big_img.resize((tw, th), Image.LANCZOS)
                ox = int(round((w / 2) * SS - tw / 2))
                oy = int(round((h / 2 - gh * scale / 2) * SS - 10 * scale * SS))
                m.img.paste(small, (ox, oy), small)
            edge = m.grow(outline).a()
            c.over(INK, blur(edge, 0.8, 0, 1.2 if big else 0.6), 0.5)
            c.over(INK, edge)
            a = m.a()
            if big:
                c.over(vgrad(w, h, (255, 250, 226), GOLD_LIGHT, h * 0.2, h * 0.8), a)
            else:
                c.over(CREAM, a)
            return c.image()
        return make
    return [make_digit(str(d)) for d in range(10)], make_digit(".")


def star32():
    c = Canvas(32, 32)
    m = Mask(32, 32).star(16, 16.8, 14.5, 6.2)
    m = m.grow(-0.7).grow(0.7)
    a = m.a()
    c.over(WHITE, blur(a, 2.0), 0.55)
    c.over(WHITE, a)
    return c.image()


def threestar(n):
    def make():
        c = Canvas(80, 24)
        for i, x in enumerate((14, 40, 66)):
            m = Mask(80, 24).star(x, 12.8, 11, 4.9)
            m = m.grow(-0.5).grow(0.5)
            a = m.a()
            ring = m.grow(1.3).a()
            if i < n:
                c.over(INK, blur(ring, 0.7, 0, 1), 0.5)
                c.over(INK, ring)
                c.over(vgrad(80, 24, (255, 244, 180), GOLD_DARK, 2, 22), a)
                hi = Mask(80, 24).star(x - 0.6, 11.6, 6, 2.6).a()
                c.over(WHITE, blur(hi, 0.8), 0.35)
            else:
                c.over(CREAM, np.clip(ring - a, 0, 1), 0.6)
                c.over(INK, a, 0.35)
        return c.image()
    return make


def dialog_bar(bottom):
    def make():
        w, h = SHEET, 16
        rng = np.random.default_rng(7)
        y = np.arange(h, dtype=np.float32)
        c = Canvas(w, h)
        # the moulding: a dark outer line, a gold bead, a wood band, a dark line
        band = np.zeros((h, w), np.float32)
        band[0:11] = 1
        c.over(INK, band)
        wood = plate_shading(h, w, WOOD_LIGHT, WOOD_DARK, rng, grain=0.12, y0=3, y1=10)
        inner = np.zeros((h, w), np.float32)
        inner[3:10] = 1
        c.over(wood, inner)
        bead = np.zeros((h, w), np.float32)
        bead[1:3] = 1
        c.over(vgrad(w, h, GOLD_LIGHT, GOLD_DARK, 1, 3), bead)
        lit = np.zeros((h, w), np.float32)
        lit[3] = 1
        c.over(GOLD_LIGHT, lit, 0.35)
        # a soft shadow falling onto the panel
        fall = np.clip(1 - (y - 11) / 5, 0, 1) ** 1.5 * (y >= 11)
        c.over(INK, np.repeat(fall[:, None], w, 1), 0.45)
        img = c.image()
        return img.transpose(Image.FLIP_TOP_BOTTOM) if bottom else img
    return make


def glow64():
    c = Canvas(64, 64)
    yy, xx = np.mgrid[0:64, 0:64] + 0.5
    r = np.hypot(xx - 32, yy - 32) / 31.5
    ang = np.arctan2(yy - 32, xx - 32)
    rays = 0.55 + 0.45 * np.cos(ang * 12) ** 2
    core = np.clip(1 - r, 0, 1) ** 2
    a = core * (0.35 + 0.65 * rays * np.clip(r * 3, 0, 1) + (1 - np.clip(r * 3, 0, 1)) * 0.65)
    a = np.clip(a, 0, 1) * (r < 1)
    c.over(WHITE, a)
    return c.image()


def award():
    w = h = 96
    c = Canvas(w, h)
    # ribbon tails
    rib = Mask(w, h)
    rib.poly([(34, 52), (22, 88), (31, 83), (36, 92), (47, 58)])
    rib.poly([(62, 52), (74, 88), (65, 83), (60, 92), (49, 58)])
    ra = rib.a()
    c.over(INK, blur(ra, 1.0, 0, 1.5), 0.4)
    c.over(INK, rib.grow(1.2).a())
    c.over(vgrad(w, h, (214, 70, 52), (140, 30, 24), 52, 92), ra)
    # rosette: a scalloped gold disc
    ros = Mask(w, h)
    for i in range(18):
        a = math.radians(i * 20)
        ros.circle(48 + 31 * math.cos(a), 42 + 31 * math.sin(a), 6.5)
    ros.circle(48, 42, 32)
    rosa = ros.a()
    c.over(INK, blur(rosa, 1.2, 0, 1.8), 0.45)
    c.over(INK, ros.grow(1.2).a())
    c.over(vgrad(w, h, GOLD_LIGHT, GOLD_DARK, 6, 80), rosa)
    disc = Mask(w, h).circle(48, 42, 25).a()
    c.over(vgrad(w, h, GOLD_DARK, (255, 214, 110), 17, 67), disc)
    c.over(INK, Mask(w, h).ring(48, 42, 25, 1.5).a(), 0.6)
    st = Mask(w, h).star(48, 44, 18, 7.6).grow(-0.8).grow(0.8)
    sa = st.a()
    c.over(INK, blur(sa, 0.9, 0, 1.5), 0.5)
    c.over(CREAM, sa)
    sheen = Mask(w, h).ellipse(24, 12, 72, 40).a()
    c.over(WHITE, blur(sheen * rosa, 2), 0.2)
    return c.image()


def slash64():
    c = Canvas(64, 64)
    m = Mask(64, 64).line([(15, 49), (49, 15)], 7)
    edge = m.grow(2).a()
    c.over(INK, blur(edge, 1.0, 0, 1.5), 0.5)
    c.over(CREAM, edge)
    c.over((206, 62, 44), m.a())
    return c.image()


def frame_table():
    """Every frame of the UI sheet, in the order of the sheet description."""
    small, small_dot = digit_frames(14, 22, big=False)
    big, _ = digit_frames(48, 64, big=True)
    t = []
    for d in range(10):
        t.append(("num14x22_%d" % d, 14, 22, small[d]))
    t.append(("num14x22_period", 14, 22, small_dot))
    for d in range(10):
        t.append(("bignum%d" % d, 48, 64, big[d]))
    t.append(("star32", 32, 32, star32))
    for n in range(4):
        t.append(("threestar%d" % n, 80, 24, threestar(n)))
    t.append(("play128", 128, 128, play_frame(128)))
    t.append(("dialogtop", 512, 16, dialog_bar(False)))
    t.append(("dialogbot", 512, 16, dialog_bar(True)))
    t.append(("glow64", 64, 64, glow64))
    t.append(("awardhighscore", 96, 96, award))
    icons = [
        ("home64", g_home), ("list64", g_list), ("redo64", g_redo), ("undo64", g_undo),
        ("pause64", g_pause), ("sound64", g_sound), ("music64", g_music), ("gear64", g_gear),
        ("back64", g_back), ("close64", g_close),
    ]
    for name, draw in icons:
        t.append((name, 64, 64, icon(name, draw)))
    t.append(("palette64", 64, 64, swatch_frame(True)))
    t.append(("blank64", 64, 64, swatch_frame(False)))
    for name, draw in (("startDefault64", g_start_default), ("startChoose64", g_start_choose),
                       ("startRandom64", g_start_random), ("wantDrawHelp64", g_help),
                       ("wantDrawTime64", g_time), ("wantDrawMoves64", g_moves),
                       ("wantDrawStars64", g_stars), ("wantDrawNums64", g_nums)):
        t.append((name, 64, 64, icon(name, draw)))
    t.append(("stats128x64", 128, 64, text_plate(128, 64, "stats", "STATS", 27, g_bars, text_x=80)))
    t.append(("scoring128x48", 128, 48, text_plate(128, 48, "scoring", "SCORING", 20,
                                                   g_small_star(19, 22.8, 10), text_x=75)))
    t.append(("reset96x48", 96, 48, text_plate(96, 48, "reset", "RESET", 23,
                                               top=CHERRY_LIGHT, bottom=CHERRY_DARK)))
    for name, draw in (("moregames64", g_moregames), ("rate64", g_heart), ("facebook64", g_people),
                       ("email64", g_email), ("twitter64", g_bubble)):
        t.append((name, 64, 64, icon(name, draw)))
    t.append(("play64", 64, 64, play_frame(64)))
    t.append(("play96", 96, 96, play_frame(96)))
    t.append(("next64", 64, 64, icon("next64", g_next)))
    t.append(("info64", 64, 64, icon("info64", g_info)))
    t.append(("slash64", 64, 64, slash64))
    t.append(("share64", 64, 64, icon("share64", g_share)))
    t.append(("wantPractice64", 64, 64, icon("wantPractice64", g_practice)))
    t.append(("hint64", 64, 64, icon("hint64", g_hint)))
    return t


# ---------------------------------------------------------------- packing

ORDERS = (
    lambda s: (-s[0] * s[1], -s[1]),      # largest area first
    lambda s: (-s[1], -s[0]),             # tallest first
    lambda s: (-s[0], -s[1]),             # widest first
    lambda s: (-max(s), -min(s)),         # longest side first
)
FITS = (
    lambda fw, fh, w, h: (max(fw - w, fh - h), min(fw - w, fh - h)),  # best long side
    lambda fw, fh, w, h: (min(fw - w, fh - h), max(fw - w, fh - h)),  # best short side
    lambda fw, fh, w, h: (fw * fh - w * h, min(fw - w, fh - h)),      # best area
)


def pack(sizes, W, H, pad):
    """MaxRects packing; tries a few orders and fit rules and returns the
    first set of positions that fits, or None. Each frame keeps pad free
    pixels to its right and below it, so no two frames touch."""
    for order_key in ORDERS:
        order = sorted(range(len(sizes)), key=lambda i: order_key(sizes[i]))
        for fit in FITS:
            pos = pack_once(sizes, order, fit, W, H, pad)
            if pos:
                return pos
    return None


def pack_once(sizes, order, fit, W, H, pad):
    free = [(0, 0, W + pad, H + pad)]
    pos = [None] * len(sizes)
    for i in order:
        w, h = sizes[i][0] + pad, sizes[i][1] + pad
        best = None
        for fx, fy, fw, fh in free:
            if w <= fw and h <= fh:
                score = (fit(fw, fh, w, h), fy, fx)
                if best is None or score < best[0]:
                    best = (score, fx, fy)
        if best is None:
            return None
        _, x, y = best
        pos[i] = (x, y)
        placed = (x, y, w, h)
        new_free = []
        for f in free:
            new_free.extend(split(f, placed))
        free = prune(new_free)
    return pos


def split(f, r):
    fx, fy, fw, fh = f
    rx, ry, rw, rh = r
    if rx >= fx + fw or rx + rw <= fx or ry >= fy + fh or ry + rh <= fy:
        return [f]
    out = []
    if rx > fx:
        out.append((fx, fy, rx - fx, fh))
    if rx + rw < fx + fw:
        out.append((rx + rw, fy, fx + fw - rx - rw, fh))
    if ry > fy:
        out.append((fx, fy, fw, ry - fy))
    if ry + rh < fy + fh:
        out.append((fx, ry + rh, fw, fy + fh - ry - rh))
    return out


def prune(rects):
    out = []
    for i, a in enumerate(rects):
        contained = False
        for j, b in enumerate(rects):
            if i != j and b[0] <= a[0] and b[1] <= a[1] and a[0] + a[2] <= b[0] + b[2] \
                    and a[1] + a[3] <= b[1] + b[3] and (a != b or j < i):
                contained = True
                break
        if not contained:
            out.append(a)
    return out


def write_sheet(path_png, path_json, table, W, H):
    sizes = [(w, h) for _, w, h, _ in table]
    for pad in (2, 1, 0):
        pos = pack(sizes, W, H, pad)
        if pos:
            break
    else:
        raise SystemExit("frames do not fit in %dx%d" % (W, H))
    sheet = Image.new("RGBA", (W, H), (0, 0, 0, 0))
    frames, index = [], {}
    for k, ((name, w, h, make), (x, y)) in enumerate(zip(table, pos)):
        img = make()
        assert img.size == (w, h), (name, img.size)
        sheet.alpha_composite(img, (x, y))
        frames.append({"name": name, "x": x, "y": y, "width": w, "height": h})
        index[name] = k + 1
    save_png(sheet, path_png)
    desc = {"sheet": {"sheetContentWidth": W, "sheetContentHeight": H, "frames": frames},
            "frameIndex": index}
    with open(path_json, "w") as f:
        json.dump(desc, f, indent=1)
        f.write("\n")
    print("%s: %d frames, padding %d" % (os.path.relpath(path_png, ASSETS), len(frames), pad))


# ---------------------------------------------------------------- panels
#
# The boxes of the palette dialog, the keypad, the alerts and the back-key
# hint are drawn at any size from nine slices of one picture: the corners
# keep their size, the edges stretch along their length and the middle both
# ways. So everything that stretches is plain along its stretch: the field
# shades from top to bottom and its grain runs top to bottom too.

PANEL_SIZE = 128      # pixels; drawn at twice the size the game shows it
PANEL_K = 2
PANEL_DAY = {"mould": (WOOD_LIGHT, WOOD_DARK), "field": ((112, 72, 40), (80, 50, 27)), "bead": 0.55}
PANEL_NIGHT = {"mould": ((112, 86, 66), (70, 52, 40)), "field": ((62, 51, 44), (40, 32, 27)), "bead": 0.3}


def panel(look):
    n, k = PANEL_SIZE, PANEL_K
    c = Canvas(n, n)
    rng = rng_for("panel")
    c.over(WOOD_RIM, Mask(n, n).rrect(0, 0, n, n, 8 * k).a())
    # the moulding: lit wood with a gold bead along its outer edge
    mould = Mask(n, n).rrect(1 * k, 1 * k, n - 1 * k, n - 1 * k, 7 * k).a()
    c.over(vgrad(n, n, *look["mould"]), mould)
    bead = np.clip(mould - Mask(n, n).rrect(2 * k, 2 * k, n - 2 * k, n - 2 * k, 6 * k).a(), 0, 1)
    c.over(vgrad(n, n, GOLD_LIGHT, GOLD_DARK), bead, look["bead"])
    groove = Mask(n, n).rrect(4.2 * k, 4.2 * k, n - 4.2 * k, n - 4.2 * k, 4 * k).a()
    c.over(INK, groove, 0.8)
    # the field, sunk inside the moulding
    field = Mask(n, n).rrect(5 * k, 5 * k, n - 5 * k, n - 5 * k, 3 * k).a()
    grain = wood_grain(n, n, rng, scale=0.5, vertical=True)
    top, bottom = look["field"]
    wood = np.clip(vgrad(n, n, top, bottom, 5 * k, n - 5 * k) * (0.96 + 0.08 * grain[..., None]), 0, 1)
    c.over(wood, field)
    # the moulding's shadow on the field, deeper under the top edge
    c.over(INK, field * (1 - blur(field, 2.5 * k, 0, 1.5 * k)), 0.6)
    return c.image()


def panel_button():
    """An alert's button: a wooden plate like the buttons of the screens, in a
    deeper wood so that its cream label reads well. No grain: its middle is
    stretched to the button's width."""
    c = Canvas(48, 32)
    rect_plate(c, 1, 0.5, 47, 30, 10, "panelbutton", top=(128, 80, 42), bottom=(88, 52, 25), grain=0)
    return c.image()


def key_plate():
    """A key of the keypad: a round wooden plate, 50 across."""
    c = Canvas(50, 50)
    round_plate(c, 25, 24.5, 23.5, "key")
    return c.image()


def write_panels():
    for name, look in (("panel.png", PANEL_DAY), ("panel_night.png", PANEL_NIGHT)):
        save_png(panel(look), os.path.join(IMAGES, name))
        print("images/" + name)
    save_png(panel_button(), os.path.join(IMAGES, "panelbutton.png"))
    save_png(key_plate(), os.path.join(IMAGES, "key.png"))
    print("images/panelbutton.png, images/key.png")


# ---------------------------------------------------------------- palette sheet

def palette_field():
    """The picking surface: hue down the field, saturation falling to the
    right; under it a value strip from black to white."""
    w, h = 120, 312
    img = np.zeros((h, w, 4), np.float32)
    for y in range(280):
        hue = ((y + 0.5) / 280) % 1.0
        for x in range(w):
            sat = 1 - (x + 0.5) / 120
            img[y, x, :3] = colorsys.hsv_to_rgb(hue, sat, 1)
    for x in range(w):
        img[280:, x, :3] = (x + 0.5) / 120
    img[..., 3] = 1
    return Image.fromarray((img * 255 + 0.5).astype(np.uint8), "RGBA")


def thumb_hs():
    c = Canvas(16, 16)
    c.over(INK, Mask(16, 16).ring(8, 8, 7.5, 3.6).a())
    c.over(WHITE, Mask(16, 16).ring(8, 8, 6.3, 1.6).a())
    return c.image()


def thumb_v():
    c = Canvas(12, 40)
    c.over(INK, Mask(12, 40).rrect(0.5, 0.5, 11.5, 39.5, 5).a())
    c.over(WHITE, Mask(12, 40).rrect(2, 2, 10, 38, 4).a())
    hole = Mask(12, 40).rrect(3.6, 3.6, 8.4, 36.4, 2.4).a()
    c.alpha = c.alpha * (1 - hole)
    return c.image()


def write_palette_sheet():
    table = [("garage_palette", 120, 312, palette_field),
             ("garage_thumbhs", 16, 16, thumb_hs),
             ("garage_thumbv", 12, 40, thumb_v)]
    pos = [(0, 0), (0, 320), (24, 320)]
    sheet = Image.new("RGBA", (128, 512), (0, 0, 0, 0))
    frames, index = [], {}
    for k, ((name, w, h, make), (x, y)) in enumerate(zip(table, pos)):
        img = make()
        sheet.alpha_composite(img, (x, y))
        frames.append({"name": name, "x": x, "y": y, "width": w, "height": h})
        index[name] = k + 1
    save_png(sheet, os.path.join(IMAGES, "palettesheet.png"))
    with open(os.path.join(IMAGES, "palettesheet.json"), "w") as f:
        json.dump({"sheet": {"sheetContentWidth": 128, "sheetContentHeight": 512, "frames": frames},
                   "frameIndex": index}, f, indent=1)
        f.write("\n")
    print("images/palettesheet.png: 3 frames")


def main():
    write_sheet(os.path.join(IMAGES, "uisheet.png"), os.path.join(IMAGES, "uisheet.json"),
                frame_table(), SHEET, SHEET)
    write_palette_sheet()
    info = text_plate(125, 61, "buttonInfo", "SCORING", 19, g_question(23, 29.5), text_x=80)()
    save_png(info, os.path.join(IMAGES, "buttonInfo.png"))
    print("images/buttonInfo.png")
    write_panels()


if __name__ == "__main__":
    main()
