#!/usr/bin/python3
"""Draws the large single images of the game under assets/images:

  background.jpg       720 x 1280  wooden boards, neutral enough to take any stain;
                                   mean colour 144, 132, 116 (the options screen's
                                   swatches assume it)
  spinner.png          1024 x 1024 soft white rays that fade out before the square's
                                   edge, for the slowly turning backdrop
  title.png            512 x 256   the name "VELLORA" as carved, lit wood letters
  scrollitempanel.png  480 x 120   the panel behind a row of the board list
  splash.jpg           480 x 1066  the still picture shown while the game loads

Run from the repository root:  /usr/bin/python3 tools/make_screen_art.py
Needs: python3-pil, python3-numpy, assets/fonts/Barthowheel.ttf.
"""
import math
import os
import sys

import numpy as np
from PIL import Image, ImageDraw, ImageFont

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from artlib import (ASSETS, CREAM, GOLD_LIGHT, INK, SS, UI_FONT, Canvas, Mask,  # noqa: E402
                    blur, rgb, save_jpg, save_png, smooth_noise, vgrad, wood_grain)

IMAGES = os.path.join(ASSETS, "images")
BG_MEAN = np.array([144, 132, 116], np.float32)
WHITE = (255, 255, 255)


def background(name="background.jpg", mean=BG_MEAN):
    w, h = 720, 1280
    rng = np.random.default_rng(2024)
    out = np.zeros((h, w, 3), np.float32)
    # five vertical boards of slightly different widths and tones
    edges = [0, 138, 290, 430, 578, 720]
    base = rgb((150, 136, 118))
    for i in range(len(edges) - 1):
        x0, x1 = edges[i], edges[i + 1]
        bw = x1 - x0
        g = 0.6 * wood_grain(bw, h, rng, scale=1.4, vertical=True, period=2.2, sharp=2) \
            + 0.4 * wood_grain(bw, h, rng, scale=1.0, vertical=True, period=1.1, sharp=1)
        knots = np.zeros((h, bw), np.float32)
        for _ in range(rng.integers(0, 2) + 1):
            ky, kx = rng.uniform(100, h - 100), rng.uniform(20, bw - 20)
            yy, xx = np.mgrid[0:h, 0:bw]
            d = np.hypot((xx - kx) / 7.0, (yy - ky) / 16.0)
            knots += np.clip(1 - d, 0, 1) ** 0.8 * 0.28
            knots += 0.08 * np.clip(1 - d / 3.5, 0, 1) * (0.5 + 0.5 * np.sin(d * 5.5))
        tone = 1 + rng.uniform(-0.07, 0.07)
        streak = 0.04 * smooth_noise(bw, h, 14, 400, rng)
        shade = tone * (0.84 + 0.3 * g - knots + streak)
        # boards are lit softly, a little darker at their edges
        u = (np.arange(bw) + 0.5) / bw
        edge = 1 - 0.1 * (np.abs(u - 0.5) * 2) ** 6
        col = base[None, None, :] * (shade * edge[None, :])[..., None]
        warm = rgb((10, 4, -6))[None, None, :] * (g[..., None] - 0.5)
        out[:, x0:x1] = col + warm
        # a dark seam between boards
        if i > 0:
            out[:, x0:x0 + 2] *= 0.55
            out[:, x0 + 2:x0 + 3] *= 0.85
            out[:, x0 - 1:x0] *= 1.06
    # a faint vignette keeps the eye on the middle
    yy, xx = np.mgrid[0:h, 0:w]
    v = 1 - 0.12 * (((xx - w / 2) / (w / 2)) ** 2 + ((yy - h / 2) / (h / 2)) ** 2) / 2
    out *= v[..., None]
    out = np.clip(out, 0, 1) * 255
    for _ in range(4):  # scale each channel to the target mean
        m = out.reshape(-1, 3).mean(0)
        out = np.clip(out * (mean / m)[None, None, :], 0, 255)
    img = Image.fromarray((out + 0.5).astype(np.uint8), "RGB")
    # Quality 80: drawn stretched, tinted and under the backdrop, it cannot be
    # told from quality 90 on a screen (48 dB there), and it is in the first
    # download.
    save_jpg(img, os.path.join(IMAGES, name), quality=80)
    m = np.asarray(Image.open(os.path.join(IMAGES, name)), np.float32).reshape(-1, 3).mean(0)
    print("images/%s mean %.1f %.1f %.1f" % ((name,) + tuple(m)))


