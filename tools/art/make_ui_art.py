#!/usr/bin/env python3
"""Writes the UI art: one SVG per sprite under assets/art/ui/<group>/<stem>.svg, and the nine-slice
borders of the stretchable ones as assets/art/ui/slices.json.

Run `python3 tools/art/make_ui_art.py` after changing a drawing; the build rasterises the SVGs with
librsvg into the generated assets (ui/<stem>.png). Sizes are canvas units: the UI draws a sprite
pixel as one unit of its 1280 x 720 reference canvas."""

import json
import math
import os
import shutil
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from art_svg import OUTLINE, PALETTE, SIDES  # noqa: E402

C = {
    "out": OUTLINE, "cream": "#f1e6c8", "paper": "#d9c9a0", "paperD": "#b8a67a", "paperL": "#e8dcba",
    "mud": PALETTE["mud"], "mudD": PALETTE["mudD"], "night": "#3b342a", "nightL": "#51483a",
    "brass": PALETTE["brass"], "brassL": "#e0c069", "brassD": "#8a6c27",
    "red": PALETTE["red"], "redL": "#b8503d", "redD": "#6e2820",
    "green": "#66783a", "greenL": "#8a9e4e", "greenD": "#4a5829",
    "yellow": "#c99a2e", "yellowL": "#e8bf4f", "yellowD": "#93701f",
    "blue": "#4f6a80", "blueL": "#6d8aa0", "blueD": "#384c5c",
    "grey": "#6e6b61", "greyL": "#918d80", "greyD": "#4b4944",
    "wood": PALETTE["wood"], "woodD": PALETTE["woodD"], "woodL": "#9a7650",
    "steel": PALETTE["steel"], "steelL": PALETTE["steelL"], "skin": PALETTE["skin"],
    "khaki": SIDES["player"]["U"], "khakiD": SIDES["player"]["D"], "khakiL": SIDES["player"]["L"],
    "enemy": SIDES["enemy"]["U"], "enemyD": SIDES["enemy"]["D"], "enemyL": SIDES["enemy"]["L"],
    "sea": "#5d7a82", "seaD": "#46606a", "sky": "#a9ae9c", "sand": PALETTE["sand"], "sandD": PALETTE["sandD"],
    "flame": PALETTE["flame"], "flameC": PALETTE["flameC"], "gas": PALETTE["gas"],
}

SW = 3  # outline width in canvas units


def doc(w, h, body, defs=""):
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n%s%s\n</svg>\n'
            % (w, h, w, h, ("<defs>%s</defs>\n" % defs) if defs else "", body))


def attrs(fill, stroke=True, width=SW, extra=""):
    if 'stroke=' in extra:  # the caller strokes it in its own colour
        s = ' stroke-linejoin="round" stroke-linecap="round"'
    elif stroke:
        s = ' stroke="%s" stroke-width="%g" stroke-linejoin="round" stroke-linecap="round"' % (C["out"], width)
    else:
        s = ' stroke="none"'
    return 'fill="%s"%s %s' % (C.get(fill, fill), s, extra)


def rect(x, y, w, h, fill, rx=0, **kw):
    return '<rect x="%g" y="%g" width="%g" height="%g" rx="%g" %s/>' % (x, y, w, h, rx, attrs(fill, **kw))


def circle(cx, cy, r, fill, **kw):
    return '<circle cx="%g" cy="%g" r="%g" %s/>' % (cx, cy, r, attrs(fill, **kw))


def ellipse(cx, cy, rx, ry, fill, **kw):
    return '<ellipse cx="%g" cy="%g" rx="%g" ry="%g" %s/>' % (cx, cy, rx, ry, attrs(fill, **kw))


def poly(points, fill, **kw):
    return '<polygon points="%s" %s/>' % (" ".join("%.2f,%.2f" % p for p in points), attrs(fill, **kw))


def path(d, fill, **kw):
    return '<path d="%s" %s/>' % (d, attrs(fill, **kw))


def stroke_line(points, colour, width):
    """A thick line drawn with its outline: a dark stroke under a coloured one."""
    d = "M" + " L".join("%.2f %.2f" % p for p in points)
    return ('<path d="%s" fill="none" stroke="%s" stroke-width="%g" stroke-linejoin="round" stroke-linecap="round"/>'
            '<path d="%s" fill="none" stroke="%s" stroke-width="%g" stroke-linejoin="round" stroke-linecap="round"/>'
            % (d, C["out"], width + 2 * SW, d, C.get(colour, colour), width))


def star_points(cx, cy, r, inner=0.45, n=5, rot=-90):
    pts = []
    for i in range(2 * n):
        rr = r if i % 2 == 0 else r * inner
        a = math.radians(rot + i * 180 / n)
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return pts


