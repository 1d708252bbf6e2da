"""Vehicles, guns, aircraft, fixed defences, the gas cloud, props and projectiles."""

from art_rig import EASE, EASE_IN, EASE_OUT, Rig, rotate
from art_svg import circle, ellipse, line, noline, path, poly, rect

CHARRED = "#4a4540ff"
WHITE = "#ffffffff"


def wheel_part(r, name, radius, spokes=True, colour="{black}"):
    d = radius * 2
    body = circle(radius, radius, radius - 0.5, colour) + circle(radius, radius, radius * 0.55, "{steel}")
    if spokes:
        for i in range(3):
            x, y = rotate(radius * 0.5, 0, i * 60)
            body += line(radius - x, radius - y, radius + x, radius + y, "{steelD}", 2)
    body += circle(radius, radius, radius * 0.15, "{steelL}")
    return r.part(name, d, d, body)


def smoke_part(r):
    return r.part("smoke", 60, 50, noline(circle(20, 32, 16, "{smoke}", 'opacity="0.85"'))
                  + noline(circle(38, 22, 20, "{smoke}", 'opacity="0.8"'))
                  + noline(circle(28, 12, 11, "{flame}", 'opacity="0.7"')))


def muzzle_part(r, size=1.0):
    w, h = 30 * size, 20 * size
    return r.part("flash", w, h, noline(poly([(0, h / 2), (w * 0.38, 1), (w * 0.45, h * 0.38), (w, h / 2),
                                              (w * 0.45, h * 0.62), (w * 0.38, h - 1)], "{flame}"))
                  + noline(poly([(0, h / 2), (w * 0.33, h * 0.3), (w * 0.66, h / 2), (w * 0.33, h * 0.7)], "{flameC}")))


def machine_anims(r, all_slots, wheels=(), gun_kick=(-8, 0), flashes=1, d_attack=0.6, bob=1.2, tilt=5,
                  can_roll=True, body="hull"):
    """Idle, Run, Entry, Attack, Reload, Shake, falls and Destroy of anything on wheels or legs."""
    spin = [(0, 0), (0.8, -360)]
    run = {w: {"rotate": spin} for w in wheels} if can_roll else {}
    run[body] = {"translate": [(0, 0, 0), (0.2, 0, bob, EASE), (0.4, 0, 0, EASE), (0.6, 0, bob, EASE), (0.8, 0, 0)],
                 "rotate": [(0, 0), (0.4, 0.8, EASE), (0.8, 0)]}
    r.anim("Idle", 0.4, bones={body: {"translate": [(0, 0, 0), (0.1, 0, 0.6), (0.2, 0, 0), (0.3, 0, 0.5), (0.4, 0, 0)]}})
    r.anim("Run", 0.8, bones=run)
    r.anim("Entry", 0.8, bones=run)
    att, events = [], []
    keys = [(0, 0, 0)]
    for i in range(flashes):
        t = 0.03 + i * (0.4 / max(1, flashes))
        att += [(t, "flash"), (t + 0.07, None)]
        events.append((t, "Shot"))
        keys += [(t, gun_kick[0], gun_kick[1]), (t + 0.18 / max(1, flashes) + 0.05, 0, 0, EASE)]
    r.anim("Attack", d_attack, bones={
        "Gun": {"translate": keys},
        body: {"rotate": [(0, 0), (0.05, 1.5), (0.3, 0, EASE)]},
    }, slots={"flash": {"attachment": att}}, events=events)
    r.anim("Reload", 0.8, bones={"Gun": {"rotate": [(0, 0), (0.25, -6, EASE), (0.55, -6), (0.8, 0, EASE)]}},
           events=[(0.4, "Reload")])
    r.anim("Shake", 0.3, bones={body: {"translate": [(0, 0, 0), (0.075, 2.5, 0.5), (0.15, -2.5, 0), (0.225, 1.5, 0.5),
                                                     (0.3, 0, 0)]}})
    char = {s: {"color": [(0, WHITE), (0.5, CHARRED)]} for s in all_slots if s not in ("flash", "smoke")}

    def wreck(name, direction, loop=False):
        d = 1.2 if loop else 0.9
        slots = dict(char)
        if loop:
            slots = {s: {"color": [(0, CHARRED)]} for s in char}
        slots["smoke"] = {"attachment": [(0.1 if not loop else 0, "smoke")],
                          "color": [(0, "#ffffff00" if not loop else "#ffffffcc"), (0.5, "#ffffffdd"), (d, "#ffffffaa")]}
        bones = {body: {"rotate": [(0, 0), (0.35, tilt * direction, EASE_OUT), (d, tilt * direction * 0.8)],
                        "translate": [(0, 0, 0), (0.35, 0, -3, EASE_OUT), (d, 0, -4)]},
                 "Gun": {"rotate": [(0, 0), (0.4, -10, EASE_OUT), (d, -12)]},
                 "smoke": {"scale": [(0, 0.6, 0.6), (d / 2, 1.15, 1.2, EASE), (d, 0.6 if not loop else 0.9, 0.9)],
                           "translate": [(0, 0, 0), (d, 0, 14 if not loop else 6)]}}
        if loop:
            bones[body] = {"rotate": [(0, tilt * direction * 0.8)], "translate": [(0, 0, -4)]}
            bones["Gun"] = {"rotate": [(0, -12)]}
        r.anim(name, d, bones=bones, slots=slots, events=[] if loop else [(0.05, "Blast")])

    wreck("FallBack", 1)
    wreck("FallFront", -1)
    wreck("Destroy", 1, loop=True)
    r.copy_anim("FallFront", "Die")
    r.copy_anim("FallBack", "DieBack")


