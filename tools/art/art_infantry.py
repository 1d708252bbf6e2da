"""Soldiers and the human bosses: one skeleton, told apart by headgear, weapon, kit and pose."""

import math

from art_rig import EASE, EASE_IN, EASE_OUT, FRAME, Rig, angle_to, rotate
from art_svg import circle, ellipse, line, noline, path, poly, rect

HIP_Y = 53.0
SHOULDER_B = (0.0, 36.0)
SHOULDER_F = (3.0, 36.0)


# ---------------------------------------------------------------- body parts
def thigh(r, name="thigh"):
    return r.part(name, 27, 12, rect(0, 0.5, 27, 11, "{U}", rx=5))


def shin(r, name="shin"):
    # The leg's top edge faces forward, so the boot's toe points up the image.
    return r.part(name, 30, 16, rect(0, 5.5, 22, 10, "{D}", rx=4)
                  + path("M20 5 L29 3 Q30.5 3 30.5 5 L30.5 15.5 L20 15.5 Z", "{boot}")
                  + path("M26 3.5 L30.5 0.5 L30.5 5 Z", "{boot}"))


def torso(r, coat=False, armour=False, name="torso"):
    h = 54 if coat else 44
    body = path("M3 %g Q1 6 6 2 L18 2 Q24 4 23.5 12 L23 %g Z" % (h - 2, h - 2), "{U}")
    belt_y = h - 14
    body += rect(0.5, belt_y, 23, 5, "{leather}", rx=1)
    body += rect(14, 8, 7, 8, "{D}", rx=1.5)
    body += line(6, 3, 12, belt_y, "{leather}", 2.2)
    if coat:
        body += path("M3 %g L1 %g L23 %g L23 %g Z" % (belt_y + 5, h - 0.5, h - 0.5, belt_y + 5), "{D}")
    if armour:
        body += path("M9 6 L23 6 L23 %g L9 %g Z" % (belt_y - 1, belt_y - 1), "{steel}")
        body += line(10, 14, 22, 14, "{steelD}") + line(10, 22, 22, 22, "{steelD}")
    return r.part(name, 24, h, body)


def arm(r, name="arm"):
    return r.part(name, 22, 9, rect(0, 0.5, 17, 8, "{U}", rx=4) + circle(18.5, 4.5, 3.6, "{skin}"))


def head(r, face="plain", name="head"):
    body = rect(7, 14, 7, 7, "{skinD}") + circle(10, 10, 8, "{skin}")
    body += poly([(16.5, 8), (20.5, 12), (16.8, 13.2)], "{skin}")
    body += circle(7.5, 11, 2, "{skinD}") + noline(circle(14.5, 8.5, 1.1, "{black}"))
    if face == "moustache":
        body += noline(path("M13 14.5 Q16 12.5 19.5 14.5 Q16 16 13 14.5 Z", "{black}"))
    if face == "respirator":
        body += circle(13.5, 8.5, 3.3, "{glass}") + rect(13, 12, 6, 5, "{steel}", rx=2)
        body += path("M16 16 Q12 22 6 20", "none", 'stroke-width="2.4"')
    if face == "scarf":
        body += path("M5 13 L19 13 L18.5 18 L6 18 Z", "{black}")
    return r.part(name, 21, 21, body)