def gear_points(cx, cy, r, teeth=8, depth=0.22):
    pts = []
    for i in range(teeth * 4):
        a = 2 * math.pi * (i - 0.5) / (teeth * 4)
        rr = r if (i % 4) in (1, 2) else r * (1 - depth)
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return pts


def scaled(body, s, dx=0, dy=0):
    return '<g transform="translate(%g %g) scale(%g)">%s</g>' % (dx, dy, s, body)


# ---- chrome ---------------------------------------------------------------------------------

def panel(w, h, fill, rim, light, rx=14):
    return (rect(1.5, 1.5, w - 3, h - 3, rim, rx) + rect(7, 7, w - 14, h - 14, fill, rx - 6, width=2) +
            rect(10, 9, w - 20, 3, light, 1.5, stroke=False))


def button(w, h, base, light, dark):
    return (rect(1.5, 1.5, w - 3, h - 3, dark, 12) + rect(1.5, 1.5, w - 3, h - 9, base, 12, stroke=False) +
            rect(1.5, 1.5, w - 3, h - 3, "none", 12) + rect(9, 6, w - 18, 4, light, 2, stroke=False))


def bubble_path(tail):
    """A rounded 93 x 93 box with a 16-unit tail out of the middle of one side."""
    x0, y0 = (17.5 if tail == "left" else 1.5), (17.5 if tail == "top" else 1.5)
    x1, y1, r = x0 + 93, y0 + 93, 18
    mx, my = (x0 + x1) / 2, (y0 + y1) / 2
    top = "H%g L%g %g L%g %g " % (mx - 10, mx, y0 - 16, mx + 10, y0) if tail == "top" else ""
    right = "V%g L%g %g L%g %g " % (my - 10, x1 + 16, my, x1, my + 10) if tail == "right" else ""
    bottom = "H%g L%g %g L%g %g " % (mx + 10, mx, y1 + 16, mx - 10, y1) if tail == "bottom" else ""
    left = "V%g L%g %g L%g %g " % (my + 10, x0 - 16, my, x0, my - 10) if tail == "left" else ""
    return ("M%g %g " % (x0 + r, y0) + top + "H%g Q%g %g %g %g " % (x1 - r, x1, y0, x1, y0 + r) + right +
            "V%g Q%g %g %g %g " % (y1 - r, x1, y1, x1 - r, y1) + bottom +
            "H%g Q%g %g %g %g " % (x0 + r, x0, y1, x0, y1 - r) + left + "V%g Q%g %g %g %g Z" % (y0 + r, x0, y0, x0 + r, y0))


