/*
 * Runs a battle from loading to unloading. A Load method stores the mission's settings, resets the
 * battle state through InitLoadMission and builds the stage; OnMissionLoaded then starts money,
 * sound and AI. Victory or Defeated settles the result once, and UnloadMission takes the
 * battlefield down but keeps the mission's settings so that a restart can use them. Battle timers
 * and routines live on a separate BattleWork object, which _EndBattleWork destroys to end them
 * together. The flags warStarted and warEnded decide whether a result still counts.
 */
#include "battle/SceneController.h"

#include <algorithm>

#include "battle/AIController.h"
#include "battle/BattleData.h"
#include "battle/BattleEvents.h"
#include "battle/BattleVisuals.h"
#include "battle/BattleWork.h"
#include "battle/SceneItemBaseCtrl.h"
#include "battle/StageItemBaseCtrl.h"
#include "battle/TutorialController.h"
#include "data/ItemIds.h"
#include "data/Items.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "engine/storage/Prefs.h"
#include "progress/LocalStore2.h"

using engine::GameObject;

namespace {

float RealNow() {
    return static_cast<float>(engine::Time::realtimeSinceStartup);
}

void PlaySound(const std::string& name, float volume) {
    BattleEvents::OnSound.Raise(name, false, volume);
}

}  // namespace

// ---- Life of the component ----

void SceneController::Awake() {
    instance = this;
    if (UIRoot != nullptr) UIRoot->SetActive(true);
    if (Design != nullptr) Design->SetActive(false);
    _CreateContainers();
    _ConfigurePools();
    // The callback holds this object and reads the two flags each time it is called, so later
    // unlocks are seen. OnDestroy removes it before the object is gone.
    LocalStore2::SetDeckSlotSource(this, [this] {
        return LocalStore2::DeckSlotUnlocks{_war.slotUnlockedByPurchase, _war.slotUnlockedByAds};
    });
}

void SceneController::OnDestroy() {
    if (isOnMultiplayerMode) BattleEvents::OnMultiplayerManagerDestroyed.Raise();
    LocalStore2::ClearDeckSlotSource(this);
    _EndBattleWork();
    // Another controller may have become the instance in the meantime; it must not be cleared by
    // the old one's end.
    if (instance == this) instance = nullptr;
}

void SceneController::Update() {}

void SceneController::_CreateContainers() {
    GameObject* self = GetGameObject();
    auto make = [self](GameObject*& field, const char* name) {
        // Fields that are already set are kept; only missing containers are created, as children
        // of this object.
        if (field == nullptr) field = GameObject::Create(name, self);
    };
    make(StageItemBGContainer, "StageItemBGContainer");
    make(StageContainer, "StageContainer");
    make(SceneItemContainer, "SceneItemContainer");
    make(ParticlesContainer, "ParticlesContainer");
    make(ArmaturePrefabsPoolContainer, "ArmaturePrefabsPoolContainer");
}

void SceneController::Init() {
    engine::Log::Info("SceneController.Init");
    _drops.instanceIdCounter = 100000;
    for (const std::string& name : stageItemBGPrefabs) {
        if (name.empty()) continue;
        GameObject* bg = engine::Instantiate(name, StageItemBGContainer);
        if (bg == nullptr) continue;
        // ActivateStageItemBG looks a background up by its object's name, so each copy must carry
        // its template's name.
        bg->name = name;
        bg->SetActive(false);
        if (auto* ctrl = bg->GetComponent<StageBackground>()) ctrl->Init();
    }
    // Container and template name have to be in place before the two pools are initialised.
    userUnitsPooler.container = SceneItemContainer;
    enemyUnitsPooler.container = SceneItemContainer;
    userUnitsPooler.itemToPool = SceneItemBase;
    enemyUnitsPooler.itemToPool = SceneItemBase;
    userUnitsPooler.Init();
    enemyUnitsPooler.Init();
    ResetSceneItemPrefabsPooler();
    ResetParticlesPooler();
    CheckFuel();
    // A player with no win at the first location and the first tutorial unplayed goes straight
    // into mission 1 instead of the menu.
    if (BattleData::GetLocation1Wins() > 0 || BattleData::IsTutorialPlayed(Data::Ids::TUTORIAL_FIRST)) {
        BattleEvents::OnShowMainMenu.Raise();
    } else {
        LoadCampaign(1);
    }
    _drops.lastDroppedUnit = nullptr;
}

