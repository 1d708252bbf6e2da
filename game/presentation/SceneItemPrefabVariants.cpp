/*
 * Adapts the common armature renderer to units that show their states in another way. Each class
 * overrides SetState: some replace the base version entirely, others call it and then pass the
 * state on to a second unit through its RenderHelper. The field gun, the gas cloud and the sandbag
 * gunner ignore states until _parent is known, so Init has to come before their first useful
 * SetState.
 */
#include "presentation/SceneItemPrefabVariants.h"

#include "battle/SceneController.h"
#include "battle/SceneItemBaseCtrl.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ArmatureRenderer.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "presentation/SceneItemRenderHelperCtrl.h"

using engine::Vector3;

namespace {

// Fires a trigger on the armature's state machine as a state name: the armature plays the
// animation of that name (the art carries no separate machine).
void Trigger(engine::anim::ArmatureRenderer* armature, const char* animation, int playTimes) {
    if (armature == nullptr || armature->GetArmature() == nullptr) return;
    engine::anim::Armature& a = *armature->GetArmature();
    // A repeated state lets the current animation run on, while the base SetState calls Play each
    // time.
    if (a.CurrentAnimation() != animation) a.Play(animation, playTimes);
}

}  // namespace

// Does not call the base, so no slot changes, and states other than these three leave the
// animation as it is.
void AircraftPrefabCtrl::SetState(Data::State state) {
    switch (state) {
        case Data::State::IDLE:
            Trigger(Armature, "Idle", 0);
            break;
        case Data::State::WALK:
            Trigger(Armature, "Run", 0);
            break;
        case Data::State::ATTACK:
            Trigger(Armature, "Attack", 1);
            break;
        default:
            break;
    }
    const int id = _parent != nullptr && _parent->itemData != nullptr ? _parent->itemData->itemId : -1;
    const engine::Camera* camera = engine::Camera::Main();
    if ((id == kBomber || id == kFighterJet) && camera != nullptr && Armature != nullptr) {
        const engine::Rect view = camera->ViewRect();
        engine::Transform& t = Armature->GetTransform();
        Vector3 p = t.Position();
        // Set in world space at each state change, whatever the unit's own height: a view from y
        // -5 with height 10 ends at 5, so the picture sits at 4.
        p.y = view.y + view.height - 1.0f;
        t.SetPosition(p);
    }
}

void ArtilleryPrefabCtrl::SetState(Data::State state) {
    if (_parent == nullptr) return;
    SceneItemPrefabCtrl::SetState(state);
    // Other states, such as WALK or DESTROYED, are not passed on to the controller unit.
    if (_artilleryController != nullptr && _artilleryController->RenderHelper != nullptr &&
        (state == Data::State::IDLE || state == Data::State::ATTACK))
        _artilleryController->RenderHelper->SetState(state);
}

void GasPrefabCtrl::SetState(Data::State state) {
    if (_parent == nullptr) return;
    _currentState = state;
    const float range = _parent->attackRange;
    const float speed = _parent->itemData != nullptr ? _parent->itemData->splashAttackRadiusSpeed : 0.0f;
    for (engine::ParticleSystem* system : {ParticleLeft, ParticleRight}) {
        if (system == nullptr) continue;
        if (state == Data::State::ATTACK) {
            system->GetGameObject()->SetActive(true);
            system->Play();
            // The sign sets the direction: a speed of 3 gives +3 on the right and -3 on the left.
            system->startSpeed = system == ParticleRight ? speed : -speed;
            // Lifetime grows with the unit's reach: an attack range of 4 gives 2.
            system->startLifetime = range * 0.5f;
        } else {
            // The systems are neither stopped nor hidden here; a zero start lifetime is what ends
            // the cloud.
            system->startLifetime = 0.0f;
        }
    }
}

// _FindParent also loads the art. IDLE triggers no animation here, so this SetState only records
// the state.
void MoneyBonusItemPrefabCtrl::Init() {
    _FindParent();
    SetState(Data::State::IDLE);
}

void MoneyBonusItemPrefabCtrl::SetState(Data::State state) {
    _currentState = state;
    if (state == Data::State::DESTROYED)
        Trigger(Armature, "FallBack", 1);
    else if (state == Data::State::ATTACK)
        Trigger(Armature, "Attack", 1);
}

// Triggers the recorded state again when the object is shown; an animation that is already current
// is not restarted.
void MoneyBonusItemPrefabCtrl::OnEnable() {
    SetState(_currentState);
}

void MoneyBonusItemPrefabCtrl::OnDisable() {
    SetState(_currentState);
}

void SackMGGuyPrefabCtrl::Init() {
    // Must come before _FindParent, which may replace _parent: the handler of the previous life
    // would otherwise stay on the old unit's event.
    if (_parent != nullptr) _parent->OnItemKilledEvent.RemoveOwner(this);
    _FindParent();
    // Forgets the previous life's controller, so the SetState below does not reach it.
    _sackMGGuyController = nullptr;
    // The life count is taken now, so the routine can tell after its wait whether the unit still
    // lives the same life.
    if (_parent != nullptr && GetGameObject()->ActiveInHierarchy())
        _routine = StartCoroutine(_ControllerRoutine(_parent->lifeCounter));
    SetState(Data::State::IDLE);
}

engine::Routine SackMGGuyPrefabCtrl::_ControllerRoutine(int ownerLife) {
    co_await engine::WaitForSeconds(0.5f);
    SceneController* manager = SceneController::instance;
    // An owner killed or reused within the half second gets no controller.
    if (manager == nullptr || _parent == nullptr || !_parent->IsInLife(ownerLife)) co_return;
    const Vector3 at = SackMGGuyControllerPosition != nullptr
                           ? SackMGGuyControllerPosition->transform.Position()
                           : GetTransform().Position();
    SceneItemBaseCtrl* controller = manager->AddSceneItem(kController, "", true, {at.x, at.y, 0.0f});
    if (controller == nullptr) co_return;
    _sackMGGuyController = controller;
    const SceneItemRenderHelperCtrl* own = SceneItemRenderHelperCtrl::Of(_parent);
    const SceneItemRenderHelperCtrl* controlled = SceneItemRenderHelperCtrl::Of(controller);
    // Gives the controller its owner's depth, so the two are sorted as one.
    if (controlled != nullptr && controlled->prefabInstance != nullptr && own != nullptr)
        controlled->prefabInstance->SetSortingOrder(own->sortingOrder);
    // The controller may die and be reused before its owner does; comparing this count keeps the
    // handler from killing a later life.
    const int controllerLife = controller->lifeCounter;
    SceneItemBaseCtrl* owner = _parent;
    // Registered under `this`, which is how Init's RemoveOwner finds it again.
    owner->OnItemKilledEvent.Add(
        [controller, controllerLife] {
            if (controller->IsInLife(controllerLife)) controller->Kill();
        },
        this);
}

// Passes on every state, DESTROYED included, once the controller exists.
void SackMGGuyPrefabCtrl::SetState(Data::State state) {
    if (_parent == nullptr) return;
    SceneItemPrefabCtrl::SetState(state);
    if (_sackMGGuyController != nullptr && _sackMGGuyController->RenderHelper != nullptr)
        _sackMGGuyController->RenderHelper->SetState(state);
}