def chrome():
    out = {}
    out["ui_panel"] = (doc(96, 96, panel(96, 96, "paper", "mud", "paperL")), (24, 24, 24, 24))
    out["ui_panel_dark"] = (doc(96, 96, panel(96, 96, "night", "mudD", "nightL")), (24, 24, 24, 24))
    ribbon = (poly([(2, 14), (30, 14), (30, 44), (2, 44), (12, 29)], "redD") +
              poly([(190, 14), (162, 14), (162, 44), (190, 44), (180, 29)], "redD") +
              rect(18, 4, 156, 34, "red", 3) + rect(24, 9, 144, 3, "redL", 1.5, stroke=False))
    out["ui_title_ribbon"] = (doc(192, 48, ribbon), (40, 12, 40, 12))
    for name, (b, l, d) in {"green": ("green", "greenL", "greenD"), "red": ("red", "redL", "redD"),
                            "yellow": ("yellow", "yellowL", "yellowD"), "blue": ("blue", "blueL", "blueD"),
                            "grey": ("grey", "greyL", "greyD")}.items():
        out["ui_button_" + name] = (doc(96, 48, button(96, 48, b, l, d)), (18, 18, 18, 18))
    out["ui_badge"] = (doc(32, 32, circle(16, 16, 13.5, "red") + circle(12, 11, 3.5, "redL", stroke=False)), None)
    out["ui_bar_frame"] = (doc(96, 24, rect(1.5, 1.5, 93, 21, "night", 10) +
                               rect(5, 5, 86, 5, "nightL", 2.5, stroke=False)), (12, 11, 12, 11))
    out["ui_bar_fill"] = (doc(48, 16, rect(0, 0, 48, 16, "greenL", 7, stroke=False) +
                              rect(0, 9, 48, 7, "green", 3.5, stroke=False) +
                              rect(5, 3, 38, 3, "#b4c479", 1.5, stroke=False)), (8, 7, 8, 7))
    out["ui_tab"] = (doc(96, 48, path("M1.5 46.5 V14 Q1.5 3 12.5 3 H83.5 Q94.5 3 94.5 14 V46.5 Z", "mudD") +
                         rect(10, 8, 76, 3, "mud", 1.5, stroke=False)), (16, 14, 16, 14))
    out["ui_tab_selected"] = (doc(96, 48, path("M1.5 46.5 V14 Q1.5 3 12.5 3 H83.5 Q94.5 3 94.5 14 V46.5 Z", "paper") +
                                  rect(10, 8, 76, 3, "paperL", 1.5, stroke=False) +
                                  rect(1.5, 40, 93, 6.5, "paperD", 0, stroke=False)), (16, 14, 16, 14))
    out["ui_card"] = (doc(96, 128, rect(1.5, 1.5, 93, 125, "paperD", 12) + rect(7, 7, 82, 114, "paper", 8, width=2)),
                      (22, 22, 22, 22))
    out["ui_card_selected"] = (doc(96, 128, rect(1.5, 1.5, 93, 125, "brassL", 12) +
                                   rect(4.5, 4.5, 87, 119, "brass", 10, stroke=False) +
                                   rect(9, 9, 78, 110, "paperL", 7, width=2)), (22, 22, 22, 22))
    out["ui_slot_empty"] = (doc(96, 96, rect(1.5, 1.5, 93, 93, "#3b342a99", 12, width=2) +
                                rect(8, 8, 80, 80, "none", 8, width=2, extra='stroke-dasharray="8 6" opacity="0.7"')),
                            (20, 20, 20, 20))
    out["ui_tooltip"] = (doc(96, 64, rect(1.5, 1.5, 93, 61, "night", 10) + rect(6, 6, 84, 3, "nightL", 1.5, stroke=False)),
                         (16, 16, 16, 16))
    out["ui_bubble"] = (doc(96, 96, rect(1.5, 1.5, 93, 93, "cream", 18) + rect(10, 8, 76, 3, "#ffffff", 1.5, stroke=False)),
                        (26, 26, 26, 26))
    # The popup's bubbles: the tail points at the spot the popup is placed on (its pivot).
    for side in ("left", "right", "top", "bottom"):
        # LEFT places the popup left of its point, so its tail sits on the right, and so on.
        facing = {"left": "right", "right": "left", "top": "bottom", "bottom": "top"}[side]
        w, h = (112, 96) if facing in ("right", "left") else (96, 112)
        body = path(bubble_path(facing), "cream")
        border = {"left": (42, 26, 26, 26), "right": (26, 26, 42, 26),
                  "top": (26, 26, 26, 42), "bottom": (26, 42, 26, 26)}[facing]
        out["ui_bubble_" + side] = (doc(w, h, body), border)
    out["ui_arrow"] = (doc(64, 64, poly([(22, 4), (42, 4), (42, 30), (58, 30), (32, 60), (6, 30), (22, 30)], "yellowL") +
                           poly([(27, 9), (32, 9), (32, 34), (27, 34)], "#f6dc8a", stroke=False)), None)
    out["ui_toggle_on"] = (doc(64, 32, rect(1.5, 1.5, 61, 29, "green", 14.5) + circle(47, 16, 10.5, "cream")), None)
    out["ui_toggle_off"] = (doc(64, 32, rect(1.5, 1.5, 61, 29, "greyD", 14.5) + circle(17, 16, 10.5, "greyL")), None)
    out["ui_input"] = (doc(96, 40, rect(1.5, 1.5, 93, 37, "paperL", 8) + rect(5, 5, 86, 4, "paperD", 2, stroke=False)),
                       (12, 12, 12, 12))
    grad = ('<linearGradient id="s" x1="0" y1="0" x2="1" y2="0">'
            '<stop offset="0" stop-color="#ffffff" stop-opacity="0"/>'
            '<stop offset="0.5" stop-color="#ffffff" stop-opacity="0.75"/>'
            '<stop offset="1" stop-color="#ffffff" stop-opacity="0"/></linearGradient>')
    out["ui_shine"] = (doc(64, 128, '<polygon points="24,0 56,0 40,128 8,128" fill="url(#s)"/>', grad), None)
    glow = ('<radialGradient id="g"><stop offset="0" stop-color="#fff1b8" stop-opacity="0.9"/>'
            '<stop offset="0.55" stop-color="#e8bf4f" stop-opacity="0.4"/>'
            '<stop offset="1" stop-color="#e8bf4f" stop-opacity="0"/></radialGradient>')
    out["ui_glow"] = (doc(128, 128, '<circle cx="64" cy="64" r="64" fill="url(#g)"/>', glow), None)
    return out


# ---- glyph icons (64 x 64, cream on any button) ----------------------------------------------

