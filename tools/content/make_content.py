#!/usr/bin/env python3
"""Writes the game's default content into assets/ from the tables in content_tables.py.

    python3 tools/content/make_content.py           rewrite assets/gameconfig.json,
                                                    assets/missionconfig.txt, assets/names.md
    python3 tools/content/make_content.py --check   exit 1 when the committed files differ
                                                    from what the tables make, or when the
                                                    committed document breaks a content rule

Standard library only. The output is deterministic: same tables, same bytes.
"""

import math
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import content_tables as T  # noqa: E402
import content_rules  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
DOC_PATH = os.path.join(ROOT, "assets", "gameconfig.json")
LAYOUT_PATH = os.path.join(ROOT, "assets", "missionconfig.txt")
NAMES_PATH = os.path.join(ROOT, "assets", "names.md")

# Import multipliers of this build: coin and experience counts are multiplied by
# 1 + REWARDS_MULTIPLIER (rounded up) when read; campaign payouts above mission 150
# are divided by the same factor again at run time.
REWARDS_MULTIPLIER = 0.8
SPEED_MULTIPLIER = 1.25
UNIT_LEVEL_RANK_MULTIPLIER = 1.8


def f32(x):
    return struct.unpack("f", struct.pack("f", x))[0]


def scaled(t):
    """What the import stores for a written count t of coins or experience."""
    t = int(t)
    return int(math.ceil(f32(f32(t) + f32(f32(t) * f32(REWARDS_MULTIPLIER)))))


def doc_count_for_payout(payout, mission):
    """The count to write so that a campaign mission pays about `payout`."""
    if mission > 150:
        return max(1, int(payout))
    t = max(1, int(round(payout / (1 + REWARDS_MULTIPLIER))))
    return t


def campaign_payout(count, mission):
    s = scaled(count)
    if mission > 150:
        return int(math.ceil(s / (1 + REWARDS_MULTIPLIER)))
    return s


# ------------------------------------------------------------------ the campaign curve

def location_of(m):
    for loc in T.LOCATIONS:
        if loc[5] <= m <= loc[6]:
            return loc
    raise ValueError(m)


def is_page_final(m):
    return m % 8 == 0


def is_location_final(m):
    return any(m == loc[6] for loc in T.LOCATIONS)


def mission_difficulty(m):
    if is_location_final(m):
        return "NIGHTMARE"
    if m < 12:
        return "EASY"
    if m < 40:
        return "HARD" if is_page_final(m) else "MEDIUM"
    if m <= 96:
        return "HARD" if is_page_final(m) or m % 4 == 0 else "MEDIUM"
    # the later locations harden within themselves: odd missions stay MEDIUM on the first
    # half of Gallipoli and of the Somme, then every mission is HARD (the opponent's air
    # support comes every 40 s on HARD, every 60 s on MEDIUM)
    first_half = m <= 120 or 129 <= m <= 144
    return "HARD" if m % 2 == 0 or is_page_final(m) or not first_half else "MEDIUM"