// ---- Loading ----

void SceneController::LoadCampaign(int mission) {
    _mission.currentMissionType = Data::MissionType::CAMPAIGN;
    currentMission = mission;
    selectedTroops = BattleData::GetDeck();
    _mission.moraleUser = _mission.moraleEnemy = 150;
    _mission.difficulty = Data::Difficulty::EASY;
    BattleEvents::OnMissionLoading.Raise(mission);
    // The reset comes before the build, so work left by an earlier battle is gone when the new
    // stage runs its Init.
    InitLoadMission();
    _BuildStage(StageItemBase, BattleData::GetMissionItem(mission), "", -1);
    BattleEvents::OnTrack.Raise("Mission_" + std::to_string(mission));
    engine::Prefs::SetInt("last_played_location_type",
                          static_cast<int>(BattleData::GetLocationTypeFromMission(mission)));
}

void SceneController::LoadCustomCampaign(Data::Difficulty difficulty_, Data::MapLength mapLength_,
                                         Data::AISetting aiSetting_, int trenchCount_,
                                         const std::vector<int>& selectedTroops_, bool bunkers, bool wires,
                                         int morale, const std::string& selectedBG_,
                                         const std::string& missionConfigData) {
    _mission.difficulty = difficulty_;
    _mission.mapLength = mapLength_;
    _mission.aiSetting = aiSetting_;
    _mission.trenchCount = trenchCount_;
    selectedTroops = selectedTroops_;
    _mission.bunkersEnabled = bunkers;
    _mission.wiresEnabled = wires;
    // Both sides start from the same morale, which is why RestartCustomCampaign can pass the
    // user's value alone.
    _mission.moraleUser = _mission.moraleEnemy = morale;
    _mission.selectedBG = selectedBG_;
    _mission.currentMissionType = Data::MissionType::CUSTOM;
    currentMission = Data::Ids::CUSTOM_MISSION;
    engine::Log::Info("difficulty " + std::to_string(static_cast<int>(_mission.difficulty)));
    engine::Log::Info("mapLength " + std::to_string(static_cast<int>(_mission.mapLength)));
    engine::Log::Info("aiSetting " + std::to_string(static_cast<int>(_mission.aiSetting)));
    engine::Log::Info("currentMission " + std::to_string(currentMission));
    engine::Log::Info("currentMissionType " + std::to_string(static_cast<int>(_mission.currentMissionType)));
    BattleEvents::OnMissionLoading.Raise(currentMission);
    InitLoadMission();
    _BuildStage(StageItemBase, BattleData::GetMissionItem(currentMission), missionConfigData, -1);
    BattleEvents::OnTrack.Raise("Custom_Mission");
}

void SceneController::LoadBoss(int bossId) {
    // The boss tab sets the type too; a boss battle started any other way (a restart, a deep link)
    // must not count as a campaign mission when it is won.
    _mission.currentMissionType = Data::MissionType::BOSSES;
    // During a boss battle this field holds the boss id, so code that reads it as a mission number
    // must check currentMissionType first.
    currentMission = bossId;
    BattleEvents::OnMissionLoading.Raise(bossId);
    const Data::MissionItemData* mission = BattleData::GetLinkedMissionItemFromBossId(bossId);
    // A boss without a linked mission also yields an empty name and so takes the fallback below.
    std::string templateName = mission != nullptr ? GetStagePrefabByName(mission->prefabName) : std::string();
    if (templateName.empty()) {
        engine::Log::Error("Boss " + std::to_string(bossId) +
                           " has no stage template; using the campaign stage");
        templateName = StageItemBase;
    }
    _BuildStage(templateName, mission, "", bossId);
    InitLoadMission();
    const Data::BossItemData* boss = BattleData::GetBossItem(bossId);
    BattleEvents::OnTrack.Raise("Mission_boss_" + (boss != nullptr ? boss->name : std::string()));
}

