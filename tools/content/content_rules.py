"""Rules the shipped configuration document and layout file must keep.

`check(doc_text, layout_text)` reads the document the way the game's import does
(pre-order walk from "ROOT", groups of one name merged, lists filled from their top
groups) and returns a list of failure texts; an empty list means the content is sound.
It works on the committed files only, so it also catches hand edits.
"""

import json
import math

TOP_GROUPS = [
    "RESOURCE_ITEMS", "BOOSTER_PACKS", "BOOSTER_2X_ATTACK_LEVELS", "BOOSTER_2X_PRODUCTION_LEVELS",
    "BOOSTER_SHIELD_LEVELS", "SCENE_ITEMS", "PLAYER_LEVEL", "UNIT_LEVEL", "BOSS_LEVEL", "MISSIONS",
    "TUTORIALS", "MARKET", "DAILY_REWARDS", "LOCAL_NOTIFICATION", "DIALOGUES", "BOSSES", "LOCATIONS",
    "PROJECTILES", "SHOP", "CRATES", "OTHER_GAMES", "ACHIEVEMENTS",
]

SCENE_ITEM_IDS = {
    "SOLDIER": 56, "OFFICER": 57, "FLAMETHROWER": 60, "SNIPER": 58, "MACHINEGUNGUY": 59,
    "ARTILLERY_CONTROLLER": 74, "BUNKER": 75, "SNIPER_TOWER": 90, "PARATROOPER": 250, "MINE": 251,
    "STROMTROOPER": 255, "BAZOOKA": 252, "GRANADE": 195, "GAS": 66, "MASK": 68, "USER_ARTILLERY": 76,
    "ARTILLERY": 73, "MG_TOWER": 115, "FIGHTER_JET": 141, "GENERATOR": 211, "GRANADE_INFANTRY": 264,
    "GHILLIE_MAN": 705, "MORTAR": 644, "GAS_AIR": 647, "ANTI_TANK": 646, "ARTILLERY_AIR": 648,
    "MONEY_BONUS_ITEM": 153, "JEEP": 259, "M4_SHERMAN": 263, "MARK_V": 295, "PILLBOX": 297,
    "SPY_GIRL": 348, "TIME_BOMB": 349, "COMMANDO": 408, "MORTAR_INFANTRY": 410, "BOMBER": 411,
    "DOUBLE_FLAMETHROWER": 549, "BOSS_GRUNT": 226, "MAD_MARKO": 248, "MEGA_MAN": 553, "KATYUSHA": 552,
    "WHISKEY_JACK": 551, "THUNDER_HUNTER": 628, "WIRE": 643, "SMG_TROOPER": 696, "ARMORED_CAR": 695,
    "TRENCH_SHOTGUN": 697, "OFFICER_GRANADER": 264, "CZECH_HEDGEHOG": 294,
}
RESOURCE_IDS = {148, 151, 152, 155, 257, 272}
BOOSTER_IDS = [106, 107, 108, 649, 650, 651, 711]
MARKET_IDS = {159, 645, 260, 451, 223, 265, 308, 544, 703, 286, 1001, 658, 694, 701, 285}
CRATE_IDS = {291, 292, 535}
LOCATION_IDS = {445: "LOCATION_1", 448: "COLDWAR", 449: "INTENSE_WW"}
TUTORIAL_EVENTS = {112: "TUTORIAL_INTRO", 117: "TUTORIAL_DRAG_N_DROP", 664: "TUTORIAL_BOOSTER"}
DIALOGUE_IDS = {269, 271}
UNLOCK_ITEM_IDS = {311, 347, 406, 407, 709, 716, 718}
CRATE_SHOP_ITEMS = {283: 292, 293: 291, 534: 535}
BOMBER_REWARD = 545
CUSTOM_MISSION = 692
DIFFICULTIES = {"EASY", "MEDIUM", "HARD", "NIGHTMARE"}
GAME_CONFIG_NAMES = ["MONEY_RESOURCE_BONUS_THRESHOLD_L", "MISSION_COST", "CONFIG_HASH_KEY", "MISSIONS_COUNT",
                     "GET_REWARD_BY_AD_MULTIPLYER", "OTHER_GAMES_OPEN_REWARD", "RATE_APP_REWARD",
                     "SHARE_APP_REWARD"]
