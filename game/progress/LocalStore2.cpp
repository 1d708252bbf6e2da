/*
 * Keeps the player's progress as one StoreData document in memory and mirrors it to a single
 * preference key. Setters change a field and then call SaveStoreData, which writes the whole
 * document out; where listeners must react, an event follows the save. Deck changes run from
 * GetDeck through a DeckList edit to _StoreDeck. Hired units, levels, maps and tutorials sit in
 * text tables inside the document, while a few simple values have preference keys of their own.
 */
#include "progress/LocalStore2.h"

#include <algorithm>

#include "data/Enums.h"
#include "data/ItemIds.h"
#include "data/Items.h"
#include "data/UtilsParse.h"
#include "engine/json/Record.h"
#include "engine/log/Log.h"
#include "engine/routine/Timers.h"
#include "engine/storage/Prefs.h"
#include "progress/DeckList.h"
#include "progress/ProgressEvents.h"
#include "progress/StoreClock.h"
#include "progress/TextTable.h"

namespace {

using Data::BoosterPackItemIDs;
using Data::SceneItemIDs;

// Sits beside the document under its own key, so starting a new player document does not reset the
// fuel clock.
constexpr const char* kFuelStartKey = "fuel_production_start_time";

int Id(SceneItemIDs id) {
    return static_cast<int>(id);
}

}  // namespace

LocalStore2::LocalStore2(std::function<void()> cb) {
    storeKey = "BrastorKethaStoreKey";
    defaultName = "Player";
    callback = std::move(cb);
    instance = this;
    // Loading must come before the save, because the save overwrites the key: by then GetLocalData
    // has copied a text it could not fully read to another key.
    storeData = GetLocalData(storeKey);
    SaveStoreData();
    // Runs with the document loaded, saved and reachable through instance, but before InitDeck, so
    // an empty deck is still empty here.
    if (callback) callback();
    InitDeck();
}

LocalStore2::~LocalStore2() {
    if (instance == this) instance = nullptr;
}

// ---- persistence --------------------------------------------------------------------------

StoreData LocalStore2::GetLocalData(const std::string& key) {
    const std::string text = engine::Prefs::GetString(key);
    StoreData data;
    if (!text.empty()) {
        const engine::json::RecordStatus status =
            engine::json::ReadRecord(text, data, TextTable::SavedTextOptions());
        if (status.Ok()) {
            if (status.skippedFields > 0) {
                const std::string kept = TextTable::KeepAside(key + ".corrupt", text);
                engine::Log::Error("The saved progress has " + std::to_string(status.skippedFields) +
                                   " unreadable fields; the text as it was is kept under \"" + kept + "\"");
            }
            return data;
        }
        // Never let the next save replace the only copy of the player's progress.
        const std::string kept = TextTable::KeepAside(key + ".corrupt", text);
        engine::Prefs::Save();
        engine::Log::Error("The saved progress cannot be read (" + status.error + "); it is kept under \"" +
                           kept + "\" and a new player starts");
        // The failed read may have filled some fields, so the new player starts from a fresh
        // StoreData and not from a mix of both.
        data = StoreData();
    } else if (const std::optional<std::string> other = engine::Prefs::WrittenText(key)) {
        // An object or a number under the key is no document either, and the new player's document
        // is about to be saved over it.
        const std::string kept = TextTable::KeepAside(key + ".corrupt", *other);
        engine::Prefs::Save();
        engine::Log::Warning("The saved progress under \"" + key +
                             "\" is not a text; it is kept as written under \"" + kept +
                             "\" and a new player starts");
    }
    // Reached only for a new player: a document that was read, even with fields skipped, has
    // already returned and does not go through Init.
    data.Init();
    return data;
}

void LocalStore2::SaveStoreData() {
    engine::Log::Info("SaveStoreData");
    engine::Prefs::SetString(storeKey, engine::json::WriteRecord(storeData));
    engine::Prefs::Save();
}

