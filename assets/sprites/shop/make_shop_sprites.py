#!/usr/bin/env python3
"""Draws the shop's sprites (this folder) as RGBA PNG files.

Standard library only. The item pictures are ray traced from the character
and accessory prefabs themselves (front view, the renderer's light), so a
tile always shows the item the character will wear. The interface pieces are
shaded like the other screens' sprites (make_screen_sprites.py, whose
helpers this script uses). Run it from any folder; it writes next to itself,
and the output is the same every time.
"""
import json
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(ASSETS, "sprites", "screens"))
from make_screen_sprites import col, in_poly, in_rrect, mix, render, round_button, seg_dist, write_png  # noqa: E402

# ---- a small ray tracer over the prefabs' primitives

TO_LIGHT = (0.25, 0.6, -0.75)
_n = math.sqrt(sum(c * c for c in TO_LIGHT))
TO_LIGHT = tuple(c / _n for c in TO_LIGHT)


def rot_matrix(deg):
    """Ry * Rx * Rz of Euler degrees, as rows."""
    x, y, z = (math.radians(d) for d in deg)
    cx, sx, cy, sy, cz, sz = math.cos(x), math.sin(x), math.cos(y), math.sin(y), math.cos(z), math.sin(z)
    rz = [[cz, -sz, 0], [sz, cz, 0], [0, 0, 1]]
    rx = [[1, 0, 0], [0, cx, -sx], [0, sx, cx]]
    ry = [[cy, 0, sy], [0, 1, 0], [-sy, 0, cy]]

    def mul(a, b):
        return [[sum(a[i][k] * b[k][j] for k in range(3)) for j in range(3)] for i in range(3)]

    return mul(ry, mul(rx, rz))


def mat_vec(m, v):
    return tuple(m[i][0] * v[0] + m[i][1] * v[1] + m[i][2] * v[2] for i in range(3))


def mat_t_vec(m, v):
    return tuple(m[0][i] * v[0] + m[1][i] * v[1] + m[2][i] * v[2] for i in range(3))


class Part:
    def __init__(self, shape, pos, rot, scale, color):
        self.shape, self.pos, self.rot, self.scale = shape, pos, rot, scale
        self.color = col(color)
        self.radius = 1.1 * max(scale) * (1.0 if shape in ("Sphere", "Cube") else 1.6)

    def hit(self, o, d):
        """Nearest (t, world normal) of the ray o + t d, or None."""
        # Bounding sphere first: most rays miss most parts.
        oc = tuple(o[i] - self.pos[i] for i in range(3))
        b = sum(oc[i] * d[i] for i in range(3))
        if sum(c * c for c in oc) - b * b > self.radius * self.radius:
            return None
        lo = tuple(v / s for v, s in zip(mat_t_vec(self.rot, oc), self.scale))
        ld = tuple(v / s for v, s in zip(mat_t_vec(self.rot, d), self.scale))
        r = local_hit(self.shape, lo, ld)
        if r is None:
            return None
        t, n = r
        n = mat_vec(self.rot, tuple(n[i] / self.scale[i] for i in range(3)))
        ln = math.sqrt(sum(c * c for c in n)) or 1.0
        return t, tuple(c / ln for c in n)


def sphere_hit(o, d, c, r):
    oc = tuple(o[i] - c[i] for i in range(3))
    a = sum(x * x for x in d)
    b = sum(oc[i] * d[i] for i in range(3))
    cc = sum(x * x for x in oc) - r * r
    disc = b * b - a * cc
    if disc < 0:
        return None
    t = (-b - math.sqrt(disc)) / a
    if t < 0:
        return None
    p = tuple(o[i] + t * d[i] - c[i] for i in range(3))
    return t, p


