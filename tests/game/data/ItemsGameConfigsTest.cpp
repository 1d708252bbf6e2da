/*
 * Checks how Items takes game numbers and unit caps from two sources, an AppConfig asset and a
 * JSON document. Asset tests fill the struct, load it and read the results from fields,
 * GetMaxCount or GetItemByName; document tests build text with the config builder and must see the
 * load succeed first. The two sources treat repeated names differently, and the tests pin both
 * behaviours. The fixture gives each test a fresh store and asset.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ConfigBuilder.h"
#include "RecordTestUtil.h"
#include "data/AppConfig.h"
#include "data/Items.h"
#include "engine/log/Log.h"
#include "progress/Utils.h"

namespace {

using Pairs = std::vector<Data::PairData<std::string, float>>;

class ItemsGameConfigsTest : public recordtest::QuietLog {
protected:
    Items store;
    AppConfig asset;
};

TEST_F(ItemsGameConfigsTest, NumbersComeFromTheLastPairTruncated) {
    // Conversion cuts toward zero, so 7.9 reads as 7 and -2.5 as -2, where rounding down would
    // give -3. Of the two MISSION_COST pairs, 5 and 8, the later one holds.
    const struct {
        const char* label;
        Pairs values;
        int missionCost, missionsCount, threshold, hashKey;
    } cases[] = {
        {"last of two wins", {{"MISSION_COST", 5}, {"MISSION_COST", 8}}, 8, 0, 0, 0},
        {"truncated", {{"MISSIONS_COUNT", 7.9f}, {"CONFIG_HASH_KEY", -2.5f}}, 0, 7, 0, -2},
        {"missing names read 0", {{"RATE_APP_REWARD", 100}}, 0, 0, 0, 0},
        {"all four",
         {{"MONEY_RESOURCE_BONUS_THRESHOLD_L", 25},
          {"MISSION_COST", 3},
          {"CONFIG_HASH_KEY", 1},
          {"MISSIONS_COUNT", 168}},
         3,
         168,
         25,
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // A new config and store for each row, so a number left from an earlier row cannot stand
        // in for an expected 0.
        AppConfig config;
        config.gameConfigValues = c.values;
        Items items;
        items.LoadConfigs(config, {});
        EXPECT_EQ(items.missionCost, c.missionCost);
        EXPECT_EQ(items.missionsCount, c.missionsCount);
        EXPECT_EQ(items.moneyBonusThresholdLimit, c.threshold);
        EXPECT_EQ(items.configHashKey, c.hashKey);
    }
}

TEST_F(ItemsGameConfigsTest, UnitCapsDefaultTo999) {
    store.LoadConfigs(asset, {});
    EXPECT_TRUE(store.maxCounts.empty());
    EXPECT_EQ(store.GetMaxCount(56), 999);

    asset.maxUnitCounts = {{Data::SceneItemIDs::GAS, 1}, {Data::SceneItemIDs::ARTILLERY, 2}};
    // Loads into the same store again: units 66 and 73 gain caps, while 56 still falls back to
    // 999.
    store.LoadConfigs(asset, {});
    EXPECT_EQ(store.maxCounts, (std::map<int, int>{{66, 1}, {73, 2}}));
    EXPECT_EQ(store.GetMaxCount(73), 2);
    EXPECT_EQ(store.GetMaxCount(56), 999);
}

TEST_F(ItemsGameConfigsTest, AUnitCappedTwiceKeepsItsLastCap) {
    asset.maxUnitCounts = {{Data::SceneItemIDs::GAS, 1}, {Data::SceneItemIDs::GAS, 3}};
    engine::LogCapture log;
    store.LoadConfigs(asset, {});
    EXPECT_EQ(store.GetMaxCount(66), 3);
    // The later cap of 3 replaces 1, and the repeat costs a single warning.
    EXPECT_EQ(log.Warnings(), 1);
}

TEST_F(ItemsGameConfigsTest, GameConfigItemsAreBuiltAnewFromTheAsset) {
    asset.gameConfigValues = {{"RATE_APP_REWARD", 100}, {"GET_REWARD_BY_AD_MULTIPLYER", 1.5f}};
    asset.maxUnitCounts = {{Data::SceneItemIDs::MINE, 4}, {Data::SceneItemIDs::GAS, 1}};
    store.LoadConfigs(asset, {});

    const auto first = store.GetItemByName("GAME_CONFIGS", "RATE_APP_REWARD");
    const auto second = store.GetItemByName("GAME_CONFIGS", "RATE_APP_REWARD");
    ASSERT_TRUE(first && second);
    // Each call builds its own object, so changing one result cannot affect the other; the printed
    // text below shows that the content is equal.
    EXPECT_NE(first->data.get(), second->data.get());
    EXPECT_EQ(Utils::GetInt(first->data.get(), {"data", "C", "v"}, 0), 100);
    EXPECT_EQ(first->data->Print(), second->data->Print());
    // The fraction survives in the item, unlike the numbers copied into the store's integer
    // fields.
    EXPECT_EQ(Utils::GetFloat(store.GetItemByName("GAME_CONFIGS", "GET_REWARD_BY_AD_MULTIPLYER")->data.get(),
                              {"data", "C", "v"}, 0),
              1.5f);

    const auto caps = store.GetItemByName("GAME_CONFIGS", "MAX_UNITS_COUNTS");
    ASSERT_TRUE(caps);
    // Each unit becomes an object of its own with the id as a text key. The order is that of the
    // asset, since sorting by id would put 66 before 251.
    EXPECT_EQ(Utils::GetObject(caps->data.get(), {"data", "C", "uc"})->Print(), R"([{"251":4},{"66":1}])");

    EXPECT_FALSE(store.GetItemByName("GAME_CONFIGS", "SHARE_APP_REWARD"));
    // An asset value answers under GAME_CONFIGS and not under another table's name.
    EXPECT_FALSE(store.GetItemByName("SCENE_ITEMS", "RATE_APP_REWARD"));
}

TEST_F(ItemsGameConfigsTest, WithoutAnAssetTheDocumentAnswersWithItsFirstItem) {
    configtest::Document doc;
    doc.Top("GAME_CONFIGS")
        .Item(1, "MISSION_COST", R"({"C":{"v":5}})")
        .Item(2, "MISSION_COST", R"({"C":{"v":8}})");
    std::string error;
    ASSERT_TRUE(store.LoadConfigs(doc.Text(), error)) << error;
    const auto item = store.GetItemByName("GAME_CONFIGS", "MISSION_COST");
    ASSERT_TRUE(item);
    // With two items of one name the document lookup returns the first, value 5, whereas the
    // number fields filled from an asset take the last.
    EXPECT_EQ(item->id, 1);
    EXPECT_EQ(Utils::GetInt(item->data.get(), {"data", "C", "v"}, 0), 5);
    EXPECT_FALSE(store.GetItemByName("GAME_CONFIGS", "MISSIONS_COUNT"));
}

TEST_F(ItemsGameConfigsTest, ABadCapKeyReadsUnitZeroAndIsLogged) {
    configtest::Document doc;
    doc.Top("GAME_CONFIGS").Item(9, "MAX_UNITS_COUNTS", R"({"C":{"uc":[{"x1":2},{"66":1.9}]}})");
    std::string error;
    ASSERT_TRUE(store.LoadConfigs(doc.Text(), error)) << error;
    // Capture starts after the load, so the one error counted below comes from InitGameConfigs.
    engine::LogCapture log;
    store.InitGameConfigs();
    // The key x1 is not a number and falls to unit 0 with its cap of 2 kept, and 1.9 is cut to 1.
    EXPECT_EQ(store.maxCounts, (std::map<int, int>{{0, 2}, {66, 1}}));
    EXPECT_EQ(log.Errors(), 1);
}

}  // namespace
