#!/usr/bin/env python3
"""Writes the battlefield art: the backgrounds' parallax tiles, the trench art and props, the
ambience and the effect particles, as SVG under assets/art/field/, and the layer table of every
background as assets/art/field/backgrounds.json.

Run `python3 tools/art/make_field.py` after changing a drawing; the build rasterises the SVGs with
librsvg into the generated assets. Every drawing is made at 64 pixels per world unit, in the unit
art's style: flat shapes, a dark outline, the mud-and-khaki palette."""

import json
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from art_svg import OUTLINE  # noqa: E402

PPU = 64
STROKE = 2.5

# Skies: top colour, horizon colour, cloud colour.
SKIES = {
    "clear": ("#8fa6ad", "#d9d3b8", "#ece6d2"),
    "overcast": ("#8b9395", "#c9c4b2", "#b4b1a6"),
    "dusk": ("#6f7283", "#d8a77a", "#c99b7e"),
    "dawn": ("#93a0a8", "#e3c9a0", "#eadcc4"),
    "grey": ("#7b7f7e", "#aeaa9c", "#98958b"),
    "storm": ("#5d6466", "#8f8f86", "#777972"),
    "sea": ("#86a8b8", "#e4dcc0", "#f0ebdc"),
    "smoke": ("#6c6a63", "#a59a84", "#8a8478"),
}


def svg(w, h, body, outline=True):
    stroke = ' stroke="%s" stroke-width="%g" stroke-linejoin="round" stroke-linecap="round"' % (
        OUTLINE, STROKE) if outline else ' stroke="none"'
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %g %g">\n'
            '<g%s>\n%s\n</g>\n</svg>\n' % (w, h, w, h, stroke, body))


def poly(points, f, extra=""):
    return '<polygon points="%s" fill="%s" %s/>' % (" ".join("%.1f,%.1f" % p for p in points), f, extra)


def rect(x, y, w, h, f, extra=""):
    return '<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" fill="%s" %s/>' % (x, y, w, h, f, extra)


def ellipse(cx, cy, rx, ry, f, extra=""):
    return '<ellipse cx="%.1f" cy="%.1f" rx="%.1f" ry="%.1f" fill="%s" %s/>' % (cx, cy, rx, ry, f, extra)


def circle(cx, cy, r, f, extra=""):
    return '<circle cx="%.1f" cy="%.1f" r="%.1f" fill="%s" %s/>' % (cx, cy, r, f, extra)


def line(x1, y1, x2, y2, color=OUTLINE, width=STROKE):
    return '<line x1="%.1f" y1="%.1f" x2="%.1f" y2="%.1f" stroke="%s" stroke-width="%g"/>' % (
        x1, y1, x2, y2, color, width)


def silhouette(pts, f, width=STROKE):
    """A filled ridge outlined along its top only, so side-by-side tiles show no seam."""
    top = " ".join("%.1f,%.1f" % p for p in pts[1:-1])
    return (poly(pts, f, 'stroke="none"') +
            '<polyline points="%s" fill="none" stroke-width="%g"/>' % (top, width))


def ridge(w, h, base, amp, rnd, steps, smooth=True):
    """A closed silhouette: a wavy top line at about `base` px from the top, filled down."""
    pts = [(0, h)]
    phase = rnd.uniform(0, 6.3)
    for i in range(steps + 1):
        x = w * i / steps
        # Periodic in w so the tile repeats seamlessly.
        t = 2 * math.pi * i / steps
        y = base - amp * (0.55 * math.sin(t + phase) + 0.3 * math.sin(3 * t + 2 * phase) +
                          0.15 * math.sin(7 * t + phase))
        if not smooth:
            y += rnd.uniform(-amp * 0.15, amp * 0.15) if 0 < i < steps else 0
        pts.append((x, y))
    pts.append((w, h))
    return pts


# ---- props of the middle layers (x, ground y in px, returns svg)