void LocalStore2::InitDeck() {
    if (!storeData.deck.empty()) return;
    if (Items::instance == nullptr) return;
    // Each AddToDeck call reads the stored deck again and checks hiring and capacity, so units
    // still to be hired are passed over and every accepted unit costs one save.
    for (int unitId : Items::instance->GetUnlockedUnits())
        AddToDeck(unitId);
}

// ---- resources ----------------------------------------------------------------------------

void LocalStore2::SetXPCount(int count) {
    // Store, save, then raise: a listener that reads the count back gets the new value, already
    // saved. The other resource setters keep this order.
    storeData.xp = count;
    SaveStoreData();
    ProgressEvents::OnChangeXPCount.Raise();
}

void LocalStore2::SetCashCount(int count) {
    storeData.cashCount = count;
    SaveStoreData();
    ProgressEvents::OnChangeCashCount.Raise();
}

void LocalStore2::SetCoinCount(int count) {
    storeData.coinCount = count;
    SaveStoreData();
    ProgressEvents::OnChangeCoinCount.Raise();
}

void LocalStore2::SetFuelCount(int count) {
    storeData.fuelCount = count;
    SaveStoreData();
    ProgressEvents::OnChangeFuelCount.Raise();
}

int LocalStore2::GetCurrentRank() const {
    // Rank is derived from XP on each call and not stored, so a changed XP count needs no rank
    // update. Without Items it is 1.
    return Items::instance != nullptr ? Items::instance->GetPlayerRankFromXP(storeData.xp) : 1;
}

// ---- wins ---------------------------------------------------------------------------------

int LocalStore2::GetWins(Data::LocationType locationType) const {
    switch (locationType) {
        case Data::LocationType::LOCATION_1:
            return storeData.campaignWins;
        case Data::LocationType::GALLIPOLI:
            return storeData.gallipoliWins;
        case Data::LocationType::SOMME:
            return storeData.intenseWWWins;
    }
    return 0;
}

void LocalStore2::SetWins(Data::LocationType locationType, int wins) {
    switch (locationType) {
        case Data::LocationType::LOCATION_1:
            storeData.campaignWins = wins;
            break;
        case Data::LocationType::GALLIPOLI:
            storeData.gallipoliWins = wins;
            break;
        case Data::LocationType::SOMME:
            storeData.intenseWWWins = wins;
            break;
    }
    SaveStoreData();
}

// ---- levels -------------------------------------------------------------------------------

int LocalStore2::GetItemLevel(int itemId) {
    // The default of -1 tells a missing entry from a stored 0.
    const int level = TextTable::GetInt(storeData.itemLevels, itemId, -1);
    if (level != -1) return level;
    // The 0 entry of a unit never upgraded reads back as its absence does, so it goes to disk on
    // the next frame (or with the next save, or at exit): a window listing thirty such units saves
    // once, not thirty times.
    TextTable::SetInt(storeData.itemLevels, itemId, 0, storeKey, "itemLevels");
    engine::Prefs::SetString(storeKey, engine::json::WriteRecord(storeData));
    // The callback captures nothing and touches Prefs alone, so it does not depend on this store
    // still existing when it runs. If thirty reads register thirty callbacks, the first one saves
    // and the rest find no unsaved changes.
    engine::Timers::Register(
        0.0f,
        [] {
            if (engine::Prefs::IsOpen() && engine::Prefs::HasUnsavedChanges()) engine::Prefs::Save();
        },
        false, true);
    return 0;
}

void LocalStore2::SetItemLevel(int itemId, int level) {
    TextTable::SetInt(storeData.itemLevels, itemId, level, storeKey, "itemLevels");
    SaveStoreData();
}

int LocalStore2::GetBoosterLevel(int itemId) {
    const int level = TextTable::GetInt(storeData.boosterLevels, itemId, -1);
    if (level != -1) return level;
    // Unlike GetItemLevel, this saves at once, so the first read of a booster without an entry
    // costs a disk write.
    SetBoosterLevel(itemId, 0);
    return 0;
}

