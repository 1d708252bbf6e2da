/*
 * Checks the rules that turn stored progress into what a player may use: locks, stats by level,
 * boss access, mission rewards and the unit lists. The fixture supplies the configuration and a
 * test creates the store it needs, after which Utils and Items answer from that store's progress.
 * The lock rule runs on both stores, as they differ in the flags they know. Unknown ids are asked
 * for as well, with the expected warnings counted.
 */
#include <gtest/gtest.h>

#include "StoreFixture.h"
#include "data/Items.h"
#include "engine/log/Log.h"
#include "progress/LocalStore.h"
#include "progress/LocalStore2.h"
#include "progress/UtilsStore.h"

namespace {

using storetest::StoreTest;
using Type = Data::LevelStatType;

using StoreRulesTest = StoreTest;

TEST_F(StoreRulesTest, LockRuleOnBothStores) {
    struct Case {
        int unit;
        int xp;            // rank = xp / 100 + 1
        int wins;          // highest mission won in the first location
        const char* flag;  // live store flag set before asking
        bool locked;
        bool lockedOnLegacy;
    };
    // A rank unit opens by rank or by its flag: 300 xp is 300 / 100 + 1 = rank 4, one short of 5.
    // Vehicle 295 needs 3 wins, so rank 10 with 2 wins leaves it locked.
    const Case cases[] = {
        {56, 0, 0, nullptr, false, false},
        {297, 300, 0, nullptr, true, true},    // rank 4 below 5
        {297, 400, 0, nullptr, false, false},  // rank 5
        {295, 900, 2, nullptr, true, true},    // vehicle: wins, not rank
        {295, 0, 3, nullptr, false, false},
        {348, 0, 0, "spy", false, false},
        {696, 0, 0, "smg", false, true},  // the legacy store knows four flags
        {697, 0, 0, "shotgun", false, true},
        {411, 0, 0, "bomber", true, true},       // the bomber's flag is never consulted
        {9999, 9000, 999, nullptr, true, true},  // no record
    };
    for (bool live : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(c.unit) + (live ? " live" : " legacy"));
            // The preferences are emptied before the store is created, so no xp, wins or flag
            // carries over from the previous case.
            engine::Prefs::DeleteAll();
            Utils::_SelectStoreForTests(live);
            std::unique_ptr<LocalStore2> liveStore;
            std::unique_ptr<LocalStore> legacyStore;
            if (live) {
                liveStore = std::make_unique<LocalStore2>();
            } else {
                legacyStore = std::make_unique<LocalStore>();
                legacyStore->LoadUserData("", {});
            }
            // Progress is set through the front end, which passes it to whichever store is
            // selected, so both runs share these lines.
            Utils::SetXP(c.xp);
            Utils::SetWins(Data::LocationType::LOCATION_1, c.wins);
            if (c.flag) {
                const std::string f = c.flag;
                if (live) {
                    StoreData& d = liveStore->storeData;
                    d.isSpyGirlUnlocked = f == "spy";
                    d.isSMGTrooperUnlocked = f == "smg";
                    d.isTrenchShotgunUnlocked = f == "shotgun";
                    d.isBomberUnlocked = f == "bomber";
                } else {
                    // The smg and shotgun cases set no flag here, so at rank 1 those units stay
                    // locked, as the last column expects.
                    legacyStore->isSpyGirlUnlocked = f == "spy";
                    legacyStore->isBomberUnlocked = f == "bomber";
                }
            }
            // Capturing starts after the setup, so just the warnings of the lock question are
            // counted.
            engine::LogCapture log;
            EXPECT_EQ(Utils::IsItemLocked(c.unit), live ? c.locked : c.lockedOnLegacy);
            EXPECT_EQ(log.Warnings(), c.unit == 9999 ? 1 : 0);
        }
    }
}

