/*
 * Draws a unit with a skeletal armature read from a JSON art file. BuildTemplate only assembles
 * the objects and notes the art name; the first Init or _FindParent reads the file and turns its
 * slot and bone names into indices. From then on SetState maps a game state to an animation and to
 * visible slots, SetGunTarget turns the gun bone, and LateUpdate keeps the gun and death points on
 * their bones. Art that was read once is shared through one cache, so every template of the same
 * name draws from the same data.
 */
#include "presentation/SceneItemPrefabCtrl.h"

#include <cmath>
#include <map>

#include "battle/SceneItemBaseCtrl.h"
#include "engine/anim/ArmatureReader.h"
#include "engine/anim/ArmatureRenderer.h"
#include "engine/core/GameObject.h"
#include "engine/json/JsonValue.h"
#include "engine/log/Log.h"
#include "engine/storage/Storage.h"
#include "presentation/SceneItemPrefabVariants.h"
#include "presentation/SpriteChangerCtrl.h"
#include "presentation/ViewRandom.h"

using engine::GameObject;
using engine::Vector3;

namespace {

// Compared with the unit's itemId in SetState: at death these two hide every slot except the main
// picture.
constexpr int kMgTower = 115;
constexpr int kSniperTower = 90;
// Used when the art has no "Destroy" animation. The length must agree with the Range(2) that picks
// one in SetState.
const char* const kFallAnimations[] = {"FallBack", "FallFront"};

// One armature file read once: its data and the pose keys the templates use.
struct UnitArt {
    // Falls back to the placeholder armature when the file cannot be read or is refused.
    std::shared_ptr<const engine::anim::ArmatureData> data;
    std::string family;
    // Names from the file's "pose" object, each empty when its key is missing or not a string.
    std::string gunBone, gunPoint, deathPoint, mask, mainSprite, destroyedSprite;
};

// The returned reference points into the cache and stays valid, because a std::map does not move
// its entries when others are added. Failures are cached too, so a broken file logs its error once
// per folder and is not tried again.
const UnitArt& ArtOf(const std::string& name) {
    // Kept per assets folder: a file missing from one folder may be found in another.
    static std::map<std::string, UnitArt> cache;
    // Folder "assets" and name "Armature_Bomber" give the key "assets|Armature_Bomber".
    const std::string key = engine::Storage::AssetsDir().string() + "|" + name;
    if (auto found = cache.find(key); found != cache.end()) return found->second;
    UnitArt art;
    const std::string file = "art/units/" + name + ".json";
    if (auto text = engine::Storage::ReadAssetText(file)) {
        auto result = engine::anim::ReadArmature(*text, file);
        if (result.Ok()) {
            art.data = result.armature;
            // The pose names come from a second parse of the same text, made once the armature
            // itself was accepted.
            engine::json::ParseResult parsed = engine::json::Parse(*text);
            const engine::json::Value& doc = parsed.value;
            auto get = [&](const char* k) {
                const engine::json::Value* pose = doc.Find("pose");
                const engine::json::Value* v = pose != nullptr ? pose->Find(k) : nullptr;
                return v != nullptr && v->IsString() ? std::string(v->AsString()) : std::string();
            };
            if (const engine::json::Value* f = doc.Find("family"); f != nullptr && f->IsString())
                art.family = std::string(f->AsString());
            art.gunBone = get("gunBone");
            art.gunPoint = get("gunPoint");
            art.deathPoint = get("deathPoint");
            art.mask = get("mask");
            art.mainSprite = get("mainSprite");
            art.destroyedSprite = get("destroyedSprite");
        } else {
            engine::Log::Error(result.error + "; drawing the placeholder");
        }
    } else {
        engine::Log::Error("Unit art \"" + file + "\" cannot be read; drawing the placeholder");
    }
    // Covers both failures above. The pose names stay empty then, so the mask, the main picture
    // and the followed bones all resolve to -1.
    if (art.data == nullptr) art.data = engine::anim::PlaceholderArmature();
    return cache.emplace(key, std::move(art)).first->second;
}

}  // namespace

std::shared_ptr<const engine::anim::ArmatureData> SceneItemPrefabCtrl::LoadArt(const std::string& name) {
    return ArtOf(name).data;
}

