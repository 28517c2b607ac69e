#!/usr/bin/env python3
"""Writes the shipped levels (Level N.json) and their solution strokes
(../solutions/Level N.json).

Every level is described once below, in world units of the Game scene: the
character stands at (0, -3) with its feet on y = -3, about 0.8 wide and 1.6
tall. The camera at (0, 1, -11) with a 70 degree view shows x in about
[-4.3, 4.3] and y in about [-6.7, 8.7] on the 720x1280 design screen; the menu
covers the top strip, so level content stays below y = 6.5.

A solution is a polyline in world units; it is resampled every ~0.3 units
and given a small, repeatable wobble of about a pixel of the design screen
so it reads like a hand-drawn stroke, and written as a stroke file of
version 2: points on the drawing plane in world units. Samples must not
cross solid scenery (the stroke input refuses a segment that passes through
it).

Run from this folder: python3 make_levels.py
"""
import json
import math
import os
import random
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
SOLUTIONS = os.path.join(HERE, "..", "solutions")

PX_PER_UNIT = 83.1

# The Game scene's "BlockMap" layer (deadly volumes), by number: a level file
# can be read before the scene has named its layers.
BLOCK_MAP_LAYER = 9


def to_design(x, y):
    return [round(360 + x * PX_PER_UNIT, 1), round(640 - (y - 1) * PX_PER_UNIT, 1)]


def design_to_world(px, py):
    """Where a design pixel's ray meets the drawing plane z = 0: the camera
    at (0, 1, -11) with its 70 degree view, framed for 720x1280."""
    half_height = math.tan(math.radians(35)) * 11
    x = (2 * px / 720 - 1) * half_height * 720 / 1280
    y = 1 + (1 - 2 * py / 1280) * half_height
    return [round(x, 4), round(y, 4)]


# ---------------------------------------------------------------- palettes
# Each level dresses its ground with the attempt's colour theme and adds its
# own props in one of these palettes.
PALETTES = {
    "meadow": {"prop": "#9c8b73", "soil": "#6d4c2f", "deco1": "#7cb342", "deco2": "#558b2f", "sky": "#fff59d"},
    "desert": {"prop": "#c9a35b", "soil": "#a07838", "deco1": "#7a9a3a", "deco2": "#e0b870", "sky": "#ffcc80"},
    "night": {"prop": "#5c6b8a", "soil": "#2e3750", "deco1": "#3b4a6b", "deco2": "#26324d", "sky": "#eceff1"},
    "candy": {"prop": "#e58fb5", "soil": "#b5627f", "deco1": "#f8bbd0", "deco2": "#ce93d8", "sky": "#fff9c4"},
}


class Level:
    def __init__(self, number, survive, palette, title):
        self.number = number
        self.survive = survive
        self.palette = PALETTES[palette]
        self.palette_name = palette
        self.title = title
        self.root = "Level %d" % number
        self.scenery = []
        self.obstacles = []
        self.stroke = []
        self.comment = ""
        self.hazards = []
        self._names = set()

    # ---- scenery
    def _unique(self, name):
        assert name not in self._names, name
        self._names.add(name)
        return name

    def block(self, name, x, y, w, h, color=None, themed=False, rot=None, depth=2.0):
        """A solid box centred at (x, y), w wide and h tall."""
        name = self._unique(name)
        o = {"name": name, "position": [x, y, 0], "scale": [w, h, depth],
             "components": [{"type": "BoxCollider"}, {"type": "MeshFilter", "primitive": "Cube"},
                            {"type": "MeshRenderer", "color": color or self.palette["prop"]}]}
        if rot is not None:
            o["rotation"] = [0, 0, rot]
        if themed:
            o["components"].append({"type": "SetupMaterials", "meshRenderer": {"ref": "%s/%s" % (self.root, name)}})
        self.scenery.append(o)
        return o

    def ground(self, x0, x1, top=-3.0, name="Ground", soil=True):
        """Themed ground from x0 to x1 with its top at `top`, with soil under it
        down to the bottom of the view."""
        self.block(name, (x0 + x1) / 2, top - 0.5, x1 - x0, 1.0, themed=True)
        if soil:
            bottom = -7.0
            h = (top - 1.0) - bottom
            if h > 0.05:
                self.deco(name + " Soil", (x0 + x1) / 2, (top - 1.0 + bottom) / 2, x1 - x0 - 0.1, h,
                          self.palette["soil"], z=0.05)

    def deco(self, name, x, y, w, h, color, z=3.0, primitive="Cube", rot=None):
        """A prop without a collider, usually behind the play plane."""
        name = self._unique(name)
        o = {"name": name, "position": [x, y, z], "scale": [w, h, 1.0 if primitive == "Cube" else w],
             "components": [{"type": "MeshFilter", "primitive": primitive},
                            {"type": "MeshRenderer", "color": color}]}
        if primitive != "Cube":
            o["scale"] = [w, h, min(w, h)]
        if rot is not None:
            o["rotation"] = [0, 0, rot]
        self.scenery.append(o)

    def far(self, name, x, y, w, h, color, z=8.0, primitive="Sphere", rot=None):
        """A background prop placed by where it shows on the play plane: it
        stands `z` units behind the plane, so its true place and size are
        scaled up from the camera's point of view."""
        k = (11.0 + z) / 11.0
        self.deco(name, x * k, 1 + (y - 1) * k, w * k, h * k, color, z=z, primitive=primitive, rot=rot)

    def backdrop(self, kind=None):
        """Background props in the level's palette: hills, a sun or moon, trees."""
        p = self.palette
        kind = kind or self.palette_name
        self.far("Sky Light", 2.9, 5.3, 0.9, 0.9, p["sky"], z=12)
        if kind == "meadow":
            self.far("Hill A", -2.8, -3.3, 4.5, 2.2, p["deco1"])
            self.far("Hill B", 2.6, -3.4, 5.0, 2.0, p["deco2"], z=10)
        elif kind == "desert":
            self.far("Dune A", -2.0, -3.4, 6.0, 1.6, p["deco2"])
            self.far("Cactus", 3.5, -2.3, 0.3, 1.6, p["deco1"], z=4, primitive="Capsule")
            self.far("Cactus Arm", 3.75, -2.1, 0.2, 0.6, p["deco1"], z=4, primitive="Capsule")
        elif kind == "night":
            self.far("Peak A", -2.6, -3.0, 2.4, 2.4, p["deco1"], z=10, primitive="Cube", rot=45)
            self.far("Peak B", 2.4, -3.2, 3.0, 3.0, p["deco2"], z=12, primitive="Cube", rot=45)
            for i, (sx, sy) in enumerate([(-3.2, 5.6), (-1.2, 6.4), (1.4, 5.2), (3.6, 4.6), (-2.4, 3.9)]):
                self.far("Star %d" % i, sx, sy, 0.1, 0.1, "#fffde7", z=12)
        elif kind == "candy":
            self.far("Lolly Stick", -3.4, -2.2, 0.1, 1.8, "#fafafa", z=4, primitive="Cube")
            self.far("Lolly", -3.4, -1.1, 0.8, 0.8, p["deco2"], z=4)
            self.far("Gum Hill", 2.4, -3.3, 4.5, 2.0, p["deco1"], z=10)

    def ledges(self, gap=1.5, top=-3.7, thin=False):
        """Ground on both sides of a pit under the character, from the view's
        edges to x = -gap and x = gap, with its top at `top`; `thin` ledges
        are slabs with the pit open below them."""
        if thin:
            self.block("Ledge L", (-4.2 - gap) / 2, top - 0.15, 4.2 - gap, 0.3, themed=True)
            self.block("Ledge R", (4.2 + gap) / 2, top - 0.15, 4.2 - gap, 0.3, themed=True)
        else:
            self.ground(-4.2, -gap, top=top, name="Ledge L")
            self.ground(gap, 4.2, top=top, name="Ledge R")

    def spikes(self, name, x0, x1, top):
        """A row of spikes with its tips at `top`: a deadly trigger volume (it
        also refuses the stroke) under a few drawn teeth."""
        name = self._unique(name)
        w = x1 - x0
        self.scenery.append({"name": name, "layer": BLOCK_MAP_LAYER, "position": [(x0 + x1) / 2, top - 0.25, 0],
                             "scale": [w, 0.5, 1.0],
                             "components": [{"type": "BoxCollider", "isTrigger": True}]})
        self.deco(name + " Base", (x0 + x1) / 2, top - 0.42, w, 0.16, "#616161", z=0)
        self.hazards.append("spikes")
        teeth = max(2, min(8, int(round(w / 0.5))))
        for i in range(teeth):
            x = x0 + w * (i + 0.5) / teeth
            self.deco("%s Tooth %d" % (name, i), x, top - 0.22, 0.3, 0.3, "#b0bec5", z=0, rot=45)

    def chimney(self):
        """A roof over the character with a hole 2 units wide above its head,
        closed on the right by a wall."""
        self.block("Roof L", -2.6, -0.55, 3.2, 0.3, themed=True)
        self.block("Roof R", 2.6, -0.55, 3.2, 0.3, themed=True)
        self.block("Wall R", 3.95, -1.8, 0.5, 2.2, themed=True)

    def overhang(self):
        """A low rock shelf from the right edge to over the character's head:
        no room there for a dome."""
        self.block("Overhang", 2.3, -0.65, 3.8, 0.5, themed=True)
        self.block("Overhang Pillar", 3.9, -1.85, 0.6, 2.1, themed=True)

    # ---- hazards
    def prefab(self, path, x, y, name=None, rot=None, override=None, label=None):
        o = {"prefab": "prefabs/" + path, "position": [x, y, 0]}
        if name:
            o["name"] = name
        if rot is not None:
            o["rotation"] = rot
        if override:
            o["override"] = override
        self.obstacles.append(o)
        self.hazards.append(label or path)
        return o

    # ---- solution
    def draw(self, points, comment, step=0.3, wobble=1.2, nudge=(0, 0), take=0):
        """`nudge` moves the drawn stroke by whole design pixels: where a
        solution sits on the edge of what wins, a pixel or two centres it.
        `take` picks another wobble of the same stroke, as a second try of
        the same hand would be."""
        self.stroke = resample(points, step)
        self.comment = comment
        self.wobble = wobble
        self.nudge = nudge
        self.take = take

    # ---- output
    def level_json(self):
        return {
            "name": self.root,
            "components": [{"type": "Level", "Obstacles": {"ref": self.root + "/Obstacles"},
                            "timeSurviveToWin": self.survive}],
            "children": self.scenery + [{"name": "Obstacles", "children": self.obstacles}],
        }

    def solution_json(self):
        # Keyed by the title, so that renumbering the levels keeps every
        # solution's wobble as it was.
        rng = random.Random(zlib.crc32(self.title.encode()) + 7919 * self.take)
        pts = []
        for x, y in self.stroke:
            px, py = to_design(x, y)
            wobbled_x = round(px + self.nudge[0] + rng.uniform(-self.wobble, self.wobble), 1)
            wobbled_y = round(py + self.nudge[1] + rng.uniform(-self.wobble, self.wobble), 1)
            pts.append(design_to_world(wobbled_x, wobbled_y))
        return {"version": 2, "comment": self.comment, "interval": 0.04, "start": 0.5, "hold": 0.05, "points": pts}


