/*
 * Turns the game configuration into typed record lists and answers lookups on them. There are two
 * ways in. ImportConfig parses the JSON text, flattens its nested groups into raw items plus a map
 * of group names to child names, builds the records from those and hands the finished lists to an
 * AppConfig. LoadConfigs with an AppConfig skips the text and shares the lists that asset already
 * holds, then reads the game-wide numbers from it. Either way Init runs first and the getters
 * afterwards, and the pointers they return lead into the current lists.
 */
#include "data/Items.h"

#include <algorithm>
#include <cmath>

#include "data/ItemIds.h"
#include "data/RoutineHost.h"
#include "data/Truncate.h"
#include "data/UtilsJson.h"
#include "data/UtilsParse.h"
#include "engine/log/Log.h"

namespace {

constexpr const char* kGameConfigs = "GAME_CONFIGS";
constexpr const char* kMaxUnitsCounts = "MAX_UNITS_COUNTS";

// Linear search; when an id occurs twice the first record wins. The pointer leads into the list's
// own storage, so it must not be kept across a reload or while the list is still being filled.
template <class T>
const T* FindById(const RecordList<T>& list, int itemId) {
    if (!list) return nullptr;
    for (const auto& record : *list)
        if (record.itemId == itemId) return &record;
    return nullptr;
}

// A missing list counts as empty, so range checks and messages need no null test of their own.
template <class T>
std::size_t SizeOf(const RecordList<T>& list) {
    return list ? list->size() : 0;
}

// Element level-1 when 1 <= level <= limit (limit never above the list's size), else null.
template <class T>
const T* LevelAt(const RecordList<T>& list, int level, std::size_t limit) {
    // The test for a level below 1 is needed for 0, which would pass the upper bound and then
    // index one before the start. With 10 records and a limit of 9, level 9 gives the element at
    // index 8 and level 10 gives null.
    if (!list || level < 1 || static_cast<std::size_t>(level) > std::min(limit, list->size())) return nullptr;
    return &(*list)[static_cast<std::size_t>(level - 1)];
}

// Afterwards the store and the asset refer to one and the same list. If the asset had none, the
// new empty list is put into the asset as well, so neither side is left null.
template <class T>
void Share(RecordList<T>& storeList, RecordList<T>& assetList) {
    if (!assetList) assetList = NewRecordList<T>();
    storeList = assetList;
}

// An unknown list id gives an empty vector, so callers can join or return the result without a
// check.
std::vector<int> RosterItems(const Items& items, int listId) {
    const Data::MarketItemData* list = items.GetMarketItem(listId);
    return list ? list->GetItems() : std::vector<int>{};
}

}  // namespace

Items::Items() {
    // The store built last becomes the shared instance. Loading starts by itself only when a
    // routine host exists; without one, the owner has to call a load.
    instance = this;
    if (engine::Component* host = RoutineHost::Get()) host->StartCoroutine(_Init());
}

Items::~Items() {
    // Cleared only if it still points here, so that destroying an older store does not unhook a
    // newer one.
    if (instance == this) instance = nullptr;
}

// ---------------------------------------------------------------- loading

void Items::Init() {
    _groupsDictionary.clear();
    _items.clear();
    // New lists are made instead of clearing the old ones, because an AppConfig may share the old
    // ones through Share or ImportConfig and clearing would empty that asset too.
    _resourceItems = NewRecordList<Data::ResourceItemData>();
    _boosterPackItems = NewRecordList<Data::BoosterPackItemData>();
    _booster2xAttackLevelItems = NewRecordList<Data::BoosterLevelItemData>();
    _booster2xProductionLevelItems = NewRecordList<Data::BoosterLevelItemData>();
    _boosterShieldLevelItems = NewRecordList<Data::BoosterLevelItemData>();
    _sceneItems = NewRecordList<Data::SceneItemData>();
    _playerLevelItems = NewRecordList<Data::PlayerLevelItemData>();
    _unitLevelItems = NewRecordList<Data::UnitLevelItemData>();
    _bossLevelItems = NewRecordList<Data::UnitLevelItemData>();
    _missionItems = NewRecordList<Data::MissionItemData>();
    _tutorialItems = NewRecordList<Data::TutorialItemData>();
    _marketItems = NewRecordList<Data::MarketItemData>();
    _dailyRewardItems = NewRecordList<Data::DailyRewardItemData>();
    _localNotificationItems = NewRecordList<Data::LocalNotificationData>();
    _dialoguesItems = NewRecordList<Data::DialoguesData>();
    _bossItems = NewRecordList<Data::BossItemData>();
    _locationItems = NewRecordList<Data::LocationItemData>();
    _projectileItems = NewRecordList<Data::ProjectileItemData>();
    _shopItems = NewRecordList<Data::ShopItemData>();
    _crateItems = NewRecordList<Data::CrateItemData>();
    _otherGamesItems = NewRecordList<Data::OtherGamesItemData>();
    _achievementItems = NewRecordList<Data::AchievementItemData>();
}

