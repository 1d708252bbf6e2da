/*
 * Reads unit records from small JSON documents and checks defaults, key mapping, number rules and
 * failure handling. The fixture first fills a store with two resource records, because gained
 * resources are looked up there while a unit is being read. Read wraps a data section into item
 * 56, runs SetData and returns the record even when the read fails, so a case can look at both the
 * result and the log. Cases that count errors create their LogCapture before calling Read.
 */
#include "data/SceneItemData.h"

#include <gtest/gtest.h>

#include <memory>

#include "RecordTestUtil.h"
#include "data/Items.h"
#include "engine/log/Log.h"

using recordtest::Item;

namespace {

// A store holding the courage and coin resource records.
class SceneItemDataTest : public recordtest::QuietLog {
protected:
    // The store has to exist before a unit is read. Nothing hands it to the unit; that it is alive
    // is enough for the lookup, as the case without a store shows.
    void SetUp() override {
        QuietLog::SetUp();
        items = std::make_unique<Items>();
        // 151 is stored before 148, the reverse of one row in GainResourcesTable, so that row
        // shows that results follow the document's order and not the store's.
        for (int id : {151, 148}) {
            Data::ResourceItemData resource;
            // For 151 this builds the name "res%151", which is read back as "res 151".
            ASSERT_TRUE(resource.SetData(Item(id, R"({"C": {"n": "res%)" + std::to_string(id) + R"("}})")));
            items->_resourceItems->push_back(resource);
        }
    }
    void TearDown() override {
        // Each case gets its own store, so it must be gone before the next SetUp makes another.
        items.reset();
        QuietLog::TearDown();
    }

    // Pass expectOk as false for documents that must be rejected. The check is an EXPECT because a
    // fatal gtest assertion cannot be used in a function that returns a value.
    Data::SceneItemData Read(std::string_view dataJson, bool expectOk = true) {
        Data::SceneItemData unit;
        EXPECT_EQ(unit.SetData(Item(56, dataJson)), expectOk) << dataJson;
        return unit;
    }

    std::unique_ptr<Items> items;
};

}  // namespace

TEST_F(SceneItemDataTest, EmptyCommonSectionGivesTheDefaults) {
    engine::LogCapture log;
    const auto u = Read(R"({"C": {}})");
    EXPECT_EQ(log.Errors(), 0);
    EXPECT_EQ(u.itemId, 56);
    ASSERT_TRUE(u.data);
    // The record keeps the section it was read from, so its raw keys can still be queried.
    EXPECT_TRUE(u.data->Has("C"));
    EXPECT_EQ(u.name, "");
    EXPECT_EQ(u.description, "");
    EXPECT_EQ(u.cost, (Data::CostData{-1, -1}));
    // The two costs show absence differently: cost holds -1 in both fields, while hireCost has no
    // value at all.
    EXPECT_FALSE(u.hireCost.has_value());
    EXPECT_EQ(u.bunchCount, 1);
    EXPECT_EQ(u.unlockRank, 1);
    EXPECT_EQ(u.npcUnlockRank, 1);
    EXPECT_EQ(u.npcItemLimit, -1);
    EXPECT_EQ(u.attackCycles, -1);
    EXPECT_EQ(u.attackSoundVolume, 1.0f);
    EXPECT_EQ(u.linkedProjectile, -1);
    // Missing links have different defaults: 0 for the level links, but -1 for linkedProjectile
    // above.
    EXPECT_EQ(u.nextLevel, 0);
    EXPECT_EQ(u.parentLevel, 0);
    EXPECT_EQ(u.airAttackWaitTime, 0.0f);
    // The true defaults.
    EXPECT_TRUE(u.isAttackableByUnits);
    EXPECT_TRUE(u.isAttackableByGas);
    EXPECT_TRUE(u.crossBorder);
    EXPECT_TRUE(u.destroyAfterKill);
    // Every other flag false.
    for (bool flag : {u.dragAndDrop, u.dragRangeFromFrontUnit, u.avoidTrench, u.hasShield, u.isWalkable,
                      u.isAttackBuilding, u.runAndHit, u.inTrenchAttack, u.walkAboveTrench, u.isTriggerItem,
                      u.isVehicle, u.isAirUnit, u.isProjectile, u.attackTrenchOnly})
        EXPECT_FALSE(flag);
    EXPECT_EQ(u.renderData, Data::RenderData{});
    EXPECT_TRUE(u.hireRewards.empty());
    // Without an "hr" key the twin stays unset, which is more than being empty.
    EXPECT_FALSE(u.hireRewardsData.dictionary);
    EXPECT_TRUE(u.attackAffinity.empty());
    EXPECT_TRUE(u.npcUnitUpgrades.empty());
    EXPECT_TRUE(u.gainResources.empty());
    EXPECT_TRUE(u.gainResourceCounts.empty());
    EXPECT_TRUE(u.requiredItems.empty());
    EXPECT_TRUE(u.numberOfItemsRequired.empty());
    EXPECT_TRUE(u.attackFXs.empty());
    EXPECT_EQ(u.speed, 0.0f);
    EXPECT_EQ(u.attackSound, "");
}