def vehicle(name, scale, hull, hull_size, hull_y, wheels, gun, gun_at, gun_rot, turret=None, extras=(),
            flashes=1, kick=8, family="vehicle"):
    r = Rig(name, family, scale)
    r.bone("root", scale=scale if scale != 1 else None)
    r.bone("hull", "root", 0, hull_y)
    r.part("hull", hull_size[0], hull_size[1], hull)
    names = []
    for i, (x, y, rad) in enumerate(wheels):
        bn = r.bone("wheel%d" % i, "hull", x, y - hull_y)
        names.append(bn)
        wheel_part(r, "wheel%d" % i, rad)
    gun_parent = "hull"
    if turret:
        tw, th, tbody, tx, ty = turret
        r.part("turret", tw, th, tbody)
        r.bone("turret", "hull", tx, ty)
        gun_parent = "turret"
    gw, gh, gbody, grip, muzzle = gun
    r.part("gun", gw, gh, gbody)
    r.bone("Gun", gun_parent, gun_at[0], gun_at[1], gun_rot, gw)
    r.bone("GunPoint", "Gun", muzzle - grip, 0)
    r.bone("HeadPoint", "hull", 0, hull_size[1] * 0.5)
    r.bone("smoke", "hull", 0, hull_size[1] * 0.7)
    muzzle_part(r, 1.0 + 0.3 * (scale - 1))
    smoke_part(r)
    for ex in extras:
        r.part(ex[0], ex[1], ex[2], ex[3])
    for ex in extras:
        if ex[6] == "back":
            r.slot(ex[0], "hull", ex[0], ex[4], ex[5])
    r.slot("gun", "Gun", "gun", pivot=(grip / float(gw), 0.5))
    if turret:
        r.slot("turret", "turret", "turret", pivot=(0.5, 0))
    r.slot("hull", "hull", "hull", pivot=(0.5, 0))
    for ex in extras:
        if ex[6] == "front":
            r.slot(ex[0], "hull", ex[0], ex[4], ex[5])
    for bn in names:
        r.slot(bn, bn, bn)
    r.slot("flash", "GunPoint", "flash", pivot=(0, 0.5), hidden=True)
    r.slot("smoke", "smoke", "smoke", hidden=True)
    kx, ky = rotate(-kick, 0, gun_rot)
    machine_anims(r, r.slot_names(), wheels=names, gun_kick=(kx, ky), flashes=flashes)
    r.notes["pose"] = {"height": round((hull_y + hull_size[1] + (turret[1] if turret else 0)) * scale),
                       "gunBone": "Gun", "gunPoint": "GunPoint", "deathPoint": "HeadPoint"}
    return r


def tank_hull(w, h, slope=14):
    return (path("M%g %g L%g %g L%g 2 L%g 2 L%g %g Z" % (0.5, h - 8, slope, h - 0.5, slope * 0.4, w - slope * 0.6,
                                                            w - 0.5, h - 8), "{U}")
            .replace("M0.5", "M0.5", 1))


def landship_hull(w, h):
    """The rhomboid: a track running round the whole hull, the body inside it."""
    return (path("M12 %g Q0.5 %g 34 6 L%g 2 Q%g 4 %g %g L%g %g L24 %g Z"
                 % (h * 0.72, h * 0.4, w - 60, w - 8, w - 0.5, h * 0.5, w - 26, h - 0.5, h - 0.5), "{steelD}")
            + path("M22 %g Q12 %g 40 16 L%g 12 Q%g 14 %g %g L%g %g L32 %g Z"
                   % (h * 0.7, h * 0.42, w - 64, w - 22, w - 12, h * 0.5, w - 34, h - 12, h - 12), "{U}")
            + rect(w * 0.3, h * 0.3, w * 0.4, h * 0.3, "{D}", rx=3) + rect(w * 0.42, h * 0.38, 10, 6, "{black}"))


def tracks(w, h):
    return path("M%g 0.5 L%g 0.5 Q%g %g %g %g L%g %g Q0.5 %g 0.5 %g Z" % (
        h / 2, w - h / 2, w - 0.5, h / 2, w - h / 2, h - 0.5, h / 2, h - 0.5, h / 2, h / 2), "{steelD}") + "".join(
        line(8 + i * 10, 1.5, 8 + i * 10, 4.5, "{steel}") for i in range(int(w / 10) - 1))


def all_vehicles():
    rigs = []
    gun_mg = (34, 8, rect(0, 1, 14, 6, "{steelD}", rx=1) + rect(13, 2.2, 21, 3.6, "{steel}"), 4, 34)
    rigs.append(vehicle(
        "Armature_ScoutCar", 1.2,
        path("M2 28 L4 12 L40 10 L56 0.5 L84 0.5 L96 12 L136 14 L140 28 Z", "{U}") + rect(60, 4, 18, 7, "{glass}")
        + rect(4, 18, 134, 4, "{D}") + circle(72, -2, 0, "{skin}"),
        (140, 28), 14, [(-44, 15, 15), (46, 15, 15)], gun_mg, (-6, 40), 0,
        extras=[("driver", 16, 18, circle(8, 7, 6.5, "{skin}") + path("M1 8 Q2 0.5 8 0.5 Q14 0.5 15 8 Z", "{H}")
                 + rect(2, 11, 12, 7, "{U}"), 0, 28, "back")], flashes=3, kick=3))
    rigs.append(vehicle(
        "Armature_ArmouredCar", 1.15,
        path("M0.5 36 L6 10 L30 4 L150 4 L176 14 L180 36 Z", "{U}") + rect(16, 14, 150, 4, "{D}")
        + "".join(noline(circle(20 + 14 * i, 26, 1.6, "{D}")) for i in range(11))
        + rect(140, 10, 14, 5, "{black}"),
        (180, 36), 16, [(-56, 18, 18), (56, 18, 18)], gun_mg, (6, 12), 0,
        turret=(50, 24, path("M3 23.5 L6 3 Q25 -1 44 3 L48 23.5 Z", "{U}") + rect(30, 8, 10, 4, "{black}"), -8, 34),
        flashes=3, kick=3))
    cannon = (92, 12, rect(0, 2, 20, 8, "{steelD}", rx=2) + rect(18, 3.5, 68, 5, "{steel}") + rect(84, 2, 8, 8, "{steelD}", rx=1),
              10, 92)
    rigs.append(vehicle(
        "Armature_BattleTank", 1.0,
        rect(0.5, 0.5, 230, 32, "{steelD}", rx=16)
        + path("M10 30 L4 16 L24 6 L210 6 L228 16 L222 30 Z", "{U}") + rect(20, 12, 190, 4, "{D}"),
        (231, 33), 4, [(-92, 14, 12), (-60, 12, 11), (-30, 12, 11), (0, 12, 11), (30, 12, 11), (60, 12, 11), (92, 14, 12)],
        cannon, (30, 16), 2,
        turret=(100, 36, path("M4 35.5 L10 6 Q40 -2 80 4 L96 20 L96 35.5 Z", "{U}")
                + path("M20 2 Q22 -6 30 -6", "none") + noline(circle(62, 18, 2, "{D}")), -6, 35),
        kick=10))
    rigs.append(vehicle(
        "Armature_Landship", 1.0,
        landship_hull(300, 92),
        (300, 92), 0, [(-110, 16, 13), (-70, 12, 11), (-30, 12, 11), (10, 12, 11), (50, 12, 11), (90, 12, 11), (124, 18, 13)],
        (56, 12, rect(0, 1, 18, 10, "{steelD}", rx=2) + rect(16, 3, 40, 6, "{steel}"), 8, 56), (40, 36), 0,
        extras=[("sponson", 56, 40, path("M4 39.5 L0.5 10 Q6 0.5 28 0.5 Q50 0.5 55.5 10 L52 39.5 Z", "{D}")
                 + rect(18, 12, 20, 6, "{black}"), 36, 20, "front")],
        flashes=3, kick=4))
    rails = (110, 20, rect(0, 4, 110, 5, "{steelD}") + rect(0, 12, 110, 5, "{steelD}")
             + "".join(poly([(10 + 24 * i, 1), (30 + 24 * i, 1), (36 + 24 * i, 4), (30 + 24 * i, 7), (10 + 24 * i, 7)], "{H}")
                       + noline(rect(30 + 24 * i, 2, 6, 4, "{red}")) for i in range(4)), 10, 110)
    rigs.append(vehicle(
        "Armature_BossRocketWagon", 1.5,
        path("M0.5 40 L4 10 L150 10 L150 0.5 L190 0.5 L204 18 L210 40 Z", "{U}") + rect(160, 5, 20, 10, "{glass}")
        + rect(10, 22, 136, 5, "{D}") + rect(6, 14, 138, 6, "{woodD}"),
        (210, 40), 18, [(-70, 18, 18), (-30, 18, 18), (70, 18, 18)], rails, (-40, 58), 28,
        extras=[("frame", 30, 24, poly([(2, 23.5), (14, 0.5), (28, 23.5)], "{steelD}"), -30, 40, "back")],
        flashes=4, kick=3, family="boss"))
    big_cannon = (140, 18, rect(0, 2, 30, 14, "{steelD}", rx=3) + rect(28, 4.5, 100, 9, "{steel}")
                  + rect(124, 2, 16, 14, "{steelD}", rx=2), 14, 140)
    rigs.append(vehicle(
        "Armature_BossThunderHunter", 1.6,
        rect(0.5, 0.5, 280, 38, "{steelD}", rx=19)
        + path("M10 36 L2 18 L30 4 L250 4 L278 18 L270 36 Z", "{U}") + rect(24, 12, 230, 5, "{D}")
        + "".join(noline(circle(30 + 20 * i, 28, 2, "{D}")) for i in range(12)),
        (281, 39), 4, [(-112, 16, 14), (-80, 14, 13), (-44, 14, 13), (-8, 14, 13), (28, 14, 13), (64, 14, 13), (100, 14, 13), (126, 16, 14)],
        big_cannon, (40, 22), 2,
        turret=(150, 48, path("M4 47.5 L14 8 Q60 -4 120 4 L146 26 L146 47.5 Z", "{U}") + rect(40, 18, 60, 5, "{D}"), -12, 41),
        kick=14, family="boss"))
    return rigs


