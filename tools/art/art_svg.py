"""Palette and SVG building blocks of the unit art: flat shapes, a dark outline, per-side colours."""

OUTLINE = "#2c2820"

PALETTE = {
    "skin": "#d6b08a", "skinD": "#b0875f", "boot": "#3b2f24", "leather": "#5e4630",
    "wood": "#7b5b3b", "woodD": "#5a412a", "steel": "#4b4c47", "steelL": "#77766c",
    "steelD": "#30312d", "canvas": "#a69a74", "canvasD": "#857955", "mud": "#6b5a40",
    "mudD": "#4f4230", "concrete": "#918d80", "concreteD": "#6e6b61", "flame": "#eb9a2c",
    "flameC": "#fff1b8", "smoke": "#5c5954", "gas": "#b0b466", "gasD": "#8c914a",
    "brass": "#b8953e", "red": "#93392c", "black": "#262522", "sand": "#b39d6c",
    "sandD": "#927d52", "glass": "#9fb2a8", "cloth": "#d8d2bc",
}

# Each side's uniform: U tunic, D shade, H helmet, L light trim.
SIDES = {
    "player": {"U": "#8b7d4a", "D": "#6a5e36", "H": "#6d6b42", "L": "#a89a66"},
    "enemy": {"U": "#5a6772", "D": "#414c56", "H": "#4c565d", "L": "#7a8791"},
}


def uses_side(body):
    return any("{%s}" % k in body for k in SIDES["player"])


def fill(body, side):
    """Replaces {name} placeholders by the palette and the side's colours."""
    out = body
    for k, v in SIDES[side or "player"].items():
        out = out.replace("{%s}" % k, v)
    for k, v in PALETTE.items():
        out = out.replace("{%s}" % k, v)
    return out


def document(w, h, body, zoom):
    """An SVG of w x h art pixels, rasterised at `zoom` output pixels per art pixel."""
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="-1 -1 %g %g">\n'
            '<g stroke="%s" stroke-width="1.4" stroke-linejoin="round" stroke-linecap="round">\n%s\n</g>\n</svg>\n'
            % (round((w + 2) * zoom), round((h + 2) * zoom), w + 2, h + 2, OUTLINE, body))


def rect(x, y, w, h, f, rx=0, extra=""):
    return '<rect x="%g" y="%g" width="%g" height="%g" rx="%g" fill="%s" %s/>' % (x, y, w, h, rx, f, extra)


def circle(cx, cy, r, f, extra=""):
    return '<circle cx="%g" cy="%g" r="%g" fill="%s" %s/>' % (cx, cy, r, f, extra)


def ellipse(cx, cy, rx, ry, f, extra=""):
    return '<ellipse cx="%g" cy="%g" rx="%g" ry="%g" fill="%s" %s/>' % (cx, cy, rx, ry, f, extra)


def poly(points, f, extra=""):
    return '<polygon points="%s" fill="%s" %s/>' % (" ".join("%g,%g" % p for p in points), f, extra)


def path(d, f, extra=""):
    return '<path d="%s" fill="%s" %s/>' % (d, f, extra)


def line(x1, y1, x2, y2, color, width=1.4):
    return '<line x1="%g" y1="%g" x2="%g" y2="%g" stroke="%s" stroke-width="%g"/>' % (
        x1, y1, x2, y2, color, width)


def noline(s):
    """A shape drawn without the outline (highlights, glows)."""
    return s.replace("/>", ' stroke="none"/>', 1)