TEST_F(SceneItemDataTest, ReadsEveryKeyOfEverySection) {
    // Flags that default to true get 0 here (iabu, cb, dak, iag) and the others get 1, so a key
    // that is not read shows up. Several short keys occur in more than one section with different
    // values, for example "ur" as 4 in C and 2 in NPC, or "ar" as 3.5 in A and 9 in AAIR; mixing
    // up the sections would therefore fail the checks below.
    const auto u = Read(R"({
        "A": {"af": "fx1,,fx2", "ar": 3.5, "armx": 6, "as": "shot%1", "asv": 0.4, "atv": "0.5:1.5:3",
              "aaf": [{"75": 2}], "ip": 1, "prn": "shell", "ato": 1, "hp": 10.9, "hpmx": 30, "hs": 1.2,
              "ht": 0.3, "ct": 2, "itr": 1, "ita": 1, "rh": 1, "sar": 0.7, "sars": 0.2},
        "AN": {"aen": "drop_soldier"},
        "AB": {"iab": 1, "iabu": 0},
        "W": {"iw": 1, "s": 2, "cb": 0, "at": 1, "wat": 1},
        "C": {"n": "Light%Infantry", "dsc": "A%b", "c": {"151": 20}, "hc": {"148": 500},
              "hr": [{"155": 10}, {"148": 10}], "gr": [{"151": 5}], "h": 100.6, "hmx": 250, "iv": 1,
              "iau": 1, "ist": 1.5, "gd": 4, "ds": "drop", "ws": "walk", "dds": "dead", "mrl": 3, "pt": 7,
              "ptn": 2, "ur": 4, "dak": 0, "iag": 0, "nl": {"57": 0}, "pl": {"55": 0}, "bc": 5, "dd": 1,
              "drffu": 1, "et": 0.25, "hsh": 1},
        "SI": {"d": 8, "r": 1.5, "t": 2, "ri": [{"66": 2}, {"68": 1}]},
        "R": {"psn": "soldier", "ss": 1},
        "NPC": {"pt": 3, "l": 4, "prbl": 0.6, "ur": 2, "uu": [{"56": 3}]},
        "AAIR": {"hs": 0.5, "mwc": 3, "wt": "1.5", "ar": 9, "sar": 2, "hp": 40}})");
    // The empty part between the two commas stays in the list, so later effects keep their index.
    EXPECT_EQ(u.attackFXs, (std::vector<std::string>{"fx1", "", "fx2"}));
    EXPECT_EQ(u.attackRange, 3.5f);
    EXPECT_EQ(u.attackRangeMax, 6.0f);
    EXPECT_EQ(u.attackSound, "shot%1");  // sounds keep '%'
    EXPECT_EQ(u.attackSoundVolume, 0.4f);
    // One text, "0.5:1.5:3", fills three fields: minimum, maximum and cycles.
    EXPECT_EQ(u.attackStartTimeMin, 0.5f);
    EXPECT_EQ(u.attackStartTimeMax, 1.5f);
    EXPECT_EQ(u.attackCycles, 3);
    EXPECT_EQ(u.attackAffinity.Get(75, -1), 2);
    EXPECT_TRUE(u.isProjectile);
    EXPECT_EQ(u.projectileName, "shell");
    EXPECT_TRUE(u.attackTrenchOnly);
    // Whole-number fields drop the fraction: 10.9 reads 10, and healthPoints below turns 100.6
    // into 100.
    EXPECT_EQ(u.hitPoints, 10);
    EXPECT_EQ(u.hitPointsMax, 30);
    EXPECT_EQ(u.hitSpeed, 1.2f);
    EXPECT_EQ(u.hitTime, 0.3f);
    EXPECT_EQ(u.cooldownTime, 2.0f);
    EXPECT_TRUE(u.isTriggerItem && u.inTrenchAttack && u.runAndHit);
    EXPECT_EQ(u.splashAttackRadius, 0.7f);
    EXPECT_EQ(u.splashAttackRadiusSpeed, 0.2f);
    EXPECT_EQ(u.analyticsEventName, "drop_soldier");
    EXPECT_TRUE(u.isAttackBuilding);
    EXPECT_FALSE(u.isAttackableByUnits);
    EXPECT_TRUE(u.isWalkable);
    EXPECT_FALSE(u.crossBorder);
    EXPECT_TRUE(u.avoidTrench && u.walkAboveTrench);
    EXPECT_EQ(u.name, "Light Infantry");
    EXPECT_EQ(u.description, "A b");
    EXPECT_EQ(u.cost, (Data::CostData{151, 20}));
    ASSERT_TRUE(u.hireCost);
    EXPECT_EQ(*u.hireCost, (Data::CostData{148, 500}));
    EXPECT_EQ(u.healthPoints, 100);
    EXPECT_EQ(u.healthPointsMax, 250);
    EXPECT_TRUE(u.isVehicle && u.isAirUnit);
    EXPECT_EQ(u.initialShieldTime, 1.5f);
    EXPECT_EQ(u.guardDistance, 4.0f);
    EXPECT_EQ(u.dropSound, "drop");
    EXPECT_EQ(u.walkSound, "walk");
    EXPECT_EQ(u.deadSound, "dead");
    EXPECT_EQ(u.morale, 3);
    // "pt" is stored as it stands. Its neighbour "ptn" is scaled and has its own case further
    // down, as has the speed from "s".
    EXPECT_EQ(u.prepareTime, 7.0f);
    EXPECT_EQ(u.unlockRank, 4);
    EXPECT_FALSE(u.destroyAfterKill);
    EXPECT_FALSE(u.isAttackableByGas);
    // A link is stored as the key of a small object; the value beside it, here 0, plays no part.
    EXPECT_EQ(u.nextLevel, 57);
    EXPECT_EQ(u.parentLevel, 55);
    EXPECT_EQ(u.bunchCount, 5);
    EXPECT_TRUE(u.dragAndDrop && u.dragRangeFromFrontUnit && u.hasShield);
    EXPECT_EQ(u.entryTime, 0.25f);
    EXPECT_EQ(u.specialItemDuration, 8.0f);
    EXPECT_EQ(u.radius, 1.5f);
    EXPECT_EQ(u.specialItemTime, 2.0f);
    // Each entry of "ri" is split over two parallel lists, so one index must address the same item
    // in both: 66 needs 2 and 68 needs 1.
    EXPECT_EQ(u.requiredItems, (std::vector<int>{66, 68}));
    EXPECT_EQ(u.numberOfItemsRequired, (std::vector<int>{2, 1}));
    EXPECT_EQ(u.renderData.prefabSpriteName, "soldier");
    EXPECT_TRUE(u.renderData.showShadow);
    // The document has no "rp"; the flag is true because the R section is present.
    EXPECT_TRUE(u.renderData.randomizePosition);
    EXPECT_EQ(u.npcPrepareTime, 3.0f);
    EXPECT_EQ(u.npcItemLimit, 4);
    EXPECT_EQ(u.probablility, 0.6f);
    EXPECT_EQ(u.npcUnlockRank, 2);
    EXPECT_EQ(u.npcUnitUpgrades.Get(56, -1), 3);
    EXPECT_EQ(u.airHitSpeed, 0.5f);
    EXPECT_EQ(u.airWavesCount, 3);
    // This time arrives as the text "1.5" and is parsed, unlike the plain numbers around it.
    EXPECT_EQ(u.airAttackWaitTime, 1.5f);
    EXPECT_EQ(u.airAttackRange, 9.0f);
    EXPECT_EQ(u.airSplashAttackRadius, 2.0f);
    EXPECT_EQ(u.airHitPoints, 40);
}

