#!/usr/bin/env python3
"""Draws the tab strip's artwork into resources/controls/ as PNG files.

Pure Python (zlib + struct), so it runs on a bare machine. Colour pictures are
RGBA; mask pictures follow the mask convention of the controls: black is
opaque, white is transparent (grey is partly transparent).

Sizes the tab strip relies on:
  tabBackground height (22) + tabSeparator height (5) = 27, the strip's design thickness;
  leftTabOutline / rightTabOutline width (10) is the overlap between neighbouring tabs.

Run:  python3 scripts/art/controls_tabs.py
"""
import math
import os
import struct
import zlib

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "resources", "controls")

THICK = 22  # tab thickness (height of tabBackground)
BAND = 5  # height of the base band
EDGE = 10  # width of the edge pictures
BTN = 12  # close box and overflow button size


def write_png(name, width, height, pixel):
    """pixel(x, y) -> (r, g, b, a)"""
    raw = bytearray()
    for y in range(height):
        raw.append(0)
        for x in range(width):
            r, g, b, a = pixel(x, y)
            raw += bytes((clamp(r), clamp(g), clamp(b), clamp(a)))

    def chunk(kind, data):
        c = struct.pack(">I", len(data)) + kind + data
        return c + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    png += chunk(b"IEND", b"")
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(png)


def clamp(v):
    return max(0, min(255, int(round(v))))


def grey(v, a=255):
    return (v, v, v, a)


def mask_pixel(opacity):
    """Mask convention: black opaque, white transparent."""
    v = 255 * (1.0 - max(0.0, min(1.0, opacity)))
    return (v, v, v, 255)


def flip_v(fn, h):
    return lambda x, y: fn(x, h - 1 - y)


def flip_h(fn, w):
    return lambda x, y: fn(w - 1 - x, y)


# --- slanted tab ends ------------------------------------------------------
# The left end rises from the bottom-left corner to (EDGE - 2, 0); coverage is
# anti-aliased by sampling.

def left_inside(x, y, h=THICK):
    """Fraction of pixel (x, y) inside the tab's left end (facing 0: opens downwards)."""
    hits = 0
    n = 4
    for sx in range(n):
        for sy in range(n):
            px = x + (sx + 0.5) / n
            py = y + (sy + 0.5) / n
            edge_x = (EDGE - 2) * (1.0 - py / h)  # slant line
            if px >= edge_x:
                hits += 1
    return hits / (n * n)


def left_outline(x, y, h=THICK):
    """Coverage of the outline stroke along the slant and the top."""
    best = 0.0
    n = 4
    hits = 0
    for sx in range(n):
        for sy in range(n):
            px = x + (sx + 0.5) / n
            py = y + (sy + 0.5) / n
            edge_x = (EDGE - 2) * (1.0 - py / h)
            d_slant = abs(px - edge_x) * h / math.hypot(h, EDGE - 2)
            d_top = py if px >= edge_x else 99
            if min(d_slant, d_top) <= 0.6:
                hits += 1
    best = hits / (n * n)
    return best


