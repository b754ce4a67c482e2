#!/usr/bin/env python3
"""Draws the pictures of the main window's command buttons into resources/buttons/.

    python3 scripts/art/make_button_art.py

Plain Python, no imaging library: each picture is a list of filled shapes
(rectangles, rounded rectangles, circles, rings, wedges, polygons and thick
lines) rasterised with 4 x 4 samples per pixel and composed front to back.
Pictures made, 96 x 96 with transparency:
  i2020savngsgraph    stacked savings bars rising over the years
  i2020incomegraph    an income area under a line, with the goal line
  i2020spreadsheet    a sheet of rows and columns with a heading row
  i2020investments    a pie of three asset classes
  i2020infusions      an arrow dropping a coin into a tray
  i2020expenses       a receipt with a minus badge
  i2020help           a question mark in a round badge
  i2020Liabilities    a payment card
  i2020cancel         a white cross in a red round badge (the dialogs' Cancel)
  i2020Checkmark      a white check mark in a green round badge (the dialogs' Save & Close)
The output is deterministic: re-running the script leaves the files unchanged.
The generated files are committed, so the build never runs this script.
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_theme_art import write_png  # noqa: E402

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "resources", "buttons")
SIZE = 96
SAMPLES = 4


# --- Shapes: a bounding box and an inside test in picture coordinates ------------------------

class Shape:
    def __init__(self, box, inside, colour):
        self.box = box  # x0, y0, x1, y1
        self.inside = inside
        self.colour = colour  # r, g, b, a (0-255)


def rect(x0, y0, x1, y1, colour):
    return Shape((x0, y0, x1, y1), lambda x, y: x0 <= x < x1 and y0 <= y < y1, colour)


def rrect(x0, y0, x1, y1, r, colour):
    def inside(x, y):
        if not (x0 <= x < x1 and y0 <= y < y1):
            return False
        cx = min(max(x, x0 + r), x1 - r)
        cy = min(max(y, y0 + r), y1 - r)
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r
    return Shape((x0, y0, x1, y1), inside, colour)


def circle(cx, cy, r, colour):
    return Shape((cx - r, cy - r, cx + r, cy + r), lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r, colour)


def _angle(x, y, cx, cy):
    # Degrees counter-clockwise from the positive x axis, y pointing up on screen.
    return math.degrees(math.atan2(cy - y, x - cx)) % 360.0


def _in_sweep(a, start, sweep):
    return (a - start) % 360.0 <= sweep


def ring(cx, cy, r0, r1, start, sweep, colour):
    def inside(x, y):
        d = (x - cx) ** 2 + (y - cy) ** 2
        return r0 * r0 <= d <= r1 * r1 and _in_sweep(_angle(x, y, cx, cy), start, sweep)
    return Shape((cx - r1, cy - r1, cx + r1, cy + r1), inside, colour)


def wedge(cx, cy, r, start, sweep, colour):
    return ring(cx, cy, 0, r, start, sweep, colour)


def polygon(points, colour):
    xs = [p[0] for p in points]
    ys = [p[1] for p in points]

    def inside(x, y):
        hit = False
        j = len(points) - 1
        for i in range(len(points)):
            xi, yi = points[i]
            xj, yj = points[j]
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                hit = not hit
            j = i
        return hit
    return Shape((min(xs), min(ys), max(xs), max(ys)), inside, colour)


def line(x0, y0, x1, y1, width, colour):
    half = width / 2.0
    dx, dy = x1 - x0, y1 - y0
    length2 = dx * dx + dy * dy or 1.0

    def inside(x, y):
        t = max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / length2))
        px, py = x0 + t * dx, y0 + t * dy
        return (x - px) ** 2 + (y - py) ** 2 <= half * half
    box = (min(x0, x1) - half, min(y0, y1) - half, max(x0, x1) + half, max(y0, y1) + half)
    return Shape(box, inside, colour)


def polyline(points, width, colour):
    return [line(*points[i], *points[i + 1], width, colour) for i in range(len(points) - 1)]


# --- Rasteriser ----------------------------------------------------------------------------

def render(shapes):
    canvas = [[[0.0, 0.0, 0.0, 0.0] for _ in range(SIZE)] for _ in range(SIZE)]  # premultiplied
    step = 1.0 / SAMPLES
    offsets = [(i + 0.5) * step for i in range(SAMPLES)]
    for shape in shapes:
        x0, y0, x1, y1 = shape.box
        r, g, b, a = shape.colour
        for py in range(max(0, int(y0) - 1), min(SIZE, int(math.ceil(y1)) + 1)):
            for px in range(max(0, int(x0) - 1), min(SIZE, int(math.ceil(x1)) + 1)):
                hits = sum(1 for oy in offsets for ox in offsets if shape.inside(px + ox, py + oy))
                if not hits:
                    continue
                alpha = a / 255.0 * hits / (SAMPLES * SAMPLES)
                cell = canvas[py][px]
                keep = 1.0 - alpha
                cell[0] = r * alpha + cell[0] * keep
                cell[1] = g * alpha + cell[1] * keep
                cell[2] = b * alpha + cell[2] * keep
                cell[3] = alpha + cell[3] * keep
    rows = []
    for row in canvas:
        out = []
        for pr, pg, pb, pa in row:
            if pa <= 0:
                out.append((0, 0, 0, 0))
            else:
                out.append((round(pr / pa), round(pg / pa), round(pb / pa), round(pa * 255)))
        rows.append(out)
    return rows


# --- Palette -------------------------------------------------------------------------------

INK = (64, 64, 72, 255)
BLUE = (45, 98, 168, 255)
GREEN = (62, 150, 58, 255)
GOLD = (232, 168, 36, 255)
RED = (200, 48, 40, 255)
PAPER = (252, 252, 250, 255)
RULE = (176, 180, 188, 255)
SHADOW = (0, 0, 0, 48)


# --- Pictures ------------------------------------------------------------------------------

def savings_graph():
    shapes = [rrect(8, 84, 92, 90, 2, SHADOW)]
    heights = [(10, 8, 6), (16, 12, 9), (22, 17, 12), (28, 22, 16)]
    for i, (deferred, taxable, free) in enumerate(heights):
        left = 14 + i * 19
        bottom = 84
        for height, colour in ((deferred, BLUE), (taxable, GREEN), (free, GOLD)):
            shapes.append(rect(left, bottom - height, left + 14, bottom, colour))
            bottom -= height
    shapes += [line(10, 10, 10, 86, 3, INK), line(10, 86, 90, 86, 3, INK)]
    return shapes


def income_graph():
    area = [(12, 84), (12, 66), (30, 54), (48, 40), (56, 30), (90, 30), (90, 84)]
    shapes = [polygon(area, (112, 190, 120, 255))]
    shapes += polyline([(12, 66), (30, 54), (48, 40), (56, 30), (90, 30)], 4, (30, 110, 50, 255))
    for x in range(12, 90, 10):
        shapes.append(line(x, 22, min(x + 6, 90), 22, 3, RED))
    shapes += [line(10, 10, 10, 86, 3, INK), line(10, 86, 90, 86, 3, INK)]
    return shapes


def spreadsheet():
    shapes = [rrect(12, 12, 86, 88, 4, SHADOW), rrect(10, 8, 84, 84, 4, PAPER),
              rect(10, 8, 84, 24, GREEN), rect(10, 24, 26, 84, (222, 236, 222, 255))]
    for y in range(40, 84, 16):
        shapes.append(rect(10, y - 0.75, 84, y + 0.75, RULE))
    for x in (26, 45, 64):
        shapes.append(rect(x - 0.75, 8, x + 0.75, 84, RULE))
    shapes += outline_rrect(10, 8, 84, 84, 4, 2, INK)
    return shapes


def outline_rrect(x0, y0, x1, y1, r, width, colour):
    half = width / 2.0
    return [line(x0 + r, y0 + half, x1 - r, y0 + half, width, colour),
            line(x0 + r, y1 - half, x1 - r, y1 - half, width, colour),
            line(x0 + half, y0 + r, x0 + half, y1 - r, width, colour),
            line(x1 - half, y0 + r, x1 - half, y1 - r, width, colour),
            ring(x0 + r, y0 + r, r - width, r, 90, 90, colour),
            ring(x1 - r, y0 + r, r - width, r, 0, 90, colour),
            ring(x0 + r, y1 - r, r - width, r, 180, 90, colour),
            ring(x1 - r, y1 - r, r - width, r, 270, 90, colour)]


def investments():
    cx, cy, r = 46, 50, 36
    shapes = [circle(cx + 2, cy + 3, r, SHADOW),
              wedge(cx, cy, r, 90, 150, BLUE),
              wedge(cx, cy, r, 240, 120, GREEN)]
    # The third slice stands out from the pie.
    dx, dy = 5 * math.cos(math.radians(45)), -5 * math.sin(math.radians(45))
    shapes.append(wedge(cx + dx, cy + dy, r, 0, 90, GOLD))
    return shapes


def infusions():
    shapes = [polygon([(8, 62), (88, 62), (80, 88), (16, 88)], BLUE),
              rect(16, 62, 80, 66, (30, 70, 130, 255)),
              circle(48, 50, 13, GOLD),
              ring(48, 50, 9, 11, 0, 360, (190, 130, 20, 255)),
              rect(42, 6, 54, 24, GREEN),
              polygon([(32, 22), (64, 22), (48, 38)], GREEN)]
    return shapes


def expenses():
    zig = [(16, 6), (72, 6), (72, 82)]
    for i in range(7):
        x = 72 - i * 8
        zig += [(x - 4, 88), (x - 8, 82)]
    shapes = [polygon([(x + 2, y + 3) for x, y in zig], SHADOW), polygon(zig, PAPER)]
    shapes += [rect(24, y, 64, y + 3, RULE) for y in (18, 30, 42, 54)]
    shapes += [rect(24, 66, 50, 70, INK)]
    shapes += polyline(zig + [zig[0]], 2, INK)
    shapes += [circle(70, 70, 18, RED), rect(60, 67, 80, 73, PAPER)]
    return shapes


def help_badge():
    shapes = [circle(50, 51, 40, SHADOW), circle(48, 48, 40, BLUE),
              ring(48, 37, 9, 17, 320, 240, PAPER),
              line(58, 45, 48, 55, 8, PAPER), line(48, 55, 48, 61, 8, PAPER),
              circle(48, 73, 5, PAPER)]
    return shapes


def liabilities():
    shapes = [rrect(8, 22, 90, 80, 7, SHADOW), rrect(6, 18, 88, 76, 7, (150, 36, 44, 255)),
              rect(6, 28, 88, 40, (40, 32, 36, 255)),
              rrect(16, 48, 32, 60, 2, GOLD), rect(16, 53.5, 32, 54.5, (190, 130, 20, 255)),
              rect(40, 62, 80, 66, (238, 206, 208, 255))]
    return shapes


def cancel_badge():
    return [circle(50, 51, 40, SHADOW), circle(48, 48, 40, RED),
            line(32, 32, 64, 64, 10, PAPER), line(64, 32, 32, 64, 10, PAPER)]


def checkmark_badge():
    return [circle(50, 51, 40, SHADOW), circle(48, 48, 40, GREEN)] + polyline(
        [(28, 50), (42, 64), (68, 34)], 10, PAPER)


PICTURES = {
    "i2020savngsgraph": savings_graph,
    "i2020incomegraph": income_graph,
    "i2020spreadsheet": spreadsheet,
    "i2020investments": investments,
    "i2020infusions": infusions,
    "i2020expenses": expenses,
    "i2020help": help_badge,
    "i2020Liabilities": liabilities,
    "i2020cancel": cancel_badge,
    "i2020Checkmark": checkmark_badge,
}


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    for name, draw in PICTURES.items():
        write_png(os.path.join(OUT, name + ".png"), SIZE, SIZE, render(draw()))
