#!/usr/bin/env python3
"""Each case breaks the shipped content in one way and expects the rules check to name it."""

import json
import os
import sys
import unittest

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "content"))

import content_rules  # noqa: E402

with open(os.path.join(ROOT, "assets", "gameconfig.json"), encoding="utf-8") as fh:
    DOC = fh.read()
with open(os.path.join(ROOT, "assets", "missionconfig.txt"), encoding="utf-8") as fh:
    LAYOUT = fh.read()


def find(doc, item_id):
    """The item of that id anywhere in the tree."""
    stack = [doc]
    while stack:
        node = stack.pop()
        if isinstance(node, dict):
            if node.get("id") == item_id and "data" in node:
                return node
            stack.extend(node.values())
        elif isinstance(node, list):
            stack.extend(node)
    raise KeyError(item_id)


def top_group(doc, name):
    for entry in doc["groups"][0]["ROOT"]["subgroups"]:
        if name in entry:
            return entry[name]
    raise KeyError(name)


def C(doc, item_id):
    return find(doc, item_id)["data"].setdefault("C", {})


def mutate_layout(fn):
    lines = LAYOUT.split("\n")
    fn(lines)
    return "\n".join(lines)


# (what breaks, change to the parsed document, change to the layout lines, expected words)
CASES = [
    ("flag written as JSON true", lambda d: C(d, 259).__setitem__("iv", True), None, "write flags as the number 1"),
    ("flag written as 2", lambda d: find(d, 56)["data"]["A"].__setitem__("rh", 2), None, "flag A.rh"),
    ("id used twice in one list", lambda d: top_group(d, "CRATES")["items"].append(dict(find(d, 291))), None,
     "id 291 used 2 times"),
    ("id shared by two lists", lambda d: top_group(d, "TUTORIALS")["items"][0].__setitem__("id", 56), None,
     "id 56 is used by"),
    ("roster names a missing unit", lambda d: C(d, 159)["il"].append({"999": len(C(d, 159)["il"])}), None,
     "names id 999"),
    ("roster slot repeated", lambda d: C(d, 645)["il"].append({"56": 0}), None, "slots must be 0 to n-1"),
    ("campaign record missing", lambda d: find(d, 4050).__setitem__("name", "CAMPAIGN_X"), None,
     "campaign mission 50 has no record"),
    ("layout line missing", None, lambda ls: ls.pop(10), "lines for 168 missions"),
    ("layout line without a trench", None, lambda ls: ls.__setitem__(4, "----x--"), "line 5 has no trench"),
    ("carriage return in layout", None, lambda ls: ls.__setitem__(0, ls[0] + "\r"), "LF line ends"),
    ("first rank needs experience", lambda d: C(d, 3001).__setitem__("rxp", 10), None, "0 experience"),
    ("one boss level only", lambda d: top_group(d, "BOSS_LEVEL")["items"].__delitem__(slice(1, None)), None,
     "two boss levels"),
    ("booster table of nine", lambda d: top_group(d, "BOOSTER_SHIELD_LEVELS")["items"].pop(), None,
     "exactly 10 levels"),
    ("walking unit without speed", lambda d: find(d, 57)["data"]["W"].pop("s"), None, "positive speed"),
    ("walking unit without prepare time", lambda d: C(d, 59).pop("ptn"), None, "positive prepare time"),
    ("resource without production time", lambda d: C(d, 257).__setitem__("pdt", 0), None,
     "positive production time"),
    ("tutorial unit locked", lambda d: C(d, 644).__setitem__("ur", 2), None, "unlocked at rank 1"),
    ("tutorial unit hired for coins", lambda d: C(d, 56).__setitem__("hc", {"148": 100}), None, "free to hire"),
    ("mortar beyond the tutorial's rage", lambda d: C(d, 644).__setitem__("c", {"152": 20}), None,
     "must buy the mortar"),
    ("no reinforcements before the booster tutorial", lambda d: C(d, 4002).pop("g"), None,
     "hand out reinforcements"),
    ("crate draws more than it has", lambda d: C(d, 291).__setitem__("nri", 9), None, "draws 9 of"),
    ("crate random key also guaranteed", lambda d: C(d, 292)["rnd"].append({"148": 5}), None,
     "also guaranteed"),
    ("booster crate collides with its booster entry", lambda d: C(d, 535)["rnd"].append({"107": 1}), None,
     "collides with the booster entry"),
    ("boss links a missing mission", lambda d: C(d, 296).__setitem__("lm", {"9999": 1}), None,
     "linked mission 9999"),
    ("boss without first level unlock", lambda d: C(d, 38)["lvlu"].pop(0), None, "first boss level"),
    ("unit fires a missing projectile", lambda d: find(d, 73)["data"]["A"].__setitem__("lp", {"1": 1}), None,
     "unknown projectile"),
    ("mission reward names nothing", lambda d: C(d, 4010)["r"].append({"31337": 1}), None, "rewardable"),
    ("reward map key twice", lambda d: C(d, 4010)["r"].append({"148": 1}), None, "key 148 appears twice"),
    ("bad difficulty word", lambda d: C(d, 4020).__setitem__("dff", "Hard"), None, "unknown difficulty"),
    ("location span gap", lambda d: C(d, 448).__setitem__("sm", 98), None, "cover missions"),
    ("missing top group", lambda d: d["groups"][0]["ROOT"]["subgroups"].pop(), None, "GAME_CONFIGS is missing"),
    ("range text without its parts", lambda d: find(d, 141)["data"]["A"].__setitem__("atv", "1:2"), None,
     "three ':'-separated"),
    ("unit level name without its level", lambda d: top_group(d, "UNIT_LEVEL")["items"][2].__setitem__("name",
                                                                                                    "LEVEL"), None,
     "after the first '_'"),
    ("space in a display text", lambda d: C(d, 56).__setitem__("n", "Rifle man"), None, "as '%'"),
    ("mask in the deck roster", lambda d: C(d, 159)["il"].append({"68": len(C(d, 159)["il"])}), None,
     "gas mask"),
    ("stationary units in a trench the layout lacks", lambda d: find(d, 4010)["data"].setdefault("T", {})
     .__setitem__("t4sc", 2), None, "places units in trench 4"),
]


class ContentRulesTest(unittest.TestCase):
    def test_shipped_content_keeps_every_rule(self):
        self.assertEqual(content_rules.check(DOC, LAYOUT), [])

    def test_each_broken_rule_is_reported(self):
        for what, doc_change, layout_change, expected in CASES:
            with self.subTest(what):
                doc = json.loads(DOC)
                if doc_change:
                    doc_change(doc)
                layout = mutate_layout(layout_change) if layout_change else LAYOUT
                errors = content_rules.check(json.dumps(doc), layout)
                self.assertTrue(any(expected in e for e in errors),
                                "expected %r among %s" % (expected, errors[:5]))

    def test_document_that_is_not_json_is_reported(self):
        self.assertTrue(content_rules.check(DOC[:-20], LAYOUT)[0].startswith("document is not JSON"))


if __name__ == "__main__":
    unittest.main()