def field_gun():
    r = Rig("Armature_FieldGun", "artillery")
    r.bone("root")
    r.bone("carriage", "root", 0, 26)
    r.bone("wheel", "carriage", 4, -2)
    r.bone("Gun", "carriage", 6, 18, 14, 100)
    r.bone("GunPoint", "Gun", 90, 0)
    r.bone("HeadPoint", "carriage", 0, 20)
    r.bone("smoke", "carriage", 10, 30)
    r.part("trail", 90, 14, poly([(0.5, 13.5), (6, 8), (88, 0.5), (89.5, 6), (8, 13.5)], "{woodD}"))
    r.part("gun", 104, 14, rect(0, 1, 24, 12, "{steelD}", rx=2) + rect(22, 3, 74, 8, "{steel}", rx=1)
           + rect(94, 2, 10, 10, "{steelD}", rx=1))
    r.part("shield", 30, 46, path("M2 45.5 L0.5 6 L28 0.5 L29.5 40 Z", "{U}") + rect(12, 18, 10, 4, "{black}"))
    wheel_part(r, "wheel", 26, colour="{wood}")
    muzzle_part(r, 1.4)
    smoke_part(r)
    r.slot("trail", "carriage", "trail", -86, -22, pivot=(0, 0))
    r.slot("gun", "Gun", "gun", pivot=(10 / 104.0, 0.5))
    r.slot("shield", "carriage", "shield", 14, -4, pivot=(0.5, 0))
    r.slot("wheel", "wheel", "wheel")
    r.slot("flash", "GunPoint", "flash", pivot=(0, 0.5), hidden=True)
    r.slot("smoke", "smoke", "smoke", hidden=True)
    kx, ky = rotate(-14, 0, 14)
    machine_anims(r, r.slot_names(), wheels=["wheel"], gun_kick=(kx, ky), body="carriage", tilt=7, d_attack=0.8)
    r.notes["pose"] = {"height": 72, "gunBone": "Gun", "gunPoint": "GunPoint", "deathPoint": "HeadPoint"}
    return r