HEADGEAR = {
    # name: (w, h, svg, x, y on the head bone; pivot at the bottom centre)
    "brodie": (34, 11, path("M7 8 Q8 0.5 17 0.5 Q26 0.5 27 8 Z", "{H}")
               + ellipse(17, 8.5, 16.5, 2.4, "{H}"), 0, 12),
    "stahl": (28, 17, path("M1 16 L3 9 Q4 0.5 14 0.5 Q24 0.5 25 8 L27.5 9.5 L24 11 L9 12 L6 16.5 Z", "{H}")
              + line(10, 10.5, 23, 10, "{D}"), -1, 9),
    "round": (24, 12, path("M1.5 11 Q1.5 0.5 12 0.5 Q22.5 0.5 22.5 11 Z", "{H}")
              + rect(0, 9.5, 24, 2.4, "{H}", rx=1), 0, 11),
    "peaked": (26, 14, path("M2 2 Q13 -1 24 2 L21 9 L5 9 Z", "{D}") + rect(4.5, 8, 17, 3.4, "{leather}")
               + path("M17 10.5 L26 11.5 L24.5 13.5 L17 12.6 Z", "{black}")
               + noline(circle(19, 6, 1.5, "{brass}")), 0, 12),
    "softcap": (24, 10, path("M3 9.5 Q2 1 12 0.8 Q21 1 21 6 L24 8.5 L20.5 9.5 Z", "{D}"), 0, 13),
    "beret": (22, 8, path("M1 7.5 Q0 1 10 0.6 Q21 0.6 21.5 5 Q18 7.5 1 7.5 Z", "{black}"), 0, 14),
    "knit": (20, 11, path("M1.5 10.5 Q1 0.8 10 0.6 Q19 0.8 18.5 10.5 Z", "{mudD}")
             + rect(1, 8, 18, 3, "{mudD}", rx=1), 0, 12),
    "slouch": (38, 13, path("M7 9 Q8 0.5 19 0.5 Q29 0.5 30 9 Z", "{D}")
               + path("M0.5 10 L37.5 10 L36 12.5 L2 12.5 Z", "{D}")
               + path("M5 10 L2 1 L9 7 Z", "{D}") + rect(8, 6.5, 22, 2.6, "{leather}"), 0, 11),
    "hood": (32, 28, path("M2 27 L1 14 Q3 1 16 0.6 Q29 1 30 12 L31 20 L26 27 L23 19 L19 26 L14 18 "
                          "L9 26 L6 18 Z", "{D}")
             + path("M6 9 L3 4 M12 5 L10 0.6 M20 4 L22 0.8 M26 8 L30 4", "none", 'stroke="{mudD}"'), 0, 0),
    "visor": (28, 26, path("M2 25 L2 9 Q3 0.5 14 0.5 Q25 0.5 26 9 L27 25 Z", "{steel}")
              + rect(13, 10, 13, 3, "{black}") + line(2, 18, 27, 18, "{steelD}")
              + rect(3, 4, 23, 4.5, "{U}") + rect(2.5, 19, 24, 5, "{U}"), 0, 0),
    "goggles": (22, 8, rect(1, 2.5, 20, 3, "{leather}") + circle(14, 4, 3.4, "{glass}")
                + circle(19, 4, 2.6, "{glass}"), 1, 10),
}


def headgear(r, kind):
    w, h, body, x, y = HEADGEAR[kind]
    return r.part("hat", w, h, body), x, y


MASK = ("mask", 15, 14, path("M1 4 Q2 0.5 8 0.5 Q14 0.5 14 5 L14 9 Q11 14 6 13 L1 9 Z", "{canvasD}")
        + circle(9.5, 4.5, 2.7, "{glass}") + rect(9, 8.5, 5.5, 5, "{steel}", rx=2))