def local_hit(shape, o, d):
    if shape == "Sphere":
        r = sphere_hit(o, d, (0, 0, 0), 0.5)
        return r and (r[0], r[1])
    if shape == "Cube":
        t0, t1, axis = -1e9, 1e9, 0
        for i in range(3):
            if abs(d[i]) < 1e-12:
                if abs(o[i]) > 0.5:
                    return None
                continue
            a, b = (-0.5 - o[i]) / d[i], (0.5 - o[i]) / d[i]
            if a > b:
                a, b = b, a
            if a > t0:
                t0, axis = a, i
            t1 = min(t1, b)
        if t0 > t1 or t0 < 0:
            return None
        n = [0, 0, 0]
        n[axis] = -1 if d[axis] > 0 else 1
        return t0, tuple(n)
    if shape == "Cylinder":
        best = None
        a = d[0] * d[0] + d[2] * d[2]
        if a > 1e-12:
            b = o[0] * d[0] + o[2] * d[2]
            c = o[0] * o[0] + o[2] * o[2] - 0.25
            disc = b * b - a * c
            if disc >= 0:
                t = (-b - math.sqrt(disc)) / a
                y = o[1] + t * d[1]
                if t >= 0 and -1 <= y <= 1:
                    best = (t, (o[0] + t * d[0], 0, o[2] + t * d[2]))
        if abs(d[1]) > 1e-12:
            for cap in (1, -1):
                t = (cap - o[1]) / d[1]
                x, z = o[0] + t * d[0], o[2] + t * d[2]
                if t >= 0 and x * x + z * z <= 0.25 and (best is None or t < best[0]):
                    best = (t, (0, cap, 0))
        return best
    if shape == "Capsule":
        best = None
        a = d[0] * d[0] + d[2] * d[2]
        if a > 1e-12:
            b = o[0] * d[0] + o[2] * d[2]
            c = o[0] * o[0] + o[2] * o[2] - 0.25
            disc = b * b - a * c
            if disc >= 0:
                t = (-b - math.sqrt(disc)) / a
                y = o[1] + t * d[1]
                if t >= 0 and -0.5 <= y <= 0.5:
                    best = (t, (o[0] + t * d[0], 0, o[2] + t * d[2]))
        for cy in (0.5, -0.5):
            r = sphere_hit(o, d, (0, cy, 0), 0.5)
            if r and (best is None or r[0] < best[0]):
                best = r
        return best
    return None


def load(path):
    with open(os.path.join(ASSETS, path + ".json")) as f:
        return json.load(f)


def parts_of(obj, origin=(0, 0, 0), rot=None, scale=(1, 1, 1), out=None, active_only=True):
    """The primitives below a prefab object, in world space (origin = the object's parent)."""
    out = [] if out is None else out
    rot = rot or rot_matrix((0, 0, 0))
    if active_only and obj.get("active", True) is False:
        return out
    lp = obj.get("position", [0, 0, 0])
    lr = rot_matrix(obj.get("rotation", [0, 0, 0]))
    ls = obj.get("scale", [1, 1, 1])
    pos = tuple(origin[i] + v for i, v in enumerate(mat_vec(rot, tuple(lp[i] * scale[i] for i in range(3)))))
    wrot = [[sum(rot[i][k] * lr[k][j] for k in range(3)) for j in range(3)] for i in range(3)]
    wscale = tuple(scale[i] * ls[i] for i in range(3))
    shape, color = None, None
    for c in obj.get("components", []):
        if c["type"] == "MeshFilter":
            shape = c.get("primitive")
        if c["type"] in ("MeshRenderer", "SkinnedMeshRenderer"):
            shape = c.get("primitive", shape)
            color = c.get("color")
            if color is None and c.get("materials"):
                color = c["materials"][0].get("color")
    if shape and color:
        out.append(Part(shape, pos, wrot, wscale, color))
    for child in obj.get("children", []):
        parts_of(child, pos, wrot, wscale, out, active_only)
    return out


def character_bust(skin, earring, hair, hat):
    """Parts of the character's upper body wearing the given pieces (None: left off)."""
    character = load("prefabs/Character")
    body = character["children"][0]
    table = character["components"][0]
    skin_color = col(table["characterMaterial"][skin]["color"])
    node = {n["name"]: n for n in body["children"]}
    head = node["Head"]
    # The skin material goes to the body's skinned parts and the face's first two children.
    dressed = []
    for name in ("Torso", "Arm L", "Arm R"):
        dressed += parts_of(node[name])
    face = head["children"][0]
    head_origin = tuple(head["position"])
    for skin_child in face["children"][:2]:
        dressed += parts_of(skin_child, origin=head_origin)
    for p in dressed:
        p.color = skin_color
    parts = dressed
    for feature in face["children"][2:]:
        parts_of(feature, origin=head_origin, out=parts)
    for kind, index in (("Earring", earring), ("Hair", hair), ("Hat", hat)):
        if index is not None:
            parts_of(load(table[kind][index]["asset"]), origin=head_origin, out=parts)
    return parts, head_origin


def trace_icon(parts, center, size=128, span=0.85, pitch=12):
    """An orthographic picture of the parts, seen from slightly above, `span` world units across."""
    pr = rot_matrix((pitch, 0, 0))
    fwd = mat_vec(pr, (0, 0, 1))
    right = mat_vec(pr, (1, 0, 0))
    up = mat_vec(pr, (0, 1, 0))

    def shade(x, y):
        u = (x / size - 0.5) * span
        v = (0.5 - y / size) * span
        o = tuple(center[i] + right[i] * u + up[i] * v - fwd[i] * 5 for i in range(3))
        best = None
        for p in parts:
            h = p.hit(o, fwd)
            if h and (best is None or h[0] < best[0]):
                best = (h[0], h[1], p)
        if not best:
            return None
        _, n, p = best
        light = 0.45 + 0.73 * max(0.0, sum(n[i] * TO_LIGHT[i] for i in range(3)))
        r, g, b, a = p.color
        return (min(1, r * light), min(1, g * light), min(1, b * light), a)

    return size, size, shade