def aircraft(name, scale, wing, body, length, bombs):
    r = Rig(name, "aircraft", scale)
    r.bone("root", scale=scale if scale != 1 else None)
    r.bone("body", "root")
    r.bone("prop", "body", length / 2 + 2, 0)
    r.bone("Gun", "body", length * 0.3 if not bombs else 0, 8 if not bombs else -14)
    r.bone("GunPoint", "Gun", 18 if not bombs else 0, 0 if not bombs else -4)
    r.bone("HeadPoint", "body", 0, 0)
    r.bone("smoke", "body", -length * 0.15, 6)
    if bombs:
        r.bone("bomb", "body", 0, -16)
    r.part("wing_far", wing[0], wing[1], rect(0.5, 0.5, wing[0] - 1, wing[1] - 1, "{D}", rx=wing[1] / 2))
    r.part("body", length, 60 if bombs else 44, body)
    r.part("wing_near", wing[0], wing[1], rect(0.5, 0.5, wing[0] - 1, wing[1] - 1, "{U}", rx=wing[1] / 2)
           + noline(circle(wing[0] * 0.3, wing[1] / 2, wing[1] * 0.35, "{L}")))
    r.part("prop", 6, 40, rect(0.5, 0.5, 5, 39, "{wood}", rx=2.5))
    r.part("gun", 20, 6, rect(0, 0.5, 20, 5, "{steelD}", rx=1))
    muzzle_part(r, 0.8)
    smoke_part(r)
    if bombs:
        bomb_part(r)
    r.slot("wing_far", "body", "wing_far", length * 0.05, 18)
    r.slot("body", "body", "body")
    if not bombs:
        r.slot("gun", "Gun", "gun", pivot=(0, 0.5))
    else:
        r.slot("bomb", "bomb", "bomb", rotation=-90, hidden=True)
        r.slot("gun", "Gun", "gun", pivot=(0, 0.5), hidden=True)
    r.slot("wing_near", "body", "wing_near", length * 0.08, -6)
    r.slot("prop", "prop", "prop")
    r.slot("flash", "GunPoint", "flash", pivot=(0, 0.5), rotation=-90 if bombs else 0, hidden=True)
    r.slot("smoke", "smoke", "smoke", hidden=True)
    spin = {"prop": {"scale": [(0, 1, 1), (0.05, 1, 0.1), (0.1, 1, -1), (0.15, 1, 0.1), (0.2, 1, 1)]}}

    def flying(name, d=0.8, extra=None):
        bones = {"body": {"translate": [(0, 0, 0, EASE), (d / 2, 0, 3, EASE), (d, 0, 0)],
                          "rotate": [(0, 0, EASE), (d / 2, 1.5, EASE), (d, 0)]}}
        bones["prop"] = {"scale": [(i * 0.05, 1, (1, 0.1, -1, 0.1)[i % 4]) for i in range(int(d / 0.05) + 1)]}
        bones.update(extra or {})
        return bones

    r.anim("Idle", 0.8, bones=flying("Idle"))
    r.anim("Run", 0.8, bones=flying("Run"))
    r.anim("Entry", 0.8, bones=flying("Entry"))
    if bombs:
        r.anim("Attack", 0.8, bones=flying("Attack", extra={
            "bomb": {"translate": [(0, 0, 0), (0.1, 0, 0), (0.5, 0, -50, EASE_IN)],
                     "rotate": [(0, 0), (0.5, -20)]}}),
            slots={"bomb": {"attachment": [(0.05, "bomb"), (0.5, None)]}}, events=[(0.1, "Shot")])
    else:
        att, ev = [], []
        for i in range(4):
            t = 0.04 + i * 0.14
            att += [(t, "flash"), (t + 0.06, None)]
            ev.append((t, "Shot"))
        r.anim("Attack", 0.6, bones=flying("Attack", 0.6), slots={"flash": {"attachment": att}}, events=ev)
    r.anim("Reload", 0.8, bones=flying("Reload"))
    r.anim("Shake", 0.3, bones={"body": {"translate": [(0, 0, 0), (0.1, 0, 3), (0.2, 0, -3), (0.3, 0, 0)]}})
    char = {s: {"color": [(0, WHITE), (0.6, CHARRED)]} for s in r.slot_names() if s not in ("flash", "smoke")}

    def dive(name, sign):
        slots = dict(char)
        slots["smoke"] = {"attachment": [(0, "smoke")]}
        r.anim(name, 1.2, bones={
            "body": {"rotate": [(0, 0), (1.2, -28 * sign, EASE_IN)], "translate": [(0, 0, 0), (1.2, 30 * sign, -60, EASE_IN)]},
            "smoke": {"scale": [(0, 0.5, 0.5), (1.2, 1.4, 1.4)]}}, slots=slots, events=[(0.05, "Hit")])

    dive("FallFront", 1)
    dive("FallBack", 0.6)
    r.copy_anim("FallFront", "Die")
    r.copy_anim("FallBack", "DieBack")
    # The aircraft template drives its armature through these triggers alone.
    r.animator = {"initial": "idle", "states": [
        {"name": "idle", "animation": "Idle"},
        {"name": "walk", "animation": "Run"},
        {"name": "attack", "animation": "Attack", "playTimes": 1, "fadeIn": 0.05}],
        "transitions": [{"trigger": "idle", "to": "idle"}, {"trigger": "walk", "to": "walk"},
                        {"trigger": "attack", "to": "attack"}, {"from": "attack", "to": "walk"}]}
    r.notes["pose"] = {"height": round(60 * scale), "gunBone": "Gun", "gunPoint": "GunPoint", "deathPoint": "HeadPoint",
                       "mainSprite": "body"}
    return r


def bomb_part(r):
    return r.part("bomb", 40, 16, path("M2 8 Q2 0.5 14 0.5 L30 3 L30 13 L14 15.5 Q2 15.5 2 8 Z", "{steelD}")
                  + poly([(28, 1), (39.5, 0.5), (39.5, 15.5), (28, 15)], "{steel}"))


def all_aircraft():
    fighter_body = (path("M2 22 Q4 12 20 12 L120 14 Q136 16 138 22 Q136 30 120 30 L20 28 Q4 28 2 22 Z", "{U}")
                    + path("M2 22 L0.5 6 L14 6 L24 14 Z", "{U}") + rect(60, 6, 16, 8, "{glass}")
                    + noline(circle(100, 22, 5, "{L}")) + rect(120, 14, 20, 16, "{steelD}", rx=4)
                    + line(52, 4, 56, 28, "{woodD}", 2) + line(92, 4, 96, 28, "{woodD}", 2)
                    + line(80, 30, 76, 40, "{steelD}", 2) + circle(76, 39, 4, "{black}"))
    bomber_body = (path("M2 30 Q4 16 30 16 L200 18 Q228 20 232 30 Q228 42 200 42 L30 40 Q4 40 2 30 Z", "{U}")
                   + path("M2 30 L0.5 2 L20 2 L40 18 Z", "{U}") + rect(176, 8, 22, 10, "{glass}")
                   + noline(circle(120, 30, 7, "{L}")) + rect(214, 20, 20, 20, "{steelD}", rx=4)
                   + rect(90, 38, 40, 4, "{D}")
                   + "".join(line(60 + 50 * i, 12, 64 + 50 * i, 36, "{woodD}", 2.4) for i in range(3))
                   + line(150, 42, 144, 55, "{steelD}", 2.4) + circle(144, 53, 5, "{black}"))
    return [aircraft("Armature_Fighter", 1.0, (100, 9), fighter_body, 140, False),
            aircraft("Armature_Bomber", 1.3, (160, 12), bomber_body, 234, True)]