// The class is chosen by comparing the name itself, before any file is read; a name that is not
// listed gets the base class.
GameObject* SceneItemPrefabCtrl::BuildTemplate(const std::string& name) {
    GameObject* root = GameObject::Create(name);
    SceneItemPrefabCtrl* ctrl = nullptr;
    if (name == "Armature_Bomber" || name == "Armature_Fighter")
        ctrl = root->AddComponent<AircraftPrefabCtrl>();
    else if (name == "Armature_FieldGun")
        ctrl = root->AddComponent<ArtilleryPrefabCtrl>();
    else if (name == "Armature_GasCloud")
        ctrl = root->AddComponent<GasPrefabCtrl>();
    else
        ctrl = root->AddComponent<SceneItemPrefabCtrl>();
    // _LoadArt does nothing while this is empty, so it must be set before the first Init.
    ctrl->_artName = name;
    GameObject* armature = GameObject::Create("Armature", root);
    ctrl->Armature = armature->AddComponent<engine::anim::ArmatureRenderer>();
    ctrl->GunPoint = GameObject::Create("GunPoint", root);
    ctrl->DeadStateParticleInstantiatePosition = GameObject::Create("DeadStatePosition", root);
    root->AddComponent<SpriteChangerCtrl>()->armature = ctrl->Armature;
    return root;
}

// The art is read when the template first draws a unit, so pools can be made without it.
void SceneItemPrefabCtrl::_LoadArt() {
    // Makes the call repeatable: Init calls it directly and again through _FindParent, and an
    // armature that already has its data is left alone.
    if (_artName.empty() || Armature == nullptr || Armature->GetArmature() != nullptr) return;
    const UnitArt& art = ArtOf(_artName);
    Armature->SetData(art.data);
    const engine::anim::ArmatureData& data = *art.data;
    Mask = art.mask.empty() ? -1 : data.FindSlot(art.mask);
    // The gun slot has a fixed name, while the other names come from the art's pose keys.
    Gun = data.FindSlot("gun");
    MainSprite = art.mainSprite.empty() ? -1 : data.FindSlot(art.mainSprite);
    DestroyedStateSprite = art.destroyedSprite;
    gunPointBone = art.gunPoint.empty() ? -1 : data.FindBone(art.gunPoint);
    gunBone = art.gunBone.empty() ? -1 : data.FindBone(art.gunBone);
    deathPointBone = art.deathPoint.empty() ? -1 : data.FindBone(art.deathPoint);
    // Art without a death bone gets no death point. The pointer is cleared along with the object,
    // so SetState and _FollowBones skip it.
    if (deathPointBone < 0 && DeadStateParticleInstantiatePosition != nullptr) {
        engine::Destroy(DeadStateParticleInstantiatePosition);
        DeadStateParticleInstantiatePosition = nullptr;
    }
    if (Mask >= 0) Armature->SetSlotVisible(Mask, false);
    // Puts the points on their bones at once, for code that reads them before the first
    // LateUpdate.
    _FollowBones();
}

// Loads the art first, so a subclass whose Init calls only this still gets its slots and bones.
void SceneItemPrefabCtrl::_FindParent() {
    _LoadArt();
    _parent = GetGameObject()->GetComponentInParent<SceneItemBaseCtrl>(true);
}

// The order matters: the aim reset and SetState work on the loaded armature, and SetState reads
// the unit that _FindParent looks up.
void SceneItemPrefabCtrl::Init() {
    _LoadArt();
    // A new life starts with the gun as the animation holds it.
    if (Armature != nullptr) Armature->AimBone(-1, 0.0f);
    _FindParent();
    SetState(Data::State::IDLE);
}