// Builds and initialises a multiplayer stage but does not store it in `stage`; the caller gets the
// pointer, or null when the template is missing or unsuitable.
StageItemBaseCtrl* SceneController::_LoadMultiplayerStage(const Data::MissionItemData& missionData) {
    const std::string templateName = GetStagePrefabByName(missionData.prefabName);
    if (templateName.empty()) {
        engine::Log::Error("No multiplayer stage template \"" + missionData.prefabName + "\"");
        return nullptr;
    }
    GameObject* object = engine::Instantiate(templateName, StageContainer);
    if (object == nullptr) return nullptr;
    object->SetActive(true);
    object->transform.localPosition = {};
    StageItemBaseCtrl* built = object->GetComponent<StageItemBaseCtrl>();
    if (built == nullptr) {
        engine::Log::Error("Stage template \"" + templateName + "\" has no StageItemBaseCtrl");
        engine::Destroy(object);
        return nullptr;
    }
    built->Init();
    return built;
}

bool SceneController::IsAgainstSimulatedOpponent() const {
    // The source is tested before it is called; while none is set the answer is no.
    return isOnMultiplayerMode && multiplayerModeSource &&
           multiplayerModeSource() == Data::MultiplayerMode::NPC;
}

void SceneController::_BuildStage(const std::string& templateName, const Data::MissionItemData* mission,
                                  const std::string& missionConfigData, int bossId) {
    if (stage != nullptr) {
        // A load without an unload in between: the old battlefield goes first.
        stage->OnMissionUnloaded();
        engine::Destroy(stage->GetGameObject());
        stage = nullptr;
    }
    GameObject* object = engine::Instantiate(templateName, StageContainer);
    if (object == nullptr) return;
    object->SetActive(true);
    stage = object->GetComponent<StageItemBaseCtrl>();
    if (stage == nullptr) {
        engine::Log::Error("Stage template \"" + templateName + "\" has no StageItemBaseCtrl");
        engine::Destroy(object);
        // The copy is destroyed and `stage` stays null, a state OnMissionLoaded and UnloadMission
        // both check for.
        return;
    }
    // The stage must have its layout text, boss id and mission record before Init runs, so these
    // assignments stay ahead of it.
    stage->missionConfigData = missionConfigData;
    stage->bossId = bossId;
    object->transform.localPosition = {};
    stage->SetMissionData(mission);
    stage->Init();
}

void SceneController::InitLoadMission() {
    _mission.isQuickGame = false;
    // Real time, not game time: timePlayed also counts the time spent in a pause.
    _war.missionStartTime = RealNow();
    _war.deathCount = _war.killedCount = 0;
    _war.timePlayed = 0.0f;
    _war.totalExpense = 0;
    // Whatever an earlier battle left is ended before this one starts: its units are cleared
    // without being counted as this battle's losses, and its timers and routines are cancelled.
    warStarted = false;
    _EndBattleWork();
    _ResetBattlePools(true);
    warStarted = true;
    _war.warEnded = false;
    _war.warPassed = false;
    SetCurrentCouragePoints(50);
    SetCurrentRagePoints(2);
    _war.usedItems.clear();
    isShieldBoosterPackActive = _boosters.isProduction2XBoosterPackActive = isAttack2XBoosterPackActive =
        false;
    _drops.isGasAttackUser = isGasAttackEnemy = false;
    _drops.isMaskActivatedUser = _drops.isMaskActivatedEnemy = false;
    _drops.isOnArtilleryMode = false;
    _drops.artilleryControllingOfficer = nullptr;
    _drops.userSniperPresence = _drops.enemySniperPresence = false;
    // Rewards still pending are handed over, not dropped.
    bool collecting = false;
    // The listeners can set `collecting` to show that they are handling the pending rewards; if it
    // stays false they are handed over here.
    BattleEvents::OnFinishRewardCollection.Raise(collecting);
    if (!collecting) CheckAndUpdateEarnedRewards();
    // Starts one below the threshold: a limit of 100 gives 99. Without an Items instance the
    // result is -1.
    _economy.gainedMoneyFromUnits =
        (Items::instance != nullptr ? Items::instance->moneyBonusThresholdLimit : 0) - 1;
    ReadyDragAndDropUnit(-1);
    StopBattleRoutine(_drops.maskRemovalRoutineUser);
    StopBattleRoutine(_drops.maskRemovalRoutineEnemy);
    StopBattleRoutine(_drops.enemyMaskReactionRoutine);
    bunchBehaviourMap.clear();
    _war.deathTable.clear();
    _war.killedTable.clear();
}