TEST_F(SceneItemDataTest, SpeedAndPrepareTimeMultipliers) {
    struct Case {
        float documentValue;
        float speed;
        float prepareTimeNew;
    };
    // Speed is multiplied by 1.25 and the new prepare time by 0.8: 2 becomes 2.5 and 1.6, and 0.8
    // becomes 1.0 and 0.64.
    const Case cases[] = {
        {2, 2.5f, 1.6f}, {0, 0, 0}, {0.8f, 1.0f, 0.64f}, {3.3f, 3.3f * 1.0f * 1.25f, 3.3f * 0.8f}};
    for (const auto& c : cases) {
        const std::string v = std::to_string(c.documentValue);
        const auto u = Read(R"({"W": {"s": )" + v + R"(}, "C": {"ptn": )" + v + "}}");
        // Compared with a tolerance of a few float steps, since the value went through decimal
        // text and the expected product may round differently.
        EXPECT_FLOAT_EQ(u.speed, c.speed) << v;
        EXPECT_FLOAT_EQ(u.prepareTimeNew, c.prepareTimeNew) << v;
    }
    // Exactly the single-precision products.
    const auto u = Read(R"({"W": {"s": 2}, "C": {"ptn": 2, "pt": 2}})");
    // Exact comparison works with 2 because doubling a float adds no rounding, so these lines test
    // the factors themselves.
    EXPECT_EQ(u.speed, 2.5f);
    EXPECT_EQ(u.prepareTimeNew, 2.0f * (1.0f / 1.25f));
    EXPECT_EQ(u.prepareTime, 2.0f);  // the old prepare time is not scaled
}

