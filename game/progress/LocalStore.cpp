/*
 * Keeps the player's progress as preference keys, mirrors part of it in fields, and converts it to
 * and from a cloud document. LoadUserData fills the fields and has to run before GetUserData,
 * which takes the nickname, xp and counts from them and the rest from Prefs. Setters write through
 * SetData, which saves at once unless isLoadingUser is set; many then call _Changed, which raises
 * OnUserDataChanged under the same condition. Unit, booster and map lists and start values come
 * from Items::instance, which may be null. SetUserData checks a document and then applies it
 * through these same setters.
 */
#include "progress/LocalStore.h"

#include <algorithm>

#include "data/ItemIds.h"
#include "data/Items.h"
#include "data/UtilsParse.h"
#include "engine/json/JsonText.h"
#include "engine/log/Log.h"
#include "engine/storage/Prefs.h"
#include "progress/DeckList.h"
#include "progress/ProgressEvents.h"
#include "progress/StoreClock.h"

namespace {

using Data::SceneItemIDs;
using engine::Prefs;
using engine::json::Value;

constexpr const char* kFuelStartKey = "fuel_production_start_time";
constexpr int kMaskId = static_cast<int>(SceneItemIDs::MASK);
// Loading, resetting and both cloud directions loop over this table, so a location missing here
// has its wins left out of all four.
constexpr Data::LocationIDs kLocationIds[] = {Data::LocationIDs::LOCATION_1, Data::LocationIDs::GALLIPOLI,
                                              Data::LocationIDs::SOMME};
// Ranges a cloud document must keep to.
constexpr long long kMaxCount = 100'000'000;
constexpr long long kMaxWins = 100'000;
constexpr long long kMaxLevel = 10'000;
// Compared with the size of the decoded nickname, so escape sequences do not count at their
// written length.
constexpr std::size_t kMaxNickname = 256;

// Key("booster_", 649) gives "booster_649". The cloud document uses the same names inside its
// sections, except for the hire flags, which are keyed by the bare id.
std::string Key(const char* prefix, int id) {
    return prefix + std::to_string(id);
}

int InitialCount(int resourceId) {
    const Data::ResourceItemData* r =
        Items::instance ? Items::instance->GetResourceItem(resourceId) : nullptr;
    return r != nullptr ? r->initialCount : 0;
}

using DeckList::ListItems;

// The ids of a list in its map order (the order its entries were read).
std::vector<int> ListItemsInMapOrder(int listId) {
    std::vector<int> ids;
    const Data::MarketItemData* list = Items::instance ? Items::instance->GetMarketItem(listId) : nullptr;
    if (list == nullptr) return ids;
    for (const auto& [id, slot] : list->items)
        ids.push_back(id);
    return ids;
}

// Roster 159 without the gas mask.
std::vector<int> TroopUnits() {
    std::vector<int> ids = ListItems(Data::Ids::GROUND_ROSTER);
    // The mask is in the roster but is not treated as a troop: it gets no hire flag or level in a
    // reset or cloud document, and InitDeck skips it too.
    ids.erase(std::remove(ids.begin(), ids.end(), kMaskId), ids.end());
    return ids;
}

// The map numbers of the map-unlock offers of list 308.
std::vector<int> MapNumbers() {
    std::vector<int> numbers;
    for (int shopId : ListItems(Data::Ids::MAP_UNLOCK_OFFERS)) {
        const Data::ShopItemData* shop = Items::instance->GetShopItem(shopId);
        // An offer without a record is logged and left out, so the other maps can still be reset
        // and exchanged.
        if (shop == nullptr) {
            engine::Log::Error("No shop record " + std::to_string(shopId) + " for a map offer");
            continue;
        }
        // The shop record's id is text holding the map number, the one that ends a "map_unlocked_"
        // key.
        numbers.push_back(Utils::ParseStringToInt(shop->id));
    }
    return numbers;
}

const Data::LocationItemData* LocationById(Data::LocationIDs id) {
    return Items::instance ? Items::instance->GetLocationItem(static_cast<int>(id)) : nullptr;
}

// A null node counts as out of range, so callers with an optional member test for null first.
// IsInteger is tested before AsInteger is read.
bool InRange(const Value* node, long long low, long long high) {
    return node != nullptr && node->IsInteger() && node->AsInteger() >= low && node->AsInteger() <= high;
}

}  // namespace

