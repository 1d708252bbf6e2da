#include "presentation/SceneItemPixelUIPrefabCtrl.h"

#include "battle/BattleData.h"
#include "battle/BattleVisuals.h"
#include "battle/ProjectileCtrl.h"
#include "battle/SceneController.h"
#include "data/SceneItemData.h"
#include "engine/anim/ArmatureComponent.h"
#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
#include "presentation/SoundController.h"

void SceneItemPixelUIPrefabCtrl::OnEnable() {
    Play();
}

void SceneItemPixelUIPrefabCtrl::OnDisable() {
    StopCoroutine(_coroutine);
    _StopAttackLoop();
    _StopAttackFX();
}

void SceneItemPixelUIPrefabCtrl::Play() {
    StopCoroutine(_coroutine);
    _coroutine = StartCoroutine(PlayRoutine());
}

engine::Routine SceneItemPixelUIPrefabCtrl::PlayRoutine() {
    for (;;) {
        co_await engine::WaitForEndOfFrame();
        if (!animations.empty()) {
            _pick = animations[std::uniform_int_distribution<std::size_t>(0, animations.size() - 1)(_random)];
            if (_pick == "Attack") {
                _StartAttackLoop();
            } else {
                _StopAttackLoop();
                PlayEndlessly(_pick, false);
            }
        }
        co_await engine::WaitForSeconds(
            static_cast<float>(std::uniform_int_distribution<int>(3, 5)(_random)));
    }
}

void SceneItemPixelUIPrefabCtrl::_StartAttackLoop() {
    StopCoroutine(_attackLoopRoutine);
    _attackLoopRoutine = StartCoroutine(AttackLoop());
}

void SceneItemPixelUIPrefabCtrl::_StopAttackLoop() {
    StopCoroutine(_attackLoopRoutine);
    _attackLoopRoutine = {};
}

engine::Routine SceneItemPixelUIPrefabCtrl::AttackLoop() {
    for (;;) {
        const Data::SceneItemData* record = BattleData::GetSceneItem(itemId);
        const float interval = record != nullptr ? record->hitSpeed : 2.0f;
        if (record != nullptr) _PlayAttackFX();
        PlayEndlessly("Attack", true);
        co_await engine::WaitForSeconds(interval);
    }
}

void SceneItemPixelUIPrefabCtrl::PlayEndlessly(const std::string& name, bool keepIfPlaying) {
    engine::anim::Armature* armature = Armature != nullptr ? Armature->GetArmature() : nullptr;
    if (armature == nullptr || !armature->HasAnimation(name)) return;
    if (keepIfPlaying && armature->CurrentAnimation() == name) return;
    armature->PlayFromProgress(name, std::uniform_real_distribution<float>(0.0f, 1.0f)(_random), 0);
}

void SceneItemPixelUIPrefabCtrl::_PlayAttackFX() {
    const Data::SceneItemData* record = BattleData::GetSceneItem(itemId);
    if (record == nullptr || record->hitSpeed < 0.01f) return;
    SceneController* manager = SceneController::instance;
    if (GunPoint != nullptr && manager != nullptr) {
        const engine::Vector3 p = GunPoint->transform.Position();
        if (record->linkedProjectile == -1) {
            for (const std::string& name : record->attackFXs) {
                if (PooledEffect* fx = manager->ShowParticle(name, p, 0.0f, 2.0f)) {
                    _attackFXParticleItem = fx;
                    _attackFXLife = fx->lifeCounter;
                    _PutAllRenderOrderUp(fx->GetGameObject());
                }
            }
        } else if (ProjectileCtrl* shot = manager->DropProjectile(record->linkedProjectile, p,
                                                                  p + engine::Vector3{2.0f, -1.0f, 0.0f})) {
            _attackFXProjectileItem = shot;
            _PutAllRenderOrderUp(shot->GetGameObject());
        }
    }
    ++_attacks;
    if (SoundController::instance != nullptr && !record->attackSound.empty())
        SoundController::instance->PlaySoundEffect(record->attackSound, false, 1.0f);
}

void SceneItemPixelUIPrefabCtrl::_StopAttackFX() {
    PooledEffect* fx = _attackFXParticleItem.Get();
    if (fx != nullptr && fx->GetGameObject()->ActiveSelf() && fx->lifeCounter == _attackFXLife) fx->Kill();
    if (ProjectileCtrl* shot = _attackFXProjectileItem.Get()) shot->OnArrived();
    _attackFXParticleItem = nullptr;
    _attackFXProjectileItem = nullptr;
}

void SceneItemPixelUIPrefabCtrl::_PutAllRenderOrderUp(engine::GameObject* object) const {
    for (engine::Renderer* renderer : object->GetComponentsInChildren<engine::Renderer>(true))
        renderer->sortingOrder = effectsOrder;
}
