"""An armature under construction: parts (SVG images), bones, slots and animations, written in
the engine's armature format. Lengths are art pixels, y up, angles counter-clockwise."""

import json
import math
import os

from art_svg import document, fill, uses_side

FRAME = 1.0 / 24.0


class Rig:
    def __init__(self, name, family, scale=1.0):
        self.name = name
        self.family = family
        self.scale = scale
        self.parts = {}  # part name -> (w, h, body)
        self.bones = []
        self.bone_names = set()
        self.slots = []
        self.side_slots = []
        self.animations = []
        self.animator = None
        self.notes = {}

    # ---- structure
    def part(self, name, w, h, body):
        self.parts[name] = (w, h, body)
        return name

    def bone(self, name, parent=None, x=0.0, y=0.0, rotation=0.0, length=0.0, scale=None):
        assert name not in self.bone_names, name
        b = {"name": name}
        if parent:
            assert parent in self.bone_names, parent
            b["parent"] = parent
        for k, v in (("x", x), ("y", y), ("rotation", rotation), ("length", length)):
            if v:
                b[k] = round(v, 2)
        if scale is not None:
            b["scaleX"] = b["scaleY"] = scale
        self.bones.append(b)
        self.bone_names.add(name)
        return name

    def slot(self, name, bone, part, x=0.0, y=0.0, rotation=0.0, pivot=(0.5, 0.5), hidden=False,
             width=None, more=()):
        """A slot showing `part`; a part in side colours gets an "_enemy" twin attachment.
        `more` lists further (attachment name, part) pairs drawn at the same place."""
        atts = []
        sided = False
        for att_name, part_name in ((part, part),) + tuple(more):
            w, h, body = self.parts[part_name]
            a = {"name": att_name, "image": part_name + ".png", "width": round(width or w, 2),
                 "height": h, "x": round(x, 2), "y": round(y, 2)}
            if rotation:
                a["rotation"] = round(rotation, 2)
            if pivot != (0.5, 0.5):
                a["pivotX"], a["pivotY"] = round(pivot[0], 4), round(pivot[1], 4)
            atts.append(a)
            if uses_side(body):
                sided = True
                e = dict(a)
                e["name"] = att_name + "_enemy"
                e["image"] = part_name + "_enemy.png"
                atts.append(e)
        s = {"name": name, "bone": bone, "attachments": atts}
        if not hidden:
            s["attachment"] = part
        self.slots.append(s)
        if sided:
            self.side_slots.append(name)
        return name

    # ---- animations
    def anim(self, name, duration, bones=None, slots=None, events=None):
        """bones: {bone: {"rotate": [(t, angle[, curve])], "translate": [(t, x, y[, curve])],
        "scale": [(t, x, y[, curve])]}}; slots: {slot: {"attachment": [(t, name)],
        "color": [(t, colour[, curve])]}}; events: [(t, name)]."""
        a = {"name": name, "duration": round(duration, 4)}
        bl = []
        for bone, tl in (bones or {}).items():
            assert bone in self.bone_names, (self.name, name, bone)
            entry = {"bone": bone}
            for kind, keys in tl.items():
                out = []
                for k in keys:
                    if kind == "rotate":
                        key = {"time": round(k[0], 4), "angle": round(k[1], 2)}
                        curve = k[2] if len(k) > 2 else None
                    else:
                        key = {"time": round(k[0], 4), "x": round(k[1], 3), "y": round(k[2], 3)}
                        curve = k[3] if len(k) > 3 else None
                    if curve:
                        key["curve"] = curve
                    out.append(key)
                entry[kind] = out
            bl.append(entry)
        if bl:
            a["bones"] = bl
        sl = []
        for slot, tl in (slots or {}).items():
            entry = {"slot": slot}
            if "attachment" in tl:
                entry["attachment"] = [{"time": round(t, 4), "name": n} for t, n in tl["attachment"]]
            if "color" in tl:
                entry["color"] = [dict({"time": round(k[0], 4), "color": k[1]},
                                       **({"curve": k[2]} if len(k) > 2 else {})) for k in tl["color"]]
            sl.append(entry)
        if sl:
            a["slots"] = sl
        if events:
            a["events"] = [{"time": round(t, 4), "name": n} for t, n in events]
        self.animations.append(a)

    def copy_anim(self, source, name):
        a = json.loads(json.dumps(next(x for x in self.animations if x["name"] == source)))
        a["name"] = name
        self.animations.append(a)

    def offset_pose(self, anim_name, offsets):
        """Adds a held pose to an animation: {bone: {"rotate": angle, "translate": (x, y)}} on top of
        whatever the animation keys."""
        a = next(x for x in self.animations if x["name"] == anim_name)
        timelines = {t["bone"]: t for t in a.setdefault("bones", [])}
        for bone, change in offsets.items():
            t = timelines.get(bone)
            if t is None:
                t = {"bone": bone}
                a["bones"].append(t)
                timelines[bone] = t
            if "rotate" in change:
                keys = t.setdefault("rotate", [{"time": 0, "angle": 0}])
                for k in keys:
                    k["angle"] = round(k.get("angle", 0) + change["rotate"], 2)
            if "translate" in change:
                keys = t.setdefault("translate", [{"time": 0, "x": 0, "y": 0}])
                for k in keys:
                    k["x"] = round(k.get("x", 0) + change["translate"][0], 3)
                    k["y"] = round(k.get("y", 0) + change["translate"][1], 3)

    def slot_names(self):
        return [s["name"] for s in self.slots]

    # ---- output
    def write(self, out_root):
        folder = os.path.join(out_root, self.name)
        os.makedirs(folder, exist_ok=True)
        wanted = set()
        zoom = 2.0 * self.scale
        for part, (w, h, body) in sorted(self.parts.items()):
            for side, suffix in ((None, ""), ("enemy", "_enemy")):
                if side and not uses_side(body):
                    continue
                file = part + suffix + ".svg"
                wanted.add(file)
                write_if_changed(os.path.join(folder, file), document(w, h, fill(body, side), zoom))
        for old in os.listdir(folder):
            if old.endswith(".svg") and old not in wanted:
                os.remove(os.path.join(folder, old))
        doc = {
            "name": self.name,
            "family": self.family,
            "art": "art/units/" + self.name,
            "pixelsPerUnit": 100,
        }
        if self.side_slots:
            # The enemy's look: each listed slot shows its attachment's "_enemy" twin.
            doc["sideSlots"] = self.side_slots
        doc.update(self.notes)
        doc["bones"] = self.bones
        doc["slots"] = self.slots
        doc["animations"] = self.animations
        if self.animator:
            doc["animator"] = self.animator
        text = json.dumps(doc, indent=1) + "\n"
        write_if_changed(os.path.join(out_root, self.name + ".json"), text)


def write_if_changed(file, text):
    """Keeps the time stamps of unchanged sources, so the build rasterises only what changed."""
    if os.path.exists(file):
        with open(file, encoding="utf-8") as f:
            if f.read() == text:
                return
    with open(file, "w", encoding="utf-8") as f:
        f.write(text)


def angle_to(dx, dy):
    return math.degrees(math.atan2(dy, dx))


def rotate(x, y, deg):
    r = math.radians(deg)
    return x * math.cos(r) - y * math.sin(r), x * math.sin(r) + y * math.cos(r)


EASE = [0.42, 0, 0.58, 1]
EASE_IN = [0.55, 0, 1, 0.6]
EASE_OUT = [0, 0.4, 0.45, 1]