void LocalStore2::SetBoosterLevel(int itemId, int level) {
    TextTable::SetInt(storeData.boosterLevels, itemId, level, storeKey, "boosterLevels");
    SaveStoreData();
}

// ---- boosters -----------------------------------------------------------------------------

int* LocalStore2::_BoosterField(int itemId) {
    // An int that names no enumerator falls to the default. The pointer leads into storeData, so a
    // write through it changes the document in memory only and the caller has to save.
    switch (static_cast<BoosterPackItemIDs>(itemId)) {
        case BoosterPackItemIDs::REINFORCEMENT:
            return &storeData.boosterReinforcementCount;
        case BoosterPackItemIDs::ARTILLERY_SUPPORT:
            return &storeData.boosterArtillerySupportCount;
        case BoosterPackItemIDs::MEDIC_KIT:
            return &storeData.boosterMedicKitCount;
        case BoosterPackItemIDs::TIME_FILLER:
            return &storeData.boosterTimeFillerCount;
        case BoosterPackItemIDs::PRODUCTION_2X:
            return &storeData.boosterProduction2XCount;
        case BoosterPackItemIDs::SHIELD:
            return &storeData.boosterShieldCount;
        case BoosterPackItemIDs::ATTACK_2X:
            return &storeData.boosterAttack2XCount;
        default:
            return nullptr;
    }
}

int LocalStore2::GetBoosterCount(int itemId) const {
    const int* field = const_cast<LocalStore2*>(this)->_BoosterField(itemId);
    return field != nullptr ? *field : 0;
}

void LocalStore2::_RefreshBoosterHud() const {
    ProgressEvents::OnChangeBoosterCounts.Raise();
}

void LocalStore2::AddBoosterCount(int itemId, int count) {
    // An id without a counter changes no field, yet the save and the event below still happen.
    if (int* field = _BoosterField(itemId)) *field += count;
    SaveStoreData();
    _RefreshBoosterHud();
}

void LocalStore2::UseBooster(int itemId) {
    // Floored at zero: a count of 1 becomes 0, and a count of 0 gives max(0, -1), again 0.
    if (int* field = _BoosterField(itemId)) *field = std::max(0, *field - 1);
    SaveStoreData();
    _RefreshBoosterHud();
}

// ---- units and deck -----------------------------------------------------------------------

bool LocalStore2::IsTroopUnlocked(int itemId) const {
    if (Items::instance == nullptr) return false;
    const std::vector<int> unlocked = Items::instance->GetUnlockedUnits();
    return std::find(unlocked.begin(), unlocked.end(), itemId) != unlocked.end();
}

bool LocalStore2::IsTroopHired(int itemId) const {
    const Data::SceneItemData* record = Items::instance ? Items::instance->GetSceneItemById(itemId) : nullptr;
    if (record == nullptr) {
        engine::Log::Warning("IsTroopHired: no unit record " + std::to_string(itemId) + "; not hired");
        return false;
    }
    // A unit with no hire cost, or with cost type -1, counts as hired without a flag, so clearing
    // its flag through HireTroop does not change this answer.
    if (!record->hireCost || record->hireCost->costType == -1) return true;
    return TextTable::GetFlag(storeData.hiredTroops, itemId);
}

void LocalStore2::HireTroop(int itemId, bool isTrue) {
    TextTable::SetFlag(storeData.hiredTroops, itemId, isTrue, storeKey, "hiredTroops");
    SaveStoreData();
}