// The newest store becomes the shared instance, replacing any earlier one.
LocalStore::LocalStore() {
    instance = this;
    defaultName = "Player";
}

LocalStore::~LocalStore() {
    // If a later store has taken over the pointer, destroying this one must not clear it.
    if (instance == this) instance = nullptr;
}

// Raises nothing during a load or reset, where many setters run in a row and listeners would hear
// of half-finished states.
void LocalStore::_Changed() {
    if (!isLoadingUser) OnChangedUserData();
}

void LocalStore::LinkWithGooglePlayGames(const std::string& gpgUserId) {
    engine::json::Value body = engine::json::Value::Object();
    body.Set("gpg_uid", engine::json::Value::String(gpgUserId));
    OnApiPost.Raise("/user/link_gpg", body);
}

void LocalStore::OnChangedUserData() {
    if (OnUserDataChanged.HasListeners()) OnUserDataChanged.Raise();
}

// ---- load and reset -----------------------------------------------------------------------

void LocalStore::LoadUserData(const std::string& /*data*/, std::function<void()> callback) {
    // While this is set, SetData skips Prefs::Save and _Changed stays silent; the single Save near
    // the end covers all the defaults written here. The flag is still set when the callback runs.
    isLoadingUser = true;
    nickname = Prefs::GetString("nickname");
    xp = Prefs::GetInt("xp", 0);
    // The rank has no key of its own. It is worked out from xp, with 1 as the fallback when there
    // is no configuration.
    currentRank = Items::instance ? Items::instance->GetPlayerRankFromXP(xp) : 1;
    // -1 marks a count that was never stored. It is replaced by the configured initial count
    // further down, while a stored 0 stays 0.
    cashCount = Prefs::GetInt("cash_count", -1);
    coinCount = Prefs::GetInt("coin_count", -1);
    fuelCount = Prefs::GetInt("fuel_count", -1);
    // HasKey separates a booster never stored, which starts at 3, from one used up, whose stored 0
    // must not be refilled.
    for (int booster : {649, 651, 650, 711})
        if (!Prefs::HasKey(Key("booster_", booster))) Prefs::SetInt(Key("booster_", booster), 3);
    for (Data::LocationIDs id : kLocationIds) {
        const Data::LocationItemData* location = LocationById(id);
        if (location == nullptr) continue;
        // Writes back the stored wins or, for a missing key, one less than the first mission: a
        // startMisison of 1 stores 0 wins.
        Prefs::SetInt(location->storeField, Prefs::GetInt(location->storeField, location->startMisison - 1));
    }
    selectedLocation = Prefs::GetInt("selected_location", static_cast<int>(Data::LocationIDs::LOCATION_1));
    isSoundEffectsOn = Prefs::GetInt("is_sound_effects_on", 1) == 1;
    isMusicOn = Prefs::GetInt("is_music_on", 1) == 1;
    isPillboxUnlocked = Prefs::GetInt("pillbox_unlocked", 0) == 1;
    isSpyGirlUnlocked = Prefs::GetInt("spygirl_unlocked", 0) == 1;
    isCommandoUnlocked = Prefs::GetInt("commando_unlocked", 0) == 1;
    isMortarInfantryUnlocked = Prefs::GetInt("mortar_infantry_unlocked", 0) == 1;
    isBomberUnlocked = Prefs::GetInt("bomber_unlocked", 0) == 1;
    isPreregisterDone = Prefs::GetInt("preregister_done", 0) == 1;
    if (nickname.empty()) SetNickname(defaultName);
    if (cashCount == -1) SetCashCount(InitialCount(Data::Ids::CASH));
    if (coinCount == -1) SetCoinCount(InitialCount(Data::Ids::COINS));
    if (fuelCount == -1) SetFuelCount(InitialCount(Data::Ids::FUEL));
    InitDeck();
    Prefs::Save();
    if (callback) callback();
    isLoadingUser = false;
}