LAYOUT_CHARS = set("-BTx")

# Flag keys per section, by the record that reads them.
UNIT_FLAGS = {"C": {"dd", "drffu", "hsh", "iag", "iv", "iau", "dak"}, "W": {"at", "iw", "cb", "wat"},
              "AB": {"iab", "iabu"}, "A": {"rh", "ita", "itr", "ip", "ato"}}
RENDER_FLAGS = {"ss", "rp", "invos"}
OTHER_FLAGS = {"SHOP": {"ibd", "ihd", "idi"}, "DAILY_REWARDS": {"otu", "st"},
               "LOCAL_NOTIFICATION": {"itfi", "iln"}, "PROJECTILES": {"awd"}}


class Doc:
    def __init__(self):
        self.items = []  # (parent group, item) in walk order
        self.children = {}
        self.errors = []

    def walk(self, holder, name):
        if name not in holder:
            return
        group = holder[name]
        if not isinstance(group, dict) or "items" not in group or "subgroups" not in group:
            self.errors.append("group %s needs both \"items\" and \"subgroups\"" % name)
            return
        kids = self.children.setdefault(name, [])
        for it in group["items"]:
            if not isinstance(it, dict) or "id" not in it or "name" not in it:
                self.errors.append("an item of group %s has no \"id\" or \"name\"" % name)
                continue
            if not isinstance(it.get("data", {}), dict):
                self.errors.append("item %s of group %s: \"data\" is not an object" % (it["id"], name))
                continue
            self.items.append((name, it))
        for entry in group["subgroups"]:
            if not isinstance(entry, dict) or not entry:
                self.errors.append("a subgroup entry of %s is empty" % name)
                continue
            child = next(iter(entry))
            if not isinstance(entry[child], dict):
                self.errors.append("subgroup %s of %s is not a group object" % (child, name))
                continue
            kids.append(child)
            self.walk(entry, child)

    def direct(self, group):
        return [it for parent, it in self.items if parent == group]

    def list_of(self, group, seen=None):
        seen = seen if seen is not None else set()
        if group in seen:
            return []
        seen.add(group)
        out = list(self.direct(group))
        for child in self.children.get(group, []):
            out.extend(self.list_of(child, seen))
        return out


def sec(it, name):
    v = it.get("data", {}).get(name, {})
    return v if isinstance(v, dict) else {}


def num(v):
    return isinstance(v, (int, float)) and not isinstance(v, bool)


def imap_pairs(v, where, errors):
    """Pairs of an item map; reports a malformed map or a repeated key."""
    if v is None:
        return []
    if not isinstance(v, list):
        errors.append("%s: an item map must be an array of one-key objects" % where)
        return []
    pairs, keys = [], set()
    for el in v:
        if not isinstance(el, dict) or len(el) != 1:
            errors.append("%s: an item map element must be a one-key object" % where)
            continue
        k, c = next(iter(el.items()))
        try:
            key = int(k)
        except ValueError:
            errors.append("%s: map key %r is not an integer" % (where, k))
            continue
        if not num(c):
            errors.append("%s: the count of %s is not a number" % (where, k))
            continue
        if key in keys:
            errors.append("%s: key %d appears twice" % (where, key))
        keys.add(key)
        pairs.append((key, int(c)))
    return pairs


def cost_of(v, where, errors):
    if v is None:
        return None
    if not isinstance(v, dict) or len(v) != 1:
        errors.append("%s: a price is a one-key object" % where)
        return None
    k, c = next(iter(v.items()))
    try:
        return int(k), int(c)
    except (ValueError, TypeError):
        errors.append("%s: price %r is not an integer type and amount" % (where, v))
        return None


def link_of(v, where, errors):
    if v is None:
        return None
    if not isinstance(v, dict) or not v:
        errors.append("%s: a link is an object whose first key is an id" % where)
        return None
    try:
        return int(next(iter(v)))
    except ValueError:
        errors.append("%s: link key %r is not an integer" % (where, next(iter(v))))
        return None


def range_ok(text, parts):
    if not isinstance(text, str):
        return False
    bits = text.split(":")
    if len(bits) < parts:
        return False
    try:
        [float(b) for b in bits[:parts]]
    except ValueError:
        return False
    return True


