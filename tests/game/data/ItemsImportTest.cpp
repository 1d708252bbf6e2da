/*
 * Imports small hand-built documents through Items::ImportConfig and checks what lands in the
 * AppConfig, in the store's group tables and in the log. The fixture holds one importing store and
 * one asset; a typical test builds a Document, calls Import and compares the ids of the flattened
 * lists. Other tests feed damaged documents, which must fail with a telling error, or odd game
 * configs, which must still import. The last test hands the filled asset to a second store through
 * LoadConfigs, so the import has to come first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ConfigBuilder.h"
#include "RecordTestUtil.h"
#include "data/AppConfig.h"
#include "data/Items.h"
#include "data/RecordReader.h"
#include "engine/log/Log.h"

using configtest::Document;

namespace {

template <class T>
std::vector<int> Ids(const std::vector<T>& records) {
    std::vector<int> ids;
    for (const auto& record : records)
        ids.push_back(record.itemId);
    return ids;
}

class ItemsImportTest : public recordtest::QuietLog {
protected:
    // Imports the document into `asset`; the test fails with the import error otherwise.
    void Import(const Document& doc) {
        std::string error;
        // ASSERT_TRUE leaves this helper alone, not the calling test, whose body goes on after a
        // failed import.
        ASSERT_TRUE(items.ImportConfig(doc.Text(), asset, error)) << error;
    }

    Items items;
    AppConfig asset;
};

TEST_F(ItemsImportTest, ListsArePreOrderOfTheirTopGroup) {
    Document doc;
    auto& units = doc.Top("SCENE_ITEMS");
    units.Item(1, "a");
    auto& x = units.Sub("X");
    x.Item(2, "b").Item(3, "c");
    x.Sub("Z").Item(5, "z");
    units.Sub("Y").Item(4, "d");
    Import(doc);

    // a; X: b, c, then X's subtree; then Y.
    EXPECT_EQ(Ids(*asset.sceneItems), (std::vector<int>{1, 2, 3, 5, 4}));
    EXPECT_EQ(items._groupsDictionary.at("SCENE_ITEMS"), (std::vector<std::string>{"X", "Y"}));
    EXPECT_EQ(items._groupsDictionary.at("X"), (std::vector<std::string>{"Z"}));
    // Z's item 5 is in the flattened list but not here, since the group lookup does not descend
    // into subgroups.
    ASSERT_EQ(items.GetItemsByGroup("X").size(), 2u);
    EXPECT_EQ(items.GetItemsByGroup("X")[1].name, "c");
    EXPECT_TRUE(items.GetItemsByGroup("NOPE").empty());
}

TEST_F(ItemsImportTest, SameNameGroupsMergeAndEveryPlaceOfAGroupGivesItsRecords) {
    Document doc;
    auto& units = doc.Top("SCENE_ITEMS");
    auto& first = units.Sub("X");
    first.Item(2, "b");
    first.Sub("W").Item(9, "w");
    units.Sub("X").Item(3, "c");
    // The same name under another top group joins the same group.
    doc.Top("MISSIONS").Sub("X").Item(4, "d");
    Import(doc);

    // X's direct members are b, c and d, its children W; SCENE_ITEMS names X twice, so X's
    // subtree is read twice.
    EXPECT_EQ(Ids(*asset.sceneItems), (std::vector<int>{2, 3, 4, 9, 2, 3, 4, 9}));
    EXPECT_EQ(items._groupsDictionary.at("SCENE_ITEMS"), (std::vector<std::string>{"X", "X"}));
    // W's item 9 is not counted, and naming X twice does not double its members: b, c and d are
    // held once.
    EXPECT_EQ(items.GetItemsByGroup("X").size(), 3u);
}

TEST_F(ItemsImportTest, AGroupUnderTheTopAndUnderASubgroupIsReadInBothPlaces) {
    Document doc;
    auto& units = doc.Top("SCENE_ITEMS");
    units.Item(1, "a");
    units.Sub("G").Item(2, "b");
    auto& h = units.Sub("H");
    h.Item(3, "c");
    h.Sub("G").Item(4, "d");
    Import(doc);

    // G's members are b and d wherever G stands: a, then G (b, d), then H (c, then G again).
    EXPECT_EQ(Ids(*asset.sceneItems), (std::vector<int>{1, 2, 4, 3, 2, 4}));
}

// A group is skipped where it is already open on the path from the top, not wherever it was read
// before; otherwise the repeated reads tested above would be lost.
TEST_F(ItemsImportTest, AGroupInsideItselfTerminates) {
    {
        Document doc;
        auto& units = doc.Top("SCENE_ITEMS");
        units.Item(1, "a");
        auto& x = units.Sub("X");
        x.Item(2, "b");
        x.Sub("X").Item(3, "c");
        // This has the name of the top group, so d joins the direct members of SCENE_ITEMS and
        // comes before X: 1, 4, then 2, 3.
        units.Sub("SCENE_ITEMS").Item(4, "d");
        engine::LogCapture log;
        Import(doc);
        EXPECT_EQ(Ids(*asset.sceneItems), (std::vector<int>{1, 4, 2, 3}));
        // The link from X to itself stays in the dictionary; it is the walk that leaves it out.
        EXPECT_EQ(items._groupsDictionary.at("X"), (std::vector<std::string>{"X"}));
        EXPECT_TRUE(log.Contains(engine::LogType::Warning, "group X stands inside itself"));
    }
    {
        // Through another group: X holds Y, which holds X.
        Document doc;
        auto& x = doc.Top("SCENE_ITEMS").Sub("X");
        x.Item(2, "b");
        auto& y = x.Sub("Y");
        y.Item(3, "c");
        y.Sub("X").Item(4, "d");
        Import(doc);
        // X's members 2 and 4 come first, then Y's 3, where the inner X is skipped. No id of the
        // first block remains, so a second import into the same store and asset replaces the list.
        EXPECT_EQ(Ids(*asset.sceneItems), (std::vector<int>{2, 4, 3}));
    }
}

TEST_F(ItemsImportTest, RootItemsBelongToNoListAndEmptyGroupsAreFine) {
    Document doc;
    doc.Root().Item(77, "LOOSE");
    doc.Top("SCENE_ITEMS").Item(1, "a");
    doc.Top("CRATES").Sub("EMPTY");
    Import(doc);

    ASSERT_EQ(items._items.size(), 2u);
    // A loose item is kept among the raw items under the group name ROOT, but the walk from
    // SCENE_ITEMS does not reach it.
    EXPECT_EQ(items._items[0].parentGroup, "ROOT");
    EXPECT_EQ(items._items[0].id, 77);
    EXPECT_EQ(Ids(*asset.sceneItems), (std::vector<int>{1}));
    EXPECT_TRUE(asset.crateItems->empty());
    EXPECT_EQ(items.GetSceneItemById(77), nullptr);
}

TEST_F(ItemsImportTest, FractionalIdTruncatesAndMissionsTakeTheItemName) {
    Document doc;
    doc.Top("SCENE_ITEMS").Item(12.7, "a");
    doc.Top("MISSIONS").Item(30, "CAMPAIGN_03");
    Import(doc);

    EXPECT_EQ(items.GetItemsByGroup("SCENE_ITEMS").at(0).id, 12);
    EXPECT_EQ(asset.sceneItems->at(0).itemId, 12);
    EXPECT_EQ(asset.missionsItems->at(0).name, "CAMPAIGN_03");
}

// One way to damage a document. breakIt is a plain function pointer, so the lambdas in the table
// cannot capture.
struct BrokenCase {
    const char* label;
    void (*breakIt)(Document&);
    const char* fragment;  // what the error must name
};

// Item numbers in the fragments count from 0 within their group: the nameless item follows a good
// one and is therefore item 1.
const BrokenCase kBroken[] = {
    {"missing top group", [](Document& d) { d.RemoveTop("CRATES"); }, "top group CRATES"},
    {"group without items", [](Document& d) { d.Top("SHOP").Sub("OFFERS").WithoutItems(); },
     "group OFFERS has no \"items\""},
    {"group without subgroups", [](Document& d) { d.Top("SHOP").Sub("OFFERS").WithoutSubgroups(); },
     "group OFFERS has no \"subgroups\""},
    {"item without id", [](Document& d) { d.Top("TUTORIALS").RawItem(R"({"name":"T","data":{}})"); },
     "item 0 of group TUTORIALS"},
    {"item without name",
     [](Document& d) { d.Top("TUTORIALS").Item(1, "A").RawItem(R"({"id":5,"data":{}})"); },
     "item 1 of group TUTORIALS"},
    {"subgroup not a group", [](Document& d) { d.Top("MARKET").RawSub(R"({"LISTS":5})"); },
     "subgroup LISTS of group MARKET"},
    {"empty subgroup entry", [](Document& d) { d.Top("MARKET").RawSub("{}"); },
     "subgroup entry of group MARKET"},
    {"record that fails",
     [](Document& d) {
         // Key 148 stands twice in "r", which makes the record fail. The error names EARLY, the
         // group that holds the item, rather than the top group MISSIONS.
         d.Top("MISSIONS").Sub("EARLY").Item(31, "CAMPAIGN_01", R"({"C":{"r":[{"148":1},{"148":2}]}})");
     },
     "item 31 \"CAMPAIGN_01\" of group EARLY"},
};

TEST_F(ItemsImportTest, BrokenDocumentsFailNamingTheSectionAndLeaveTheAssetAlone) {
    for (const auto& c : kBroken) {
        SCOPED_TRACE(c.label);
        Document doc;
        doc.Top("SCENE_ITEMS").Item(1, "a");
        c.breakIt(doc);
        AppConfig target;
        // This marker and the list pointer saved below must both survive, so a failed import may
        // not leave a half-filled target.
        target.gameConfigValues.emplace_back("KEEP", 1.0f);
        const auto before = target.sceneItems;
        std::string error;
        EXPECT_FALSE(items.ImportConfig(doc.Text(), target, error));
        EXPECT_NE(error.find(c.fragment), std::string::npos) << error;
        EXPECT_EQ(target.sceneItems, before);
        EXPECT_EQ(target.gameConfigValues.size(), 1u);
    }
}

TEST_F(ItemsImportTest, TextThatIsNotADocumentFails) {
    // In turn: no text, a text cut short, an array as root, no top groups, and a group without its
    // parts.
    for (const char* text : {"", "{\"groups\":[", "[]", "{\"groups\":[]}", "{\"groups\":[{\"TOP\":{}}]}"}) {
        std::string error;
        EXPECT_FALSE(items.ImportConfig(text, asset, error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

TEST_F(ItemsImportTest, GameConfigsFillTheAssetWithTheLastDuplicateWinning) {
    Document doc;
    auto& configs = doc.Top("GAME_CONFIGS");
    configs.Item(1, "MISSION_COST", R"({"C":{"v":5}})")
        .Item(2, "RATE_APP_REWARD", R"({"C":{"v":1.5}})")
        .Item(3, "MISSION_COST", R"({"C":{"v":8}})")
        .Item(4, "MAX_UNITS_COUNTS", R"({"C":{"uc":[{"66":1},{"73":2},{"66":4}]}})");
    engine::LogCapture log;
    Import(doc);

    // A repeated key overwrites the value in its first place, so MISSION_COST stays at index 0
    // with 8. MAX_UNITS_COUNTS fills the cap list and adds no entry here.
    ASSERT_EQ(asset.gameConfigValues.size(), 2u);
    EXPECT_EQ(asset.gameConfigValues[0].key, "MISSION_COST");
    EXPECT_EQ(asset.gameConfigValues[0].value, 8.0f);
    EXPECT_EQ(asset.gameConfigValues[1].value, 1.5f);
    EXPECT_EQ(asset.maxUnitCounts, (std::vector<AppConfig::MaxUnitCountsData>{
                                       {Data::SceneItemIDs::GAS, 4}, {Data::SceneItemIDs::ARTILLERY, 2}}));
    // One warning is for the second MISSION_COST and one for the second cap on 66, whose 4
    // replaces the 1.
    EXPECT_EQ(log.Warnings(), 2);
    EXPECT_EQ(log.Errors(), 0);
}

// What "GAME_CONFIGS" may hold that the game can still start with: each is logged and reads as 0.
TEST_F(ItemsImportTest, UnreadableGameConfigsAreLoggedAndReadZero) {
    using Values = std::vector<Data::PairData<std::string, float>>;
    using Caps = std::vector<AppConfig::MaxUnitCountsData>;
    const struct {
        const char* label;
        void (*edit)(Document&);
        Values values;
        Caps caps;
        int errors;
    } cases[] = {
        {"no group", [](Document& d) { d.RemoveTop("GAME_CONFIGS"); }, {}, {}, 0},
        {"a text for v",
         [](Document& d) {
             // A number written as text is not converted: it logs an error and reads 0, and the
             // entry after it is still read.
             d.Top("GAME_CONFIGS")
                 .Item(1, "MISSION_COST", R"({"C":{"v":"5"}})")
                 .Item(2, "MISSIONS_COUNT", R"({"C":{"v":9}})");
         },
         {{"MISSION_COST", 0.0f}, {"MISSIONS_COUNT", 9.0f}},
         {},
         1},
        {"no v",
         [](Document& d) { d.Top("GAME_CONFIGS").Item(1, "MISSION_COST"); },
         {{"MISSION_COST", 0.0f}},
         {},
         1},
        {"a cap on a text that is not a unit id",
         [](Document& d) {
             // The unreadable id becomes 0 but keeps its cap of 2; 1.9 is cut to 1 without an
             // error.
             d.Top("GAME_CONFIGS").Item(4, "MAX_UNITS_COUNTS", R"({"C":{"uc":[{"x1":2},{"66":1.9}]}})");
         },
         {},
         {{static_cast<Data::SceneItemIDs>(0), 2}, {Data::SceneItemIDs::GAS, 1}},
         1},
        {"a cap that is not a number",
         [](Document& d) {
             // The text "3" leaves GAS in the list with a cap of 0, while the empty entry [] adds
             // nothing; both log an error.
             d.Top("GAME_CONFIGS").Item(4, "MAX_UNITS_COUNTS", R"({"C":{"uc":[{"66":"3"},[],{"73":2}]}})");
         },
         {},
         {{Data::SceneItemIDs::GAS, 0}, {Data::SceneItemIDs::ARTILLERY, 2}},
         2},
        {"no cap list",
         [](Document& d) { d.Top("GAME_CONFIGS").Item(4, "MAX_UNITS_COUNTS", R"({"C":{"uc":5}})"); },
         {},
         {},
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Document doc;
        doc.Top("SCENE_ITEMS").Item(1, "a");
        c.edit(doc);
        AppConfig target;
        engine::LogCapture log;
        std::string error;
        ASSERT_TRUE(items.ImportConfig(doc.Text(), target, error)) << error;
        EXPECT_EQ(target.gameConfigValues, c.values);
        EXPECT_EQ(target.maxUnitCounts, c.caps);
        EXPECT_EQ(log.Errors(), c.errors);
        ASSERT_EQ(target.sceneItems->size(), 1u);

        // A second store reads the cost through the run-time load; 0 is expected whether the value
        // was stored as 0 or is absent. The load must also accept an empty callback.
        Items store;
        store.LoadConfigs(target, {});
        EXPECT_EQ(store.missionCost, 0);
    }
}

TEST_F(ItemsImportTest, RunTimeLoadSharesTheAssetListsAndDropsTheDocument) {
    Document doc;
    doc.Top("SCENE_ITEMS").Item(1, "a");
    doc.Top("MISSIONS").Item(30, "CAMPAIGN_03", R"({"C":{"r":[{"148":10}]}})");
    doc.Top("GAME_CONFIGS").Item(1, "MISSION_COST", R"({"C":{"v":3}})");
    Import(doc);
    EXPECT_EQ(items._sceneItems, asset.sceneItems);

    // The run-time load must rebuild the maps from the stored pairs, as a stored asset needs.
    asset.missionsItems->at(0).rewards.clear();

    Items store;
    int calls = 0;
    // The callback has to run before LoadConfigs returns, since calls is checked right after it.
    store.LoadConfigs(asset, [&] {
        ++calls;
        EXPECT_EQ(store.missionCost, 3);  // the numbers are read before the callback
    });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(store._sceneItems, asset.sceneItems);
    EXPECT_EQ(store._missionItems, asset.missionsItems);
    EXPECT_EQ(store._otherGamesItems, asset.otherGamesItems);
    // Raw items and groups belong to an import; a store filled from an asset has none.
    EXPECT_TRUE(store._items.empty());
    EXPECT_TRUE(store.GetItemsByGroup("SCENE_ITEMS").empty());
    EXPECT_FALSE(store.GetItemByName("SCENE_ITEMS", "a"));
    // Init rebuilt the record maps from their stored pairs.
    ASSERT_NE(store.GetMissionItem(3), nullptr);
    // Mission 3 is found by the name CAMPAIGN_03, not by its id 30. Its reward under 148 is back,
    // scaled once from 10, although the map was cleared above.
    EXPECT_EQ(store.GetMissionItem(3)->rewards.Get(148, 0), Data::ScaleReward(10));
}

}  // namespace