# The dark theme: the same boards, stained to a deep walnut, so the stains
# still tint it and light lettering stands out further.
NIGHT_MEAN = np.array([58, 48, 40], np.float32)


def background_night():
    background("background_night.jpg", NIGHT_MEAN)


def spinner():
    n = 1024
    yy, xx = np.mgrid[0:n, 0:n] + 0.5
    dx, dy = (xx - n / 2) / (n / 2), (yy - n / 2) / (n / 2)
    r = np.hypot(dx, dy)
    ang = np.arctan2(dy, dx)
    rays = 16
    s = np.cos(ang * rays / 2) ** 2          # 16 soft rays
    s = np.clip((s - 0.35) / 0.65, 0, 1)
    s = s * s * (3 - 2 * s)
    fade = np.clip((1 - r) / 0.25, 0, 1)     # gone before the square's edge
    fade = fade * fade * (3 - 2 * fade)
    centre = np.clip(r / 0.08, 0, 1)         # no hard point where rays meet
    a = (0.25 + 0.75 * s * centre) * fade
    a = a * (0.85 + 0.15 * np.cos(r * 9))    # faint rings
    # Alpha in steps of 8: the wheels are drawn at 15 % opacity at most, so a
    # step moves a pixel of the screen by about one level of 255 (never more
    # than two where both wheels cross), and the file packs to half the size.
    alpha = np.minimum(np.round(np.clip(a, 0, 1) * 255 / 8) * 8, 255).astype(np.uint8)
    img = np.dstack([np.full((n, n, 3), 255, np.uint8), alpha])
    save_png(Image.fromarray(img, "RGBA"), os.path.join(IMAGES, "spinner.png"))
    print("images/spinner.png")


def carved_text(c, cx, cy, text, size, rng, spacing=0.0):
    """Letters in light oak with a dark outline, an inner highlight and a
    soft shadow."""
    m = Mask(c.w, c.h)
    f = ImageFont.truetype(UI_FONT, int(size * SS))
    widths = [f.getlength(ch) / SS for ch in text]
    total = sum(widths) + spacing * (len(text) - 1)
    x = cx - total / 2
    for ch, wd in zip(text, widths):
        m.d.text(((x + wd / 2) * SS, cy * SS), ch, font=f, fill=255, anchor="mm")
        x += wd + spacing
    face = m.a()
    outline = m.grow(5).a()
    c.over(INK, blur(outline, 5, 0, 7), 0.55)
    c.over(INK, outline)
    rim = m.grow(2).a()
    c.over((128, 72, 30), rim)
    grain = wood_grain(c.w, c.h, rng, scale=0.8)
    wood = vgrad(c.w, c.h, (255, 226, 150), (214, 134, 52), cy - size * 0.38, cy + size * 0.38)
    wood = wood * (0.88 + 0.2 * grain[..., None])
    c.over(np.clip(wood, 0, 1), face)
    # light from above: a bright lip along the top of every stroke
    lower = np.zeros_like(face)
    lower[3:] = face[:-3]
    lip = np.clip(face - lower, 0, 1)
    c.over((255, 248, 220), blur(lip, 0.6), 0.8)
    upper = np.zeros_like(face)
    upper[:-3] = face[3:]
    c.over(INK, np.clip(face - upper, 0, 1), 0.35)
    return face


def fit_size(text, width, spacing, start=140):
    size = start
    while size > 10:
        f = ImageFont.truetype(UI_FONT, size)
        if sum(f.getlength(ch) for ch in text) + spacing * (len(text) - 1) + 10 <= width:
            return size
        size -= 1
    return size