def resample(points, step):
    out = [points[0]]
    for (x0, y0), (x1, y1) in zip(points, points[1:]):
        d = math.hypot(x1 - x0, y1 - y0)
        n = max(1, int(round(d / step)))
        for i in range(1, n + 1):
            t = i / n
            out.append((x0 + (x1 - x0) * t, y0 + (y1 - y0) * t))
    return out


def arc(cx, cy, r, a0, a1, n=None):
    """Points on a circle arc from angle a0 to a1 (degrees, counter-clockwise)."""
    n = n or max(4, int(abs(a1 - a0) / 12))
    return [(cx + r * math.cos(math.radians(a0 + (a1 - a0) * i / n)),
             cy + r * math.sin(math.radians(a0 + (a1 - a0) * i / n))) for i in range(n + 1)]


LEVELS = []


def level(number, survive, palette, title):
    lv = Level(number, survive, palette, title)
    LEVELS.append(lv)
    return lv


# ================================================================ levels
def dome(cx, r, feet=0.5, base=-2.72, n=None):
    """An arch over x = cx standing on the ground, with short flat feet."""
    pts = [(cx - r - feet, base)] + arc(cx, base, r, 180, 0, n or max(10, int(r * 8))) + [(cx + r + feet, base)]
    return pts


def closed_box(half=1.3, floor=-3.5, top=-0.95, mirror=False, peak=0.0):
    """A closed box drawn round the character from the top of one side, down,
    across under its feet, up the other side and back over its head. A
    `peak` raises the middle of the lid into a steep roof."""
    pts = [(-half, top), (-half, -2.2), (-half, floor), (0.0, floor), (half, floor), (half, -2.2), (half, top),
           (0.0, top + 0.1 + peak), (-half + 0.15, top + 0.03)]
    return [(-x, y) for x, y in pts] if mirror else pts


def post_hook():
    """Hung on a post at x = -0.7 (1.8 tall): down its far side, over the
    character's head and down its right side."""
    return [(-1.15, -2.85), (-1.15, -1.9), (-1.1, -1.0), (-0.6, -0.95), (0.3, -0.95), (0.95, -1.05),
            (1.0, -1.9), (1.0, -2.75)]


def chimney_hook():
    """For the chimney: a lid resting on the right roof, across the hole, then
    straight down its left edge in front of the character."""
    return [(1.6, -0.2), (0.0, -0.2), (-0.7, -0.2), (-0.7, -1.2), (-0.7, -2.2), (-0.7, -2.85)]


def low_arch():
    """For the overhang: a low arch from the ground right of the character,
    under the shelf and over its head, down to the ground on its left."""
    return [(1.2, -2.85), (1.05, -1.9), (0.85, -1.25), (0.0, -1.15), (-1.0, -1.35), (-1.3, -2.2), (-1.35, -2.85)]