// Keeps the first message, the one closest to the cause, even if later steps also report. It
// returns false so that a failing check can report and leave in one statement.
bool Items::_Fail(std::string message) {
    if (_importError.empty()) _importError = std::move(message);
    return false;
}

bool Items::LoadConfigs(std::string_view text, std::string& error) {
    Init();
    _importError.clear();
    // Without this, GetItemByName would go on answering the game-wide numbers from an asset loaded
    // earlier instead of from the new document.
    _configObject = nullptr;
    _config = engine::json::Value();

    // The document is our own shipped file: no size limit, the default depth ceiling, lenient.
    engine::json::ParseResult parsed = engine::json::Parse(text);
    bool ok = parsed.Ok();
    if (!ok) {
        _Fail("the document is not valid JSON: " + parsed.error + " at byte " +
              std::to_string(parsed.offset));
    } else {
        // The parsed tree is kept in the member because PopulateAllItems reads its groups from
        // there.
        _config = std::move(parsed.value);
        // Each step runs only while every earlier one succeeded; the order matters because records
        // resolve links against lists filled before them (units against resources).
        ok = PopulateAllItems() && PopulateAllResourceItems() && PopulateAllBoosterPackItems() &&
             PopulateAllSceneItems() && PopulateAllLevelItems() && PopulateAllMissionItems() &&
             PopulateAllTutorialItems() && PopulateAllMarketItems() && PopulateAllDailyRewards() &&
             PopulateAllLocalNotifications() && PopulateAllDialogues() && PopulateAllBossItems() &&
             PopulateAllLocationItems() && PopulateAllProjectileItems() && PopulateAllShopItems() &&
             PopulateAllCrateItems() && PopulateAllOtherGamesItems() && PopulateAllAchievementItems();
    }
    // Empty on success. After a failure the store keeps whatever the steps before it had filled,
    // so its lists should not be used as a full configuration.
    error = _importError;
    return ok && error.empty();
}

// Flattens the document into _items and _groupsDictionary, on which the other Populate steps work.
// Only the first element of "groups" is read, and it must contain "ROOT".
bool Items::PopulateAllItems() {
    const engine::json::Value* groups = _config.Find("groups");
    if (!groups || !groups->IsArray() || groups->Size() == 0)
        return _Fail("the document has no \"groups\" array");
    const engine::json::Value& first = groups->At(0);
    if (!first.IsObject() || !first.Has("ROOT"))
        return _Fail("the first element of \"groups\" has no group \"ROOT\"");
    return _TraverseReccursivelyThroughGroupForPopulateItems(first, "ROOT");
}

// Records one group and, depth first, the groups below it. `groups` is the object that has `name`
// as a key. If ROOT has the subgroup MARKET, which has none itself, the dictionary ends with ROOT
// listing MARKET and MARKET with an empty list, and the items of both stand in _items, each with
// its group's name.
bool Items::_TraverseReccursivelyThroughGroupForPopulateItems(const engine::json::Value& groups,
                                                              const std::string& name) {
    const engine::json::Value* group = groups.Find(name);
    if (!group) return true;
    if (!group->IsObject()) return _Fail("group " + name + " is not an object");
    const engine::json::Value* items = group->Find("items");
    const engine::json::Value* subgroups = group->Find("subgroups");
    if (!items || !items->IsArray()) return _Fail("group " + name + " has no \"items\" array");
    if (!subgroups || !subgroups->IsArray()) return _Fail("group " + name + " has no \"subgroups\" array");

    // Gives groups without subgroups an entry too; _PopulateFromTopGroup looks here to decide
    // whether a group exists. A name met a second time keeps the children it already has and gains
    // more.
    _groupsDictionary.try_emplace(name);

    std::size_t index = 0;
    for (const engine::json::Value& item : items->Elements()) {
        const engine::json::Value* id = item.Find("id");
        const engine::json::Value* itemName = item.Find("name");
        // The position in the message counts from 0 within this group.
        if (!id || !id->IsNumber() || !itemName || !itemName->IsString())
            return _Fail("item " + std::to_string(index) + " of group " + name +
                         " needs a number \"id\" and a text \"name\"");
        Data::ItemData raw;
        raw.SetData(item);
        // Id and group are set after SetData, so these values stand whatever that call filled in.
        raw.id = Data::Truncate(id->AsFloat());
        raw.parentGroup = name;
        _items.push_back(std::move(raw));
        ++index;
    }

    for (const engine::json::Value& entry : subgroups->Elements()) {
        if (!entry.IsObject() || entry.Size() == 0)
            return _Fail("a subgroup entry of group " + name + " is not a one-group object");
        // Only the first member of an entry is read, so each subgroup needs an object of its own
        // in the array.
        const engine::json::Member& child = entry.Members().front();
        if (!child.value.IsObject())
            return _Fail("subgroup " + child.key + " of group " + name + " is not a group object");
        // The map may grow during the walk below, so the list is looked up again each time.
        _groupsDictionary[name].push_back(child.key);
        // The whole entry is passed, not the child's value, because the callee looks the group up
        // by name in what it is given.
        if (!_TraverseReccursivelyThroughGroupForPopulateItems(entry, child.key)) return false;
    }
    return true;
}

