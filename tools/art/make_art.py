#!/usr/bin/env python3
"""Writes the unit art: one SVG per body part (and per side where a part wears the side's colour)
under assets/art/units/<template>/, and each template's armature as assets/art/units/<template>.json.

Run `python3 tools/art/make_art.py` after changing a drawing or a rig; the build rasterises the
SVGs with librsvg into the generated assets."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import art_infantry  # noqa: E402
import art_machines  # noqa: E402


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "art", "units")
    out = os.path.normpath(sys.argv[1] if len(sys.argv) > 1 else root)
    os.makedirs(out, exist_ok=True)
    rigs = art_infantry.all_rigs() + art_machines.all_rigs()
    names = [r.name for r in rigs]
    assert len(names) == len(set(names)), "a template is drawn twice"
    for r in rigs:
        r.write(out)
    print("wrote %d armatures to %s" % (len(rigs), out))


if __name__ == "__main__":
    main()
