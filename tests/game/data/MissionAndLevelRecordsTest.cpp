/*
 * Reads single records from JSON text with SetData and checks the fields they end up with, without
 * a store or a document around them. Mission records come through the fixture's Read; level and
 * market records are built in the tests. A second route is checked as well: stored pairs are
 * copied into a blank record, and Init has to rebuild the same maps or lists. Malformed ranges,
 * trenches and level names must make SetData return false and log where the trouble is.
 */
#include <gtest/gtest.h>

#include "RecordTestUtil.h"
#include "data/LevelRecords.h"
#include "data/MarketItemData.h"
#include "data/MissionItemData.h"
#include "engine/log/Log.h"

using recordtest::Item;

namespace {

class MissionRecords : public recordtest::QuietLog {
protected:
    // EXPECT is used because a function that returns a value cannot hold ASSERT. The record comes
    // back even after a failed read, and a new one is made for each call, so no field carries
    // over.
    Data::MissionItemData Read(std::string_view dataJson, bool expectOk = true) {
        Data::MissionItemData mission;
        EXPECT_EQ(mission.SetData(Item(300, dataJson, "CAMPAIGN_07")), expectOk) << dataJson;
        return mission;
    }
};

class LevelAndListRecords : public recordtest::QuietLog {};

}  // namespace

TEST_F(MissionRecords, DefaultsOfAnEmptyMission) {
    const auto m = Read(R"({"C": {}})");
    EXPECT_EQ(m.itemId, 300);
    EXPECT_EQ(m.name, "");  // set by the list reader, not by SetData
    // An absent "dff" reads as MEDIUM, whereas a record that was not read yet has EASY.
    EXPECT_EQ(m.difficulty, Data::Difficulty::MEDIUM);
    EXPECT_EQ(m.timeout, -1.0f);
    EXPECT_EQ(m.prefabName, "");
    EXPECT_EQ(m.trenchUnitsDataList.size(), 5u);
    for (const auto& preset : m.trenchUnitsDataList)
        EXPECT_FALSE(preset.has_value());
    EXPECT_FALSE(m.holdingTrenches.has_value());
    EXPECT_TRUE(m.rewards.empty() && m.subRewards.empty() && m.gifts.empty());
    EXPECT_EQ(Data::MissionItemData().difficulty, Data::Difficulty::EASY);  // the constructor's value
}

TEST_F(MissionRecords, DifficultyWordsTable) {
    struct Case {
        const char* word;
        Data::Difficulty difficulty;
    };
    const Case cases[] = {{"EASY", Data::Difficulty::EASY}, {"MEDIUM", Data::Difficulty::MEDIUM},
                          {"HARD", Data::Difficulty::HARD}, {"NIGHTMARE", Data::Difficulty::NIGHTMARE},
                          {"Hard", Data::Difficulty::EASY},  // another word leaves the constructor's -1
                          {"", Data::Difficulty::EASY}};
    // Words are matched with their case. An empty text counts as an unknown word and leaves EASY,
    // unlike a missing key, which gives MEDIUM.
    for (const auto& c : cases) {
        const auto m = Read(std::string(R"({"C": {"dff": ")") + c.word + "\"}}");
        EXPECT_EQ(m.difficulty, c.difficulty) << c.word;
    }
}

TEST_F(MissionRecords, RangesEachFromTheirOwnText) {
    auto m = Read(R"({"C": {"wt": "10:20"}})");
    EXPECT_EQ(m.waitTimeMin, 10.0f);
    EXPECT_EQ(m.waitTimeMax, 20.0f);
    // A range whose key is missing stays at 0 and takes nothing from "wt".
    EXPECT_EQ(m.wearMaskLogicMin, 0.0f);
    EXPECT_EQ(m.wearMaskLogicMax, 0.0f);

    m = Read(R"({"C": {"wml": "2:4", "wt": "10:20", "wrt": "1.5:2.5", "mwc": 6.9, "ucpw": 3, "tout": 90,
                       "pn": "Stage1", "bgpn": "Bg%1"}})");
    EXPECT_EQ(m.wearMaskLogicMin, 2.0f);
    EXPECT_EQ(m.wearMaskLogicMax, 4.0f);
    EXPECT_EQ(m.waitTimeMin, 10.0f);
    EXPECT_EQ(m.waveRepeatationTimeMax, 2.5f);
    EXPECT_EQ(m.maximumWavesCount, 6);
    EXPECT_EQ(m.unitsCountPerWave, 3);
    EXPECT_EQ(m.timeout, 90.0f);
    EXPECT_EQ(m.prefabName, "Stage1");
    EXPECT_EQ(m.bgPrefabName, "Bg%1");  // template names keep '%'

    engine::LogCapture log;
    m = Read(R"({"C": {"wt": ""}})");  // an empty text is skipped
    EXPECT_EQ(m.waitTimeMax, 0.0f);
    EXPECT_EQ(log.Errors(), 0);

    // One number without ':' is no range and fails the whole record; the log names the item and
    // the path to the key.
    Read(R"({"C": {"wt": "10"}})", false);
    EXPECT_TRUE(log.Contains("mission item 300"));
    EXPECT_TRUE(log.Contains("\"C\"/\"wt\""));
}