def glyphs():
    g = {}
    g["back"] = poly([(6, 32), (30, 8), (30, 22), (58, 22), (58, 42), (30, 42), (30, 56)], "cream")
    g["home"] = (poly([(32, 5), (60, 30), (52, 30), (52, 58), (12, 58), (12, 30), (4, 30)], "cream") +
                 rect(26, 38, 12, 20, "mud", 1, width=2.5))
    x = [(14, 8), (32, 26), (50, 8), (56, 14), (38, 32), (56, 50), (50, 56), (32, 38), (14, 56), (8, 50), (26, 32),
         (8, 14)]
    g["close"] = poly(x, "cream")
    g["pause"] = rect(14, 8, 13, 48, "cream", 3) + rect(37, 8, 13, 48, "cream", 3)
    g["play"] = poly([(16, 6), (56, 32), (16, 58)], "cream")
    g["lock"] = (stroke_line([(20, 30), (20, 20), (26, 11), (38, 11), (44, 20), (44, 30)], "greyL", 6) +
                 rect(10, 28, 44, 30, "brass", 5) + circle(32, 40, 4.5, "out", stroke=False) +
                 rect(30, 41, 4, 9, "out", 1, stroke=False))
    g["settings"] = poly(gear_points(32, 32, 27, 8, 0.24), "cream") + circle(32, 32, 8.5, "mud")
    g["star"] = poly(star_points(32, 34, 29), "yellowL") + poly(star_points(29, 28, 9), "#f6dc8a", stroke=False)
    g["star_empty"] = poly(star_points(32, 34, 29), "mudD")
    g["check"] = stroke_line([(10, 32), (26, 48), (54, 16)], "cream", 9)
    g["plus"] = poly([(25, 6), (39, 6), (39, 25), (58, 25), (58, 39), (39, 39), (39, 58), (25, 58), (25, 39), (6, 39),
                      (6, 25), (25, 25)], "cream")
    g["info"] = (circle(32, 32, 27, "blue") + circle(32, 18, 5, "cream", stroke=False) +
                 rect(27, 27, 10, 24, "cream", 2, stroke=False))
    g["music"] = (poly([(24, 44), (24, 10), (54, 4), (54, 38), (48, 38), (48, 14), (30, 18), (30, 44)], "cream") +
                  ellipse(19, 47, 9, 7, "cream") + ellipse(43, 41, 9, 7, "cream"))
    g["sound"] = (poly([(6, 24), (18, 24), (34, 10), (34, 54), (18, 40), (6, 40)], "cream") +
                  path("M42 22 Q48 32 42 42", "none", width=4) + path("M48 14 Q58 32 48 50", "none", width=4))
    return {"ui_icon_" + k: (doc(64, 64, v), None) for k, v in g.items()}


# ---- game icons ------------------------------------------------------------------------------

def coin(cx, cy, r, mark=True):
    body = circle(cx, cy, r, "brass") + circle(cx, cy, r * 0.72, "brassL", width=2)
    if mark:
        body += poly(star_points(cx, cy, r * 0.45), "brassD", stroke=False)
    return body


def coin_edge(cx, cy, rx, ry, thick):
    return (rect(cx - rx, cy, rx * 2, thick, "brassD", 0, stroke=False) +
            path("M%g %g V%g A%g %g 0 0 0 %g %g V%g" % (cx - rx, cy, cy + thick, rx, ry, cx + rx, cy + thick, cy),
                 "brassD") + ellipse(cx, cy, rx, ry, "brassL"))


def coin_stack(cx, base, n, rx=16, ry=6, step=7):
    body = ""
    for i in range(n):
        body += coin_edge(cx, base - i * step, rx, ry, step)
    return body


def banknote(x, y, w, h, rot=0):
    return ('<g transform="rotate(%g %g %g)">' % (rot, x + w / 2, y + h / 2) + rect(x, y, w, h, "greenL", 3) +
            rect(x + 5, y + 5, w - 10, h - 10, "none", 2, width=1.5) + circle(x + w / 2, y + h / 2, h * 0.24, "green", width=2) +
            '</g>')


def jerrycan(x, y, s=1.0, fill="green"):
    b = (rect(4, 10, 36, 46, fill, 4) + path("M8 4 H26 V10 H8 Z", fill) + rect(30, 3, 8, 8, "steel", 1, width=2) +
         path("M10 18 L34 48 M34 18 L10 48", "none", width=2.5))
    return scaled(b, s, x, y)


def medal(cx, cy, s=1.0):
    b = (poly([(-12, -28), (12, -28), (8, 0), (-8, 0)], "red") + rect(-3, -28, 6, 28, "cream", 0, stroke=False) +
         circle(0, 10, 15, "brass") + poly(star_points(0, 10, 10), "brassL", width=2))
    return scaled(b, s, cx, cy)


def flame(cx, cy, s=1.0):
    b = (path("M0 -30 C14 -16 22 -6 18 8 C15 20 7 26 0 26 C-9 26 -18 18 -18 6 C-18 -6 -8 -10 -6 -20 C-2 -12 0 -8 2 -6 "
              "C4 -14 2 -22 0 -30 Z", "redL") +
         path("M0 -6 C8 2 10 10 7 16 C5 20 2 22 0 22 C-5 22 -9 18 -9 12 C-9 6 -4 2 -2 -4 Z", "flame", width=2) +
         path("M0 8 C4 12 4 16 2 19 C0 20 -3 19 -3 16 C-3 13 -1 11 0 8 Z", "flameC", stroke=False))
    return scaled(b, s, cx, cy)