TEST_F(SceneItemDataTest, OnlyExperienceIsScaledInHireRewardsAndInitRebuildsThem) {
    // 155 is scaled from 10 to 18 while 148 keeps its 10.
    auto u = Read(R"({"C": {"hr": [{"155": 10}, {"148": 10}]}})");
    const std::vector<std::pair<int, int>> expected = {{155, 18}, {148, 10}};
    EXPECT_EQ(u.hireRewards.Entries(), expected);
    ASSERT_TRUE(u.hireRewardsData.dictionary);
    EXPECT_EQ(u.hireRewardsData.dictionary->size(), 2u);

    // A stored record: only the twins survive; Init gives the same maps, run twice too.
    Data::SceneItemData stored;
    // The twin already holds the scaled 18. Init must copy it unchanged: scaling again would give
    // 32.4 and so 33, and a second Init would raise it further.
    stored.hireRewardsData = u.hireRewardsData;
    stored.attackAffinityData.Add(75, 2);
    stored.Init();
    stored.Init();
    EXPECT_EQ(stored.hireRewards.Entries(), expected);
    EXPECT_EQ(stored.attackAffinity.Get(75, -1), 2);
    // Its twin was not filled, so Init leaves this map empty.
    EXPECT_TRUE(stored.npcUnitUpgrades.empty());
}

