/*
 * Pins the conventions that item records share when they are read from JSON: reward scaling,
 * ordered maps, cost and render sections, and text splitting. RecordReader turns one JSON list
 * into two forms at once, an ordered map for lookups and a "twin", a plain list of pairs;
 * RebuildMap later makes the map again from the twin. Cases that count errors open a LogCapture
 * before the call under test, so that the count belongs to that call.
 */
#include <gtest/gtest.h>

#include "RecordTestUtil.h"
#include "data/CostData.h"
#include "data/CustomDictionary.h"
#include "data/OrderedIntMap.h"
#include "data/RecordReader.h"
#include "data/RenderData.h"
#include "engine/log/Log.h"

using recordtest::Item;

namespace {
class RecordConventions : public recordtest::QuietLog {};
}  // namespace

TEST(RewardScaling, SinglePrecisionTable) {
    // A double sum gives 10 for 5 and 19 for 10 (0.8f is slightly above 0.8): these rows catch it.
    struct Case {
        int count;
        int scaled;
    };
    // Results are rounded up after scaling by 1.8: 1 gives 1.8 and so 2, 3 gives 5.4 and so 6.
    // Whole results, such as 5 to 9, must not be pushed to the next number by a rounding error.
    const Case cases[] = {{0, 0}, {1, 2}, {3, 6}, {5, 9}, {7, 13}, {10, 18}, {15, 27}, {20, 36}, {100, 180}};
    for (const auto& c : cases)
        EXPECT_EQ(Data::ScaleReward(c.count), c.scaled) << c.count;
}

TEST(OrderedIntMap, KeepsInsertionOrderAndRefusesDuplicates) {
    Data::OrderedIntMap map;
    EXPECT_TRUE(map.Add(645, 0));
    EXPECT_TRUE(map.Add(159, 1));
    // A refused Add leaves the first value alone, which is why 645 still reads 0 below.
    EXPECT_FALSE(map.Add(645, 9));
    // Set replaces the value of a known key in its place and appends an unknown one, so 159 stays
    // second and 7 comes last.
    map.Set(159, 4);
    map.Set(7, 2);
    const std::vector<std::pair<int, int>> expected = {{645, 0}, {159, 4}, {7, 2}};
    EXPECT_EQ(map.Entries(), expected);
    EXPECT_EQ(map.Get(645, -1), 0);
    EXPECT_EQ(map.Get(1, -1), -1);
    EXPECT_TRUE(map.Remove(159));
    EXPECT_FALSE(map.Contains(159));
}

TEST(CustomDictionary, NullUntilFirstAddThenAppends) {
    Data::CustomDictionary<int, int> twin;
    // An unset list differs from an empty one: the optional gets its list with the first Add.
    EXPECT_FALSE(twin.dictionary.has_value());
    twin.Add(1, 2);
    twin.Add(1, 3);  // no search for an existing key
    ASSERT_TRUE(twin.dictionary);
    EXPECT_EQ(twin.dictionary->size(), 2u);
    EXPECT_EQ((*twin.dictionary)[1], (Data::PairData<int, int>(1, 3)));
}

TEST_F(RecordConventions, CostTable) {
    struct Case {
        const char* json;
        int costType;
        int cost;
        bool ok;
    };
    // Amounts are truncated, so 250.7 reads 250. A key that is not an integer gives type 0 and
    // leaves the cost at -1, yet the read succeeds. An object without a key, or a value that is no
    // object, fails and leaves both fields at -1.
    const Case cases[] = {
        {R"({"148": 250.7})", 148, 250, true},
        {R"({"272": 3, "148": 9})", 272, 3, true},  // only the first key counts
        {R"({" 151 ": 4})", 151, 4, true},
        {R"({"abc": 5})", 0, -1, true},
        {R"({"1.5": 5})", 0, -1, true},
        {R"({})", -1, -1, false},
        {R"(7)", -1, -1, false},
    };
    for (const auto& c : cases) {
        const auto node = engine::json::Parse(c.json).value;
        Data::CostData cost;
        EXPECT_EQ(cost.SetData(&node), c.ok) << c.json;
        EXPECT_EQ(cost.costType, c.costType) << c.json;
        EXPECT_EQ(cost.cost, c.cost) << c.json;
    }
    // A null pointer stands for an absent section, which is valid and keeps the defaults.
    Data::CostData none;
    EXPECT_TRUE(none.SetData(nullptr));
    EXPECT_EQ(none, (Data::CostData{-1, -1}));
}

TEST_F(RecordConventions, RenderDataDefaultsDependOnTheSection) {
    Data::RenderData absent;
    absent.SetData(nullptr);
    EXPECT_EQ(absent, Data::RenderData{});
    EXPECT_FALSE(absent.randomizePosition);
    EXPECT_FALSE(absent.invisibleOnOutOfScreen);

    // An empty section is not the same as a missing one: once the section exists,
    // randomizePosition and invisibleOnOutOfScreen become true unless their keys say otherwise.
    const auto empty = engine::json::Parse("{}").value;
    Data::RenderData present;
    present.SetData(&empty);
    EXPECT_TRUE(present.randomizePosition);
    EXPECT_TRUE(present.invisibleOnOutOfScreen);
    EXPECT_FALSE(present.showShadow);

    const auto full =
        engine::json::Parse(
            R"({"ppsn":"px%a","apn":"arm","psn":"spr","ss":1,"th":"thumb","rp":0,"invos":true})")
            .value;
    Data::RenderData read;
    read.SetData(&full);
    EXPECT_EQ(read.prefabPixelSpriteName, "px%a");  // sprite names keep '%'
    EXPECT_EQ(read.armaturePrefabName, "arm");
    EXPECT_EQ(read.prefabSpriteName, "spr");
    EXPECT_TRUE(read.showShadow);
    EXPECT_EQ(read.thumbName, "thumb");
    EXPECT_FALSE(read.randomizePosition);
    EXPECT_FALSE(read.invisibleOnOutOfScreen);  // a JSON true is not a flag
}