def chevrons(cx, cy, s=1.0):
    b = ""
    for i in range(3):
        y = -14 + i * 13
        b += poly([(-20, y), (0, y + 10), (20, y), (20, y + 8), (0, y + 18), (-20, y + 8)], "brassL")
    return scaled(b, s, cx, cy)


def crate(x, y, w, h, wood="wood", dark="woodD", trim=None):
    trim = trim or dark
    b = rect(x, y, w, h, wood, 3)
    for i in range(1, 3):
        b += '<line x1="%g" y1="%g" x2="%g" y2="%g" stroke="%s" stroke-width="2"/>' % (
            x + 4, y + h * i / 3, x + w - 4, y + h * i / 3, C[dark])
    b += rect(x, y, w, 8, trim, 2) + rect(x, y + h - 8, w, 8, trim, 2)
    b += path("M%g %g L%g %g" % (x + 6, y + h - 8, x + w - 6, y + 8), "none", width=5)
    b += '<path d="M%g %g L%g %g" stroke="%s" stroke-width="2.5"/>' % (x + 6, y + h - 8, x + w - 6, y + 8, C[trim])
    return b


def shield(cx, cy, s=1.0, fill="blueL"):
    b = path("M0 -26 L22 -18 C22 4 14 18 0 26 C-14 18 -22 4 -22 -18 Z", fill) + \
        path("M0 -18 L14 -13 C14 2 9 12 0 18 Z", "#ffffff44", stroke=False)
    return scaled(b, s, cx, cy)


def helmet(cx, cy, s=1.0, fill="khaki", light="khakiL"):
    b = (ellipse(0, 6, 28, 7, fill) + path("M-18 4 C-18 -14 18 -14 18 4 Z", fill) +
         path("M-10 -6 C-6 -10 0 -11 4 -10", "none", width=0, extra='stroke="%s" stroke-width="3"' % C[light]))
    return scaled(b, s, cx, cy)


def hourglass(cx, cy, s=1.0):
    b = (rect(-18, -28, 36, 6, "wood", 2) + rect(-18, 22, 36, 6, "wood", 2) +
         path("M-13 -22 H13 C13 -8 3 -4 3 0 C3 4 13 8 13 22 H-13 C-13 8 -3 4 -3 0 C-3 -4 -13 -8 -13 -22 Z", "#cfd8cc") +
         path("M-8 -14 H8 C6 -8 2 -6 0 -3 C-2 -6 -6 -8 -8 -14 Z", "sand", stroke=False) +
         path("M-9 20 C-6 12 6 12 9 20 Z", "sand", stroke=False))
    return scaled(b, s, cx, cy)


def shell(cx, cy, s=1.0, rot=0):
    b = ('<g transform="rotate(%g)">' % rot + rect(-8, -6, 16, 28, "brass", 2) + path("M-8 -6 C-8 -20 0 -28 0 -28 C0 -28 8 -20 8 -6 Z",
                                                                                     "steelL") +
         rect(-8, 10, 16, 4, "brassD", 0, width=2) + '</g>')
    return scaled(b, s, cx, cy)


def badge_round(body, ring="brass", back="night"):
    return circle(32, 32, 29, ring) + circle(32, 32, 23, back, width=2) + body


def bolt(cx, cy, s=1.0, fill="yellowL"):
    return scaled(poly([(4, -26), (-14, 4), (-2, 4), (-6, 26), (14, -6), (2, -6)], fill), s, cx, cy)


def swords(cx, cy, s=1.0):
    b = ""
    for a in (-40, 40):
        b += ('<g transform="rotate(%g)">' % a + rect(-3, -28, 6, 36, "steelL", 2) + rect(-9, 8, 18, 5, "brass", 2) +
              rect(-3, 13, 6, 12, "wood", 2) + '</g>')
    return scaled(b, s, cx, cy)


def red_cross(cx, cy, s=1.0):
    return scaled(circle(0, 0, 20, "cream") + poly([(-5, -15), (5, -15), (5, -5), (15, -5), (15, 5), (5, 5), (5, 15),
                                                     (-5, 15), (-5, 5), (-15, 5), (-15, -5), (-5, -5)], "red", width=2),
                  s, cx, cy)


def gift(x, y, w, h):
    return (rect(x, y + h * 0.3, w, h * 0.7, "red", 3) + rect(x - 3, y + h * 0.18, w + 6, h * 0.18, "redL", 3) +
            rect(x + w / 2 - 5, y + h * 0.18, 10, h * 0.82, "brassL", 0, width=2) +
            path("M%g %g C%g %g %g %g %g %g" % (x + w / 2, y + h * 0.18, x + w / 2 - 18, y - 6, x + w / 2 - 20, y + 8,
                                                 x + w / 2, y + h * 0.18), "brassL", width=2.5) +
            path("M%g %g C%g %g %g %g %g %g" % (x + w / 2, y + h * 0.18, x + w / 2 + 18, y - 6, x + w / 2 + 20, y + 8,
                                                 x + w / 2, y + h * 0.18), "brassL", width=2.5))


