// Imports the shipped configuration document and layout file and checks every rule the game relies
// on; the same rules as tools/content/content_rules.py, read from the imported records (and from a
// record's own "data" where the record keeps no field for a key).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "RecordTestUtil.h"
#include "data/AppConfig.h"
#include "data/Config.h"
#include "data/Enums.h"
#include "data/Items.h"
#include "engine/json/JsonValue.h"
#include "engine/log/Log.h"
#include "progress/Utils.h"

namespace {

using engine::json::Value;
using Json = std::shared_ptr<const Value>;

// A file that can't be opened gives an empty string, which the tests assert against before they
// judge the content. Binary mode keeps any '\r' in the text, so the line-end rule in Missions can
// see it.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// MUDFRONT_SOURCE_DIR is a macro from the build that must expand to a string literal, since it is
// passed straight to std::string.
const std::string kDocumentPath = std::string(MUDFRONT_SOURCE_DIR) + "/assets/gameconfig.json";
const std::string kLayoutPath = std::string(MUDFRONT_SOURCE_DIR) + "/assets/missionconfig.txt";

// Compared as a whole set, so an extra resource is reported just like a missing one.
const std::set<int> kResources = {148, 151, 152, 155, 257, 272};
// Must stay in ascending order: it is compared with sorted id lists, and Crates takes its first
// entries as the lowest booster ids.
const std::vector<int> kBoosters = {106, 107, 108, 649, 650, 651, 711};
// Ordered lists that must exist. Lists has a second table, keyed by the same ids, that says which
// kind of record each list names.
const std::set<int> kMarkets = {159, 645, 260, 451, 223, 265, 308, 544, 703, 286, 1001, 658, 694, 701, 285};
const std::set<int> kCrates = {291, 292, 535};
const std::map<int, Data::LocationType> kLocations = {{445, Data::LocationType::LOCATION_1},
                                                      {448, Data::LocationType::GALLIPOLI},
                                                      {449, Data::LocationType::SOMME}};
const std::map<int, std::string> kTutorialEvents = {
    {112, "TUTORIAL_INTRO"}, {117, "TUTORIAL_DRAG_N_DROP"}, {664, "TUTORIAL_BOOSTER"}};
const std::set<int> kDialogues = {269, 271};
// Items that a shop entry of the same id must sell and grant; Shop checks this pairing.
const std::set<int> kUnlockItems = {311, 347, 406, 407, 709, 716, 718};
// Maps a shop item to the crate it must open, so 283 has to list crate 292 among its linked
// rewards.
const std::map<int, int> kCrateShopItems = {{283, 292}, {293, 291}, {534, 535}};
// Allowed in reward maps by its id alone, since it is added by hand to the rewardable ids in Ids.
constexpr int kBomberReward = 545;
const std::set<std::string> kDifficulties = {"EASY", "MEDIUM", "HARD", "NIGHTMARE"};
const char* const kGameConfigNames[] = {"MONEY_RESOURCE_BONUS_THRESHOLD_L",
                                        "MISSION_COST",
                                        "CONFIG_HASH_KEY",
                                        "MISSIONS_COUNT",
                                        "GET_REWARD_BY_AD_MULTIPLYER",
                                        "OTHER_GAMES_OPEN_REWARD",
                                        "RATE_APP_REWARD",
                                        "SHARE_APP_REWARD"};
const char* const kBossUnits[] = {"BOSS_GRUNT", "MAD_MARKO",    "MEGA_MAN",
                                  "KATYUSHA",   "WHISKEY_JACK", "THUNDER_HUNTER"};

// Flag keys per section of the records that read them.
const std::map<std::string, std::set<std::string>> kUnitFlags = {
    {"C", {"dd", "drffu", "hsh", "iag", "iv", "iau", "dak"}},
    {"W", {"at", "iw", "cb", "wat"}},
    {"AB", {"iab", "iabu"}},
    {"A", {"rh", "ita", "itr", "ip", "ato"}},
    {"R", {"ss", "rp", "invos"}}};

// Walks two levels down, to data[section][key]. Callers take null to mean that the key is not
// there.
const Value* Raw(const Json& data, std::string_view section, std::string_view key) {
    return Utils::GetObject(data.get(), {section, key});
}
bool IsNumber(const Value* v) {
    return v && v->IsNumber();
}
// A missing value and one that is not a number both give the default, so a caller that must tell
// them apart has to ask Raw.
float Num(const Json& data, std::string_view section, std::string_view key, float def) {
    const Value* v = Raw(data, section, key);
    return IsNumber(v) ? v->AsFloat() : def;
}
// An absent key and a value that is not a string both come back as empty text. Rules that treat
// the two differently look at Raw first, as the difficulty check in Missions does.
std::string Text(const Json& data, std::string_view section, std::string_view key) {
    const Value* v = Raw(data, section, key);
    return v && v->IsString() ? v->AsString() : std::string();
}
// Tests that the first `parts` pieces between colons are numbers. With two parts "3:5" passes and
// "3" fails; further pieces, as in "3:5:x", are not looked at.
bool RangeOk(const std::string& text, std::size_t parts) {
    std::vector<std::string> bits;
    std::stringstream in(text);
    for (std::string bit; std::getline(in, bit, ':');)
        bits.push_back(bit);
    // std::getline yields no piece after a final ':', so the empty one is added by hand: "3:"
    // becomes "3" and "".
    if (!text.empty() && text.back() == ':') bits.emplace_back();
    if (bits.size() < parts) return false;
    float number = 0;
    for (std::size_t i = 0; i < parts; ++i)
        if (!Utils::TryParseFloat(bits[i], number)) return false;
    return true;
}
// Drops the counts and sorts the ids, for rules that only ask which keys a map names.
std::set<int> Keys(const Data::OrderedIntMap& map) {
    std::set<int> keys;
    for (const auto& [key, value] : map)
        keys.insert(key);
    return keys;
}
template <class T>
std::map<int, const T*> ById(const std::vector<T>& list) {
    // The map points into the given vector, so the vector must outlive it and must not be resized
    // meanwhile. When an id occurs twice, try_emplace keeps the first record; Ids reports the
    // duplicate.
    std::map<int, const T*> byId;
    for (const auto& record : list)
        byId.try_emplace(record.itemId, &record);
    return byId;
}

// Checks the imported content; each broken rule adds one text naming what is wrong.
class Validator {
public:
    // Only references are kept, so the importer, the asset and the layout text must outlive the
    // validator.
    Validator(const Items& imported, const AppConfig& asset, const std::string& layout)
        : _items(imported), _asset(asset), _layout(layout) {}