void SceneController::OnMissionLoaded() {
    BattleEvents::OnMissionLoaded.Raise();
    if (TutorialController::instance != nullptr) TutorialController::instance->OnMissionLoaded();
    if (stage != nullptr) stage->OnMissionLoaded();
    StartRefillMoney();
    // Must come before the horn and the music, which it would otherwise cut off.
    BattleEvents::OnStopAllSounds.Raise();
    PlaySound("war_horn", 0.5f);
    BattleEvents::OnBattleMusic.Raise(true);
    if (_mission.activatedStageItemBG != nullptr) _mission.activatedStageItemBG->OnMissionLoaded();
    if (AIController::instance != nullptr) AIController::instance->OnMissionLoaded(false);
}

// ---- The end of a battle ----

void SceneController::Victory() {
    // Once the battle is decided (or over), a later report changes nothing: no second interstitial,
    // no preference change.
    if (!warStarted || _war.warEnded) return;
    engine::Log::Info("victoryhappen" + std::to_string(currentMission));
    BattleEvents::OnVictoryDecided.Raise(currentMission);
    engine::Prefs::SetInt("RewardDamage", 0);
    // Set before the result is announced, so a second report made by a listener of OnResult stops
    // at the check above.
    _war.warEnded = true;
    _war.warPassed = true;
    _war.timePlayed = RealNow() - _war.missionStartTime;
    BattleEvents::OnCloseHud.Raise();
    BattleEvents::OnResult.Raise(true);
    if (engine::Prefs::GetInt("PlayingLevel", 0) > 9)
        engine::Prefs::SetInt("Winingstreak", engine::Prefs::GetInt("Winingstreak", 0) + 1);
    PlaySound("victory_ours", 1.0f);
    // These two run as battle timers, so unloading the mission within the 2 seconds cancels the
    // sounds still to come.
    StartBattleTimer(0.5f, [] { PlaySound("victory_ours", 0.5f); });
    StartBattleTimer(2.0f, [] { PlaySound("victory", 0.7f); });
    const auto rewards = BattleData::GetRewardsFromMission(currentMission, _mission.currentMissionType);
    // A mission without rewards passes null; the gifts below work the same way.
    AddToEarnedRewards(rewards ? &*rewards : nullptr);
    // Gifts belong to campaign and custom missions; a boss id is not a mission number.
    if (_mission.currentMissionType != Data::MissionType::BOSSES) {
        const auto gifts = BattleData::GetGiftsFromMission(currentMission);
        AddToEarnedGifts(gifts ? &*gifts : nullptr);
    }
    if (_mission.currentMissionType == Data::MissionType::CAMPAIGN && !_mission.isQuickGame) {
        // Progress only rises: with 8 wins stored, winning mission 5 again leaves 8.
        if (GetCurrentLocationWins() < currentMission) SetCurrentLocationWins(currentMission);
        BattleData::SetCurrentCampaignDefeatCount(0);
        _war.slotUnlockedByAds = _war.slotUnlockedByPurchase = false;
    }
}

void SceneController::Defeated() {
    if (!warStarted || _war.warEnded) return;
    _war.warEnded = true;
    _war.warPassed = false;
    _war.timePlayed = RealNow() - _war.missionStartTime;
    BattleEvents::OnCloseHud.Raise();
    if (engine::Prefs::GetInt("PlayingLevel", 0) > 9) engine::Prefs::SetInt("Winingstreak", 0);
    BattleEvents::OnResult.Raise(false);
    if (_mission.currentMissionType == Data::MissionType::CAMPAIGN && !_mission.isQuickGame &&
        currentMission == GetCurrentLocationWins() + 1)
        BattleData::SetCurrentCampaignDefeatCount(BattleData::GetCurrentCampaignDefeatCount() + 1);
    _war.slotUnlockedByAds = _war.slotUnlockedByPurchase = false;
}

