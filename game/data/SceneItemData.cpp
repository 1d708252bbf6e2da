/*
 * Fills a unit record from the sections of a configuration item: attack, walking, cost and levels,
 * special item, drawing, NPC and air attack. SetData reads through one RecordReader and continues
 * after faults. SetGainResources resolves resource ids through the shared Items store, so the
 * resources must be in the store before units are read. It logs its own faults, and SetData joins
 * its result with the reader's. Init refills three maps from their stored twins.
 */
#include "data/SceneItemData.h"

#include <algorithm>

#include "data/Config.h"
#include "data/ItemIds.h"
#include "data/Items.h"
#include "data/RecordReader.h"
#include "data/Truncate.h"
#include "data/UtilsJson.h"
#include "data/UtilsParse.h"
#include "engine/log/Log.h"

namespace Data {

bool SceneItemData::SetData(const engine::json::Value& item) {
    RecordReader r(item, "unit");
    itemId = r.ItemId();
    data = r.Data();

    // "A"
    if (const auto* fx = r.Node("A", "af"); fx != nullptr && fx->IsString()) {
        // An empty text still gives one empty name here, because Split keeps empty parts.
        attackFXs = Split(fx->AsString(), ',');
    } else {
        attackFXs.clear();
    }
    attackRange = r.Float("A", "ar", 0);
    attackRangeMax = r.Float("A", "armx", 0);
    attackSound = r.Text("A", "as", "");
    attackSoundVolume = r.Float("A", "asv", 1);
    // The text holds minimum, maximum and cycles, as in "0.5:1.5:3". A missing text keeps the
    // current values; an empty one fails the record, since skipEmpty is false.
    if (const auto parts = r.Range("A", "atv", 3, false)) {
        attackStartTimeMin = Utils::ParseStringToFloat((*parts)[0]);
        attackStartTimeMax = Utils::ParseStringToFloat((*parts)[1]);
        attackCycles = Utils::ParseStringToInt((*parts)[2]);
    }
    r.ItemMap("A", "aaf", attackAffinity, attackAffinityData);
    isProjectile = r.Flag("A", "ip", false);
    projectileName = r.Text("A", "prn", "");
    // No link gives -1 and an unreadable one 0; the level links further down use these two values
    // the other way round.
    linkedProjectile = r.Link("A", "lp", 0).value_or(-1);
    attackTrenchOnly = r.Flag("A", "ato", false);

    analyticsEventName = r.Text("AN", "aen", "");
    hitPoints = r.Int("A", "hp", 0);
    hitPointsMax = r.Int("A", "hpmx", 0);
    hitSpeed = r.Float("A", "hs", 0);
    hitTime = r.Float("A", "ht", 0);
    cooldownTime = r.Float("A", "ct", 0);
    isTriggerItem = r.Flag("A", "itr", false);
    isAttackBuilding = r.Flag("AB", "iab", false);
    isAttackableByUnits = r.Flag("AB", "iabu", true);
    inTrenchAttack = r.Flag("A", "ita", false);
    runAndHit = r.Flag("A", "rh", false);
    splashAttackRadius = r.Float("A", "sar", 0);
    splashAttackRadiusSpeed = r.Float("A", "sars", 0);

    // "W": the speed multipliers apply in this order, each in single precision.
    isWalkable = r.Flag("W", "iw", false);
    speed = r.Float("W", "s", 0) * __Config::slowness;
    speed = speed * __Config::speedMultiplier;
    crossBorder = r.Flag("W", "cb", true);
    avoidTrench = r.Flag("W", "at", false);
    walkAboveTrench = r.Flag("W", "wat", false);

    // "C"
    name = r.DisplayText("C", "n", "");
    description = r.DisplayText("C", "dsc", "");
    r.Price("C", "c", cost);
    // A unit without the key has no hire cost at all, rather than one with default contents.
    hireCost.reset();
    if (const auto* hc = r.Node("C", "hc")) {
        hireCost.emplace();
        if (!hireCost->SetData(hc)) r.Fail("the price \"C\"/\"hc\" has no cost type");
    }
    r.ItemMap("C", "hr", hireRewards, hireRewardsData, {Ids::EXPERIENCE});
    // This needs itemId, set above, for its error lines. The result is kept until the end so that
    // the remaining fields are still read.
    const bool gainResourcesOk = SetGainResources(*data);

    healthPoints = r.Int("C", "h", 0);
    healthPointsMax = r.Int("C", "hmx", 0);
    isVehicle = r.Flag("C", "iv", false);
    isAirUnit = r.Flag("C", "iau", false);
    initialShieldTime = r.Float("C", "ist", 0);
    guardDistance = r.Float("C", "gd", 0);
    dropSound = r.Text("C", "ds", "");
    walkSound = r.Text("C", "ws", "");
    deadSound = r.Text("C", "dds", "");
    morale = r.Int("C", "mrl", 0);
    prepareTime = r.Float("C", "pt", 0);
    // Time shrinks as speed grows: with a multiplier of 2, a document value of 10 becomes 10 * 0.5
    // = 5.
    prepareTimeNew = r.Float("C", "ptn", 0) * (1.0f / __Config::speedMultiplier);
    unlockRank = r.Int("C", "ur", 1);
    destroyAfterKill = r.Flag("C", "dak", true);
    isAttackableByGas = r.Flag("C", "iag", true);

    // Here a missing link reads 0 and an unreadable one -1.
    nextLevel = r.Link("C", "nl", -1).value_or(0);
    parentLevel = r.Link("C", "pl", -1).value_or(0);
    bunchCount = r.Int("C", "bc", 1);
    dragAndDrop = r.Flag("C", "dd", false);
    dragRangeFromFrontUnit = r.Flag("C", "drffu", false);
    entryTime = r.Float("C", "et", 0);
    hasShield = r.Flag("C", "hsh", false);

    // "SI"
    specialItemDuration = r.Float("SI", "d", 0);
    radius = r.Float("SI", "r", 0);
    // The two lists run in parallel: index i of one belongs to index i of the other, so both are
    // cleared and filled together.
    requiredItems.clear();
    numberOfItemsRequired.clear();
    specialItemTime = r.Float("SI", "t", 0);
    for (const auto& [id, count] : r.ItemPairs("SI", "ri")) {
        requiredItems.push_back(id);
        numberOfItemsRequired.push_back(count);
    }

    // RenderData::SetData does nothing for a null section, so without this reset the settings from
    // an earlier read would remain.
    renderData = RenderData();
    renderData.SetData(r.Section("R"));

    // "NPC"
    npcPrepareTime = r.Float("NPC", "pt", 0);
    npcItemLimit = r.Int("NPC", "l", -1);
    probablility = r.Float("NPC", "prbl", 0);
    npcUnlockRank = r.Int("NPC", "ur", 1);
    r.ItemMap("NPC", "uu", npcUnitUpgrades, npcUnitUpgradesData);

    // "AAIR"
    airHitSpeed = r.Float("AAIR", "hs", 0);
    airWavesCount = r.Int("AAIR", "mwc", 0);
    // The value is read as text and then parsed, so "0" stands in for a missing key.
    airAttackWaitTime = Utils::ParseStringToFloat(r.Text("AAIR", "wt", "0"));
    airAttackRange = r.Float("AAIR", "ar", 0);
    airSplashAttackRadius = r.Float("AAIR", "sar", 0);
    airHitPoints = r.Int("AAIR", "hp", 0);
    return r.Ok() && gainResourcesOk;
}

bool SceneItemData::SetGainResources(const engine::json::Value& itemData) {
    // Both lists are emptied before any return, so a missing or malformed map leaves no old
    // entries.
    gainResources.clear();
    gainResourceCounts.clear();
    const auto* map = Utils::GetObject(itemData, {"C", "gr"});
    if (map == nullptr) return true;
    if (!map->IsArray()) {
        engine::Log::Error("Configuration unit item " + std::to_string(itemId) +
                           ": \"C\"/\"gr\" is not an array");
        return false;
    }
    bool ok = true;
    std::vector<int> seen;
    for (const auto& element : map->Elements()) {
        if (!element.IsObject() || element.Members().empty()) {
            engine::Log::Error("Configuration unit item " + std::to_string(itemId) +
                               ": an entry of \"C\"/\"gr\" is not an object with an item id");
            ok = false;
            continue;
        }
        const auto& member = element.Members().front();
        const int id = Utils::ParseStringToInt(member.key);
        const int count = Truncate(member.value.AsFloat());
        const ResourceItemData* resource = Items::instance ? Items::instance->GetResourceItem(id) : nullptr;
        // An id for which the store has no resource, or any id while no store exists, is skipped
        // without an error and does not affect the result.
        if (resource == nullptr) continue;
        // The test follows the lookup, so repeats of an unknown id raise no error; a repeated
        // known id keeps its first count.
        if (std::find(seen.begin(), seen.end(), id) != seen.end()) {
            engine::Log::Error("Configuration unit item " + std::to_string(itemId) + ": resource " +
                               std::to_string(id) + " appears twice in \"C\"/\"gr\"");
            ok = false;
            continue;
        }
        seen.push_back(id);
        gainResources.push_back(*resource);
        gainResourceCounts.push_back(count);
    }
    return ok;
}

// The hire rewards come back with the scaling SetData applied.
void SceneItemData::Init() {
    RebuildMap(hireRewards, hireRewardsData, itemId, "hireRewardsData");
    RebuildMap(attackAffinity, attackAffinityData, itemId, "attackAffinityData");
    RebuildMap(npcUnitUpgrades, npcUnitUpgradesData, itemId, "npcUnitUpgradesData");
}

}  // namespace Data
