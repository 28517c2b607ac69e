#!/usr/bin/env python3
"""Draws the sprites of the game's screens (this folder) as RGBA PNG files.

Standard library only: every pixel is shaded here with 3x3 supersampling for
soft edges and written with zlib and struct. The sprites are drawn at about
the size they have on the 720 x 1280 reference screen, so that stretching
them does not smear their rounded corners. Run it from any folder; it
writes next to itself, and the output is the same every time.
"""
import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
SS = 3


def write_png(path, width, height, rows):
    raw = bytearray()
    for row in rows:
        raw.append(0)
        for px in row:
            raw += bytes(px)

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
    """shade(x, y) -> (r, g, b, a) floats or None; y grows downwards."""
    rows = []
    n = SS * SS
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
            alpha = acc[3] / n
            rgb = [acc[i] / acc[3] for i in range(3)] if acc[3] > 0 else [0, 0, 0]
            row.append(tuple(int(round(255 * max(0.0, min(1.0, v)))) for v in rgb + [alpha]))
        rows.append(row)
    return rows


def col(h, a=1.0):
    return (int(h[1:3], 16) / 255, int(h[3:5], 16) / 255, int(h[5:7], 16) / 255, a)


def mix(c1, c2, t):
    return tuple(c1[i] + (c2[i] - c1[i]) * t for i in range(4))


def in_rrect(x, y, x0, y0, x1, y1, r):
    cx = min(max(x, x0 + r), x1 - r)
    cy = min(max(y, y0 + r), y1 - r)
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def seg_dist(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - ax - t * dx, py - ay - t * dy)