// Takes the group's direct items only, in document order, without those of its subgroups. An
// unknown group gives an empty vector.
std::vector<Data::ItemData> Items::GetItemsByGroup(std::string_view groupName) const {
    std::vector<Data::ItemData> result;
    for (const auto& raw : _items)
        if (raw.parentGroup == groupName) result.push_back(raw);
    return result;
}

// Visits the items of a group and then, depth first, those of its subgroups, skipping items
// without data. A visitor that returns false ends the whole walk, and that false is passed up to
// the first caller; a finished walk returns true.
template <class Visit>
bool Items::_TraverseReccursivelyThroughGroup(const std::string& group, std::vector<std::string>& ancestors,
                                              Visit& visit) const {
    for (const auto& raw : _items)
        if (raw.parentGroup == group && raw.data && !visit(raw)) return false;
    const auto children = _groupsDictionary.find(group);
    if (children == _groupsDictionary.end()) return true;
    // `ancestors` holds the path from the starting group down to this one, not every group seen,
    // so a group may be reached through two branches. Each way out below removes the entry again,
    // because the callers share the list.
    ancestors.push_back(group);
    for (const std::string& child : children->second) {
        // Groups are linked by name, so a name that is repeated further down closes a loop even
        // though the document itself is a finite tree. If A lists B and B lists A, the walk goes
        // A, B, finds A on the path and skips it; without this test it would recurse without end.
        if (std::find(ancestors.begin(), ancestors.end(), child) != ancestors.end()) {
            engine::Log::Warning("Configuration: group " + child +
                                 " stands inside itself; its subtree is not read again there");
            continue;
        }
        if (!_TraverseReccursivelyThroughGroup(child, ancestors, visit)) {
            ancestors.pop_back();
            return false;
        }
    }
    ancestors.pop_back();
    return true;
}

// Builds one typed record for each raw item of the group and its subgroups and appends it to
// `list`. The records come in walk order, which the lookups by level depend on.
template <class T>
bool Items::_TraverseReccursivelyThroughGroupForPopulate(std::vector<T>& list,
                                                         const std::string& parentGroup) {
    auto add = [&](const Data::ItemData& raw) {
        T record;
        // Only mission records take the item's name here; GetMissionItem finds them by it.
        if constexpr (std::is_same_v<T, Data::MissionItemData>) record.name = raw.name;
        // One unreadable item stops the walk and fails the load. The data pointer can be used
        // without a check because the walk skips items that have none.
        if (!record.SetData(*raw.data))
            return _Fail("item " + std::to_string(raw.id) + " \"" + raw.name + "\" of group " +
                         raw.parentGroup + " could not be read (see the error lines before)");
        list.push_back(std::move(record));
        return true;
    };
    std::vector<std::string> ancestors;
    return _TraverseReccursivelyThroughGroup(parentGroup, ancestors, add);
}

// A group that is absent is an error, while one that is present but empty leaves an empty list and
// succeeds. Records are appended to what the list holds, so Init must have supplied fresh lists or
// a second load would double them.
template <class T>
bool Items::_PopulateFromTopGroup(RecordList<T>& list, const char* topGroup) {
    // The dictionary has the groups of every depth, so the name is found wherever the group stands
    // in the tree.
    if (!_groupsDictionary.contains(topGroup))
        return _Fail(std::string("the document has no top group ") + topGroup);
    if (!list) list = NewRecordList<T>();
    return _TraverseReccursivelyThroughGroupForPopulate(*list, topGroup);
}

bool Items::PopulateAllResourceItems() {
    return _PopulateFromTopGroup(_resourceItems, "RESOURCE_ITEMS");
}

// Four groups feed four separate lists. The first one that fails stops the rest, and its message
// is the one reported.
bool Items::PopulateAllBoosterPackItems() {
    return _PopulateFromTopGroup(_boosterPackItems, "BOOSTER_PACKS") &&
           _PopulateFromTopGroup(_booster2xAttackLevelItems, "BOOSTER_2X_ATTACK_LEVELS") &&
           _PopulateFromTopGroup(_booster2xProductionLevelItems, "BOOSTER_2X_PRODUCTION_LEVELS") &&
           _PopulateFromTopGroup(_boosterShieldLevelItems, "BOOSTER_SHIELD_LEVELS");
}

bool Items::PopulateAllSceneItems() {
    return _PopulateFromTopGroup(_sceneItems, "SCENE_ITEMS");
}

// These records are later found by position and not by id, so the order of the items in the
// document is the level numbering: the first item of PLAYER_LEVEL is level 1. Boss levels use the
// same record type as unit levels but a list of their own.
bool Items::PopulateAllLevelItems() {
    return _PopulateFromTopGroup(_playerLevelItems, "PLAYER_LEVEL") &&
           _PopulateFromTopGroup(_unitLevelItems, "UNIT_LEVEL") &&
           _PopulateFromTopGroup(_bossLevelItems, "BOSS_LEVEL");
}