    // The order matters. Ids fills the lookup maps, the rewardable ids and the top rank that later
    // steps read, and Lists fills the two rosters that Tutorials and Bosses need. Errors pile up
    // in the member, so a second call on the same object would report them twice.
    std::vector<std::string> Run() {
        RawItems();
        Ids();
        Resources();
        Units();
        Lists();
        Levels();
        Boosters();
        Missions();
        Locations();
        Tutorials();
        Dialogues();
        Bosses();
        Shop();
        Crates();
        Others();
        GameConfigs();
        return _errors;
    }

private:
    // Records a failure and carries on, so one run can list many broken rules. The text is built
    // before the call even when the rule holds, so the expressions in it must be valid in both
    // cases.
    void Need(bool ok, const std::string& text) {
        if (!ok) _errors.push_back(text);
    }

    // Flags must be numbers: the readers take the literal true as false. Texts write spaces as '%'.
    void Literals(const Value& node, const std::string& where) {
        // Recurses through the whole value. Objects add their key to the path, as in "SHOP item
        // 283.data.C"; arrays add no index, so an element is reported under the path of its array.
        if (node.IsFlag() || node.IsNull()) {
            Need(false, where + ": JSON true/false/null read as false; write flags as the number 1");
        } else if (node.IsString()) {
            Need(node.AsString().find(' ') == std::string::npos, where + ": write spaces in texts as '%'");
        } else if (node.IsObject()) {
            for (const auto& member : node.Members())
                Literals(member.value, where + "." + member.key);
        } else if (node.IsArray()) {
            for (const auto& element : node.Elements())
                Literals(element, where);
        }
    }

    // Covers the raw items of the import, so a rule here also reaches items for which the asset
    // has no record list.
    void RawItems() {
        for (const auto& raw : _items._items) {
            const std::string where = raw.parentGroup + " item " + std::to_string(raw.id);
            Literals(*raw.data, where);
            const Value* id = raw.data->Find("id");
            // The id is read from the item's JSON, not from the imported raw.id, which is an int
            // and could not show a fraction. For 12.5 the floor is 12, so the two sides differ and
            // the item is named.
            Need(id && id->IsNumber() && std::floor(id->AsFloat()) == id->AsFloat(),
                 where + ": id must be whole");
        }
    }

    // A flag that is absent passes. One that is present must be a number equal to 0 or 1, so 2,
    // "1" and true are all reported.
    void Flags(const Json& data, const std::map<std::string, std::set<std::string>>& keys,
               const std::string& where) {
        for (const auto& [section, names] : keys)
            for (const auto& key : names)
                if (const Value* v = Raw(data, section, key))
                    Need(IsNumber(v) && (v->AsFloat() == 0 || v->AsFloat() == 1),
                         where + ": flag " + section + "." + key + " must be 0 or 1");
    }

    // Type -1 stands for no price and passes, so callers that require a price test for -1
    // themselves. A price of 0 is allowed.
    void Price(const Data::CostData& cost, const std::string& where) {
        if (cost.costType == -1) return;
        Need(kResources.contains(cost.costType),
             where + ": price type " + std::to_string(cost.costType) + " is not a resource");
        Need(cost.cost >= 0, where + ": negative price");
    }

    // Relies on _rewardable, so it may only run after Ids. A count of 0 is reported as well as a
    // negative one.
    void Rewards(const Data::OrderedIntMap& map, const std::string& where) {
        for (const auto& [key, count] : map) {
            Need(_rewardable.contains(key),
                 where + ": names id " + std::to_string(key) + ", which is not a rewardable item");
            Need(count > 0, where + ": count of " + std::to_string(key) + " must be positive");
        }
    }

    // Gives the ids of an ordered list by rising slot: the entries 56 at slot 1 and 60 at slot 0
    // come back as 60, 56. Equal slots fall back to the lower id.
    std::vector<int> Members(int listId) const {
        // An unknown list gives no ids, so loops over it do nothing; Lists names the missing list
        // itself. The lookup uses at() because operator[] is not available in a const method.
        const auto* list = _markets.contains(listId) ? _markets.at(listId) : nullptr;
        if (!list) return {};
        std::vector<std::pair<int, int>> bySlot;
        for (const auto& [id, slot] : list->items)
            bySlot.emplace_back(slot, id);
        std::sort(bySlot.begin(), bySlot.end());
        std::vector<int> ids;
        for (const auto& [slot, id] : bySlot)
            ids.push_back(id);
        return ids;
    }

    // Besides checking ids, this step sets up the lookups for the rest of the run, so it has to
    // come before any rule that uses a map or Rewards.
    void Ids() {
        // Unique within each list and across lists (the top group owning each id).
        std::map<int, std::string> owner;
        // Repeats are counted first, so an id used three times in a group gives one error and not
        // two. `owner` is shared by the calls, which is how clashes between groups come to light.
        auto list = [&](const std::string& group, std::vector<int> ids) {
            std::map<int, int> counts;
            for (int id : ids)
                ++counts[id];
            for (const auto& [id, count] : counts) {
                Need(count == 1,
                     group + ": id " + std::to_string(id) + " used " + std::to_string(count) + " times");
                // try_emplace leaves the earlier entry alone. If id 5 is in SHOP and again in
                // CRATES, the owner stays SHOP and the text names both groups in that order.
                const auto [it, fresh] = owner.try_emplace(id, group);
                Need(fresh || it->second == group,
                     "id " + std::to_string(id) + " is used by " + it->second + " and by " + group);
            }
        };
        // The record lists are held through pointers, hence the dereference. Duplicates are kept
        // in the result so that `list` can count them.
        auto ids = [](const auto& records) {
            std::vector<int> out;
            for (const auto& r : *records)
                out.push_back(r.itemId);
            return out;
        };
        list("RESOURCE_ITEMS", ids(_asset.resourceItems));
        list("BOOSTER_PACKS", ids(_asset.boosterPackItems));
        list("BOOSTER_2X_ATTACK_LEVELS", ids(_asset.booster2xAttackLevelItems));
        list("BOOSTER_2X_PRODUCTION_LEVELS", ids(_asset.booster2xProductionLevelItems));
        list("BOOSTER_SHIELD_LEVELS", ids(_asset.boosterShieldLevelItems));
        list("SCENE_ITEMS", ids(_asset.sceneItems));
        list("PLAYER_LEVEL", ids(_asset.playerLevelItems));
        list("UNIT_LEVEL", ids(_asset.unitLevelItems));
        list("BOSS_LEVEL", ids(_asset.bossLevelItems));
        list("MISSIONS", ids(_asset.missionsItems));
        list("TUTORIALS", ids(_asset.tutorialItems));
        list("MARKET", ids(_asset.marketItems));
        list("DAILY_REWARDS", ids(_asset.dailyRewardItems));
        list("LOCAL_NOTIFICATION", ids(_asset.localNotificationItems));
        list("DIALOGUES", ids(_asset.dialogueItems));
        list("BOSSES", ids(_asset.bossItems));
        list("LOCATIONS", ids(_asset.locationItems));
        list("PROJECTILES", ids(_asset.projectileItems));
        list("SHOP", ids(_asset.shopItems));
        list("CRATES", ids(_asset.crateItems));
        list("OTHER_GAMES", ids(_asset.otherGamesItems));
        list("ACHIEVEMENTS", ids(_asset.achievementItems));
        // The ids of this group are gathered from the raw items by their parent group, as the
        // pairs in gameConfigValues are used here only by key and value.
        std::vector<int> configIds;
        for (const auto& raw : _items._items)
            if (raw.parentGroup == "GAME_CONFIGS") configIds.push_back(raw.id);
        list("GAME_CONFIGS", configIds);

        // These maps point into the asset's vectors. Elsewhere a record is fetched with operator[]
        // only after contains(), because operator[] on a missing id would add a null pointer that
        // later loops over the map would dereference.
        _units = ById(*_asset.sceneItems);
        _resources = ById(*_asset.resourceItems);
        _boosters = ById(*_asset.boosterPackItems);
        _markets = ById(*_asset.marketItems);
        _shops = ById(*_asset.shopItems);
        _missions = ById(*_asset.missionsItems);
        _bosses = ById(*_asset.bossItems);
        _crates = ById(*_asset.crateItems);
        _projectiles = ById(*_asset.projectileItems);
        // What a reward map may name: resources, boosters, crates, units, the bomber item, unlocks.
        for (const auto& [id, r] : _resources)
            _rewardable.insert(id);
        for (const auto& [id, r] : _boosters)
            _rewardable.insert(id);
        for (const auto& [id, r] : _crates)
            _rewardable.insert(id);
        for (const auto& [id, r] : _units)
            _rewardable.insert(id);
        // The bomber item and the unlock items are added by id, whether or not a record was found;
        // Shop checks that the unlock items are really sold.
        _rewardable.insert(kBomberReward);
        _rewardable.insert(kUnlockItems.begin(), kUnlockItems.end());
        // Ranks count from 1, so the number of rank records is also the highest rank a player can
        // reach: 30 records mean rank 30.
        _topRank = static_cast<int>(_asset.playerLevelItems->size());
    }