def in_poly(x, y, pts):
    hit = False
    j = len(pts) - 1
    for i in range(len(pts)):
        xi, yi = pts[i]
        xj, yj = pts[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            hit = not hit
        j = i
    return hit


# ---- buttons with a raised bottom edge


def wide_button(top, bottom, w=360, h=112):
    r = 34

    def shade(x, y):
        if not in_rrect(x, y, 1, 1, w - 1, h - 1, r):
            return None
        if not in_rrect(x, y, 1, 1, w - 1, h - 11, r):
            return col(bottom)  # the raised edge
        t = y / (h - 11)
        c = mix(col(top), mix(col(top), col(bottom), 0.35), t)
        if y < 14 + 4 and in_rrect(x, y, 16, 8, w - 16, 30, 10):
            return mix(c, col("#ffffff"), 0.22)  # gloss
        return c

    return w, h, shade


def round_button(face, edge, icon):
    s = 112
    c = s / 2

    def shade(x, y):
        d_edge = math.hypot(x - c, y - c - 4)
        d_face = math.hypot(x - c, y - c)
        if d_face <= 50:
            if icon(x - c, y - c):
                return col("#ffffff")
            return col(face)
        if d_edge <= 52:
            return col(edge)
        return None

    return s, s, shade


def gear(x, y):
    d = math.hypot(x, y)
    a = math.atan2(y, x)
    teeth = 0.5 + 0.5 * math.cos(a * 8)
    outer = 24 + (7 if teeth > 0.5 else 0)
    return 10 <= d <= outer


def house(x, y):
    roof = in_poly(x, y, [(0, -30), (30, -2), (-30, -2)])
    body = -20 <= x <= 20 and -6 <= y <= 26
    door = -7 <= x <= 7 and 8 <= y <= 26
    return (roof or body) and not door


def retry(x, y):
    d = math.hypot(x, y)
    a = math.degrees(math.atan2(y, x))
    ring = 16 <= d <= 26 and not (-75 < a < -20)
    head = in_poly(x, y, [(4, -36), (30, -20), (4, -6)])
    return ring or head


def cross(x, y):
    return seg_dist(x, y, -18, -18, 18, 18) <= 7 or seg_dist(x, y, -18, 18, 18, -18) <= 7


def star_icon(x, y, outer=30, inner=13):
    pts = []
    for i in range(10):
        ang = -math.pi / 2 + i * math.pi / 5
        rad = outer if i % 2 == 0 else inner
        pts.append((rad * math.cos(ang), 2 + rad * math.sin(ang)))
    return in_poly(x, y, pts)


# ---- panels, pills, bars


def card(w=300, h=360):
    r = 34

    def shade(x, y):
        if not in_rrect(x, y, 1, 1, w - 1, h - 1, r):
            return None
        if not in_rrect(x, y, 7, 7, w - 7, h - 12, r - 6):
            return col("#d8c8a8")
        return col("#fffaf0")

    return w, h, shade


def pill(w=240, h=76):
    r = h / 2 - 1

    def shade(x, y):
        if in_rrect(x, y, 1, 1, w - 1, h - 1, r):
            return col("#1e2a3a", 0.62)
        return None

    return w, h, shade


def bar(fill, w=440, h=48):
    r = h / 2 - 1

    def shade(x, y):
        if not in_rrect(x, y, 1, 1, w - 1, h - 1, r):
            return None
        if fill:
            c = mix(col("#ffe066"), col("#ff9f1c"), y / h)
            if y < h * 0.35 and in_rrect(x, y, 12, 6, w - 12, h * 0.4, 8):
                c = mix(c, col("#ffffff"), 0.3)
            return c
        if not in_rrect(x, y, 5, 5, w - 5, h - 5, r - 4):
            return col("#7a5c3a")
        return col("#3b2f2a")

    return w, h, shade


def ribbon(w=540, h=120):
    body_top, body_bottom = 10, 92

    def shade(x, y):
        tail_l = in_poly(x, y, [(0, 38), (70, 38), (70, 118), (0, 118), (26, 78)])
        tail_r = in_poly(x, y, [(w, 38), (w - 70, 38), (w - 70, 118), (w, 118), (w - 26, 78)])
        fold_l = in_poly(x, y, [(50, 92), (70, 92), (70, 118)])
        fold_r = in_poly(x, y, [(w - 50, 92), (w - 70, 92), (w - 70, 118)])
        body = 50 <= x <= w - 50 and body_top <= y <= body_bottom
        if body:
            if y > body_bottom - 8:
                return col("#b8322a")
            return col("#e8453c")
        if fold_l or fold_r:
            return col("#7d1f1a")
        if tail_l or tail_r:
            return col("#c23a32")
        return None

    return w, h, shade


def hand(w=140, h=170):
    # A hand pointing up and to the left: index finger, fist, thumb; white with a dark outline.
    def parts(x, y, grow):
        finger = seg_dist(x, y, 52, 18, 62, 78) <= 13 + grow
        fist = in_rrect(x, y, 44 - grow, 64 - grow, 124 + grow, 150 + grow, 26 + grow)
        thumb = seg_dist(x, y, 40, 104, 56, 88) <= 13 + grow
        cuff = in_rrect(x, y, 60 - grow, 140 - grow, 126 + grow, 168 + grow, 8)
        return finger or fist or thumb, cuff

    def shade(x, y):
        inner, cuff_in = parts(x, y, 0)
        outer, cuff_out = parts(x, y, 4)
        if cuff_in:
            return col("#3d95f2")
        if inner:
            knuckle = any(seg_dist(x, y, kx, 88, kx, 104) <= 1.6 for kx in (84, 100, 114))
            return col("#c9cfd8") if knuckle else col("#ffffff")
        if outer or cuff_out:
            return col("#1e2a3a")
        return None

    return w, h, shade


SPRITES = {
    "btn_green": lambda: wide_button("#5fd35f", "#2e9a3a"),
    "btn_orange": lambda: wide_button("#ffb340", "#d9791a"),
    "btn_settings": lambda: round_button("#3d95f2", "#2a6fc0", gear),
    "btn_home": lambda: round_button("#3d95f2", "#2a6fc0", house),
    "btn_retry": lambda: round_button("#ff9f1c", "#cc7410", retry),
    "btn_close": lambda: round_button("#e8453c", "#b0302a", cross),
    "btn_rate": lambda: round_button("#ffc928", "#d69b00", lambda x, y: star_icon(x, y)),
    "card": card,
    "pill": pill,
    "bar_back": lambda: bar(False),
    "bar_fill": lambda: bar(True),
    "ribbon": ribbon,
    "hand": hand,
}


def main():
    for name, make in SPRITES.items():
        w, h, shade = make()
        write_png(os.path.join(HERE, name + ".png"), w, h, render(w, h, shade))


if __name__ == "__main__":
    main()