# Weapons: (w, h, svg, grip x, muzzle (x, y from the bottom), fore-grip x or None).
WEAPONS = {
    "rifle": (64, 10, rect(0, 3, 16, 6, "{wood}", rx=2) + poly([(14, 3), (48, 3.5), (48, 7), (14, 8.5)], "{wood}")
              + rect(18, 2, 30, 2.5, "{steel}") + rect(48, 3.5, 9, 2.2, "{steel}")
              + poly([(55, 4), (64, 4.6), (55, 5.4)], "{steelL}") + rect(20, 7, 3, 3, "{steel}"),
              19, (57, 5.5), 40),
    "carbine": (46, 10, rect(0, 3, 13, 6, "{wood}", rx=2) + poly([(12, 3), (36, 3.5), (36, 7), (12, 8.5)], "{wood}")
                + rect(15, 2, 23, 2.5, "{steel}") + rect(36, 3.5, 10, 2.2, "{steel}"), 15, (46, 5.5), 30),
    "pistol": (16, 10, rect(4, 1, 12, 4, "{steel}", rx=1) + poly([(4, 4), (9, 4), (7, 10), (3, 10)], "{leather}"),
               5, (16, 7), None),
    "mg": (66, 24, rect(0, 5, 12, 7, "{wood}", rx=2) + rect(10, 3, 16, 10, "{steelD}", rx=1)
           + rect(25, 3.5, 30, 8, "{steel}", rx=3) + rect(55, 6, 11, 3, "{steelD}")
           + rect(14, 12, 9, 7, "{mudD}", rx=1) + line(44, 11, 38, 23.5, "{steelD}", 2)
           + line(44, 11, 50, 23.5, "{steelD}", 2), 14, (66, 16.5), 40),
    "sniper": (84, 12, rect(0, 4, 18, 7, "{wood}", rx=2) + poly([(16, 5), (62, 5.5), (62, 9), (16, 10.5)], "{wood}")
               + rect(20, 4, 54, 2.5, "{steel}") + rect(74, 5, 10, 1.8, "{steelD}")
               + rect(24, 0.5, 20, 3.4, "{steelD}", rx=1.5) + rect(22, 0, 3, 4.4, "{steelD}"),
               20, (84, 6.5), 52),
    "wand": (40, 12, rect(0, 4, 10, 6, "{leather}", rx=2) + rect(8, 4.5, 28, 3.5, "{steel}")
             + rect(34, 3, 6, 6, "{steelD}", rx=1) + noline(circle(39, 3, 2, "{flame}")), 9, (40, 6), 26),
    "bigwand": (58, 18, rect(0, 5, 14, 9, "{leather}", rx=3) + rect(12, 6, 38, 6, "{steel}", rx=2)
                + rect(48, 3, 10, 12, "{steelD}", rx=2) + noline(circle(57, 3, 3, "{flame}")),
                13, (58, 9), 38),
    "shotgun": (46, 10, rect(0, 3, 15, 6, "{wood}", rx=2) + rect(14, 2.5, 30, 3, "{steelD}")
                + rect(22, 5, 12, 4, "{wood}", rx=1.5), 15, (46, 6), 28),
    "smg": (42, 18, rect(0, 3, 11, 6, "{wood}", rx=2) + rect(10, 2, 22, 6, "{steelD}", rx=1)
            + rect(32, 3, 10, 2.5, "{steel}") + circle(21, 12, 5.5, "{steelD}") + rect(12, 7, 3, 4, "{steel}"),
            12, (42, 14), 28),
    "tube": (62, 14, rect(0, 2, 62, 9, "{H}", rx=2) + rect(-0.5, 1, 6, 11, "{steelD}")
             + rect(56, 1, 6, 11, "{steelD}") + rect(26, 10, 4, 4, "{steel}") + rect(36, 0, 6, 3, "{steel}"),
             30, (62, 7.5), 40),
    "mortar": (44, 14, rect(2, 3, 40, 8, "{steel}", rx=2) + rect(38, 2, 6, 10, "{steelD}", rx=1)
               + rect(0, 0.5, 5, 13, "{steelD}", rx=1), 14, (44, 7), 28),
    "grenade": (18, 8, rect(0, 2.5, 10, 3, "{wood}", rx=1) + rect(9, 0.5, 9, 7, "{steelD}", rx=2), 2, (18, 4), None),
    "club": (52, 16, rect(0, 5, 30, 5, "{wood}", rx=2) + rect(28, 2, 24, 11, "{woodD}", rx=4)
             + "".join(noline(circle(31 + 5 * i, 2 + (i % 2) * 11, 1.6, "{steelL}")) for i in range(5)),
             6, (52, 8), None),
    "hammer": (66, 26, rect(0, 10, 44, 6, "{wood}", rx=2) + rect(42, 0.5, 20, 25, "{steelD}", rx=3)
               + rect(60, 6, 5, 14, "{steel}", rx=1), 8, (64, 13), None),
    "shell": (24, 12, rect(0, 1.5, 14, 9, "{brass}", rx=1) + path("M14 1.5 L19 1.5 Q24 6 19 10.5 L14 10.5 Z", "{steel}"),
              8, (24, 6), 18),
}


def flash_part(r, kind):
    if kind == "flame":
        return r.part("flash", 96, 30, noline(path("M0 15 Q30 2 60 4 Q86 1 96 12 Q88 22 96 28 Q60 30 30 24 Q10 20 0 15 Z",
                                                  "{flame}")) +
                      noline(path("M0 15 Q26 9 52 11 Q70 12 80 15 Q60 19 30 19 Z", "{flameC}")))
    if kind == "blast":
        return r.part("flash", 40, 26, noline(poly([(0, 13), (14, 2), (17, 9), (40, 13), (17, 17), (14, 24)], "{flame}"))
                      + noline(poly([(0, 13), (12, 8), (26, 13), (12, 18)], "{flameC}")))
    return r.part("flash", 24, 16, noline(poly([(0, 8), (9, 1), (11, 6), (24, 8), (11, 10), (9, 15)], "{flame}"))
                  + noline(poly([(0, 8), (8, 5), (16, 8), (8, 11)], "{flameC}")))