    // Starting exactly at the cap is allowed, while a cap or production time of 0 is not.
    void Resources() {
        std::set<int> ids;
        for (const auto& [id, r] : _resources)
            ids.insert(id);
        Need(ids == kResources, "resources must be exactly the six resource ids");
        for (const auto& [id, r] : _resources) {
            const std::string where = "resource " + std::to_string(id);
            Need(r->productionTime > 0, where + " needs a positive production time");
            Need(r->max > 0, where + " needs a positive cap");
            Need(r->initialCount <= r->max, where + " starts above its cap");
        }
        // Only these two resources must have a production rate. The contains() guard keeps a
        // missing one from being dereferenced; the set comparison above has already reported it.
        for (int id : {151, 257})
            if (_resources.contains(id))
                Need(_resources[id]->productionRate > 0,
                     "resource " + std::to_string(id) + " needs a production rate");
    }

    // Compares typed fields where the record has them and goes back to the raw data where it
    // matters whether a key was written at all.
    void Units() {
        std::set<int> levelIds;
        for (const auto& level : *_asset.unitLevelItems)
            levelIds.insert(level.itemId);
        // Runs from the enum to the records, so an enum name without a record is found even if no
        // list mentions it.
        for (const auto& [name, id] : Data::SceneItemIDsNames())
            Need(_units.contains(static_cast<int>(id)), "unit " + std::string(name) + " has no record");
        for (const auto& [id, u] : _units) {
            const std::string where = "unit " + std::to_string(id);
            Flags(u->data, kUnitFlags, where);
            Price(u->cost, where);
            if (u->hireCost) Price(*u->hireCost, where + " hire");
            Rewards(u->hireRewards, where + " hire rewards");
            // "gr" is read as an array of objects whose member names are resource ids, as in
            // [{"151": 5}]. A name that is not an integer is reported in the same way as an
            // unknown id, and the map is asked only once parsing has succeeded.
            if (const Value* gained = Raw(u->data, "C", "gr"))
                for (const auto& element : gained->Elements())
                    for (const auto& member : element.Members()) {
                        int key = 0;
                        Need(Utils::TryParseInt(member.key, key) && _resources.contains(key),
                             where + ": gains unknown resource " + member.key);
                    }
            for (int key : Keys(u->attackAffinity))
                Need(_units.contains(key), where + ": affinity names unknown unit " + std::to_string(key));
            for (int key : u->requiredItems)
                Need(_units.contains(key), where + ": requires unknown unit " + std::to_string(key));
            // Upgrade keys are ids of unit level records, not level numbers, so they are looked up
            // in the ids gathered at the top.
            for (int key : Keys(u->npcUnitUpgrades))
                Need(levelIds.contains(key),
                     where + ": enemy upgrade names unknown unit level " + std::to_string(key));
            // Presence is taken from the raw data, because linkedProjectile holds some value even
            // when the key was never written. Without this test, units that fire nothing would be
            // checked against the projectiles.
            const bool linksProjectile = Raw(u->data, "A", "lp") != nullptr;
            if (linksProjectile)
                Need(_projectiles.contains(u->linkedProjectile), where + ": fires an unknown projectile");
            if (u->isProjectile)
                Need(linksProjectile, where + ": a projectile unit needs a linked projectile");
            // Checked only when the key exists. "1:2:3" passes, while "1:2" has too few pieces.
            if (Raw(u->data, "A", "atv"))
                Need(RangeOk(Text(u->data, "A", "atv"), 3),
                     where + ": \"atv\" needs three ':'-separated numbers");
            // Text() gives "" for a bare JSON number, and RangeOk finds no piece in that, so the
            // value has to be written as a string.
            if (Raw(u->data, "AAIR", "wt"))
                Need(RangeOk(Text(u->data, "AAIR", "wt"), 1), where + ": AAIR wt must be a number text");
            // Units that do not walk may have a speed or prepare time of 0, so both rules sit
            // behind this test.
            if (u->isWalkable) {
                Need(u->speed > 0, where + ": a walking unit needs a positive speed");
                Need(u->prepareTimeNew > 0, where + ": a walking unit needs a positive prepare time");
            }
            // The starting value serves as the default for the maximum, so a unit without "hmx"
            // compares its health with itself and passes. With "h" at 100, a maximum of 80 is
            // reported and one of 100 is fine. Damage works the same way with "hp" and "hpmx".
            const float health = Num(u->data, "C", "h", 0), damage = Num(u->data, "A", "hp", 0);
            Need(health <= Num(u->data, "C", "hmx", health), where + ": health falls with level");
            Need(damage <= Num(u->data, "A", "hpmx", damage), where + ": damage falls with level");
            Need(u->bunchCount >= 1, where + ": bunch count below 1");
            Need(u->unlockRank >= 1, where + ": unlock rank below 1");
        }
        for (const char* name : kBossUnits) {
            // The parsed id is optional. A name that does not parse, or a unit without a record,
            // is passed over here because there is no health to read.
            const auto id = Data::ParseSceneItemIDs(name);
            if (id && _units.contains(static_cast<int>(*id)))
                Need(_units[static_cast<int>(*id)]->healthPoints > 0,
                     std::string("boss unit ") + name + " needs health");
        }
    }

