/*
 * Writes chosen values straight into the manager's mission, war, booster, drop and economy state.
 * Each setter takes effect at once and returns the builder, so calls can be chained on a temporary
 * and no final build call is needed. Nothing else is updated, so a value must be set before the
 * step that reads it and after any step that would overwrite it.
 */
#pragma once

#include <optional>

#include "battle/SceneController.h"
#include "data/Enums.h"
#include "engine/core/Vector.h"

// Puts a battle manager into a state that its own operations reach only through a whole battle or a
// window (a boss tab, a mission's settings, a booster mid-effect, a bought slot).
class SceneControllerBuilder {
public:
    // The manager must not be null, as it is dereferenced here.
    explicit SceneControllerBuilder(SceneController* manager) : _m(*manager) {}

    SceneControllerBuilder& MissionType(Data::MissionType type) {
        _m._mission.currentMissionType = type;
        return *this;
    }
    // Inside this class the plain name means the method, so the enum needs its Data:: prefix.
    SceneControllerBuilder& Difficulty(Data::Difficulty difficulty) {
        _m._mission.difficulty = difficulty;
        return *this;
    }
    SceneControllerBuilder& AISetting(Data::AISetting setting) {
        _m._mission.aiSetting = setting;
        return *this;
    }
    SceneControllerBuilder& Wires(bool enabled) {
        _m._mission.wiresEnabled = enabled;
        return *this;
    }
    SceneControllerBuilder& MoraleUser(int morale) {
        _m._mission.moraleUser = morale;
        return *this;
    }
    SceneControllerBuilder& TotalExpense(int expense) {
        _m._war.totalExpense = expense;
        return *this;
    }
    SceneControllerBuilder& SlotUnlocks(bool byPurchase, bool byAds) {
        _m._war.slotUnlockedByPurchase = byPurchase;
        _m._war.slotUnlockedByAds = byAds;
        return *this;
    }
    SceneControllerBuilder& Production2X(bool active) {
        _m._boosters.isProduction2XBoosterPackActive = active;
        return *this;
    }
    SceneControllerBuilder& TimeFiller(bool active) {
        _m._boosters.isTimeFillerBoosterActive = active;
        return *this;
    }
    SceneControllerBuilder& MedicKit(bool active) {
        _m._boosters.isMedicKitBoosterPackActive = active;
        return *this;
    }
    SceneControllerBuilder& SpyGirlTarget(engine::Vector3 position) {
        _m._drops.spygirlTargetPosition = position;
        return *this;
    }
    // Passing nullopt leaves no gifts at all, which differs from an empty map.
    SceneControllerBuilder& EarnedGifts(std::optional<SceneController::RewardMap> gifts) {
        _m._economy.earnedGifts = std::move(gifts);
        return *this;
    }

private:
    // Not owned; the manager must outlive the builder.
    SceneController& _m;
};