def folded_map(x, y, w, h, route=True):
    third = w / 3
    b = (poly([(x, y + 6), (x + third, y), (x + 2 * third, y + 6), (x + w, y), (x + w, y + h - 6), (x + 2 * third, y + h),
               (x + third, y + h - 6), (x, y + h)], "paper") +
         poly([(x + third, y), (x + 2 * third, y + 6), (x + 2 * third, y + h), (x + third, y + h - 6)], "paperD", width=2))
    b += path("M%g %g Q%g %g %g %g T%g %g" % (x + 6, y + h * 0.7, x + w * 0.3, y + h * 0.2, x + w * 0.55, y + h * 0.5,
                                               x + w - 10, y + h * 0.3), "none", stroke=False,
              extra='stroke="%s" stroke-width="1.8" stroke-dasharray="4 3"' % C["green"])
    if route:
        b += path("M%g %g Q%g %g %g %g" % (x + 8, y + h * 0.35, x + w * 0.45, y + h * 0.9, x + w - 12, y + h * 0.6),
                  "none", stroke=False, extra='stroke="%s" stroke-width="3" stroke-dasharray="6 4"' % C["red"])
        b += poly([(x + w - 16, y + h * 0.48), (x + w - 6, y + h * 0.6), (x + w - 18, y + h * 0.7)], "red", width=1.5)
    return b


def game_icons():
    out = {}
    icon = lambda body: doc(64, 64, body)  # noqa: E731
    out["resource_coins"] = icon(coin_stack(24, 48, 2, 16, 6, 7) + coin(40, 30, 18))
    out["resource_cash"] = icon(banknote(4, 18, 48, 28, -12) + banknote(12, 22, 48, 28, 6))
    out["resource_courage"] = icon(medal(32, 30, 1.0))
    out["resource_experience"] = icon(chevrons(32, 30, 1.15))
    out["resource_fuel"] = icon(jerrycan(10, 4, 1.05))
    out["resource_rage"] = icon(flame(32, 33, 1.0))
    out["courage_resource_thumb"] = doc(96, 96, medal(48, 46, 1.5))
    out["rage_points_resource_thumb"] = doc(96, 96, flame(48, 50, 1.5))
    out["booster_artillery_icon"] = icon(badge_round(shell(32, 32, 0.8, 30)))
    out["booster_attack_icon"] = icon(badge_round(swords(32, 30, 0.72)))
    out["booster_medic_icon"] = icon(badge_round(red_cross(32, 32, 0.85)))
    out["booster_production_icon"] = icon(badge_round(poly(gear_points(32, 32, 16, 8, 0.28), "steelL") +
                                                      circle(32, 32, 5, "night", width=2)))
    out["booster_reinforcement_icon"] = icon(badge_round(helmet(28, 36, 0.62) + scaled(
        poly([(-3, -9), (3, -9), (3, -3), (9, -3), (9, 3), (3, 3), (3, 9), (-3, 9), (-3, 3), (-9, 3), (-9, -3), (-3, -3)],
             "greenL", width=2), 1, 43, 22)))
    out["booster_shield_icon"] = icon(badge_round(shield(32, 32, 0.72)))
    out["booster_timefiller_icon"] = icon(badge_round(hourglass(32, 32, 0.62)))
    out["crate_military_icon"] = icon(crate(6, 12, 52, 44) + poly(star_points(32, 34, 8), "cream", width=1.5))
    out["crate_legendary_icon"] = icon(circle(32, 34, 30, "#e8bf4f55", stroke=False) +
                                       crate(6, 12, 52, 44, "woodD", "night", "brass") +
                                       poly(star_points(32, 34, 9), "brassL", width=1.5))
    out["crate_booster_icon"] = icon(crate(6, 12, 52, 44, "blue", "blueD", "blueD") + bolt(32, 34, 0.5))
    big = lambda body: doc(96, 96, body)  # noqa: E731
    out["ShopCoin"] = big(coin_stack(30, 74, 3, 20, 7, 8) + coin(58, 46, 24))
    out["ShopFreeCoins"] = big(coin(42, 50, 30) + circle(70, 70, 18, "green") + poly([(64, 60), (80, 70), (64, 80)],
                                                                                     "cream", width=2))
    out["ShopPacks"] = big(crate(8, 44, 46, 42) + crate(44, 50, 44, 36, "blue", "blueD", "blueD") +
                           crate(26, 10, 42, 36, "woodL", "woodD"))
    out["ShopCrates"] = big(crate(10, 22, 76, 64) + poly(star_points(48, 54, 12), "cream", width=2))
    out["ShopMaps"] = big(folded_map(8, 18, 80, 60))
    out["ShopBonus"] = big(gift(18, 20, 60, 64))
    out["shop_coins_1"] = big(coin(36, 58, 20) + coin(58, 52, 18))
    out["shop_coins_2"] = big(coin_stack(34, 74, 3, 18, 7, 8) + coin(62, 56, 20))
    out["shop_coins_3"] = big(coin_stack(26, 78, 4, 16, 6, 8) + coin_stack(56, 80, 3, 16, 6, 8) + coin(66, 40, 20))
    out["shop_coins_4"] = big(crate(10, 44, 76, 44, "woodD", "night", "brass") + coin(30, 38, 16) + coin(52, 32, 18) +
                              coin(70, 40, 15))
    out["shop_fuel_1"] = big(jerrycan(24, 14, 1.3))
    out["shop_fuel_2"] = big(jerrycan(4, 24, 1.05) + jerrycan(48, 24, 1.05) + jerrycan(26, 6, 1.1, "greenL"))
    out["shop_combo"] = big(crate(6, 40, 52, 46) + jerrycan(56, 34, 0.9) + coin(34, 28, 18))
    out["swipe_thumb"] = big(circle(34, 20, 12, "#f1e6c855", stroke=False) +
                             path("M28 18 C28 12 38 12 38 18 V44 C42 40 52 42 52 48 C56 44 64 46 64 52 C68 50 76 52 76 58 "
                                  "V70 C76 82 68 90 56 90 H46 C38 90 32 86 28 78 L18 60 C14 54 22 48 28 54 Z", "skin"))
    return {k: (v, None) for k, v in out.items()}


