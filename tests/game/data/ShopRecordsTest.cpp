/*
 * Reads shop offers, booster packs, daily rewards, achievements, links to other games and crates
 * from JSON, and checks their defaults, key mapping and rebuilding from stored twins. The crate
 * cases go on to open crates: GenerateRewards puts the guaranteed entries into an ordered map,
 * then adds randomly drawn ones. The draws come from the engine's shared random generator, so the
 * fixture seeds it before each case, and a case that compares two openings seeds it again before
 * each.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "RecordTestUtil.h"
#include "data/Config.h"
#include "data/CrateItemData.h"
#include "data/ShopRecords.h"
#include "engine/log/Log.h"
#include "engine/random/Random.h"

using recordtest::Item;

namespace {

class ShopRecords : public recordtest::QuietLog {};

class CrateRoll : public recordtest::QuietLog {
protected:
    void SetUp() override {
        QuietLog::SetUp();
        // A fixed seed makes the draws repeat from run to run, so checks on ranges and spread do
        // not fail now and then.
        engine::Random::Seed(7);
    }
    Data::CrateItemData Crate(std::string_view dataJson) {
        Data::CrateItemData crate;
        EXPECT_TRUE(crate.SetData(Item(291, dataJson)));
        return crate;
    }
};

// Keys come out in insertion order, so comparing them with a list also checks the order in which
// rewards were added.
std::vector<int> Keys(const Data::OrderedIntMap& map) {
    std::vector<int> keys;
    for (const auto& [k, v] : map)
        keys.push_back(k);
    return keys;
}

}  // namespace

TEST_F(ShopRecords, DefaultsOfEmptyRecords) {
    Data::ShopItemData shop;
    ASSERT_TRUE(shop.SetData(Item(1, R"({"C": {}})")));
    EXPECT_EQ(shop.discount, -1);
    EXPECT_EQ(shop.cost, (Data::CostData{-1, -1}));
    EXPECT_FALSE(shop.isBestDeal || shop.isHotDeal || shop.isDealItem);
    EXPECT_EQ(shop.id, "");

    Data::BoosterPackItemData booster;
    ASSERT_TRUE(booster.SetData(Item(106, R"({"C": {}})")));
    // A pack without a rank gets this large number, whereas a scene item without one gets 1.
    EXPECT_EQ(booster.unlockRank, 99999);

    Data::DailyRewardItemData daily;
    ASSERT_TRUE(daily.SetData(Item(2, R"({"C": {}})")));
    EXPECT_TRUE(daily.showTimer);
    EXPECT_FALSE(daily.oneTimeUse);
    EXPECT_EQ(daily.time, 0);
    EXPECT_TRUE(daily.linkedRewards.empty());

    Data::OtherGamesItemData game;
    ASSERT_TRUE(game.SetData(Item(3, R"({"C": {}})")));
    EXPECT_EQ(game.thumb, "");
    EXPECT_TRUE(game.rewards.empty());
}

TEST_F(ShopRecords, ShopOfferReadsItsKeysUnscaled) {
    Data::ShopItemData shop;
    ASSERT_TRUE(shop.SetData(Item(286, R"({"C": {"n": "Big%Pack", "dsc": "Lots%of%coins", "ctrt": "50%off",
        "spn": "pack%1", "pn": "ShopItem", "disc": 50, "ibd": 1, "ihd": 1.5, "c": {"272": 99}, "id": "3",
        "r": [{"148": 10}, {"155": 10}], "g": [{"152": 1}], "lri": [{"311": 1}], "idi": 1, "ot": 3600},
        "AN": {"aen": "buy_big"}})")));
    // '%' becomes a space in texts meant for display, but the sprite name below keeps it.
    EXPECT_EQ(shop.name, "Big Pack");
    EXPECT_EQ(shop.description, "Lots of coins");
    EXPECT_EQ(shop.centerText, "50 off");
    EXPECT_EQ(shop.spriteName, "pack%1");
    EXPECT_EQ(shop.prefabName, "ShopItem");
    EXPECT_EQ(shop.discount, 50);
    // The hot-deal flag is 1.5 in the document and still counts as set, since flags are truncated
    // to 1.
    EXPECT_TRUE(shop.isBestDeal && shop.isHotDeal && shop.isDealItem);
    EXPECT_EQ(shop.cost, (Data::CostData{272, 99}));
    // This id is a text from the "id" key, separate from the numeric item id 286.
    EXPECT_EQ(shop.id, "3");
    // Shop rewards stay as written: 155 keeps its 10, where a unit's hire rewards would turn it
    // into 18.
    EXPECT_EQ(shop.rewards.Entries(), (std::vector<std::pair<int, int>>{{148, 10}, {155, 10}}));
    EXPECT_EQ(shop.gifts.Get(152, 0), 1);
    EXPECT_EQ(shop.linkedRewardItems.Get(311, 0), 1);
    EXPECT_EQ(shop.analyticsEventName, "buy_big");
    EXPECT_EQ(shop.offerTime, 3600.0f);

    // Only two of the three twins are copied, so Init has to rebuild those two maps and leave
    // gifts empty.
    Data::ShopItemData stored;
    stored.rewardsData = shop.rewardsData;
    stored.linkedRewardItemsData = shop.linkedRewardItemsData;
    stored.Init();
    EXPECT_EQ(stored.rewards, shop.rewards);
    EXPECT_EQ(stored.linkedRewardItems, shop.linkedRewardItems);
    EXPECT_TRUE(stored.gifts.empty());
}

TEST_F(ShopRecords, DailyRewardTimeAndLinkedRewards) {
    Data::DailyRewardItemData daily;
    ASSERT_TRUE(daily.SetData(Item(
        544,
        R"({"C": {"t": 86400, "lri": [{"291": 5}, {"148": 1}, {"545": 2}], "otu": 1, "st": 0, "ur": 3}})")));
    // Development and staging builds divide the day by 4320, so a day passes in 20 s.
    EXPECT_EQ(daily.time, __Config::IsDevelopment() ? 20 : 86400);
    // Only the keys are kept, in document order; the counts 5, 1 and 2 are dropped.
    EXPECT_EQ(daily.linkedRewards, (std::vector<int>{291, 148, 545}));
    EXPECT_TRUE(daily.oneTimeUse);
    EXPECT_FALSE(daily.showTimer);
    EXPECT_EQ(daily.unlockRank, 3);

    using Data::ENVIRONMENT;
    // Passing the environment in checks each of the three, whichever one the build itself uses.
    EXPECT_EQ(Data::DailyRewardItemData::StoredTime(86400, ENVIRONMENT::PRODUCTION), 86400);
    EXPECT_EQ(Data::DailyRewardItemData::StoredTime(86400, ENVIRONMENT::DEVELOPMENT), 20);
    EXPECT_EQ(Data::DailyRewardItemData::StoredTime(86400, ENVIRONMENT::STAGING), 20);
    // The division is between integers, so a time below 4320 becomes 0.
    EXPECT_EQ(Data::DailyRewardItemData::StoredTime(4319, ENVIRONMENT::STAGING), 0);
}

TEST_F(ShopRecords, AchievementAndOtherGame) {
    Data::AchievementItemData achievement;
    ASSERT_TRUE(achievement.SetData(Item(311, R"({"C": {"n": "First%Blood", "lri": [{"297": 1}]}})")));
    EXPECT_EQ(achievement.name, "First Blood");
    EXPECT_EQ(achievement.linkedRewardItems.Get(297, 0), 1);
    Data::AchievementItemData stored;  // a stored record without its twin stays empty
    stored.Init();
    EXPECT_TRUE(stored.linkedRewardItems.empty());

    Data::OtherGamesItemData game;
    ASSERT_TRUE(game.SetData(Item(703, R"({"C": {"n": "Sky%Game", "dsc": "Fly", "lri": [{"148": 100}],
        "gpl": "https://example.test/a", "iosl": "https://example.test/b", "th": "thumb"}})")));
    EXPECT_EQ(game.name, "Sky Game");
    EXPECT_EQ(game.rewards.Get(148, 0), 100);  // not scaled
    EXPECT_EQ(game.googlePlayLink, "https://example.test/a");
    EXPECT_EQ(game.iosLink, "https://example.test/b");
    EXPECT_EQ(game.thumb, "thumb");
}

TEST_F(CrateRoll, GuaranteedBoostersThenRandomAmountsFromHalfToFull) {
    // The entry "108": 3 does not mean three of item 108. It asks for three boosters, and these
    // are 106, 107 and 108, one of each. The entry 148 is an ordinary amount. With one draw from
    // one candidate, 155 is part of every opening.
    const auto crate =
        Crate(R"({"C": {"grnt": [{"108": 3}, {"148": 100}], "nri": 1, "rnd": [{"155": 40}]}})");
    std::set<int> amounts;
    // The amount runs from half of 40 to 40, which is 21 whole numbers. With 400 openings both
    // ends are practically certain to appear.
    for (int i = 0; i < 400; ++i) {
        const auto result = crate.GenerateRewards();
        EXPECT_EQ(Keys(result), (std::vector<int>{106, 107, 108, 148, 155}));
        EXPECT_EQ(result.Get(106, 0), 1);
        EXPECT_EQ(result.Get(107, 0), 1);
        EXPECT_EQ(result.Get(108, 0), 1);
        EXPECT_EQ(result.Get(148, 0), 100);
        amounts.insert(result.Get(155, 0));
    }
    // The set is sorted, so its first and last elements are the smallest and largest amounts seen.
    EXPECT_EQ(*amounts.begin(), 20);
    EXPECT_EQ(*amounts.rbegin(), 40);
    EXPECT_GT(amounts.size(), 15u);  // spread over the range, not one end
}

TEST_F(CrateRoll, BoosterEntryGivesEachBoosterAtMostOnce) {
    // Nine boosters are asked for but only seven exist, so the entry stops after one of each.
    const auto crate = Crate(R"({"C": {"grnt": [{"108": 9}], "nri": 0}})");
    const auto result = crate.GenerateRewards();
    EXPECT_EQ(Keys(result), (std::vector<int>{106, 107, 108, 649, 650, 651, 711}));
    for (const auto& [id, count] : result)
        EXPECT_EQ(count, 1) << id;

    // Returns the first booster in fixed order that is not yet in the given list: 106 for an empty
    // list, 107 when 106 and 108 are taken, and -1 when none is left.
    EXPECT_EQ(Data::CrateItemData::GetBoosterPack({}), 106);
    EXPECT_EQ(Data::CrateItemData::GetBoosterPack({106, 108}), 107);
    EXPECT_EQ(Data::CrateItemData::GetBoosterPack({106, 107, 108, 649, 650, 651, 711}), -1);
}

TEST_F(CrateRoll, RandomPicksAreDistinctAndSeeded) {
    // Without "nri" two entries are drawn; "rnd" is read without "grnt".
    const auto crate = Crate(R"({"C": {"rnd": [{"148": 10}, {"151": 10}, {"152": 10}, {"272": 10}]}})");
    EXPECT_EQ(crate.numberOfRandomItems, 2);
    EXPECT_TRUE(crate.guaranteed.empty());
    std::set<int> seenKeys;
    for (int i = 0; i < 100; ++i) {
        const auto keys = Keys(crate.GenerateRewards());
        // Stops the case on a wrong size, because the next line indexes both keys.
        ASSERT_EQ(keys.size(), 2u);
        EXPECT_NE(keys[0], keys[1]);
        seenKeys.insert(keys.begin(), keys.end());
    }
    // With two of four candidates drawn per opening, 100 openings should bring up each of them; a
    // draw stuck on some entries would show here.
    EXPECT_EQ(seenKeys.size(), 4u);

    engine::Random::Seed(99);
    const auto first = crate.GenerateRewards();
    // The same seed must be set directly before the second opening, because the first one moved
    // the generator on.
    engine::Random::Seed(99);
    EXPECT_EQ(crate.GenerateRewards(), first);
}

TEST_F(CrateRoll, MorePicksThanCandidatesDrawsEveryCandidateOnce) {
    // Five draws are wanted from two candidates. Each is drawn once, and the shortfall gives a
    // single warning, not an error.
    const auto crate = Crate(R"({"C": {"nri": 5, "rnd": [{"148": 10}, {"151": 4}]}})");
    engine::LogCapture log;
    const auto result = crate.GenerateRewards();
    auto keys = Keys(result);
    // The draw order is random, so the keys are sorted before the comparison.
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keys, (std::vector<int>{148, 151}));
    EXPECT_EQ(log.Warnings(), 1);
    // No candidates at all: only the guaranteed part.
    EXPECT_TRUE(Crate(R"({"C": {"nri": 2}})").GenerateRewards().empty());
}

TEST_F(CrateRoll, KeyTwiceInOneOpeningAddsTheCounts) {
    // One guaranteed booster is 106, and the only random candidate is 106 as well, so the two
    // parts meet on the same key.
    const auto crate = Crate(R"({"C": {"grnt": [{"108": 1}, {"148": 5}], "nri": 1, "rnd": [{"106": 4}]}})");
    engine::LogCapture log;
    const auto result = crate.GenerateRewards();
    // The booster gives 1 and the draw gives between 2 and 4, so the sum lies from 3 to 5. The
    // clash is also logged as one error, though both counts are kept.
    EXPECT_GE(result.Get(106, 0), 1 + 2);
    EXPECT_LE(result.Get(106, 0), 1 + 4);
    EXPECT_EQ(result.Get(148, 0), 5);
    EXPECT_EQ(log.Errors(), 1);
}

TEST_F(CrateRoll, StoredCrateRebuildsItsMaps) {
    const auto crate = Crate(R"({"C": {"grnt": [{"148": 100}], "rnd": [{"155": 40}], "spn": "crate%1"}})");
    // A crate's sprite name has its '%' replaced by a space, unlike the sprite name of a shop
    // offer.
    EXPECT_EQ(crate.spriteName, "crate 1");
    Data::CrateItemData stored;
    stored.guaranteedData = crate.guaranteedData;
    stored.randomItemsData = crate.randomItemsData;
    // Init restores the crate's definition, not an opening: 155 comes back with its full 40.
    stored.Init();
    EXPECT_EQ(stored.guaranteed, crate.guaranteed);
    EXPECT_EQ(stored.randomItems, crate.randomItems);
}
