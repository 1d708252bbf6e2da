#pragma once

#include <memory>
#include <string>
#include <vector>

#include "data/Enums.h"
#include "engine/core/Component.h"
#include "engine/core/Vector.h"

class SceneItemBaseCtrl;

namespace engine {
class GameObject;
namespace anim {
class ArmatureRenderer;
struct ArmatureData;
}  // namespace anim
}  // namespace engine

// A pooled skeletal unit renderer: an armature with optional gun, mask, main picture, extra
// objects and side-coloured parts. The gun, mask and main picture are slots of the armature; the
// gun point and death-effect point are objects that follow their bones.
class SceneItemPrefabCtrl : public engine::Component {
public:
    engine::anim::ArmatureRenderer* Armature = nullptr;
    // Slots of the armature (-1: none): the main picture, the gas mask and the gun.
    int MainSprite = -1;
    int Mask = -1;
    int Gun = -1;
    // The attachment the main picture shows at death (empty: none).
    std::string DestroyedStateSprite;
    engine::GameObject* GunPoint = nullptr;
    engine::GameObject* DeadStateParticleInstantiatePosition = nullptr;
    std::vector<engine::GameObject*> ExtraObjects;
    // Bones the two points follow (-1: fixed).
    int gunPointBone = -1;
    int gunBone = -1;
    int deathPointBone = -1;
    // Where the gun was last aimed: degrees in the armature's space, from its right axis.
    float gunAngle = 0.0f;

    virtual void Init();
    virtual void SetState(Data::State state);
    void WearMask(bool isTrue);
    void SetSortingOrder(int sortingOrder);
    void SetGunTarget(engine::Vector3 target);
    void ChangeSprites(int spriteIndex);
    void RefreshSkin() {}
    Data::State CurrentState() const { return _currentState; }
    SceneItemBaseCtrl* Unit() const { return _parent; }

    // Builds the template of an armature file under assets/art/units/ (the placeholder armature
    // when it cannot be read); the family chooses the class.
    static engine::GameObject* BuildTemplate(const std::string& name);
    // The armature of a unit, prop or projectile art file (read once per assets folder; the
    // placeholder, logged, when it cannot be read).
    static std::shared_ptr<const engine::anim::ArmatureData> LoadArt(const std::string& name);
    // Every pose point follows its bone now (LateUpdate does it each frame).
    void _FollowBones();

protected:
    void LateUpdate() override;
    void _FindParent();
    void _LoadArt();
    std::string _artName;

    SceneItemBaseCtrl* _parent = nullptr;
    Data::State _currentState = Data::State::IDLE;
};