// The items' names matter here: a mission number is resolved through names such as CAMPAIGN_05.
bool Items::PopulateAllMissionItems() {
    return _PopulateFromTopGroup(_missionItems, "MISSIONS");
}

bool Items::PopulateAllTutorialItems() {
    return _PopulateFromTopGroup(_tutorialItems, "TUTORIALS");
}

bool Items::PopulateAllMarketItems() {
    return _PopulateFromTopGroup(_marketItems, "MARKET");
}

bool Items::PopulateAllDailyRewards() {
    return _PopulateFromTopGroup(_dailyRewardItems, "DAILY_REWARDS");
}

bool Items::PopulateAllLocalNotifications() {
    return _PopulateFromTopGroup(_localNotificationItems, "LOCAL_NOTIFICATION");
}

bool Items::PopulateAllDialogues() {
    return _PopulateFromTopGroup(_dialoguesItems, "DIALOGUES");
}

bool Items::PopulateAllBossItems() {
    return _PopulateFromTopGroup(_bossItems, "BOSSES");
}

bool Items::PopulateAllLocationItems() {
    return _PopulateFromTopGroup(_locationItems, "LOCATIONS");
}

bool Items::PopulateAllProjectileItems() {
    return _PopulateFromTopGroup(_projectileItems, "PROJECTILES");
}

bool Items::PopulateAllShopItems() {
    return _PopulateFromTopGroup(_shopItems, "SHOP");
}

bool Items::PopulateAllCrateItems() {
    return _PopulateFromTopGroup(_crateItems, "CRATES");
}

bool Items::PopulateAllOtherGamesItems() {
    return _PopulateFromTopGroup(_otherGamesItems, "OTHER_GAMES");
}

bool Items::PopulateAllAchievementItems() {
    return _PopulateFromTopGroup(_achievementItems, "ACHIEVEMENTS");
}

// Copies the game-wide numbers and the unit caps from the raw items into the asset, so LoadConfigs
// with a text must have run before. Problems are logged and do not fail the import.
void Items::_FillGameConfigs(AppConfig& out) {
    out.gameConfigValues.clear();
    out.maxUnitCounts.clear();
    // The game-wide numbers are not needed to start: whatever is missing or unreadable reads 0,
    // as the readers of the document would take it.
    if (!_groupsDictionary.contains(kGameConfigs)) {
        engine::Log::Warning(std::string("Configuration: the document has no group ") + kGameConfigs +
                             "; no game-wide numbers and no unit caps");
        return;
    }

    // Returns true in each case, so one bad item does not end the walk and the rest of the group
    // is still read.
    auto fill = [&](const Data::ItemData& raw) {
        const std::string where =
            "item " + std::to_string(raw.id) + " \"" + raw.name + "\" of group " + raw.parentGroup;
        // This item carries an array of caps instead of a single number, so it must not reach the
        // code for "v" below.
        if (raw.name == kMaxUnitsCounts) {
            _FillUnitCaps(raw, where, out);
            return true;
        }
        // This lookup serves the error message alone; the value that is stored comes from
        // GetFloat.
        const engine::json::Value* value = Utils::GetObject(raw.data.get(), {"data", "C", "v"});
        if (!value || !value->IsNumber())
            engine::Log::Error("Configuration: " + where + " has no number \"v\" under \"C\"; it reads 0");
        const float number = Utils::GetFloat(raw.data.get(), {"data", "C", "v"}, 0.0f);
        // Keeps one entry for each name. If MISSION_COST is given as 5 and later as 8, the list
        // holds a single entry with 8, at the place of the first.
        const auto same = std::find_if(out.gameConfigValues.begin(), out.gameConfigValues.end(),
                                       [&](const auto& pair) { return pair.key == raw.name; });
        if (same != out.gameConfigValues.end()) {
            engine::Log::Warning("Configuration: " + raw.name + " is given twice in group " + kGameConfigs +
                                 "; the last value counts");
            same->value = number;
        } else {
            out.gameConfigValues.emplace_back(raw.name, number);
        }
        return true;
    };
    std::vector<std::string> ancestors;
    _TraverseReccursivelyThroughGroup(kGameConfigs, ancestors, fill);
}