def draw_tabs():
    # Back pattern: a light vertical gradient; S facing is the same turned upside down.
    def background(x, y):
        t = y / (THICK - 1)
        return grey(255 - 11 * t)

    write_png("tabBackground.png", 8, THICK, background)
    write_png("tabBackgroundS.png", 8, THICK, flip_v(background, THICK))

    # End masks of the tab shape (facing 0), then mirrored and turned for the others.
    left_mask = lambda x, y: mask_pixel(left_inside(x, y))
    write_png("leftTabMask.png", EDGE, THICK, left_mask)
    write_png("rightTabMask.png", EDGE, THICK, flip_h(left_mask, EDGE))
    write_png("leftTabMaskS.png", EDGE, THICK, flip_v(left_mask, THICK))
    write_png("rightTabMaskS.png", EDGE, THICK, flip_v(flip_h(left_mask, EDGE), THICK))
    # Facing 2: the start end on top, the tab standing right of the band.
    write_png("leftTabMaskE.png", THICK, EDGE, lambda x, y: left_mask(y, THICK - 1 - x))
    write_png("rightTabMaskE.png", THICK, EDGE, lambda x, y: left_mask(EDGE - 1 - y, THICK - 1 - x))
    # Facing 3: the start end at the bottom, the tab standing left of the band.
    write_png("leftTabMaskW.png", THICK, EDGE, lambda x, y: left_mask(EDGE - 1 - y, x))
    write_png("rightTabMaskW.png", THICK, EDGE, lambda x, y: left_mask(y, x))

    # Edge outlines: a grey stroke; their masks keep only the stroke.
    outline_colour = lambda x, y: (150, 150, 150, 255)
    write_png("leftTabOutline.png", EDGE, THICK, outline_colour)
    write_png("rightTabOutline.png", EDGE, THICK, outline_colour)
    write_png("leftTabOutlineS.png", EDGE, THICK, outline_colour)
    write_png("rightTabOutlineS.png", EDGE, THICK, outline_colour)
    outline_mask = lambda x, y: mask_pixel(left_outline(x, y))
    write_png("leftTabOutlineMask.png", EDGE, THICK, outline_mask)
    write_png("rightTabOutlineMask.png", EDGE, THICK, flip_h(outline_mask, EDGE))
    write_png("leftTabOutlineMaskS.png", EDGE, THICK, flip_v(outline_mask, THICK))
    write_png("rightTabOutlineMaskS.png", EDGE, THICK, flip_v(flip_h(outline_mask, EDGE), THICK))

    # Base bands: a pale band with a grey line on the side the tabs stand on.
    band_colour = 244

    def band(x, y):
        return grey(170) if y == 0 else grey(band_colour)

    write_png("tabSeparator.png", 8, BAND, band)
    write_png("tabSeparatorS.png", 8, BAND, flip_v(band, BAND))
    write_png("tabSeparatorE.png", BAND, 8, lambda x, y: band(y, BAND - 1 - x))
    write_png("tabSeparatorW.png", BAND, 8, lambda x, y: band(y, x))
    # The selected tab's join with its panel: the band without its line.
    plain = lambda x, y: grey(band_colour)
    write_png("tabTopMostSeparator.png", 8, BAND, plain)
    write_png("tabTopMostSeparatorS.png", 8, BAND, plain)
    write_png("tabTopMostSeparatorE.png", BAND, 8, plain)
    write_png("tabTopMostSeparatorW.png", BAND, 8, plain)


# --- small round buttons ---------------------------------------------------

def coverage(fn, x, y, n=4):
    hits = 0
    for sx in range(n):
        for sy in range(n):
            if fn(x + (sx + 0.5) / n, y + (sy + 0.5) / n):
                hits += 1
    return hits / (n * n)


def cross(width):
    c = BTN / 2.0

    def inside(px, py):
        dx, dy = px - c, py - c
        if max(abs(dx), abs(dy)) > 3.2:
            return False
        return abs(dx - dy) / math.sqrt(2) <= width / 2 or abs(dx + dy) / math.sqrt(2) <= width / 2

    return inside


def chevrons(width):
    def inside(px, py):
        c = BTN / 2.0
        dy = abs(py - c)
        if dy > 3.2:
            return False
        for ox in (3.5, 7.0):
            if abs((px - ox) - (3.0 - dy)) <= width / 2 + 0.15:
                return True
        return False

    return inside


def disc(px, py):
    c = BTN / 2.0
    return math.hypot(px - c, py - c) <= BTN / 2.0 - 0.3


def draw_button(prefix, glyph):
    write_png(prefix + "Data.png", BTN, BTN, lambda x, y: grey(70))
    write_png(prefix + "Mask.png", BTN, BTN, lambda x, y: mask_pixel(coverage(glyph(1.3), x, y)))
    write_png(prefix + "MaskOver.png", BTN, BTN, lambda x, y: mask_pixel(coverage(glyph(2.0), x, y)))
    # Pressed: a dark disc with the glyph cut out of it.
    pressed = lambda px, py: disc(px, py) and not glyph(1.6)(px, py)
    write_png(prefix + "MaskClicked.png", BTN, BTN, lambda x, y: mask_pixel(coverage(pressed, x, y)))


def main():
    os.makedirs(OUT, exist_ok=True)
    draw_tabs()
    draw_button("closeBox", cross)
    draw_button("moreTabs", chevrons)


if __name__ == "__main__":
    main()