def campaign_name(m):
    return "CAMPAIGN_0%d" % m if m <= 9 else "CAMPAIGN_%d" % m


def booster_expansion(count):
    return sorted(BOOSTER_IDS)[:max(0, count)]


def check_booleans(node, where, errors):
    if isinstance(node, bool) or node is None:
        errors.append("%s: JSON true/false/null read as false; write flags as the number 1" % where)
    elif isinstance(node, str):
        if " " in node:
            errors.append("%s: write spaces in texts as '%%' (%r)" % (where, node))
    elif isinstance(node, dict):
        for k, v in node.items():
            check_booleans(v, where + "." + k, errors)
    elif isinstance(node, list):
        for v in node:
            check_booleans(v, where, errors)


def check(doc_text, layout_text):
    errors = []
    try:
        root = json.loads(doc_text)
    except ValueError as err:
        return ["document is not JSON: %s" % err]
    if not isinstance(root, dict) or not isinstance(root.get("groups"), list) or not root["groups"]:
        return ["document needs a \"groups\" array"]
    first = root["groups"][0]
    if not isinstance(first, dict) or "ROOT" not in first:
        return ["the first element of \"groups\" needs \"ROOT\""]
    doc = Doc()
    doc.walk(first, "ROOT")
    errors.extend(doc.errors)
    for g in TOP_GROUPS + ["GAME_CONFIGS"]:
        if g not in doc.children:
            errors.append("top group %s is missing" % g)
    if errors:
        return errors

    lists = {g: doc.list_of(g) for g in TOP_GROUPS + ["GAME_CONFIGS"]}
    for parent, it in doc.items:
        check_booleans(it, "%s item %s" % (parent, it.get("id")), errors)
        if not num(it["id"]) or it["id"] != int(it["id"]):
            errors.append("item %r of %s: id must be a whole number" % (it["id"], parent))
        if not isinstance(it["name"], str):
            errors.append("item %r of %s: name must be text" % (it["id"], parent))

    # ids: unique within each list, and across the whole document
    owner = {}
    for g, items in lists.items():
        ids = [int(it["id"]) for it in items]
        for i in set(ids):
            if ids.count(i) > 1:
                errors.append("%s: id %d used %d times" % (g, i, ids.count(i)))
        for i in set(ids):
            if i in owner and owner[i] != g:
                errors.append("id %d is used by %s and by %s" % (i, owner[i], g))
            owner[i] = g

    by_id = {g: {int(it["id"]): it for it in items} for g, items in lists.items()}
    units, res, boosters = by_id["SCENE_ITEMS"], by_id["RESOURCE_ITEMS"], by_id["BOOSTER_PACKS"]
    markets, shops, missions = by_id["MARKET"], by_id["SHOP"], by_id["MISSIONS"]
    bosses, crates = by_id["BOSSES"], by_id["CRATES"]
    unit_levels = lists["UNIT_LEVEL"]
    boss_levels = lists["BOSS_LEVEL"]
    projectiles = by_id["PROJECTILES"]
    # what a reward map may name: resources, boosters, crates, the bomber item, unlocks, units
    reward_ids = set(res) | set(boosters) | set(crates) | {BOMBER_REWARD} | UNLOCK_ITEM_IDS | set(units)

    def need(cond, text):
        if not cond:
            errors.append(text)

    def flags(it, section, keys, where):
        for k in keys:
            if k in sec(it, section):
                v = sec(it, section)[k]
                need(num(v) and v in (0, 1), "%s: flag %s.%s must be 0 or 1, not %r" % (where, section, k, v))

    def rewards(pairs, where, allowed=reward_ids):
        for k, c in pairs:
            need(k in allowed, "%s: names id %d, which is not a rewardable item" % (where, k))
            need(c > 0, "%s: count of %d must be positive" % (where, k))

    def price(c, where, types=RESOURCE_IDS):
        if c is not None:
            need(c[0] in types, "%s: price type %d is not a resource" % (where, c[0]))
            need(c[1] >= 0, "%s: negative price" % where)

    # ---- resources
    need(set(res) == RESOURCE_IDS, "resources must be exactly %s" % sorted(RESOURCE_IDS))
    for rid, it in res.items():
        c = sec(it, "C")
        need(num(c.get("pdt")) and c["pdt"] > 0, "resource %d needs a positive production time" % rid)
        need(num(c.get("mx")) and c["mx"] > 0, "resource %d needs a positive cap" % rid)
        need(c.get("inc", 0) <= c.get("mx", 0), "resource %d starts above its cap" % rid)
    if 151 in res:
        need(sec(res[151], "C").get("pr", 0) > 0, "courage needs a positive production rate")
    if 257 in res:
        need(sec(res[257], "C").get("pr", 0) > 0, "fuel needs a positive production rate")

    # ---- units
    for key, uid in SCENE_ITEM_IDS.items():
        need(uid in units, "unit %s (%d) has no record" % (key, uid))
    for uid, it in units.items():
        where = "unit %d" % uid
        c, a, w, si, npc, air = (sec(it, s) for s in ("C", "A", "W", "SI", "NPC", "AAIR"))
        for s, keys in UNIT_FLAGS.items():
            flags(it, s, keys, where)
        flags(it, "R", RENDER_FLAGS, where)
        price(cost_of(c.get("c"), where, errors), where)
        price(cost_of(c.get("hc"), where + " hire", errors), where + " hire")
        rewards(imap_pairs(c.get("hr"), where + " hr", errors), where + " hire rewards")
        for k, _ in imap_pairs(c.get("gr"), where + " gr", errors):
            need(k in res, "%s: gains unknown resource %d" % (where, k))
        for k, _ in imap_pairs(a.get("aaf"), where + " aaf", errors):
            need(k in units, "%s: affinity names unknown unit %d" % (where, k))
        for k, _ in imap_pairs(si.get("ri"), where + " ri", errors):
            need(k in units, "%s: requires unknown unit %d" % (where, k))
        level_ids = {int(x["id"]) for x in unit_levels}
        for k, wins in imap_pairs(npc.get("uu"), where + " uu", errors):
            need(k in level_ids, "%s: enemy upgrade names unknown unit level %d" % (where, k))
        if "lp" in a:
            p = link_of(a["lp"], where + " lp", errors)
            need(p in projectiles, "%s: fires unknown projectile %s" % (where, p))
        if a.get("ip") == 1:
            need("lp" in a, "%s: a projectile unit needs a linked projectile" % where)
        if "atv" in a:
            need(range_ok(a["atv"], 3), "%s: \"atv\" needs three ':'-separated numbers" % where)
        if "wt" in air:
            need(isinstance(air["wt"], str) and range_ok(air["wt"], 1), "%s: AAIR wt must be a number text" % where)
        if w.get("iw") == 1:
            need(num(w.get("s")) and w["s"] > 0, "%s: a walking unit needs a positive speed" % where)
            need(num(c.get("ptn")) and c["ptn"] > 0, "%s: a walking unit needs a positive prepare time" % where)
        need(c.get("h", 0) <= c.get("hmx", c.get("h", 0)), "%s: health falls with level" % where)
        need(a.get("hp", 0) <= a.get("hpmx", a.get("hp", 0)), "%s: damage falls with level" % where)
        need(c.get("bc", 1) >= 1, "%s: bunch count below 1" % where)
        need(num(c.get("ur", 1)) and c.get("ur", 1) >= 1, "%s: unlock rank below 1" % where)
    # Boss units that are not walking would never reach the player; bosses need health.
    for uid in (226, 248, 553, 552, 551, 628):
        if uid in units:
            need(sec(units[uid], "C").get("h", 0) > 0, "boss unit %d needs health" % uid)

    # ---- rosters and ordered lists
    for lid in MARKET_IDS:
        need(lid in markets, "ordered list %d is missing" % lid)
    members = {}
    for lid, it in markets.items():
        pairs = imap_pairs(sec(it, "C").get("il"), "list %d" % lid, errors)
        slots = sorted(s for _, s in pairs)
        need(slots == list(range(len(pairs))), "list %d: slots must be 0 to n-1, each once" % lid)
        members[lid] = [k for k, _ in sorted(pairs, key=lambda p: p[1])]
    kinds = {159: units, 645: units, 260: units, 265: units, 451: boosters, 223: bosses, 544: by_id["DAILY_REWARDS"],
             703: by_id["OTHER_GAMES"], 308: shops, 286: shops, 1001: shops, 658: shops, 694: shops, 701: shops,
             285: shops}
    for lid, target in kinds.items():
        for x in members.get(lid, []):
            need(x in target, "list %d names id %d, which has no record of its kind" % (lid, x))
    ground, air_units = members.get(159, []), members.get(645, [])
    need(not set(ground) & set(air_units), "a unit stands in both rosters")
    need(68 not in ground + air_units, "the gas mask must stay out of the rosters (never in the deck)")
    for x in members.get(260, []):
        need(x in ground, "truck %d is not in the ground roster" % x)
    need(sorted(members.get(451, [])) == sorted(BOOSTER_IDS), "list 451 must hold the seven boosters")
    for x in ground:
        if x in units:
            need(sec(units[x], "C").get("dd", 0) != 1, "ground roster unit %d is drag-and-drop" % x)
    for x in air_units:
        if x in units:
            need(sec(units[x], "C").get("dd", 0) == 1, "support roster unit %d is not drag-and-drop" % x)
    for x in members.get(308, []):
        if x in shops:
            idtext = sec(shops[x], "C").get("id", "")
            need(isinstance(idtext, str) and idtext.isdigit(), "map offer %d needs its map number as id text" % x)

    # ---- level tables
    need(len(unit_levels) >= 1, "there must be unit levels")
    need(len(boss_levels) >= 2, "there must be at least two boss levels")
    for g in ("BOOSTER_2X_ATTACK_LEVELS", "BOOSTER_2X_PRODUCTION_LEVELS", "BOOSTER_SHIELD_LEVELS"):
        need(len(lists[g]) == 10, "%s must hold exactly 10 levels" % g)
        for it in lists[g]:
            c = cost_of(sec(it, "C").get("c"), "%s %s" % (g, it["id"]), errors)
            need(c is not None, "%s level %s needs a price" % (g, it["id"]))
            price(c, "%s level %s" % (g, it["id"]))
    for g, table in (("UNIT_LEVEL", unit_levels), ("BOSS_LEVEL", boss_levels)):
        last_rank = 0
        for pos, it in enumerate(table, start=1):
            parts = it["name"].split("_")
            need(len(parts) >= 2 and parts[1].isdigit() and int(parts[1]) == pos,
                 "%s item %s: name must carry its level %d after the first '_'" % (g, it["name"], pos))
            ur = sec(it, "C").get("ur", 1)
            need(ur >= last_rank, "%s: unlock ranks must not fall (level %d)" % (g, pos))
            last_rank = ur
            price(cost_of(sec(it, "C").get("c"), g, errors), "%s level %d" % (g, pos))
            rewards(imap_pairs(sec(it, "C").get("r"), g, errors), "%s level %d rewards" % (g, pos))
    ranks = lists["PLAYER_LEVEL"]
    need(len(ranks) >= 2, "there must be player ranks")
    if ranks:
        xps = [sec(r, "C").get("rxp", 999999) for r in ranks]
        need(xps[0] == 0, "the first rank must need 0 experience")
        need(all(a < b for a, b in zip(xps, xps[1:])), "rank requirements must rise")
    top_rank = len(ranks)
    top_unit_rank = math.ceil(max([sec(x, "C").get("ur", 1) for x in unit_levels] or [1]) * 1.8)
    need(top_unit_rank <= top_rank, "the top unit level needs rank %d, above the top rank %d" % (top_unit_rank, top_rank))

    # ---- boosters
    need(set(boosters) == set(BOOSTER_IDS), "booster packs must be exactly %s" % BOOSTER_IDS)
    for bid, it in boosters.items():
        c = sec(it, "C")
        need(c.get("pt", 0) > 0, "booster %d needs a positive duration" % bid)
        need(c.get("ur", 99999) <= top_rank, "booster %d can never be unlocked" % bid)
        price(cost_of(c.get("c"), "booster %d" % bid, errors), "booster %d" % bid)

    # ---- missions and layouts
    mission_count = None
    configs = {it["name"]: it for it in lists["GAME_CONFIGS"]}
    if "MISSIONS_COUNT" in configs:
        mission_count = int(sec(configs["MISSIONS_COUNT"], "C").get("v", 0))
    need(mission_count == 168, "MISSIONS_COUNT must be 168")
    mission_count = mission_count or 0
    names = {}
    for mid, it in missions.items():
        names.setdefault(it["name"], []).append(mid)
        c = sec(it, "C")
        where = "mission %s" % it["name"]
        need(c.get("dff", "MEDIUM") in DIFFICULTIES, "%s: unknown difficulty %r" % (where, c.get("dff")))
        for key in ("wt", "wrt", "wml"):
            if c.get(key):
                need(range_ok(c[key], 2), "%s: %s must be min:max" % (where, key))
        for key in ("r", "sr", "g"):
            rewards(imap_pairs(c.get(key), where + " " + key, errors), where + " " + key)
        t = sec(it, "T")
        for k in t:
            need(k in {"t%d%s" % (i, s) for i in range(5) for s in ("u", "sc")} or k == "hot",
                 "%s: unknown trench key %s" % (where, k))
        if "hot" in t:
            for pair in t["hot"].split(","):
                bits = pair.split(":")
                need(len(bits) == 2 and bits[0].isdigit() and 1 <= int(bits[0]) <= 10,
                     "%s: bad holding pair %r" % (where, pair))
    for n, ids in names.items():
        need(len(ids) == 1, "mission name %s is used %d times" % (n, len(ids)))
    layout_ok = isinstance(layout_text, str)
    lines = layout_text.split("\n") if layout_ok else []
    if lines and lines[-1] == "":
        lines = lines[:-1]
    need("\r" not in layout_text, "missionconfig.txt must use LF line ends")
    need(len(lines) == mission_count, "missionconfig.txt has %d lines for %d missions" % (len(lines), mission_count))
    for m in range(1, mission_count + 1):
        name = campaign_name(m)
        need(name in names, "campaign mission %d has no record %s" % (m, name))
        if m <= len(lines):
            line = lines[m - 1]
            need(set(line) <= LAYOUT_CHARS, "layout line %d holds characters outside -BTx" % m)
            if line:
                need("T" in line, "layout line %d has no trench" % m)
            if name in names:
                t = sec(missions[names[name][0]], "T")
                trenches = line.count("T")
                for i in range(5):
                    if t.get("t%dsc" % i, 0) > 0:
                        need(i < trenches, "mission %d places units in trench %d of %d" % (m, i, trenches))
    need(CUSTOM_MISSION in missions and missions[CUSTOM_MISSION]["name"] == "CUSTOM_CAMPAIGN",
         "the custom battle needs mission record 692 named CUSTOM_CAMPAIGN")
    need(campaign_name(101) in names, "local multiplayer loads campaign mission 101")

    # ---- locations
    locs = by_id["LOCATIONS"]
    spans = []
    for lid, word in LOCATION_IDS.items():
        need(lid in locs, "location %d is missing" % lid)
        if lid in locs:
            c = sec(locs[lid], "C")
            need(c.get("lt") == word, "location %d must have type %s" % (lid, word))
            need(len(c.get("n", "")) > 9, "location %d: its name loses nine characters in the list" % lid)
            need(bool(c.get("sf")), "location %d needs its legacy wins key" % lid)
            spans.append((c.get("sm", -1), c.get("em", -1)))
    spans.sort()
    covered = []
    for sm, em in spans:
        covered.extend(range(sm, em + 1))
    need(covered == list(range(1, mission_count + 1)), "locations must cover missions 1 to %d once, in order" % mission_count)
    need(spans == [(1, 96), (97, 128), (129, 168)], "locations must span 1-96, 97-128 and 129-168")

    # ---- tutorials
    tuts = by_id["TUTORIALS"]
    for tid, event in TUTORIAL_EVENTS.items():
        need(tid in tuts and sec(tuts[tid], "C").get("evtn") == event, "tutorial %d must play %s" % (tid, event))
    targets = [sec(t, "C").get("tm", 0) for t in tuts.values()]
    need(len(targets) == len(set(targets)), "two tutorials aim at one mission; only the first would play")
    for t in tuts.values():
        need(campaign_name(sec(t, "C").get("tm", 0)) in names, "tutorial %s aims at a missing mission" % t["id"])
    for uid in (56, 644):
        if uid in units:
            c = sec(units[uid], "C")
            need(c.get("ur", 1) == 1, "tutorial unit %d must be unlocked at rank 1" % uid)
            need("hc" not in c, "tutorial unit %d must be free to hire" % uid)
    if 56 in units:
        c = cost_of(sec(units[56], "C").get("c"), "unit 56", errors)
        need(c is not None and c[0] == 151, "the intro pays the soldier bunch in courage")
    if 644 in units and 195 in units:
        mortar = cost_of(sec(units[644], "C").get("c"), "unit 644", errors)
        grenade = cost_of(sec(units[195], "C").get("c"), "unit 195", errors)
        need(mortar and grenade and mortar[0] == 152 and grenade[0] == 152 and mortar[1] <= 2 * grenade[1],
             "the drag tutorial's rage (twice the grenade) must buy the mortar")
        need(sec(units[644], "C").get("dd") == 1, "the mortar is placed by drag and drop")
    ground_free = [x for x in ground if x in units and sec(units[x], "C").get("ur", 1) == 1
                   and "hc" not in sec(units[x], "C")]
    need(56 in ground_free, "a new deck must hold the soldier")
    if 649 in boosters:
        need(sec(boosters[649], "C").get("ur", 99999) <= 1, "the booster tutorial needs reinforcements at rank 1")
    booster_tut = next((sec(t, "C").get("tm") for t in tuts.values()
                        if sec(t, "C").get("evtn") == "TUTORIAL_BOOSTER"), None)
    if booster_tut:
        before = [missions[names[campaign_name(m)][0]] for m in range(1, booster_tut)
                  if campaign_name(m) in names]
        gifts = sum(c for it in before for k, c in imap_pairs(sec(it, "C").get("g"), "gifts", []) if k == 649)
        need(gifts > 0, "missions before the booster tutorial must hand out reinforcements")

    # ---- dialogues
    dialogues = by_id["DIALOGUES"]
    for did in DIALOGUE_IDS:
        need(did in dialogues and sec(dialogues[did], "C").get("dsc"), "dialogue %d needs lines" % did)
        if did in dialogues:
            parts = sec(dialogues[did], "C").get("dsc", "").split(",")
            need(all(p.strip("%") for p in parts), "dialogue %d has an empty line" % did)

    # ---- bosses
    need(members.get(223), "the boss list is empty")
    first_boss_level = int(boss_levels[0]["id"]) if boss_levels else None
    boss_level_ids = {int(x["id"]) for x in boss_levels}
    for bid in members.get(223, []):
        if bid not in bosses:
            continue
        c = sec(bosses[bid], "C")
        lu = link_of(c.get("lu"), "boss %d lu" % bid, errors)
        lm = link_of(c.get("lm"), "boss %d lm" % bid, errors)
        need(lu in units, "boss %d: linked unit %s has no record" % (bid, lu))
        need(lm in missions, "boss %d: linked mission %s has no record" % (bid, lm))
        if lm in missions:
            need(bool(sec(missions[lm], "C").get("pn")), "boss %d: its mission needs a stage template" % bid)
        unlocks = dict(imap_pairs(c.get("lvlu"), "boss %d lvlu" % bid, errors))
        need(first_boss_level in unlocks, "boss %d needs an unlock rank for the first boss level" % bid)
        for k in unlocks:
            need(k in boss_level_ids, "boss %d: unlock names unknown boss level %d" % (bid, k))
    linked_units = [link_of(sec(bosses[b], "C").get("lu"), "", []) for b in members.get(223, []) if b in bosses]
    need(len(linked_units) == len(set(linked_units)), "two bosses share one unit")
    for x in linked_units:
        need(x not in ground + air_units, "boss unit %s must not be in a roster" % x)

    # ---- shop
    for sid, it in shops.items():
        c = sec(it, "C")
        where = "shop item %d" % sid
        flags(it, "C", OTHER_FLAGS["SHOP"], where)
        p = cost_of(c.get("c"), where, errors)
        need(p is not None, "%s needs a price" % where)
        price(p, where)
        rewards(imap_pairs(c.get("r"), where + " r", errors), where + " rewards")
        rewards(imap_pairs(c.get("g"), where + " g", errors), where + " gifts")
        rewards(imap_pairs(c.get("lri"), where + " lri", errors), where + " linked rewards")
    for sid, crate in CRATE_SHOP_ITEMS.items():
        need(sid in shops and crate in dict(imap_pairs(sec(shops[sid], "C").get("lri"), "", [])),
             "shop item %d must open crate %d" % (sid, crate))
    for uid in UNLOCK_ITEM_IDS:
        need(uid in shops and uid in dict(imap_pairs(sec(shops[uid], "C").get("lri"), "", [])),
             "unlock item %d must be sold and grant itself" % uid)

    # ---- crates (the roll must never ask for more than it has, nor give one key twice)
    need(set(crates) == CRATE_IDS, "crates must be exactly %s" % sorted(CRATE_IDS))
    for cid, it in crates.items():
        c = sec(it, "C")
        where = "crate %d" % cid
        g = imap_pairs(c.get("grnt"), where + " grnt", errors)
        rnd = imap_pairs(c.get("rnd"), where + " rnd", errors)
        nri = c.get("nri", 2)
        rewards(g, where + " guaranteed")
        rewards(rnd, where + " random")
        need(nri <= len(rnd), "%s draws %d of %d candidates" % (where, nri, len(rnd)))
        need(nri <= 0 or len(rnd) >= 1, "%s draws from no candidates" % where)
        gk, rk = {k for k, _ in g}, {k for k, _ in rnd}
        need(not gk & rk, "%s: a random key is also guaranteed" % where)
        if 108 in gk:
            expanded = set(booster_expansion(dict(g)[108]))
            need(not (gk - {108}) & expanded, "%s: a guaranteed key collides with the booster entry" % where)
            need(not rk & expanded, "%s: a random key collides with the booster entry" % where)

    # ---- daily rewards, notifications, others
    for did, it in by_id["DAILY_REWARDS"].items():
        flags(it, "C", OTHER_FLAGS["DAILY_REWARDS"], "daily reward %d" % did)
        c = sec(it, "C")
        rewards(imap_pairs(c.get("r"), "daily %d" % did, errors), "daily reward %d" % did)
        rewards(imap_pairs(c.get("g"), "daily %d" % did, errors), "daily reward %d gifts" % did)
        rewards(imap_pairs(c.get("lri"), "daily %d" % did, errors), "daily reward %d linked" % did)
    need(len(members.get(544, [])) == 7, "the seven-day list must hold seven rewards")
    for nid, it in by_id["LOCAL_NOTIFICATION"].items():
        flags(it, "C", OTHER_FLAGS["LOCAL_NOTIFICATION"], "notification %d" % nid)
    for pid, it in projectiles.items():
        flags(it, "C", OTHER_FLAGS["PROJECTILES"], "projectile %d" % pid)
        need(sec(it, "C").get("s", 0) > 0, "projectile %d needs a positive speed" % pid)
        need(bool(sec(it, "C").get("pn")), "projectile %d needs a template" % pid)
    for it in lists["OTHER_GAMES"] + lists["ACHIEVEMENTS"]:
        rewards(imap_pairs(sec(it, "C").get("lri"), "item %s" % it["id"], errors), "item %s" % it["id"])

    # ---- game-wide numbers
    for n in GAME_CONFIG_NAMES:
        need(n in configs and num(sec(configs[n], "C").get("v")), "GAME_CONFIGS needs %s" % n)
    if "MISSION_COST" in configs and 257 in res:
        need(0 < sec(configs["MISSION_COST"], "C").get("v", 0) <= sec(res[257], "C").get("mx", 0),
             "a mission must cost fuel the tank can hold")
    if "MAX_UNITS_COUNTS" in configs:
        caps = sec(configs["MAX_UNITS_COUNTS"], "C").get("uc", [])
        pairs = imap_pairs(caps, "MAX_UNITS_COUNTS", errors)
        for k, v in pairs:
            need(k in units, "unit cap names unknown unit %d" % k)
            need(v >= 1, "unit cap of %d must be at least 1" % k)
    else:
        errors.append("GAME_CONFIGS needs MAX_UNITS_COUNTS")
    return errors
