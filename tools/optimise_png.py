#!/usr/bin/env python3
"""Re-encodes PNG files losslessly into the smallest form this tool finds.

    python3 tools/optimise_png.py assets/images/*.png assets/promo/hads/*.png
    python3 tools/optimise_png.py --check FILE...   # report only, write nothing

Python's standard library does the work; the last squeeze is zopfli's
(Debian package zopfli, installed by the tool when missing; --zopfli 0 does
without it). For each file it tries:
  - the colour forms that hold the same pixels: RGBA or RGB as they are,
    grey with alpha when every pixel is grey, and an 8-bit palette (with the
    alpha of each entry in tRNS) when the image has at most 256 colours;
  - the row filters: each of the five alone, the usual smallest-sum choice
    per row, and a per-row choice by what deflate actually makes of it;
  - zlib at level 9 with its default and its filtered strategy, then zopfli
    on the three filtered forms that zlib packed best;
and keeps the smallest file. The written file holds only IHDR, PLTE, tRNS,
IDAT and IEND.

The decoded pixels never change, and neither does whether the loaders hand
the game an alpha channel: an image with alpha becomes a palette only when
some entry is partly transparent (a palette with one fully transparent entry
and no partial ones would load as a colour key without alpha), and an opaque
image never gains a tRNS. Every file written is decoded again and compared
with the original, pixel for pixel; a file is rewritten only when it shrinks.
"""

import argparse
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib

PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"
CHANNELS = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}
# The committed images are packed with this many zopfli iterations.
ZOPFLI_ITERATIONS = 15


# --- decoding --------------------------------------------------------------


def read_chunks(data):
    if not data.startswith(PNG_SIGNATURE):
        raise ValueError("not a PNG file")
    pos = len(PNG_SIGNATURE)
    while pos + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if len(body) != length:
            raise ValueError("truncated chunk")
        yield kind, body
        pos += 12 + length
        if kind == b"IEND":
            return
    raise ValueError("no IEND chunk")


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def unfilter(raw, width, height, bpp):
    stride = width * bpp
    out = bytearray(stride * height)
    prev = bytearray(stride)
    pos = 0
    for y in range(height):
        kind = raw[pos]
        line = bytearray(raw[pos + 1:pos + 1 + stride])
        pos += 1 + stride
        if kind == 1:
            for i in range(bpp, stride):
                line[i] = (line[i] + line[i - bpp]) & 0xFF
        elif kind == 2:
            for i in range(stride):
                line[i] = (line[i] + prev[i]) & 0xFF
        elif kind == 3:
            for i in range(stride):
                left = line[i - bpp] if i >= bpp else 0
                line[i] = (line[i] + ((left + prev[i]) >> 1)) & 0xFF
        elif kind == 4:
            for i in range(stride):
                left = line[i - bpp] if i >= bpp else 0
                upleft = prev[i - bpp] if i >= bpp else 0
                line[i] = (line[i] + paeth(left, prev[i], upleft)) & 0xFF
        elif kind != 0:
            raise ValueError("unknown row filter %d" % kind)
        out[y * stride:(y + 1) * stride] = line
        prev = line
    return out


