#!/usr/bin/env python3
"""Draws the interface sprites of this folder as small RGBA PNG files.

Standard library only: pixels are computed here (with soft, anti-aliased
edges from 4x4 supersampling) and written with zlib and struct. Run it from
any folder; it writes next to itself. The output is deterministic.
"""
import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
SS = 4  # samples per pixel side


def write_png(path, width, height, pixels):
    """pixels: list of rows, each a list of (r, g, b, a) tuples, top row first."""
    raw = bytearray()
    for row in pixels:
        raw.append(0)  # filter: none
        for r, g, b, a in row:
            raw += bytes((r, g, b, a))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def render(width, height, shade):
    """shade(x, y) -> (r, g, b, a) floats 0..1 or None, at a sample point in pixels (y down)."""
    rows = []
    for py in range(height):
        row = []
        for px in range(width):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SS):
                for sx in range(SS):
                    c = shade(px + (sx + 0.5) / SS, py + (sy + 0.5) / SS)
                    if c is None:
                        continue
                    r, g, b, a = c
                    acc[0] += r * a
                    acc[1] += g * a
                    acc[2] += b * a
                    acc[3] += a
            n = SS * SS
            alpha = acc[3] / n
            if alpha > 0:
                rgb = [acc[i] / acc[3] for i in range(3)]
            else:
                rgb = [0, 0, 0]
            row.append(tuple(int(round(255 * max(0.0, min(1.0, v)))) for v in rgb + [alpha]))
        rows.append(row)
    return rows


def rounded_rect(x, y, x0, y0, x1, y1, radius):
    cx = min(max(x, x0 + radius), x1 - radius)
    cy = min(max(y, y0 + radius), y1 - radius)
    return (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2


def hex_color(h, a=1.0):
    return (int(h[1:3], 16) / 255, int(h[3:5], 16) / 255, int(h[5:7], 16) / 255, a)


def toggle(on):
    w, h = 64, 32
    track = hex_color("#4cd964" if on else "#b8b8b8")
    knob_x = 48 if on else 16

    def shade(x, y):
        if (x - knob_x) ** 2 + (y - 16) ** 2 <= 13 ** 2:
            return hex_color("#ffffff")
        if rounded_rect(x, y, 1, 1, 63, 31, 15):
            return track
        return None

    return w, h, render(w, h, shade)


def coin():
    s = 32

    def shade(x, y):
        d = math.hypot(x - 16, y - 16)
        if d <= 11 and abs(x - 16) <= 2.2 and abs(y - 16) <= 6.5:
            return hex_color("#f0b400")
        if d <= 11:
            return hex_color("#ffd84a")
        if d <= 15:
            return hex_color("#e6a800")
        return None

    return s, s, render(s, s, shade)


def button():
    w, h = 96, 40

    def shade(x, y):
        if not rounded_rect(x, y, 0.5, 0.5, 95.5, 39.5, 12):
            return None
        if y > 33 and rounded_rect(x, y, 0.5, 0.5, 95.5, 39.5, 12):
            return hex_color("#2a7bd6")
        return hex_color("#3d95f2")

    return w, h, render(w, h, shade)


def panel():
    w, h = 64, 64

    def shade(x, y):
        if not rounded_rect(x, y, 0.5, 0.5, 63.5, 63.5, 14):
            return None
        if not rounded_rect(x, y, 3, 3, 61, 61, 11.5):
            return hex_color("#d6c7a8")
        return hex_color("#fff8e8")

    return w, h, render(w, h, shade)


def gift():
    s = 48

    def shade(x, y):
        in_lid = 12 <= y <= 20 and 5 <= x <= 43
        in_box = 20 < y <= 44 and 8 <= x <= 40
        ribbon = abs(x - 24) <= 3.5
        bow = (math.hypot(x - 18, y - 8) <= 5.5 or math.hypot(x - 30, y - 8) <= 5.5) and y <= 12.5
        if bow:
            return hex_color("#ffcc33")
        if in_lid or in_box:
            if ribbon:
                return hex_color("#ffcc33")
            return hex_color("#e8453c" if in_lid else "#d23a32")
        return None

    return s, s, render(s, s, shade)


def star():
    s = 48
    cx, cy = 24, 25.5
    outer, inner = 22, 9.5
    points = []
    for i in range(10):
        ang = -math.pi / 2 + i * math.pi / 5
        rad = outer if i % 2 == 0 else inner
        points.append((cx + rad * math.cos(ang), cy + rad * math.sin(ang)))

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

    def shade(x, y):
        return hex_color("#ffc928") if inside(x, y) else None

    return s, s, render(s, s, shade)


SPRITES = {
    "toggle_on": lambda: toggle(True),
    "toggle_off": lambda: toggle(False),
    "coin": coin,
    "button": button,
    "panel": panel,
    "gift": gift,
    "star": star,
}


def main():
    for name, make in SPRITES.items():
        w, h, pixels = make()
        write_png(os.path.join(HERE, name + ".png"), w, h, pixels)


if __name__ == "__main__":
    main()