    // Checks that the ordered lists exist, are densely numbered and name records of the right
    // kind, then stores the two rosters for later steps.
    void Lists() {
        for (int id : kMarkets)
            Need(_markets.contains(id), "ordered list " + std::to_string(id) + " is missing");
        // Covers every list in the market table, not just the required ones.
        for (const auto& [id, list] : _markets) {
            std::vector<int> slots;
            for (const auto& [item, slot] : list->items)
                slots.push_back(slot);
            std::sort(slots.begin(), slots.end());
            bool dense = true;
            // Once sorted, slot i must equal i. Slots 2, 0, 1 sort to 0, 1, 2 and pass; 0, 0, 2
            // fails at index 1, which catches both the repeat and the gap it goes with. An empty
            // list passes.
            for (std::size_t i = 0; i < slots.size(); ++i)
                dense = dense && slots[i] == static_cast<int>(i);
            Need(dense, "list " + std::to_string(id) + ": slots must be 0 to n-1, each once");
        }
        // The returned lambda keeps a reference to the map, so the map has to be a member or a
        // named local that lives as long as `kinds`.
        auto has = [](const auto& byId) { return [&byId](int id) { return byId.contains(id); }; };
        // Given a name instead of being passed straight to `has`, because a temporary map would be
        // gone before the lambdas are called.
        const auto dailies = ById(*_asset.dailyRewardItems);
        const auto others = ById(*_asset.otherGamesItems);
        // States which kind of record each list may name. A list added to kMarkets but not here is
        // checked for presence and slots, yet not for what its ids refer to.
        const std::map<int, std::function<bool(int)>> kinds = {
            {159, has(_units)},    {645, has(_units)},  {260, has(_units)},  {265, has(_units)},
            {451, has(_boosters)}, {223, has(_bosses)}, {544, has(dailies)}, {703, has(others)},
            {308, has(_shops)},    {286, has(_shops)},  {1001, has(_shops)}, {658, has(_shops)},
            {694, has(_shops)},    {701, has(_shops)},  {285, has(_shops)}};
        for (const auto& [listId, exists] : kinds)
            for (int id : Members(listId))
                Need(exists(id), "list " + std::to_string(listId) + " names id " + std::to_string(id) +
                                     ", which has no record of its kind");
        // Stored as members because InRosters, Tutorials and Bosses read them; before this point
        // both rosters are empty.
        _ground = Members(159);
        _air = Members(645);
        // The two rosters must not overlap, and dragAndDrop has to agree with the roster a unit
        // stands in: off for the ground, on for support. Ids without a record were reported above
        // and are skipped.
        for (int id : _ground) {
            Need(std::find(_air.begin(), _air.end(), id) == _air.end(), "a unit stands in both rosters");
            if (_units.contains(id))
                Need(!_units[id]->dragAndDrop,
                     "ground roster unit " + std::to_string(id) + " is drag-and-drop");
        }
        for (int id : _air)
            if (_units.contains(id))
                Need(_units[id]->dragAndDrop,
                     "support roster unit " + std::to_string(id) + " is not drag-and-drop");
        Need(!InRosters(68), "the gas mask must stay out of the rosters");
        // List 260 must be a subset of the ground roster; the order and the slots of the two lists
        // are independent.
        for (int id : Members(260))
            Need(std::find(_ground.begin(), _ground.end(), id) != _ground.end(),
                 "truck " + std::to_string(id) + " is not in the ground roster");
        auto boosters = Members(451);
        // Members returns slot order, so this copy is sorted before it is compared with the
        // ascending kBoosters. The slots themselves may be in any order.
        std::sort(boosters.begin(), boosters.end());
        Need(boosters == kBoosters, "list 451 must hold the seven boosters");
        for (int id : Members(308))
            if (_shops.contains(id)) {
                const std::string& text = _shops[id]->id;
                // all_of is true for an empty text, hence the separate test for it. "12" passes
                // and "map12" does not.
                Need(!text.empty() && std::all_of(text.begin(), text.end(), ::isdigit),
                     "map offer " + std::to_string(id) + " needs its map number as id text");
            }
    }

    // Gives a useful answer only after Lists has stored the rosters; before that it returns false
    // for any id.
    bool InRosters(int id) const {
        return std::find(_ground.begin(), _ground.end(), id) != _ground.end() ||
               std::find(_air.begin(), _air.end(), id) != _air.end();
    }