def decode(data):
    """The image as (width, height, has_alpha, rgba bytes)."""
    header = None
    palette = b""
    trns = None
    idat = []
    for kind, body in read_chunks(data):
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"PLTE":
            palette = body
        elif kind == b"tRNS":
            trns = body
        elif kind == b"IDAT":
            idat.append(body)
    width, height, depth, ctype, _, _, interlace = header
    if depth != 8 or interlace != 0 or ctype not in CHANNELS:
        raise ValueError("only 8-bit, non-interlaced PNG files are handled")
    bpp = CHANNELS[ctype]
    pixels = unfilter(zlib.decompress(b"".join(idat)), width, height, bpp)
    n = width * height
    rgba = bytearray(n * 4)
    if ctype == 6:
        rgba[:] = pixels
    elif ctype == 2:
        for c in range(3):
            rgba[c::4] = pixels[c::3]
        rgba[3::4] = b"\xff" * n
        if trns:
            key = bytes(trns[1::2])
            for i in range(n):
                if rgba[i * 4:i * 4 + 3] == key:
                    rgba[i * 4 + 3] = 0
    elif ctype == 4:
        for c in range(3):
            rgba[c::4] = pixels[0::2]
        rgba[3::4] = pixels[1::2]
    elif ctype == 0:
        for c in range(3):
            rgba[c::4] = pixels
        rgba[3::4] = b"\xff" * n
        if trns:
            key = trns[1]
            for i in range(n):
                if pixels[i] == key:
                    rgba[i * 4 + 3] = 0
    else:
        alphas = (trns or b"") + b"\xff" * 256
        table = [palette[i * 3:i * 3 + 3] + alphas[i:i + 1] for i in range(len(palette) // 3)]
        rgba[:] = b"".join(table[i] for i in pixels)
    has_alpha = ctype in (4, 6) or trns is not None
    return width, height, has_alpha, bytes(rgba)


def loads_with_alpha(data):
    """Whether the game's image loaders give this file an alpha channel.

    A palette whose tRNS holds exactly one fully transparent entry and
    otherwise opaque ones is loaded as a colour key on an 8-bit surface
    without alpha; any partial transparency makes it RGBA."""
    ctype = struct.unpack(">IIBB", data[16:26])[3]
    if ctype in (4, 6):
        return True
    trns = dict(read_chunks(data)).get(b"tRNS")
    if trns is None:
        return False
    if ctype != 3:
        return False  # a colour key
    return not (trns.count(0) <= 1 and all(a in (0, 255) for a in trns))


# --- encoding --------------------------------------------------------------


def filter_row(kind, line, prev, bpp):
    n = len(line)
    if kind == 0:
        return bytes(line)
    out = bytearray(n)
    if kind == 1:
        out[:bpp] = line[:bpp]
        for i in range(bpp, n):
            out[i] = (line[i] - line[i - bpp]) & 0xFF
    elif kind == 2:
        for i in range(n):
            out[i] = (line[i] - prev[i]) & 0xFF
    elif kind == 3:
        for i in range(n):
            left = line[i - bpp] if i >= bpp else 0
            out[i] = (line[i] - ((left + prev[i]) >> 1)) & 0xFF
    else:
        for i in range(n):
            left = line[i - bpp] if i >= bpp else 0
            upleft = prev[i - bpp] if i >= bpp else 0
            out[i] = (line[i] - paeth(left, prev[i], upleft)) & 0xFF
    return bytes(out)


def all_filtered_rows(pixels, width, height, bpp):
    """For every row, its five filtered forms."""
    stride = width * bpp
    prev = bytes(stride)
    rows = []
    for y in range(height):
        line = pixels[y * stride:(y + 1) * stride]
        rows.append([filter_row(k, line, prev, bpp) for k in range(5)])
        prev = line
    return rows


def signed_sum(row):
    return sum(b if b < 128 else 256 - b for b in row)


def compressor(strategy):
    return zlib.compressobj(9, zlib.DEFLATED, 15, 9, strategy)


def deflate(stream, strategy):
    c = compressor(strategy)
    return c.compress(stream) + c.flush()


def greedy_stream(rows, strategy):
    """Chooses each row's filter by the bytes deflate adds for it."""
    c = compressor(strategy)
    out = []
    for forms in rows:
        best, best_size = None, None
        for kind, form in enumerate(forms):
            trial = c.copy()
            size = len(trial.compress(bytes([kind]) + form)) + len(trial.flush(zlib.Z_SYNC_FLUSH))
            if best_size is None or size < best_size:
                best, best_size = kind, size
        out.append(bytes([best]) + forms[best])
        c.compress(out[-1])
    return b"".join(out)


def packed_forms(pixels, width, height, bpp):
    """The filtered streams of the image, each with zlib's best packing of
    it, smallest first."""
    rows = all_filtered_rows(pixels, width, height, bpp)
    streams = [b"".join(bytes([k]) + r[k] for r in rows) for k in range(5)]
    smallest_sum = [min(range(5), key=lambda k: signed_sum(r[k])) for r in rows]
    streams.append(b"".join(bytes([k]) + r[k] for k, r in zip(smallest_sum, rows)))
    tried = {}  # filtered stream -> smallest deflated form
    for strategy in (zlib.Z_DEFAULT_STRATEGY, zlib.Z_FILTERED):
        for stream in streams + [greedy_stream(rows, strategy)]:
            body = deflate(stream, strategy)
            if stream not in tried or len(body) < len(tried[stream]):
                tried[stream] = body
    return sorted(tried.items(), key=lambda t: len(t[1]))


def squeeze(packed, iterations):
    """The smallest IDAT after zopfli has also packed the filtered streams
    that zlib packed best (the likeliest to pack best with zopfli too)."""
    best = packed[0][1]
    for stream, _ in packed[:3]:
        body = zopfli(stream, iterations)
        if len(body) < len(best):
            best = body
    return best


def zopfli(stream, iterations):
    """The stream as zlib data made by the zopfli command (Debian package
    zopfli), which packs a few per cent tighter than zlib's level 9."""
    with tempfile.TemporaryDirectory() as tmp:
        path = os.path.join(tmp, "rows")
        with open(path, "wb") as f:
            f.write(stream)
        out = subprocess.run(["zopfli", "--zlib", "-c", "--i%d" % iterations, path],
                             check=True, stdout=subprocess.PIPE).stdout
    if zlib.decompress(out) != stream:
        raise AssertionError("zopfli changed the data")
    return out


def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))