def house(x, gy, rnd, wall="#b9a888", roof="#8a4a36", ruined=False):
    w = rnd.uniform(70, 110)
    h = rnd.uniform(50, 75)
    s = rect(x, gy - h, w, h, wall)
    if ruined:
        s += poly([(x - 4, gy - h), (x + w * 0.4, gy - h - 20), (x + w * 0.55, gy - h + 8),
                   (x + w * 0.75, gy - h - 6), (x + w + 4, gy - h)], "#6b5a40")
    else:
        s += poly([(x - 8, gy - h), (x + w / 2, gy - h - 38), (x + w + 8, gy - h)], roof)
    for i in range(int(w // 34)):
        s += rect(x + 12 + i * 32, gy - h + 16, 14, 18, "#3d3a32")
    s += rect(x + w / 2 - 8, gy - 28, 16, 28, "#4f4230")
    return s


def church(x, gy, rnd, ruined=False):
    s = rect(x, gy - 70, 110, 70, "#a9a08a")
    s += poly([(x - 6, gy - 70), (x + 55, gy - 110), (x + 116, gy - 70)], "#5e5a52")
    top = gy - 200 if not ruined else gy - 150
    s += rect(x + 80, top + 40, 36, gy - top - 40, "#b3aa92")
    if ruined:
        s += poly([(x + 80, top + 40), (x + 92, top + 20), (x + 104, top + 46), (x + 116, top + 30),
                   (x + 116, top + 40)], "#b3aa92")
    else:
        s += poly([(x + 76, top + 40), (x + 98, top - 20), (x + 120, top + 40)], "#5e5a52")
    s += rect(x + 92, top + 60, 12, 20, "#3d3a32")
    return s


def windmill(x, gy, rnd):
    s = poly([(x, gy), (x + 14, gy - 120), (x + 46, gy - 120), (x + 60, gy)], "#c2b69a")
    s += poly([(x + 8, gy - 120), (x + 30, gy - 145), (x + 52, gy - 120)], "#7b5b3b")
    cx, cy = x + 30, gy - 118
    for a in (20, 110, 200, 290):
        r = math.radians(a)
        ex, ey = cx + 80 * math.cos(r), cy + 80 * math.sin(r)
        nx, ny = -math.sin(r) * 12, math.cos(r) * 12
        s += poly([(cx, cy), (ex, ey), (ex + nx, ey + ny), (cx + nx * 0.3, cy + ny * 0.3)], "#d8d2bc")
    s += circle(cx, cy, 7, "#5a412a")
    return s


def poplar(x, gy, rnd, color="#5f6b3a"):
    h = rnd.uniform(110, 160)
    s = rect(x - 3, gy - 30, 6, 30, "#5a412a")
    s += ellipse(x, gy - 30 - h / 2, rnd.uniform(14, 20), h / 2, color)
    return s


def tree(x, gy, rnd, color="#66703f"):
    h = rnd.uniform(60, 90)
    s = rect(x - 5, gy - h * 0.6, 10, h * 0.6, "#5a412a")
    r = rnd.uniform(28, 40)
    s += circle(x - r * 0.5, gy - h * 0.7, r * 0.75, color)
    s += circle(x + r * 0.5, gy - h * 0.72, r * 0.7, color)
    s += circle(x, gy - h * 0.95, r * 0.8, color)
    return s


def stump(x, gy, rnd):
    h = rnd.uniform(40, 110)
    w = rnd.uniform(8, 14)
    s = poly([(x - w, gy), (x - w * 0.6, gy - h), (x - w * 0.1, gy - h - 12), (x + w * 0.3, gy - h + 6),
              (x + w * 0.7, gy - h * 0.8), (x + w, gy)], "#4a3b2b")
    if h > 70:
        s += line(x, gy - h * 0.6, x + 26, gy - h * 0.8, "#4a3b2b", 5)
    return s


def haystack(x, gy, rnd):
    return poly([(x, gy), (x + 10, gy - 40), (x + 35, gy - 55), (x + 60, gy - 40), (x + 70, gy)], "#c2a55e")


def fence(x, gy, w):
    s = ""
    for i in range(int(w // 22) + 1):
        s += rect(x + i * 22, gy - 26, 5, 26, "#7b5b3b")
    s += rect(x, gy - 20, w + 5, 4, "#7b5b3b") + rect(x, gy - 10, w + 5, 4, "#7b5b3b")
    return s


def wall_tower(x, gy, rnd, ruined):
    w = 90
    h = rnd.uniform(140, 180)
    s = rect(x, gy - h, w, h, "#918d80")
    for i in range(4):
        s += rect(x + i * 24, gy - h - 16, 16, 16, "#918d80")
    if ruined:
        s += poly([(x + 40, gy - h), (x + 60, gy - h + 40), (x + 90, gy - h + 20), (x + 90, gy - h)], "#6e6b61")
    s += rect(x + 36, gy - h + 40, 14, 26, "#3d3a32")
    return s


def cliff(x, gy, w, h, rnd, color="#b39d6c", shade="#927d52"):
    pts = [(x, gy)]
    n = 7
    for i in range(n + 1):
        px = x + w * i / n
        py = gy - h * (0.55 + 0.45 * math.sin(math.pi * i / n)) + rnd.uniform(-10, 10)
        pts.append((px, py))
    pts.append((x + w, gy))
    s = poly(pts, color)
    for i in range(3):
        sx = x + w * (0.2 + 0.25 * i)
        s += poly([(sx, gy), (sx + 12, gy - h * 0.5), (sx + 30, gy)], shade, 'stroke="none"')
    return s


def rails(x, gy, w):
    s = rect(x, gy - 8, w, 8, "#5e4630")
    for i in range(int(w // 24)):
        s += rect(x + i * 24, gy - 12, 10, 4, "#30312d")
    return s


def wagon(x, gy):
    s = rect(x, gy - 60, 120, 46, "#6b4a3a")
    s += rect(x + 10, gy - 52, 22, 16, "#3d3a32") + rect(x + 88, gy - 52, 22, 16, "#3d3a32")
    s += circle(x + 24, gy - 10, 10, "#30312d") + circle(x + 96, gy - 10, 10, "#30312d")
    return s


def rocks(x, gy, rnd, color="#8a8476"):
    s = ""
    for i in range(3):
        rx = x + i * 30 + rnd.uniform(-5, 5)
        r = rnd.uniform(14, 26)
        s += poly([(rx - r, gy), (rx - r * 0.6, gy - r), (rx + r * 0.2, gy - r * 1.3), (rx + r, gy - r * 0.4),
                   (rx + r * 1.1, gy)], color)
    return s


def ship(x, gy, rnd):
    s = poly([(x, gy - 16), (x + 110, gy - 16), (x + 96, gy), (x + 10, gy)], "#5e6468")
    s += rect(x + 30, gy - 34, 44, 18, "#6e757a")
    s += rect(x + 46, gy - 56, 8, 22, "#4b4c47")
    s += rect(x + 62, gy - 50, 8, 16, "#4b4c47")
    return s


# ---- layers

def sky_layer(kind):
    top, low, _ = SKIES[kind]
    w, h = 16, 320
    body = ('<defs><linearGradient id="g" x1="0" y1="0" x2="0" y2="1">'
            '<stop offset="0" stop-color="%s"/><stop offset="0.8" stop-color="%s"/>'
            '<stop offset="1" stop-color="%s"/></linearGradient></defs>' % (top, low, low))
    body += '<rect x="0" y="0" width="%d" height="%d" fill="url(#g)"/>' % (w, h)
    return svg(w, h, body, outline=False)


def cloud_layer(kind, seed):
    _, _, c = SKIES[kind]
    rnd = random.Random(seed)
    w, h = 16 * PPU, 2 * PPU
    body = ""
    for i in range(3):
        cx = w * (0.15 + 0.33 * i) + rnd.uniform(-40, 40)
        cy = rnd.uniform(60, 90)
        body += ellipse(cx, cy, rnd.uniform(90, 140), rnd.uniform(18, 26), c)
        body += ellipse(cx - 30, cy - 16, rnd.uniform(40, 60), rnd.uniform(20, 30), c)
        body += ellipse(cx + 36, cy - 12, rnd.uniform(34, 50), rnd.uniform(16, 24), c)
    return svg(w, h, '<g stroke-width="1.5" stroke="#8e8a80">%s</g>' % body)


def far_layer(color, seed, jagged=False, sea=None):
    rnd = random.Random(seed)
    w, h = 12 * PPU, 3 * PPU
    body = ""
    if sea:
        body += silhouette(ridge(w, h * 0.56, h * 0.42, 10, rnd, 24), "#9a9a84", 1.5)
        body += rect(0, h * 0.55, w, h * 0.45, sea, 'stroke="none"')
        for i in range(6):
            y = h * 0.62 + i * 10
            x = rnd.uniform(0, w - 80)
            body += line(x, y, x + rnd.uniform(30, 80), y, "#c8d6d6", 2)
        body += ship(rnd.uniform(80, 300), h * 0.6, rnd) + ship(rnd.uniform(450, 640), h * 0.62, rnd)
    else:
        body += silhouette(ridge(w, h, h * 0.45, 34, rnd, 48, smooth=not jagged), color, 1.5)
    return svg(w, h, body)


def mid_layer(features, ground, seed):
    """A strip of buildings, trees or cliffs standing on a low rise of `ground` colour."""
    rnd = random.Random(seed)
    w, h = 12 * PPU, 4 * PPU
    gy = h - 40
    body = ""
    for kind, x in features:
        body += FEATURES[kind](x, gy, rnd)
    body += silhouette(ridge(w, h, gy, 8, rnd, 24), ground)
    return svg(w, h, body)


FEATURES = {
    "house": lambda x, gy, r: house(x, gy, r),
    "house_grey": lambda x, gy, r: house(x, gy, r, wall="#a39e8e", roof="#5e5a52"),
    "ruin": lambda x, gy, r: house(x, gy, r, wall="#9d9280", ruined=True),
    "church": lambda x, gy, r: church(x, gy, r),
    "church_ruin": lambda x, gy, r: church(x, gy, r, ruined=True),
    "windmill": windmill,
    "poplar": poplar,
    "tree": tree,
    "tree_dry": lambda x, gy, r: tree(x, gy, r, color="#8a8248"),
    "stump": stump,
    "haystack": haystack,
    "fence": lambda x, gy, r: fence(x, gy, 120),
    "tower": lambda x, gy, r: wall_tower(x, gy, r, False),
    "tower_ruin": lambda x, gy, r: wall_tower(x, gy, r, True),
    "cliff": lambda x, gy, r: cliff(x, gy, 300, 170, r),
    "cliff_low": lambda x, gy, r: cliff(x, gy, 220, 100, r),
    "quarry": lambda x, gy, r: cliff(x, gy, 280, 150, r, color="#9c978a", shade="#77736a"),
    "rocks": rocks,
    "rails": lambda x, gy, r: rails(x, gy, 768 - x),
    "wagon": lambda x, gy, r: wagon(x, gy),
    "scrub": lambda x, gy, r: tree(x, gy + 30, r, color="#7f7a45"),
}


# The walkable ground seen at a slant: a band from BAND_NEAR under the walking line to BAND_FAR
# over it (world units), so a unit drawn anywhere in its depth spread still stands on earth.
BAND_FAR = 2.4
BAND_NEAR = 1.2
# The ground tile: its lip, the walking line's distance from its top, and how far it reaches down.
GROUND_LIP = 14
GROUND_PATH = GROUND_LIP + int(round(BAND_FAR * PPU))
GROUND_DEPTH = 5.8


def shade(color, k):
    """`color` darkened (k < 1) or lightened (k > 1)."""
    c = [int(color[i:i + 2], 16) for i in (1, 3, 5)]
    if k <= 1:
        c = [v * k for v in c]
    else:
        c = [v + (255 - v) * (k - 1) for v in c]
    return "#%02x%02x%02x" % tuple(int(max(0, min(255, v))) for v in c)


def ground_layer(top, deep, seed, craters=0, grass=None, sand=False):
    """The battlefield's own ground: the walkable band from its far edge (the tile's lip) down to
    its near edge, then the bank of earth below it to the bottom of the view. The walking line
    lies GROUND_PATH px under the tile's top."""
    rnd = random.Random(seed)
    w = 8 * PPU
    h = GROUND_PATH + int(round(GROUND_DEPTH * PPU))
    lip = GROUND_LIP
    near = GROUND_PATH + int(round(BAND_NEAR * PPU))
    far_tone = shade(grass or top, 1.12)
    body = ('<defs><linearGradient id="e" x1="0" y1="0" x2="0" y2="1">'
            '<stop offset="0" stop-color="%s"/><stop offset="%.3f" stop-color="%s"/>'
            '<stop offset="%.3f" stop-color="%s"/><stop offset="1" stop-color="%s"/></linearGradient>'
            '<linearGradient id="b" x1="0" y1="0" x2="0" y2="1">'
            '<stop offset="0" stop-color="%s"/><stop offset="1" stop-color="%s"/></linearGradient></defs>'
            % (far_tone, (near - lip) / h * 0.5, grass or top, near / h, top, deep, shade(top, 0.8), deep))
    # The band: lighter towards its far edge, as the light falls across the field.
    body += silhouette(ridge(w, h, lip, 3, rnd, 16), "url(#e)")
    if grass:
        # Grass over most of the band, worn back to mud along the walking line.
        body += poly(ridge(w, 40, lip, 3, random.Random(seed), 16)[:-1] + [(w, GROUND_PATH - 40), (0, GROUND_PATH - 40)],
                     grass, 'stroke="none" opacity="0.85"')
        for i in range(40):
            x = rnd.uniform(0, w - 8)
            y = rnd.uniform(lip + 6, near - 8)
            body += line(x, y, x + rnd.uniform(-3, 3), y - rnd.uniform(4, 8), shade(grass, 0.7), 1.5)
    # Ruts along the walking line, drawn flat as the band is seen at a slant.
    for i in range(6):
        y = GROUND_PATH + rnd.uniform(-50, 40)
        x = rnd.uniform(0, w - 120)
        body += line(x, y, x + rnd.uniform(60, 140), y + rnd.uniform(-3, 3), shade(top, 0.75), 2)
    # The band's near edge and the bank of earth under it.
    edge = ridge(w, h, near, 4, rnd, 16)
    body += silhouette(edge, "url(#b)")
    for i in range(5):
        y = near + 30 + i * 50 + rnd.uniform(-10, 10)
        x = rnd.uniform(0, w - 140)
        body += line(x, y, x + rnd.uniform(80, 160), y + rnd.uniform(-4, 4), shade(deep, 0.8), 2)
    for i in range(craters):
        cx = rnd.uniform(40, w - 40)
        cy = rnd.uniform(lip + 40, near - 30)
        # Nearer craters look bigger and rounder.
        depth = (cy - lip) / (near - lip)
        rx = rnd.uniform(26, 44) * (0.8 + 0.5 * depth)
        ry = rx * (0.22 + 0.14 * depth)
        body += ellipse(cx, cy, rx + 6, ry + 3, shade(top, 0.85), 'stroke="none"')
        body += ellipse(cx, cy, rx, ry, "#3f3426", 'stroke-width="1.5"')
        body += ellipse(cx, cy + ry * 0.3, rx * 0.7, ry * 0.5, "#5a4b36", 'stroke="none"')
    for i in range(18):
        x = rnd.uniform(0, w - 10)
        y = rnd.uniform(lip + 10, h - 10)
        c = "#c8b483" if sand else "#4f4230"
        body += ellipse(x, y, rnd.uniform(3, 8), rnd.uniform(2, 4), c, 'stroke="none"')
    return svg(w, h, body, outline=True)


# ---- the stage's own art

# The trench and roadblock pictures reach this far under the walking line (world units), past the
# band's near edge into the bank, where their cut shows.
STAGE_ART_BELOW = 1.9


def band_rows(h):
    """The picture rows of the band's far edge, the walking line and the near edge, for a stage
    picture `h` px high whose bottom lies STAGE_ART_BELOW under the walking line."""
    path = h - STAGE_ART_BELOW * PPU
    return path - BAND_FAR * PPU, path, path + BAND_NEAR * PPU


def trench():
    # A strip dug across the band, narrowing towards its far end, with sandbags along both lips
    # and its cut showing in the bank at the near edge.
    w = 1.6 * PPU
    h = (BAND_FAR + 0.35 + STAGE_ART_BELOW) * PPU
    far, path, near = band_rows(h)

    def side(t, left):
        # x of a lip at depth t (0 at the far edge, 1 at the near edge).
        half = 20 + 18 * t
        return w / 2 - half if left else w / 2 + half

    body = poly([(side(0, True) - 6, far - 4), (side(0, False) + 6, far - 4), (side(1, False) + 8, near + 4),
                 (side(1, True) - 8, near + 4)], "#4f4230", 'stroke="none"')
    body += poly([(side(0, True), far), (side(0, False), far), (side(1, False), near), (side(1, True), near)],
                 "#2e2419")
    # The left wall catches the light.
    body += poly([(side(0, True), far), (side(0, True) + 6, far + 4), (side(1, True) + 10, near - 2),
                  (side(1, True), near)], "#5a4b36", 'stroke="none"')
    # The cut through the bank under the near edge.
    body += poly([(side(1, True), near), (side(1, False), near), (side(1, False) - 6, h - 4), (side(1, True) + 6, h - 4)],
                 "#231b12")
    body += rect(side(1, True) + 8, h - 16, side(1, False) - side(1, True) - 16, 7, "#7b5b3b")
    # Duckboards along the floor.
    for i in range(9):
        t = (i + 0.5) / 9
        y = far + (near - far) * t
        body += line(side(t, True) + 6, y, side(t, False) - 4, y, "#6b5034", 2 + 2 * t)
    for left in (True, False):
        for i in range(11):
            t = i / 10
            y = far + (near - far) * t - 4
            x = side(t, left) + (-6 if left else 6)
            r = 5 + 4 * t
            body += ellipse(x, y, r, r * 0.65, "#a69a74", 'stroke-width="1.5"')
    return svg(int(w), int(h), body)


def roadblock():
    # Stakes strung with wire in a slanting row across the band.
    w = 1.4 * PPU
    h = (BAND_FAR + 0.9 + STAGE_ART_BELOW) * PPU
    far, path, near = band_rows(h)
    body = ""
    tops = []
    for i in range(5):
        t = i / 4
        y = far + 6 + (near - 6 - far - 6) * t
        x = w * (0.62 - 0.26 * t)
        s = 0.6 + 0.5 * t
        body += ellipse(x, y, 12 * s, 3.5 * s, "#3f3426", 'stroke="none"')
        body += poly([(x - 14 * s, y), (x + 5 * s, y - 40 * s), (x + 9 * s, y - 40 * s), (x - 9 * s, y)], "#5a412a")
        body += poly([(x + 14 * s, y), (x - 5 * s, y - 40 * s), (x - 9 * s, y - 40 * s), (x + 9 * s, y)], "#5a412a")
        tops.append((x, y - 30 * s, s))
    for k in (0.45, 0.85):
        pts = []
        for a, b in zip(tops, tops[1:]):
            for j in range(6):
                u = j / 6
                x = a[0] + (b[0] - a[0]) * u
                y = a[1] + (b[1] - a[1]) * u + 30 * a[2] * (1 - k) + 5 * math.sin(u * math.pi)
                pts.append((x, y))
        pts.append((tops[-1][0], tops[-1][1] + 30 * tops[-1][2] * (1 - k)))
        body += '<polyline points="%s" fill="none" stroke="#30312d" stroke-width="1.5" stroke-dasharray="4 2"/>' % (
            " ".join("%.1f,%.1f" % p for p in pts))
    return svg(int(w), int(h), body)


def prop(kind):
    rnd = random.Random(sum(map(ord, kind)))
    if kind == "crates":
        body = rect(4, 22, 34, 30, "#7b5b3b") + rect(30, 30, 26, 22, "#8a6a45") + line(4, 37, 38, 37)
        return svg(60, 56, body)
    if kind == "barrel":
        return svg(34, 44, rect(4, 4, 26, 38, "#5e4630", 'rx="5"') + line(4, 16, 30, 16) + line(4, 30, 30, 30))
    if kind == "stump":
        return svg(40, 70, stump(20, 68, rnd))
    if kind == "helmet":
        return svg(40, 22, poly([(4, 20), (8, 8), (20, 3), (32, 8), (36, 20)], "#4b4c47"))
    return svg(40, 40, circle(20, 20, 16, "#6b5a40"))


# ---- ambience and effects

def bird():
    body = path_d("M4 14 Q 14 2 22 12 Q 30 2 40 14 Q 30 8 22 16 Q 14 8 4 14 Z", "#2c2820")
    return svg(44, 20, body, outline=False)


def path_d(d, f, extra=""):
    return '<path d="%s" fill="%s" %s/>' % (d, f, extra)


def leaf():
    return svg(16, 16, path_d("M2 8 Q 8 1 14 8 Q 8 15 2 8 Z", "#8a7a3a", 'stroke="#4f4230" stroke-width="1"'),
               outline=False)


def raindrop():
    # Particles are square: the streak runs down the middle of a square picture.
    return svg(24, 24, '<line x1="13" y1="1" x2="11" y2="23" stroke="#c9d2d4" stroke-width="1.6" '
               'stroke-linecap="round" opacity="0.85"/>', outline=False)


def tracer():
    body = ('<defs><linearGradient id="t" x1="0" y1="0" x2="1" y2="0"><stop offset="0" stop-color="#fff1b8"/>'
            '<stop offset="1" stop-color="#fff1b8" stop-opacity="0"/></linearGradient></defs>'
            '<rect x="0" y="2" width="192" height="3" rx="1.5" fill="url(#t)"/>')
    return svg(192, 7, body, outline=False)


def soft(name, color, core=None):
    """A round soft particle: a radial fade from `core` to `color` to clear."""
    core = core or color
    body = ('<defs><radialGradient id="r"><stop offset="0" stop-color="%s"/><stop offset="0.55" '
            'stop-color="%s" stop-opacity="0.85"/><stop offset="1" stop-color="%s" stop-opacity="0"/>'
            '</radialGradient></defs><circle cx="32" cy="32" r="32" fill="url(#r)"/>' % (core, color, color))
    return svg(64, 64, body, outline=False)


def puff(color, shade):
    body = circle(30, 36, 20, color) + circle(42, 28, 16, color) + circle(22, 24, 14, color)
    body += circle(36, 40, 12, shade, 'stroke="none"')
    return svg(64, 64, '<g stroke-width="2" stroke="%s">%s</g>' % (shade, body), outline=False)


def flash():
    pts = []
    for i in range(16):
        a = 2 * math.pi * i / 16
        r = 30 if i % 2 == 0 else 12
        pts.append((32 + r * math.cos(a), 32 + r * math.sin(a)))
    body = poly(pts, "#f2b440", 'stroke="#b5652a" stroke-width="2"') + circle(32, 32, 9, "#fff1b8", 'stroke="none"')
    return svg(64, 64, body, outline=False)


def flame():
    body = path_d("M32 60 Q 8 44 20 24 Q 24 36 30 30 Q 26 14 38 4 Q 36 22 46 26 Q 56 44 32 60 Z", "#eb9a2c",
                  'stroke="#93392c" stroke-width="2"')
    body += path_d("M32 56 Q 20 46 28 36 Q 32 42 36 36 Q 44 46 32 56 Z", "#fff1b8", 'stroke="none"')
    return svg(64, 64, body, outline=False)


def drop(color):
    return svg(24, 24, path_d("M12 2 Q 22 14 12 22 Q 2 14 12 2 Z", color, 'stroke="#4a1a14" stroke-width="1.5"'),
               outline=False)


def spark():
    return svg(16, 16, circle(8, 8, 6, "#fff1b8", 'stroke="#eb9a2c" stroke-width="2"'), outline=False)


def shard():
    return svg(16, 16, poly([(2, 10), (6, 2), (14, 5), (12, 14)], "#4f4230", 'stroke="#2c2820" stroke-width="1.5"'),
               outline=False)


# ---- the backgrounds: sky, clouds, far, middle and ground layers

LOC1_GROUND = ("#6b5a3a", "#3f3324", "#6f7440")
GALLIP_GROUND = ("#b39d6c", "#7a6845", None)
SOMME_GROUND = ("#5a4a36", "#2e261b", None)


def loc1_mid(i):
    sets = [
        [("poplar", 40), ("house", 110), ("house", 230), ("church", 380), ("poplar", 540), ("tree", 640)],
        [("haystack", 60), ("fence", 170), ("tree", 360), ("windmill", 480), ("haystack", 640)],
        [("tree", 50), ("tree", 140), ("poplar", 230), ("house_grey", 330), ("tree", 520), ("tree", 650)],
        [("ruin", 60), ("house", 200), ("church_ruin", 360), ("ruin", 540), ("poplar", 700)],
        [("poplar", 60), ("poplar", 110), ("poplar", 160), ("house", 300), ("haystack", 470), ("poplar", 640)],
        [("windmill", 80), ("fence", 220), ("tree", 420), ("house_grey", 520), ("tree", 700)],
        [("ruin", 40), ("stump", 220), ("tree_dry", 300), ("ruin", 420), ("stump", 600), ("tree_dry", 680)],
    ]
    return sets[i]


BOSS_MID = [
    ("Citadel", [("tower", 60), ("tower_ruin", 240), ("tower", 420), ("tower", 600)], "grey"),
    ("Farm", [("house", 80), ("haystack", 250), ("haystack", 330), ("fence", 430), ("windmill", 600)], "dawn"),
    ("Quarry", [("quarry", 20), ("rocks", 380), ("quarry", 460)], "overcast"),
    ("Railway", [("rails", 0), ("wagon", 60), ("wagon", 200), ("house_grey", 420), ("tree", 620)], "storm"),
    ("Ridge", [("cliff_low", 30), ("tree", 320), ("cliff_low", 420), ("stump", 700)], "dusk"),
    ("Village", [("ruin", 40), ("church_ruin", 200), ("house", 380), ("ruin", 520), ("house_grey", 640)], "smoke"),
]


def backgrounds():
    """Every background: name -> layers (image stem, relative velocity, y of the layer's bottom in
    world units over the walking line, tile width in world units)."""
    table = {}
    files = {}
    loc1_skies = ["clear", "overcast", "dawn", "dusk", "clear", "grey", "storm"]
    for i in range(7):
        name = "BG_%d" % (i + 1)
        sky = loc1_skies[i]
        files["sky_%s" % sky] = sky_layer(sky)
        files["clouds_%s" % sky] = cloud_layer(sky, 10 + i)
        files["%s_far" % name] = far_layer("#7f8a74" if i % 2 == 0 else "#86876f", 100 + i)
        files["%s_mid" % name] = mid_layer(loc1_mid(i), "#6e6f43" if i < 6 else "#6b5a40", 200 + i)
        files["%s_ground" % name] = ground_layer(LOC1_GROUND[0], LOC1_GROUND[1], 300 + i,
                                                 craters=2 + i // 2, grass=LOC1_GROUND[2] if i < 6 else None)
        table[name] = layers(sky, name)
    for i, (place, feats, sky) in enumerate(BOSS_MID):
        name = "BG_BOSS_%d" % (i + 1)
        files["sky_%s" % sky] = sky_layer(sky)
        files["clouds_%s" % sky] = cloud_layer(sky, 20 + i)
        files["%s_far" % name] = far_layer("#7d8075", 400 + i, jagged=place in ("Quarry", "Ridge"))
        files["%s_mid" % name] = mid_layer(feats, "#6b5a40", 500 + i)
        files["%s_ground" % name] = ground_layer(LOC1_GROUND[0], LOC1_GROUND[1], 600 + i, craters=3)
        table[name] = layers(sky, name)
    gallip = [
        [("cliff", 20), ("scrub", 380), ("cliff_low", 480)],
        [("cliff_low", 10), ("cliff", 260), ("scrub", 640)],
        [("rocks", 40), ("cliff", 200), ("rocks", 580)],
        [("cliff", 0), ("cliff", 380), ("scrub", 720)],
    ]
    for i in range(4):
        name = "BG_GALLIP_%d" % (i + 1)
        sky = "sea" if i != 2 else "clear"
        files["sky_%s" % sky] = sky_layer(sky)
        files["clouds_%s" % sky] = cloud_layer(sky, 30 + i)
        files["%s_far" % name] = far_layer("#a39a7a", 700 + i, sea="#5f8494")
        files["%s_mid" % name] = mid_layer(gallip[i], "#a38f60", 800 + i)
        files["%s_ground" % name] = ground_layer(GALLIP_GROUND[0], GALLIP_GROUND[1], 900 + i, craters=1, sand=True)
        table[name] = layers(sky, name)
    somme = [
        [("stump", 60), ("stump", 150), ("ruin", 300), ("stump", 500), ("stump", 620)],
        [("stump", 40), ("tree_dry", 200), ("stump", 330), ("stump", 460), ("church_ruin", 560)],
        [("ruin", 30), ("stump", 240), ("stump", 300), ("stump", 520), ("stump", 700)],
        [("stump", 80), ("stump", 120), ("tower_ruin", 320), ("stump", 560), ("stump", 690)],
        [("stump", 30), ("ruin", 150), ("stump", 380), ("stump", 430), ("stump", 620)],
    ]
    somme_skies = ["grey", "smoke", "storm", "overcast", "smoke"]
    for i in range(5):
        name = "BG_SOMME_%d" % (i + 1)
        sky = somme_skies[i]
        files["sky_%s" % sky] = sky_layer(sky)
        files["clouds_%s" % sky] = cloud_layer(sky, 40 + i)
        files["%s_far" % name] = far_layer("#6f6b5e", 1000 + i, jagged=True)
        files["%s_mid" % name] = mid_layer(somme[i], "#4f4230", 1100 + i)
        files["%s_ground" % name] = ground_layer(SOMME_GROUND[0], SOMME_GROUND[1], 1200 + i, craters=6)
        table[name] = layers(sky, name)
    return table, files


def layers(sky, name):
    # y is the layer's bottom edge relative to the walking line, scale its drawing's size (the
    # distant layers are drawn smaller). The ground tile reaches GROUND_DEPTH under the walking
    # line; the distant layers stand behind the band's far edge, lifted by `back`.
    back = BAND_FAR
    return [
        # The sky's top colour is the camera's clear colour: the picture is only the band near the
        # horizon, which keeps the frame's fill small.
        {"image": "sky_%s" % sky, "relativeVelocity": 0.0, "y": round(back - 0.5, 3), "tileWidth": 0, "width": 60,
         "height": 3.4, "clearColor": SKIES[sky][0]},
        {"image": "clouds_%s" % sky, "relativeVelocity": 0.05, "y": round(back + 2.6, 3), "tileWidth": 16},
        {"image": "%s_far" % name, "relativeVelocity": 0.25, "y": round(back - 0.3, 3), "tileWidth": 12, "scale": 0.8},
        {"image": "%s_mid" % name, "relativeVelocity": 0.55, "y": round(back - 0.5, 3), "tileWidth": 12, "scale": 0.75},
        {"image": "%s_ground" % name, "relativeVelocity": 1.0, "y": -GROUND_DEPTH, "tileWidth": 8},
    ]


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "art", "field")
    out = os.path.normpath(sys.argv[1] if len(sys.argv) > 1 else root)
    os.makedirs(out, exist_ok=True)
    table, files = backgrounds()
    files["trench"] = trench()
    files["roadblock"] = roadblock()
    for kind in ("crates", "barrel", "stump", "helmet"):
        files["prop_%s" % kind] = prop(kind)
    files["bird"] = bird()
    files["leaf"] = leaf()
    files["raindrop"] = raindrop()
    files["fx_tracer"] = tracer()
    files["fx_smoke"] = soft("smoke", "#8a857a", "#a39e92")
    files["fx_dark_smoke"] = soft("dark", "#4b4843", "#5c5954")
    files["fx_dust"] = soft("dust", "#a6936a", "#b9a77c")
    files["fx_gas"] = soft("gas", "#a9ad5c", "#c4c77a")
    files["fx_glow"] = soft("glow", "#f2b440", "#fff1b8")
    files["fx_puff"] = puff("#a39e92", "#6f6b63")
    files["fx_flash"] = flash()
    files["fx_flame"] = flame()
    files["fx_blood"] = drop("#93392c")
    files["fx_spark"] = spark()
    files["fx_shard"] = shard()
    for stem, text in sorted(files.items()):
        with open(os.path.join(out, stem + ".svg"), "w") as f:
            f.write(text)
    with open(os.path.join(out, "backgrounds.json"), "w") as f:
        json.dump({"pixelsPerUnit": PPU, "backgrounds": table}, f, indent=1, sort_keys=True)
        f.write("\n")
    print("wrote %d drawings and %d backgrounds to %s" % (len(files), len(table), out))


if __name__ == "__main__":
    main()