    // Checks the level tables in the order of their records, because a level's position in its
    // table stands for its number.
    void Levels() {
        Need(!_asset.unitLevelItems->empty(), "there must be unit levels");
        Need(_asset.bossLevelItems->size() >= 2, "there must be at least two boss levels");
        // The table holds pointers to the record lists, which are pointers themselves. That is why
        // the loop below needs two dereferences to reach the records.
        const std::pair<const char*, const RecordList<Data::BoosterLevelItemData>*> boosterTables[] = {
            {"BOOSTER_2X_ATTACK_LEVELS", &_asset.booster2xAttackLevelItems},
            {"BOOSTER_2X_PRODUCTION_LEVELS", &_asset.booster2xProductionLevelItems},
            {"BOOSTER_SHIELD_LEVELS", &_asset.boosterShieldLevelItems}};
        for (const auto& [group, table] : boosterTables) {
            Need((*table)->size() == 10, std::string(group) + " must hold exactly 10 levels");
            for (const auto& level : **table) {
                // Price accepts -1 as no price, so the need for one is stated separately here.
                Need(level.cost.costType != -1,
                     std::string(group) + " level " + std::to_string(level.itemId) + " needs a price");
                Price(level.cost, std::string(group) + " level " + std::to_string(level.itemId));
            }
        }
        const std::pair<const char*, const RecordList<Data::UnitLevelItemData>*> levelTables[] = {
            {"UNIT_LEVEL", &_asset.unitLevelItems}, {"BOSS_LEVEL", &_asset.bossLevelItems}};
        for (const auto& [group, table] : levelTables) {
            // Position counts from 1 and restarts for each table. The third record must therefore
            // have level 3, and a swapped or skipped record is reported at the place where the
            // numbers part.
            int lastRank = 0, position = 0;
            for (const auto& level : **table) {
                const std::string where = std::string(group) + " level " + std::to_string(++position);
                Need(level.level == position, where + ": the name must carry its level after the first '_'");
                // Equal ranks may follow each other: 1, 1, 3 passes, while 1, 3, 2 is reported at
                // the third level. Starting from 0 lets the first level have any rank that is not
                // negative.
                Need(level.unlockRank >= lastRank, where + ": unlock ranks must not fall");
                lastRank = level.unlockRank;
                Price(level.cost, where);
                Rewards(level.rewards, where + " rewards");
            }
        }
        const auto& ranks = *_asset.playerLevelItems;
        Need(ranks.size() >= 2, "there must be player ranks");
        // The guard keeps an empty table from being indexed; the missing ranks were reported just
        // before.
        if (!ranks.empty()) Need(ranks[0].requiredXP == 0, "the first rank must need 0 experience");
        // Requirements must rise strictly, so 0, 100, 100 is an error. Starting at 1 makes index i
        // - 1 valid and skips tables of fewer than two ranks.
        for (std::size_t i = 1; i < ranks.size(); ++i)
            Need(ranks[i - 1].requiredXP < ranks[i].requiredXP, "rank requirements must rise");
        // The records hold the unlock rank already scaled by the upgrade multiplier.
        int topUnitRank = 1;
        // The maximum starts at 1, so an empty unit table asks for no more than the first rank.
        for (const auto& level : *_asset.unitLevelItems)
            topUnitRank = std::max(topUnitRank, level.unlockRank);
        // A level with an unlock rank above the number of ranks could never be reached: with 30
        // ranks, 30 passes and 31 is reported.
        Need(topUnitRank <= _topRank, "the top unit level needs rank " + std::to_string(topUnitRank) +
                                          ", above the top rank " + std::to_string(_topRank));
    }

    void Boosters() {
        std::vector<int> ids;
        // A std::map is walked by rising key, so the ids are already sorted and can be compared
        // with kBoosters directly.
        for (const auto& [id, b] : _boosters)
            ids.push_back(id);
        Need(ids == kBoosters, "booster packs must be exactly the seven booster ids");
        for (const auto& [id, b] : _boosters) {
            const std::string where = "booster " + std::to_string(id);
            Need(b->prepareTime > 0, where + " needs a positive duration");
            Need(b->unlockRank <= _topRank, where + " can never be unlocked");
            Price(b->cost, where);
        }
    }

    // Checks the mission records first, then splits the layout file and matches line m with
    // campaign mission m.
    void Missions() {
        // The count comes from the imported config values and is 0 when the key is missing. It
        // also sets how many layout lines and campaign records are expected below, so a wrong
        // value usually brings further errors with it.
        const int count = [&] {
            for (const auto& pair : _asset.gameConfigValues)
                if (pair.key == "MISSIONS_COUNT") return static_cast<int>(pair.value);
            return 0;
        }();
        Need(count == 168, "MISSIONS_COUNT must be 168");
        std::map<std::string, int> names;
        for (const auto& m : *_asset.missionsItems) {
            ++names[m.name];
            const std::string where = "mission " + m.name;
            // The raw pointer tells a missing difficulty, which is fine, from one that is present
            // but not a string; the latter reads as "" and is not among the known names.
            const Value* difficulty = Raw(m.data, "C", "dff");
            Need(!difficulty || kDifficulties.contains(Text(m.data, "C", "dff")),
                 where + ": unknown difficulty");
            // Empty or missing ranges pass. Otherwise both sides of the first ':' must be numbers;
            // nothing here compares the minimum with the maximum.
            for (const char* key : {"wt", "wrt", "wml"})
                if (!Text(m.data, "C", key).empty())
                    Need(RangeOk(Text(m.data, "C", key), 2), where + ": " + key + " must be min:max");
            Rewards(m.rewards, where + " r");
            Rewards(m.subRewards, where + " sr");
            Rewards(m.gifts, where + " g");
            // Accepts "hot" and, for the trench indices 0 to 4, "t0u" to "t4u" and "t0sc" to
            // "t4sc". Any other key is reported, so a mistyped name such as "t5u" does not go
            // unnoticed.
            if (const Value* trenches = Utils::GetObject(m.data.get(), {"T"})) {
                for (const auto& member : trenches->Members()) {
                    bool known = member.key == "hot";
                    for (int i = 0; i < 5; ++i)
                        known = known || member.key == "t" + std::to_string(i) + "u" ||
                                member.key == "t" + std::to_string(i) + "sc";
                    Need(known, where + ": unknown trench key " + member.key);
                }
                const std::string hot = Text(m.data, "T", "hot");
                // The text is a list such as "3:1,4:2". Each pair needs exactly one colon, and the
                // part before it must be a trench from 1 to 10 in plain digits: "11:1", "1:2:3"
                // and "+3:1" are all refused. The part after the colon is not checked.
                if (Raw(m.data, "T", "hot")) {
                    std::stringstream in(hot);
                    for (std::string pair; std::getline(in, pair, ',');) {
                        int trench = 0;
                        const auto colon = pair.find(':');
                        const bool ok =
                            colon != std::string::npos && pair.find(':', colon + 1) == std::string::npos &&
                            Utils::TryParseInt(pair.substr(0, colon), trench) &&
                            pair.substr(0, colon).find_first_not_of("0123456789") == std::string::npos &&
                            trench >= 1 && trench <= 10;
                        Need(ok, where + ": bad holding pair " + pair);
                    }
                }
            }
        }
        // Names are counted across all mission records, so two records that share a name give one
        // error with the number of uses.
        for (const auto& [name, uses] : names)
            Need(uses == 1, "mission name " + name + " is used " + std::to_string(uses) + " times");

        // The lines are split at '\n' only, so a '\r' would stay at the end of a line and also
        // break the character rule below.
        Need(_layout.find('\r') == std::string::npos, "missionconfig.txt must use LF line ends");
        std::vector<std::string> lines;
        std::size_t start = 0;
        // `<=` lets the loop run once more when the text ends in a line break, so "a\nb\n" splits
        // into "a", "b" and "".
        while (start <= _layout.size()) {
            const std::size_t end = _layout.find('\n', start);
            lines.push_back(
                _layout.substr(start, end == std::string::npos ? std::string::npos : end - start));
            if (end == std::string::npos) break;
            start = end + 1;
        }
        // Removes only the empty piece after the final line break. Empty lines further up stay,
        // because they count as layouts and hold the place of their mission.
        if (!lines.empty() && lines.back().empty()) lines.pop_back();
        Need(static_cast<int>(lines.size()) == count, "missionconfig.txt has " +
                                                          std::to_string(lines.size()) + " lines for " +
                                                          std::to_string(count) + " missions");
        for (int m = 1; m <= count; ++m) {
            const Data::MissionItemData* record = _items.GetMissionItem(m);
            Need(record != nullptr, "campaign mission " + std::to_string(m) + " has no record");
            // With too few lines the layout rules are skipped, but the record check above still
            // runs for the remaining missions.
            if (m > static_cast<int>(lines.size())) continue;
            const std::string& line = lines[static_cast<std::size_t>(m - 1)];
            Need(line.find_first_not_of("-BTx") == std::string::npos,
                 "layout line " + std::to_string(m) + " holds characters outside -BTx");
            // An empty line is accepted without a trench; a line with any content needs at least
            // one 'T'.
            if (!line.empty())
                Need(line.find('T') != std::string::npos,
                     "layout line " + std::to_string(m) + " has no trench");
            // Trench indices count from 0, so index i needs more than i trenches in the line. For
            // "--T-T" the count is 2: units at indices 0 and 1 fit, and units at index 2 are
            // reported. List entries may be null, so they are tested before use.
            const auto trenches = static_cast<std::size_t>(std::count(line.begin(), line.end(), 'T'));
            if (record)
                for (std::size_t i = 0; i < record->trenchUnitsDataList.size(); ++i)
                    if (record->trenchUnitsDataList[i] && record->trenchUnitsDataList[i]->stationaryCount > 0)
                        Need(i < trenches, "mission " + std::to_string(m) + " places units in trench " +
                                               std::to_string(i) + " of " + std::to_string(trenches));
        }
        // 692 is a record id, whereas GetMissionItem takes a campaign mission number; the two must
        // not be mixed up.
        Need(_missions.contains(692) && _missions[692]->name == "CUSTOM_CAMPAIGN",
             "the custom battle needs mission record 692 named CUSTOM_CAMPAIGN");
        Need(_items.GetMissionItem(101) != nullptr, "local multiplayer loads campaign mission 101");
    }