TEST_F(RecordConventions, ItemMapKeepsDocumentOrderAndScalesOnlyNamedKeys) {
    const auto item = Item(9, R"({"C": {"r": [{"291": 1}, {"155": 10}, {"148": 10.9}, {"bad": 4}]}})");
    Data::RecordReader r(item, "test");
    Data::OrderedIntMap map;
    Data::CustomDictionary<int, int> twin;
    engine::LogCapture log;
    // Only 155 and 148 are listed for scaling, so 291 keeps its 1. Truncation comes first: 10.9
    // becomes 10 and then 18, where scaling 10.9 directly would round up to 20. The key "bad"
    // reads as 0 and its count 4 is kept.
    r.ItemMap("C", "r", map, twin, {155, 148});
    const std::vector<std::pair<int, int>> expected = {{291, 1}, {155, 18}, {148, 18}, {0, 4}};
    EXPECT_EQ(map.Entries(), expected);
    ASSERT_TRUE(twin.dictionary);
    ASSERT_EQ(twin.dictionary->size(), 4u);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ((*twin.dictionary)[i].key, expected[i].first);
        EXPECT_EQ((*twin.dictionary)[i].value, expected[i].second);
    }
    EXPECT_EQ(log.Errors(), 1);  // the key that is not an integer
    // A key that is not an integer is logged but does not fail the record, unlike a duplicate key.
    EXPECT_TRUE(r.Ok());
}

TEST_F(RecordConventions, DuplicateMapKeyIsAnImportErrorNamingItemAndKey) {
    const auto item = Item(56, R"({"C": {"hr": [{"155": 1}, {"148": 3}, {"155": 2}]}})");
    Data::RecordReader r(item, "unit");
    Data::OrderedIntMap map;
    Data::CustomDictionary<int, int> twin;
    engine::LogCapture log;
    r.ItemMap("C", "hr", map, twin);
    EXPECT_FALSE(r.Ok());
    ASSERT_EQ(log.Errors(), 1);
    const std::string& line = log.Entries().front().text;
    EXPECT_NE(line.find("unit item 56"), std::string::npos) << line;
    EXPECT_NE(line.find("key 155"), std::string::npos) << line;
    EXPECT_NE(line.find("\"C\"/\"hr\""), std::string::npos) << line;
}

TEST_F(RecordConventions, MalformedMapsAreImportErrors) {
    // Three wrong shapes: an object in place of the list, an entry that is a number, and an entry
    // without a key. Reader and capture are new in each round, so the single error belongs to that
    // shape.
    for (const char* data :
         {R"({"C": {"r": {"155": 1}}})", R"({"C": {"r": [5]}})", R"({"C": {"r": [{}]}})"}) {
        const auto item = Item(3, data);
        Data::RecordReader r(item, "test");
        Data::OrderedIntMap map;
        Data::CustomDictionary<int, int> twin;
        engine::LogCapture log;
        r.ItemMap("C", "r", map, twin);
        EXPECT_FALSE(r.Ok()) << data;
        EXPECT_EQ(log.Errors(), 1) << data;
    }
}

TEST_F(RecordConventions, RebuildMapFromTwin) {
    Data::CustomDictionary<int, int> twin;
    twin.Add(155, 18);
    twin.Add(148, 10);
    Data::OrderedIntMap map;
    map.Add(1, 1);  // replaced, not merged
    Data::RebuildMap(map, twin, 5, "rewardsData");
    const std::vector<std::pair<int, int>> expected = {{155, 18}, {148, 10}};
    EXPECT_EQ(map.Entries(), expected);
    // A second run must replace the entries again; adding to the old ones would report each key as
    // a duplicate.
    Data::RebuildMap(map, twin, 5, "rewardsData");
    EXPECT_EQ(map.Entries(), expected);

    // A twin whose list was never created empties the map instead of leaving the old entries
    // behind.
    Data::RebuildMap(map, Data::CustomDictionary<int, int>{}, 5, "rewardsData");
    EXPECT_TRUE(map.empty());

    engine::LogCapture log;
    // The twin accepts the repeated key, so the clash shows up only in RebuildMap: the first
    // value, 18, stays, the later 1 is dropped and one error is logged.
    twin.Add(155, 1);
    Data::RebuildMap(map, twin, 5, "rewardsData");
    EXPECT_EQ(map.Entries(), expected);
    EXPECT_EQ(log.Errors(), 1);
}

TEST(RecordConventionsText, SplitAndPercent) {
    EXPECT_EQ(Data::ReplacePercent("Heavy%Machine%Gun"), "Heavy Machine Gun");
    // Empty parts are kept, so positions stay meaningful, and an empty text gives one empty part,
    // not an empty list.
    EXPECT_EQ(Data::Split("a,,b", ','), (std::vector<std::string>{"a", "", "b"}));
    EXPECT_EQ(Data::Split("", ','), (std::vector<std::string>{""}));
}