def item_icon(item_id):
    if item_id < 6:
        parts, head = character_bust(item_id, item_id, 0, None)
    elif item_id < 12:
        parts, head = character_bust(0, None, item_id - 6, None)
    else:
        parts, head = character_bust(0, None, None, item_id - 12)
    center = (head[0], head[1] + 0.07, head[2])
    return trace_icon(parts, center)


# ---- interface pieces


def tile(locked, w=200, h=204):
    r = 26

    def shade(x, y):
        if not in_rrect(x, y, 1, 1, w - 1, h - 1, r):
            return None
        if not in_rrect(x, y, 6, 6, w - 6, h - 10, r - 5):
            return col("#9aa6b8") if locked else col("#d8c8a8")
        c = mix(col("#e6ebf2"), col("#cfd7e3"), y / h) if locked else mix(col("#fffaf0"), col("#f6ead2"), y / h)
        if locked and lock_glyph(x - 30, y - 30):
            return col("#7d8aa0")
        return c

    return w, h, shade


def lock_glyph(x, y):
    shackle = 6 <= math.hypot(x, y + 4) <= 10 and y < -4
    legs = (6 <= abs(x) <= 10) and -4 <= y <= 2
    body = in_rrect(x, y, -14, 0, 14, 20, 4)
    return shackle or legs or body


def check(s=60):
    c = s / 2

    def shade(x, y):
        d = math.hypot(x - c, y - c)
        tick = seg_dist(x, y, 17, 31, 26, 40) <= 4.5 or seg_dist(x, y, 26, 40, 44, 20) <= 4.5
        if d <= 25:
            return col("#ffffff") if tick else col("#34b84a")
        if d <= 29:
            return col("#ffffff")
        return None

    return s, s, shade


def small_button(face, edge, w, h, icon=None):
    r = 16

    def shade(x, y):
        if not in_rrect(x, y, 1, 1, w - 1, h - 1, r):
            return None
        if not in_rrect(x, y, 1, 1, w - 1, h - 7, r):
            return col(edge)
        if icon and icon(x - w / 2, y - (h - 6) / 2):
            return col("#ffffff")
        c = col(face)
        if y < 12 and in_rrect(x, y, 10, 5, w - 10, 16, 6):
            return mix(c, col("#ffffff"), 0.22)
        return c

    return w, h, shade


def play_icon(x, y):
    return in_poly(x, y, [(-9, -12), (13, 0), (-9, 12)])


def tab(selected, w=210, h=88):
    r = 24

    def shade(x, y):
        if not in_rrect(x, y, 1, 1, w - 1, h - 1, r):
            return None
        if selected:
            if not in_rrect(x, y, 1, 1, w - 1, h - 8, r):
                return col("#d9791a")
            return mix(col("#ffc14d"), col("#ffa928"), y / h)
        if not in_rrect(x, y, 1, 1, w - 1, h - 8, r):
            return col("#2a6fc0")
        return mix(col("#5aa7f5"), col("#3d95f2"), y / h)

    return w, h, shade


def shirt(x, y):
    body = in_poly(x, y, [(-12, -20), (-4, -16), (4, -16), (12, -20), (28, -8), (20, 4), (14, 0),
                          (14, 26), (-14, 26), (-14, 0), (-20, 4), (-28, -8)])
    collar = math.hypot(x, y + 18) <= 6
    return body and not collar


def back_arrow(x, y):
    head = in_poly(x, y, [(-24, 0), (-4, -20), (-4, 20)])
    shaft = -6 <= x <= 22 and -7 <= y <= 7
    return head or shaft


SPRITES = {
    "tile_unlocked": lambda: tile(False),
    "tile_locked": lambda: tile(True),
    "check": check,
    "btn_buy": lambda: small_button("#5fd35f", "#2e9a3a", 124, 56),
    "btn_video": lambda: small_button("#ff9f1c", "#cc7410", 56, 56, play_icon),
    "tab": lambda: tab(False),
    "tab_selected": lambda: tab(True),
    "btn_shop": lambda: round_button("#a05cf0", "#7436c0", shirt),
    "btn_back": lambda: round_button("#3d95f2", "#2a6fc0", back_arrow),
}


def main():
    only = set(sys.argv[1:])
    jobs = list(SPRITES.items()) + [("item_%d" % i, (lambda i=i: item_icon(i))) for i in range(18)]
    for name, make in jobs:
        if only and name not in only:
            continue
        w, h, shade = make()
        write_png(os.path.join(HERE, name + ".png"), w, h, render(w, h, shade))
        print("wrote", name)


if __name__ == "__main__":
    main()