// Reads an array of small objects that each map a unit id, written as text, to a number: the key
// "12" with the value 3 caps unit 12 at 3. Only the first member of each object counts.
void Items::_FillUnitCaps(const Data::ItemData& raw, const std::string& where, AppConfig& out) {
    const engine::json::Value* caps = Utils::GetObject(raw.data.get(), {"data", "C", "uc"});
    if (!caps || !caps->IsArray()) {
        engine::Log::Error("Configuration: " + where + " has no array \"uc\" under \"C\"; no unit caps");
        return;
    }
    for (const engine::json::Value& element : caps->Elements()) {
        if (!element.IsObject() || element.Size() == 0) {
            engine::Log::Error("Configuration: " + where +
                               " holds a cap that is not a unit id and a number: " + element.Print() +
                               "; it is skipped");
            continue;
        }
        const engine::json::Member& cap = element.Members().front();
        int unitId = 0;
        // A bad key or a bad value is reported but the cap is still stored; only elements with no
        // member to read are skipped.
        if (!Utils::TryParseInt(cap.key, unitId))
            engine::Log::Error("Configuration: " + where + " caps \"" + cap.key +
                               "\", which is not a unit id; it counts as unit 0");
        if (!cap.value.IsNumber())
            engine::Log::Error("Configuration: " + where + " gives unit " + std::to_string(unitId) +
                               " a cap that is not a number; it reads 0");
        const int count = Data::Truncate(cap.value.AsFloat());
        // The stored id is an enum value, so it is turned back into an int to compare it with the
        // parsed number.
        const auto same =
            std::find_if(out.maxUnitCounts.begin(), out.maxUnitCounts.end(),
                         [&](const auto& entry) { return static_cast<int>(entry.item) == unitId; });
        if (same != out.maxUnitCounts.end()) {
            engine::Log::Warning("Configuration: unit " + std::to_string(unitId) + " is capped twice in " +
                                 where + "; the last cap counts");
            same->count = count;
        } else {
            out.maxUnitCounts.push_back({static_cast<Data::SceneItemIDs>(unitId), count});
        }
    }
}

// Parses a document into an asset. A failed import leaves `out` as it was, because the result is
// built in a local asset first; the store's own lists, however, are replaced either way. The
// numbers kept in the store itself, such as missionCost and maxCounts, are not updated here.
bool Items::ImportConfig(std::string_view text, AppConfig& out, std::string& error) {
    AppConfig asset;
    if (!LoadConfigs(text, error)) return false;
    // Works on the raw items, so it has to come after the load has succeeded.
    _FillGameConfigs(asset);
    // From here on the asset shares the store's lists rather than copying them. A later load does
    // not disturb the asset, since Init gives the store new lists.
    asset.resourceItems = _resourceItems;
    asset.boosterPackItems = _boosterPackItems;
    asset.booster2xAttackLevelItems = _booster2xAttackLevelItems;
    asset.booster2xProductionLevelItems = _booster2xProductionLevelItems;
    asset.boosterShieldLevelItems = _boosterShieldLevelItems;
    asset.playerLevelItems = _playerLevelItems;
    asset.unitLevelItems = _unitLevelItems;
    asset.bossLevelItems = _bossLevelItems;
    asset.sceneItems = _sceneItems;
    asset.missionsItems = _missionItems;
    asset.tutorialItems = _tutorialItems;
    asset.marketItems = _marketItems;
    asset.dailyRewardItems = _dailyRewardItems;
    asset.localNotificationItems = _localNotificationItems;
    asset.dialogueItems = _dialoguesItems;
    asset.bossItems = _bossItems;
    asset.locationItems = _locationItems;
    asset.projectileItems = _projectileItems;
    asset.shopItems = _shopItems;
    asset.achievementItems = _achievementItems;
    asset.crateItems = _crateItems;
    asset.otherGamesItems = _otherGamesItems;
    // Only a complete result reaches the caller's asset.
    out = std::move(asset);
    error.clear();
    return true;
}

// Attaches the store to a ready asset. Its address is kept in _configObject and read again by
// later lookups, so the asset must outlive the store or stay alive until another load replaces it.
void Items::LoadConfigs(AppConfig& appConfig, const std::function<void()>& callback) {
    Init();
    // Drops a document parsed earlier; this way of loading takes nothing from it.
    _config = engine::json::Value();
    appConfig.Init();
    Share(_resourceItems, appConfig.resourceItems);
    Share(_boosterPackItems, appConfig.boosterPackItems);
    Share(_booster2xAttackLevelItems, appConfig.booster2xAttackLevelItems);
    Share(_booster2xProductionLevelItems, appConfig.booster2xProductionLevelItems);
    Share(_boosterShieldLevelItems, appConfig.boosterShieldLevelItems);
    Share(_playerLevelItems, appConfig.playerLevelItems);
    Share(_unitLevelItems, appConfig.unitLevelItems);
    Share(_bossLevelItems, appConfig.bossLevelItems);
    Share(_sceneItems, appConfig.sceneItems);
    Share(_missionItems, appConfig.missionsItems);
    Share(_tutorialItems, appConfig.tutorialItems);
    Share(_marketItems, appConfig.marketItems);
    Share(_dailyRewardItems, appConfig.dailyRewardItems);
    Share(_localNotificationItems, appConfig.localNotificationItems);
    Share(_dialoguesItems, appConfig.dialogueItems);
    Share(_bossItems, appConfig.bossItems);
    Share(_locationItems, appConfig.locationItems);
    Share(_projectileItems, appConfig.projectileItems);
    Share(_shopItems, appConfig.shopItems);
    Share(_crateItems, appConfig.crateItems);
    Share(_otherGamesItems, appConfig.otherGamesItems);
    Share(_achievementItems, appConfig.achievementItems);
    // Must be set before InitGameConfigs. That call asks GetItemByName, which would otherwise
    // search the raw items that Init has just emptied and find no numbers.
    _configObject = &appConfig;
    InitGameConfigs();
    // Runs inside this call, with the lists and numbers ready but before the mission routine is
    // started. That routine needs a host and is left out when there is none.
    if (callback) callback();
    if (engine::Component* host = RoutineHost::Get()) host->StartCoroutine(_LoadMissionConfigs());
}

