/*
 * Exercises the legacy store on preferences kept in a temporary folder: first-load defaults,
 * clamping setters, hiring, the cloud document and a reset. Results are read through the store,
 * the Utils front end and the raw preference keys, so a value that a getter adjusts can be told
 * from the one stored. The cloud tests move the player off the defaults with Advance, then print,
 * edit, parse and write back what GetUserData returns. Starting values can be expected only after
 * Load.
 */
#include "progress/LocalStore.h"

#include <gtest/gtest.h>

#include "StoreFixture.h"
#include "engine/json/JsonValue.h"
#include "engine/log/Log.h"
#include "progress/UtilsStore.h"

namespace {

using engine::Prefs;
using storetest::StoreTest;

// The legacy store behind the front end, loaded on the fixture's preferences.
class LocalStoreTest : public StoreTest {
protected:
    // The base must run first: it opens the preferences and selects the live store, a choice the
    // next call then overrides.
    void SetUp() override {
        StoreTest::SetUp();
        Utils::_SelectStoreForTests(false);
    }
    // The fixture owns the store and a second call destroys the earlier one, so a reference from
    // the first call must not be used after it.
    LocalStore& Load() {
        store = std::make_unique<LocalStore>();
        store->LoadUserData("", {});
        return *store;
    }
    std::unique_ptr<LocalStore> store;
};

// Eight ground units open at rank 1 without a hire cost, 68 aside, plus 141 from the air roster
// make exactly nine. 250 is open too but has a hire cost, so it stays out of the deck.
TEST_F(LocalStoreTest, FirstLoadDefaults) {
    Prefs::SetInt("campaign_wins", 12);
    LocalStore& s = Load();
    EXPECT_EQ(s.GetNickname(), "Player");
    EXPECT_EQ(s.GetXP(), 0);
    EXPECT_EQ(s.GetCashCount(), 500);
    EXPECT_EQ(s.GetCoinCount(), 50);
    EXPECT_EQ(s.GetFuelCount(), 20);
    for (int booster : {649, 650, 651, 711})
        EXPECT_EQ(s.GetBoosterCount(booster), 3);
    EXPECT_EQ(Utils::GetWins(Data::LocationType::LOCATION_1), 12);  // kept
    EXPECT_EQ(Utils::GetWins(Data::LocationType::GALLIPOLI), 100);  // startMisison - 1
    EXPECT_EQ(Prefs::GetInt("somme_wins", -7), 200);
    EXPECT_EQ(s.GetSelectedLocation(), 445);
    EXPECT_TRUE(s.GetIsSoundEffectsOn());
    EXPECT_TRUE(s.GetIsMusicOn());
    // Every unlocked, hired unit but the gas mask, up to nine.
    EXPECT_EQ(Utils::GetDeck(), (std::vector<int>{56, 58, 57, 59, 60, 74, 75, 90, 141}));
    EXPECT_EQ(Prefs::GetInt("checked_and_updated_for_old_users"), 1);

    // Booster levels are stored from 0 and read from 1, so the stored 0 comes back as 1.
    EXPECT_EQ(s.GetBoosterLevel(650), 1);
    EXPECT_EQ(Prefs::GetInt("booster_level_650", -1), 0);
    EXPECT_EQ(s.GetItemLevel(56), 0);
    EXPECT_TRUE(Prefs::HasKey("item_level_56"));
}

TEST_F(LocalStoreTest, CountClampsAndHiring) {
    // stored says whether the key exists before the call: -5 becomes 0 over an existing 100, but
    // stays -5 when the key is new.
    struct Case {
        bool stored;
        int set;
        int expected;
    };
    for (const Case& c : {Case{true, -5, 0}, Case{false, -5, -5}, Case{true, 7, 7}}) {
        Prefs::DeleteAll();
        LocalStore s;
        if (c.stored) Prefs::SetInt("cash_count", 100);
        s.SetCashCount(c.set);
        EXPECT_EQ(Prefs::GetInt("cash_count"), c.expected) << c.stored << " " << c.set;
    }
    LocalStore& s = Load();
    s.SetXP(-40);
    EXPECT_EQ(s.GetXP(), 0);
    s.SetXP(450);
    EXPECT_EQ(s.GetCurrentRank(), 5);

    // Hiring puts a hired, unlocked unit into the deck when there is room.
    s.RemoveFromDeck(90);
    // Removing 90 left eight units, so the hire finds one free place; 250 lands where 90 stood,
    // before 141.
    EXPECT_FALSE(s.IsTroopHired(250));
    s.HireTroop(250, true);
    EXPECT_TRUE(s.IsTroopHired(250));
    EXPECT_EQ(s.GetDeck(), (std::vector<int>{56, 58, 57, 59, 60, 74, 75, 250, 141}));
    EXPECT_FALSE(s.AddToDeck(90));  // nine already
    s.UseBooster(649);
    s.SetBoosterCount(650, 0);
    s.UseBooster(650);
    EXPECT_EQ(s.GetBoosterCount(649), 2);
    EXPECT_EQ(s.GetBoosterCount(650), 0);
}

// Every stored value a cloud document carries, set to something other than a default.
void Advance(LocalStore& s) {
    s.SetNickname("Sergeant \"Q\"");
    s.SetXP(420);
    s.SetCashCount(1234);
    s.SetCoinCount(77);
    s.SetFuelCount(9);
    s.StartFuelProduction(30);
    s.SetWins(Data::LocationType::LOCATION_1, 40);
    s.SetWins(Data::LocationType::SOMME, 205);
    s.HireTroop(411, true);
    s.SetItemLevel(56, 3);
    s.SetItemLevel(411, 1);
    s.SetBoosterCount(711, 11);
    s.SetBoosterLevel(649, 2);
    s.SetMapUnlocked(2, true);
    s.DonePreregister();
    s.SetData("youtube_subscribed", 1);
}

TEST_F(LocalStoreTest, CloudDocumentRoundTrips) {
    LocalStore& s = Load();
    Advance(s);
    const engine::json::Value doc = s.GetUserData();
    const std::string text = doc.Print();
    EXPECT_EQ(text.rfind(
                  R"({"nickname":"Sergeant \"Q\"","xp":420,"fuel_count":9,"fuel_production_start_time":)", 0),
              0u)
        << text;
    EXPECT_NE(
        text.find(
            R"("cash_count":1234,"coin_count":77,"campaign_wins":40,"gallipoli_wins":100,"somme_wins":205,)"),
        std::string::npos);
    // The opening quote matters: without it, a key such as item_level_411 with the value 1 would
    // match as well.
    EXPECT_NE(text.find(R"("411":1)"), std::string::npos);
    EXPECT_NE(text.find(R"("item_level_56":3)"), std::string::npos);
    EXPECT_NE(text.find(R"("booster_711":11,"booster_level_711":0)"), std::string::npos);
    EXPECT_NE(text.find(R"("map_unlocks":{"map_unlocked_1":0,"map_unlocked_2":1})"), std::string::npos);
    EXPECT_NE(text.find(R"("preregister_done":1,"facebook_subscribed":0,"youtube_subscribed":1)"),
              std::string::npos);

    // Written back to the same store, nothing changes; and on a fresh player it restores all.
    EXPECT_TRUE(s.SetUserData(doc));
    const std::string prefs = Prefs::Serialise();
    EXPECT_TRUE(s.SetUserData(s.GetUserData()));
    EXPECT_EQ(Prefs::Serialise(), prefs);
    EXPECT_EQ(s.GetUserData().Print(), text);

    Prefs::DeleteAll();
    // The store behind s is gone after this call, and the preferences were emptied, so what
    // matches below came from the document.
    LocalStore& fresh = Load();
    int notifications = 0;
    fresh.OnUserDataChanged.Add([&] { ++notifications; });
    EXPECT_TRUE(fresh.SetUserData(engine::json::Parse(text).value));
    EXPECT_EQ(fresh.GetUserData().Print(), text);
    EXPECT_EQ(fresh.GetNickname(), "Sergeant \"Q\"");
    EXPECT_GT(notifications, 0);
}

TEST_F(LocalStoreTest, CloudReaderAppliesOnlyAWhollyValidDocument) {
    LocalStore& s = Load();
    Advance(s);
    const std::string good = s.GetUserData().Print();
    // Replaces the first match in a fresh copy of the valid text. A pattern that is not found
    // fails the test, so an edit cannot silently do nothing.
    auto with = [&](const std::string& from, const std::string& to) {
        std::string t = good;
        const auto at = t.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) t.replace(at, from.size(), to);
        return t;
    };
    // Each entry but the last spoils one field: a negative number, a wrong type, 1e12 beyond a
    // 32-bit int, a flag other than 0 or 1, or a missing troops_data. A negative xp is refused
    // here, whereas SetXP turns it into 0. The last entry is valid JSON but not an object.
    const std::string bad[] = {
        with(R"("xp":420)", R"("xp":-3)"),
        with(R"("xp":420)", R"("xp":"420")"),
        with(R"("coin_count":77)", R"("coin_count":1e12)"),
        with(R"("411":1)", R"("411":2)"),
        with(R"("item_level_56":3)", R"("item_level_56":-1)"),
        with(R"("troops_data":)", R"("troops":)"),
        with(R"("map_unlocked_2":1)", R"("map_unlocked_2":5)"),
        with(R"("booster_711":11)", R"("booster_711":true)"),
        with(R"("nickname":"Sergeant \"Q\"")", R"("nickname":7)"),
        with(R"("somme_wins":205)", R"("somme_wins":-9)"),
        "[1,2]",
    };
    const std::string before = Prefs::Serialise();
    for (const std::string& text : bad) {
        engine::LogCapture log;
        EXPECT_FALSE(s.SetUserData(engine::json::Parse(text).value)) << text;
        EXPECT_TRUE(log.Contains(engine::LogType::Error, "not applied"));
        EXPECT_EQ(Prefs::Serialise(), before) << text;
    }