def building(name, main, main_size, destroyed, gunner_y, gun, gun_x=8, gun_y=None, hat="brodie", family="building",
             flashes=3):
    """A fixed post: the structure is the main picture; the gunner looks over its wall, the gun in front."""
    r = Rig(name, family)
    r.bone("root")
    r.bone("main", "root")
    r.bone("gunner", "main", -4, gunner_y)
    r.bone("Gun", "main", gun_x, gun_y if gun_y is not None else gunner_y + 18)
    gw, gh, gbody, grip, muzzle = gun
    r.bone("GunPoint", "Gun", muzzle - grip, 0)
    r.bone("HeadPoint", "main", 0, main_size[1] * 0.5)
    r.bone("smoke", "main", 0, main_size[1] * 0.6)
    r.part("main", main_size[0], main_size[1], main)
    r.part("main_destroyed", main_size[0], main_size[1], destroyed)
    r.part("gunner", 24, 30, rect(4, 18, 16, 12, "{U}", rx=3) + circle(12, 12, 7.5, "{skin}")
           + (path("M0.5 10 Q2 0.5 12 0.5 Q22 0.5 23.5 10 Z", "{H}") if hat == "brodie"
              else path("M2 9 Q2 1 12 1 Q21 1 22 7 L24 9 Z", "{D}")))
    r.part("gun", gw, gh, gbody)
    muzzle_part(r, 0.9)
    smoke_part(r)
    # The side's pennant over the post.
    r.part("pennant", 30, 40, line(2, 40, 2, 1, "{woodD}", 2.5) + path("M3 2 L29 8 L3 15 Z", "{U}"))
    r.slot("pennant", "main", "pennant", -main_size[0] * 0.35, main_size[1] - 6, pivot=(0, 0))
    r.slot("gunner", "gunner", "gunner", pivot=(0.5, 0))
    r.slot("main", "main", "main", pivot=(0.5, 0), more=(("main_destroyed", "main_destroyed"),))
    r.slot("gun", "Gun", "gun", pivot=(grip / float(gw), 0.5))
    r.slot("flash", "GunPoint", "flash", pivot=(0, 0.5), hidden=True)
    r.slot("smoke", "smoke", "smoke", hidden=True)
    machine_anims(r, r.slot_names(), gun_kick=(-3, 0), flashes=flashes, can_roll=False, body="gunner", tilt=12, bob=1)
    # A wrecked post shows its destroyed picture.
    for a in r.animations:
        if a["name"] in ("FallBack", "FallFront", "Destroy", "Die", "DieBack"):
            for s in a.get("slots", []):
                if s["slot"] == "main":
                    s["color"] = [{"time": 0, "color": WHITE}]
                    s["attachment"] = [{"time": 0, "name": "main_destroyed"}]
    r.notes["pose"] = {"height": main_size[1] + 20, "gunBone": "Gun", "gunPoint": "GunPoint", "deathPoint": "HeadPoint",
                       "mainSprite": "main", "destroyedSprite": "main_destroyed"}
    return r


def all_buildings():
    mg = (40, 12, rect(0, 2, 12, 8, "{steelD}", rx=1) + rect(11, 2.5, 22, 7, "{steel}", rx=3) + rect(33, 4.5, 7, 3, "{steelD}"),
          8, 40)
    rifle = (56, 8, rect(0, 2, 14, 5, "{wood}", rx=2) + rect(12, 2.5, 44, 3, "{steel}") + rect(20, 0, 14, 2.5, "{steelD}"),
             12, 56)

    def tower(w, h, hut_h):
        legs = (line(w * 0.15, h, w * 0.3, hut_h, "{woodD}", 5) + line(w * 0.85, h, w * 0.7, hut_h, "{woodD}", 5)
                + line(w * 0.2, h * 0.8, w * 0.78, h * 0.55, "{wood}", 3) + line(w * 0.8, h * 0.8, w * 0.22, h * 0.55, "{wood}", 3))
        hut = rect(w * 0.08, hut_h - 26, w * 0.84, 26, "{wood}", rx=1) + rect(w * 0.04, hut_h - 2, w * 0.92, 6, "{woodD}")
        hut += "".join(line(w * 0.08 + i * 8, hut_h - 26, w * 0.08 + i * 8, hut_h, "{woodD}", 1) for i in range(int(w * 0.84 / 8)))
        return legs + hut

    def broken_tower(w, h, hut_h):
        return (line(w * 0.15, h, w * 0.35, hut_h + 20, "{mudD}", 5) + line(w * 0.85, h, w * 0.75, hut_h + 30, "{mudD}", 5)
                + poly([(w * 0.1, h), (w * 0.4, h - 24), (w * 0.6, h - 10), (w * 0.9, h)], "{mudD}")
                + line(w * 0.3, h - 20, w * 0.8, h - 40, "{black}", 3))

    return [
        building("Armature_GunTower", tower(90, 170, 60), (90, 170), broken_tower(90, 170, 60), 118, mg),
        building("Armature_Watchtower", tower(70, 230, 46), (70, 230), broken_tower(70, 230, 46), 192, rifle,
                 gun_x=10, hat="cap", flashes=1),
        building("Armature_Pillbox",
                 path("M0.5 63.5 L8 20 Q20 0.5 65 0.5 Q110 0.5 122 20 L129.5 63.5 Z", "{concrete}")
                 + rect(70, 22, 40, 9, "{black}", rx=2) + path("M6 40 Q60 34 126 40", "none", 'stroke="{concreteD}"')
                 + noline(rect(14, 48, 20, 6, "{concreteD}")),
                 (130, 64),
                 path("M0.5 63.5 L10 30 L30 14 L50 26 L70 8 L96 20 L120 30 L129.5 63.5 Z", "{concreteD}")
                 + line(40, 30, 60, 60, "{black}", 2) + line(90, 28, 80, 60, "{black}", 2),
                 20, mg, gun_x=30, gun_y=37, flashes=3),
    ]


def gas_cloud():
    r = Rig("Armature_GasCloud", "gas")
    r.bone("root")
    r.bone("HeadPoint", "root", 0, 40)
    r.bone("Gun", "root", 40, 30)
    r.bone("GunPoint", "Gun", 40, 0)
    puffs = [(-50, 30, 34), (-10, 46, 42), (36, 32, 36), (70, 20, 26), (10, 18, 30)]
    for i, (x, y, rad) in enumerate(puffs):
        r.bone("puff%d" % i, "root", x, y)
        d = rad * 2
        r.part("puff%d" % i, d, d, noline(circle(rad, rad, rad - 1, "{gas}", 'opacity="0.85"'))
               + noline(circle(rad * 0.8, rad * 0.75, rad * 0.55, "{gasD}", 'opacity="0.6"')))
        r.slot("puff%d" % i, "puff%d" % i, "puff%d" % i)

    def billow(name, d, amp, drift, extra_scale=1.0):
        bones = {}
        for i in range(len(puffs)):
            ph = (i * 0.37) % 1.0
            a, b = 1.0, 1.0 + amp
            bones["puff%d" % i] = {
                "scale": [(0, a * extra_scale, a * extra_scale, EASE), (d * (0.3 + ph * 0.4), b * extra_scale, b * extra_scale, EASE),
                          (d, a * extra_scale, a * extra_scale)],
                "translate": [(0, 0, 0, EASE), (d / 2, drift * (1 if i % 2 else -1), 3, EASE), (d, 0, 0)]}
        return bones

    r.anim("Idle", 2.0, bones=billow("Idle", 2.0, 0.08, 3))
    r.anim("Run", 1.6, bones=billow("Run", 1.6, 0.1, 6))
    r.anim("Entry", 1.6, bones=billow("Entry", 1.6, 0.12, 4))
    r.anim("Attack", 1.0, bones=billow("Attack", 1.0, 0.25, 8), events=[(0.1, "Shot")])
    r.anim("Reload", 2.0, bones=billow("Reload", 2.0, 0.08, 3))
    r.anim("Shake", 0.4, bones=billow("Shake", 0.4, 0.05, 2))
    fade = {"puff%d" % i: {"color": [(0, WHITE), (1.2, "#ffffff00")]} for i in range(len(puffs))}
    r.anim("FallBack", 1.2, bones=billow("FallBack", 1.2, 0.4, 10), slots=fade)
    r.anim("FallFront", 1.2, bones=billow("FallFront", 1.2, 0.4, -10), slots=fade)
    r.copy_anim("FallFront", "Die")
    r.copy_anim("FallBack", "DieBack")
    r.notes["pose"] = {"height": 130, "deathPoint": "HeadPoint", "gunPoint": "GunPoint"}
    return r