def png_file(width, height, ctype, idat, plte=b"", trns=b""):
    out = PNG_SIGNATURE + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, ctype, 0, 0, 0))
    if plte:
        out += chunk(b"PLTE", plte)
    if trns:
        out += chunk(b"tRNS", trns)
    return out + chunk(b"IDAT", idat) + chunk(b"IEND", b"")


def colour_forms(width, height, has_alpha, rgba):
    """Every (colour type, pixel bytes, PLTE, tRNS) that keeps the pixels and
    what the loaders make of them."""
    n = width * height
    forms = []
    if has_alpha:
        forms.append((6, rgba, b"", b""))
        grey = rgba[0::4]
        if grey == rgba[1::4] == rgba[2::4]:
            ga = bytearray(n * 2)
            ga[0::2] = grey
            ga[1::2] = rgba[3::4]
            forms.append((4, bytes(ga), b"", b""))
    else:
        rgb = bytearray(n * 3)
        for c in range(3):
            rgb[c::3] = rgba[c::4]
        forms.append((2, bytes(rgb), b"", b""))
    colours = set(rgba[i:i + 4] for i in range(0, len(rgba), 4))
    partial = any(0 < c[3] < 255 for c in colours)
    if len(colours) <= 256 and (partial or not has_alpha):
        # Translucent entries first so tRNS can stop at the last of them;
        # within that, by alpha and brightness, so neighbours get near indices.
        order = sorted(colours, key=lambda c: (c[3] == 255, c[3], 299 * c[0] + 587 * c[1] + 114 * c[2], c))
        index = {c: i for i, c in enumerate(order)}
        indices = bytes(index[rgba[i:i + 4]] for i in range(0, len(rgba), 4))
        plte = b"".join(c[:3] for c in order)
        trns = bytes(c[3] for c in order if c[3] != 255) if has_alpha else b""
        forms.append((3, indices, plte, trns))
    return forms


def optimise(data, zopfli_iterations=0):
    width, height, has_alpha, rgba = decode(data)
    alpha_on_load = loads_with_alpha(data)
    files = []
    for ctype, pixels, plte, trns in colour_forms(width, height, alpha_on_load, rgba):
        packed = packed_forms(pixels, width, height, CHANNELS[ctype])
        files.append((len(png_file(width, height, ctype, packed[0][1], plte, trns)), ctype, plte, trns, packed))
    # zopfli takes long on a big image: it packs only the colour form that
    # zlib packed smallest.
    _, ctype, plte, trns, packed = min(files, key=lambda f: f[0])
    idat = squeeze(packed, zopfli_iterations) if zopfli_iterations else packed[0][1]
    best = png_file(width, height, ctype, idat, plte, trns)
    # The proof: the same pixels, and alpha where there was alpha.
    if decode(best)[3] != rgba or loads_with_alpha(best) != alpha_on_load:
        raise AssertionError("re-encoding changed the image")
    return best


def ensure_zopfli():
    if shutil.which("zopfli"):
        return
    print("installing the Debian package zopfli", file=sys.stderr)
    subprocess.run(["apt-get", "install", "-y", "-o", "DPkg::Lock::Timeout=600", "zopfli"], check=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--check", action="store_true", help="report sizes only, write nothing")
    parser.add_argument("--zopfli", type=int, default=ZOPFLI_ITERATIONS, metavar="N",
                        help="also pack with zopfli, N iterations (installs Debian's zopfli); "
                             "0: zlib only, nothing beyond Python's standard library")
    parser.add_argument("files", nargs="+")
    args = parser.parse_args()
    if args.zopfli:
        ensure_zopfli()
    total_before = total_after = 0
    for path in args.files:
        with open(path, "rb") as f:
            data = f.read()
        out = optimise(data, args.zopfli)
        if len(out) >= len(data):
            out = data
        total_before += len(data)
        total_after += len(out)
        print("%-40s %8d -> %8d  colour type %d" % (path, len(data), len(out), out[25]), flush=True)
        if not args.check and out is not data:
            tmp = path + ".tmp"
            with open(tmp, "wb") as f:
                f.write(out)
            os.replace(tmp, path)
    print("%-40s %8d -> %8d" % ("total", total_before, total_after))


if __name__ == "__main__":
    sys.exit(main())