    void Locations() {
        const auto locations = ById(*_asset.locationItems);
        std::vector<std::pair<int, int>> spans;
        for (const auto& [id, type] : kLocations) {
            const std::string where = "location " + std::to_string(id);
            Need(locations.contains(id), where + " is missing");
            // Skips the rules that need the record. Its span is then missing too, so the
            // comparison at the end fails as well.
            if (!locations.contains(id)) continue;
            const auto* l = locations.at(id);
            // The "lt" text must be present in the data too; a matching locationType alone is not
            // enough.
            Need(l->locationType == type && !Text(l->data, "C", "lt").empty(), where + " has the wrong type");
            // Nine characters are cut off, so at least ten are needed to leave something to show.
            Need(Text(l->data, "C", "n").size() > 9, where + ": its name loses nine characters in the list");
            Need(!l->storeField.empty(), where + " needs its legacy wins key");
            spans.emplace_back(l->startMisison, l->endMission);
        }
        // Sorted by first mission, so the spans can be compared whatever the order of the ids.
        // Together they cover 1 to 168 without gap or overlap and end at the required
        // MISSIONS_COUNT, so the two change together.
        std::sort(spans.begin(), spans.end());
        Need(spans == std::vector<std::pair<int, int>>{{1, 96}, {97, 128}, {129, 168}},
             "locations must span 1-96, 97-128 and 129-168");
    }

    // Ties the tutorials to the content they use: which missions they aim at, and whether the
    // units and boosters they show are available by then.
    void Tutorials() {
        const auto tutorials = ById(*_asset.tutorialItems);
        for (const auto& [id, event] : kTutorialEvents)
            Need(tutorials.contains(id) && tutorials.at(id)->eventName == event,
                 "tutorial " + std::to_string(id) + " must play " + event);
        std::set<int> targets;
        for (const auto& t : *_asset.tutorialItems) {
            // insert().second is false when the mission is already in the set, which is how a
            // second tutorial with the same target is found.
            Need(targets.insert(t.targettedMission).second, "two tutorials aim at one mission");
            Need(_items.GetMissionItem(t.targettedMission) != nullptr,
                 "tutorial " + std::to_string(t.itemId) + " aims at a missing mission");
        }
        for (int id : {56, 644})
            if (_units.contains(id)) {
                Need(_units[id]->unlockRank == 1,
                     "tutorial unit " + std::to_string(id) + " must be unlocked at rank 1");
                Need(!_units[id]->hireCost, "tutorial unit " + std::to_string(id) + " must be free to hire");
            }
        if (_units.contains(56))
            Need(_units[56]->cost.costType == 151, "the intro pays the soldier bunch in courage");
        if (_units.contains(644) && _units.contains(195)) {
            // Compares the two prices as the lesson does: if the grenade costs 50 rage, the mortar
            // may cost up to 100. Both must be paid in resource 152, or the amounts could not be
            // compared.
            const auto &mortar = _units[644]->cost, &grenade = _units[195]->cost;
            Need(mortar.costType == 152 && grenade.costType == 152 && mortar.cost <= 2 * grenade.cost,
                 "the drag tutorial's rage (twice the grenade) must buy the mortar");
            Need(_units[644]->dragAndDrop, "the mortar is placed by drag and drop");
        }
        // Repeats the rank and hire rules for unit 56 and adds the roster, so the soldier also has
        // to stand in the list that Lists stored in _ground.
        const bool soldierFree = std::find(_ground.begin(), _ground.end(), 56) != _ground.end() &&
                                 _units.contains(56) && _units[56]->unlockRank == 1 && !_units[56]->hireCost;
        Need(soldierFree, "a new deck must hold the soldier");
        if (_boosters.contains(649))
            Need(_boosters[649]->unlockRank <= 1, "the booster tutorial needs reinforcements at rank 1");
        for (const auto& t : *_asset.tutorialItems)
            if (t.eventName == "TUTORIAL_BOOSTER") {
                // Adds up the gifts of booster 649 from mission 1 to the one before the target.
                // For target 8 that is missions 1 to 7; a missing mission is skipped, and a
                // mission without that gift adds 0.
                int gifts = 0;
                for (int m = 1; m < t.targettedMission; ++m)
                    if (const auto* mission = _items.GetMissionItem(m)) gifts += mission->gifts.Get(649, 0);
                Need(gifts > 0, "missions before the booster tutorial must hand out reinforcements");
                // Only the first tutorial with this event is judged.
                break;
            }
    }

    void Dialogues() {
        const auto dialogues = ById(*_asset.dialogueItems);
        // Both the imported lines and the raw "dsc" text must have content, so lines without a
        // text of their own in the data do not pass.
        for (int id : kDialogues) {
            Need(dialogues.contains(id) && !dialogues.at(id)->dialogues.empty() &&
                     !Text(dialogues.at(id)->data, "C", "dsc").empty(),
                 "dialogue " + std::to_string(id) + " needs lines");
            if (dialogues.contains(id))
                for (const auto& line : dialogues.at(id)->dialogues)
                    Need(line.find_first_not_of(' ') != std::string::npos,
                         "dialogue " + std::to_string(id) + " has an empty line");
        }
    }