def prop(name, parts, family="prop", attack=None, pulse=0.04, height=60, gun=None, blink=None, animator=None, ruin=None):
    """A prop: `parts` are (part name, w, h, svg, x, y, pivot) drawn back to front on one body bone.
    With `ruin` (an svg the size of the first part) a destroyed prop jolts and stays as that wreck
    instead of sinking out of sight."""
    r = Rig(name, family)
    r.bone("root")
    r.bone("body", "root")
    r.bone("HeadPoint", "body", 0, height * 0.5)
    if gun:
        r.bone("Gun", "body", gun[0], gun[1])
        r.bone("GunPoint", "Gun", gun[2], 0)
    ruin_name = parts[0][0] + "_ruin"
    for i, (pn, w, h, body, x, y, piv) in enumerate(parts):
        r.part(pn, w, h, body)
        more = ()
        if ruin and i == 0:
            r.part(ruin_name, w, h, ruin)
            more = ((ruin_name, ruin_name),)
        r.slot(pn, "body", pn, x, y, pivot=piv, more=more)
    if gun:
        muzzle_part(r, 0.9)
        r.slot("flash", "GunPoint", "flash", pivot=(0, 0.5), hidden=True)
    breathe = {"body": {"scale": [(0, 1, 1, EASE), (0.6, 1 + pulse, 1 + pulse, EASE), (1.2, 1, 1)]}}
    slots = {}
    if blink:
        slots[blink] = {"color": [(0, WHITE, "stepped"), (0.6, "#ffffff30", "stepped"), (1.2, WHITE)]}
    r.anim("Idle", 1.2, bones=breathe, slots=slots)
    r.anim("Run", 1.2, bones=breathe, slots=slots)
    r.anim("Entry", 0.6, bones={"body": {"translate": [(0, 0, 24), (0.35, 0, 0, EASE_IN), (0.45, 0, 4, EASE_OUT), (0.6, 0, 0)]}})
    if gun:
        att, ev = [], []
        for i in range(3):
            t = 0.03 + i * 0.13
            att += [(t, "flash"), (t + 0.06, None)]
            ev.append((t, "Shot"))
        r.anim("Attack", 0.5, bones={"Gun": {"translate": [(0, 0, 0), (0.04, -2, 0), (0.1, 0, 0), (0.17, -2, 0), (0.23, 0, 0)]}},
               slots={"flash": {"attachment": att}}, events=ev)
    else:
        r.anim("Attack", 0.5, bones={"body": {"scale": [(0, 1, 1), (0.1, 1.12, 0.9, EASE), (0.3, 0.96, 1.06, EASE), (0.5, 1, 1)]}},
               events=[(0.1, "Shot")])
    r.anim("Reload", 1.2, bones=breathe)
    r.anim("Shake", 0.3, bones={"body": {"translate": [(0, 0, 0), (0.075, 2, 0), (0.15, -2, 0), (0.225, 1, 0), (0.3, 0, 0)]}})
    if ruin:
        # The wreck replaces the first part; the other parts go with the blast.
        wreck = {parts[0][0]: {"attachment": [(0, parts[0][0]), (0.1, ruin_name)]}}
        wreck.update({pn: {"color": [(0, WHITE), (0.1, "#ffffff00")]} for pn, *_ in parts[1:]})
        if gun:
            wreck["flash"] = {"attachment": [(0, None)]}
        for nm, sign in (("FallBack", 1), ("FallFront", -1)):
            r.anim(nm, 0.7, bones={"body": {"translate": [(0, 0, 0), (0.05, 3 * sign, 4), (0.1, -2 * sign, 0), (0.2, 1 * sign, 0),
                                                          (0.3, 0, 0)],
                                            "scale": [(0, 1, 1), (0.1, 1.06, 0.9, EASE_OUT), (0.3, 1, 1)]}},
                   slots=wreck, events=[(0.05, "Hit")])
    else:
        fade = {pn: {"color": [(0, WHITE), (0.3, CHARRED), (0.7, "#4a454000")]} for pn, *_ in parts}
        for nm, sign in (("FallBack", 1), ("FallFront", -1)):
            r.anim(nm, 0.7, bones={"body": {"scale": [(0, 1, 1), (0.15, 1.1, 0.85, EASE_OUT), (0.7, 1.2, 0.3, EASE_IN)],
                                            "rotate": [(0, 0), (0.7, 6 * sign)]}}, slots=fade, events=[(0.05, "Hit")])
    r.copy_anim("FallFront", "Die")
    r.copy_anim("FallBack", "DieBack")
    if animator:
        r.animator = animator
    r.notes["pose"] = {"height": height, "deathPoint": "HeadPoint"}
    if gun:
        r.notes["pose"].update({"gunBone": "Gun", "gunPoint": "GunPoint"})
    return r


def sandbags(x0, x1, y, rows, w=22, h=11):
    """Rows of sandbags from the bottom row at `y` up, each row shorter by half a bag at both ends."""
    out = ""
    for row in range(rows):
        x, top = x0 + row * w / 2, y - row * (h - 2)
        while x + w <= x1 - row * w / 2 + 0.1:
            out += rect(x, top - h, w, h, "{sand}", rx=5) + line(x + 5, top - h + 4, x + w - 5, top - h + 4, "{sandD}", 1.2)
            x += w
    return out