void SceneController::UnloadMission() {
    // Cleared before the pools are reset, so that the units removed there do not count as losses.
    // Victory and Defeated also return early from here on.
    warStarted = false;
    _war.warEnded = false;
    // Timers and routines end first, while the units and the stage they may refer to still exist.
    _EndBattleWork();
    _ResetBattlePools(false);
    if (stage != nullptr) {
        stage->OnMissionUnloaded();
        engine::Destroy(stage->GetGameObject());
        stage = nullptr;
    }
    // Only hides the background. The pointer is kept, which lets DestroyAmbientObjects reach it
    // further down.
    DeactivateStageItemBG();
    BattleEvents::OnMissionUnloaded.Raise();
    if (TutorialController::instance != nullptr) TutorialController::instance->OnMissionUnloaded();
    StopRefillMoney();
    // This named call runs on the controller itself, not on the BattleWork object, so
    // _EndBattleWork does not stop it.
    CancelInvoke("BoosterMedicAction");
    BattleEvents::OnBattleMusic.Raise(false);
    isOnMultiplayerMode = false;
    CheckAndUpdateEarnedRewards();
    if (_mission.activatedStageItemBG != nullptr) _mission.activatedStageItemBG->DestroyAmbientObjects();
    if (AIController::instance != nullptr) AIController::instance->UnloadMission();
    _war.slotUnlockedByAds = false;
}

void SceneController::RestartMission() {
    UnloadMission();
    // Unloading leaves the mission type and number untouched, so they can choose the reload here.
    // A custom battle is only unloaded by this method; RestartCustomCampaign is the one that loads
    // it again.
    if (_mission.currentMissionType == Data::MissionType::BOSSES) {
        LoadBoss(currentMission);
    } else if (_mission.currentMissionType == Data::MissionType::CAMPAIGN) {
        LoadCampaign(currentMission);
    }
}

void SceneController::RestartCustomCampaign() {
    UnloadMission();
    // LoadCustomCampaign takes references and writes the same members, so it is given copies that
    // cannot change under it.
    const std::vector<int> troops = selectedTroops;
    const std::string background = _mission.selectedBG;
    LoadCustomCampaign(_mission.difficulty, _mission.mapLength, _mission.aiSetting, _mission.trenchCount,
                       troops, _mission.bunkersEnabled, _mission.wiresEnabled, _mission.moraleUser,
                       background, "");
}

void SceneController::Pause(bool isTrue) {
    // Resuming sets the scale to 1, whatever it was before the pause.
    engine::Time::timeScale = isTrue ? 0.0f : 1.0f;
    _war.isPaused = isTrue;
}

int SceneController::GetCurrentLocationWins() const {
    // The location follows from currentMission, so the count belongs to the mission being played.
    return BattleData::GetWins(BattleData::GetLocationType(currentMission));
}

void SceneController::SetCurrentLocationWins(int campaign) {
    BattleData::SetWins(BattleData::GetLocationType(campaign), campaign);
}

// ---- Templates and backgrounds ----

namespace {

std::string FindName(const std::vector<std::string>& names, const std::string& name) {
    auto it = std::find(names.begin(), names.end(), name);
    // A name counts only if it is both listed and registered as a template; otherwise the caller
    // gets an empty string and must treat it as not found.
    return it != names.end() && engine::Templates::Has(name) ? *it : std::string();
}

}  // namespace

std::string SceneController::GetStagePrefabByName(const std::string& name) const {
    return FindName(stagePrefabs, name);
}

std::string SceneController::GetStageBGPrefabByName(const std::string& name) const {
    engine::Log::Info(name);
    return FindName(stageItemBGPrefabs, name);
}

std::string SceneController::GetDynamicsItemPrefabByName(const std::string& name) const {
    return FindName(dynamicsItemPrefabs, name);
}

std::string SceneController::ChooseStageBGName(int m, const std::string& prefabName, bool isCustomBattle,
                                               const std::string& customBG) {
    std::string name;
    if (m <= 96) {
        // The background changes after each 8 missions and starts over after the seventh: missions
        // 1 to 8 give BG_1, mission 56 gives BG_7 and mission 57 gives BG_1 again.
        name = "BG_" + std::to_string(((m - 1) / 8) % 7 + 1);
    } else if (m <= 128) {
        name = "BG_GALLIP_" + std::to_string(((m - 97) / 8) % 4 + 1);
    } else if (m <= 168) {
        // Five groups of 8 fill this range exactly: mission 129 gives number 1 and mission 168
        // gives (39 / 8) % 5 + 1 = 5.
        name = "BG_SOMME_" + std::to_string(((m - 129) / 8) % 5 + 1);
    } else {
        name = prefabName;
    }
    // Replaces the name found by number, even with an empty one; the next line then supplies BG_2.
    if (isCustomBattle) name = customBG;
    if (name.empty()) name = "BG_2";
    return name;
}