def page_layout(m):
    """(trenches, wire belts, bunkers) of mission m's battlefield."""
    n, wires, bunkers = T.CAMPAIGN_PAGES[(m - 1) // 8]
    if m <= 6:
        n = 2  # the tutorial battles
    return n, min(wires, n - 2), bunkers


def trench_count(m):
    return page_layout(m)[0]


def stationary_counts(m, n):
    """Enemy units waiting in each trench at the start, by trench index (0 = player side)."""
    if m <= 3:
        return [0] * n
    loc = location_of(m)
    if loc[0] == 445:
        total = 1 + m // 12
    elif loc[0] == 448:
        total = 4 + (m - 97) // 6
    else:
        total = 5 + (m - 129) // 4
    if is_page_final(m):
        total += 1
    counts = [0] * n
    # the enemy's half, farthest first; trench presets exist for the first five trenches only
    enemy_trenches = [t for t in range(n - 1, n // 2 - 1, -1) if t < 5]
    i = 0
    while total > 0:
        counts[enemy_trenches[i % len(enemy_trenches)]] += 1
        total -= 1
        i += 1
    return counts


def layout_line(m):
    """One battlefield line: '-' open ground, 'T' trench, 'x' wire, 'B' bunker."""
    n, wires, bunkers = page_layout(m)
    loc = location_of(m)[0]
    lead = "----" if loc == 448 else "--"  # beaches: a long open landing
    # bunkers fill the gaps from the enemy's end, one per gap a round
    per_gap = [0] * (n - 1)
    for k in range(bunkers):
        per_gap[n - 2 - k % (n - 1)] += 1
    parts = [lead]
    for i in range(n):
        parts.append("T")
        if i == n - 1:
            break
        # gaps of three give neighbouring trenches inside the 9-unit trench range,
        # gaps of four leave them just outside it
        gap = 3 + ((m + i) % 2 if m > 6 else 1)
        between = ["-"] * gap
        # wire sits in no man's land in front of the enemy's half; the gap in front of the
        # player's first trench never gets any
        if i >= n - 1 - wires:
            between.insert(gap // 2, "x")
        # bunkers stand just in front of the enemy trenches
        for _ in range(per_gap[i]):
            between.insert(len(between) - 1, "B")
        parts.append("".join(between))
    parts.append("--")
    return "".join(parts)


def first_win_payout(m):
    """Coins and experience the first win of a mission should pay."""
    coins = 60 + 5 * min(m, T.COIN_PAYOUT_TOP)
    xp = 12 + int(round(1.1 * m))
    if is_page_final(m):
        coins = int(coins * 1.5)
        xp = int(xp * 1.5)
    if is_location_final(m):
        coins *= 2
        xp *= 2
    return coins, xp


def mission_rewards(m):
    coins, xp = first_win_payout(m)
    r = [(T.COINS, doc_count_for_payout(coins, m)), (T.XP, doc_count_for_payout(xp, m))]
    if is_page_final(m):
        r.append((T.CASH, 2 + m // 40))
    sr = [(T.COINS, doc_count_for_payout(coins * 0.35, m)), (T.XP, doc_count_for_payout(xp * 0.4, m))]
    g = []
    if m == 2:
        g = [(649, 2)]  # the booster tutorial of mission 3 needs reinforcements in stock
    elif m == 3:
        g = [(650, 1)]
    elif is_location_final(m):
        g = [(649, 3), (650, 3), (651, 3), (711, 2)]
    elif is_page_final(m):
        cycle = [649, 650, 651, 711, 106, 107, 108]
        g = [(cycle[(m // 8) % len(cycle)], 1 + m // 48)]
    return r, sr, g


def cumulative_xp(last_mission):
    total = 0
    for m in range(1, last_mission + 1):
        r, _, _ = mission_rewards(m)
        total += campaign_payout(dict(r)[T.XP], m)
    return total


def player_rank_requirements():
    # Rank 50 sits near the end of the campaign (mission 160).
    top = cumulative_xp(160)
    exp = 1.7
    a = top / (T.PLAYER_RANKS - 1) ** exp
    req = [0]
    for r in range(2, T.PLAYER_RANKS + 1):
        v = int(round(a * (r - 1) ** exp / 5.0)) * 5
        req.append(max(v, req[-1] + 5))
    return req


RANK_REQ = player_rank_requirements()


def rank_after(mission):
    xp = cumulative_xp(mission) if mission > 0 else 0
    rank = 1
    for i, need in enumerate(RANK_REQ):
        if need <= xp:
            rank = i + 1
    return rank


def unlock_rank_of(unit):
    if unit.get("vehicle") and not unit.get("boss"):
        return unit["arrive"]  # vehicles unlock by wins in the first location
    if unit["arrive"] <= 1:
        return 1
    return rank_after(unit["arrive"] - 1)


# ------------------------------------------------------------------ document building

def imap(pairs):
    """An item map: array of one-key objects."""
    if isinstance(pairs, dict):
        pairs = list(pairs.items())
    return [{str(k): v} for k, v in pairs]


def link(item_id):
    return {str(item_id): 1}


def cost(c):
    return {str(c[0]): c[1]}


def item(item_id, name, **sections):
    data = {k: v for k, v in sections.items() if v}
    return {"id": item_id, "name": name, "data": data}


def resource_items():
    out = []
    for rid, key, name, sprite, inc, mx, pr, pdt in T.RESOURCES:
        out.append(item(rid, key, C={"n": words(name), "spn": sprite, "inc": inc, "mx": mx, "pr": pr, "pdt": pdt}))
    return out


def booster_pack_items():
    out = []
    for bid, key, name, dsc, ur, sprite, pt, price in T.BOOSTER_PACKS:
        out.append(item(bid, key, C={"n": words(name), "dsc": words(dsc), "c": cost(price), "ur": ur, "spn": sprite, "pt": pt},
                        AN={"aen": "booster_" + key.lower()}))
    return out


def booster_level_items(booster_id, first_id, prefix):
    return [item(first_id + i, "%s_%d" % (prefix, i + 1), C={"c": cost((T.COINS, c))})
            for i, c in enumerate(T.BOOSTER_LEVEL_COSTS[booster_id])]


def player_level_items():
    return [item(3001 + i, "RANK_%d" % (i + 1), C={"rxp": need}) for i, need in enumerate(RANK_REQ)]


def unit_level_items():
    return [item(3101 + i, "LEVEL_%d" % (i + 1), C={"c": cost((T.COINS, c)), "ur": ur, "r": imap({T.XP: xp})})
            for i, (c, ur, xp) in enumerate(T.UNIT_LEVELS)]


def boss_level_items():
    out = []
    for i, (c, ur, xp) in enumerate(T.BOSS_LEVELS):
        sec = {"c": cost((T.COINS, c))} if c else {}
        sec["ur"] = ur
        if xp:
            sec["r"] = imap({T.XP: xp})
        out.append(item(3201 + i, "BOSSLEVEL_%d" % (i + 1), C=sec))
    return out


PROJECTILE_IDS = {p[0]: p[1] for p in T.PROJECTILES}


def words(text):
    return text.replace(" ", "%")


def hire_cost(unit):
    if "hire" in unit:
        return unit["hire"]
    return int(round((150 + 25 * unit["arrive"]) / 50.0)) * 50


def unit_item(u, ranks_by_unit):
    snd = T.SOUND_SETS.get(u.get("snd")) if u.get("snd") else None
    c = {"n": words(u["name"]), "dsc": words(u["dsc"])}
    if "cost" in u:
        c["c"] = cost(u["cost"])
    hc = hire_cost(u) if u["roster"] else None
    if hc:
        c["hc"] = cost((T.COINS, hc))
        c["hr"] = imap({T.XP: 5 + u["arrive"] // 4})
    if u.get("gr"):
        c["gr"] = imap({T.RAGE: u["gr"]})
    for key, field in (("h", "h"), ("hmx", "hmx"), ("ist", "ist"), ("gd", "gd"), ("mrl", "mrl"),
                       ("et", "et"), ("bc", "bc")):
        if u.get(key):
            c[field] = u[key]
    if u.get("vehicle"):
        c["iv"] = 1
    if u.get("iau"):
        c["iau"] = 1
    if u.get("hsh"):
        c["hsh"] = 1
    if u.get("dd"):
        c["dd"] = 1
    if u.get("ptn"):
        c["pt"] = u["ptn"]
        c["ptn"] = u["ptn"]
    c["ur"] = ranks_by_unit[u["id"]]
    for key in ("dak", "iag"):
        if key in u:
            c[key] = u[key]
    if snd:
        c["ds"] = snd[3]
        c["dds"] = snd[4]
    if u.get("ws"):
        c["ws"] = u["ws"]

    a = {}
    for key in ("ar", "armx", "hs", "hp", "hpmx", "ht", "ct", "sar", "sars"):
        if u.get(key):
            a[key] = u[key]
    for key in ("rh", "ita", "ip", "ato", "itr"):
        if u.get(key):
            a[key] = 1
    if u.get("atv"):
        a["atv"] = u["atv"]
    if u.get("lp"):
        a["lp"] = link(PROJECTILE_IDS[u["lp"]])
        a["prn"] = u["lp"]
    if u.get("aaf"):
        a["aaf"] = imap(u["aaf"])
    if snd and (u.get("hp") or u.get("air") or u.get("id") == 66):
        a["as"] = snd[0]
        a["asv"] = snd[1]
        a["af"] = snd[2]

    w = {}
    if u.get("walk"):
        w["iw"] = 1
        w["s"] = u["s"] if u.get("boss") else round(u["s"] * T.WALK_SPEED_SCALE, 3)
    for key in ("at", "wat"):
        if u.get(key):
            w[key] = 1
    if "cb" in u:
        w["cb"] = u["cb"]

    ab = {}
    if u.get("iab"):
        ab["iab"] = 1
    if "iabu" in u:
        ab["iabu"] = u["iabu"]

    si = {}
    if u.get("sid"):
        si["d"] = u["sid"]
    if u.get("sit"):
        si["t"] = u["sit"]
    if u.get("req"):
        si["ri"] = imap(u["req"])

    r = {"ss": 1, "rp": 1, "th": "thumb_" + u["key"].lower()}
    if u.get("art"):
        r["apn"] = "Armature_" + u["art"]
    if u.get("psn"):
        r["psn"] = "Sprite_" + u["psn"]
    if u.get("frames"):
        # Drawn from the frame-array sheet exported from its armature.
        r["ppsn"] = "Frames_" + u["art"]
    elif u.get("sheet"):
        # Drawn from the sheet composed from its armature.
        r["psn"] = "Sheet_" + u["art"]

    npc = {}
    if u["roster"]:
        npc["pt"] = u.get("ptn", 0)
        npc["ur"] = ranks_by_unit["npc", u["id"]]
        npc["prbl"] = round(1.0 / max(1.0, u.get("ptn", 1)), 3)
        if u.get("cap"):
            npc["l"] = u["cap"]
        if u.get("hp") or u.get("air") or u.get("h", 0) > 1:
            npc["uu"] = imap([(3100 + lvl, wins) for lvl, wins in T.NPC_LEVEL_WINS])

    air = {}
    if u.get("air"):
        hs, mwc, wt, ar, sar, hp = u["air"]
        for key, val in (("hs", hs), ("mwc", mwc), ("ar", ar), ("sar", sar), ("hp", hp)):
            if val:
                air[key] = val
        air["wt"] = wt

    an = {"aen": "unit_" + u["key"].lower()} if u["roster"] else {}
    return item(u["id"], u["key"], C=c, A=a, W=w, AB=ab, SI=si, R=r, NPC=npc, AAIR=air, AN=an)


def unit_ranks():
    ranks = {}
    for u in T.UNITS:
        ranks[u["id"]] = unlock_rank_of(u)
        ranks["npc", u["id"]] = 1 if u["arrive"] <= 1 else rank_after(u["arrive"] - 1)
    return ranks


def scene_items():
    ranks = unit_ranks()
    groups = [
        ("INFANTRY", lambda u: u["roster"] == T.GROUND and not u.get("vehicle") and u.get("walk")),
        ("VEHICLES", lambda u: u["roster"] == T.GROUND and u.get("vehicle")),
        ("DEFENCES", lambda u: u["roster"] == T.GROUND and not u.get("walk")),
        ("SUPPORT", lambda u: u["roster"] == T.AIR),
        ("BATTLEFIELD", lambda u: u["roster"] is None and not u.get("boss")),
        ("BOSS_UNITS", lambda u: u.get("boss")),
    ]
    out = []
    seen = set()
    for name, test in groups:
        members = [unit_item(u, ranks) for u in T.UNITS if test(u) and u["id"] not in seen]
        seen.update(i["id"] for i in members)
        out.append((name, members))
    assert len(seen) == len(T.UNITS), "every unit belongs to one group"
    return out


def stage_background(m):
    if m <= 96:
        return "BG_%d" % (((m - 1) // 8) % 7 + 1)
    if m <= 128:
        return "BG_GALLIP_%d" % (((m - 97) // 8) % 4 + 1)
    return "BG_SOMME_%d" % (((m - 129) // 8) % 5 + 1)


def campaign_name(m):
    return "CAMPAIGN_0%d" % m if m <= 9 else "CAMPAIGN_%d" % m


def mission_item(m):
    n = trench_count(m)
    counts = stationary_counts(m, n)
    r, sr, g = mission_rewards(m)
    wt_lo = max(4, 14 - m // 16)
    c = {"dff": mission_difficulty(m), "wt": "%d:%d" % (wt_lo, wt_lo + 8), "mwc": -1,
         "ucpw": int(math.ceil(m / 18.0 + 2)), "pn": "Stage_Campaign", "bgpn": stage_background(m),
         "r": imap(r), "sr": imap(sr)}
    if g:
        c["g"] = imap(g)
    t = {}
    for i, k in enumerate(counts[:5]):
        if k:
            t["t%dsc" % i] = k
    return item(4000 + m, campaign_name(m), C=c, T=t)


def missions():
    groups = []
    for loc in T.LOCATIONS:
        groups.append((loc[1] + "_MISSIONS", [mission_item(m) for m in range(loc[5], loc[6] + 1)]))
    bosses = []
    for i, (bid, unit, mid, stage, _, coins) in enumerate(T.BOSSES):
        diff = ["MEDIUM", "MEDIUM", "HARD", "HARD", "NIGHTMARE", "NIGHTMARE"][i]
        bosses.append(item(mid, "BOSS_" + unit_key(unit), C={
            "dff": diff, "wt": "8:14", "mwc": -1, "pn": stage, "bgpn": "BG_BOSS_%d" % (i + 1),
            "r": imap({T.COINS: coins})}))
    groups.append(("BOSS_MISSIONS", bosses))
    groups.append(("CUSTOM_MISSIONS", [item(692, "CUSTOM_CAMPAIGN", C={
        "dff": "MEDIUM", "wt": "8:16", "mwc": -1, "pn": "Stage_Campaign", "bgpn": "BG_2"})]))
    return groups


def unit_key(uid):
    return next(u["key"] for u in T.UNITS if u["id"] == uid)


def unit_by_id(uid):
    return next(u for u in T.UNITS if u["id"] == uid)


def tutorial_items():
    return [item(tid, name, C={"tm": m, "evtn": name}) for tid, m, name in T.TUTORIALS]


def market_items():
    ground = [u["id"] for u in T.UNITS if u["roster"] == T.GROUND]
    air = [u["id"] for u in T.UNITS if u["roster"] == T.AIR]
    trucks = [u["id"] for u in T.UNITS if u["roster"] == T.GROUND and u.get("vehicle")]
    npc = [u["id"] for u in T.UNITS if u["roster"] == T.GROUND]

    def lst(lid, key, name, thumb, members):
        return item(lid, key, C={"n": words(name), "th": thumb, "il": imap([(x, i) for i, x in enumerate(members)])})

    rosters = [
        lst(159, "GROUND_ROSTER", "Troops", "roster_troops", ground),
        lst(645, "AIR_ROSTER", "Support", "roster_support", air),
        lst(260, "TRUCK_LIST", "Vehicles", "roster_vehicles", trucks),
        lst(451, "BATTLE_BOOSTERS", "Boosters", "roster_boosters", [649, 650, 651, 711, 106, 107, 108]),
        lst(223, "BOSS_LIST", "Bosses", "roster_bosses", [b[0] for b in T.BOSSES]),
        lst(265, "OPPONENT_ROSTER", "Enemy troops", "roster_enemy", npc),
    ]
    other = [
        lst(544, "SEVEN_DAY_REWARDS", "Daily supplies", "roster_daily", [d[0] for d in T.SEVEN_DAYS]),
        lst(703, "OTHER_GAMES_LIST", "More games", "roster_games", [g[0] for g in T.OTHER_GAMES]),
    ]
    shop = [lst(sid, key, name, thumb, members) for sid, key, name, thumb, members in T.SHOP_SETS]
    return [("ROSTERS", rosters), ("SHOP_SETS", shop), ("OTHER_LISTS", other)]


def daily_reward_items():
    out = []
    for did, name, rewards, gifts, linked in T.SEVEN_DAYS:
        c = {"n": words(name), "pn": "DailyRewardItem", "ur": 0, "t": 86400}
        if rewards:
            c["r"] = imap(rewards)
        if gifts:
            c["g"] = imap(gifts)
        if linked:
            c["lri"] = imap([(x, 1) for x in linked])
        out.append(item(did, "DAY_%d" % (did - 8000), C=c))
    return out


def notification_items():
    out = []
    for nid, key, title, text, itfi, iln, t, dy in T.NOTIFICATIONS:
        c = {"n": words(title), "dsc": words(text), "t": t, "dy": dy}
        if itfi:
            c["itfi"] = 1
        if iln:
            c["iln"] = 1
        out.append(item(nid, key, C=c, AN={"aen": "notification_" + key.lower()}))
    return out


def dialogue_items():
    for _, _, lines in T.DIALOGUES:
        for line in lines:
            assert "," not in line, "a comma would split a line of speech"
    return [item(did, key, C={"dsc": words(",".join(lines))}) for did, key, lines in T.DIALOGUES]


def boss_items():
    out = []
    for bid, unit, mid, stage, first_rank, coins in T.BOSSES:
        u = unit_by_id(unit)
        lvlu = [(3201 + i, first_rank + 6 * i) for i in range(len(T.BOSS_LEVELS))]
        out.append(item(bid, u["key"], C={"n": words(u["name"]), "lu": link(unit), "lm": link(mid),
                                          "lvlu": imap(lvlu), "r": imap({T.COINS: coins})},
                        R={"apn": "Armature_" + u["art"], "th": "thumb_" + u["key"].lower(), "ss": 1}))
    return out


def location_items():
    out = []
    for lid, lt, name, thumb, sf, sm, em in T.LOCATIONS:
        out.append(item(lid, lt, C={"n": words(name), "th": thumb, "sm": sm, "em": em,
                                    "evtn": "location_" + sf[5:], "sf": sf, "ur": 0, "lt": lt}))
    return out


def projectile_items():
    out = []
    for key, pid, pn, hgt, s, et, awd, snd in T.PROJECTILES:
        c = {"pn": pn, "hgt": hgt, "s": s, "et": et, "awd": awd}
        if snd:
            c["as"] = snd
        out.append(item(pid, key, C=c))
    return out


def shop_items():
    out = []
    for (sid, name, dsc, sprite, pn, price, rewards, gifts, linked, disc, best, hot, idtext) in T.SHOP:
        c = {"n": words(name), "dsc": words(dsc), "spn": sprite, "pn": pn, "c": cost(price)}
        if disc >= 0:
            c["disc"] = disc
        if best:
            c["ibd"] = 1
        if hot:
            c["ihd"] = 1
        if rewards:
            c["r"] = imap(rewards)
        if gifts:
            c["g"] = imap(gifts)
        if linked:
            c["lri"] = imap(linked)
        if idtext:
            c["id"] = idtext
        out.append(item(sid, "SHOP_%d" % sid, C=c, AN={"aen": "shop_%d" % sid}))
    return out


def crate_items():
    return [item(cid, key, C={"grnt": imap(g), "nri": nri, "rnd": imap(rnd), "spn": spn})
            for cid, key, spn, g, nri, rnd in T.CRATES]


def other_game_items():
    return [item(gid, "GAME_%d" % gid, C={"n": words(name), "dsc": words(dsc), "lri": imap(rew),
                                         "gpl": "", "iosl": "", "th": thumb})
            for gid, name, dsc, rew, thumb in T.OTHER_GAMES]


def achievement_items():
    return [item(aid, "ACHIEVEMENT_%d" % aid, C={"n": words(name), "lri": imap(rew)})
            for aid, name, rew in T.ACHIEVEMENTS]


def game_config_items():
    out = [item(9001 + i, name, C={"v": value}) for i, (name, value) in enumerate(T.GAME_CONFIGS)]
    # `mpcap` caps a unit for the simulated multiplayer opponent alone (the only reader of these
    # caps); `cap` also limits the live opponent.
    caps = [(u["id"], u.get("mpcap", u.get("cap"))) for u in T.UNITS if u.get("mpcap", u.get("cap"))]
    out.append(item(9001 + len(out), "MAX_UNITS_COUNTS", C={"uc": imap(caps)}))
    return out


def build_document():
    """The document as (top group name, items, subgroups) in import order."""
    return [
        ("RESOURCE_ITEMS", resource_items(), []),
        ("BOOSTER_PACKS", booster_pack_items(), []),
        ("BOOSTER_2X_ATTACK_LEVELS", booster_level_items(108, 3301, "ATTACKLEVEL"), []),
        ("BOOSTER_2X_PRODUCTION_LEVELS", booster_level_items(106, 3311, "PRODUCTIONLEVEL"), []),
        ("BOOSTER_SHIELD_LEVELS", booster_level_items(107, 3321, "SHIELDLEVEL"), []),
        ("SCENE_ITEMS", [], scene_items()),
        ("PLAYER_LEVEL", player_level_items(), []),
        ("UNIT_LEVEL", unit_level_items(), []),
        ("BOSS_LEVEL", boss_level_items(), []),
        ("MISSIONS", [], missions()),
        ("TUTORIALS", tutorial_items(), []),
        ("MARKET", [], market_items()),
        ("DAILY_REWARDS", daily_reward_items(), []),
        ("LOCAL_NOTIFICATION", notification_items(), []),
        ("DIALOGUES", dialogue_items(), []),
        ("BOSSES", boss_items(), []),
        ("LOCATIONS", location_items(), []),
        ("PROJECTILES", projectile_items(), []),
        ("SHOP", shop_items(), []),
        ("CRATES", crate_items(), []),
        ("OTHER_GAMES", other_game_items(), []),
        ("ACHIEVEMENTS", achievement_items(), []),
        ("GAME_CONFIGS", game_config_items(), []),
    ]


# ------------------------------------------------------------------ writing

def write_value(v):
    """Compact JSON. Strings are written exactly as held: the game reads them without
    resolving escapes, so a backslash in a text is meant for the game's own decoder."""
    if isinstance(v, bool) or v is None:
        raise ValueError("flags are written as the number 1, never as true, false or null")
    if isinstance(v, int):
        return str(v)
    if isinstance(v, float):
        if v == int(v) and abs(v) < 1e15:
            return str(int(v))
        return repr(v)
    if isinstance(v, str):
        if '"' in v or any(ord(ch) < 32 for ch in v):
            raise ValueError("text needs an escape the game does not read: %r" % v)
        return '"' + v + '"'
    if isinstance(v, list):
        return "[" + ",".join(write_value(x) for x in v) + "]"
    if isinstance(v, dict):
        return "{" + ",".join('"%s":%s' % (k, write_value(x)) for k, x in v.items()) + "}"
    raise TypeError(type(v))


def write_group_lines(name, items, subgroups, indent):
    pad = "  " * indent
    lines = [pad + '{"%s":{"items":[' % name]
    for i, it in enumerate(items):
        lines.append(pad + "  " + write_value(it) + ("," if i < len(items) - 1 else ""))
    lines.append(pad + '],"subgroups":[')
    for i, (sub_name, sub_items) in enumerate(subgroups):
        sub = write_group_lines(sub_name, sub_items, [], indent + 1)
        if i < len(subgroups) - 1:
            sub[-1] += ","
        lines.extend(sub)
    lines.append(pad + "]}}")
    return lines


def render_document():
    top = build_document()
    lines = ['{"groups":[{"ROOT":{"items":[],"subgroups":[']
    for i, (name, items, subgroups) in enumerate(top):
        g = write_group_lines(name, items, subgroups, 1)
        if i < len(top) - 1:
            g[-1] += ","
        lines.extend(g)
    lines.append("]}}]}")
    return "\n".join(lines) + "\n"


def render_layouts():
    return "".join(layout_line(m) + "\n" for m in range(1, T.MISSIONS_COUNT + 1))


CODE_NAMES = {
    "sounds asked for by the game code": [
        "war_horn", "victory_ours", "victory", "upgrade", "button_tap", "button_tap_2", "whistle",
        "aircraft", "crate_reward", "coin_collection", "cashbox_pickup", "bgm", "distant_war"],
    "effects asked for by the game code": ["BloodSplatterFX", "BloodSplashFX", "SmokeParticleSystem", "Trail01"],
    "backgrounds chosen by mission number": (
        ["BG_%d" % i for i in range(1, 8)] + ["BG_GALLIP_%d" % i for i in range(1, 5)]
        + ["BG_SOMME_%d" % i for i in range(1, 6)]),
    "sprites asked for by the game code": [
        "swipe_thumb", "courage_resource_thumb", "rage_points_resource_thumb", "booster_production_icon",
        "booster_shield_icon", "booster_attack_icon", "crate_military_icon", "crate_legendary_icon",
        "crate_booster_icon", "item_thumb_bomber", "ShopCoin", "ShopMaps", "ShopPacks", "ShopFreeCoins"],
    "templates asked for by the game code": ["RainItem", "DailyRewardItem"],
}


def collect_names():
    """Every template, sprite, sound and background name the document uses."""
    kinds = {"templates": set(), "sprites": set(), "sounds": set(), "effects": set(), "backgrounds": set()}
    for _, items, subgroups in build_document():
        all_items = list(items) + [it for _, sub in subgroups for it in sub]
        for it in all_items:
            d = it["data"]
            c, a, r = d.get("C", {}), d.get("A", {}), d.get("R", {})
            if "pn" in c:
                kinds["templates"].add(c["pn"])
            if "bgpn" in c:
                kinds["backgrounds"].add(c["bgpn"])
            for key in ("spn", "th"):
                if c.get(key):
                    kinds["sprites"].add(c[key])
            for key in ("apn", "psn", "ppsn"):
                if r.get(key):
                    kinds["templates"].add(r[key])
            if r.get("th"):
                kinds["sprites"].add(r["th"])
            for key in ("ds",):
                for s in c.get(key, "").split(","):
                    if s:
                        kinds["sounds"].add(s)
            for key in ("dds", "ws"):
                if c.get(key):
                    kinds["sounds"].add(c[key])
            if a.get("as"):
                kinds["sounds"].add(a["as"])
            if c.get("as"):
                kinds["sounds"].add(c["as"])
            for fx in a.get("af", "").split(","):
                if fx:
                    kinds["effects"].add(fx)
    return kinds


def render_names():
    kinds = collect_names()
    out = ["# Names used by the default content", "",
           "Generated by tools/content/make_content.py; do not edit by hand.",
           "Every name below must exist as a template, sprite, sound clip, effect or background.", ""]
    for kind in ("templates", "sprites", "sounds", "effects", "backgrounds"):
        out.append("## %s (%d)" % (kind.capitalize(), len(kinds[kind])))
        out.append("")
        out.extend("- " + n for n in sorted(kinds[kind]))
        out.append("")
    for title, names in CODE_NAMES.items():
        out.append("## Also needed: %s" % title)
        out.append("")
        out.extend("- " + n for n in names)
        out.append("")
    return "\n".join(out)


def outputs():
    return {DOC_PATH: render_document(), LAYOUT_PATH: render_layouts(), NAMES_PATH: render_names()}


def main(argv):
    if "--check" in argv:
        failures = []
        for path, text in outputs().items():
            try:
                with open(path, encoding="utf-8", newline="") as fh:
                    if fh.read() != text:
                        failures.append("%s differs from what the tables make; run make_content.py"
                                        % os.path.relpath(path, ROOT))
            except OSError as err:
                failures.append("%s: %s" % (os.path.relpath(path, ROOT), err))
        try:
            with open(DOC_PATH, encoding="utf-8", newline="") as fh:
                doc_text = fh.read()
            with open(LAYOUT_PATH, encoding="utf-8", newline="") as fh:
                layout_text = fh.read()
            failures.extend(content_rules.check(doc_text, layout_text))
        except OSError:
            pass
        for f in failures:
            print("content: " + f, file=sys.stderr)
        if failures:
            return 1
        print("content: assets match the tables and keep every content rule")
        return 0
    for path, text in outputs().items():
        with open(path, "w", encoding="utf-8", newline="") as fh:
            fh.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
