"""Small drawing kit shared by the art tools.

Shapes are drawn into coverage masks at SS times the final size and shrunk
with a box filter, which gives clean anti-aliased edges. Colour is laid on
with numpy: a layer is a colour (or an RGB array) times a coverage mask,
composited with the usual "over" rule on straight-alpha RGBA float arrays.
"""
import io
import math
import os

import numpy as np
from PIL import Image, ImageDraw, ImageFilter, ImageFont

import optimise_png

SS = 4
ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ASSETS = os.path.join(ROOT, "assets")
UI_FONT = os.path.join(ASSETS, "fonts", "Barthowheel.ttf")
ZOPFLI_ITERATIONS = optimise_png.ZOPFLI_ITERATIONS

# The palette every piece of interface art draws from.
CREAM = (255, 246, 228)
INK = (46, 26, 12)           # outlines and text shadows
WOOD_LIGHT = (170, 116, 66)  # top of a button plate
WOOD_DARK = (104, 62, 30)    # bottom of a button plate
WOOD_RIM = (58, 33, 15)
GOLD_LIGHT = (255, 222, 120)
GOLD_DARK = (214, 142, 36)
AMBER_LIGHT = (246, 170, 64)
AMBER_DARK = (190, 96, 26)
CHERRY_LIGHT = (178, 76, 52)
CHERRY_DARK = (116, 38, 24)


def rgb(c):
    return np.array(c[:3], dtype=np.float32) / 255.0


class Mask:
    """A coverage mask of w x h pixels, drawn in pixel units at SS x."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.img = Image.new("L", (w * SS, h * SS), 0)
        self.d = ImageDraw.Draw(self.img)

    # -- coordinates are in final pixels; (0, 0) is the top-left corner
    @staticmethod
    def _p(pts):
        return [(x * SS, y * SS) for x, y in pts]

    def poly(self, pts, fill=255):
        self.d.polygon(self._p(pts), fill=fill)
        return self

    def circle(self, cx, cy, r, fill=255):
        self.d.ellipse([(cx - r) * SS, (cy - r) * SS, (cx + r) * SS, (cy + r) * SS], fill=fill)
        return self

    def ellipse(self, x0, y0, x1, y1, fill=255):
        self.d.ellipse([x0 * SS, y0 * SS, x1 * SS, y1 * SS], fill=fill)
        return self

    def ring(self, cx, cy, r, width, fill=255):
        self.circle(cx, cy, r, fill)
        self.circle(cx, cy, r - width, 255 - fill)
        return self

    def rect(self, x0, y0, x1, y1, fill=255):
        self.d.rectangle([x0 * SS, y0 * SS, x1 * SS - 1, y1 * SS - 1], fill=fill)
        return self

    def rrect(self, x0, y0, x1, y1, r, fill=255):
        self.d.rounded_rectangle([x0 * SS, y0 * SS, x1 * SS - 1, y1 * SS - 1], radius=r * SS, fill=fill)
        return self

    def line(self, pts, width, fill=255, caps=True):
        """A polyline of the given width with round joints and caps."""
        self.d.line(self._p(pts), fill=fill, width=int(round(width * SS)), joint="curve")
        if caps:
            for x, y in (pts[0], pts[-1]):
                self.circle(x, y, width / 2, fill)
        return self

    def arc_band(self, cx, cy, r, width, a0, a1, fill=255, steps=64):
        """A band of the given width along a circle, from angle a0 to a1
        (degrees, 0 to the right, growing clockwise on screen)."""
        outer, inner = [], []
        for i in range(steps + 1):
            a = math.radians(a0 + (a1 - a0) * i / steps)
            outer.append((cx + (r + width / 2) * math.cos(a), cy + (r + width / 2) * math.sin(a)))
            inner.append((cx + (r - width / 2) * math.cos(a), cy + (r - width / 2) * math.sin(a)))
        return self.poly(outer + inner[::-1], fill)

    def star(self, cx, cy, r_out, r_in, points=5, rot=-90, fill=255):
        pts = []
        for i in range(points * 2):
            r = r_out if i % 2 == 0 else r_in
            a = math.radians(rot + i * 180 / points)
            pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
        return self.poly(pts, fill)

    def text(self, cx, cy, s, size, fill=255, font=UI_FONT, stroke=0, anchor="mm"):
        f = ImageFont.truetype(font, int(round(size * SS)))
        self.d.text((cx * SS, cy * SS), s, font=f, fill=fill, anchor=anchor,
                    stroke_width=int(round(stroke * SS)), stroke_fill=fill)
        return self

    def paste(self, other, op="max"):
        a = np.asarray(self.img, dtype=np.int16)
        b = np.asarray(other.img, dtype=np.int16)
        if op == "max":
            c = np.maximum(a, b)
        elif op == "sub":
            c = np.clip(a - b, 0, 255)
        elif op == "min":
            c = np.minimum(a, b)
        self.img = Image.fromarray(c.astype(np.uint8))
        self.d = ImageDraw.Draw(self.img)
        return self

    def grow(self, px):
        """Dilates (px > 0) or erodes (px < 0) the shape by about px pixels."""
        k = int(round(abs(px) * SS)) * 2 + 1
        flt = ImageFilter.MaxFilter(k) if px > 0 else ImageFilter.MinFilter(k)
        g = Mask(self.w, self.h)
        g.img = self.img.filter(flt)
        g.d = ImageDraw.Draw(g.img)
        return g

    def copy(self):
        g = Mask(self.w, self.h)
        g.img = self.img.copy()
        g.d = ImageDraw.Draw(g.img)
        return g

    def a(self):
        """Final-size coverage, floats 0..1."""
        small = self.img.resize((self.w, self.h), Image.BOX)
        return np.asarray(small, dtype=np.float32) / 255.0


def blur(alpha, radius, dx=0.0, dy=0.0):
    """Gaussian-blurred and shifted copy of a coverage array."""
    img = Image.fromarray((np.clip(alpha, 0, 1) * 255).astype(np.uint8))
    if dx or dy:
        big = img.resize((img.width * SS, img.height * SS), Image.BILINEAR)
        big = big.transform(big.size, Image.AFFINE, (1, 0, -dx * SS, 0, 1, -dy * SS), resample=Image.BILINEAR)
        img = big.resize(img.size, Image.BOX)
    if radius > 0:
        img = img.filter(ImageFilter.GaussianBlur(radius))
    return np.asarray(img, dtype=np.float32) / 255.0


class Canvas:
    """A straight-alpha RGBA float image."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.rgb = np.zeros((h, w, 3), np.float32)
        self.alpha = np.zeros((h, w), np.float32)

    def over(self, color, cov, opacity=1.0):
        """Lays colour (an RGB tuple or an h x w x 3 array in 0..1) with the
        given coverage over the canvas."""
        if isinstance(color, tuple):
            color = rgb(color)[None, None, :]
        a = np.clip(cov, 0, 1) * opacity
        out_a = a + self.alpha * (1 - a)
        num = color * a[..., None] + self.rgb * (self.alpha * (1 - a))[..., None]
        safe = np.where(out_a > 1e-6, out_a, 1)
        self.rgb = num / safe[..., None]
        self.alpha = out_a

    def image(self):
        out = np.dstack([np.clip(self.rgb, 0, 1), np.clip(self.alpha, 0, 1)])
        return Image.fromarray((out * 255 + 0.5).astype(np.uint8), "RGBA")