void SceneController::ActivateStageItemBG(const std::string& prefabName) {
    // Read from the stage's mission record, so the stage must already have its mission data;
    // without it the choice goes by number.
    const bool custom = stage != nullptr && stage->missionData != nullptr &&
                        stage->missionData->itemId == Data::Ids::CUSTOM_MISSION;
    const std::string name = ChooseStageBGName(currentMission, prefabName, custom, _mission.selectedBG);
    // The old background is hidden before the search, so if no child has the chosen name, none is
    // shown.
    DeactivateStageItemBG();
    if (StageItemBGContainer == nullptr) return;
    for (GameObject* child : StageItemBGContainer->Children()) {
        if (child->name != name) continue;
        if (auto* bg = child->GetComponent<StageBackground>()) {
            _mission.activatedStageItemBG = bg;
            child->SetActive(true);
        }
        return;
    }
}

void SceneController::DeactivateStageItemBG() {
    // The pointer outlives the hiding and perhaps the object too, hence the test that it is still
    // alive.
    if (_mission.activatedStageItemBG != nullptr && _mission.activatedStageItemBG->IsAlive())
        _mission.activatedStageItemBG->GetGameObject()->SetActive(false);
}

void SceneController::OnUpdateScenePan() {
    if (_mission.activatedStageItemBG != nullptr) _mission.activatedStageItemBG->UpdateParallaxEffect();
}

// ---- Battle-owned work ----

BattleWork* SceneController::GetBattleWork() {
    GameObject* object = _battleWorkObject.Get();
    // The host is created on first use. After _EndBattleWork the handle is empty, so the next
    // request makes a new host for the next battle.
    if (object == nullptr) {
        object = GameObject::Create("BattleWork", GetGameObject());
        object->AddComponent<BattleWork>();
        _battleWorkObject = object;
    }
    return object->GetComponent<BattleWork>();
}

engine::TimerHandle SceneController::StartBattleTimer(float seconds, std::function<void()> onComplete) {
    // Drops handles of finished timers, so the list does not grow through a long battle.
    std::erase_if(_battleTimers, [](const engine::TimerHandle& h) { return !h.IsActive(); });
    engine::TimerHandle handle = engine::Timers::Register(seconds, std::move(onComplete), false, false,
                                                          GetBattleWork()->GetGameObject());
    // Listed so that _EndBattleWork can cancel it; the host object passed above ties the timer to
    // the battle as well.
    _battleTimers.push_back(handle);
    return handle;
}

engine::RoutineHandle SceneController::StartBattleRoutine(engine::Routine routine) {
    return GetBattleWork()->StartCoroutine(std::move(routine));
}

void SceneController::ArmBoosterTimer(int boosterId, float seconds, std::function<void()> onExpire) {
    auto it = _boosterTimers.find(boosterId);
    // Arming a booster again replaces its timer, so the old expiry cannot end the new effect
    // early. Armed for 30 seconds and again 10 seconds later, it ends 40 seconds after the first
    // time.
    if (it != _boosterTimers.end()) it->second.Cancel();
    _boosterTimers[boosterId] = StartBattleTimer(seconds, std::move(onExpire));
}

void SceneController::_EndBattleWork() {
    // Booster timers are in this list too, since ArmBoosterTimer starts them through
    // StartBattleTimer; their map only needs clearing.
    for (const engine::TimerHandle& handle : _battleTimers)
        handle.Cancel();
    _battleTimers.clear();
    _boosterTimers.clear();
    // The effects of boosters whose timers were cancelled end with the battle.
    _boosters.isReinforcementBoosterPackActive = _boosters.isArtillerySupportBoosterPackActive = false;
    _boosters.isMedicKitBoosterPackActive = _boosters.isTimeFillerBoosterActive = false;
    isShieldBoosterPackActive = _boosters.isProduction2XBoosterPackActive = isAttack2XBoosterPackActive =
        false;
    if (GameObject* object = _battleWorkObject.Get()) engine::Destroy(object);
    // Emptied at once so that GetBattleWork cannot hand out the host that is being destroyed. With
    // no host the method still works, so it can be called repeatedly.
    _battleWorkObject = nullptr;
}
