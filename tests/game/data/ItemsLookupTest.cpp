/*
 * Checks the lookups of a store filled in two steps: one Items imports a document into the asset
 * and is destroyed, then a fresh Items loads from that asset. Load does both and has to run before
 * a test touches store, which is null until then. The tests compare ids, or addresses where a
 * lookup must hand out the shared record itself, and cover duplicates, gaps, bounds and empty
 * stores. Asset and store share their records, so a lookup that wrote to one would show in the
 * asset.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ConfigBuilder.h"
#include "RecordTestUtil.h"
#include "data/AppConfig.h"
#include "data/Items.h"
#include "engine/log/Log.h"

using configtest::Document;

namespace {

// Imports a document and runs the run-time load on a second store, as start-up does.
class ItemsLookupTest : public recordtest::QuietLog {
protected:
    void Load(const Document& doc) {
        std::string error;
        {
            // The importer is destroyed before the load below, so what the store finds must be
            // kept alive by the asset.
            Items importer;
            ASSERT_TRUE(importer.ImportConfig(doc.Text(), asset, error)) << error;
        }
        store = std::make_unique<Items>();
        store->LoadConfigs(asset, {});
    }

    // Three of every level list; player ranks need 10, 100, 100 and 500 experience.
    static Document LevelsDocument() {
        Document doc;
        int id = 1000;
        // The two 100s make a tie between ranks 2 and 3, which the rank test relies on.
        for (int xp : {10, 100, 100, 500})
            doc.Top("PLAYER_LEVEL").Item(id++, "RANK", R"({"C":{"rxp":)" + std::to_string(xp) + "}}");
        // The number in the name matters for unit levels, whose record fails to read without one.
        for (const char* group : {"UNIT_LEVEL", "BOSS_LEVEL"})
            for (int level = 1; level <= 3; ++level)
                doc.Top(group).Item(id++, "LEVEL_" + std::to_string(level));
        for (const char* group :
             {"BOOSTER_2X_ATTACK_LEVELS", "BOOSTER_2X_PRODUCTION_LEVELS", "BOOSTER_SHIELD_LEVELS"})
            for (int level = 1; level <= 3; ++level)
                doc.Top(group).Item(id++, "B");
        return doc;
    }

    AppConfig asset;
    std::unique_ptr<Items> store;
};

TEST_F(ItemsLookupTest, CampaignMissionsAreFoundByName) {
    Document doc;
    auto& missions = doc.Top("MISSIONS");
    missions.Item(1, "CAMPAIGN_05")
        .Item(2, "CAMPAIGN_7")  // not the name of mission 7
        .Item(3, "CAMPAIGN_07")
        .Item(4, "CAMPAIGN_10")
        .Item(5, "CAMPAIGN_010");
    missions.Sub("LATE").Item(6, "CAMPAIGN_150").Item(7, "CAMPAIGN_07").Item(692, "CUSTOM_CAMPAIGN");
    // This is added after LATE, but direct members come before subgroups in the list, so id 8
    // stands ahead of 6, 7 and 692.
    missions.Item(8, "CAMPAIGN_692");
    Load(doc);

    // A mission number is padded to two digits and matched against the whole name: 7 asks for
    // CAMPAIGN_07 and 10 for CAMPAIGN_10, so CAMPAIGN_7 and CAMPAIGN_010 are no hits. Of the two
    // records named CAMPAIGN_07 the later in the list, id 7, is returned. Mission 692 gives
    // CUSTOM_CAMPAIGN and not the record named CAMPAIGN_692.
    const struct {
        int mission;
        int id;  // 0: no record
    } cases[] = {{5, 1}, {7, 7}, {10, 4}, {150, 6}, {692, 692}, {11, 0}, {0, 0}, {-1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mission);
        const Data::MissionItemData* record = store->GetMissionItem(c.mission);
        if (c.id == 0) {
            EXPECT_EQ(record, nullptr);
        } else {
            ASSERT_NE(record, nullptr);
            EXPECT_EQ(record->itemId, c.id);
        }
    }
    EXPECT_EQ(Items::CampaignMissionName(9), "CAMPAIGN_09");
    // The earlier CAMPAIGN_07 is hidden from the name lookup but can still be reached by its id.
    EXPECT_EQ(store->GetMissionItemFromId(3)->name, "CAMPAIGN_07");
}

// Levels count from 1, so level n is element n - 1; 0, negatives and levels past the end give
// null. The boss lookup ends one level earlier: with three records, level 3 already gives null.
TEST_F(ItemsLookupTest, LevelLookupsKeepTheirBounds) {
    Load(LevelsDocument());
    const Items& s = *store;
    // Each lookup against the address of element i of its list; -1 expects null.
    const struct {
        const char* name;
        std::function<const void*(int)> lookup;
        // This gives the address that the lookup must return, so a copy would fail even with equal
        // content.
        std::function<const void*(int)> element;
        std::vector<std::pair<int, int>> cases;  // level -> expected index
    } tables[] = {
        {"player",
         [&](int l) { return s.GetPlayerLevelItem(l); },
         [&](int i) { return &s.GetAllPlayerLevelItems()[i]; },
         {{0, -1}, {1, 0}, {4, 3}, {5, -1}, {-3, -1}}},
        {"unit",
         [&](int l) { return s.GetUnitLevelItem(l); },
         [&](int i) { return &s.GetUnitLevels()[i]; },
         {{0, -1}, {1, 0}, {3, 2}, {4, -1}}},
        {"boss",
         [&](int l) { return s.GetBossLevelItem(l); },
         [&](int i) { return &s.GetBossLevels()[i]; },
         {{0, -1}, {1, 0}, {2, 1}, {3, -1}, {4, -1}}},
        {"attack",
         [&](int l) { return s.GetBooster2XAttackLevelItem(l); },
         [&](int i) { return &s.GetBooster2XAttackLevels()[i]; },
         {{0, -1}, {1, 0}, {3, 2}, {4, -1}}},
        {"production",
         [&](int l) { return s.GetBooster2xProductionLevelItem(l); },
         [&](int i) { return &s.GetBooster2xProductionLevels()[i]; },
         {{3, 2}, {4, -1}, {-1, -1}}},
        {"shield",
         [&](int l) { return s.GetBoosterShieldLevelItem(l); },
         [&](int i) { return &s.GetBoosterShieldLevels()[i]; },
         {{3, 2}, {4, -1}, {0, -1}}},
    };
    for (const auto& table : tables) {
        for (const auto& [level, index] : table.cases) {
            SCOPED_TRACE(std::string(table.name) + " level " + std::to_string(level));
            // The sign of index is tested first so that element is not called with -1, which would
            // index outside the list.
            EXPECT_EQ(table.lookup(level), index < 0 ? nullptr : table.element(index));
        }
    }
}

TEST_F(ItemsLookupTest, AMissedPlayerOrUnitLevelIsLoggedOnce) {
    Load(LevelsDocument());
    engine::LogCapture log;
    EXPECT_EQ(store->GetPlayerLevelItem(9), nullptr);
    EXPECT_EQ(store->GetPlayerLevelItem(0), nullptr);
    EXPECT_EQ(store->GetUnitLevelItem(4), nullptr);
    EXPECT_EQ(store->GetUnitLevelItem(4), nullptr);
    // Four misses make two errors: the first player miss (9) and the first unit miss (4) are
    // logged, the later ones stay silent.
    EXPECT_EQ(log.Errors(), 2);
    EXPECT_TRUE(log.Contains("Player level 9"));
    EXPECT_TRUE(log.Contains("Unit level 4"));
}

TEST_F(ItemsLookupTest, RankFromExperience) {
    Load(LevelsDocument());
    // The rank is the highest one whose required experience is reached, but at least 1. At 100
    // both rank 2 and rank 3 are reached, so the answer is 3; 499 still gives 3 and 500 gives 4.
    // Below the first requirement of 10 the answer is 1 as well.
    const std::pair<int, int> cases[] = {{-5, 1},  {0, 1},   {9, 1},   {10, 1},     {99, 1},
                                         {100, 3}, {499, 3}, {500, 4}, {1000000, 4}};
    for (const auto& [xp, rank] : cases)
        EXPECT_EQ(store->GetPlayerRankFromXP(xp), rank) << xp;

    Items empty;
    EXPECT_EQ(empty.GetPlayerRankFromXP(50), 1);
}

TEST_F(ItemsLookupTest, LocationsByTypeAndByMission) {
    Document doc;
    // List order differs from id order, and the first two spans overlap at 90 to 96.
    doc.Top("LOCATIONS")
        .Item(449, "SOMME", R"({"C":{"lt":"INTENSE_WW","sm":90,"em":168}})")
        .Item(445, "FIRST", R"({"C":{"lt":"LOCATION_1","sm":1,"em":96}})")
        .Item(448, "GALLIPOLI", R"({"C":{"lt":"COLDWAR","sm":97,"em":128}})");
    Load(doc);
    using LT = Data::LocationType;
    // Both lookups take the first span that holds the mission, ends included, but walk in a
    // different order. Mission 92 lies in SOMME (90 to 168) and FIRST (1 to 96): the list meets
    // SOMME first, the ids meet 445 first. Mission 100 is past FIRST, so the ids go on to 448.
    // Missions 0 and 169 lie in no span and fall back to LOCATION_1.
    const struct {
        int mission;
        LT fromList;  // GetLocationTypeFromMission: list order
        LT fromIds;   // GetLocationType: ids 445, 448, 449
    } cases[] = {{1, LT::LOCATION_1, LT::LOCATION_1},   {92, LT::SOMME, LT::LOCATION_1},
                 {100, LT::SOMME, LT::GALLIPOLI},       {168, LT::SOMME, LT::SOMME},
                 {169, LT::LOCATION_1, LT::LOCATION_1}, {0, LT::LOCATION_1, LT::LOCATION_1}};
    for (const auto& c : cases) {
        EXPECT_EQ(store->GetLocationTypeFromMission(c.mission), c.fromList) << c.mission;
        EXPECT_EQ(store->GetLocationType(c.mission), c.fromIds) << c.mission;
    }
    EXPECT_EQ(store->GetLocationItem(LT::LOCATION_1)->itemId, 445);
    EXPECT_EQ(store->GetLocationItem(LT::GALLIPOLI)->itemId, 448);
    EXPECT_EQ(store->GetLocationItem(LT::SOMME)->itemId, 449);
    EXPECT_EQ(store->GetLocationItemFromLocationType(LT::GALLIPOLI)->itemId, 448);
    EXPECT_EQ(store->GetLocationItem(447), nullptr);
}

TEST_F(ItemsLookupTest, AMissingLocationRecordIsSkipped) {
    Document doc;
    doc.Top("LOCATIONS")
        .Item(445, "FIRST", R"({"C":{"lt":"LOCATION_1","sm":1,"em":96}})")
        .Item(449, "SOMME", R"({"C":{"lt":"INTENSE_WW","sm":97,"em":168}})");
    Load(doc);
    EXPECT_EQ(store->GetLocationTypeFromMission(100), Data::LocationType::SOMME);
    // Id 448 is absent here; the walk over the ids has to pass it and reach 449, whose span holds
    // 100.
    EXPECT_EQ(store->GetLocationType(100), Data::LocationType::SOMME);
    EXPECT_EQ(store->GetLocationItem(Data::LocationType::GALLIPOLI), nullptr);
    EXPECT_EQ(store->GetLocationItemFromLocationType(Data::LocationType::GALLIPOLI), nullptr);
}

TEST_F(ItemsLookupTest, RecordsByIdAndByOtherKeys) {
    Document doc;
    doc.Top("MISSIONS").Item(40, "CAMPAIGN_04");
    doc.Top("BOSSES").Item(300, "B1", R"({"C":{"lm":{"40":1}}})").Item(301, "B2", R"({"C":{"lm":{"41":1}}})");
    doc.Top("TUTORIALS")
        .Item(112, "T1", R"({"C":{"tm":1}})")
        .Item(113, "T2", R"({"C":{"tm":3}})")
        .Item(114, "T3", R"({"C":{"tm":3}})");
    doc.Top("SCENE_ITEMS").Item(56, "SOLDIER").Item(56, "SECOND");
    doc.Top("CRATES").Item(291, "C");
    doc.Top("SHOP").Item(283, "S");
    doc.Top("DIALOGUES").Item(269, "D");
    doc.Top("PROJECTILES").Item(9, "P");
    Load(doc);

    // The key in "lm" is a mission id. Null comes back if either step fails: boss 301 links to
    // mission 41, which is not in the list, and 999 is no boss.
    EXPECT_EQ(store->GetLinkedMissionItemFromBossId(300), store->GetMissionItemFromId(40));
    EXPECT_EQ(store->GetLinkedMissionItemFromBossId(301), nullptr);
    EXPECT_EQ(store->GetLinkedMissionItemFromBossId(999), nullptr);
    // Two tutorials have 3 in "tm", and the first in the list wins.
    EXPECT_EQ(store->GetTutorialItem(3)->itemId, 113);
    EXPECT_EQ(store->GetTutorialItem(2), nullptr);
    // The first record of an id wins.
    EXPECT_EQ(store->GetSceneItemById(56), &store->GetAllSceneItems()[0]);
    EXPECT_EQ(store->GetCrateItem(291)->itemId, 291);
    EXPECT_EQ(store->GetCrateItem(292), nullptr);
    EXPECT_EQ(store->GetShopItem(283)->itemId, 283);
    EXPECT_EQ(store->GetDialogueItem(269)->itemId, 269);
    EXPECT_EQ(store->GetProjectileItem(9)->itemId, 9);
    EXPECT_EQ(store->GetResourceItem(148), nullptr);
    EXPECT_EQ(store->GetOtherGameItem(1), nullptr);
}

TEST_F(ItemsLookupTest, UnitListsFollowTheirRosters) {
    Document doc;
    doc.Top("MARKET")
        .Item(159, "GROUND", R"({"C":{"il":[{"58":2},{"56":0},{"57":1}]}})")
        .Item(645, "AIR", R"({"C":{"il":[{"76":1},{"195":0}]}})")
        .Item(265, "NPC", R"({"C":{"il":[{"59":1},{"56":0},{"60":2}]}})")
        .Item(544, "SEVEN", R"({"C":{"il":[{"602":1},{"601":0}]}})");
    Load(doc);
    // In "il" the key is an item id and the value its slot: 159 gives 56, 57, 58 for slots 0 to 2,
    // and 645 adds 195, 76 behind them. The NPC list keeps the order of the document instead, 59,
    // 56, 60, where slots would give 56, 59, 60. The list of 544 goes by slot again.
    EXPECT_EQ(store->GetAllUnitsList(), (std::vector<int>{56, 57, 58, 195, 76}));
    EXPECT_EQ(store->GetNPCList(), (std::vector<int>{59, 56, 60}));
    EXPECT_EQ(store->GetSevenDaysRewards(), (std::vector<int>{601, 602}));

    Items empty;
    EXPECT_TRUE(empty.GetAllUnitsList().empty());
    EXPECT_TRUE(empty.GetNPCList().empty());
}

TEST_F(ItemsLookupTest, LookupsHandOutTheSharedRecordsUnchanged) {
    Document doc = LevelsDocument();
    doc.Top("MISSIONS")
        .Item(50, "CAMPAIGN_05", R"({"C":{"r":[{"148":10}],"sr":[{"148":3}],"g":[{"649":1}]}})");
    doc.Top("MARKET").Item(159, "GROUND", R"({"C":{"il":[{"56":0}]}})");
    doc.Top("LOCATIONS").Item(445, "FIRST", R"({"C":{"lt":"LOCATION_1","sm":1,"em":96}})");
    Load(doc);
    // This is a reference into the shared list, while the values below are copies taken before the
    // lookups; comparing the two reveals a change made in place.
    const Data::MissionItemData& stored = asset.missionsItems->at(0);
    const auto rewards = stored.rewards;
    const auto subRewards = stored.subRewards;
    const auto gifts = stored.gifts;
    const auto listed = asset.marketItems->at(0).items;

    // The lookups are repeated so that one which scaled or appended on a shared record would add
    // up and be seen.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(store->GetMissionItem(5), &stored);
        EXPECT_EQ(store->GetMissionItemFromId(50), &stored);
        EXPECT_EQ(store->GetMarketItem(159), &asset.marketItems->at(0));
        EXPECT_EQ(store->GetLocationItem(Data::LocationType::LOCATION_1), &asset.locationItems->at(0));
        EXPECT_EQ(store->GetUnitLevelItem(2), &asset.unitLevelItems->at(1));
        store->GetAllUnitsList();
        store->GetPlayerRankFromXP(200);
        store->GetLocationType(5);
    }
    EXPECT_EQ(stored.rewards, rewards);
    EXPECT_EQ(stored.subRewards, subRewards);
    EXPECT_EQ(stored.gifts, gifts);
    EXPECT_EQ(asset.marketItems->at(0).items, listed);
    EXPECT_EQ(asset.missionsItems->size(), 1u);
    EXPECT_EQ(&store->GetAllMissionItems(), asset.missionsItems.get());
}

}  // namespace