EXTRAS = {
    # Drawn on the torso bone (x, y of the pivot at the bottom centre), behind or before the body.
    "tanks": ("back", 22, 36, rect(0.5, 3, 9, 32, "{steelL}", rx=4.5) + rect(11, 3, 9, 32, "{steelL}", rx=4.5)
              + rect(2, 12, 17, 3, "{leather}") + path("M5 35 Q10 44 20 38", "none"), -13, 6),
    "bigtanks": ("back", 30, 44, rect(0.5, 3, 13, 40, "{steelL}", rx=6) + rect(15.5, 3, 13, 40, "{steelL}", rx=6)
                 + rect(2, 14, 25, 4, "{leather}") + noline(rect(3, 30, 8, 3, "{red}")), -17, 2),
    "stove": ("back", 40, 54, rect(0.5, 6, 36, 47, "{steelD}", rx=5) + rect(6, 0.5, 8, 8, "{steel}", rx=1)
              + rect(4, 20, 29, 4, "{leather}") + noline(rect(8, 34, 20, 8, "{flame}", extra='opacity="0.8"')), -22, 0),
    "pack": ("back", 16, 22, rect(0.5, 0.5, 15, 21, "{canvasD}", rx=3) + rect(2, 6, 12, 3, "{leather}"), -12, 12),
    "satchel": ("back", 18, 16, rect(0.5, 0.5, 17, 15, "{leather}", rx=2) + rect(3, 4, 4, 8, "{red}")
                + rect(8, 4, 4, 8, "{red}"), -13, 10),
    "shells": ("back", 14, 20, rect(0.5, 0.5, 13, 19, "{canvasD}", rx=2) + rect(3, -1, 3, 6, "{brass}")
               + rect(8, -1, 3, 6, "{brass}"), -11, 14),
    "grenades": ("front", 22, 12, "".join(rect(1 + 6.5 * i, 0.5, 3, 11, "{wood}") + rect(0.5 + 6.5 * i, 7, 4, 4.5, "{steelD}", rx=1)
                                          for i in range(3)), 3, 4),
    "flask": ("front", 10, 14, rect(0.5, 2, 9, 11.5, "{steelL}", rx=4) + rect(3, 0, 4, 3, "{leather}"), 8, 6),
    "cloak": ("front", 32, 48, path("M2 46 L5 6 Q14 -1 26 4 L31 44 L27 38 L24 47 L20 39 L16 47 L12 39 L8 47 L5 40 Z", "{D}")
              + path("M8 14 L12 20 M18 10 L22 18 M12 28 L17 34 M22 26 L26 31", "none", 'stroke="{mudD}"'), 0, -6),
    "shield": ("front", 24, 56, path("M1 4 Q12 -1 23 4 L23 50 Q12 56 1 50 Z", "{steel}") + rect(11, 14, 10, 3, "{black}")
               + noline(rect(4, 6, 3, 40, "{steelL}")), 20, -12),
    "plates": ("front", 28, 40, path("M1 2 L27 2 L25 38 L3 38 Z", "{steel}") + line(3, 14, 25, 14, "{steelD}")
               + line(3, 26, 25, 26, "{steelD}") + noline(circle(22, 8, 1.5, "{steelL}")), 0, 2),
}

CANOPY = ("canopy", 120, 104, path("M2 30 Q6 0.5 60 0.5 Q114 0.5 118 30 Q104 24 90 30 Q75 23 60 30 Q45 23 30 30 "
                                    "Q16 24 2 30 Z", "{cloth}") + path("M30 4 Q40 16 30 30 M60 1 L60 30 M90 4 Q80 16 90 30",
                                                                      "none", 'stroke="{canvasD}"')
          + path("M3 30 L55 103 M30 30 L57 103 M90 30 L63 103 M117 30 L65 103", "none", 'stroke="{canvasD}" stroke-width="1"'))