    // Starts from the boss list rather than from the boss records, so a boss outside list 223 is
    // not checked here.
    void Bosses() {
        const auto list = Members(223);
        Need(!list.empty(), "the boss list is empty");
        const auto& levels = *_asset.bossLevelItems;
        std::set<int> levelIds;
        for (const auto& level : levels)
            levelIds.insert(level.itemId);
        std::set<int> linkedUnits;
        for (int id : list) {
            // Lists has already reported an id without a record, so it is passed over.
            if (!_bosses.contains(id)) continue;
            const auto* b = _bosses[id];
            const std::string where = "boss " + std::to_string(id);
            Need(_units.contains(b->linkedUnit), where + ": its linked unit has no record");
            Need(_missions.contains(b->linkedMission), where + ": its linked mission has no record");
            if (_missions.contains(b->linkedMission))
                Need(!_missions[b->linkedMission]->prefabName.empty(),
                     where + ": its mission needs a stage template");
            // The test for an empty table comes first and guards levels[0]. The rank is looked up
            // by the id of the first level record, not by the number 1.
            Need(!levels.empty() && b->levelUnlocks.Contains(levels[0].itemId),
                 where + " needs an unlock rank for the first boss level");
            for (int key : Keys(b->levelUnlocks))
                Need(levelIds.contains(key),
                     where + ": unlock names unknown boss level " + std::to_string(key));
            // A linked unit may belong to one boss only; insert().second turns false on the second
            // use.
            Need(linkedUnits.insert(b->linkedUnit).second, "two bosses share one unit");
            Need(!InRosters(b->linkedUnit), where + ": its unit must not be in a roster");
        }
    }

    // Every shop item needs a price, and its three reward maps go through the same check. After
    // that come the fixed pairs that the game needs.
    void Shop() {
        for (const auto& [id, s] : _shops) {
            const std::string where = "shop item " + std::to_string(id);
            Flags(s->data, {{"C", {"ibd", "ihd", "idi"}}}, where);
            Need(s->cost.costType != -1, where + " needs a price");
            Price(s->cost, where);
            Rewards(s->rewards, where + " rewards");
            Rewards(s->gifts, where + " gifts");
            Rewards(s->linkedRewardItems, where + " linked rewards");
        }
        for (const auto& [id, crate] : kCrateShopItems)
            Need(_shops.contains(id) && _shops[id]->linkedRewardItems.Contains(crate),
                 "shop item " + std::to_string(id) + " must open crate " + std::to_string(crate));
        // The item must list its own id among the linked rewards, so 311 is sold by shop item 311
        // and grants 311. Rewards accepts such a key only because Ids added the unlock items to
        // the rewardable ids.
        for (int id : kUnlockItems)
            Need(_shops.contains(id) && _shops[id]->linkedRewardItems.Contains(id),
                 "unlock item " + std::to_string(id) + " must be sold and grant itself");
    }

    void Crates() {
        std::set<int> ids;
        for (const auto& [id, c] : _crates)
            ids.insert(id);
        Need(ids == kCrates, "crates must be exactly the three crate ids");
        for (const auto& [id, c] : _crates) {
            const std::string where = "crate " + std::to_string(id);
            Rewards(c->guaranteed, where + " guaranteed");
            Rewards(c->randomItems, where + " random");
            const int candidates = static_cast<int>(c->randomItems.size());
            // Drawing as many items as there are candidates is allowed: 3 of 3 passes, 4 of 3 is
            // reported.
            Need(c->numberOfRandomItems <= candidates, where + " draws " +
                                                           std::to_string(c->numberOfRandomItems) + " of " +
                                                           std::to_string(candidates) + " candidates");
            Need(c->numberOfRandomItems <= 0 || candidates >= 1, where + " draws from no candidates");
            // A key may be guaranteed or random but not both, within the same crate.
            const auto guaranteed = Keys(c->guaranteed), random = Keys(c->randomItems);
            for (int key : random)
                Need(!guaranteed.contains(key), where + ": a random key is also guaranteed");
            if (guaranteed.contains(108)) {
                // Key 108 stands for that many distinct boosters, the lowest ids first.
                std::set<int> expanded;
                // A count of 3 expands to 106, 107 and 108. A negative count is raised to 0, and
                // the loop also stops at the end of kBoosters, so a count above seven stays in
                // bounds.
                const int n = std::max(0, c->guaranteed.Get(108, 0));
                for (int i = 0; i < n && i < static_cast<int>(kBoosters.size()); ++i)
                    expanded.insert(kBoosters[i]);
                for (int key : guaranteed)
                    Need(key == 108 || !expanded.contains(key),
                         where + ": a guaranteed key collides with the booster entry");
                for (int key : random)
                    Need(!expanded.contains(key), where + ": a random key collides with the booster entry");
            }
        }
    }

    void Others() {
        for (const auto& d : *_asset.dailyRewardItems) {
            const std::string where = "daily reward " + std::to_string(d.itemId);
            Flags(d.data, {{"C", {"otu", "st"}}}, where);
            Rewards(d.rewards, where);
            Rewards(d.gifts, where + " gifts");
            // linkedRewards is a plain list of ids without counts, so Rewards can't be used and
            // only the ids are checked.
            for (int key : d.linkedRewards)
                Need(_rewardable.contains(key),
                     where + " linked: names id " + std::to_string(key) + ", which is not a rewardable item");
        }
        // A missing list 544 has no members and fails here as well.
        Need(Members(544).size() == 7, "the seven-day list must hold seven rewards");
        for (const auto& n : *_asset.localNotificationItems)
            Flags(n.data, {{"C", {"itfi", "iln"}}}, "notification " + std::to_string(n.itemId));
        for (const auto& [id, p] : _projectiles) {
            const std::string where = "projectile " + std::to_string(id);
            Flags(p->data, {{"C", {"awd"}}}, where);
            Need(p->speed > 0, where + " needs a positive speed");
            Need(!p->prefabName.empty(), where + " needs a template");
        }
        for (const auto& o : *_asset.otherGamesItems)
            Rewards(o.rewards, "item " + std::to_string(o.itemId));
        for (const auto& a : *_asset.achievementItems)
            Rewards(a.linkedRewardItems, "item " + std::to_string(a.itemId));
    }