// ---------------------------------------------------------------- game-wide numbers

std::optional<Data::ItemData> Items::_GameConfigItem(std::string_view itemName) const {
    using engine::json::Value;
    // Rebuilds a raw item in the shape the document has, with the value under data, C and then "v"
    // or "uc", so that InitGameConfigs can read either source with the same code. Name, group and
    // data are what it fills in. _configObject must be set, which GetItemByName checks before
    // calling.
    Value c = Value::Object();
    // The caps item is answered even when the asset has no caps, and then holds an empty array. A
    // number the asset does not have gives no item at all.
    if (itemName == kMaxUnitsCounts) {
        Value caps = Value::Array();
        for (const auto& cap : _configObject->maxUnitCounts) {
            Value entry = Value::Object();
            // One object for each cap, with the id as text, because the reader takes only the
            // first member of each element.
            entry.Add(std::to_string(static_cast<int>(cap.item)), Value::Integer(cap.count));
            caps.Push(std::move(entry));
        }
        c.Add("uc", std::move(caps));
    } else {
        const auto& values = _configObject->gameConfigValues;
        // Searched from the end, so that the last of several equal keys counts, the same rule as
        // in the import.
        const auto last = std::find_if(values.rbegin(), values.rend(),
                                       [&](const auto& pair) { return pair.key == itemName; });
        if (last == values.rend()) return std::nullopt;
        c.Add("v", Value::Number(last->value));
    }
    Value sections = Value::Object();
    sections.Add("C", std::move(c));
    Value item = Value::Object();
    item.Add("name", Value::String(itemName));
    item.Add("data", std::move(sections));

    Data::ItemData raw;
    raw.name = std::string(itemName);
    raw.parentGroup = kGameConfigs;
    raw.data = std::make_shared<const Value>(std::move(item));
    return raw;
}

// Has two sources. While an asset is attached, the game-wide group is answered from it alone, even
// when the name is missing there. Other groups, or a store loaded from text, are searched in the
// raw items, where the first match among the group's direct items is returned as a copy.
std::optional<Data::ItemData> Items::GetItemByName(std::string_view groupName,
                                                   std::string_view itemName) const {
    if (groupName == kGameConfigs && _configObject) return _GameConfigItem(itemName);
    for (const auto& raw : _items)
        if (raw.parentGroup == groupName && raw.name == itemName) return raw;
    return std::nullopt;
}

// Fills the store's own numbers and unit caps through GetItemByName, so it works for an attached
// asset and for raw items alike.
void Items::InitGameConfigs() {
    // An item that does not exist leaves the field at its former value, be it the default or one
    // from an earlier load.
    auto number = [this](std::string_view name, int& field) {
        if (const auto item = GetItemByName(kGameConfigs, name))
            field = Utils::GetInt(item->data.get(), {"data", "C", "v"}, 0);
    };
    number("MONEY_RESOURCE_BONUS_THRESHOLD_L", moneyBonusThresholdLimit);
    number("MISSION_COST", missionCost);
    number("CONFIG_HASH_KEY", configHashKey);

    // Caps from an earlier load must go, or units that have none now would keep their old ones.
    maxCounts.clear();
    if (const auto item = GetItemByName(kGameConfigs, kMaxUnitsCounts)) {
        const engine::json::Value* caps = Utils::GetObject(item->data.get(), {"data", "C", "uc"});
        if (caps) {
            for (const engine::json::Value& element : caps->Elements()) {
                // front() needs at least one member, so empty elements are passed over.
                if (element.Size() == 0) continue;
                const engine::json::Member& cap = element.Members().front();
                const int unitId = Utils::ParseStringToInt(cap.key);
                const int count = Data::Truncate(cap.value.AsFloat());
                // try_emplace leaves an existing entry alone and says so in `second`. With caps 3
                // and then 5 for unit 12, the second insert is refused and the assignment below
                // makes it 5.
                if (!maxCounts.try_emplace(unitId, count).second) {
                    // A unit capped twice: the later cap counts.
                    engine::Log::Warning("Unit " + std::to_string(unitId) +
                                         " is capped twice; the last cap counts");
                    maxCounts[unitId] = count;
                }
            }
        }
    }
    number("MISSIONS_COUNT", missionsCount);
}