void LocalStore::ResetLocalStore() {
    // Silences saves and change events for the many writes below.
    isLoadingUser = true;
    SetNickname("Player");
    SetXP(0);
    SetFuelCount(20);
    SetCashCount(InitialCount(Data::Ids::CASH));
    SetCoinCount(InitialCount(Data::Ids::COINS));
    for (Data::LocationIDs id : kLocationIds)
        if (const Data::LocationItemData* location = LocationById(id)) SetWins(location->locationType, 0);
    SetSelectedLocation(static_cast<int>(Data::LocationIDs::LOCATION_1));
    isPreregisterDone = false;
    SetData("preregister_done", 0);
    // Has to come before InitDeck, which returns at once while "troops" still holds a deck.
    ResetAllTroopsData();
    ResetAllBoosters();
    ResetAllMapUnlocks();
    InitDeck();
    for (const char* key : {"facebook_subscribed", "youtube_subscribed", "instagram_subscribed", "rated_app",
                            "shared_app", "pvp_button_clicked"})
        SetData(key, 0);
    isLoadingUser = false;
    // Written after the flag is cleared, so the Save inside SetData also flushes everything the
    // reset wrote before it.
    SetData("yoyo", 0);
}

// ---- properties ---------------------------------------------------------------------------

void LocalStore::SetNickname(const std::string& value) {
    nickname = value;
    SetData("nickname", value);
    _Changed();
}

void LocalStore::SetSelectedLocation(int value) {
    selectedLocation = value;
    SetData("selected_location", value);
    _Changed();
}

// The sound and music switches do not call _Changed; neither is part of the cloud document.
void LocalStore::SetIsSoundEffectsOn(bool value) {
    isSoundEffectsOn = value;
    SetData("is_sound_effects_on", value);
}

void LocalStore::SetIsMusicOn(bool value) {
    isMusicOn = value;
    SetData("is_music_on", value);
}

void LocalStore::SetCurrentRank(int value) {
    currentRank = value;
    ProgressEvents::OnChangePlayerProfile.Raise();
}

void LocalStore::SetXP(int value) {
    xp = std::max(0, value);
    SetData("xp", xp);
    // The rank is updated before the XP event is raised, so its listeners already read the new
    // rank.
    SetCurrentRank(Items::instance ? Items::instance->GetPlayerRankFromXP(xp) : 1);
    ProgressEvents::OnChangeXPCount.Raise();
    _Changed();
}

// Shared by the three counts. Field and key are both updated before the event, so a listener sees
// the new value from either.
void LocalStore::_SetCount(const char* key, int& field, int value, engine::Event<>& changed) {
    // With 50 stored, setting -10 stores 0. With no key yet, or -1 stored, a negative passes
    // through unchanged and so keeps the marker.
    if (value < 0 && Prefs::GetInt(key, -1) != -1) value = 0;
    field = value;
    SetData(key, value);
    changed.Raise();
    _Changed();
}

void LocalStore::SetCashCount(int value) {
    _SetCount("cash_count", cashCount, value, ProgressEvents::OnChangeCashCount);
}
void LocalStore::SetCoinCount(int value) {
    _SetCount("coin_count", coinCount, value, ProgressEvents::OnChangeCoinCount);
}
void LocalStore::SetFuelCount(int value) {
    _SetCount("fuel_count", fuelCount, value, ProgressEvents::OnChangeFuelCount);
}

// ---- plain keys ---------------------------------------------------------------------------

std::string LocalStore::GetDataString(const std::string& key, const std::string& def) const {
    return Prefs::GetString(key, def);
}
int LocalStore::GetDataInt(const std::string& key, int def) const {
    return Prefs::GetInt(key, def);
}
bool LocalStore::GetDataBool(const std::string& key, bool def) const {
    const int value = Prefs::GetInt(key, -1);
    // -1 stands for a missing key, so a stored -1 also gives `def`. Of the other values, 1 alone
    // is true.
    return value == -1 ? def : value == 1;
}
void LocalStore::SetData(const std::string& key, const std::string& value) {
    Prefs::SetString(key, value);
    // Outside a load each write is saved at once. During one, the caller has to make sure a Save
    // follows.
    if (!isLoadingUser) Prefs::Save();
}
void LocalStore::SetData(const std::string& key, int value) {
    Prefs::SetInt(key, value);
    if (!isLoadingUser) Prefs::Save();
}
void LocalStore::SetData(const std::string& key, bool value) {
    // Flags are stored as the integers 1 and 0, which is what the readers comparing with 1 expect.
    SetData(key, value ? 1 : 0);
}

// ---- boosters and levels ------------------------------------------------------------------