TEST_F(StoreRulesTest, StatAtLevel) {
    Data::SceneItemData unit;
    unit.hitPoints = 10;
    unit.hitPointsMax = 30;
    unit.healthPoints = 100;
    unit.healthPointsMax = 200;
    unit.attackRange = 1.5f;
    unit.attackRangeMax = 4.0f;
    unit.speed = 0.7f;
    struct Case {
        Type type;
        int level;
        bool boss;
        float expected;
    };
    // Ten unit levels split the range into ten steps: damage goes from 10 to 30 by 2, so level 1
    // gives 12 and level 10 gives 30. Range at level 4 is 1.5 + 4 x 0.25 = 2.5. Speed has no
    // maximum and stays the same at any level. Bosses take level - 1 steps of a third, so health
    // at level 3 is about 166.7.
    const Case cases[] = {
        {Type::DAMAGE, 0, false, 10.0f},
        {Type::DAMAGE, 1, false, 12.0f},
        {Type::DAMAGE, 10, false, 30.0f},
        {Type::HEALTH, 5, false, 150.0f},
        {Type::RANGE, 4, false, 2.5f},
        {Type::SPEED, 7, false, 0.7f},
        {Type::DURATION, 3, false, 0.0f},
        // Three boss levels: level 1 is the minimum, the last one short of the maximum.
        {Type::DAMAGE, 1, true, 10.0f},
        {Type::HEALTH, 3, true, 100.0f + 100.0f / 3.0f * 2.0f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(Utils::GetLevelItemValue(unit, c.level, c.boss, c.type), c.expected)
            << static_cast<int>(c.type) << " level " << c.level << (c.boss ? " boss" : "");

    // Without level records the minimum, never a division by zero.
    items._unitLevelItems->clear();
    items._bossLevelItems->clear();
    engine::LogCapture log;
    EXPECT_FLOAT_EQ(Utils::GetLevelItemValue(unit, 5, false, Type::HEALTH), 100.0f);
    EXPECT_FLOAT_EQ(Utils::GetLevelItemValue(unit, 2, true, Type::DAMAGE), 10.0f);
    EXPECT_EQ(log.Warnings(), 2);
}

TEST_F(StoreRulesTest, BossRules) {
    LocalStore2 store;
    EXPECT_EQ(Utils::GetBossItemFromUnit(255), 226);
    EXPECT_EQ(Utils::GetBossItemFromUnit(56), -1);
    // The boss's first level, record 2101, needs rank 4, so 200 xp is one rank short and 300 xp is
    // just enough.
    store.SetXPCount(200);  // rank 3
    EXPECT_FALSE(Utils::IsBossUnlocked(226));
    store.SetXPCount(300);  // rank 4
    EXPECT_TRUE(Utils::IsBossUnlocked(226));
    engine::LogCapture log;
    EXPECT_FALSE(Utils::IsBossUnlocked(999));
    EXPECT_EQ(log.Warnings(), 1);
}

// The fixture creates no store, so the front end has to answer by itself: zero, empty or false,
// the caller's own fallback for GetDataInt, but true for Gallipoli.
TEST_F(StoreRulesTest, FrontEndWithoutAStoreAnswersDefaults) {
    EXPECT_EQ(Utils::GetXP(), 0);
    EXPECT_TRUE(Utils::GetDeck().empty());
    EXPECT_FALSE(Utils::AddToDeck(56));
    Utils::SetCoinCount(5);  // nothing to change, nothing breaks
    EXPECT_EQ(Utils::GetDataInt("retry_count", 7), 7);
    EXPECT_TRUE(Utils::IsGallipoliUnlocked());
}

TEST_F(StoreRulesTest, CampaignRewardsAndGifts) {
    // Lookups pass the mission number, not the itemId of 5000 + number. Mission 20 falls in the
    // first location's range and 160 in Gallipoli's.
    auto mission = [&](int number, int reward, int replay, int gift) {
        Data::MissionItemData m;
        m.itemId = 5000 + number;
        m.name = Items::CampaignMissionName(number);
        m.rewards.Add(148, reward);
        m.subRewards.Add(148, replay);
        m.gifts.Add(291, gift);
        items._missionItems->push_back(m);
    };
    mission(20, 40, 10, 1);
    mission(160, 90, 1, 1);
    LocalStore2 store;

    // A mission type without campaign rewards gives no value at all, while an unknown campaign
    // mission gives an empty map; callers can tell the two apart.
    EXPECT_FALSE(items.GetRewardsFromMission(20, Data::MissionType::BOSSES).has_value());
    const auto missing = items.GetRewardsFromMission(21, Data::MissionType::CAMPAIGN);
    ASSERT_TRUE(missing.has_value());
    EXPECT_TRUE(missing->empty());

    EXPECT_EQ(items.GetRewardsFromMission(20, Data::MissionType::CAMPAIGN)->Get(148, -1), 40);
    ASSERT_NE(items.GetGiftsFromMission(20), nullptr);
    EXPECT_EQ(items.GetGiftsFromMission(20)->Get(291, -1), 1);
    store.SetWins(Data::LocationType::LOCATION_1, 20);  // won: replay rewards, no gifts
    EXPECT_EQ(items.GetRewardsFromMission(20, Data::MissionType::CAMPAIGN)->Get(148, -1), 10);
    EXPECT_EQ(items.GetGiftsFromMission(20), nullptr);
    // Null gifts can mean either a mission already won or one without a record.
    EXPECT_EQ(items.GetGiftsFromMission(21), nullptr);

    // Above 150 the counts are divided by 1.8, rounded up, in a map of their own.
    EXPECT_EQ(items.GetRewardsFromMission(160, Data::MissionType::CAMPAIGN)->Get(148, -1), 50);
    // 90 / 1.8 gave 50 before the win. The replay reward of 1 / 1.8 is about 0.56 and rounds up to
    // 1, so it does not vanish.
    store.SetWins(Data::LocationType::GALLIPOLI, 160);
    EXPECT_EQ(items.GetRewardsFromMission(160, Data::MissionType::CAMPAIGN)->Get(148, -1), 1);
}

TEST_F(StoreRulesTest, UnitListsFollowTheProgress) {
    LocalStore2 store;
    using V = std::vector<int>;
    // Ground units come first in slot order, then air. 250 is listed although it has not been
    // hired; the upgrade list below leaves out 68.
    EXPECT_EQ(items.GetUnlockedUnits(), (V{56, 58, 57, 59, 60, 68, 74, 75, 90, 250, 141}));
    EXPECT_EQ(items.GetUnlockedNPCUnits(), (V{56, 58, 57, 59, 60, 68, 74, 75, 90, 250, 141}));
    EXPECT_EQ(items.GetUpgradeAvailableUnits(), (V{56, 58, 57, 59, 60, 74, 75, 90, 250, 141}));

    store.SetXPCount(200);       // rank 3: 647 opens, level 2 needs rank 2
    store.SetItemLevel(56, 2);   // level 3 needs rank 3: still available
    store.SetItemLevel(58, 3);   // level 4 needs rank 4: not yet
    store.SetItemLevel(57, 10);  // top level
    store.SetItemLevel(59, -4);  // not a level
    EXPECT_EQ(items.GetUnlockedUnits(), (V{56, 58, 57, 59, 60, 68, 74, 75, 90, 250, 141, 647}));
    // 295 joins the NPC list at rank 3 through npcUnlockRank, but not the player's list, where a
    // vehicle goes by wins.
    EXPECT_EQ(items.GetUnlockedNPCUnits(), (V{56, 58, 57, 59, 60, 68, 74, 75, 90, 295, 250, 141, 647}));
    EXPECT_EQ(items.GetUpgradeAvailableUnits(), (V{56, 60, 74, 75, 90, 250, 141, 647}));
}

}  // namespace
