#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/CostData.h"
#include "data/CustomDictionary.h"
#include "data/OrderedIntMap.h"
#include "data/RenderData.h"
#include "data/ResourceItemData.h"
#include "engine/json/JsonValue.h"

namespace Data {

// The record of a unit or battlefield item; group "SCENE_ITEMS". Texts that are not set are
// empty; `attackFXs` is empty when its key is missing.
struct SceneItemData {
    int itemId = 0;
    std::shared_ptr<const engine::json::Value> data;
    std::string name;
    std::string description;
    CostData cost;
    std::optional<CostData> hireCost;
    OrderedIntMap hireRewards;
    CustomDictionary<int, int> hireRewardsData;
    int bunchCount = 0;
    bool dragAndDrop = false;
    bool dragRangeFromFrontUnit = false;
    float entryTime = 0;
    bool avoidTrench = false;
    bool hasShield = false;
    // Copies of the resource records, parallel to gainResourceCounts.
    std::vector<ResourceItemData> gainResources;
    std::vector<int> gainResourceCounts;
    bool isWalkable = false;
    bool isAttackBuilding = false;
    bool runAndHit = false;
    bool inTrenchAttack = false;
    bool isAttackableByUnits = false;
    bool isAttackableByGas = false;
    float speed = 0;
    bool crossBorder = false;
    bool walkAboveTrench = false;
    float attackRange = 0;
    float attackRangeMax = 0;
    float hitSpeed = 0;
    bool isTriggerItem = false;
    int healthPoints = 0;
    int healthPointsMax = 0;
    float initialShieldTime = 0;
    int hitPoints = 0;
    int hitPointsMax = 0;
    bool isVehicle = false;
    bool isAirUnit = false;
    float hitTime = 0;
    float cooldownTime = 0;
    float guardDistance = 0;
    std::string attackSound;
    float attackSoundVolume = 0;
    std::vector<std::string> attackFXs;
    std::string dropSound;
    std::string walkSound;
    std::string deadSound;
    int morale = 0;
    OrderedIntMap attackAffinity;
    CustomDictionary<int, int> attackAffinityData;
    float prepareTime = 0;
    float prepareTimeNew = 0;
    int unlockRank = 0;
    int parentLevel = 0;
    int nextLevel = 0;
    bool destroyAfterKill = false;
    float splashAttackRadius = 0;
    float splashAttackRadiusSpeed = 0;
    float attackStartTimeMin = 0;
    float attackStartTimeMax = 0;
    int attackCycles = -1;
    bool isProjectile = false;
    std::string projectileName;
    int linkedProjectile = 0;
    bool attackTrenchOnly = false;
    float specialItemDuration = 0;
    float radius = 0;
    std::vector<int> requiredItems;
    std::vector<int> numberOfItemsRequired;
    float specialItemTime = 0;
    float npcPrepareTime = 0;
    int npcItemLimit = 0;
    OrderedIntMap npcUnitUpgrades;
    CustomDictionary<int, int> npcUnitUpgradesData;
    float probablility = 0;
    int npcUnlockRank = 0;
    std::string analyticsEventName;
    RenderData renderData;
    float airHitSpeed = 0;
    int airWavesCount = 0;
    float airAttackWaitTime = 0;
    float airAttackRange = 0;
    float airSplashAttackRadius = 0;
    int airHitPoints = 0;

    // Reads the item object; false when the item breaks the document's rules (logged).
    bool SetData(const engine::json::Value& item);
    // Fills gainResources and gainResourceCounts from "C"/"gr" of the item's "data", against the
    // resource records of Items::instance; ids without a resource record are dropped.
    bool SetGainResources(const engine::json::Value& data);
    // Rebuilds hireRewards, attackAffinity and npcUnitUpgrades from their stored twins.
    void Init();
};

}  // namespace Data