def designs():
    # 1: a rock drops on the character; a roof across two posts holds it.
    lv = level(1, 3.5, "meadow", "Roof over the head")
    lv.ground(-4.2, 4.2)
    lv.block("Post L", -1.6, -1.7, 0.5, 2.6)
    lv.block("Post R", 1.6, -1.7, 0.5, 2.6)
    lv.backdrop()
    lv.prefab("Rock", 0.0, 4.5, label="falling rock")
    lv.draw([(-2.1, 0.0), (2.1, 0.05)], "A roof across the two posts holds the rock off.")

    # 2: a bee homes in; a dome over the character keeps it at bay.
    lv = level(2, 5, "meadow", "Bee dome")
    lv.ground(-4.2, 4.2)
    lv.backdrop()
    lv.prefab("Bee", -2.6, 4.0, label="bee")
    lv.draw(dome(0, 2.0, feet=0.4), "A dome from ground to ground keeps the bee too far away.")

    # 3: a knife man runs in from the left; a stroke hung on the post blocks his view.
    lv = level(3, 5, "desert", "Knife man")
    lv.ground(-4.2, 4.2)
    lv.block("Post", -0.7, -2.1, 0.3, 1.8)
    lv.backdrop()
    lv.prefab("KnifeMan", -3.4, -2.2, label="knife man")
    lv.draw([(-1.15, -2.85), (-1.15, -1.9), (-1.1, -1.0), (-0.75, -0.95), (-0.5, -1.0)],
            "A stroke hung on the post: the knife man sees the stroke, not the character.")

    # 4: a lion leaps down from the cliff; a roof from the cliff to the post
    # keeps it high above the character.
    lv = level(4, 5, "desert", "Lion on the cliff")
    lv.ground(-4.2, 4.2)
    lv.block("Cliff", -2.9, -2.05, 2.6, 1.9, themed=True)
    lv.block("Post", 1.7, -2.05, 0.3, 1.9)
    lv.block("Ear", 2.0, -0.9, 0.2, 0.4)
    lv.backdrop()
    lv.prefab("Lion", -3.3, -1.1, label="lion")
    lv.draw([(-2.3, -0.94), (1.72, -0.94)], "A roof from the cliff to the post: the lion stays up there.")

    # 5: a shooter fires once; any wall in the bullet's path saves the day.
    lv = level(5, 3, "night", "Shooter")
    lv.ground(-4.2, 4.2)
    lv.backdrop()
    lv.prefab("Shooter", -3.4, -3.0, label="shooter")
    lv.draw([(-2.2, -2.85), (-1.8, -0.5), (-1.4, -2.85)], "A tent in front of the gun catches the bullet.")

    # 6: a bomb drops; a roof holds it off.
    lv = level(6, 4, "candy", "Bomb")
    lv.ground(-4.2, 4.2)
    lv.block("Post L", -1.5, -1.8, 0.4, 2.4)
    lv.block("Post R", 1.5, -1.8, 0.4, 2.4)
    lv.backdrop()
    lv.prefab("Bomb", 0.3, 4.0, label="bomb")
    lv.draw([(-2.0, -0.3), (0.0, 0.1), (2.0, -0.3)], "A peaked roof on the posts: the bomb rolls off.")

    # 7: a cannon fires low along the ground; a bent shield takes the ball.
    lv = level(7, 4, "night", "Cannon")
    lv.ground(-4.2, 4.2)
    lv.block("Crate", 3.2, -2.6, 0.8, 0.8, color="#8d6e63")
    lv.backdrop()
    lv.prefab("Canon", -3.5, -3.0, rot=[0, 180, 0], label="cannon")
    lv.draw([(-2.3, -2.85), (-1.9, -1.2), (-1.2, -0.6), (-0.4, -0.5)], "A bent shield leaning over the character.")

    # 8: a rain cloud drifts over; an umbrella dome keeps every drop off.
    lv = level(8, 5, "meadow", "Rain cloud")
    lv.ground(-4.2, 4.2)
    lv.backdrop()
    lv.prefab("Cloud", -1.5, 4.8, label="cloud")
    lv.draw(dome(0, 2.1, feet=0.6), "An umbrella dome from ground to ground.", take=1)

    # 9: a leaking pond hangs overhead; a sloping roof sheds the water.
    lv = level(9, 5, "candy", "Leaking pond")
    lv.ground(-4.2, 4.2)
    lv.block("Post L", -1.3, -2.0, 0.3, 2.0)
    lv.block("Post R", 1.3, -2.35, 0.3, 1.3)
    lv.backdrop()
    lv.prefab("Pond", 0.0, 4.0, label="pond")
    lv.draw([(-1.7, -0.7), (-0.3, 0.9), (1.8, -1.45)], "A steep roof on the posts sheds the water.")

    # 10: the character stands on a plank that vanishes; a bridge under it
    # from ledge to ledge catches the fall.
    lv = level(10, 4, "meadow", "Vanishing plank")
    lv.ground(-4.2, -1.5, top=-3.7, name="Ledge L")
    lv.ground(1.5, 4.2, top=-3.7, name="Ledge R")
    lv.backdrop()
    lv.prefab("VanishingSupport", 0.0, -3.15, label="vanishing support")
    lv.draw([(-2.3, -3.5), (2.3, -3.5)], "A bridge under the plank, from ledge to ledge.")

    # ---------------------------------------------------------- by measured difficulty
    # From here on every level sets two to five hazards, and the levels are
    # numbered by what `drawguard rate` measures: the share of plausible
    # strokes that win falls from one level to the next (docs/difficulty.md).

    # 11: a bee and a falling rock; a wide dome stops both.
    lv = level(11, 6, "meadow", "Bee and boulder")
    lv.ground(-4.2, 4.2)
    lv.backdrop()
    lv.prefab("Bee", -2.6, 4.0, label="bee")
    lv.prefab("Rock", 0.4, 4.5, label="falling rock")
    lv.draw(dome(0, 2.0, feet=0.4), "A wide dome: the bee stays out of reach, the rock rolls off.")

    # 12: a leaking pond with a breeze under it blowing the drops across.
    lv = level(12, 6, "night", "Windy leak")
    lv.ground(-4.2, 4.2)
    lv.backdrop()
    lv.prefab("Pond", -1.9, 4.2, label="pond")
    lv.prefab("Wind", -1.9, 1.4, override={"Wind": {"dirForce": 3, "force": 8}}, label="wind")
    lv.draw(dome(0, 1.8), "A dome over the character.", take=1)

    # 13: a bomb and a rock over the character; a peaked roof sheds both.
    lv = level(13, 6, "candy", "Bomb and rock")
    lv.ground(-4.2, 4.2)
    lv.block("Post L", -1.5, -1.8, 0.4, 2.4)
    lv.block("Post R", 1.5, -1.8, 0.4, 2.4)
    lv.backdrop()
    lv.prefab("Bomb", 0.3, 4.0, label="bomb")
    lv.prefab("Rock", -0.5, 5.5, label="falling rock")
    lv.draw([(-2.0, -0.3), (0.0, 0.1), (2.0, -0.3)], "A peaked roof on the posts.")

    # 14: a rock tips the hinged bar and rolls off onto the character; a
    # dome keeps it off.
    lv = level(14, 5, "night", "Hinged bar")
    lv.ground(-4.2, 4.2)
    lv.backdrop()
    lv.prefab("HingedBar", -1.3, 0.5, label="hinged bar")
    lv.prefab("Rock", -0.3, 2.5, label="falling rock")
    lv.draw(dome(0, 1.8), "A dome over the character.")

    # 15: wind throws a falling rock sideways at the character, another
    # drops on its head and a bee homes in; thorns on both sides leave room
    # for one dome.
    lv = level(15, 6, "desert", "Wind")
    lv.ground(-4.2, 4.2)
    lv.spikes("Thorns L", -4.2, -2.45, -2.75)
    lv.spikes("Thorns R", 2.45, 4.2, -2.75)
    lv.backdrop()
    lv.prefab("Rock", -2.2, 4.0, label="falling rock")
    lv.prefab("Wind", -2.2, 0.5, override={"Wind": {"dirForce": 3, "force": 750}}, label="wind")
    lv.prefab("Bee", 2.7, 4.2, label="bee")
    lv.prefab("Rock", 0.1, 6.0, name="Rock 2", label="falling rock")
    lv.draw(dome(0, 1.8), "A dome between the thorns: the wind's rock, the bee and the rock from above.")

    # 16: the lion on the cliff, a knife man behind the post and a rock.
    lv = level(16, 6, "meadow", "Lion, knife and rock")
    lv.ground(-4.2, 4.2)
    lv.block("Cliff", -2.9, -2.05, 2.6, 1.9, themed=True)
    lv.block("Post", 1.7, -2.05, 0.3, 1.9)
    lv.block("Ear", 2.0, -0.9, 0.2, 0.4)
    lv.backdrop()
    lv.prefab("Lion", -3.3, -1.1, label="lion")
    lv.prefab("KnifeMan", 3.4, -2.2, rot=[0, 180, 0], label="knife man")
    lv.prefab("Rock", 0.6, 4.5, label="falling rock")
    lv.draw([(-2.3, -0.94), (1.72, -0.94)], "A roof from the cliff to the post.")

    # 17: a gale from both sides: two rocks blown in, a bee riding the wind.
    lv = level(17, 6, "desert", "Gale")
    lv.ground(-4.2, 4.2)
    lv.backdrop()
    lv.prefab("Rock", -2.4, 4.0, label="falling rock")
    lv.prefab("Wind", -2.4, 0.5, override={"Wind": {"dirForce": 3, "force": 750}}, label="wind")
    lv.prefab("Rock", 2.4, 4.6, name="Rock 2", label="falling rock")
    lv.prefab("Wind", 2.4, 1.1, name="Wind 2", override={"Wind": {"dirForce": 2, "force": 600}}, label="wind")
    lv.prefab("Bee", 0.4, 5.2, label="bee")
    lv.draw(dome(0, 2.0, feet=0.6), "A wide dome takes both blows.")

    # 18: the lion on the cliff in a gale that throws a rock.
    lv = level(18, 6, "desert", "Lion in the gale")
    lv.ground(-4.2, 4.2)
    lv.block("Cliff", -2.9, -2.05, 2.6, 1.9, themed=True)
    lv.block("Post", 1.7, -2.05, 0.3, 1.9)
    lv.block("Ear", 2.0, -0.9, 0.2, 0.4)
    lv.backdrop()
    lv.prefab("Lion", -3.3, -1.1, label="lion")
    lv.prefab("Rock", 2.6, 4.5, label="falling rock")
    lv.prefab("Wind", 2.6, 1.5, override={"Wind": {"dirForce": 2, "force": 750}}, label="wind")
    lv.draw([(-2.3, -0.94), (1.72, -0.94)], "A roof from the cliff to the post.")

    # 19: two bees and a rock, with thorns on both sides that leave room
    # for just one dome.
    lv = level(19, 6, "meadow", "Swarm")
    lv.ground(-4.2, 4.2)
    lv.spikes("Thorns L", -4.2, -2.8, -2.75)
    lv.spikes("Thorns R", 2.8, 4.2, -2.75)
    lv.backdrop()
    lv.prefab("Bee", -2.6, 4.0, label="bee")
    lv.prefab("Bee", 2.7, 3.6, name="Bee 2", label="bee")
    lv.prefab("Rock", 0.3, 4.6, label="falling rock")
    lv.draw(dome(0, 2.0, feet=0.4), "A wide dome: neither bee gets close, the rock rolls off.")

    # 20: the lion on the cliff and a rock from the sky; the roof takes both.
    lv = level(20, 6, "desert", "Lion and rock")
    lv.ground(-4.2, 4.2)
    lv.block("Cliff", -2.9, -2.05, 2.6, 1.9, themed=True)
    lv.block("Post", 1.7, -2.05, 0.3, 1.9)
    lv.block("Ear", 2.0, -0.9, 0.2, 0.4)
    lv.backdrop()
    lv.prefab("Lion", -3.3, -1.1, label="lion")
    lv.prefab("Rock", 0.6, 4.5, label="falling rock")
    lv.draw([(-2.3, -0.94), (1.72, -0.94)], "A roof from the cliff to the post.")

    # 21: the lion on the right cliff, a knife man behind the left post and a
    # rock from the sky.
    lv = level(21, 6, "meadow", "Pride")
    lv.ground(-4.2, 4.2)
    lv.block("Cliff", 2.9, -2.05, 2.6, 1.9, themed=True)
    lv.block("Post", -1.7, -2.05, 0.3, 1.9)
    lv.block("Ear", -2.0, -0.9, 0.2, 0.4)
    lv.backdrop()
    lv.prefab("Lion", 3.3, -1.1, rot=[0, 180, 0], label="lion")
    lv.prefab("KnifeMan", -3.4, -2.2, label="knife man")
    lv.prefab("Rock", -0.4, 4.5, label="falling rock")
    lv.draw([(2.3, -0.94), (-1.72, -0.94)], "A roof from the cliff to the post.")

    # 22: two rocks: one tips the hinged bar, the other is blown in by wind.
    lv = level(22, 6, "night", "Rock slide")
    lv.ground(-4.2, 4.2)
    lv.backdrop()
    lv.prefab("HingedBar", -1.3, 0.5, label="hinged bar")
    lv.prefab("Rock", -0.3, 2.5, label="falling rock")
    lv.prefab("Rock", 2.4, 4.0, name="Rock 2", label="falling rock")
    lv.prefab("Wind", 2.4, 0.5, name="Wind", override={"Wind": {"dirForce": 2, "force": 750}}, label="wind")
    lv.draw(dome(0, 1.8), "A dome over the character.")

    # 23: a knife man and a rock; the stroke hangs on one post and rests on
    # the other.
    lv = level(23, 6, "desert", "Knife and rock")
    lv.ground(-4.2, 4.2)
    lv.block("Post L", -0.7, -2.1, 0.3, 1.8)
    lv.block("Post R", 0.9, -2.1, 0.3, 1.8)
    lv.backdrop()
    lv.prefab("KnifeMan", -3.4, -2.2, label="knife man")
    lv.prefab("Rock", 0.2, 4.0, label="falling rock")
    lv.draw([(-1.15, -2.85), (-1.15, -1.9), (-1.1, -1.05), (-0.5, -1.03), (0.4, -1.03), (1.2, -1.03)],
            "Hang it on the left post and lay it across both.")

    # 24: a rock tips the hinged bar on the left while a spring pad throws
    # another in from the right.
    lv = level(24, 6, "desert", "Seesaw and spring")
    lv.ground(-4.2, 4.2)
    lv.backdrop()
    lv.prefab("HingedBar", -1.3, 0.5, label="hinged bar")
    lv.prefab("Rock", -0.3, 2.5, label="falling rock")
    lv.prefab("Helix", 2.4, -3.0, name="Helix", label="helix pad")
    lv.prefab("Rock", 2.1, 0.5, name="Rock 2", label="falling rock")
    lv.draw(dome(0, 1.8), "A dome over the character.")

    # 25: the lion on the cliff in the rain.
    lv = level(25, 6, "meadow", "Lion in the rain")
    lv.ground(-4.2, 4.2)
    lv.block("Cliff", -2.9, -2.05, 2.6, 1.9, themed=True)
    lv.block("Post", 1.7, -2.05, 0.3, 1.9)
    lv.block("Ear", 2.0, -0.9, 0.2, 0.4)
    lv.backdrop()
    lv.prefab("Lion", -3.3, -1.1, label="lion")
    lv.prefab("Cloud", 1.0, 5.0, override={"Cloud": {"isMoveLeft": True}}, label="cloud")
    lv.draw([(-2.3, -0.94), (1.72, -0.94)], "A roof from the cliff to the post.", nudge=(1, 0), take=3)

    # 26: a knife man from the left and a bee from the right; the stroke
    # hangs on the post and goes over the head and down the bee's side.
    lv = level(26, 6, "meadow", "Knife and sting")
    lv.ground(-4.2, 4.2)
    lv.block("Post", -0.7, -2.1, 0.3, 1.8)
    lv.backdrop()
    lv.prefab("KnifeMan", -3.4, -2.2, label="knife man")
    lv.prefab("Bee", 2.8, 4.0, label="bee")
    lv.draw(post_hook(), "Hang it on the post, go over the head and down the right side.")

    # 27: two hinged bars tipping a rock and a bomb, wind below.
    lv = level(27, 6, "night", "Double seesaw")
    lv.ground(-4.2, 4.2)
    lv.backdrop()
    lv.prefab("HingedBar", -1.3, 0.5, label="hinged bar")
    lv.prefab("Rock", -0.3, 2.5, label="falling rock")
    lv.prefab("HingedBar", 1.6, 0.8, name="HingedBar 2", label="hinged bar")
    lv.prefab("Bomb", 0.6, 2.8, label="bomb")
    lv.prefab("Wind", 2.6, -1.4, override={"Wind": {"dirForce": 2, "force": 300}}, label="wind")
    lv.draw(dome(0, 1.8), "A dome over the character.")

    # 28: the lion on the cliff, a cannon on the right and a leaking pond: the
    # post stops the ball, the roof the lion and the drops.
    lv = level(28, 6, "desert", "Lion and cannon")
    lv.ground(-4.2, 4.2)
    lv.block("Cliff", -2.9, -2.05, 2.6, 1.9, themed=True)
    lv.block("Post", 1.7, -2.05, 0.3, 1.9)
    lv.block("Ear", 2.0, -0.9, 0.2, 0.4)
    lv.backdrop()
    lv.prefab("Lion", -3.3, -1.1, label="lion")
    lv.prefab("Canon", 3.5, -3.0, label="cannon")
    lv.prefab("Pond", 0.4, 4.2, label="pond")
    lv.draw([(-2.3, -0.94), (0.4, 1.0), (1.72, -0.94)], "A peaked roof from the cliff to the post sheds the water.")

    # 29: a rock bounced off a spring pad under a drifting rain cloud.
    lv = level(29, 6, "candy", "Bouncing rock")
    lv.ground(-4.2, 4.2)
    lv.backdrop()
    lv.prefab("Helix", -2.4, -3.0, name="Helix", label="helix pad")
    lv.prefab("Rock", -2.1, 0.5, label="falling rock")
    lv.prefab("Cloud", 2.6, 5.0, override={"Cloud": {"isMoveLeft": True}}, label="cloud")
    lv.draw(dome(0.3, 1.7, feet=0.2), "A dome between the spring and the character.", take=1)

    # 30: a shooter and a bomb.
    lv = level(30, 5, "night", "Shot and bomb")
    lv.ground(-4.2, 4.2)
    lv.backdrop()
    lv.prefab("Shooter", 3.4, -3.0, rot=[0, 180, 0], label="shooter")
    lv.prefab("Bomb", 0.3, 4.0, label="bomb")
    lv.draw(dome(0, 1.8), "A dome over the character.")

    # 31: a cannon and a bee.
    lv = level(31, 6, "candy", "Cannon and bee")
    lv.ground(-4.2, 4.2)
    lv.backdrop()
    lv.prefab("Canon", -3.5, -3.0, rot=[0, 180, 0], label="cannon")
    lv.prefab("Bee", 2.6, 4.2, label="bee")
    lv.draw(dome(0, 2.0, feet=0.4), "A wide dome.")

    # 32: the lion leaps from the cliff while a pond leaks over the gap.
    lv = level(32, 6, "meadow", "Lion at the spring")
    lv.ground(-4.2, 4.2)
    lv.block("Cliff", 2.9, -2.05, 2.6, 1.9, themed=True)
    lv.block("Post", -1.7, -2.05, 0.3, 1.9)
    lv.block("Ear", -2.0, -0.9, 0.2, 0.4)
    lv.backdrop()
    lv.prefab("Lion", 3.3, -1.1, rot=[0, 180, 0], label="lion")
    lv.prefab("Pond", 0.2, 4.2, label="pond")
    lv.draw([(2.3, -0.94), (-0.4, 1.0), (-1.72, -0.94)], "A peaked roof from the cliff to the post sheds the water.", take=1)

    # 33: two spring pads, two bombs and a hinged bar.
    lv = level(33, 7, "candy", "Trampolines")
    lv.ground(-4.2, 4.2)
    lv.backdrop()
    lv.prefab("Helix", -2.4, -3.0, name="Helix", label="helix pad")
    lv.prefab("Bomb", -2.1, 0.0, label="bomb")
    lv.prefab("Helix", 2.4, -3.0, name="Helix 2", label="helix pad")
    lv.prefab("Rock", 2.1, 0.5, label="falling rock")
    lv.prefab("HingedBar", 0.2, 2.6, label="hinged bar")
    lv.draw(dome(0, 1.7, feet=0.2), "A dome between the two springs.")

    # 34: a bee, a cannon and a leaking pond.
    lv = level(34, 7, "meadow", "Bee by the pond")
    lv.ground(-4.2, 4.2)
    lv.backdrop()
    lv.prefab("Bee", -2.6, 4.0, label="bee")
    lv.prefab("Pond", 0.0, 4.2, label="pond")
    lv.prefab("Canon", -3.5, -3.0, rot=[0, 180, 0], label="cannon")
    lv.draw(dome(0, 2.2, feet=0.5), "A wide dome.")

    # 35: wind carries a bomb sideways off its line; it lands by the character.
    lv = level(35, 5, "candy", "Blown bomb")
    lv.ground(-4.2, 4.2)
    lv.backdrop()
    lv.prefab("Bomb", -2.4, 4.2, label="bomb")
    lv.prefab("Wind", -2.4, 1.2, override={"Wind": {"dirForce": 3, "force": 250}}, label="wind")
    lv.prefab("Shooter", 3.4, -3.0, rot=[0, 180, 0], label="shooter")
    lv.draw(dome(0, 1.8), "A dome over the character.")

    # 36: a spring pad with a bomb, and a hinged bar dropping a rock.
    lv = level(36, 6, "candy", "Spring and seesaw")
    lv.ground(-4.2, 4.2)
    lv.backdrop()
    lv.prefab("Helix", -2.4, -3.0, name="Helix", label="helix pad")
    lv.prefab("Bomb", -2.1, 0.0, label="bomb")
    lv.prefab("HingedBar", 1.6, 0.8, label="hinged bar")
    lv.prefab("Rock", 0.6, 2.8, label="falling rock")
    lv.draw(dome(0.3, 1.7, feet=0.2), "A dome between the spring and the character.")

    # 37: the lion, the cannon, a gust with a rock and a rain cloud.
    lv = level(37, 7, "night", "Lion in the storm")
    lv.ground(-4.2, 4.2)
    lv.block("Cliff", -2.9, -2.05, 2.6, 1.9, themed=True)
    lv.block("Post", 1.7, -2.05, 0.3, 1.9)
    lv.block("Ear", 2.0, -0.9, 0.2, 0.4)
    lv.backdrop()
    lv.prefab("Lion", -3.3, -1.1, label="lion")
    lv.prefab("Canon", 3.5, -3.0, label="cannon")
    lv.prefab("Rock", 2.6, 5.0, label="falling rock")
    lv.prefab("Wind", 2.6, 2.0, override={"Wind": {"dirForce": 2, "force": 750}}, label="wind")
    lv.prefab("Cloud", 1.0, 5.0, override={"Cloud": {"isMoveLeft": True}}, label="cloud")
    lv.draw([(-2.3, -0.94), (0.4, 1.0), (1.72, -0.94)], "A peaked roof from the cliff to the post sheds the rain.")

    # 38: the lion on the right cliff, a knife man behind the left post and
    # a leaking pond.
    lv = level(38, 6, "night", "Lion at the well")
    lv.ground(-4.2, 4.2)
    lv.block("Cliff", 2.9, -2.05, 2.6, 1.9, themed=True)
    lv.block("Post", -1.7, -2.05, 0.3, 1.9)
    lv.block("Ear", -2.0, -0.9, 0.2, 0.4)
    lv.backdrop()
    lv.prefab("Lion", 3.3, -1.1, rot=[0, 180, 0], label="lion")
    lv.prefab("KnifeMan", -3.4, -2.2, label="knife man")
    lv.prefab("Pond", -0.4, 4.2, label="pond")
    lv.draw([(2.3, -0.94), (-0.4, 1.0), (-1.72, -0.94)], "A peaked roof from the cliff to the post sheds the water.")

    # 39: a bomb on the hinged bar, a spring pad under its far end and a
    # shooter on the left.
    lv = level(39, 6, "candy", "Seesaw bomb")
    lv.ground(-4.2, 4.2)
    lv.backdrop()
    lv.prefab("HingedBar", -1.3, 0.5, label="hinged bar")
    lv.prefab("Bomb", -0.3, 2.5, label="bomb")
    lv.prefab("Helix", 2.4, -3.0, name="Helix", label="helix pad")
    lv.prefab("Rock", 2.1, 0.5, label="falling rock")
    lv.prefab("Shooter", -3.4, -3.0, label="shooter")
    lv.draw(dome(0, 1.8), "A dome over the character.")

    # ---------------------------------------------------------- the replay pool
    # Levels 40 to 69 are the ones a player who has finished the game keeps
    # replaying: the richest mixes (three to five hazards nearly everywhere)
    # and the scenery that forces one kind of stroke.

    # 40: a cannon, a rain cloud and a bee.
    lv = level(40, 5, "night", "Cannon in the rain")
    lv.ground(-4.2, 4.2)
    lv.backdrop()
    lv.prefab("Canon", 3.5, -3.0, label="cannon")
    lv.prefab("Cloud", -1.6, 5.0, label="cloud")
    lv.prefab("Bee", 2.6, 4.2, label="bee")
    lv.draw(dome(0, 2.0, feet=0.4), "A wide dome.", take=4)

    # 41: the chimney under a leaking pond, a knife man inside.
    lv = level(41, 5, "night", "Leaky chimney")
    lv.ground(-4.2, 4.2)
    lv.chimney()
    lv.backdrop()
    lv.prefab("KnifeMan", -3.4, -2.2, label="knife man")
    lv.prefab("Pond", 0.0, 3.6, label="pond")
    lv.prefab("Rock", -0.3, 5.0, label="falling rock")
    lv.draw(chimney_hook(), "A lid over the hole that hangs down in front of the knife man.")

    # 42: a rock blown sideways, a bomb from above and a shooter.
    lv = level(42, 7, "desert", "Landslide")
    lv.ground(-4.2, 4.2)
    lv.backdrop()
    lv.prefab("Rock", -2.4, 4.0, label="falling rock")
    lv.prefab("Wind", -2.4, 0.5, override={"Wind": {"dirForce": 3, "force": 750}}, label="wind")
    lv.prefab("Bomb", 0.4, 4.6, label="bomb")
    lv.prefab("Shooter", 3.4, -3.0, rot=[0, 180, 0], label="shooter")
    lv.draw(dome(0, 2.0, feet=0.6), "A wide dome.")

    # 43: a cannon on the left, a rock blown in from the right.
    lv = level(43, 6, "night", "Cannon and gust")
    lv.ground(-4.2, 4.2)
    lv.backdrop()
    lv.prefab("Canon", -3.5, -3.0, rot=[0, 180, 0], label="cannon")
    lv.prefab("Rock", 2.4, 4.0, label="falling rock")
    lv.prefab("Wind", 2.4, 0.5, override={"Wind": {"dirForce": 2, "force": 750}}, label="wind")
    lv.draw(dome(0, 1.8), "A dome over the character.", take=1)

    # 44: the lion on the right cliff, a knife man, a bee, a bomb and a rain
    # cloud.
    lv = level(44, 7, "candy", "Menagerie")
    lv.ground(-4.2, 4.2)
    lv.block("Cliff", 2.9, -2.05, 2.6, 1.9, themed=True)
    lv.block("Post", -1.7, -2.05, 0.3, 1.9)
    lv.block("Ear", -2.0, -0.9, 0.2, 0.4)
    lv.backdrop()
    lv.prefab("Lion", 3.3, -1.1, rot=[0, 180, 0], label="lion")
    lv.prefab("KnifeMan", -3.4, -2.2, label="knife man")
    lv.prefab("Bee", -2.6, 4.4, label="bee")
    lv.prefab("Bomb", 0.4, 4.5, label="bomb")
    lv.prefab("Cloud", -1.2, 5.0, label="cloud")
    lv.draw([(2.3, -0.94), (-0.4, 1.0), (-1.72, -0.94)], "A peaked roof from the cliff to the post sheds the rain.", take=1)

    # 45: knife men on both sides, a bomb and a rock.
    lv = level(45, 6, "desert", "Knife men")
    lv.ground(-4.2, 4.2)
    lv.block("Post", -0.7, -2.1, 0.3, 1.8)
    lv.backdrop()
    lv.prefab("KnifeMan", -3.4, -2.2, label="knife man")
    lv.prefab("KnifeMan", 3.4, -2.2, name="KnifeMan 2", rot=[0, 180, 0], label="knife man")
    lv.prefab("Bomb", 0.2, 4.2, label="bomb")
    lv.prefab("Rock", -0.2, 5.5, label="falling rock")
    lv.draw(post_hook(), "Hang it on the post, go over the head and down the right side.")

    # 46: the chimney: a roof over the character with a hole in it, a rock
    # above the hole and a knife man inside. Only a hook through the hole
    # does both: lid over the hole, wall down in front of the knife.
    lv = level(46, 6, "desert", "Chimney")
    lv.ground(-4.2, 4.2)
    lv.chimney()
    lv.backdrop()
    lv.prefab("KnifeMan", -3.4, -2.2, label="knife man")
    lv.prefab("Rock", 0.4, 3.0, label="falling rock")
    lv.draw(chimney_hook(), "A lid over the hole that hangs down in front of the knife man.", take=5)

    # 47: the chimney with a rock and a bomb above the hole, a knife man inside.
    lv = level(47, 5, "candy", "Chimney sweep")
    lv.ground(-4.2, 4.2)
    lv.chimney()
    lv.backdrop()
    lv.prefab("KnifeMan", -3.4, -2.2, label="knife man")
    lv.prefab("Bomb", 0.3, 3.0, label="bomb")
    lv.prefab("Rock", -0.2, 5.0, label="falling rock")
    lv.draw(chimney_hook(), "A lid over the hole that hangs down in front of the knife man.")

    # 48: the spinner pit with a shooter and a bee.
    lv = level(48, 6, "night", "Pit crossfire")
    lv.ledges(gap=0.8, thin=True)
    lv.backdrop()
    lv.prefab("VanishingSupport", 0.0, -3.15, label="vanishing support")
    lv.prefab("Spinner", 0.0, -5.6, label="spinner")
    lv.prefab("Shooter", 3.2, -3.7, rot=[0, 180, 0], label="shooter")
    lv.prefab("Bee", -2.7, 3.8, label="bee")
    lv.draw(closed_box(), "A closed box round the character, under the plank.")

    # 49: a bee, a shooter and a rain cloud.
    lv = level(49, 7, "meadow", "Everything at once")
    lv.ground(-4.2, 4.2)
    lv.backdrop()
    lv.prefab("Bee", -2.6, 4.0, label="bee")
    lv.prefab("Shooter", 3.4, -3.0, rot=[0, 180, 0], label="shooter")
    lv.prefab("Cloud", 1.2, 5.0, override={"Cloud": {"isMoveLeft": True}}, label="cloud")
    lv.draw(dome(0, 1.9, feet=0.5), "A wide dome.")

    # 50: the spike bed, a bomb and a shooter on the left ledge.
    lv = level(50, 6, "candy", "Spikes, bomb and shot")
    lv.ledges(gap=0.8, thin=True)
    lv.spikes("Spikes", -1.6, 1.6, -5.4)
    lv.backdrop()
    lv.prefab("VanishingSupport", 0.0, -3.15, label="vanishing support")
    lv.prefab("Bomb", -0.3, 4.0, label="bomb")
    lv.prefab("Shooter", -3.2, -3.7, label="shooter")
    lv.draw(closed_box(), "A closed box round the character, under the plank.", take=1)

    # 51: the chimney with a shooter inside, a bomb and a rock above the hole.
    lv = level(51, 6, "night", "Chimney shot")
    lv.ground(-4.2, 4.2)
    lv.chimney()
    lv.backdrop()
    lv.prefab("Shooter", -3.4, -3.0, label="shooter")
    lv.prefab("Bomb", 0.3, 3.0, label="bomb")
    lv.prefab("Rock", -0.2, 5.0, label="falling rock")
    lv.draw(chimney_hook(), "A lid over the hole that hangs down in front of the gun.", take=3)

    # 52: the spinner pit with a shooter on the far ledge.
    lv = level(52, 5, "night", "Spinner and shooter")
    lv.ledges(gap=0.8, thin=True)
    lv.backdrop()
    lv.prefab("VanishingSupport", 0.0, -3.15, label="vanishing support")
    lv.prefab("Spinner", 0.0, -5.6, label="spinner")
    lv.prefab("Shooter", 3.2, -3.7, rot=[0, 180, 0], label="shooter")
    lv.draw(closed_box(), "A closed box round the character, under the plank.")

    # 53: two knife men, the post, a rain cloud and a bee.
    lv = level(53, 7, "meadow", "Knives in the rain")
    lv.ground(-4.2, 4.2)
    lv.block("Post", -0.7, -2.1, 0.3, 1.8)
    lv.backdrop()
    lv.prefab("KnifeMan", -3.4, -2.2, label="knife man")
    lv.prefab("KnifeMan", 3.4, -2.2, name="KnifeMan 2", rot=[0, 180, 0], label="knife man")
    lv.prefab("Cloud", -0.8, 5.0, label="cloud")
    lv.prefab("Bee", 2.7, 4.2, label="bee")
    lv.draw(post_hook(), "Hang it on the post, go over the head and down the right side.", take=1)

    # 54: the plank over the spinner, a bomb blown in by the wind.
    lv = level(54, 6, "night", "Spinner in the wind")
    lv.ledges(gap=0.8, thin=True)
    lv.backdrop()
    lv.prefab("VanishingSupport", 0.0, -3.15, label="vanishing support")
    lv.prefab("Spinner", 0.0, -5.6, label="spinner")
    lv.prefab("Bomb", -2.3, 4.2, label="bomb")
    lv.prefab("Wind", -2.3, 1.2, override={"Wind": {"dirForce": 3, "force": 250}}, label="wind")
    lv.draw(closed_box(), "A closed box round the character, under the plank.")

    # 55: a knife man from the left, a shooter on the right and a rock from
    # above; one stroke hung on the post covers both sides and the head.
    lv = level(55, 5, "desert", "Crossfire")
    lv.ground(-4.2, 4.2)
    lv.block("Post", -0.7, -2.1, 0.3, 1.8)
    lv.backdrop()
    lv.prefab("KnifeMan", -3.4, -2.2, label="knife man")
    lv.prefab("Shooter", 3.4, -3.0, rot=[0, 180, 0], label="shooter")
    lv.prefab("Rock", 0.2, 4.5, label="falling rock")
    lv.draw(post_hook(), "Hang it on the post, go over the head and down the right side.")

    # 56: the plank vanishes over the spinner pit under a leaking pond.
    lv = level(56, 6, "night", "Spinner and leak")
    lv.block("Ledge L", -2.5, -3.85, 3.4, 0.3, themed=True)
    lv.block("Ledge R", 2.5, -3.85, 3.4, 0.3, themed=True)
    lv.backdrop()
    lv.prefab("VanishingSupport", 0.0, -3.15, label="vanishing support")
    lv.prefab("Spinner", 0.0, -5.6, label="spinner")
    lv.prefab("Pond", 0.3, 4.0, label="pond")
    lv.draw(closed_box(mirror=True, peak=1.2), "A closed box round the character, under the plank.")

    # 57: the overhang in a gale: shooter, rock blown in, bee.
    lv = level(57, 7, "meadow", "Overhang gale")
    lv.ground(-4.2, 4.2)
    lv.overhang()
    lv.backdrop()
    lv.prefab("Shooter", 2.6, -3.0, rot=[0, 180, 0], label="shooter")
    lv.prefab("Rock", -2.4, 4.0, label="falling rock")
    lv.prefab("Wind", -2.4, 0.9, override={"Wind": {"dirForce": 3, "force": 500}}, label="wind")
    lv.prefab("Bee", -2.8, 2.0, label="bee")
    lv.draw(low_arch(), "A low arch under the overhang.")

    # 58: the plank vanishes over a bed of spikes while a bomb drops; the
    # closed box catches both.
    lv = level(58, 5, "candy", "Spike bed")
    lv.ledges(gap=0.8, thin=True)
    lv.spikes("Spikes", -1.6, 1.6, -5.4)
    lv.backdrop()
    lv.prefab("VanishingSupport", 0.0, -3.15, label="vanishing support")
    lv.prefab("Bomb", -0.3, 4.0, label="bomb")
    lv.draw(closed_box(), "A closed box round the character, under the plank.")

    # 59: the overhang with a shooter under it, a bee and a rock.
    lv = level(59, 6, "desert", "Overhang ambush")
    lv.ground(-4.2, 4.2)
    lv.overhang()
    lv.backdrop()
    lv.prefab("Shooter", 2.6, -3.0, rot=[0, 180, 0], label="shooter")
    lv.prefab("Bee", -2.7, 3.8, label="bee")
    lv.prefab("Rock", -0.6, 4.5, label="falling rock")
    lv.draw(low_arch(), "A low arch under the overhang.")

    # 60: the plank over the spikes with a bomb, a bee and a shooter.
    lv = level(60, 7, "candy", "Spikes and everything")
    lv.ledges(gap=0.8, thin=True)
    lv.spikes("Spikes", -1.6, 1.6, -5.4)
    lv.backdrop()
    lv.prefab("VanishingSupport", 0.0, -3.15, label="vanishing support")
    lv.prefab("Bomb", -0.3, 4.2, label="bomb")
    lv.prefab("Bee", -2.7, 3.8, label="bee")
    lv.prefab("Shooter", 3.2, -3.7, rot=[0, 180, 0], label="shooter")
    lv.draw(closed_box(), "A closed box round the character, under the plank.")

    # 61: a shooter under a low overhang, a rock and a leaking pond: no room
    # for a dome, so a wall wedged between the ground and the overhang takes
    # the shot.
    lv = level(61, 5, "night", "Under the overhang")
    lv.ground(-4.2, 4.2)
    lv.overhang()
    lv.backdrop()
    lv.prefab("Shooter", 2.6, -3.0, rot=[0, 180, 0], label="shooter")
    lv.prefab("Rock", -0.6, 4.5, label="falling rock")
    lv.prefab("Pond", -0.8, 4.2, label="pond")
    lv.draw(low_arch(), "A low arch under the overhang: the wall takes the shot, the top the rock and the drops.")

    # 62: the plank over the spikes under a leaking pond, with a rock.
    lv = level(62, 6, "candy", "Spikes and leak")
    lv.ledges(gap=0.8, thin=True)
    lv.spikes("Spikes", -1.6, 1.6, -5.4)
    lv.backdrop()
    lv.prefab("VanishingSupport", 0.0, -3.15, label="vanishing support")
    lv.prefab("Pond", 0.3, 4.0, label="pond")
    lv.prefab("Rock", -0.4, 5.0, label="falling rock")
    lv.draw(closed_box(peak=1.2), "A closed box round the character, under the plank.")

    # 63: a spring pad bounces a bomb at the character while a shooter fires.
    lv = level(63, 5, "candy", "Spring pad")
    lv.ground(-4.2, 4.2)
    lv.backdrop()
    lv.prefab("Helix", -2.4, -3.0, name="Helix", label="helix pad")
    lv.prefab("Bomb", -2.1, 0.0, label="bomb")
    lv.prefab("Shooter", 3.4, -3.0, rot=[0, 180, 0], label="shooter")
    lv.draw(dome(0.3, 1.7, feet=0.2), "A dome between the spring and the character.")

    # 64: the plank vanishes over a pit with a spinner in it while a rock
    # drops; a closed box under the plank keeps the character out of the
    # blades and the rock off its head.
    lv = level(64, 5, "night", "Spinner pit")
    lv.ledges(gap=0.8, thin=True)
    lv.backdrop()
    lv.prefab("VanishingSupport", 0.0, -3.15, label="vanishing support")
    lv.prefab("Spinner", 0.0, -5.6, label="spinner")
    lv.prefab("Rock", 0.3, 4.5, label="falling rock")
    lv.draw(closed_box(), "A closed box round the character, under the plank.")

    # 65: two knife men, a shooter on a ledge above, a bomb.
    lv = level(65, 7, "desert", "Ambush")
    lv.ground(-4.2, 4.2)
    lv.block("Post", -0.7, -2.1, 0.3, 1.8)
    lv.block("Ledge", 3.3, 0.35, 1.8, 0.3, themed=True)
    lv.backdrop()
    lv.prefab("KnifeMan", -3.4, -2.2, label="knife man")
    lv.prefab("KnifeMan", 3.4, -2.2, name="KnifeMan 2", rot=[0, 180, 0], label="knife man")
    lv.prefab("Shooter", 3.5, 0.5, rot=[0, 180, 0], label="shooter")
    lv.prefab("Bomb", 0.2, 4.4, label="bomb")
    lv.draw(post_hook(), "Hang it on the post, go over the head and down the right side.")

    # 66: the spike bed with a shooter and a rock.
    lv = level(66, 6, "night", "Spikes and shot")
    lv.ledges(gap=0.8, thin=True)
    lv.spikes("Spikes", -1.6, 1.6, -5.4)
    lv.backdrop()
    lv.prefab("VanishingSupport", 0.0, -3.15, label="vanishing support")
    lv.prefab("Shooter", -3.2, -3.7, label="shooter")
    lv.prefab("Rock", 0.3, 4.4, label="falling rock")
    lv.draw(closed_box(mirror=True), "A closed box round the character, under the plank.")

    # 67: a rain cloud, a shooter and a spring pad throwing a bomb.
    lv = level(67, 5, "candy", "Stormy spring")
    lv.ground(-4.2, 4.2)
    lv.backdrop()
    lv.prefab("Helix", -2.4, -3.0, name="Helix", label="helix pad")
    lv.prefab("Bomb", -2.1, 0.0, label="bomb")
    lv.prefab("Cloud", 2.6, 5.0, override={"Cloud": {"isMoveLeft": True}}, label="cloud")
    lv.prefab("Shooter", 3.4, -3.0, rot=[0, 180, 0], label="shooter")
    lv.draw(dome(0.3, 1.9, feet=0.4), "A dome between the spring and the character.")

    # 68: the plank vanishes under a bomb and a rock; a closed box drawn
    # round the character catches the fall and shelters the head.
    lv = level(68, 6, "meadow", "Bomb over the gap")
    lv.block("Ledge L", -2.5, -3.85, 3.4, 0.3, themed=True)
    lv.block("Ledge R", 2.5, -3.85, 3.4, 0.3, themed=True)
    lv.backdrop()
    lv.prefab("VanishingSupport", 0.0, -3.15, label="vanishing support")
    lv.prefab("Bomb", 0.2, 4.0, label="bomb")
    lv.prefab("Rock", -0.5, 5.5, label="falling rock")
    lv.draw(closed_box(), "A closed box round the character, under the plank.")

    # 69: under the overhang with a shooter on the right and a cannon on the left.
    lv = level(69, 6, "night", "Overhang crossfire")
    lv.ground(-4.2, 4.2)
    lv.overhang()
    lv.backdrop()
    lv.prefab("Shooter", 2.6, -3.0, rot=[0, 180, 0], label="shooter")
    lv.prefab("Canon", -3.5, -3.0, rot=[0, 180, 0], label="cannon")
    lv.prefab("Rock", -0.6, 4.5, label="falling rock")
    lv.draw(low_arch(), "A low arch under the overhang, closed on both sides.")

    # 70: the spinner pit under a leaking pond with a bee.
    lv = level(70, 6, "night", "Spinner, leak and bee")
    lv.ledges(gap=0.8, thin=True)
    lv.backdrop()
    lv.prefab("VanishingSupport", 0.0, -3.15, label="vanishing support")
    lv.prefab("Spinner", 0.0, -5.6, label="spinner")
    lv.prefab("Pond", 0.3, 4.0, label="pond")
    lv.prefab("Bee", -2.7, 3.8, label="bee")
    lv.draw(closed_box(peak=1.2), "A closed box round the character, under the plank.")

designs()


def main():
    for lv in LEVELS:
        with open(os.path.join(HERE, "Level %d.json" % lv.number), "w") as f:
            json.dump(lv.level_json(), f, indent=1)
            f.write("\n")
        with open(os.path.join(SOLUTIONS, "Level %d.json" % lv.number), "w") as f:
            json.dump(lv.solution_json(), f)
            f.write("\n")
    for lv in LEVELS:
        print("%2d  %-34s %-8s %4.1fs  %s" % (lv.number, lv.title, lv.palette_name, lv.survive,
                                            ", ".join(sorted(set(lv.hazards)))))


if __name__ == "__main__":
    main()