# ---------------------------------------------------------------- the skeleton
def build(name, kit):
    s = kit.get("scale", 1.0)
    r = Rig(name, "boss" if s > 1.2 else "infantry", s)
    r.bone("root", scale=s if s != 1.0 else None)
    r.bone("hip", "root", 0, HIP_Y)
    for side, dx in (("b", -2), ("f", 2)):
        r.bone("thigh_" + side, "hip", dx, 0, -90, 25)
        r.bone("shin_" + side, "thigh_" + side, 25, 0, 0, 25)
    r.bone("torso", "hip", 0, 0, 0, 40)
    r.bone("head", "torso", 1, 40, 0, 20)
    r.bone("HeadPoint", "head", 1, 10)
    weapon = kit["weapon"]
    ww, wh, wbody, grip, muzzle, fore = WEAPONS[weapon]
    gx, gy, grot = kit.get("gun", (6, 26, 0))
    arm_f_rot = None
    if kit.get("gun_on_arm"):
        # The weapon swings with the near arm (pistols, clubs, grenades).
        arm_f_rot = kit["gun_on_arm"]
        r.bone("arm_b", "torso", *SHOULDER_B, rotation=kit.get("arm_b", -100), length=20)
        r.bone("arm_f", "torso", *SHOULDER_F, rotation=arm_f_rot, length=20)
        r.bone("Gun", "arm_f", 19, 0, grot, ww)
        arm_b_len = arm_f_len = 22
    else:
        fx, fy = rotate((fore if fore is not None else grip + 10) - grip, 0, grot)
        bx, by = gx + fx - SHOULDER_B[0], gy + fy - SHOULDER_B[1]
        fx2, fy2 = gx - SHOULDER_F[0], gy - SHOULDER_F[1]
        if "arm_b" in kit:
            ab, arm_b_len = kit["arm_b"], 22
        else:
            ab, arm_b_len = angle_to(bx, by), math.hypot(bx, by) + 3
        r.bone("arm_b", "torso", *SHOULDER_B, rotation=ab, length=arm_b_len)
        r.bone("arm_f", "torso", *SHOULDER_F, rotation=angle_to(fx2, fy2), length=math.hypot(fx2, fy2) + 3)
        arm_f_len = math.hypot(fx2, fy2) + 3
        r.bone("Gun", "torso", gx, gy, grot, ww)
    r.bone("GunPoint", "Gun", muzzle[0] - grip, muzzle[1] - wh / 2.0)
    if kit.get("canopy"):
        r.bone("canopy", "root", 0, 118)

    # parts
    thigh(r)
    shin(r)
    torso(r, coat=kit.get("coat", False), armour=kit.get("armour", False))
    arm(r)
    head(r, kit.get("face", "plain"))
    hat, hx, hy = headgear(r, kit["hat"])
    r.part(MASK[0], *MASK[1:])
    r.part("gun", ww, wh, wbody)
    flash_part(r, kit.get("flash", "shot"))
    extras = kit.get("extras", [])
    for e in extras:
        r.part(e, *EXTRAS[e][1:4])
    if kit.get("canopy"):
        r.part(CANOPY[0], *CANOPY[1:])

    coat = kit.get("coat", False)
    torso_y = -14 if coat else -4
    leg = dict(pivot=(0, 0.5))
    shin_piv = dict(pivot=(0, 10.0 / 16.0 * 0 + 6.0 / 16.0))
    if kit.get("canopy"):
        r.slot("canopy", "canopy", "canopy", pivot=(0.5, 0), hidden=True)
    for e in extras:
        if EXTRAS[e][0] == "back":
            r.slot(e, "torso", e, EXTRAS[e][4], EXTRAS[e][5], pivot=(0.5, 0))
    r.slot("thigh_b", "thigh_b", "thigh", **leg)
    r.slot("shin_b", "shin_b", "shin", **shin_piv)
    r.slot("arm_b", "arm_b", "arm", pivot=(0, 0.5), width=arm_b_len)
    # Bosses are broad as well as tall.
    r.slot("torso", "torso", "torso", 0, torso_y, pivot=(0.5, 0), width=kit.get("broad"))
    r.slot("thigh_f", "thigh_f", "thigh", **leg)
    r.slot("shin_f", "shin_f", "shin", **shin_piv)
    r.slot("head", "head", "head", pivot=(0.5, 0))
    r.slot("Mask", "head", "mask", 6, 4, pivot=(0.5, 0), hidden=True)
    r.slot("hat", "head", hat, hx, hy, pivot=(0.5, 0))
    for e in extras:
        if EXTRAS[e][0] == "front" and e != "shield":
            r.slot(e, "torso", e, EXTRAS[e][4], EXTRAS[e][5], pivot=(0.5, 0))
    r.slot("gun", "Gun", "gun", pivot=(grip / float(ww), 0.5))
    r.slot("flash", "GunPoint", "flash", pivot=(0, 0.5), hidden=True)
    r.slot("arm_f", "arm_f", "arm", pivot=(0, 0.5), width=arm_f_len)
    if "shield" in extras:
        r.slot("shield", "torso", "shield", EXTRAS["shield"][4], EXTRAS["shield"][5], pivot=(0.5, 0))

    r.notes["pose"] = {"height": round(118 * s), "gunBone": "Gun", "gunPoint": "GunPoint",
                       "deathPoint": "HeadPoint", "mask": "Mask"}
    animate(r, kit, s)
    return r