def landscape(kind):
    w, h = 160, 96
    sky = {"western_front": "#a9ae9c", "gallipoli": "#b9b49a", "somme": "#9c9b8c"}[kind]
    b = rect(1.5, 1.5, w - 3, h - 3, sky, 10)
    clip = '<clipPath id="c"><rect x="3" y="3" width="%d" height="%d" rx="9"/></clipPath>' % (w - 6, h - 6)
    inner = ""
    if kind == "gallipoli":
        inner += rect(0, 54, w, 50, "sea", 0, stroke=False) + rect(0, 60, w, 3, "seaD", 0, stroke=False)
        inner += path("M0 40 L30 22 L52 30 L78 16 L104 34 L104 96 L0 96 Z", "sand", width=2)
        inner += path("M0 70 L40 62 L90 72 L110 96 L0 96 Z", "sandD", width=2)
        inner += circle(128, 24, 9, "#e8dcba", stroke=False)
    elif kind == "somme":
        inner += path("M0 50 Q40 42 80 50 T160 46 V96 H0 Z", "mud", width=2)
        for x, hgt in ((30, 30), (70, 22), (118, 34)):
            inner += path("M%g 52 L%g %g L%g %g L%g 52 Z" % (x - 3, x - 1, 52 - hgt, x + 2, 52 - hgt + 6, x + 4), "woodD",
                          width=2)
            inner += stroke_line([(x, 52 - hgt * 0.6), (x + 10, 52 - hgt * 0.8)], "woodD", 2)
        inner += ellipse(50, 74, 18, 5, "mudD", width=2) + ellipse(118, 80, 22, 6, "mudD", width=2)
    else:
        inner += path("M0 46 Q50 38 100 46 T160 42 V96 H0 Z", "khakiD", width=2)
        inner += rect(0, 62, w, 34, "mud", 0, width=2) + rect(0, 66, w, 10, "mudD", 0, stroke=False)
        for x in range(10, 160, 22):
            inner += '<line x1="%d" y1="56" x2="%d" y2="64" stroke="%s" stroke-width="2.5"/>' % (x, x, C["out"])
        inner += path("M0 58 " + " ".join("Q%d 52 %d 58" % (x + 5, x + 11) for x in range(0, 160, 11)), "none",
                      stroke=False, extra='stroke="%s" stroke-width="1.5"' % C["greyD"])
        inner += circle(128, 22, 8, "#e8dcba", stroke=False)
    b += '<g clip-path="url(#c)">%s</g>' % inner + rect(1.5, 1.5, w - 3, h - 3, "none", 10)
    return doc(w, h, b, clip)