def vgrad(w, h, top, bottom, y0=0.0, y1=None):
    """A vertical gradient array from colour top at y0 to bottom at y1."""
    y1 = h if y1 is None else y1
    t = np.clip((np.arange(h, dtype=np.float32) + 0.5 - y0) / max(y1 - y0, 1e-6), 0, 1)
    c = rgb(top)[None, :] * (1 - t[:, None]) + rgb(bottom)[None, :] * t[:, None]
    return np.repeat(c[:, None, :], w, axis=1)


def smooth_noise(w, h, cell_x, cell_y, rng):
    """Smooth value noise in -1..1 with features about cell_x by cell_y pixels."""
    gw, gh = max(2, int(w / cell_x) + 3), max(2, int(h / cell_y) + 3)
    grid = rng.random((gh, gw)).astype(np.float32)
    img = Image.fromarray(grid, "F").resize((int(gw * cell_x), int(gh * cell_y)), Image.BICUBIC)
    a = np.asarray(img, dtype=np.float32)[:h, :w]
    return a * 2 - 1


def wood_grain(w, h, rng, scale=1.0, vertical=False, period=5.5, sharp=3):
    """A 0..1 field of wood grain: long streaks with gently wavering rings.
    The grain runs along x (along y when vertical)."""
    W, H = (h, w) if vertical else (w, h)
    warp = smooth_noise(W, H, 90 * scale, 30 * scale, rng) * 14 * scale
    warp += smooth_noise(W, H, 400 * scale, 120 * scale, rng) * 30 * scale
    fine = smooth_noise(W, H, 60 * scale, 1.6 * scale, rng)
    y = np.arange(H, dtype=np.float32)[:, None] + warp
    phase = smooth_noise(W, H, 200 * scale, 60 * scale, rng) * 3
    rings = 0.5 + 0.5 * np.sin(y / (period * scale) + phase)
    rings = rings ** sharp
    g = 0.55 * rings + 0.3 * (0.5 + 0.5 * fine) + 0.15
    g = np.clip(g, 0, 1)
    return g.T if vertical else g


def plate_shading(canvas_h, canvas_w, top, bottom, rng, grain=0.06, y0=0, y1=None):
    """Wood-toned gradient with faint grain, as an RGB array."""
    base = vgrad(canvas_w, canvas_h, top, bottom, y0, y1)
    g = wood_grain(canvas_w, canvas_h, rng, scale=0.35)
    return np.clip(base * (1 - grain + 2 * grain * g[..., None]), 0, 1)


def save_png(img, path):
    """Writes the image as the smallest PNG that optimise_png finds (the
    same pixels; zopfli packs it, as for the committed files)."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    out = io.BytesIO()
    img.save(out, "PNG")
    optimise_png.ensure_zopfli()
    with open(path, "wb") as f:
        f.write(optimise_png.optimise(out.getvalue(), ZOPFLI_ITERATIONS))


def save_jpg(img, path, quality=88, subsampling=-1):
    """subsampling: -1 the encoder's default (4:2:0), 0 none (4:4:4)."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    img.convert("RGB").save(path, quality=quality, optimize=True, progressive=False, subsampling=subsampling)