    void GameConfigs() {
        // If a key occurs twice the later value wins, unlike ById, which keeps the first record.
        std::map<std::string, float> values;
        for (const auto& pair : _asset.gameConfigValues)
            values[pair.key] = pair.value;
        for (const char* name : kGameConfigNames)
            Need(values.contains(name), std::string("GAME_CONFIGS needs ") + name);
        // The cost must be above 0 and may equal the cap of resource 257. With a cap of 10 a cost
        // of 10 passes, while 11 could never be paid.
        if (values.contains("MISSION_COST") && _resources.contains(257))
            Need(values["MISSION_COST"] > 0 &&
                     values["MISSION_COST"] <= static_cast<float>(_resources[257]->max),
                 "a mission must cost fuel the tank can hold");
        // Asks for the item itself, because an empty list of caps would pass the loop below
        // without a word.
        Need(_items.GetItemByName("GAME_CONFIGS", "MAX_UNITS_COUNTS").has_value(),
             "GAME_CONFIGS needs MAX_UNITS_COUNTS");
        // The cap names its unit as an enum value, which is cast to the record id used as the key
        // of _units.
        for (const auto& cap : _asset.maxUnitCounts) {
            const int unit = static_cast<int>(cap.item);
            Need(_units.contains(unit), "unit cap names unknown unit " + std::to_string(unit));
            Need(cap.count >= 1, "unit cap of " + std::to_string(unit) + " must be at least 1");
        }
    }

    // The imported data is only read here; the maps below hold pointers into the asset, not copies
    // of its records.
    const Items& _items;
    const AppConfig& _asset;
    const std::string& _layout;
    std::vector<std::string> _errors;
    std::map<int, const Data::SceneItemData*> _units;
    std::map<int, const Data::ResourceItemData*> _resources;
    std::map<int, const Data::BoosterPackItemData*> _boosters;
    std::map<int, const Data::MarketItemData*> _markets;
    std::map<int, const Data::ShopItemData*> _shops;
    std::map<int, const Data::MissionItemData*> _missions;
    std::map<int, const Data::BossItemData*> _bosses;
    std::map<int, const Data::CrateItemData*> _crates;
    std::map<int, const Data::ProjectileItemData*> _projectiles;
    // Filled by Ids and read by Rewards, Bosses' shop counterparts and the daily rewards; an id
    // missing here is refused in any reward map.
    std::set<int> _rewardable;
    // Ids in slot order, set by Lists.
    std::vector<int> _ground, _air;
    // Number of player ranks, set by Ids; while it is 0, any unlock rank would look out of reach.
    int _topRank = 0;
};

// Puts one error on each line for the failure message.
std::string Join(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines)
        text += line + "\n";
    return text;
}

// GoogleTest creates a new fixture for every test, so the two files are read again each time and
// no test sees another's changes.
class ContentValidatorTest : public recordtest::QuietLog {
protected:
    // Imports `document` and validates it with `layout`; the import must succeed.
    std::vector<std::string> Validate(const std::string& document, const std::string& layout) {
        std::string error;
        Items importer;
        AppConfig asset;
        // A failed import is recorded without stopping, and the rules then run on whatever was
        // imported. The validator borrows both locals, which works because Run returns its errors
        // by value before they go out of scope.
        EXPECT_TRUE(importer.ImportConfig(document, asset, error)) << error;
        return Validator(importer, asset, layout).Run();
    }

    const std::string document = ReadFile(kDocumentPath);
    const std::string layout = ReadFile(kLayoutPath);
};

TEST_F(ContentValidatorTest, TheShippedDocumentImportsWithoutAnErrorLine) {
    ASSERT_FALSE(document.empty()) << kDocumentPath;
    // Has to exist before the import so that it can record what the import logs.
    engine::LogCapture log;
    Items importer;
    AppConfig asset;
    std::string error;
    ASSERT_TRUE(importer.ImportConfig(document, asset, error)) << error;
    EXPECT_EQ(log.Errors(), 0);
    // The count above says only how many errors there were; this loop puts the text of each one
    // into the failure message.
    for (const auto& entry : log.Entries())
        EXPECT_NE(entry.type, engine::LogType::Error) << entry.text;

    // The run-time load takes the result as start-up does.
    Items store;
    // A second, fresh Items is filled from the asset alone, so nothing left in the importer can
    // hide a value that the load fails to set.
    store.LoadConfigs(asset, {});
    EXPECT_EQ(store.missionsCount, 168);
    EXPECT_GT(store.missionCost, 0);
    // The same capture is still running, so this covers the import and the load together.
    EXPECT_EQ(log.Errors(), 0);
}

TEST_F(ContentValidatorTest, TheShippedContentKeepsEveryRule) {
    // An unreadable file would otherwise show up as a long list of missing layout lines; this
    // stops first and names the path.
    ASSERT_FALSE(layout.empty()) << kLayoutPath;
    const auto errors = Validate(document, layout);
    EXPECT_TRUE(errors.empty()) << Join(errors);
}

// The rules catch what they are for: each case breaks the shipped files in one way.
TEST_F(ContentValidatorTest, BrokenContentIsNamed) {
    // Takes the text by value and changes only the first match. A search text that is no longer in
    // the file fails the test, so a case can't go on with unbroken content unnoticed.
    auto replaced = [](std::string text, const std::string& from, const std::string& to) {
        const auto at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) text.replace(at, from.size(), to);
        return text;
    };
    // Taking the rest from this position keeps the line break, so the first line is swapped and
    // the count stays the same. Starting one character later drops the whole line and leaves one
    // too few.
    const auto firstLineEnd = layout.find('\n');
    // Each case holds its own full copy of both texts, and `fragment` is a piece of the error text
    // that the break must cause.
    const struct {
        const char* label;
        std::string document, layout;
        const char* fragment;
    } cases[] = {
        {"flag written as true", replaced(document, "\"iw\":1", "\"iw\":true"), layout,
         "write flags as the number 1"},
        {"layout line without a trench", document, "--x--" + layout.substr(firstLineEnd),
         "line 1 has no trench"},
        {"layout line missing", document, layout.substr(firstLineEnd + 1), "lines for 168 missions"},
        {"first rank needs experience", replaced(document, "\"rxp\":0", "\"rxp\":10"), layout,
         "0 experience"},
        {"resource without production time", replaced(document, "\"pdt\":180", "\"pdt\":0"), layout,
         "positive production time"},
        {"campaign record renamed", replaced(document, "\"CAMPAIGN_50\"", "\"CAMPAIGN_X\""), layout,
         "campaign mission 50 has no record"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const auto errors = Validate(c.document, c.layout);
        // One matching error is enough. A break may trigger other rules too: dropping the first
        // layout line moves every later line to the wrong mission.
        const bool named = std::any_of(errors.begin(), errors.end(), [&](const std::string& e) {
            return e.find(c.fragment) != std::string::npos;
        });
        EXPECT_TRUE(named) << Join(errors);
    }
}

}  // namespace