    // Keys naming nothing configured are skipped; the rest applies.
    std::string odd = with(R"("booster_711":11)", R"("booster_711":12,"booster_999":5)");
    // Inserting at size - 1 puts the new member just inside the closing brace. The nickname entry
    // shows that a key under boss_wins cannot overwrite another preference of that name.
    odd.insert(odd.size() - 1, R"(,"boss_wins":{"boss_226":3,"nickname":4,"boss_77":1})");
    EXPECT_TRUE(s.SetUserData(engine::json::Parse(odd).value));
    EXPECT_EQ(s.GetBoosterCount(711), 12);
    EXPECT_FALSE(Prefs::HasKey("booster_999"));
    EXPECT_EQ(Prefs::GetInt("boss_226"), 3);
    EXPECT_EQ(s.GetNickname(), "Sergeant \"Q\"");
    EXPECT_FALSE(Prefs::HasKey("boss_77"));

    // Without "boosters" the counted boosters and their levels go to 0.
    std::string noBoosters = good;
    // The cut runs up to the next key and so takes the comma with it, which leaves the text
    // well-formed JSON.
    const auto from = noBoosters.find(R"("boosters":)");
    const auto to = noBoosters.find(R"("map_unlocks":)");
    noBoosters.erase(from, to - from);
    EXPECT_TRUE(s.SetUserData(engine::json::Parse(noBoosters).value));
    for (int booster : {649, 650, 651, 711}) {
        EXPECT_EQ(s.GetBoosterCount(booster), 0);
        EXPECT_EQ(Prefs::GetInt("booster_level_" + std::to_string(booster), -1), 0);
    }
}

// A reset is not the same as a first load: cash and fuel return to 500 and 20, but the Somme wins
// become 0 instead of 200 and booster 711 goes to 0 instead of 3.
TEST_F(LocalStoreTest, ResetGivesANewPlayer) {
    LocalStore& s = Load();
    Advance(s);
    s.ResetLocalStore();
    EXPECT_EQ(s.GetNickname(), "Player");
    EXPECT_EQ(s.GetXP(), 0);
    EXPECT_EQ(s.GetFuelCount(), 20);
    EXPECT_EQ(s.GetCashCount(), 500);
    EXPECT_EQ(Utils::GetWins(Data::LocationType::SOMME), 0);
    EXPECT_FALSE(s.IsTroopHired(411));
    EXPECT_EQ(s.GetItemLevel(56), 0);
    EXPECT_FALSE(s.IsMapUnlocked(2));
    EXPECT_EQ(s.GetBoosterCount(711), 0);
    EXPECT_EQ(Prefs::GetInt("youtube_subscribed", -1), 0);
    EXPECT_EQ(Utils::GetDeck(), (std::vector<int>{56, 58, 57, 59, 60, 74, 75, 90, 141}));
}

}  // namespace