def roster_icons():
    out = {}
    tile = lambda back, body: doc(96, 96, rect(1.5, 1.5, 93, 93, back, 16) + body)  # noqa: E731
    out["roster_troops"] = tile("khakiD", helmet(48, 54, 1.3))
    out["roster_support"] = tile("blueD", path("M12 50 L84 44 L86 52 L12 56 Z", "khakiL") +
                                 path("M30 36 H62 L66 66 H26 Z", "khaki") + rect(42, 28, 8, 44, "khakiD", 2) +
                                 path("M74 40 L88 34 L88 56 L74 52 Z", "khakiD"))
    out["roster_vehicles"] = tile("mudD", rect(16, 54, 64, 18, "khakiD", 8) + path("M22 54 L30 38 H68 L76 54 Z", "khaki") +
                                  rect(42, 30, 22, 12, "khaki", 3) + rect(62, 33, 24, 5, "steel", 1, width=2) +
                                  "".join(circle(x, 63, 5, "steel", width=2) for x in (26, 40, 54, 68)))
    out["roster_boosters"] = tile("night", circle(48, 48, 32, "brass") + circle(48, 48, 25, "nightL", width=2) +
                                  bolt(48, 48, 0.9))
    out["roster_bosses"] = tile("redD", helmet(48, 54, 1.3, "enemy", "enemyL") + rect(45, 22, 6, 12, "brass", 2))
    out["roster_enemy"] = tile("enemyD", helmet(48, 56, 1.3, "enemy", "enemyL") +
                               circle(48, 48, 30, "none", width=0, extra='stroke="%s" stroke-width="3"' % C["redL"]) +
                               '<path d="M48 10 V30 M48 66 V86 M10 48 H30 M66 48 H86" stroke="%s" stroke-width="3"/>'
                               % C["redL"])
    out["roster_daily"] = tile("green", rect(18, 22, 60, 58, "cream", 6) + rect(18, 22, 60, 16, "red", 6) +
                               rect(30, 14, 6, 16, "steel", 2, width=2) + rect(60, 14, 6, 16, "steel", 2, width=2) +
                               stroke_line([(34, 58), (44, 68), (64, 46)], "green", 5))
    out["roster_games"] = tile("blue", rect(14, 34, 68, 36, "greyL", 16) + rect(26, 46, 18, 6, "night", 1, stroke=False) +
                               rect(32, 40, 6, 18, "night", 1, stroke=False) + circle(62, 46, 5, "red", width=2) +
                               circle(70, 56, 5, "yellowL", width=2))
    out["other_game_courier"] = tile("khaki", path("M18 30 H78 V72 H18 Z", "cream") + path("M18 30 L48 54 L78 30", "none") +
                                     path("M70 58 L92 50 L84 66 Z", "paper", width=2) + circle(74, 30, 10, "red"))
    out["other_game_harbour"] = tile("sea", stroke_line([(48, 20), (48, 74)], "steelL", 6) +
                                     stroke_line([(34, 34), (62, 34)], "steelL", 5) +
                                     path("M22 56 Q26 78 48 78 Q70 78 74 56", "none", stroke=False,
                                          extra='stroke="%s" stroke-width="12"' % C["out"]) +
                                     path("M22 56 Q26 78 48 78 Q70 78 74 56", "none", stroke=False,
                                          extra='stroke="%s" stroke-width="6"' % C["steelL"]) +
                                     circle(48, 16, 6, "none", width=0, extra='stroke="%s" stroke-width="4"' % C["steelL"]))
    out["item_thumb_sandbox"] = doc(128, 128, rect(8, 60, 112, 48, "woodD", 6) + rect(14, 52, 100, 44, "sand", 6) +
                                    ellipse(46, 70, 16, 6, "sandD", width=2) + path("M70 84 Q84 66 100 78", "none", width=2) +
                                    rect(36, 30, 3, 34, "steel", 1, width=1.5) + path("M39 30 L58 36 L39 42 Z", "khaki", width=2) +
                                    rect(86, 34, 3, 32, "steel", 1, width=1.5) + path("M89 34 L108 40 L89 46 Z", "enemy", width=2))
    for kind in ("western_front", "gallipoli", "somme"):
        out["location_" + kind] = landscape(kind)
    for kind in ("gallipoli", "somme"):
        out["map_" + kind] = doc(128, 96, folded_map(6, 8, 116, 80))
    return {k: (v, None) for k, v in out.items()}


GROUPS = {"chrome": chrome, "icons": glyphs, "items": game_icons, "menus": roster_icons}


def main():
    root = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "art", "ui"))
    out = sys.argv[1] if len(sys.argv) > 1 else root
    slices = {}
    seen = set()
    for group, make in GROUPS.items():
        folder = os.path.join(out, group)
        if os.path.isdir(folder):
            shutil.rmtree(folder)
        os.makedirs(folder)
        for stem, (svg, border) in sorted(make().items()):
            assert stem not in seen, "sprite %s is drawn twice" % stem
            seen.add(stem)
            with open(os.path.join(folder, stem + ".svg"), "w") as f:
                f.write(svg)
            if border:
                slices[stem] = list(border)
    with open(os.path.join(out, "slices.json"), "w") as f:
        f.write("{\n" + ",\n".join('  "%s": %s' % (k, json.dumps(v)) for k, v in sorted(slices.items())) + "\n}\n")
    print("wrote %d UI sprites to %s" % (len(seen), out))


if __name__ == "__main__":
    main()