TEST_F(SceneItemDataTest, FlagsAreNumbersThatTruncateToOne) {
    struct Case {
        const char* value;
        bool isVehicle;
    };
    // The number is truncated and must then equal 1: 1.5 counts as set, 2 and -1 do not. A JSON
    // true and the text "1" are not numbers and leave the flag off.
    const Case cases[] = {{"1", true},  {"1.5", true}, {"2", false},    {"true", false},
                          {"0", false}, {"-1", false}, {"\"1\"", false}};
    for (const auto& c : cases) {
        const auto u = Read(std::string(R"({"C": {"iv": )") + c.value + "}}");
        EXPECT_EQ(u.isVehicle, c.isVehicle) << c.value;
    }
}

TEST_F(SceneItemDataTest, LinksTable) {
    struct Case {
        const char* common;
        const char* attack;
        int nextLevel;
        int linkedProjectile;
    };
    // A broken link does not fall back to the value of a missing one. The two fields swap roles:
    // nextLevel goes from 0 to -1, and linkedProjectile from -1 to 0.
    const Case cases[] = {
        {"{}", "{}", 0, -1},  // missing: 0 and -1
        {R"({"nl": {"57": 0}})", R"({"lp": {"12": 0}})", 57, 12},
        {R"({"nl": {"x": 0}})", R"({"lp": {"x": 0}})", -1, 0},  // not an integer
        {R"({"nl": {"4.5": 0}})", R"({"lp": {"": 0}})", -1, 0},
        {R"({"nl": {}})", R"({"lp": {}})", -1, 0},  // an object without a key
    };
    engine::LogCapture log;
    for (const auto& c : cases) {
        // Read expects success here, so even a broken link leaves the record valid.
        const auto u = Read(std::string(R"({"C": )") + c.common + R"(, "A": )" + c.attack + "}");
        EXPECT_EQ(u.nextLevel, c.nextLevel) << c.common;
        EXPECT_EQ(u.linkedProjectile, c.linkedProjectile) << c.attack;
    }
    EXPECT_EQ(log.Errors(), 0);  // links are parsed without logging
}

TEST_F(SceneItemDataTest, AttackTimeRange) {
    engine::LogCapture log;
    auto u = Read(R"({"A": {"atv": "0.5:1.5:3"}})");
    EXPECT_EQ(u.attackStartTimeMin, 0.5f);
    EXPECT_EQ(u.attackStartTimeMax, 1.5f);
    EXPECT_EQ(u.attackCycles, 3);
    EXPECT_EQ(log.Errors(), 0);

    // A part that does not parse reads 0 with an error line; reading goes on.
    u = Read(R"({"A": {"atv": "x:1.5:2.5"}})");
    EXPECT_EQ(u.attackStartTimeMin, 0.0f);
    EXPECT_EQ(u.attackCycles, 0);  // the cycles are an integer
    // One error for "x" and one for "2.5", which is no integer. The record itself still reads
    // successfully.
    EXPECT_EQ(log.Errors(), 2);

    // Fewer than three parts fail the whole record, unlike a part that does not parse. The empty
    // text counts as one empty part.
    for (const char* atv : {"0.5:1.5", "", "3"}) {
        // The capture is shared by the rounds, so it is cleared to count one error for each text.
        log.Clear();
        Read(std::string(R"({"A": {"atv": ")") + atv + "\"}}", false);
        EXPECT_EQ(log.Errors(), 1) << atv;
        EXPECT_TRUE(log.Contains("unit item 56")) << atv;
        EXPECT_TRUE(log.Contains("\"A\"/\"atv\"")) << atv;
    }
}