// 999 stands for a unit without a cap. A cap of 0 is a real entry and is returned as 0.
int Items::GetMaxCount(int unitId) const {
    const auto it = maxCounts.find(unitId);
    return it == maxCounts.end() ? 999 : it->second;
}

// ---------------------------------------------------------------- lookups by id

const Data::ResourceItemData* Items::GetResourceItem(int itemId) const {
    // Like the other lookups by id below, this gives null for an id that is not in the list, so
    // the result has to be checked before use.
    return FindById(_resourceItems, itemId);
}
const Data::SceneItemData* Items::GetSceneItemById(int itemId) const {
    return FindById(_sceneItems, itemId);
}
// Takes the record's item id. GetUnitLevelItem takes a level number, which is a position in the
// same list.
const Data::UnitLevelItemData* Items::GetUnitLevelItemById(int itemId) const {
    return FindById(_unitLevelItems, itemId);
}
// Takes the item id of the mission; GetMissionItem is the one for a mission number.
const Data::MissionItemData* Items::GetMissionItemFromId(int itemId) const {
    return FindById(_missionItems, itemId);
}
const Data::BossItemData* Items::GetBossItem(int bossId) const {
    return FindById(_bossItems, bossId);
}
const Data::LocationItemData* Items::GetLocationItem(int locationId) const {
    return FindById(_locationItems, locationId);
}
const Data::BoosterPackItemData* Items::GetBoosterPackItem(int itemId) const {
    return FindById(_boosterPackItems, itemId);
}
const Data::MarketItemData* Items::GetMarketItem(int itemId) const {
    return FindById(_marketItems, itemId);
}
const Data::ShopItemData* Items::GetShopItem(int itemId) const {
    return FindById(_shopItems, itemId);
}
const Data::CrateItemData* Items::GetCrateItem(int itemId) const {
    return FindById(_crateItems, itemId);
}
const Data::OtherGamesItemData* Items::GetOtherGameItem(int itemId) const {
    return FindById(_otherGamesItems, itemId);
}
const Data::ProjectileItemData* Items::GetProjectileItem(int projectileId) const {
    return FindById(_projectileItems, projectileId);
}
const Data::DialoguesData* Items::GetDialogueItem(int itemId) const {
    return FindById(_dialoguesItems, itemId);
}
const Data::DailyRewardItemData* Items::GetDailyRewardItem(int itemId) const {
    return FindById(_dailyRewardItems, itemId);
}
const Data::LocalNotificationData* Items::GetLocalNotificationItem(int itemId) const {
    return FindById(_localNotificationItems, itemId);
}

// ---------------------------------------------------------------- lookups by another key

const Data::TutorialItemData* Items::GetTutorialItem(int mission) const {
    // Matches the mission a tutorial is meant for, not its item id, and the first match wins. The
    // list is used without a null test here and in the lookups below, so Init or a load must have
    // run.
    for (const auto& tutorial : *_tutorialItems)
        if (tutorial.targettedMission == mission) return &tutorial;
    return nullptr;
}

const Data::LocationItemData* Items::GetLocationItemFromLocationType(Data::LocationType locationType) const {
    // Compares the type stored in each record, whereas GetLocationItem with a type first maps it
    // to a fixed item id.
    for (const auto& location : *_locationItems)
        if (location.locationType == locationType) return &location;
    return nullptr;
}

const Data::LocationItemData* Items::GetLocationItem(Data::LocationType locationType) const {
    // A type without an id gives null, and so does an id that has no record.
    const auto id = Data::LocationIdOf(locationType);
    return id ? GetLocationItem(static_cast<int>(*id)) : nullptr;
}

Data::LocationType Items::GetLocationTypeFromMission(int mission) const {
    // Both ends belong to the range: a location running from 1 to 10 still includes mission 10. If
    // ranges overlap, the first record in the list wins; a mission outside them all falls back to
    // LOCATION_1.
    for (const auto& location : *_locationItems)
        if (location.startMisison <= mission && location.endMission >= mission) return location.locationType;
    return Data::LocationType::LOCATION_1;
}

Data::LocationType Items::GetLocationType(int campaign) const {
    // Goes through the table of known location ids instead of the list, so that table decides the
    // order when ranges overlap. Ids without a record are passed over, and a location whose id is
    // not in the table is not considered.
    for (const auto& [name, id] : Data::LocationIDsNames()) {
        const Data::LocationItemData* location = GetLocationItem(static_cast<int>(id));
        if (location && location->startMisison <= campaign && location->endMission >= campaign)
            return location->locationType;
    }
    return Data::LocationType::LOCATION_1;
}

// ---------------------------------------------------------------- levels

const Data::PlayerLevelItemData* Items::GetPlayerLevelItem(int level) const {
    const auto* record = LevelAt(_playerLevelItems, level, SizeOf(_playerLevelItems));
    // Only the first miss is logged, so code that keeps asking for a bad level does not flood the
    // log. Init does not reset the flag, so it holds for the life of the store.
    if (!record && !_playerLevelMissLogged) {
        _playerLevelMissLogged = true;
        engine::Log::Error("Player level " + std::to_string(level) + " asked for, outside 1 to " +
                           std::to_string(SizeOf(_playerLevelItems)));
    }
    return record;
}