def concrete_bunker(ruined=False):
    """A concrete pillbox with its gun slit towards the foe (the right), sandbags piled at its foot;
    the ruin is the same place cracked open and half fallen in."""
    if not ruined:
        return (path("M14 69.5 L18 20 Q20 9 32 8 L120 8 Q132 9 134 20 L138 69.5 Z", "{concrete}")
                + rect(8, 0.5, 136, 10, "{concreteD}", rx=3)
                + noline(path("M12 2 Q40 -2 76 1 Q110 -2 140 2 L140 5 L12 5 Z", "{mud}"))
                + rect(84, 16, 44, 10, "{black}", rx=2) + noline(rect(86, 24, 40, 2, "{concreteD}"))
                + line(50, 12, 50, 44, "{concreteD}", 1.2) + line(104, 28, 104, 44, "{concreteD}", 1.2)
                + line(30, 30, 36, 38, "{concreteD}", 1) + line(36, 38, 34, 44, "{concreteD}", 1)
                + sandbags(0.5, 149.5, 69.5, 3))
    return (path("M10 69.5 L16 40 L30 26 L44 34 L58 14 L74 30 L92 20 L108 34 L126 28 L140 46 L144 69.5 Z", "{concreteD}")
            + poly([(30, 26), (44, 34), (38, 44), (24, 40)], "{concrete}") + poly([(58, 14), (74, 30), (62, 40), (52, 28)], "{concrete}")
            + poly([(92, 20), (108, 34), (98, 42), (86, 32)], "{concrete}")
            + path("M44 69.5 L56 46 L84 44 L100 69.5 Z", "{black}")
            + line(58, 14, 52, 4, "{steelD}", 1.4) + line(92, 20, 98, 10, "{steelD}", 1.4) + line(126, 28, 132, 20, "{steelD}", 1.4)
            + noline(ellipse(72, 50, 22, 6, "{mudD}", 'opacity="0.7"'))
            + rect(2, 58.5, 22, 11, "{sand}", rx=5) + rect(22, 60, 22, 9.5, "{sandD}", rx=5)
            + rect(104, 58.5, 22, 11, "{sand}", rx=5) + rect(126, 56, 22, 13.5, "{sand}", rx=5)
            + rect(114, 48, 22, 11, "{sandD}", rx=5, extra='transform="rotate(-14 125 53)"'))


def barbed_wire(w, h, torn=False):
    """Wire strung on crossed stakes with coils between them; torn, the coils sag and the stakes lean."""
    stakes = [10, w / 2, w - 10]
    out = ""
    for i, x in enumerate(stakes):
        lean = (-10 if i == 0 else 8 if i == 2 else 0) if torn else 0
        out += line(x - 7 + lean, 4 + abs(lean) / 2, x + 7, h, "{woodD}", 3.5) + line(x + 7 + lean, 4 + abs(lean) / 2, x - 7, h, "{woodD}", 3.5)
    if torn:
        out += path("M4 %g Q30 %g %g %g" % (h - 18, h - 4, w / 2 - 6, h - 10), "none", 'stroke="{steelD}" stroke-width="1.6"')
        out += path("M%g %g Q%g %g %g %g" % (w / 2 + 6, h - 12, w * 0.75, h, w - 4, h - 16), "none", 'stroke="{steelD}" stroke-width="1.6"')
        out += "".join(ellipse(22 + 14 * i, h - 8, 7, 4, "none", 'stroke="{steelD}" stroke-width="1.6"') for i in range(3))
        out += "".join(ellipse(w - 22 - 14 * i, h - 7, 7, 3.5, "none", 'stroke="{steelD}" stroke-width="1.6"') for i in range(2))
        return out
    top = 8
    out += line(2, top, w - 2, top, "{steelD}", 1.4)
    out += "".join(line(x, top - 3, x + 3, top + 3, "{steelD}", 1.2) for x in range(6, int(w) - 6, 8))
    n = 9
    step = (w - 16) / n
    out += "".join(ellipse(8 + step * (i + 0.5), h / 2 + 4, step * 0.75, h / 2 - 6, "none", 'stroke="{steelD}" stroke-width="1.6"')
                   for i in range(n))
    return out


def flag(colour="{U}"):
    return (line(2, 60, 2, 2, "{woodD}", 3) + path("M3 3 L30 8 L3 18 Z", colour))