def animate(r, kit, s):
    slow = kit.get("tempo", 1.0)
    attack = kit.get("attack", "shot")
    k = s  # root translations are in the parent's (unscaled) space

    r.anim("Idle", 1.6 * slow, bones={
        "torso": {"rotate": [(0, 0, EASE), (0.8 * slow, 2, EASE), (1.6 * slow, 0)]},
        "head": {"rotate": [(0, 0, EASE), (0.8 * slow, -3, EASE), (1.6 * slow, 0)]},
        "Gun": {"translate": [(0, 0, 0, EASE), (0.8 * slow, 0, -1, EASE), (1.6 * slow, 0, 0)]},
        "hip": {"translate": [(0, 0, 0, EASE), (0.8 * slow, 0, -0.8, EASE), (1.6 * slow, 0, 0)]},
    })

    def gait(name, d, crouch, lean, swing):
        h = d / 2.0
        q = d / 4.0
        bones = {
            "thigh_f": {"rotate": [(0, swing), (h, -swing), (d, swing)]},
            "thigh_b": {"rotate": [(0, -swing), (h, swing), (d, -swing)]},
            "shin_f": {"rotate": [(0, -8), (h, -18), (h + q, -65), (d, -8)]},
            "shin_b": {"rotate": [(0, -18), (q, -65), (h, -8), (d, -18)]},
            "hip": {"translate": [(0, 0, -crouch), (q, 0, 3 - crouch), (h, 0, -crouch),
                                  (h + q, 0, 3 - crouch), (d, 0, -crouch)]},
            "torso": {"rotate": [(0, lean), (q, lean - 2), (h, lean), (h + q, lean - 2), (d, lean)]},
            "arm_b": {"rotate": [(0, 6), (h, -6), (d, 6)]},
            "head": {"rotate": [(0, -lean * 0.6), (d, -lean * 0.6)]},
        }
        r.anim(name, d, bones=bones, events=[(0, "Step"), (h, "Step")])

    gait("Run", 0.6 * slow, 0, -8, 28)
    if kit.get("canopy"):
        d = 1.6
        r.anim("Entry", d, bones={
            "root": {"rotate": [(0, -4, EASE), (d / 2, 4, EASE), (d, -4)]},
            "canopy": {"rotate": [(0, 5, EASE), (d / 2, -5, EASE), (d, 5)]},
            "thigh_f": {"rotate": [(0, 12, EASE), (d / 2, 2, EASE), (d, 12)]},
            "thigh_b": {"rotate": [(0, -6, EASE), (d / 2, 6, EASE), (d, -6)]},
            "shin_f": {"rotate": [(0, -20), (d, -20)]},
            "shin_b": {"rotate": [(0, -10), (d, -10)]},
        }, slots={"canopy": {"attachment": [(0, "canopy")]}})
    else:
        gait("Entry", 0.7 * slow, 9, -22, 22)

    # Attack: recoil, flash and the frame event the battle times its shot to.
    a_bones, a_slots, events = {}, {}, []
    flash_on = {"attachment": [], "color": []}
    if attack in ("shot", "blast", "rocket", "sniper"):
        d = {"sniper": 0.7, "rocket": 0.7}.get(attack, 0.45)
        kick = {"sniper": 7, "rocket": 9, "blast": 8}.get(attack, 5)
        gx, gy = rotate(-kick, 0, r.bones[[b["name"] for b in r.bones].index("Gun")].get("rotation", 0))
        a_bones["Gun"] = {"translate": [(0, 0, 0), (0.03, gx, gy), (0.25, 0, 0, EASE)]}
        a_bones["torso"] = {"rotate": [(0, 0), (0.04, 4), (0.3, 0, EASE)]}
        a_bones["arm_f"] = {"rotate": [(0, 0), (0.04, 4), (0.3, 0, EASE)]}
        flash_on = {"attachment": [(0.03, "flash"), (0.13, None)],
                    "color": [(0.03, "#ffffffff"), (0.13, "#ffffff40")]}
        events = [(0.03, "Shot")]
    elif attack == "burst":
        d = 0.5
        keys, att = [(0, 0, 0)], []
        for i in range(4):
            t = 0.02 + i * 0.11
            keys += [(t, -3, 0), (t + 0.06, 0, 0)]
            att += [(t, "flash"), (t + 0.05, None)]
            events.append((t, "Shot"))
        a_bones["Gun"] = {"translate": keys}
        a_bones["torso"] = {"rotate": [(0, 0), (0.05, 2), (0.45, 2), (0.5, 0)]}
        flash_on = {"attachment": att}
    elif attack == "flame":
        d = 0.6
        a_bones["Gun"] = {"rotate": [(0, 0), (0.15, 4, EASE), (0.35, -4, EASE), (0.6, 0)]}
        a_bones["GunPoint"] = {"scale": [(0.04, 0.3, 0.6), (0.16, 1, 1), (0.3, 0.9, 1.15), (0.45, 1.05, 0.9),
                                         (0.56, 0.6, 0.6)]}
        flash_on = {"attachment": [(0.04, "flash"), (0.56, None)],
                    "color": [(0.04, "#ffffffc0"), (0.2, "#ffffffff"), (0.56, "#ffffff80")]}
        events = [(0.06, "Shot")]
    elif attack in ("throw", "swing"):
        d = 0.65 * slow
        up, down = (115, -35) if attack == "throw" else (75, -55)
        base = r.bones[[b["name"] for b in r.bones].index("arm_f")]["rotation"]
        a_bones["arm_f"] = {"rotate": [(0, 0, EASE), (0.25 * slow, up - base, EASE_IN), (0.4 * slow, down - base, EASE_OUT),
                                       (d, 0, EASE)]}
        a_bones["torso"] = {"rotate": [(0, 0), (0.25 * slow, 8, EASE_IN), (0.4 * slow, -10), (d, 0, EASE)]}
        a_bones["hip"] = {"translate": [(0, 0, 0), (0.4 * slow, 3 / k, -2), (d, 0, 0)]}
        if attack == "throw":
            a_slots["gun"] = {"attachment": [(0.36 * slow, None), (0.6 * slow, "gun")]}
        events = [(0.36 * slow, "Shot")]
    else:  # a crewman rams a shell home
        d = 0.8
        a_bones["Gun"] = {"translate": [(0, 0, 0), (0.3, 12, 0, EASE), (0.5, 12, 0), (0.8, 0, 0, EASE)]}
        a_bones["arm_b"] = {"rotate": [(0, 0), (0.3, 10, EASE), (0.8, 0)]}
        a_bones["arm_f"] = {"rotate": [(0, 0), (0.3, 20, EASE), (0.8, 0)]}
        a_bones["torso"] = {"rotate": [(0, 0), (0.3, -10, EASE), (0.8, 0)]}
        events = [(0.3, "Shot")]
    if flash_on.get("attachment"):
        a_slots["flash"] = flash_on
    r.anim("Attack", d, bones=a_bones, slots=a_slots, events=events)

    r.anim("Reload", 0.9 * slow, bones={
        "Gun": {"rotate": [(0, 0), (0.2, -25, EASE), (0.7, -25), (0.9, 0, EASE)]},
        "arm_b": {"rotate": [(0, 0), (0.3, -20, EASE), (0.45, 10), (0.6, -20), (0.9, 0, EASE)]},
        "head": {"rotate": [(0, 0), (0.2, -10), (0.7, -10), (0.9, 0)]},
    }, events=[(0.45, "Reload")])

    r.anim("Shake", 0.32, bones={
        "root": {"translate": [(0, 0, 0), (0.08, 2 / k, 0), (0.16, -2 / k, 0), (0.24, 1.5 / k, 0), (0.32, 0, 0)]},
        "torso": {"rotate": [(0, 0), (0.08, -4), (0.16, 4), (0.24, -2), (0.32, 0)]},
        "head": {"rotate": [(0, 0), (0.08, 6), (0.16, -6), (0.32, 0)]},
    })

    # Falls turn the whole body about the feet until it lies on the ground.
    def fall(name, direction):
        d = 0.9 * slow
        t1, t2 = 0.18 * slow, 0.6 * slow
        lie = 86 * direction
        bones = {
            "root": {"rotate": [(0, 0), (t1, 6 * direction, EASE_IN), (t2, lie, EASE_OUT), (t2 + 0.1 * slow, lie - 5 * direction),
                                (d, lie)],
                     "translate": [(0, 0, 0), (t1, 0, 0, EASE_IN), (t2, -12 * direction * k, 6 * k), (d, -14 * direction * k, 6 * k)]},
            "hip": {"translate": [(0, 0, 0), (t1, 0, -7, EASE), (d, 0, -9)]},
            "shin_f": {"rotate": [(0, 0), (t1, -40, EASE), (d, -20)]},
            "shin_b": {"rotate": [(0, 0), (t1, -30, EASE), (d, -35)]},
            "thigh_f": {"rotate": [(0, 0), (t1, 20, EASE), (d, 10)]},
            "torso": {"rotate": [(0, 0), (t1, 14 * direction, EASE), (d, 4 * direction)]},
            "head": {"rotate": [(0, 0), (t1, 20 * direction), (t2, -10 * direction), (d, 10 * direction)]},
            "arm_b": {"rotate": [(0, 0), (t1, 50 * direction), (d, 70 * direction)]},
            "arm_f": {"rotate": [(0, 0), (t1, 40 * direction), (d, 25 * direction)]},
            "Gun": {"rotate": [(0, 0), (t1, 30 * direction), (d, 60 * direction)]},
        }
        r.anim(name, d, bones=bones, events=[(t2, "Hit")])

    if kit.get("kneel"):
        # Marksmen shoot from one knee: the front thigh level, the back knee on the ground.
        kneel = {"hip": {"translate": (0, -24)}, "thigh_f": {"rotate": 88}, "shin_f": {"rotate": -88},
                 "thigh_b": {"rotate": -12}, "shin_b": {"rotate": -70}}
        for name in ("Idle", "Attack", "Reload"):
            r.offset_pose(name, kneel)

    fall("FallBack", 1)
    fall("FallFront", -1)
    r.copy_anim("FallFront", "Die")
    r.copy_anim("FallBack", "DieBack")