TEST_F(MissionRecords, TrenchPresetsTable) {
    // The digit in the key is the index of the preset: "t2sc" fills slot 2 and leaves the other
    // four unset. Its units and counts stay unset too, unlike the empty list that an empty "t1u"
    // gives below.
    auto m = Read(R"({"T": {"t2sc": 3}})");
    ASSERT_EQ(m.trenchUnitsDataList.size(), 5u);
    for (int i : {0, 1, 3, 4})
        EXPECT_FALSE(m.trenchUnitsDataList[i]) << i;
    ASSERT_TRUE(m.trenchUnitsDataList[2]);
    EXPECT_EQ(m.trenchUnitsDataList[2]->stationaryCount, 3);
    EXPECT_FALSE(m.trenchUnitsDataList[2]->units);
    EXPECT_FALSE(m.trenchUnitsDataList[2]->counts);

    m = Read(R"({"T": {"t0u": [{"56": 4}, {"59": 1}], "t1u": [], "t4sc": 0}})");
    ASSERT_TRUE(m.trenchUnitsDataList[0]);
    EXPECT_EQ(m.trenchUnitsDataList[0]->stationaryCount, 0);
    // Units and counts are parallel lists in the order of the text: 4 of unit 56, then 1 of unit
    // 59.
    EXPECT_EQ(*m.trenchUnitsDataList[0]->units, (std::vector<int>{56, 59}));
    EXPECT_EQ(*m.trenchUnitsDataList[0]->counts, (std::vector<int>{4, 1}));
    ASSERT_TRUE(m.trenchUnitsDataList[1]);  // an empty map still makes a preset
    EXPECT_TRUE(m.trenchUnitsDataList[1]->units->empty());
    EXPECT_FALSE(m.trenchUnitsDataList[4]);  // a count of 0 without units is no preset

    Read(R"({"T": {"t3u": [{"56": 1}, {"56": 2}]}})", false);
}

TEST_F(MissionRecords, HoldingTrenchesTable) {
    struct Case {
        const char* hot;
        std::array<int, 10> expected;
    };
    // Trench numbers count from 1: "3:15" writes 15 to index 2 and "10:7" writes 7 to the last
    // index, 9. Trenches that are not named hold 0.
    const Case cases[] = {
        {"1:30,3:15", {30, 0, 15, 0, 0, 0, 0, 0, 0, 0}},
        {"1:30,1:5", {5, 0, 0, 0, 0, 0, 0, 0, 0, 0}},  // a later pair overwrites
        {"10:7", {0, 0, 0, 0, 0, 0, 0, 0, 0, 7}},
    };
    for (const auto& c : cases) {
        const auto m = Read(std::string(R"({"T": {"hot": ")") + c.hot + "\"}}");
        ASSERT_TRUE(m.holdingTrenches) << c.hot;
        EXPECT_EQ(*m.holdingTrenches, c.expected) << c.hot;
    }
    // Trench numbers outside 1 to 10 and pairs without ':' stop the import instead of writing
    // outside the array.
    for (const char* hot : {"11:5", "0:5", "-3:5", "1-30", "x:5"}) {
        engine::LogCapture log;
        Read(std::string(R"({"T": {"hot": ")") + hot + "\"}}", false);
        EXPECT_TRUE(log.Contains("\"T\"/\"hot\"")) << hot;
    }
}

TEST_F(MissionRecords, CoinsAndExperienceAreScaledExceptInGifts) {
    auto m = Read(R"({"C": {"r": [{"148": 10}, {"155": 10}, {"291": 1}], "sr": [{"148": 5}, {"272": 5}],
                            "g": [{"148": 10}]}})");
    // 148 and 155 are scaled, 10 to 18 and 5 to 9, while 291 and 272 pass unchanged. Gifts keep
    // their plain 10.
    EXPECT_EQ(m.rewards.Entries(), (std::vector<std::pair<int, int>>{{148, 18}, {155, 18}, {291, 1}}));
    EXPECT_EQ(m.subRewards.Entries(), (std::vector<std::pair<int, int>>{{148, 9}, {272, 5}}));
    EXPECT_EQ(m.gifts.Entries(), (std::vector<std::pair<int, int>>{{148, 10}}));

    // This record has the stored pairs but not the maps. Init must scale as SetData does, or the
    // two routes would disagree.
    Data::MissionItemData stored;
    stored.rewardsData = m.rewardsData;
    stored.subRewardsData = m.subRewardsData;
    stored.giftsData = m.giftsData;
    stored.Init();
    EXPECT_EQ(stored.rewards, m.rewards);
    EXPECT_EQ(stored.subRewards, m.subRewards);
    EXPECT_EQ(stored.gifts, m.gifts);
}