std::vector<int> LocalStore2::GetDeck() const {
    std::vector<int> ids = DeckList::Parse(storeData.deck);
    if (_deckSlots && Items::instance != nullptr) {
        const DeckSlotUnlocks slots = _deckSlots();
        // Extra slots that are closed take room from the deck. With troopsSlots at 9 and only the
        // bought slot open, room is 9 + 1 + 0 - 2 = 8, so a stored deck of nine loses its last
        // unit. At most two units go, one for each extra slot. The trim follows the stored order,
        // before InRosterOrder, and leaves storeData.deck as it is.
        const int room =
            Items::instance->troopsSlots + (slots.byPurchase ? 1 : 0) + (slots.byAds ? 1 : 0) - 2;
        for (int dropped = 0; dropped < 2 && static_cast<int>(ids.size()) > room; ++dropped)
            ids.pop_back();
    }
    return DeckList::InRosterOrder(ids);
}

void LocalStore2::SetDeckSlotSource(const void* owner, std::function<DeckSlotUnlocks()> source) {
    // The owner is kept only for comparison in ClearDeckSlotSource. Both members are static, so a
    // second caller replaces the first for every store.
    _deckSlotsOwner = owner;
    _deckSlots = std::move(source);
}

void LocalStore2::ClearDeckSlotSource(const void* owner) {
    // A battle manager torn down after its successor registered must not remove the successor's
    // source.
    if (_deckSlotsOwner != owner) return;
    _deckSlotsOwner = nullptr;
    _deckSlots = nullptr;
}

int LocalStore2::_DeckCapacity() const {
    // Starts from all slots and takes one off for each extra slot that is closed: 9 gives 8 with
    // one open and 7 with neither. Without a source both count as closed here, although GetDeck
    // then leaves a longer stored deck whole.
    int capacity = Items::instance != nullptr ? Items::instance->troopsSlots : 9;
    const DeckSlotUnlocks slots = _deckSlots ? _deckSlots() : DeckSlotUnlocks{};
    if (!slots.byAds) --capacity;
    if (!slots.byPurchase) --capacity;
    return capacity;
}

void LocalStore2::_StoreDeck(const std::vector<int>& deck) {
    storeData.deck = DeckList::Join(deck);
    SaveStoreData();
}

bool LocalStore2::AddToDeck(int itemId) {
    if (!IsTroopUnlocked(itemId) || !IsTroopHired(itemId)) return false;
    // GetDeck hands back the trimmed list, so storing the result makes the trim permanent: units
    // dropped for a closed slot leave the saved deck with the next successful add or removal.
    std::vector<int> deck = GetDeck();
    if (!DeckList::Add(deck, itemId, _DeckCapacity())) return false;
    _StoreDeck(deck);
    return true;
}

bool LocalStore2::RemoveFromDeck(int itemId) {
    std::vector<int> deck = GetDeck();
    if (!DeckList::Remove(deck, itemId)) return false;
    _StoreDeck(deck);
    return true;
}

// ---- unlocks ------------------------------------------------------------------------------

void LocalStore2::UnlockSpyGirl() {
    storeData.isSpyGirlUnlocked = true;
    SaveStoreData();
    // IsTroopHired does not read the flag set above, so the hired entry is needed as well. The
    // other unit unlocks take the same two steps.
    HireTroop(Id(SceneItemIDs::SPY_GIRL), true);
}

void LocalStore2::UnlockSMGTrooper() {
    storeData.isSMGTrooperUnlocked = true;
    SaveStoreData();
    HireTroop(Id(SceneItemIDs::SMG_TROOPER), true);
}

void LocalStore2::UnlockTrenchShotgun() {
    storeData.isTrenchShotgunUnlocked = true;
    SaveStoreData();
    HireTroop(Id(SceneItemIDs::TRENCH_SHOTGUN), true);
}

void LocalStore2::UnlockCommando() {
    storeData.isCommandoUnlocked = true;
    SaveStoreData();
    HireTroop(Id(SceneItemIDs::COMMANDO), true);
}

void LocalStore2::UnlockMortarInfantry() {
    storeData.isMortarInfantryUnlocked = true;
    SaveStoreData();
    HireTroop(Id(SceneItemIDs::MORTAR_INFANTRY), true);
}

void LocalStore2::UnlockBomber() {
    storeData.isBomberUnlocked = true;
    SaveStoreData();
    HireTroop(Id(SceneItemIDs::BOMBER), true);
}