void SceneItemPrefabCtrl::SetState(Data::State state) {
    _currentState = state;
    const bool destroyed = state == Data::State::DESTROYED;
    if (Armature != nullptr) {
        // Every state but DESTROYED passes an empty name, so a reused unit does not keep its
        // destroyed picture.
        if (MainSprite >= 0)
            Armature->OverrideAttachment(MainSprite, destroyed ? DestroyedStateSprite : std::string());
        if (Gun >= 0) Armature->SetSlotVisible(Gun, !destroyed);
    }
    for (GameObject* extra : ExtraObjects)
        if (extra != nullptr) extra->SetActive(!destroyed);
    // With the armature hidden, the state, slots and extra objects are already up to date, but no
    // animation starts and the unit is not given the death point.
    if (Armature != nullptr && !Armature->GetGameObject()->ActiveSelf()) return;
    if (Armature != nullptr && Armature->GetArmature() != nullptr) {
        engine::anim::Armature& a = *Armature->GetArmature();
        switch (state) {
            case Data::State::ENTRY:
                a.Play("Entry", 0);
                break;
            case Data::State::IDLE:
                a.Play("Idle", 0);
                break;
            case Data::State::WALK:
                a.Play("Run", 0);
                break;
            case Data::State::ATTACK:
                a.Play("Attack", 1);
                break;
            case Data::State::SHAKE:
                a.Play("Shake", 0);
                break;
            // Reloading has no animation of its own; whatever was playing goes on.
            case Data::State::RELOAD:
                break;
            case Data::State::DESTROYED: {
                if (a.HasAnimation("Destroy"))
                    a.Play("Destroy", 0);
                else
                    a.Play(kFallAnimations[ViewRandom::Range(2)], 1);
                // Without a unit or its data the id is -1, which matches neither tower.
                const int id =
                    _parent != nullptr && _parent->itemData != nullptr ? _parent->itemData->itemId : -1;
                // The towers lose everything but their broken main picture.
                if (id == kMgTower || id == kSniperTower) {
                    for (int s = 0; s < static_cast<int>(a.Data().slots.size()); ++s)
                        if (s != MainSprite) Armature->SetSlotVisible(s, false);
                }
                break;
            }
        }
        // Applies the new animation now instead of leaving the old pose up until the next update.
        Armature->PoseNow();
    }
    if (DeadStateParticleInstantiatePosition != nullptr && _parent != nullptr)
        _parent->DeadStateParticleInstantiatePosition = DeadStateParticleInstantiatePosition;
}

void SceneItemPrefabCtrl::WearMask(bool isTrue) {
    if (Armature != nullptr && Mask >= 0) Armature->SetSlotVisible(Mask, isTrue);
}

void SceneItemPrefabCtrl::SetSortingOrder(int sortingOrder) {
    // A higher order gives a lower z: order 100 puts the unit at z = -0.1. x and y are untouched.
    Vector3& p = GetTransform().localPosition;
    p.z = -static_cast<float>(sortingOrder) / 1000.0f;
}

void SceneItemPrefabCtrl::SetGunTarget(Vector3 target) {
    if (Armature == nullptr || gunBone < 0) return;
    // In the armature's own space, so a mirrored enemy aims the same way.
    const Vector3 local = Armature->GetTransform().InverseTransformPoint(target);
    const engine::anim::Affine2 gun = Armature->BoneLocal(gunBone);
    const float dx = local.x - gun.tx, dy = local.y - gun.ty;
    // A target on the bone itself gives no direction, and atan2(0, 0) would swing the gun to the
    // right axis, so the last aim is kept.
    if (dx * dx + dy * dy < 1e-15f) return;
    // 57.2957795 is 180 / pi. A target one unit right of and one unit above the bone gives 45
    // degrees.
    gunAngle = std::atan2(dy, dx) * 57.2957795f;
    Armature->AimBone(gunBone, gunAngle);
    // The gun point may ride on the turned bone, so it is moved before the caller can read it.
    _FollowBones();
}

void SceneItemPrefabCtrl::ChangeSprites(int spriteIndex) {
    for (SpriteChangerCtrl* changer : GetGameObject()->GetComponentsInChildren<SpriteChangerCtrl>())
        changer->Show(spriteIndex);
}

void SceneItemPrefabCtrl::_FollowBones() {
    if (Armature == nullptr) return;
    auto follow = [this](GameObject* point, int bone) {
        if (point == nullptr || bone < 0) return;
        const engine::anim::Affine2 m = Armature->BoneLocal(bone);
        const Vector3 local = Armature->GetTransform().localPosition;
        // The points are siblings of the armature under the root, so its offset is added to the
        // bone's: an armature at y 0.5 and a bone at y 0.3 put the point at y 0.8. The point keeps
        // its own z.
        point->transform.localPosition = {local.x + m.tx, local.y + m.ty, point->transform.localPosition.z};
    };
    follow(GunPoint, gunPointBone);
    follow(DeadStateParticleInstantiatePosition, deathPointBone);
}

void SceneItemPrefabCtrl::LateUpdate() {
    _FollowBones();
}