const Data::UnitLevelItemData* Items::GetUnitLevelItem(int level) const {
    const auto* record = LevelAt(_unitLevelItems, level, SizeOf(_unitLevelItems));
    // Unit levels have a flag of their own, so a logged player level miss does not hide this one.
    if (!record && !_unitLevelMissLogged) {
        _unitLevelMissLogged = true;
        engine::Log::Error("Unit level " + std::to_string(level) + " asked for, outside 1 to " +
                           std::to_string(SizeOf(_unitLevelItems)));
    }
    return record;
}

const Data::UnitLevelItemData* Items::GetBossLevelItem(int level) const {
    // The last boss level is never answered.
    const std::size_t count = SizeOf(_bossLevelItems);
    // With 10 records the limit is 9, so level 9 is answered and level 10 gives null. An empty
    // list is handled apart because the count is unsigned and 0 minus 1 would wrap to a huge
    // number.
    return LevelAt(_bossLevelItems, level, count == 0 ? 0 : count - 1);
}

const Data::BoosterLevelItemData* Items::GetBooster2XAttackLevelItem(int level) const {
    // The three booster lookups give null outside their range and log nothing, unlike those for
    // player and unit levels.
    return LevelAt(_booster2xAttackLevelItems, level, SizeOf(_booster2xAttackLevelItems));
}

const Data::BoosterLevelItemData* Items::GetBooster2xProductionLevelItem(int level) const {
    return LevelAt(_booster2xProductionLevelItems, level, SizeOf(_booster2xProductionLevelItems));
}

const Data::BoosterLevelItemData* Items::GetBoosterShieldLevelItem(int level) const {
    return LevelAt(_boosterShieldLevelItems, level, SizeOf(_boosterShieldLevelItems));
}

// ---------------------------------------------------------------- missions

std::string Items::CampaignMissionName(int mission) {
    // The custom mission has a fixed name and must be caught first, or its number would turn into
    // CAMPAIGN_692.
    if (mission == Data::Ids::CUSTOM_MISSION) return "CUSTOM_CAMPAIGN";
    // Numbers up to 9 get a leading zero: 5 becomes CAMPAIGN_05, 12 becomes CAMPAIGN_12. The names
    // in the document must be written the same way to be found.
    return (mission <= 9 ? "CAMPAIGN_0" : "CAMPAIGN_") + std::to_string(mission);
}

const Data::MissionItemData* Items::GetMissionItem(int mission) const {
    const std::string wanted = CampaignMissionName(mission);
    const Data::MissionItemData* found = nullptr;
    // The loop does not stop at a match, so the last of several missions with the same name
    // counts, unlike the id lookups, where the first one does.
    for (const auto& record : *_missionItems)
        if (record.name == wanted) found = &record;
    return found;
}

const Data::MissionItemData* Items::GetLinkedMissionItemFromBossId(int bossId) const {
    // linkedMission is an item id, not a mission number, hence the lookup by id. An unknown boss
    // and a link that leads nowhere both give null.
    const Data::BossItemData* boss = GetBossItem(bossId);
    return boss ? GetMissionItemFromId(boss->linkedMission) : nullptr;
}

// ---------------------------------------------------------------- unit lists and rank

std::vector<int> Items::GetAllUnitsList() const {
    // Ground units come first and air units after them. Repeated ids are kept, and a missing
    // roster just adds nothing.
    std::vector<int> units = RosterItems(*this, Data::Ids::GROUND_ROSTER);
    const std::vector<int> air = RosterItems(*this, Data::Ids::AIR_ROSTER);
    units.insert(units.end(), air.begin(), air.end());
    return units;
}

std::vector<int> Items::GetNPCList() const {
    std::vector<int> units;
    // Takes the id from each entry of the list and leaves its slot aside; without the list the
    // result is empty.
    if (const Data::MarketItemData* list = GetMarketItem(Data::Ids::OPPONENT_ROSTER))
        for (const auto& [id, slot] : list->items)
            units.push_back(id);
    return units;
}

std::vector<int> Items::GetSevenDaysRewards() const {
    return RosterItems(*this, Data::Ids::SEVEN_DAY_REWARDS);
}

int Items::GetPlayerRankFromXP(int xp) const {
    // Assumes that requiredXP rises with the level, since the search goes from the top down and
    // stops at the first level whose requirement is met. With requirements 0, 100 and 300, 150
    // points fail at 300 and pass at 100, which is index 1 and so rank 2.
    const auto& levels = *_playerLevelItems;
    // The test compares before it decrements, so the index runs from the last element to 0 without
    // the unsigned value wrapping. An empty list, or points below each requirement, ends at rank
    // 1.
    for (std::size_t i = levels.size(); i-- > 0;)
        if (levels[i].requiredXP <= xp) return static_cast<int>(i) + 1;
    return 1;
}
