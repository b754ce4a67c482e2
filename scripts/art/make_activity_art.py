#!/usr/bin/env python3
"""Draws the activity list's four button stencils into resources/activity/.

    python3 scripts/art/make_activity_art.py

Each stencil is 22 x 22 with transparency: a solid black disc filling the
square, with a smooth rim, and a symbol cut out of it as full transparency.
Only the coverage matters (the program tints the stencils), so the black never
shows. Pictures made:
  ActivityViewer_CancelButtonImage   a diagonal cross
  ActivityViewer_PauseButtonImage    two upright bars
  ActivityViewer_ResumeButtonImage   a triangle pointing right
  ActivityViewer_RevealButtonImage   a magnifying glass
The output is deterministic; the generated files are committed.
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_button_art import line, polygon  # noqa: E402
from make_theme_art import write_png  # noqa: E402

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "resources", "activity")
SIZE = 22
SAMPLES = 6
C = SIZE / 2.0


def segment(x0, y0, x1, y1, width):
    return line(x0, y0, x1, y1, width, None).inside


def box(x0, y0, x1, y1):
    return lambda x, y: x0 <= x <= x1 and y0 <= y <= y1


def triangle(points):
    return polygon(points, None).inside


def ring(cx, cy, r0, r1):
    return lambda x, y: r0 * r0 <= (x - cx) ** 2 + (y - cy) ** 2 <= r1 * r1


def disc(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


CUTS = {
    "ActivityViewer_CancelButtonImage": [segment(6.5, 6, 15.5, 16, 2.2), segment(15.5, 6, 6.5, 16, 2.2)],
    "ActivityViewer_PauseButtonImage": [box(6.5, 4.5, 8.7, 17.5), box(13.3, 4.5, 15.5, 17.5)],
    "ActivityViewer_ResumeButtonImage": [triangle([(8, 4.5), (8, 17.5), (16.5, 11)])],
    "ActivityViewer_RevealButtonImage": [ring(12.5, 9.5, 3.2, 5.2), segment(8.6, 13.4, 5, 17, 2.2)],
}

# The lens of the magnifying glass stays solid inside its cut-out ring.
KEEP = {"ActivityViewer_RevealButtonImage": [disc(12.5, 9.5, 3.2)]}


def render(cuts, keeps):
    step = 1.0 / SAMPLES
    offsets = [(i + 0.5) * step for i in range(SAMPLES)]
    rows = []
    for py in range(SIZE):
        row = []
        for px in range(SIZE):
            covered = 0
            for oy in offsets:
                for ox in offsets:
                    x, y = px + ox, py + oy
                    if (x - C) ** 2 + (y - C) ** 2 > C * C:
                        continue
                    if any(cut(x, y) for cut in cuts) and not any(k(x, y) for k in keeps):
                        continue
                    covered += 1
            alpha = round(255 * covered / (SAMPLES * SAMPLES))
            row.append((0, 0, 0, alpha))
        rows.append(row)
    return rows


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    for name, cuts in CUTS.items():
        write_png(os.path.join(OUT, name + ".png"), SIZE, SIZE, render(cuts, KEEP.get(name, [])))