def peg(c, x, y, r, empty=False):
    if empty:
        c.over(INK, Mask(c.w, c.h).circle(x, y, r).a(), 0.55)
        c.over(INK, Mask(c.w, c.h).ring(x, y, r, 1.5).a(), 0.5)
        return
    body = Mask(c.w, c.h).circle(x, y, r).a()
    c.over(INK, blur(body, 1.5, 0, 2.5), 0.5)
    c.over(INK, Mask(c.w, c.h).circle(x, y, r + 1.5).a())
    yy = np.arange(c.h)[:, None]
    c.over(vgrad(c.w, c.h, (255, 214, 120), (196, 96, 28), y - r, y + r), body)
    hi = Mask(c.w, c.h).ellipse(x - r * 0.55, y - r * 0.75, x + r * 0.25, y - r * 0.1).a()
    c.over(WHITE, blur(hi, 1.0), 0.6)
    del yy


def title():
    w, h = 512, 256
    rng = np.random.default_rng(11)
    c = Canvas(w, h)
    # a row of pegs under the name, one hole left empty: the game in one line
    # the screen is 480 wide and the image 512: keep the letters within 440
    size = fit_size("VELLORA", 440, 2)
    carved_text(c, w / 2, 106, "VELLORA", size, rng, spacing=2)
    xs = [w / 2 + (i - 3) * 38 for i in range(7)]
    for i, x in enumerate(xs):
        peg(c, x, 208, 12, empty=(i == 3))
    save_png(c.image(), os.path.join(IMAGES, "title.png"))
    print("images/title.png")


def scroll_item_panel():
    w, h = 480, 120
    c = Canvas(w, h)
    body = Mask(w, h).rrect(6, 4, w - 6, h - 4, 16).a()
    c.over(WHITE, body, 0.75)
    c.over(vgrad(w, h, WHITE, (210, 200, 186), 4, h - 4), body, 0.25)
    rim = np.clip(body - Mask(w, h).rrect(9, 7, w - 9, h - 7, 13).a(), 0, 1)
    c.over(WHITE, rim)
    save_png(c.image(), os.path.join(IMAGES, "scrollitempanel.png"))
    print("images/scrollitempanel.png")


def splash():
    w, h = 480, 1066
    rng = np.random.default_rng(5)
    c = Canvas(w, h)
    yy, xx = np.mgrid[0:h, 0:w] + 0.5
    d = np.hypot((xx - w / 2) / w, (yy - h * 0.45) / (h * 0.6))
    glow = np.clip(1 - d * 1.4, 0, 1)[..., None]
    bg = rgb((44, 26, 14))[None, None] * (1 - glow) + rgb((120, 74, 38))[None, None] * glow
    c.over(bg, np.ones((h, w), np.float32))
    grain = wood_grain(w, h, rng, scale=1.6, vertical=True)
    c.over((20, 10, 4), (1 - grain) * 0.25)
    cy = h / 2 - 40
    # a small triangle of pegs, the top hole empty, under a warm light
    light = Mask(w, h).circle(w / 2, cy, 120).a()
    c.over(GOLD_LIGHT, blur(light, 40), 0.18)
    for row in range(4):
        for k in range(row + 1):
            x = w / 2 + (k - row / 2) * 46
            y = cy - 66 + row * 42
            peg(c, x, y, 15, empty=(row == 0))
    carved_text(c, w / 2, cy + 150, "VELLORA", 76, rng, spacing=1)
    m = Mask(w, h)
    m.text(w / 2, cy + 215, "A PEG PUZZLE", 22)
    c.over(CREAM, m.a(), 0.7)
    # A JPEG at a quality where it cannot be told from the drawing (about
    # 46 dB) and no colour subsampling: a third of the PNG's bytes, and the
    # splash is in the first download.
    save_jpg(c.image(), os.path.join(IMAGES, "splash.jpg"), quality=90, subsampling=0)
    print("images/splash.jpg")


def main():
    which = set(sys.argv[1:])
    for name, fn in (("background", background), ("background_night", background_night),
                     ("spinner", spinner), ("title", title),
                     ("scrollitempanel", scroll_item_panel), ("splash", splash)):
        if not which or name in which:
            fn()


if __name__ == "__main__":
    main()