def all_props():
    B = (0.5, 0)
    rigs = [
        prop("Sprite_BarbedWire", [("wire", 130, 44, barbed_wire(130, 44), 0, 0, B)], height=44,
             ruin=barbed_wire(130, 44, torn=True)),
        prop("Sprite_BarrageMarker", [("marker", 40, 64, flag("{red}") + circle(20, 56, 6, "none", 'stroke="{red}" stroke-width="2"'), 0, 0, B)],
             pulse=0.08, height=64),
        prop("Sprite_Bunker", [("bunker", 150, 70, concrete_bunker(), 0, 0, B)],
             height=70, gun=(30, 49, 30), family="building", pulse=0.01, ruin=concrete_bunker(ruined=True)),
        prop("Sprite_ChargeMarker", [("charges", 90, 50, "".join(rect(6 + 28 * i, 28, 16, 20, "{red}", rx=2) + line(14 + 28 * i, 28, 14 + 28 * i, 16, "{black}")
                                                                 for i in range(3)) + path("M14 16 Q40 4 70 16", "none")
                                      + line(86, 48, 86, 2, "{woodD}", 3) + path("M86 3 L64 8 L86 14 Z", "{U}"), 0, 0, B)],
             pulse=0.05, height=50),
        prop("Sprite_CourageCrate", [("crate", 46, 40, rect(0.5, 4, 45, 35.5, "{wood}", rx=2) + line(2, 8, 44, 36, "{woodD}", 3)
                                      + line(2, 36, 44, 8, "{woodD}", 3) + rect(0.5, 0.5, 45, 6, "{woodD}", rx=1)
                                      + circle(23, 22, 8, "{brass}") + poly([(23, 15), (25, 20), (30, 20), (26, 24), (28, 29), (23, 26), (18, 29), (20, 24), (16, 20), (21, 20)], "{red}"),
                                      0, 0, B)],
             pulse=0.06, height=40, animator={"initial": "idle", "states": [
                 {"name": "idle", "animation": "Idle"}, {"name": "attack", "animation": "Attack", "playTimes": 1},
                 {"name": "destroyed", "animation": "FallBack", "playTimes": 1}],
                 "transitions": [{"trigger": "attack", "to": "attack"}, {"from": "attack", "to": "idle"},
                                 {"trigger": "destroyed", "to": "destroyed"}]}),
        prop("Sprite_GasMarker", [("marker", 40, 64, flag("{gas}") + noline(circle(22, 52, 10, "{gas}", 'opacity="0.6"')), 0, 0, B)],
             pulse=0.08, height=64),
        prop("Sprite_GasMask", [("mask", 40, 36, path("M4 10 Q6 0.5 20 0.5 Q34 0.5 36 10 L36 22 Q28 35 20 35 Q12 35 4 22 Z", "{canvasD}")
                                 + circle(13, 13, 6, "{glass}") + circle(27, 13, 6, "{glass}") + rect(15, 24, 10, 11, "{steel}", rx=3),
                                 0, 0, B)], pulse=0.06, height=36),
        prop("Sprite_Grenade", [("grenade", 16, 34, rect(6, 12, 4, 21.5, "{wood}", rx=1) + rect(0.5, 0.5, 15, 14, "{steelD}", rx=3), 0, 0, B)],
             height=34),
        prop("Sprite_Mine", [("mine", 40, 14, ellipse(20, 10, 19.5, 4, "{mudD}") + path("M6 9 Q8 2 20 2 Q32 2 34 9 Z", "{steelD}")
                              + rect(18, 0, 4, 3, "{steelL}"), 0, 0, B),
                             ("light", 6, 6, noline(circle(3, 3, 2.5, "{red}")), 0, 13, B)], height=14, blink="light"),
        prop("Sprite_MortarMarker", [("marker", 48, 64, flag("{U}") + ellipse(24, 58, 22, 5, "none", 'stroke="{red}" stroke-width="2"')
                                      + line(24, 52, 24, 63, "{red}", 2), 0, 0, B)], pulse=0.08, height=64),
        prop("Sprite_SteelBarrier", [("barrier", 70, 60, line(4, 58, 60, 6, "{steelD}", 8) + line(66, 58, 10, 6, "{steelD}", 8)
                                      + line(35, 2, 35, 58, "{steel}", 7) + noline(circle(35, 32, 4, "{steelL}")), 0, 0, B)], height=60),
        prop("Sprite_SupplyDepot", [("depot", 130, 80, path("M4 79.5 L40 8 L76 79.5 Z", "{canvas}") + path("M40 8 L40 79.5", "none")
                                     + path("M28 79.5 L40 48 L52 79.5 Z", "{black}")
                                     + rect(80, 46, 30, 33.5, "{wood}", rx=1) + rect(96, 58, 30, 21.5, "{wood}", rx=1)
                                     + line(82, 50, 108, 76, "{woodD}", 2) + line(40, 8, 40, 0, "{woodD}", 3), 0, 0, B),
                                    ("flag", 24, 12, path("M0.5 0.5 L23.5 5 L0.5 11.5 Z", "{U}"), -52 + 12, 70, (0, 0))],
             pulse=0.02, height=80),
        prop("Sprite_TimeBomb", [("bomb", 40, 30, "".join(rect(2 + 12 * i, 6, 10, 23.5, "{red}", rx=2) for i in range(3))
                                  + rect(0.5, 12, 39, 5, "{leather}") + circle(20, 9, 7, "{cloth}")
                                  + line(20, 9, 20, 4, "{black}") + line(20, 9, 24, 9, "{black}"), 0, 0, B),
                                 ("light", 6, 6, noline(circle(3, 3, 2.5, "{flame}")), 14, 26, B)], height=30, blink="light"),
    ]
    return rigs


def projectile(name, w, h, body, flame=None):
    r = Rig(name, "projectile")
    r.bone("root")
    r.bone("body", "root")
    r.bone("HeadPoint", "body", w * 0.4, 0)
    r.part("body", w, h, body)
    if flame:
        r.bone("trail", "body", -w / 2, 0)
        r.part("trail", flame[0], flame[1], flame[2])
        r.slot("trail", "trail", "trail", pivot=(1, 0.5))
    r.slot("body", "body", "body")
    tl = {"trail": {"scale": [(0, 1, 1), (0.05, 0.7, 1.2), (0.1, 1.1, 0.85), (0.15, 1, 1)]}} if flame else {}
    wobble = {"body": {"rotate": [(0, 0), (0.075, 1.5), (0.15, 0)]}}
    wobble.update({"trail": tl["trail"]} if flame else {})
    for n in ("Idle", "Run"):
        r.anim(n, 0.15, bones={k: v for k, v in wobble.items()})
    r.notes["pose"] = {"height": h, "deathPoint": "HeadPoint"}
    return r


def all_projectiles():
    glow = (40, 14, noline(path("M40 7 Q20 0.5 0.5 7 Q20 13.5 40 7 Z", "{flame}", 'opacity="0.85"'))
            + noline(path("M40 7 Q26 4 14 7 Q26 10 40 7 Z", "{flameC}")))
    return [
        projectile("Projectile_Bomb", 40, 16, path("M38 8 Q38 0.5 26 0.5 L10 3 L10 13 L26 15.5 Q38 15.5 38 8 Z", "{steelD}")
                   + poly([(12, 1), (0.5, 0.5), (0.5, 15.5), (12, 15)], "{steel}")),
        projectile("Projectile_MortarShell", 24, 12, path("M23.5 6 Q22 0.5 14 0.5 L6 2 L6 10 L14 11.5 Q22 11.5 23.5 6 Z", "{steelD}")
                   + rect(0.5, 3, 6, 6, "{steel}")),
        projectile("Projectile_Rocket", 40, 10, path("M39.5 5 L32 0.5 L6 0.5 L6 9.5 L32 9.5 Z", "{steelL}")
                   + poly([(8, 0.5), (0.5, -0.5), (0.5, 10.5), (8, 9.5)], "{steelD}") + noline(rect(26, 1.5, 5, 7, "{red}")), flame=glow),
        projectile("Projectile_Shell", 30, 12, path("M29.5 6 Q26 0.5 18 0.5 L0.5 0.5 L0.5 11.5 L18 11.5 Q26 11.5 29.5 6 Z", "{brass}")
                   + rect(14, 0.5, 4, 11, "{steelD}")),
        projectile("Projectile_TankShell", 24, 9, path("M23.5 4.5 Q20 0.5 14 0.5 L0.5 0.5 L0.5 8.5 L14 8.5 Q20 8.5 23.5 4.5 Z", "{brass}"),
                   flame=(30, 8, noline(path("M30 4 Q15 0.5 0.5 4 Q15 7.5 30 4 Z", "{flameC}", 'opacity="0.8"')))),
    ]


def all_rigs():
    return all_vehicles() + [field_gun()] + all_aircraft() + all_buildings() + [gas_cloud()] + all_props() + all_projectiles()
