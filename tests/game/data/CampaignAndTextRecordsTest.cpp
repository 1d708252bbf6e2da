/*
 * Checks how bosses, locations, projectiles, tutorials, dialogues, notifications and a few small
 * types are filled from configuration JSON. Most tests wrap a JSON text in an item with an id,
 * hand it to SetData and compare the resulting fields, including the defaults left by absent keys.
 * Tables cover the mappings where odd input matters, such as unknown words or empty pieces. The
 * last test also builds two types directly through their constructors.
 */
#include <gtest/gtest.h>

#include "RecordTestUtil.h"
#include "data/CampaignRecords.h"
#include "data/TextRecords.h"
#include "engine/log/Log.h"

using recordtest::Item;

namespace {
class CampaignAndTextRecords : public recordtest::QuietLog {};
}  // namespace

TEST_F(CampaignAndTextRecords, BossLinksTable) {
    struct Case {
        const char* common;
        int linkedUnit;
        int linkedMission;
    };
    // The link is the key of the map, not its value: {"226": 0} gives 226. A missing map leaves
    // -1, whereas an empty map or a key that is not a number gives 0.
    const Case cases[] = {
        {"{}", -1, -1},
        {R"({"lu": {"226": 0}, "lm": {"512": 1}})", 226, 512},
        {R"({"lu": {"grunt": 0}, "lm": {}})", 0, 0},
    };
    for (const auto& c : cases) {
        // A new record for each case keeps a link read earlier from passing for a default.
        Data::BossItemData boss;
        ASSERT_TRUE(boss.SetData(Item(226, std::string(R"({"C": )") + c.common + "}")));
        EXPECT_EQ(boss.linkedUnit, c.linkedUnit) << c.common;
        EXPECT_EQ(boss.linkedMission, c.linkedMission) << c.common;
    }
}

TEST_F(CampaignAndTextRecords, BossMapsAndRenderData) {
    Data::BossItemData boss;
    ASSERT_TRUE(boss.SetData(Item(226, R"({"C": {"n": "Mad%Marko", "lvlu": [{"801": 3}, {"802": 7}],
        "r": [{"148": 10}]}, "R": {"apn": "boss"}})")));
    // A percent sign in the text stands for a space.
    EXPECT_EQ(boss.name, "Mad Marko");
    // The unlocks arrive as a list of one-entry objects and are joined into one map that keeps
    // their order.
    EXPECT_EQ(boss.levelUnlocks.Entries(), (std::vector<std::pair<int, int>>{{801, 3}, {802, 7}}));
    EXPECT_EQ(boss.rewards.Get(148, 0), 10);  // unscaled
    EXPECT_EQ(boss.renderData.armaturePrefabName, "boss");
    // The render block does not mention this flag, so true is its default.
    EXPECT_TRUE(boss.renderData.randomizePosition);

    // The second way to fill a boss: the raw data fields are copied over and Init rebuilds both
    // maps from them, with no JSON item involved.
    Data::BossItemData stored;
    stored.levelUnlocksData = boss.levelUnlocksData;
    stored.rewardsData = boss.rewardsData;
    stored.Init();
    EXPECT_EQ(stored.levelUnlocks, boss.levelUnlocks);
    EXPECT_EQ(stored.rewards, boss.rewards);
}

TEST_F(CampaignAndTextRecords, LocationTypeWordsTable) {
    struct Case {
        const char* lt;
        Data::LocationType type;
    };
    // The words do not match the enum's names: "COLDWAR" gives GALLIPOLI and "INTENSE_WW" gives
    // SOMME, while "GALLIPOLI" itself is unknown. Unknown words, a different letter case and a
    // plain number fall back to LOCATION_1, and SetData still succeeds.
    const Case cases[] = {
        {"\"LOCATION_1\"", Data::LocationType::LOCATION_1}, {"\"COLDWAR\"", Data::LocationType::GALLIPOLI},
        {"\"INTENSE_WW\"", Data::LocationType::SOMME},      {"\"GALLIPOLI\"", Data::LocationType::LOCATION_1},
        {"\"coldwar\"", Data::LocationType::LOCATION_1},    {"1", Data::LocationType::LOCATION_1}};
    for (const auto& c : cases) {
        Data::LocationItemData location;
        ASSERT_TRUE(location.SetData(Item(448, std::string(R"({"C": {"lt": )") + c.lt + "}}")));
        EXPECT_EQ(location.locationType, c.type) << c.lt;
    }
}

TEST_F(CampaignAndTextRecords, LocationFieldsAndDefaults) {
    Data::LocationItemData location;
    ASSERT_TRUE(location.SetData(Item(445, R"({"C": {}})")));
    EXPECT_EQ(location.startMisison, -1);
    EXPECT_EQ(location.endMission, -1);
    EXPECT_EQ(location.unlockRank, 0);
    // A location without a cost gets -1 for both the item id and the amount, not a cost of zero.
    EXPECT_EQ(location.cost, (Data::CostData{-1, -1}));

    // The same object is filled again, so the values read must replace the defaults checked above.
    ASSERT_TRUE(location.SetData(Item(448, R"({"C": {"n": "LOCATION%Western%Front", "th": "map2", "sm": 51,
        "em": 100, "evtn": "loc2", "sf": "location2Wins", "ur": 4, "c": {"148": 10}, "lt": "COLDWAR"}})")));
    EXPECT_EQ(location.name, "LOCATION Western Front");
    EXPECT_EQ(location.thumb, "map2");
    EXPECT_EQ(location.startMisison, 51);
    EXPECT_EQ(location.endMission, 100);
    EXPECT_EQ(location.eventName, "loc2");
    EXPECT_EQ(location.storeField, "location2Wins");
    EXPECT_EQ(location.unlockRank, 4);
    // The map's key becomes the item id and its value the amount: {"148": 10} is ten of item 148.
    EXPECT_EQ(location.cost, (Data::CostData{148, 10}));
}