void LocalStore::SetBoosterCount(int itemId, int count) {
    SetData(Key("booster_", itemId), count);
    ProgressEvents::OnChangeBoosterCounts.Raise();
    _Changed();
}

void LocalStore::AddBoosterCount(int itemId, int count) {
    // Adds to the stored count, where a missing key counts as 0, and leaves storing and events to
    // SetBoosterCount.
    SetBoosterCount(itemId, GetBoosterCount(itemId) + count);
}

int LocalStore::GetBoosterCount(int itemId) const {
    return Prefs::GetInt(Key("booster_", itemId), 0);
}

void LocalStore::UseBooster(int itemId) {
    // Stops at 0: using a booster with none left stores 0 again and still raises the events.
    SetBoosterCount(itemId, std::max(0, GetBoosterCount(itemId) - 1));
}

int LocalStore::GetBoosterLevel(int itemId) {
    const std::string key = Key("booster_level_", itemId);
    if (Prefs::HasKey(key)) return Prefs::GetInt(key, 0);
    SetData(key, 0);
    return 1;
}

void LocalStore::SetBoosterLevel(int itemId, int level) {
    SetData(Key("booster_level_", itemId), level);
    _Changed();
}

// Not const, because the first read of an unknown item stores level 0 and so can raise
// OnUserDataChanged.
int LocalStore::GetItemLevel(int itemId) {
    const std::string key = Key("item_level_", itemId);
    if (Prefs::HasKey(key)) return Prefs::GetInt(key, 0);
    SetItemLevel(itemId, 0);
    return 0;
}

void LocalStore::SetItemLevel(int itemId, int level) {
    SetData(Key("item_level_", itemId), level);
    _Changed();
}

// ---- wins ---------------------------------------------------------------------------------

int LocalStore::GetWins(Data::LocationType locationType) const {
    const Data::LocationItemData* location =
        Items::instance ? Items::instance->GetLocationItemFromLocationType(locationType) : nullptr;
    if (location == nullptr) return 0;
    // Falls back to the same value that LoadUserData writes for a missing key, so the answer is
    // the same before and after loading.
    return Prefs::GetInt(location->storeField, location->startMisison - 1);
}

void LocalStore::SetWins(Data::LocationType locationType, int campaign) {
    const Data::LocationItemData* location =
        Items::instance ? Items::instance->GetLocationItemFromLocationType(locationType) : nullptr;
    if (location == nullptr) {
        engine::Log::Error("SetWins: no location record of type " +
                           std::to_string(static_cast<int>(locationType)));
        return;
    }
    SetData(location->storeField, campaign);
}

// ---- units and deck -----------------------------------------------------------------------

void LocalStore::HireTroop(int itemId, bool isTrue) {
    // The flag has to be stored before AddToDeck, which refuses a unit that IsTroopHired does not
    // report as hired.
    SetData(Key("troop_hired_", itemId), isTrue);
    _Changed();
    if (isTrue) AddToDeck(itemId);
}

bool LocalStore::IsTroopHired(int itemId) const {
    const Data::SceneItemData* record = Items::instance ? Items::instance->GetSceneItemById(itemId) : nullptr;
    if (record == nullptr) {
        engine::Log::Warning("IsTroopHired: no unit record " + std::to_string(itemId) + "; not hired");
        return false;
    }
    // A unit with no hire cost, or with cost type -1, counts as hired whatever its stored flag
    // says.
    if (!record->hireCost || record->hireCost->costType == -1) return true;
    return Prefs::GetInt(Key("troop_hired_", itemId), 0) == 1;
}

bool LocalStore::IsTroopUnlocked(int itemId) const {
    if (Items::instance == nullptr) return false;
    const std::vector<int> unlocked = Items::instance->GetUnlockedUnits();
    return std::find(unlocked.begin(), unlocked.end(), itemId) != unlocked.end();
}

std::vector<int> LocalStore::GetDeck() const {
    // The stored text is parsed and put into roster order on each call, so callers do not depend
    // on the order in which it was written.
    return DeckList::InRosterOrder(DeckList::Parse(Prefs::GetString("troops")));
}

void LocalStore::_StoreDeck(const std::vector<int>& deck) {
    SetData("troops", DeckList::Join(deck));
    _Changed();
}