TEST_F(LevelAndListRecords, UnitLevelNameRankAndRewards) {
    struct Case {
        const char* ur;
        int unlockRank;
    };
    // The ranks fit "ur" times 1.8 rounded up: 1 gives 1.8 and so 2, 3 gives 5.4 and so 6, 5 gives
    // 9. Without "ur" the result is that of 1.
    for (const auto& c : {Case{nullptr, 2}, Case{"1", 2}, Case{"3", 6}, Case{"5", 9}, Case{"10", 18}}) {
        const std::string data = c.ur ? std::string(R"({"C": {"ur": )") + c.ur + "}}" : R"({"C": {}})";
        Data::UnitLevelItemData level;
        EXPECT_TRUE(level.SetData(Item(700, data, "LEVEL_7_UNITS")));
        EXPECT_EQ(level.level, 7);
        EXPECT_EQ(level.unlockRank, c.unlockRank) << (c.ur ? c.ur : "none");
    }
    Data::UnitLevelItemData level;
    ASSERT_TRUE(level.SetData(
        Item(701, R"({"C": {"c": {"148": 300}, "r": [{"155": 10}, {"148": 10}]}})", "LEVEL_12")));
    EXPECT_EQ(level.level, 12);
    EXPECT_EQ(level.cost, (Data::CostData{148, 300}));
    // Unlike in a mission, 148 is not scaled here: 155 goes from 10 to 18 and 148 stays 10.
    EXPECT_EQ(level.rewards.Entries(), (std::vector<std::pair<int, int>>{{155, 18}, {148, 10}}));

    engine::LogCapture log;
    Data::UnitLevelItemData unnamed;
    EXPECT_FALSE(unnamed.SetData(Item(702, R"({"C": {}})", "LEVEL")));
    EXPECT_TRUE(log.Contains("level item 702"));
}

TEST_F(LevelAndListRecords, PlayerAndBoosterLevels) {
    Data::PlayerLevelItemData rank;
    ASSERT_TRUE(rank.SetData(Item(1, R"({"C": {}})")));
    EXPECT_EQ(rank.requiredXP, 999999);
    ASSERT_TRUE(rank.SetData(Item(2, R"({"C": {"rxp": 1200}})")));
    EXPECT_EQ(rank.requiredXP, 1200);

    Data::BoosterLevelItemData booster;
    ASSERT_TRUE(booster.SetData(Item(3, R"({"C": {"c": {"272": 4}}})")));
    EXPECT_EQ(booster.cost, (Data::CostData{272, 4}));
    // The same object is read again; its cost must go back to -1, -1 and not keep the 272, 4 of
    // the read before.
    ASSERT_TRUE(booster.SetData(Item(4, R"({})")));
    EXPECT_EQ(booster.cost, (Data::CostData{-1, -1}));
}

TEST_F(LevelAndListRecords, MarketListInSlotOrderWithItsLogLines) {
    Data::MarketItemData list;
    ASSERT_TRUE(list.SetData(Item(159, R"({"C": {"il": [{"159": 1}, {"645": 0}], "n": "Ground%roster"}})")));
    EXPECT_EQ(list.name, "Ground roster");
    engine::LogCapture log;
    // GetItems logs while it builds: first the number of entries, then slot, "listdata" and id per
    // entry in stored order, here slot 1 before slot 0. The result goes by slot, so 645 comes
    // first.
    EXPECT_EQ(list.GetItems(), (std::vector<int>{645, 159}));
    ASSERT_EQ(log.Entries().size(), 3u);
    EXPECT_EQ(log.Entries()[0].text, "listdata2");
    EXPECT_EQ(log.Entries()[1].text, "1listdata159");
    EXPECT_EQ(log.Entries()[2].text, "0listdata645");

    // Stored list: Init rebuilds the map in the twin's order.
    Data::MarketItemData stored;
    stored.itemsData = list.itemsData;
    stored.Init();
    EXPECT_EQ(stored.GetItems(), (std::vector<int>{645, 159}));
}

TEST_F(LevelAndListRecords, MarketSlotOutsideTheListIsSkipped) {
    Data::MarketItemData list;
    ASSERT_TRUE(list.SetData(Item(265, R"({"C": {"il": [{"56": 0}, {"57": 5}, {"58": -1}]}})")));
    engine::LogCapture log;
    // The list is as long as its number of entries, three, so slots 0 to 2 are valid. Slots 5 and
    // -1 are each logged as an error and skipped, and the unfilled places stay 0.
    EXPECT_EQ(list.GetItems(), (std::vector<int>{56, 0, 0}));
    EXPECT_EQ(log.Errors(), 2);
}