TEST_F(SceneItemDataTest, GainResourcesTable) {
    struct Case {
        const char* gr;
        std::vector<int> ids;
        std::vector<int> counts;
        bool ok;
        int errors;
    };
    // An id without a resource record loses its count too, so both lists stay aligned. A repeated
    // 151 keeps the first count, 5, and fails the record. A repeated 999 is no error, because
    // entries that were dropped are not compared.
    const Case cases[] = {
        {R"([{"151": 5}, {"999": 3}])", {151}, {5}, true, 0},  // no resource record: dropped
        {R"([{"148": 2.9}, {"151": 5}])", {148, 151}, {2, 5}, true, 0},
        {R"([{"oops": 5}, {"151": 1}])", {151}, {1}, true, 1},  // bad key reads 0 (no record) and logs
        {R"([{"151": 5}, {"151": 2}])", {151}, {5}, false, 1},  // the same resource twice
        {R"([{"999": 5}, {"999": 2}])", {}, {}, true, 0},
        {R"([])", {}, {}, true, 0},
    };
    for (const auto& c : cases) {
        engine::LogCapture log;
        const auto u = Read(std::string(R"({"C": {"gr": )") + c.gr + "}}", c.ok);
        std::vector<int> ids;
        for (const auto& r : u.gainResources)
            ids.push_back(r.itemId);
        EXPECT_EQ(ids, c.ids) << c.gr;
        EXPECT_EQ(u.gainResourceCounts, c.counts) << c.gr;
        EXPECT_EQ(log.Errors(), c.errors) << c.gr;
    }
    // The kept entries are the resource records themselves.
    const auto u = Read(R"({"C": {"gr": [{"151": 5}]}})");
    ASSERT_EQ(u.gainResources.size(), 1u);
    EXPECT_EQ(u.gainResources[0].name, "res 151");
}

TEST_F(SceneItemDataTest, GainResourcesWithoutAStoreKeepNothing) {
    // With no store no id can be resolved, so the entries are dropped as unknown ones are, and the
    // read still succeeds. TearDown may reset the empty pointer again.
    items.reset();
    const auto u = Read(R"({"C": {"gr": [{"151": 5}]}})");
    EXPECT_TRUE(u.gainResources.empty());
    EXPECT_TRUE(u.gainResourceCounts.empty());
}

TEST_F(SceneItemDataTest, BrokenDocumentRulesFailTheRecord) {
    // The first four documents repeat a key in four different lists; the last two give a cost
    // object without a key. Each one must fail the record, not just log.
    const char* cases[] = {
        R"({"C": {"hr": [{"155": 1}, {"155": 2}]}})",
        R"({"A": {"aaf": [{"56": 1}, {"56": 2}]}})",
        R"({"NPC": {"uu": [{"56": 1}, {"56": 2}]}})",
        R"({"SI": {"ri": [{"66": 1}, {"66": 2}]}})",
        R"({"C": {"c": {}}})",
        R"({"C": {"hc": {}}})",
    };
    for (const char* data : cases) {
        engine::LogCapture log;
        Read(data, false);
        EXPECT_GE(log.Errors(), 1) << data;
        EXPECT_TRUE(log.Contains("56")) << data;
    }
}

TEST_F(SceneItemDataTest, CostKeyThatIsNotAnIntegerAndAirWaitText) {
    engine::LogCapture log;
    auto u = Read(R"({"C": {"c": {"coins": 5}}, "AAIR": {"wt": "2,5"}})");
    // The key "coins" gives type 0, and the 5 beside it is not taken over. Neither this nor the
    // odd wait text logs an error.
    EXPECT_EQ(u.cost, (Data::CostData{0, -1}));
    EXPECT_EQ(u.airAttackWaitTime, 25.0f);  // ',' is a thousands separator
    EXPECT_EQ(log.Errors(), 0);

    u = Read(R"({"AAIR": {"wt": "soon"}})");
    EXPECT_EQ(u.airAttackWaitTime, 0.0f);
    // The first read logged nothing, so this one error comes from "soon".
    EXPECT_EQ(log.Errors(), 1);

    u = Read(R"({"AAIR": {"wt": 3}})");  // a number is not a text: no text does not parse
    EXPECT_EQ(u.airAttackWaitTime, 0.0f);
}