bool LocalStore::AddToDeck(int itemId) {
    // Both conditions are needed: a hired unit that is still locked stays out, and so does an
    // unlocked one that has not been hired.
    if (!IsTroopUnlocked(itemId) || !IsTroopHired(itemId)) return false;
    std::vector<int> deck = GetDeck();
    // The slot count limits the deck. If the unit is refused, nothing is stored and no change is
    // raised.
    if (!DeckList::Add(deck, itemId, Items::instance ? Items::instance->troopsSlots : 9)) return false;
    _StoreDeck(deck);
    return true;
}

bool LocalStore::RemoveFromDeck(int itemId) {
    std::vector<int> deck = GetDeck();
    if (!DeckList::Remove(deck, itemId)) return false;
    _StoreDeck(deck);  // GetDeck gave roster order
    return true;
}

void LocalStore::InitDeck() {
    // An existing deck is never touched. Without a configuration nothing is written, so a later
    // call can still fill the deck.
    if (!Prefs::GetString("troops").empty() || Items::instance == nullptr) return;
    for (int unitId : Items::instance->GetUnlockedUnits())
        if (unitId != kMaskId) AddToDeck(unitId);
    SetData("checked_and_updated_for_old_users", 1);
}

void LocalStore::ResetAllTroopsData() {
    for (int unitId : TroopUnits()) {
        SetData(Key("troop_hired_", unitId), 0);
        SetItemLevel(unitId, 0);
    }
    // The literal takes the const char* overload. Without that overload it would convert to bool
    // in preference to std::string, and a number would be stored.
    SetData("troops", "");
    _Changed();
}

void LocalStore::ResetAllBoosters() {
    for (int boosterId : ListItems(Data::Ids::BATTLE_BOOSTERS)) {
        SetBoosterCount(boosterId, 0);
        SetBoosterLevel(boosterId, 0);
    }
}

void LocalStore::ResetAllMapUnlocks() {
    for (int number : MapNumbers())
        SetMapUnlocked(number, false);
}

bool LocalStore::IsMapUnlocked(int mapIndex) const {
    return Prefs::GetInt(Key("map_unlocked_", mapIndex), 0) == 1;
}
void LocalStore::SetMapUnlocked(int mapIndex, bool isTrue) {
    SetData(Key("map_unlocked_", mapIndex), isTrue);
}

// ---- fuel ---------------------------------------------------------------------------------

void LocalStore::StartFuelProduction(int elapsedTime) {
    // Moves the start back by the time already elapsed: with a clock of 10000 and 300 elapsed, the
    // text for 9700 is stored.
    SetData(kFuelStartKey, StoreClock::Format(StoreClock::NowLocal() - elapsedTime));
    _Changed();
}

// Not const: StoreClock receives a callback through which it can store a new start time while
// answering.
int LocalStore::GetFuelProductionTime() {
    return StoreClock::FuelProductionTime(Prefs::GetString(kFuelStartKey),
                                          [this](int elapsed) { StartFuelProduction(elapsed); });
}

// ---- unlocks ------------------------------------------------------------------------------

void LocalStore::UnlockBomber() {
    // Field and key are set before HireTroop, whose change event then reaches listeners that
    // already see the unlock. The other unit unlocks below keep the same order.
    isBomberUnlocked = true;
    SetData("bomber_unlocked", 1);
    HireTroop(static_cast<int>(SceneItemIDs::BOMBER), true);
}

void LocalStore::UnlockSpyGirl() {
    isSpyGirlUnlocked = true;
    SetData("spygirl_unlocked", 1);
    HireTroop(static_cast<int>(SceneItemIDs::SPY_GIRL), true);
}

void LocalStore::UnlockCommando() {
    isCommandoUnlocked = true;
    SetData("commando_unlocked", 1);
    HireTroop(static_cast<int>(SceneItemIDs::COMMANDO), true);
}

void LocalStore::UnlockMortarInfantry() {
    isMortarInfantryUnlocked = true;
    SetData("mortar_infantry_unlocked", 1);
    HireTroop(static_cast<int>(SceneItemIDs::MORTAR_INFANTRY), true);
}

void LocalStore::DonePreregister() {
    isPreregisterDone = true;
    SetData("preregister_done", 1);
}

bool LocalStore::IsLocationUnlocked(int /*locationId*/) const {
    return true;
}