# ---------------------------------------------------------------- the roster
UNITS = {
    "Armature_Soldier": dict(hat="brodie", weapon="rifle", extras=["pack"]),
    "Armature_Officer": dict(hat="peaked", weapon="pistol", coat=True, gun_on_arm=-8, arm_b=-96,
                             gun=(0, 0, 8), face="moustache"),
    "Armature_MachineGunner": dict(hat="round", weapon="mg", gun=(10, 14, 0), attack="burst", extras=["pack"]),
    "Armature_Sniper": dict(hat="softcap", weapon="sniper", gun=(4, 33, 0), attack="sniper", kneel=True),
    "Armature_Flamethrower": dict(hat="round", weapon="wand", gun=(9, 20, -6), attack="flame", flash="flame",
                                  face="respirator", extras=["tanks"]),
    "Armature_Stormtrooper": dict(hat="stahl", weapon="carbine", armour=True, extras=["grenades", "pack"]),
    "Armature_Grenadier": dict(hat="brodie", weapon="grenade", gun_on_arm=-70, arm_b=-100, gun=(0, 0, 0),
                               attack="throw", extras=["satchel"]),
    "Armature_GunCrew": dict(hat="softcap", weapon="shell", gun=(12, 22, 0), attack="ram", extras=["shells"]),
    "Armature_MortarTeam": dict(hat="brodie", weapon="mortar", gun=(8, 26, 50), attack="blast", flash="blast",
                                extras=["pack"]),
    "Armature_RocketTrooper": dict(hat="round", weapon="tube", gun=(2, 38, 3), attack="rocket", flash="blast",
                                   extras=["pack"]),
    "Armature_Saboteur": dict(hat="beret", weapon="pistol", gun_on_arm=-10, arm_b=-95, gun=(0, 0, 8),
                              face="scarf", extras=["satchel"]),
    "Armature_Paratrooper": dict(hat="round", weapon="carbine", canopy=True, extras=["pack"]),
    "Armature_TrenchSweeper": dict(hat="brodie", weapon="shotgun", gun=(7, 22, 0), attack="blast",
                                   flash="blast", extras=["grenades"]),
    "Armature_Raider": dict(hat="knit", weapon="smg", gun=(7, 22, 0), attack="burst"),
    "Armature_Commando": dict(hat="stahl", weapon="carbine", extras=["shield"]),
    "Armature_Ghost": dict(hat="hood", weapon="sniper", gun=(4, 31, 0), attack="sniper", extras=["cloak"],
                           kneel=True),
    "Armature_Inferno": dict(hat="stahl", weapon="bigwand", gun=(9, 18, -4), attack="flame", flash="flame",
                             face="respirator", extras=["bigtanks"], scale=1.15),
    "Armature_BossIronSergeant": dict(broad=30, hat="peaked", weapon="club", gun_on_arm=40, arm_b=-100, gun=(0, 0, 60),
                                      attack="swing", face="moustache", armour=True, scale=1.9, tempo=1.4),
    "Armature_BossMadMarko": dict(broad=28, hat="goggles", weapon="bigwand", gun=(9, 18, -4), attack="flame", flash="flame",
                                  extras=["stove"], scale=1.8, tempo=1.4),
    "Armature_BossWhiskeyJack": dict(broad=29, hat="slouch", weapon="mg", gun=(10, 14, 0), attack="burst",
                                     face="moustache", extras=["flask", "pack"], scale=1.8, tempo=1.4),
    "Armature_BossColossus": dict(broad=32, hat="visor", weapon="hammer", gun_on_arm=45, arm_b=-100, gun=(0, 0, 55),
                                  attack="swing", armour=True, extras=["plates"], scale=2.3, tempo=1.6),
}


def all_rigs():
    return [build(name, kit) for name, kit in UNITS.items()]
