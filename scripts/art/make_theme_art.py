#!/usr/bin/env python3
"""Draws the theme artwork into resources/themes/ (plain Python, no imaging library).

    python3 scripts/art/make_theme_art.py

Pictures made:
  i2020bgmetal.png                 brushed-metal texture for the metal theme and the buttons
  ScaleIcon.png                    magnifier glyph of the graph scale button
  SettingPermissions.gif           animated privacy-switch picture of the file-permission help
  SettingPermissions-Sonoma.gif    the same in the newer settings look
The output is deterministic, so re-running the script leaves the files unchanged.
"""
import os
import random
import struct
import zlib

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "resources", "themes")


def write_png(path, width, height, pixels):
    """pixels: list of rows, each a list of (r, g, b, a)."""
    raw = bytearray()
    for row in pixels:
        raw.append(0)
        for r, g, b, a in row:
            raw += bytes((r, g, b, a))

    def chunk(tag, data):
        c = struct.pack(">I", len(data)) + tag + data
        return c + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def lzw_encode(indices, min_code_size):
    clear = 1 << min_code_size
    end = clear + 1
    out = bytearray()
    bit_buffer = 0
    bit_count = 0

    def emit(code, size):
        nonlocal bit_buffer, bit_count
        bit_buffer |= code << bit_count
        bit_count += size
        while bit_count >= 8:
            out.append(bit_buffer & 0xFF)
            bit_buffer >>= 8
            bit_count -= 8

    def reset():
        return {bytes([i]): i for i in range(clear)}, end + 1, min_code_size + 1

    table, next_code, code_size = reset()
    emit(clear, code_size)
    prefix = b""
    for index in indices:
        candidate = prefix + bytes([index])
        if candidate in table:
            prefix = candidate
            continue
        emit(table[prefix], code_size)
        if next_code < 4096:
            table[candidate] = next_code
            if next_code == (1 << code_size) and code_size < 12:
                code_size += 1
            next_code += 1
        else:
            emit(clear, code_size)
            table, next_code, code_size = reset()
        prefix = bytes([index])
    if prefix:
        emit(table[prefix], code_size)
    emit(end, code_size)
    if bit_count:
        out.append(bit_buffer & 0xFF)
    return bytes(out)


def write_gif(path, width, height, palette, frames, delay_cs):
    """palette: 16 (r, g, b); frames: lists of palette indices, row by row."""
    data = bytearray(b"GIF89a")
    data += struct.pack("<HHBBB", width, height, 0xF3, 0, 0)
    for r, g, b in palette:
        data += bytes((r, g, b))
    data += b"\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00"
    for frame in frames:
        data += b"\x21\xF9\x04\x04" + struct.pack("<H", delay_cs) + b"\x00\x00"
        data += b"\x2C" + struct.pack("<HHHHB", 0, 0, width, height, 0)
        data.append(4)
        encoded = lzw_encode(frame, 4)
        for i in range(0, len(encoded), 255):
            block = encoded[i:i + 255]
            data.append(len(block))
            data += block
        data.append(0)
    data.append(0x3B)
    with open(path, "wb") as f:
        f.write(data)


def metal_texture():
    width, height = 400, 300
    rng = random.Random(2020)
    streaks = [rng.uniform(-9, 9) for _ in range(height)]
    rows = []
    for y in range(height):
        base = 206 + 14 * (1 - y / height) + streaks[y]
        row = []
        for x in range(width):
            v = base + rng.uniform(-3, 3) + 4 * ((x * 7 + y * 3) % 23 == 0)
            v = max(0, min(255, int(v)))
            row.append((v, v, min(255, v + 3), 255))
        rows.append(row)
    write_png(os.path.join(OUT, "i2020bgmetal.png"), width, height, rows)


def scale_icon():
    size = 36
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            dx, dy = x - 14.5, y - 14.5
            d = (dx * dx + dy * dy) ** 0.5
            lens_ring = 7.5 <= d <= 10.0
            # the handle runs from the ring towards the lower right corner
            along = (dx + dy) / 2 ** 0.5
            across = abs(dx - dy) / 2 ** 0.5
            handle = 9.5 <= along <= 20.0 and across <= 2.2
            if lens_ring or handle:
                row.append((40, 40, 40, 255))
            elif d < 7.5:
                row.append((255, 255, 255, 110))
            else:
                row.append((0, 0, 0, 0))
        rows.append(row)
    write_png(os.path.join(OUT, "ScaleIcon.png"), size, size, rows)


def permission_frames(accent, panel):
    """A settings row whose switch slides on, frame by frame."""
    width, height = 240, 125
    palette = [(255, 255, 255), panel, (200, 200, 200), (60, 60, 60), accent, (250, 250, 250),
               (120, 120, 120), (225, 225, 225)] + [(0, 0, 0)] * 8
    frames = []
    steps = 8
    for step in range(steps + 4):
        t = min(step, steps) / steps
        pixels = []
        for y in range(height):
            for x in range(width):
                c = 0
                if 10 <= y < 115 and 10 <= x < 230:
                    c = 1
                if 18 <= y < 30 and 22 <= x < 150:
                    c = 3  # the app's name in the list
                if 46 <= y < 50 and 22 <= x < 200:
                    c = 7
                if 64 <= y < 76 and 22 <= x < 120:
                    c = 6  # "Documents Folder"
                # the switch: a rounded track with a sliding knob
                sx, sy, sw, sh = 170, 60, 44, 20
                if sx <= x < sx + sw and sy <= y < sy + sh:
                    c = 4 if t >= 0.5 else 2
                    knob = sx + 10 + t * (sw - 20)
                    if (x - knob) ** 2 + (y - (sy + sh / 2)) ** 2 <= 64:
                        c = 5
                pixels.append(c)
        frames.append(pixels)
    return width, height, palette, frames


def permission_gifs():
    for name, accent, panel in (("SettingPermissions.gif", (52, 120, 246), (236, 236, 236)),
                                ("SettingPermissions-Sonoma.gif", (40, 160, 90), (244, 244, 248))):
        width, height, palette, frames = permission_frames(accent, panel)
        write_gif(os.path.join(OUT, name), width, height, palette, frames, 12)


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    metal_texture()
    scale_icon()
    permission_gifs()