void LocalStore::FinishAchievement(int id) {
    switch (id) {
        case 311:
            // This store has no unlock flag for this unit, so the achievement hires it directly;
            // the other three set their flag and then hire.
            HireTroop(static_cast<int>(SceneItemIDs::MARK_V), true);
            break;
        case 347:
            UnlockSpyGirl();
            break;
        case 406:
            UnlockCommando();
            break;
        case 407:
            UnlockMortarInfantry();
            break;
        default:
            break;
    }
}

void LocalStore::SetCurrentCampaignDefeatCount(int count) {
    SetData("retry_count", count);
}
int LocalStore::GetCurrentCampaignDefeatCount() const {
    return GetDataInt("retry_count", 0);
}
void LocalStore::SetSelectedLanguageIndex(int languageIndex) {
    SetData("selected_language_index", languageIndex);
}
int LocalStore::GetSelectedLanguageIndex() const {
    // -1 means no language has been stored yet, since 0 could be a real index.
    return GetDataInt("selected_language_index", -1);
}
bool LocalStore::IsTutorialPlayed(int tutorialId) const {
    return GetDataInt(Key("tutorial_", tutorialId), 0) == 1;
}
void LocalStore::MarkTutorialAsPlayed(int tutorialId) {
    SetData(Key("tutorial_", tutorialId), 1);
}

// ---- cloud document -----------------------------------------------------------------------

Value LocalStore::GetUserData() {
    Value doc = Value::Object();
    doc.Add("nickname", Value::String(nickname));
    doc.Add("xp", Value::Integer(xp));
    doc.Add("fuel_count", Value::Integer(fuelCount));
    const std::string fuelStart = Prefs::GetString(kFuelStartKey);
    // Left out when there is no start time; SetUserData then keeps whatever start the device has.
    if (!fuelStart.empty()) doc.Add(kFuelStartKey, Value::String(fuelStart));
    doc.Add("cash_count", Value::Integer(cashCount));
    doc.Add("coin_count", Value::Integer(coinCount));
    for (Data::LocationIDs id : kLocationIds)
        if (const Data::LocationItemData* location = LocationById(id))
            doc.Set(location->storeField,
                    Value::Integer(Prefs::GetInt(location->storeField, location->startMisison - 1)));

    Value hired = Value::Object();
    Value levels = Value::Object();
    // Writes the stored hire flags rather than IsTroopHired, so a unit that costs nothing may
    // appear as 0 here and still count as hired.
    for (int unitId : TroopUnits()) {
        hired.Set(std::to_string(unitId),
                  Value::Integer(Prefs::GetInt(Key("troop_hired_", unitId), 0) == 1 ? 1 : 0));
        // The stored level, so that writing and reading back changes no key.
        levels.Set(Key("item_level_", unitId), Value::Integer(Prefs::GetInt(Key("item_level_", unitId), 0)));
    }
    Value troops = Value::Object();
    troops.Add("hired_data", std::move(hired));
    troops.Add("levels", std::move(levels));
    troops.Add("deck", Value::String(Prefs::GetString("troops")));
    doc.Add("troops_data", std::move(troops));

    Value boosters = Value::Object();
    // Map order, not the order of ListItems, sets the sequence in which the booster keys are
    // written.
    for (int boosterId : ListItemsInMapOrder(Data::Ids::BATTLE_BOOSTERS)) {
        boosters.Set(Key("booster_", boosterId), Value::Integer(GetBoosterCount(boosterId)));
        boosters.Set(Key("booster_level_", boosterId),
                     Value::Integer(Prefs::GetInt(Key("booster_level_", boosterId), 0)));
    }
    doc.Add("boosters", std::move(boosters));

    Value maps = Value::Object();
    for (int number : MapNumbers())
        maps.Set(Key("map_unlocked_", number), Value::Integer(IsMapUnlocked(number) ? 1 : 0));
    doc.Add("map_unlocks", std::move(maps));

    for (const char* key :
         {"preregister_done", "facebook_subscribed", "youtube_subscribed", "instagram_subscribed"})
        doc.Add(key, Value::Integer(Prefs::GetInt(key, 0) == 1 ? 1 : 0));
    return doc;
}