TEST_F(CampaignAndTextRecords, ProjectileAndTutorial) {
    Data::ProjectileItemData projectile;
    ASSERT_TRUE(projectile.SetData(Item(12, R"({"C": {"pn": "Shell", "hgt": 1.5, "s": 2, "et": 0.1,
        "as": "whistle"}})")));
    EXPECT_EQ(projectile.prefabName, "Shell");
    EXPECT_EQ(projectile.height, 1.5f);
    EXPECT_EQ(projectile.speed, 2.0f);  // no walk-speed multipliers
    EXPECT_EQ(projectile.entryTime, 0.1f);
    EXPECT_TRUE(projectile.alignWithDirection);
    EXPECT_EQ(projectile.attackSound, "whistle");
    // An absent "awd" means true, as checked above, so only an explicit 0 turns the alignment off.
    ASSERT_TRUE(projectile.SetData(Item(13, R"({"C": {"awd": 0}})")));
    EXPECT_FALSE(projectile.alignWithDirection);

    Data::TutorialItemData tutorial;
    ASSERT_TRUE(tutorial.SetData(Item(112, R"({"C": {"tm": 1, "evtn": "tutorial_1"}})")));
    EXPECT_EQ(tutorial.targettedMission, 1);
    EXPECT_EQ(tutorial.eventName, "tutorial_1");
}

TEST_F(CampaignAndTextRecords, DialogueLinesTable) {
    struct Case {
        const char* dsc;
        std::vector<std::string> lines;
    };
    // Commas split the text and empty pieces are kept, so "a,,b" gives three lines and an empty
    // text gives one empty line. In the third case two backslashes stand before the n: the first
    // stays as text and the second joins the n to form the new-line.
    const Case cases[] = {
        {R"(Hold%the\nline,Charge!)", {"Hold the\nline", "Charge!"}},
        {R"(a,,b)", {"a", "", "b"}},
        {R"(One\\nTwo)", {"One\\\nTwo"}},  // only a backslash followed by n becomes a new-line
        {"", {""}},
    };
    for (const auto& c : cases) {
        Data::DialoguesData dialogue;
        // The text goes into the document as written: the tree keeps escapes unresolved.
        ASSERT_TRUE(dialogue.SetData(Item(9, R"({"C": {"dsc": ")" + std::string(c.dsc) + "\"}}")));
        EXPECT_EQ(dialogue.dialogues, c.lines) << c.dsc;
    }
}

TEST_F(CampaignAndTextRecords, NotificationTextsAndDefaults) {
    Data::LocalNotificationData note;
    ASSERT_TRUE(note.SetData(Item(1, R"({"C": {"n": "Caf\u00e9%time", "dsc": "%\u0041"}})")));
    EXPECT_EQ(note.name, "Caf\xC3\xA9 time");
    EXPECT_EQ(note.description, " A");
    EXPECT_EQ(note.time, -1.0f);
    EXPECT_EQ(note.day, -1);
    // One check covers both flags, since the expression is false only when each of them is false.
    EXPECT_FALSE(note.isTimeFromInstall || note.isLapseNotification);

    ASSERT_TRUE(
        note.SetData(Item(2, R"({"C": {"itfi": 1, "iln": 1, "t": 9.3, "dy": 2}, "AN": {"aen": "note_2"}})")));
    EXPECT_TRUE(note.isTimeFromInstall && note.isLapseNotification);
    EXPECT_EQ(note.time, 9.3f);
    EXPECT_EQ(note.day, 2);
    // The analytics name comes from the separate "AN" block, not from "C" like the other fields.
    EXPECT_EQ(note.analyticsEventName, "note_2");
}

TEST_F(CampaignAndTextRecords, SmallTypes) {
    const auto item = Item(56, R"({"C": {}})", "SOLDIER");
    Data::ItemData raw;
    raw.SetData(item);
    EXPECT_EQ(raw.name, "SOLDIER");
    ASSERT_TRUE(raw.data);
    EXPECT_TRUE(raw.data->Has("id"));  // the whole item, not only its "data"
    EXPECT_EQ(raw.id, 0);              // set by the walk

    // A caret stands for a comma in each cell, the key included; text without one is unchanged.
    const Data::LocalizationData row({"KEY^1", "Hello^ world", "plain"});
    EXPECT_EQ(row.translations, (std::vector<std::string>{"KEY,1", "Hello, world", "plain"}));

    const Data::UserData user("2", "Private Ryan");
    EXPECT_EQ(user.id, "2");
    EXPECT_EQ(user.nickname, "Private Ryan");
    // The constructor takes only the id and the nickname, so xp has to start at zero.
    EXPECT_EQ(user.xp, 0);
}