void LocalStore2::UnlockSandBoxMode() {
    storeData.isSandboxModeUnlocked = true;
    SaveStoreData();
    ProgressEvents::OnUnlockSandBoxMode.Raise();
}

void LocalStore2::DonePreregister() {
    storeData.isPreregisterDone = true;
    SaveStoreData();
}

void LocalStore2::SetMapUnlocked(int mapIndex, bool isTrue) {
    TextTable::SetFlag(storeData.mapUnlocks, mapIndex, isTrue, storeKey, "mapUnlocks");
    SaveStoreData();
}

void LocalStore2::MarkTutorialAsPlayed(int tutorialId) {
    TextTable::SetFlag(storeData.tutorials, tutorialId, true, storeKey, "tutorials");
    SaveStoreData();
}

bool LocalStore2::IsTutorialPlayed(int tutorialId) const {
    return TextTable::GetFlag(storeData.tutorials, tutorialId);
}

bool LocalStore2::IsLocationUnlocked(int /*locationId*/) const {
    return true;
}

void LocalStore2::FinishAchievement(int id) {
    // Item 311 only sets a hired entry; the other unit cases go through their Unlock method, which
    // sets an unlock flag too. Those methods save, so an unlisted id costs no write.
    switch (id) {
        case 311:
            HireTroop(Id(SceneItemIDs::MARK_V), true);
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
        case 709:
            UnlockSandBoxMode();
            break;
        case 716:
            UnlockTrenchShotgun();
            break;
        case 718:
            UnlockSMGTrooper();
            break;
        default:
            break;
    }
}

// ---- plain keys ---------------------------------------------------------------------------

// Plain keys are written through at once, like the document.
void LocalStore2::SetData(const std::string& key, const std::string& value) {
    engine::Prefs::SetString(key, value);
    engine::Prefs::Save();
}
void LocalStore2::SetData(const std::string& key, int value) {
    engine::Prefs::SetInt(key, value);
    engine::Prefs::Save();
}
void LocalStore2::SetData(const std::string& key, bool value) {
    SetData(key, value ? 1 : 0);
}

std::string LocalStore2::GetDataString(const std::string& key, const std::string& def) const {
    return engine::Prefs::GetString(key, def);
}

int LocalStore2::GetDataInt(const std::string& key, int def) const {
    return engine::Prefs::GetInt(key, def);
}

bool LocalStore2::GetDataBool(const std::string& key, bool def) const {
    // -1 stands for a missing key. A stored 1 is true, other numbers such as 0 or 2 are false, and
    // a stored -1 gives def.
    const int value = engine::Prefs::GetInt(key, -1);
    return value == -1 ? def : value == 1;
}

void LocalStore2::SetCurrentCampaignDefeatCount(int count) {
    SetData("retry_count", count);
}
int LocalStore2::GetCurrentCampaignDefeatCount() const {
    return GetDataInt("retry_count", 0);
}

void LocalStore2::SetTutorialTooltipPlayed(const std::string& id) {
    SetData("tutorial_tooltip_" + id, 1);
}
bool LocalStore2::IsTutorialTooltipPlayed(const std::string& id) const {
    return GetDataInt("tutorial_tooltip_" + id, 0) == 1;
}

// ---- fuel clock ---------------------------------------------------------------------------

void LocalStore2::StartFuelProduction(int elapsedTime) {
    // The start is moved back by the time already elapsed: with elapsedTime 60 the stored start
    // lies 60 seconds ago, and 0 starts from now.
    SetData(kFuelStartKey, StoreClock::Format(StoreClock::NowLocal() - elapsedTime));
}

int LocalStore2::GetFuelProductionTime() {
    // StoreClock calls back when a start has to be written, so reading the time can also change
    // the preference.
    return StoreClock::FuelProductionTime(engine::Prefs::GetString(kFuelStartKey),
                                          [this](int elapsed) { StartFuelProduction(elapsed); });
}
