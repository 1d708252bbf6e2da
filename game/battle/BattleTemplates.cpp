/*
 * Defines how the battle's objects are put together in code and which names its pools work with.
 * Register stores a builder function under each template name; a builder creates a root object,
 * adds its components and child objects, and links them through the component's fields.
 * ApplySceneDefaults then gives a SceneController its stage, background and effect names and its
 * pool sizes. Both draw on the same name lists, so a boss stage or projectile added to its list
 * gets a template and also reaches the manager. Templates must be registered before anything asks
 * for them by name.
 */
#include "battle/BattleTemplates.h"

#include "battle/BattleVisuals.h"
#include "battle/ProjectileCtrl.h"
#include "battle/SceneController.h"
#include "battle/SceneItemAttackHelperCtrl.h"
#include "battle/SceneItemBaseCtrl.h"
#include "battle/SceneItemSpecialHelperCtrl.h"
#include "battle/SceneItemUIHelperCtrl.h"
#include "battle/SceneItemWalkHelperCtrl.h"
#include "battle/StageItemBaseCtrl.h"
#include "battle/TrenchItemCtrl.h"
#include "battle/WaypointsHelperCtrl.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/physics/BoxCollider2D.h"

using engine::GameObject;

namespace BattleTemplates {

namespace {

// Serves as both the template's key and the name of the root object it builds, so the two cannot
// drift apart.
constexpr const char* kCampaignStage = "Stage_Campaign";
constexpr float kGroundY = -1.0f;
constexpr float kClampLeftX = -8.0f;

// Builds a unit's common skeleton, the same for each kind of unit; nothing here depends on a unit
// id. The helpers are added first and the SceneItemBaseCtrl last, then its fields are pointed at
// them. Without a visual factory RenderHelper stays null, so code that uses it must test it first,
// as AttackBuildingInstantiatorCtrl does.
GameObject* BuildUnit(VisualFactory addVisual) {
    GameObject* root = GameObject::Create("SceneItemBase");
    SceneItemVisual* render = addVisual != nullptr ? addVisual(root) : nullptr;
    auto* ui = root->AddComponent<SceneItemUIHelperCtrl>();
    auto* special = root->AddComponent<SceneItemSpecialHelperCtrl>();
    auto* walk = root->AddComponent<SceneItemWalkHelperCtrl>();
    auto* attack = root->AddComponent<SceneItemAttackHelperCtrl>();
    // The trigger box that meets wire obstacles; a wire's own box is the same one.
    auto* box = root->AddComponent<engine::BoxCollider2D>();
    box->size = {0.3f, 1.0f};
    // Half the box's height of 1, which lifts its bottom edge to the root's origin: the box covers
    // y from 0 to 1 and x from -0.15 to 0.15, so a unit's position is the point where it stands.
    box->offset = {0.0f, 0.5f};
    ui->UIContainer = GameObject::Create("UIContainer", root);
    auto* unit = root->AddComponent<SceneItemBaseCtrl>();
    unit->Collider = box;
    // A child of the root, so the spot for the death effect moves along with the unit.
    unit->DeadStateParticleInstantiatePosition = GameObject::Create("DeadStateParticlePosition", root);
    unit->RenderHelper = render;
    unit->UIHelper = ui;
    unit->SpecialHelper = special;
    unit->WalkHelper = walk;
    unit->AttackHelper = attack;
    return root;
}

// Builds the frame shared by campaign and boss stages: empty marker objects that the stage
// component holds by pointer, plus the waypoint path. The boss flag changes one thing only, the
// waiting enemies. A campaign stage gets six counts, 0 for the first trench and 1 for each of the
// other five; a boss stage keeps the component's own default.
GameObject* BuildStage(const std::string& name, bool boss) {
    GameObject* root = GameObject::Create(name);
    auto* stage = root->AddComponent<StageItemBaseCtrl>();
    stage->Art = GameObject::Create("Art", root);
    stage->FlagUser = GameObject::Create("FlagUser", root);
    stage->FlagEnemy = GameObject::Create("FlagEnemy", root);
    stage->FlagTurkey = GameObject::Create("FlagTurkey", root);
    stage->CameraClampLeft = GameObject::Create("CameraClampLeft", root);
    // Uses the same height as GroundLevel below, so both markers sit at y -1 relative to the stage
    // root.
    stage->CameraClampLeft->transform.localPosition = {kClampLeftX, kGroundY, 0.0f};
    stage->CameraClampRight = GameObject::Create("CameraClampRight", root);
    stage->GroundLevel = GameObject::Create("GroundLevel", root);
    stage->GroundLevel->transform.localPosition = {0.0f, kGroundY, 0.0f};
    GameObject* path = GameObject::Create("WaypointsHelper", root);
    stage->WaypointsHelper = path->AddComponent<WaypointsHelperCtrl>();
    // One enemy waits in each trench beyond the player's first; boss stages hold the boss only.
    if (!boss) stage->stationaryUnitCounts = {0, 1, 1, 1, 1, 1};
    return root;
}

}  // namespace

// The list is built on the first call and lives until the program ends, so the returned reference
// stays valid and may be kept. The other name functions below work the same way.
const std::vector<std::string>& BackgroundNames() {
    static const std::vector<std::string> names = {
        "BG_1",       "BG_2",        "BG_3",        "BG_4",        "BG_5",        "BG_6",
        "BG_7",       "BG_BOSS_1",   "BG_BOSS_2",   "BG_BOSS_3",   "BG_BOSS_4",   "BG_BOSS_5",
        "BG_BOSS_6",  "BG_GALLIP_1", "BG_GALLIP_2", "BG_GALLIP_3", "BG_GALLIP_4", "BG_SOMME_1",
        "BG_SOMME_2", "BG_SOMME_3",  "BG_SOMME_4",  "BG_SOMME_5"};
    return names;
}

// Each name here becomes a template in Register and, when the manager has no stage list of its
// own, an entry of stagePrefabs in this order.
const std::vector<std::string>& BossStageNames() {
    static const std::vector<std::string> names = {"Stage_Boss_Citadel", "Stage_Boss_Farm",
                                                   "Stage_Boss_Quarry",  "Stage_Boss_Railway",
                                                   "Stage_Boss_Ridge",   "Stage_Boss_Village"};
    return names;
}

// Goes to the particle pooler in ApplySceneDefaults; Register adds no template under these names.
// The spelling is the pool's key, so a renamed effect must be renamed wherever it is requested.
const std::vector<std::string>& EffectNames() {
    static const std::vector<std::string> names = {
        "BulletImpactFX", "CannonSmokeFX",       "DustFX",        "ExplosionBigFX", "ExplosionFX",
        "FlameFX",        "GasCloudFX",          "MuzzleFlashFX", "SniperFlashFX",  "BloodSplatterFX",
        "BloodSplashFX",  "SmokeParticleSystem", "Trail01"};
    return names;
}

// Keys of the renderer pool. With 2 copies asked for each of the 34 names, a new entry here adds
// two more objects to the pool.
const std::vector<std::string>& RendererNames() {
    static const std::vector<std::string> names = {"Armature_ArmouredCar",
                                                   "Armature_BattleTank",
                                                   "Armature_Bomber",
                                                   "Armature_BossColossus",
                                                   "Armature_BossIronSergeant",
                                                   "Armature_BossMadMarko",
                                                   "Armature_BossRocketWagon",
                                                   "Armature_BossThunderHunter",
                                                   "Armature_BossWhiskeyJack",
                                                   "Armature_Commando",
                                                   "Armature_FieldGun",
                                                   "Armature_Fighter",
                                                   "Armature_Flamethrower",
                                                   "Armature_GasCloud",
                                                   "Armature_Ghost",
                                                   "Armature_Grenadier",
                                                   "Armature_GunCrew",
                                                   "Armature_GunTower",
                                                   "Armature_Inferno",
                                                   "Armature_Landship",
                                                   "Armature_MachineGunner",
                                                   "Armature_MortarTeam",
                                                   "Armature_Officer",
                                                   "Armature_Paratrooper",
                                                   "Armature_Pillbox",
                                                   "Armature_Raider",
                                                   "Armature_RocketTrooper",
                                                   "Armature_Saboteur",
                                                   "Armature_ScoutCar",
                                                   "Armature_Sniper",
                                                   "Armature_Soldier",
                                                   "Armature_Stormtrooper",
                                                   "Armature_TrenchSweeper",
                                                   "Armature_Watchtower"};
    return names;
}

// Keys of the sprite pool. Some subjects, such as the officer, also have an entry in
// RendererNames; the prefix keeps the two names distinct.
const std::vector<std::string>& SheetNames() {
    static const std::vector<std::string> names = {
        "Sheet_Grenadier",      "Sheet_Officer",       "Sheet_Soldier",       "Sprite_BarbedWire",
        "Sprite_BarrageMarker", "Sprite_Bunker",       "Sprite_ChargeMarker", "Sprite_CourageCrate",
        "Sprite_GasMarker",     "Sprite_GasMask",      "Sprite_Grenade",      "Sprite_Mine",
        "Sprite_MortarMarker",  "Sprite_SteelBarrier", "Sprite_SupplyDepot",  "Sprite_TimeBomb"};
    return names;
}

const std::vector<std::string>& FrameSheetNames() {
    static const std::vector<std::string> names = {"Frames_Ghost"};
    return names;
}

// Feeds both the projectile templates and the projectile pooler, so a name added here gets its
// builder and its pool entry together.
const std::vector<std::string>& ProjectileNames() {
    static const std::vector<std::string> names = {"Projectile_Bomb", "Projectile_MortarShell",
                                                   "Projectile_Rocket", "Projectile_Shell",
                                                   "Projectile_TankShell"};
    return names;
}

// The builders run after this call has returned, so they must not hold references to its locals:
// the visual factory and the names are captured by value. A null factory is allowed and gives
// units without a visual.
void Register(VisualFactory addVisual) {
    engine::Templates::Register("SceneItemBase", [addVisual] { return BuildUnit(addVisual); });
    engine::Templates::Register(kCampaignStage, [] { return BuildStage(kCampaignStage, false); });
    for (const std::string& name : BossStageNames())
        engine::Templates::Register(name, [name] { return BuildStage(name, true); });
    // The two containers start empty and are separate objects, so trench and roadblock content can
    // be handled independently.
    engine::Templates::Register("TrenchItem", [] {
        GameObject* root = GameObject::Create("TrenchItem");
        auto* trench = root->AddComponent<TrenchItemCtrl>();
        trench->TrenchContainer = GameObject::Create("TrenchContainer", root);
        trench->RoadblockContainer = GameObject::Create("RoadblockContainer", root);
        return root;
    });
    // Bare objects with no components or children; whoever creates one must fill it.
    engine::Templates::Register("PropsItem", [] { return GameObject::Create("PropsItem"); });
    engine::Templates::Register("RainItem", [] { return GameObject::Create("RainItem"); });
    for (const std::string& name : ProjectileNames()) {
        // Copies the name into the builder, so each projectile template keeps its own name for its
        // root object.
        engine::Templates::Register(name, [name] {
            GameObject* root = GameObject::Create(name);
            auto* projectile = root->AddComponent<ProjectileCtrl>();
            // The view gives the sprite its art.
            projectile->SpriteRenderer = GameObject::Create("Sprite", root);
            projectile->Particles = GameObject::Create("Particles", root);
            projectile->SmokeTrailParticle = GameObject::Create("SmokeTrailParticle", root);
            return root;
        });
    }
}

// The three name lists are filled only when empty, so values set on the manager beforehand win.
// The pool settings below are overwritten on each call, so custom sizes must be set afterwards.
// The pool containers are passed as they are at this moment and should already be assigned.
void ApplySceneDefaults(SceneController& manager) {
    if (manager.stagePrefabs.empty()) manager.stagePrefabs = BossStageNames();
    if (manager.stageItemBGPrefabs.empty()) manager.stageItemBGPrefabs = BackgroundNames();
    if (manager.dynamicsItemPrefabs.empty())
        manager.dynamicsItemPrefabs = {"RainItem", "LeafItem", "SmokeItem", "BirdItem"};
    manager.userUnitsPooler.amountToPool = 20;
    manager.enemyUnitsPooler.amountToPool = 20;
    // The number is how many copies to keep per name. Renderers, frame sheets and sprites use
    // separate poolers but share one container object.
    manager.sceneItemPrefabsPoolers.Configure(RendererNames(), 2, manager.ArmaturePrefabsPoolContainer);
    manager.sceneItemPixelSpritesPoolers.Configure(FrameSheetNames(), 2,
                                                   manager.ArmaturePrefabsPoolContainer);
    manager.sceneItemSpritesPoolers.Configure(SheetNames(), 2, manager.ArmaturePrefabsPoolContainer);
    // Effects get 5 copies per name instead of 2 and a container of their own.
    manager.particlesPooler.Configure(EffectNames(), 5, manager.ParticlesContainer);
    // Projectiles are destroyed after their impact, so every shot is a fresh copy.
    manager.projectilesPooler.Configure(ProjectileNames(), 0, manager.ArmaturePrefabsPoolContainer);
}

}  // namespace BattleTemplates