namespace {

// Whether `key` of a cloud section names something configured.
bool KnownBoosterKey(const std::string& key, const std::vector<int>& boosters) {
    // Whole keys are compared, so "booster_6490" does not pass for booster 649.
    for (int id : boosters)
        if (key == Key("booster_", id) || key == Key("booster_level_", id)) return true;
    return false;
}

bool KnownMapKey(const std::string& key, const std::vector<int>& numbers) {
    for (int number : numbers)
        if (key == Key("map_unlocked_", number)) return true;
    return false;
}

bool KnownBossKey(const std::string& key) {
    // rfind from position 0 is a prefix test. The five characters of "boss_" are then cut off, so
    // "boss_12" looks up boss 12 and "boss_x" fails to parse.
    if (key.rfind("boss_", 0) != 0) return false;
    int id = 0;
    return Utils::TryParseInt(std::string_view(key).substr(5), id) &&
           Items::instance->GetBossItem(id) != nullptr;
}

// The plain text of a member key.
std::string KeyText(const engine::json::Member& m) {
    // A raw key still holds its JSON escapes, which must be resolved before it is compared with a
    // preference key.
    return m.rawKey ? engine::json::Unescape(m.key) : m.key;
}

}  // namespace

bool LocalStore::SetUserData(const Value& data) {
    engine::Log::Info("SetUserData");
    engine::Log::Info(data.Print());
    auto reject = [](const std::string& why) {
        engine::Log::Error("The cloud progress is not applied: " + why);
        return false;
    };
    // Comes first because the checks below look up records through Items::instance, KnownBossKey
    // without a null test of its own.
    if (Items::instance == nullptr) return reject("no configuration");
    if (!data.IsObject()) return reject("not an object");

    // Check the whole document before anything is written.
    const Value* name = data.Find("nickname");
    if (name != nullptr && (!name->IsString() || name->DecodedString().size() > kMaxNickname))
        return reject("bad nickname");
    // These members are optional: a missing one passes here and gets its default when applied.
    for (const char* key : {"xp", "fuel_count", "cash_count", "coin_count"}) {
        const Value* node = data.Find(key);
        if (node != nullptr && !InRange(node, 0, kMaxCount)) return reject(std::string("bad ") + key);
    }
    const Value* fuelStart = data.Find(kFuelStartKey);
    // Empty text is accepted and means no start time; anything else must parse as one.
    if (fuelStart != nullptr && (!fuelStart->IsString() || (!fuelStart->AsString().empty() &&
                                                            !StoreClock::Parse(fuelStart->DecodedString()))))
        return reject("bad fuel production start");
    for (Data::LocationIDs id : kLocationIds)
        if (const Data::LocationItemData* location = LocationById(id)) {
            const Value* node = data.Find(location->storeField);
            // The lower limit is -1 because the default of startMisison - 1 is -1 for a location
            // starting at mission 0.
            if (node != nullptr && !InRange(node, -1, kMaxWins))
                return reject("bad wins " + location->storeField);
        }
    const std::vector<int> units = TroopUnits();
    const Value* troops = data.Find("troops_data");
    // Unlike the other sections, the troops and their three parts are required.
    if (troops == nullptr || !troops->IsObject()) return reject("no troops");
    const Value* hired = troops->Find("hired_data");
    const Value* levels = troops->Find("levels");
    const Value* deck = troops->Find("deck");
    if (hired == nullptr || !hired->IsObject() || levels == nullptr || !levels->IsObject() ||
        deck == nullptr || !deck->IsString())
        return reject("incomplete troops");
    // A unit may be missing from either object; it is then applied as not hired and at level 0.
    for (int unitId : units) {
        const Value* h = hired->Find(std::to_string(unitId));
        if (h != nullptr && !InRange(h, 0, 1)) return reject("bad hire flag of " + std::to_string(unitId));
        const Value* l = levels->Find(Key("item_level_", unitId));
        if (l != nullptr && !InRange(l, 0, kMaxLevel))
            return reject("bad level of " + std::to_string(unitId));
    }
    const std::vector<int> boosters = ListItems(Data::Ids::BATTLE_BOOSTERS);
    const std::vector<int> maps = MapNumbers();
    struct Section {
        const char* name;
        long long low, high;
    };
    // Every member is checked, even one whose key will be skipped later: a single value of 2 in
    // "map_unlocks" rejects the whole document.
    for (const Section& section : {Section{"boosters", 0, kMaxCount}, Section{"map_unlocks", 0, 1},
                                   Section{"boss_wins", 0, kMaxWins}}) {
        const Value* node = data.Find(section.name);
        if (node == nullptr) continue;
        if (!node->IsObject()) return reject(std::string("bad ") + section.name);
        for (const engine::json::Member& m : node->Members())
            if (!InRange(&m.value, section.low, section.high))
                return reject(std::string("bad value in ") + section.name);
    }
    for (const char* key :
         {"preregister_done", "facebook_subscribed", "youtube_subscribed", "instagram_subscribed"}) {
        const Value* node = data.Find(key);
        // Any number passes, but applying it sets the flag for the integer 1 alone; 0, 2 or 0.5
        // store 0.
        if (node != nullptr && !node->IsNumber()) return reject(std::string("bad ") + key);
    }

    // Apply.
    auto intOr = [&](const Value& obj, std::string_view key, int def) {
        const Value* node = obj.Find(key);
        return node != nullptr ? static_cast<int>(node->AsInteger()) : def;
    };
    SetXP(std::max(0, intOr(data, "xp", -1)));
    if (name != nullptr) SetNickname(name->DecodedString());
    // A missing fuel count becomes 20, the same amount a reset gives.
    SetFuelCount(intOr(data, "fuel_count", 20));
    if (fuelStart != nullptr && !fuelStart->AsString().empty()) {
        SetData(kFuelStartKey, fuelStart->DecodedString());
        _Changed();
    }
    // A missing count passes -1, which _SetCount turns into 0 if a count is already stored. It
    // stays -1 on a store that has none, and the initial count is then filled in at the end.
    SetCashCount(intOr(data, "cash_count", -1));
    SetCoinCount(intOr(data, "coin_count", -1));
    for (Data::LocationIDs id : kLocationIds)
        if (const Data::LocationItemData* location = LocationById(id))
            SetData(location->storeField, intOr(data, location->storeField, -1));
    if (const Value* bossWins = data.Find("boss_wins"))
        for (const engine::json::Member& m : bossWins->Members()) {
            const std::string key = KeyText(m);
            if (KnownBossKey(key))
                SetData(key, static_cast<int>(m.value.AsInteger()));
            else
                engine::Log::Warning("Cloud progress: skipped the unknown boss key");
        }
    for (int unitId : units) {
        const Value* h = hired->Find(std::to_string(unitId));
        HireTroop(unitId, h != nullptr && h->AsInteger() == 1);
        SetItemLevel(unitId, intOr(*levels, Key("item_level_", unitId), 0));
    }
    // Has to follow the hire loop, because HireTroop adds units to the stored deck; this write
    // replaces the result with the document's own deck.
    SetData("troops", deck->DecodedString());
    _Changed();
    if (const Value* b = data.Find("boosters")) {
        for (const engine::json::Member& m : b->Members()) {
            const std::string key = KeyText(m);
            if (KnownBoosterKey(key, boosters))
                SetData(key, static_cast<int>(m.value.AsInteger()));
            else
                engine::Log::Warning("Cloud progress: skipped an unknown booster key");
        }
        // The loop writes through SetData rather than SetBoosterCount, so the event is raised
        // here, once for the whole section.
        ProgressEvents::OnChangeBoosterCounts.Raise();
    } else {
        // A document without boosters clears them all, while one without "map_unlocks" leaves the
        // stored unlocks as they are.
        ResetAllBoosters();
    }
    if (const Value* m = data.Find("map_unlocks"))
        for (const engine::json::Member& member : m->Members()) {
            const std::string key = KeyText(member);
            if (KnownMapKey(key, maps))
                SetData(key, member.value.AsInteger() == 1 ? 1 : 0);
            else
                engine::Log::Warning("Cloud progress: skipped an unknown map key");
        }
    for (const char* key :
         {"preregister_done", "facebook_subscribed", "youtube_subscribed", "instagram_subscribed"}) {
        const Value* node = data.Find(key);
        SetData(key, node != nullptr && node->IsInteger() && node->AsInteger() == 1 ? 1 : 0);
    }
    // SetData changed the key alone, so the field has to be read back to match it.
    isPreregisterDone = Prefs::GetInt("preregister_done", 0) == 1;
    if (nickname.empty()) SetNickname(defaultName);
    if (cashCount == -1) SetCashCount(InitialCount(Data::Ids::CASH));
    if (coinCount == -1) SetCoinCount(InitialCount(Data::Ids::COINS));
    Prefs::Save();
    return true;
}
