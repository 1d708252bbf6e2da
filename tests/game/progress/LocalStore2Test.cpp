/*
 * Checks how the player's progress is kept as one JSON document under a single Prefs key, with a
 * few plain values under keys of their own. A test usually changes the store through its methods,
 * then compares both the record in memory and the text in Prefs, and uses Reopen to stand for a
 * restart of the game. Inner scopes end one store before the next start is played. Tables such as
 * item levels are JSON text inside a text field, so they appear with escaped quotes in the saved
 * document. Damaged input is expected to be copied to a side key before anything replaces it.
 */
#include "progress/LocalStore2.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "StoreFixture.h"
#include "engine/json/Record.h"
#include "engine/log/Log.h"
#include "progress/TextTable.h"
#include "ui/UIController.h"
#include "ui/windows/GameOverlayWindowCtrl.h"

namespace {

using engine::Prefs;
using storetest::StoreTest;

// Side copies of unreadable text use this name with ".corrupt" and a further suffix added.
constexpr const char* kKey = "BrastorKethaStoreKey";

// Compared as exact text, so field order, the absence of spaces and each starting value matter.
// The deck is the one filled in at the end of the first start, and the last three counts have to
// stay at the end for the test of old documents.
const std::string kNewPlayerDocument =
    R"({"nickname":"Player","isSoundEffectsOn":true,"isMusicOn":true,"xp":0,"cashCount":500,)"
    R"("coinCount":50,"fuelCount":0,"energyCount":20,"campaignWins":0,"gallipoliWins":0,"intenseWWWins":0,)"
    R"("itemLevels":"","deck":"56,58,57,59,60,68,74","hiredTroops":"","mapUnlocks":"","selectedLocation":0,)"
    R"("tutorials":"","isPillboxUnlocked":false,"isSpyGirlUnlocked":false,"isSMGTrooperUnlocked":false,)"
    R"("isTrenchShotgunUnlocked":false,"isCommandoUnlocked":false,"isMortarInfantryUnlocked":false,)"
    R"("isBomberUnlocked":false,"isPreregisterDone":false,"isSandboxModeUnlocked":false,)"
    R"("boosterReinforcementCount":3,"boosterArtillerySupportCount":3,"boosterMedicKitCount":3,)"
    R"("boosterTimeFillerCount":3,"boosterLevels":"","instagramSubscribed":false,"youtubeSubscribed":false,)"
    R"("facebookSubscribed":false,"ratedApp":false,"boosterProduction2XCount":0,"boosterShieldCount":0,)"
    R"("boosterAttack2XCount":0})";

using LocalStore2Test = StoreTest;

TEST_F(LocalStore2Test, FirstStartWritesTheNewPlayerDocumentAndARestartReadsItBack) {
    engine::LogCapture log;
    bool called = false;
    {
        // The callback runs inside the constructor, before store is usable by name, so it goes
        // through the instance pointer. That pointer therefore has to be set before the callback
        // is called.
        LocalStore2 store([&] {
            called = true;
            // The callback runs after the first save and before the deck is filled.
            EXPECT_TRUE(LocalStore2::instance->storeData.deck.empty());
            EXPECT_TRUE(Prefs::HasKey(kKey));
        });
        EXPECT_TRUE(called);
        // The deck is already in this text, so a second save follows the callback.
        EXPECT_EQ(Prefs::GetString(kKey), kNewPlayerDocument);
    }
    EXPECT_TRUE(log.Contains("_InitStoreData"));
    EXPECT_TRUE(log.Contains("SaveStoreData"));
    EXPECT_EQ(LocalStore2::instance, nullptr);

    Reopen();
    // Drops the messages of the first start; otherwise its "_InitStoreData" would be found again
    // below.
    log.Clear();
    LocalStore2 again;
    EXPECT_FALSE(log.Contains("_InitStoreData"));
    EXPECT_EQ(engine::json::WriteRecord(again.storeData), kNewPlayerDocument);
    EXPECT_EQ(Prefs::GetString(kKey), kNewPlayerDocument);
}

TEST_F(LocalStore2Test, TableKeysMoveToTheEndAndFlagsNeedTheLiteralTrue) {
    LocalStore2 store;
    store.SetItemLevel(56, 1);
    store.SetItemLevel(58, 2);
    // Setting a level removes the old entry and appends a new one, so 56 moves behind 58.
    store.SetItemLevel(56, 3);
    EXPECT_EQ(store.storeData.itemLevels, R"({"58":2,"56":3})");
    EXPECT_NE(Prefs::GetString(kKey).find(R"("itemLevels":"{\"58\":2,\"56\":3}")"), std::string::npos);
    EXPECT_EQ(store.GetItemLevel(56), 3);

    // A unit never upgraded reads 0 and leaves an entry; -1 counts as none.
    EXPECT_EQ(store.GetItemLevel(57), 0);
    EXPECT_EQ(store.storeData.itemLevels, R"({"58":2,"56":3,"57":0})");
    store.storeData.itemLevels = R"({"59":-1,"60":2.9})";
    // Fractions are cut off, so 2.9 reads as 2, and a plain read leaves the text as it was.
    // Reading 59 replaces its -1 with 0 and moves the entry to the end.
    EXPECT_EQ(store.GetItemLevel(60), 2);
    EXPECT_EQ(store.GetItemLevel(59), 0);
    EXPECT_EQ(store.storeData.itemLevels, R"({"60":2.9,"59":0})");

    struct Case {
        const char* table;
        bool hired;
    };
    // Both tables get the same text because hired troops and played tutorials follow one rule: the
    // JSON literal true counts, while 1, the text "true" and a missing entry do not.
    for (const Case& c :
         {Case{R"({"411":true})", true}, Case{R"({"411":1})", false}, Case{R"({"411":"true"})", false},
          Case{R"({"411":false})", false}, Case{"", false}}) {
        store.storeData.hiredTroops = c.table;
        store.storeData.tutorials = c.table;
        EXPECT_EQ(store.IsTroopHired(411), c.hired) << c.table;
        EXPECT_EQ(store.IsTutorialPlayed(411), c.hired) << c.table;
    }
    // A unit without a hire cost is always hired.
    store.storeData.hiredTroops = "";
    EXPECT_TRUE(store.IsTroopHired(56));
}

TEST_F(LocalStore2Test, DeckRules) {
    LocalStore2 store;
    struct Case {
        const char* deck;
        int battle;  // -1 none, else bit 1 purchase slot, bit 2 ads slot
        const char* expected;
    };
    // With a battle manager the deck holds 7 units plus one for each open slot, and surplus ids
    // are dropped from the end, two at most: eleven ids with no slot leave nine. Ids are also put
    // in roster order, repeated ones are merged, and those without a record are left out.
    const Case cases[] = {
        {"56,58,57,59,60,68,74,75,90", -1, "56,58,57,59,60,68,74,75,90"},  // no manager: not trimmed
        {"56,58,57,59,60,68,74,75,90", 0, "56,58,57,59,60,68,74"},
        {"56,58,57,59,60,68,74,75,90", 1, "56,58,57,59,60,68,74,75"},
        {"56,58,57,59,60,68,74,75,90", 2, "56,58,57,59,60,68,74,75"},
        {"56,58,57,59,60,68,74,75,90", 3, "56,58,57,59,60,68,74,75,90"},
        {"56,58,57,59,60,68,74,75,90,141,647", 0, "56,58,57,59,60,68,74,75,90"},  // at most two dropped
        {"141,90,56,58", -1, "56,58,90,141"},                                     // roster order
        {"56,56,9999,58", -1, "56,58"},  // twice once, unknown dropped
        {"56,x,58", -1, "56,58"},        // bad piece reads 0
        {"", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.deck);
        // The two bits become the two slot arguments, so 3 opens both and 0 opens none while still
        // having a manager.
        SceneController* battle = c.battle >= 0 ? AddBattleManager(c.battle & 1, c.battle & 2) : nullptr;
        store.storeData.deck = c.deck;
        engine::LogCapture log;
        std::string got;
        for (int id : store.GetDeck())
            got += (got.empty() ? "" : ",") + std::to_string(id);
        EXPECT_EQ(got, c.expected);
        // Only the piece that is not a number logs an error; the unknown id 9999 is dropped
        // without one.
        EXPECT_EQ(log.Errors(), std::string(c.deck).find('x') != std::string::npos ? 1 : 0);
        // The manager is destroyed and a frame stepped before the next case, so that a case
        // without a manager, or with other slots, does not meet the old one.
        if (battle) engine::Destroy(battle->GetGameObject());
        Step();
    }

    // The capacity when adding: 7, 8 or 9 by the open slots.
    for (int slots : {0, 1, 3}) {
        SCOPED_TRACE(slots);
        SceneController* battle = AddBattleManager(slots & 1, slots & 2);
        store.storeData.deck = "";
        int added = 0;
        // Ten acceptable ids are offered, one more than the largest capacity, so the number
        // accepted is set by the capacity and not by the length of the list.
        for (int id : {56, 58, 57, 59, 60, 68, 74, 75, 90, 141})
            added += store.AddToDeck(id) ? 1 : 0;
        EXPECT_EQ(added, slots == 0 ? 7 : slots == 1 ? 8 : 9);
        engine::Destroy(battle->GetGameObject());
        Step();
    }
}

TEST_F(LocalStore2Test, AddToDeckRefusalsSaveNothing) {
    LocalStore2 store;  // deck 56,58,57,59,60,68,74 (full: no battle manager)
    // Frees one place, so that the refusals below come from the ids themselves and not from a full
    // deck.
    store.RemoveFromDeck(74);
    const std::string saved = Prefs::Serialise();
    // Capturing starts after the removal above, whose own save would otherwise be counted.
    engine::LogCapture log;
    for (int id : {297 /* locked */, 250 /* not hired */, 56 /* in the deck */, 9999 /* no record */}) {
        EXPECT_FALSE(store.AddToDeck(id)) << id;
    }
    EXPECT_TRUE(store.AddToDeck(75));
    // Without a battle manager the capacity is 7, and 75 has just taken the last place.
    EXPECT_FALSE(store.AddToDeck(90));  // full again
    // Removing a unit that is not in the deck returns false and, as the count below shows, saves
    // nothing.
    EXPECT_FALSE(store.RemoveFromDeck(297));
    EXPECT_EQ(store.storeData.deck, "56,58,57,59,60,68,75");
    int saves = 0;
    for (const auto& e : log.Entries())
        saves += e.text == "SaveStoreData" ? 1 : 0;
    EXPECT_EQ(saves, 1);  // only the accepted add
    EXPECT_NE(saved, Prefs::Serialise());

    // Hiring leaves the deck alone; the next start refills an emptied deck.
    store.HireTroop(250, true);
    EXPECT_EQ(store.storeData.deck, "56,58,57,59,60,68,75");
    for (int id : store.GetDeck())
        store.RemoveFromDeck(id);
    EXPECT_EQ(store.storeData.deck, "");
    Reopen();
    // The document exists by now, so this is an ordinary start, and the empty deck alone is the
    // reason for the refill.
    LocalStore2 next;
    EXPECT_EQ(next.storeData.deck, "56,58,57,59,60,68,74");
}

TEST_F(LocalStore2Test, HostileNicknameRoundTrips) {
    // Holds a quote, a backslash, control characters and UTF-8 characters of two, three and four
    // bytes. The end would close the nickname and add an xp field if the quotes were written
    // without escapes; xp staying 0 shows that it remains plain text.
    const std::string name = "a\"b\\c\n\t\x01 \xc3\xa9\xe2\x82\xac \xf0\x9f\x98\x80 }\",\"xp\":999";
    {
        LocalStore2 store;
        store.storeData.nickname = name;
        store.SaveStoreData();
    }
    Reopen();
    LocalStore2 again;
    EXPECT_EQ(again.storeData.nickname, name);
    EXPECT_EQ(again.storeData.xp, 0);
}

TEST_F(LocalStore2Test, AnUnreadableDocumentIsKeptAndANewPlayerStarts) {
    // The text stops after a colon, so it does not parse and none of its fields are taken over,
    // not even the complete nickname in front.
    const std::string broken = R"({"nickname":"Veteran","xp":12345,"cashCount":)";
    Prefs::SetString(kKey, broken);
    Prefs::Save();
    Reopen();
    // Created before the store, because the messages come from its constructor.
    engine::LogCapture log;
    {
        LocalStore2 store;
        EXPECT_EQ(store.storeData.nickname, "Player");
        EXPECT_TRUE(log.Contains(engine::LogType::Error, "BrastorKethaStoreKey.corrupt"));
        EXPECT_TRUE(log.Contains("_InitStoreData"));
    }
    Reopen();
    EXPECT_EQ(Prefs::GetString("BrastorKethaStoreKey.corrupt"), broken);
    // A second broken start keeps both copies.
    Prefs::SetString(kKey, "{oops");
    Prefs::Save();
    { LocalStore2 store; }
    Reopen();
    // The first copy must not be overwritten, so the second goes under the next free number.
    EXPECT_EQ(Prefs::GetString("BrastorKethaStoreKey.corrupt"), broken);
    EXPECT_EQ(Prefs::GetString("BrastorKethaStoreKey.corrupt.2"), "{oops");

    // A readable document with a field of the wrong kind keeps the rest and a copy of the text.
    const std::string odd = R"({"nickname":"Veteran","xp":"12345","coinCount":7})";
    Prefs::SetString(kKey, odd);
    LocalStore2 store;
    EXPECT_EQ(store.storeData.nickname, "Veteran");
    EXPECT_EQ(store.storeData.coinCount, 7);
    EXPECT_EQ(Prefs::GetString("BrastorKethaStoreKey.corrupt.3"), odd);
}

// Here the key in the Prefs file holds JSON that is not a string, which SetString cannot produce,
// so each case writes the file itself.
TEST_F(LocalStore2Test, AProgressValueThatIsNotTextIsKeptAsWrittenAndANewPlayerStarts) {
    struct Case {
        const char* why;
        const char* written;
    };
    const Case cases[] = {
        {"an object", R"({"nickname": "Veteran", "xp": 12345})"},
        {"a number", "12345.50"},
    };
    for (const Case& c : cases) {
        // Prefs is closed before the folder is cleared and opened again after the file is written,
        // so the values come from this file and not from memory. Clearing also removes the side
        // copies of the case before.
        engine::Prefs::Close();
        for (const auto& name : folder.Names())
            std::filesystem::remove_all(folder.Path() / name);
        folder.Write("prefs.json",
                     std::string("{\"retry_count\":2,\"BrastorKethaStoreKey\": ") + c.written + "}");
        engine::Prefs::Open(folder.Path());
        engine::LogCapture log;
        {
            LocalStore2 store;
            EXPECT_EQ(store.storeData.nickname, "Player") << c.why;
            EXPECT_TRUE(log.Contains(engine::LogType::Warning, "BrastorKethaStoreKey.corrupt")) << c.why;
        }
        Reopen();
        // The copy must match the source character for character: the 0 at the end of 12345.50 and
        // the spaces in the object would be lost if the value were parsed and written again.
        EXPECT_EQ(Prefs::GetString("BrastorKethaStoreKey.corrupt"), c.written) << c.why;
        // A neighbouring key in the same file is not affected by the bad one.
        EXPECT_EQ(Prefs::GetInt("retry_count"), 2) << c.why;
        // rfind with position 0 can match only at the start, which makes this a test of how the
        // text begins.
        EXPECT_EQ(Prefs::GetString(kKey).rfind(R"({"nickname":"Player")", 0), 0u) << c.why;
        // The next start reads the new player and keeps nothing more.
        { LocalStore2 store; }
        EXPECT_FALSE(Prefs::HasKey("BrastorKethaStoreKey.corrupt.2")) << c.why;
    }
}

// The 0 entries a list of new units leaves are kept at once and written in one save on the next
// frame; a real change in between saves them along with it, and closing saves what is pending.
TEST_F(LocalStore2Test, TheZeroLevelsOfNewUnitsAreSavedOnceOnTheNextFrame) {
    LocalStore2 store;
    // Writes out what the constructor left, so that unsaved changes seen later come from the reads
    // below.
    Prefs::Save();
    for (int id : {56, 57, 58})
        EXPECT_EQ(store.GetItemLevel(id), 0);
    EXPECT_EQ(store.storeData.itemLevels, R"({"56":0,"57":0,"58":0})");
    // The entries are already in the Prefs text in memory; only the write to disk waits for the
    // next frame.
    EXPECT_NE(Prefs::GetString(kKey).find(R"("itemLevels":"{\"56\":0,\"57\":0,\"58\":0}")"),
              std::string::npos);
    EXPECT_TRUE(Prefs::HasUnsavedChanges()) << "written to disk at once";
    Step();
    EXPECT_FALSE(Prefs::HasUnsavedChanges()) << "not written on the next frame";

    EXPECT_EQ(store.GetItemLevel(59), 0);
    store.SetItemLevel(60, 2);
    EXPECT_FALSE(Prefs::HasUnsavedChanges()) << "a change saves the pending entry with it";

    EXPECT_EQ(store.GetItemLevel(74), 0);
    EXPECT_TRUE(Prefs::HasUnsavedChanges());
    // The path is taken while Prefs is still open, so that the same folder can be opened again.
    const std::filesystem::path folder = Prefs::FilePath().parent_path();
    // No frame has passed since the read of 74, so the queued save has not run and closing has to
    // write the entry itself.
    Prefs::Close();
    Prefs::Open(folder);
    EXPECT_NE(Prefs::GetString(kKey).find(R"(\"74\":0)"), std::string::npos) << "lost at exit";
    Step();  // the queued save finds nothing left to write
    EXPECT_FALSE(Prefs::HasUnsavedChanges());
}

TEST_F(LocalStore2Test, AnUnreadableTableIsKeptAsideBeforeItsNextChange) {
    LocalStore2 store;
    store.storeData.itemLevels = R"({"56":4,"58":)";
    EXPECT_EQ(store.GetItemLevel(58), 0);  // read as empty, and the 0 entry is a change
    // The side key ends in the name of the field, which keeps copies of different tables apart. It
    // is written before the new entry replaces the damaged text, so level 4 of unit 56 can still
    // be found there.
    EXPECT_EQ(Prefs::GetString("BrastorKethaStoreKey.corrupt.itemLevels"), R"({"56":4,"58":)");
    EXPECT_EQ(store.storeData.itemLevels, R"({"58":0})");
    // This is valid JSON but a list, and a table has to be an object, so it is treated like
    // damaged text.
    store.storeData.hiredTroops = "[1,2]";
    engine::LogCapture log;
    store.HireTroop(411, true);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "hiredTroops"));
    EXPECT_EQ(Prefs::GetString("BrastorKethaStoreKey.corrupt.hiredTroops"), "[1,2]");
    EXPECT_TRUE(store.IsTroopHired(411));
}

TEST_F(LocalStore2Test, ResourcesSaveBeforeTheirEventAndBoostersStayInRange) {
    LocalStore2 store;
    auto* ui = engine::GameObject::Create("ui")->AddComponent<UIController>();
    auto* hud = engine::GameObject::Create("hud")->AddComponent<GameOverlayWindowCtrl>();
    // Each event sees the new value already saved.
    std::vector<std::string> seen;
    // Parses the text in Prefs instead of looking at storeData, so a handler that runs before the
    // save would report the old values.
    auto saved = [] {
        StoreData d;
        engine::json::ReadRecord(Prefs::GetString(kKey), d);
        return std::to_string(d.xp) + "/" + std::to_string(d.coinCount);
    };
    ui->OnChangeCoinCountEvent.Add([&] { seen.push_back("coin " + saved()); });
    ui->OnChangeXPCountEvent.Add([&] { seen.push_back("xp " + saved()); });
    store.SetCoinCount(-5);  // no clamp
    store.SetXPCount(250);
    store.SetCashCount(9);  // nobody listens
    // The first event already shows -5 coins with xp still 0; the second shows both changes. An
    // event sent ahead of its save would give "coin 0/50".
    EXPECT_EQ(seen, (std::vector<std::string>{"coin 0/-5", "xp 250/-5"}));
    EXPECT_NE(Prefs::GetString(kKey).find(R"("xp":250,"cashCount":9,"coinCount":-5)"), std::string::npos);
    EXPECT_EQ(store.GetCurrentRank(), 3);

    store.storeData.boosterMedicKitCount = 0;
    // Using a booster with none left keeps the count at 0 instead of going to -1.
    store.UseBooster(651);
    // A new player starts with 3 of booster 649 and none of 108, so adding 4 gives 7 and 4. The id
    // 155 matches no count: adding is ignored and reading gives 0.
    store.AddBoosterCount(649, 4);
    store.AddBoosterCount(108, 4);
    store.AddBoosterCount(155, 4);  // not a booster
    EXPECT_EQ(store.GetBoosterCount(651), 0);
    EXPECT_EQ(store.GetBoosterCount(649), 7);
    EXPECT_EQ(store.GetBoosterCount(108), 4);
    EXPECT_EQ(store.GetBoosterCount(155), 0);
    // The store passes the counts on to the overlay window, which has to exist before the boosters
    // change.
    EXPECT_EQ(hud->boosterCounts[649], 7);
    EXPECT_EQ(hud->boosterCounts[651], 0);
    EXPECT_EQ(hud->boosterCounts[108], 4);
}

// The timed boosters 106, 107 and 108 are counted in three fields after all the others: a document
// saved before they existed reads them as 0 and is written back unchanged but for them.
TEST_F(LocalStore2Test, TimedBoosterCountsLoadFromOldDocumentsAndSurviveARestart) {
    const std::string suffix =
        R"(,"boosterProduction2XCount":0,"boosterShieldCount":0,"boosterAttack2XCount":0})";
    // The cut below goes by length alone, so it is right only if the document really ends in this
    // text.
    ASSERT_TRUE(kNewPlayerDocument.ends_with(suffix));
    // The suffix includes the closing brace, which is why one is put back.
    const std::string old = kNewPlayerDocument.substr(0, kNewPlayerDocument.size() - suffix.size()) + "}";
    Prefs::SetString(kKey, old);
    {
        engine::LogCapture log;
        LocalStore2 store;
        EXPECT_FALSE(log.Contains("_InitStoreData"));
        EXPECT_FALSE(Prefs::HasKey(std::string(kKey) + ".corrupt"));
        // Loading writes the document again at once, now with the three counts at the end.
        EXPECT_EQ(Prefs::GetString(kKey), kNewPlayerDocument);
        struct Case {
            int id;
            // A pointer to the member lets each case name the field its id must reach.
            int StoreData::*field;
        };
        const Case cases[] = {{106, &StoreData::boosterProduction2XCount},
                              {107, &StoreData::boosterShieldCount},
                              {108, &StoreData::boosterAttack2XCount}};
        for (const Case& c : cases) {
            EXPECT_EQ(store.GetBoosterCount(c.id), 0) << c.id;
            // Adds 6, 7 and 8, a different number for each id, so a count landing in the wrong
            // field would show.
            store.AddBoosterCount(c.id, c.id - 100);
            EXPECT_EQ(store.storeData.*c.field, c.id - 100) << c.id;
        }
        store.UseBooster(107);
        EXPECT_EQ(store.GetBoosterCount(107), 6);
        EXPECT_EQ(store.GetBoosterCount(649), 3) << "the packs keep their own counts";
    }
    Reopen();
    LocalStore2 again;
    // 107 had 7 and one was used, so it reads 6 like 106.
    EXPECT_EQ(again.GetBoosterCount(106), 6);
    EXPECT_EQ(again.GetBoosterCount(107), 6);
    EXPECT_EQ(again.GetBoosterCount(108), 8);
}

TEST_F(LocalStore2Test, AchievementsAndUnlocks) {
    // A hiredUnit of 0 or a null flag means the achievement has no such effect. 311 only hires,
    // 709 only sets a flag, and 12345 is unknown and must leave the record equal to its copy.
    struct Case {
        int id;
        int hiredUnit;
        bool StoreData::*flag;
    };
    const Case cases[] = {
        {311, 295, nullptr},
        {347, 348, &StoreData::isSpyGirlUnlocked},
        {406, 408, &StoreData::isCommandoUnlocked},
        {407, 410, &StoreData::isMortarInfantryUnlocked},
        {716, 697, &StoreData::isTrenchShotgunUnlocked},
        {718, 696, &StoreData::isSMGTrooperUnlocked},
        {709, 0, &StoreData::isSandboxModeUnlocked},
        {12345, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // Each case starts from a new player; otherwise units and flags of earlier cases would
        // still be set.
        Prefs::DeleteAll();
        LocalStore2 store;
        const StoreData before = store.storeData;
        store.FinishAchievement(c.id);
        if (c.hiredUnit) {
            // Reads the table itself and not IsTroopHired, which also answers true for units
            // without a hire cost.
            EXPECT_TRUE(TextTable::GetFlag(store.storeData.hiredTroops, c.hiredUnit));
        }
        if (c.flag) {
            EXPECT_TRUE(store.storeData.*c.flag);
        }
        if (!c.hiredUnit && !c.flag) {
            EXPECT_EQ(store.storeData, before);
        }
        // Holds for the unknown id too: what is saved always matches the record in memory.
        EXPECT_EQ(Prefs::GetString(kKey), engine::json::WriteRecord(store.storeData));
    }
    // The pre-registration, map pages and bomber.
    LocalStore2 store;
    // Sets the flag and also hires unit 411, as the table shows.
    store.UnlockBomber();
    store.DonePreregister();
    store.SetMapUnlocked(2, true);
    EXPECT_TRUE(store.storeData.isBomberUnlocked);
    EXPECT_TRUE(TextTable::GetFlag(store.storeData.hiredTroops, 411));
    EXPECT_TRUE(store.storeData.isPreregisterDone);
    EXPECT_EQ(store.storeData.mapUnlocks, R"({"2":true})");
}

TEST_F(LocalStore2Test, PlainKeys) {
    LocalStore2 store;
    // The second argument is the answer while the key is missing. Once false is stored, the
    // default of true no longer counts.
    EXPECT_TRUE(store.GetDataBool("shared_app", true));
    store.SetData("shared_app", false);
    EXPECT_FALSE(store.GetDataBool("shared_app", true));
    // A stored number 2 reads as false, not as true and not as the default.
    store.SetData("shared_app", 2);
    EXPECT_FALSE(store.GetDataBool("shared_app", true));
    store.SetCurrentCampaignDefeatCount(3);
    store.SetTutorialTooltipPlayed("deck");
    Reopen();  // written through at once
    EXPECT_EQ(store.GetCurrentCampaignDefeatCount(), 3);
    EXPECT_EQ(Prefs::GetInt("retry_count"), 3);
    EXPECT_TRUE(store.IsTutorialTooltipPlayed("deck"));
    EXPECT_FALSE(store.IsTutorialTooltipPlayed("shop"));
}

TEST_F(LocalStore2Test, FuelClock) {
    LocalStore2 store;
    // The results below fit a test clock standing at this time. Storing 11:30 for a missing start
    // makes 1800 s appear to have passed at noon.
    const StoreClock::LocalSeconds noon = StoreClock::FromCivil(2024, 6, 1, 12, 0, 0);

    // No start yet: a full tank's time is counted as already gone.
    EXPECT_EQ(store.GetFuelProductionTime(), 1800);
    EXPECT_EQ(Prefs::GetString("fuel_production_start_time"), "2024-06-01T11:30:00");
    StoreClock::SetNowForTests(noon + 61);
    EXPECT_EQ(store.GetFuelProductionTime(), 1861);

    // The argument is time already gone: the clock stands at 12:01:01, so 15 s earlier is stored
    // as the start and reads back as 15.
    store.StartFuelProduction(15);
    EXPECT_EQ(Prefs::GetString("fuel_production_start_time"), "2024-06-01T12:00:46");
    EXPECT_EQ(store.GetFuelProductionTime(), 15);

    // Texts saved in the older general form still read.
    struct Case {
        const char* text;
        int elapsed;
    };
    // All are measured against 12:01:01. 12:00:01 PM is just after noon and gives 60, a time
    // without AM or PM is read on the 24-hour clock, and 11:59:01 PM the day before gives 59 s to
    // midnight plus 43261 s, which is 43320.
    for (const Case& c : {Case{"6/1/2024 11:59:01 AM", 120}, Case{"6/1/2024 12:00:01 PM", 60},
                          Case{"06/01/2024 11:00:01", 3660}, Case{"5/31/2024 11:59:01 PM", 43320}}) {
        Prefs::SetString("fuel_production_start_time", c.text);
        EXPECT_EQ(store.GetFuelProductionTime(), c.elapsed) << c.text;
    }

    // An unreadable start restarts production instead of stopping refills for good.
    Prefs::SetString("fuel_production_start_time", "01.06.2024 12:00");
    engine::LogCapture log;
    EXPECT_EQ(store.GetFuelProductionTime(), 0);
    EXPECT_EQ(log.Errors(), 1);
    StoreClock::SetNowForTests(noon + 100);
    EXPECT_EQ(store.GetFuelProductionTime(), 39);
}

}  // namespace
