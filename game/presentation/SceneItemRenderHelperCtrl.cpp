/*
 * Drives a unit's look by holding at most one of three kinds of pooled renderer and forwarding
 * state, mask, fade and depth requests to it. SetParent leads to Init, which borrows the renderer,
 * hangs it under the container, places it and starts it in IDLE; Unload hands it back and resets
 * the per-life fields. The three instance pointers are the shared state: the forwarding methods
 * test them in the same order, so one request reaches one renderer. Requests are also recorded in
 * fields such as currentState, maskWorn and fadeStartTime, which stay readable when no renderer
 * was found.
 */
#include "presentation/SceneItemRenderHelperCtrl.h"

#include <algorithm>

#include "battle/SceneController.h"
#include "battle/SceneItemBaseCtrl.h"
#include "data/Truncate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/random/Random.h"
#include "presentation/MachineGunCtrl.h"
#include "presentation/SceneItemPixelSpriteCtrl.h"
#include "presentation/SceneItemPrefabCtrl.h"
#include "presentation/SceneItemSpriteCtrl.h"

using engine::GameObject;
using engine::Vector3;

// A lower y gives a higher order, in steps of a thousandth of a unit. With the constants 0.4 and
// 20, y = 0 gives 400 + 20 = 420, y = -1 gives 1420 and y = 2 gives -1580, so orders can be
// negative.
int SceneItemRenderHelperCtrl::SortingOrderFor(float y) {
    return Data::Truncate((_randomYPosParameter - y) * 1000.0f) + sortingOrderStartIndex;
}

// Returns null for a null unit, and also when the unit's helper is absent or of another type,
// because dynamic_cast then yields null. Callers must test the result.
SceneItemRenderHelperCtrl* SceneItemRenderHelperCtrl::Of(const SceneItemBaseCtrl* unit) {
    return unit != nullptr ? dynamic_cast<SceneItemRenderHelperCtrl*>(unit->RenderHelper) : nullptr;
}

GameObject* SceneItemRenderHelperCtrl::_Container() {
    if (RenderContainer == nullptr) RenderContainer = GameObject::Create("RenderContainer", GetGameObject());
    return RenderContainer;
}

void SceneItemRenderHelperCtrl::SetParent(SceneItemBaseCtrl* parent) {
    _parent = parent;
    Init();
}

// Runs once per life, from SetParent. The order matters: the renderer is attached and initialised
// first, then placed, because _PlaceContainer passes the depth order to whichever renderer is
// held, and the state is sent last.
void SceneItemRenderHelperCtrl::Init() {
    GameObject* container = _Container();
    container->SetActive(true);
    SceneController* manager = SceneController::instance;
    const Data::RenderData* render =
        _parent != nullptr && _parent->itemData != nullptr ? &_parent->itemData->renderData : nullptr;
    // A helper reused without Unload gives its old renderer back first.
    if (pixelSpriteInstance != nullptr || spriteInstance != nullptr || prefabInstance != nullptr) Unload();
    GameObject* renderer = nullptr;
    if (manager != nullptr && render != nullptr) {
        // The first non-empty name decides the kind. If the pool has nothing under that name, the
        // later names are not tried and the unit goes on with hasRenderer false.
        if (!render->prefabPixelSpriteName.empty()) {
            pixelSpriteInstance = manager->GetSceneItemPixelSpriteByName<SceneItemPixelSpriteCtrl>(
                render->prefabPixelSpriteName);
            if (pixelSpriteInstance != nullptr) renderer = pixelSpriteInstance->GetGameObject();
        } else if (!render->prefabSpriteName.empty()) {
            spriteInstance = manager->GetSceneItemSpriteByName<SceneItemSpriteCtrl>(render->prefabSpriteName);
            if (spriteInstance != nullptr) renderer = spriteInstance->GetGameObject();
        } else if (!render->armaturePrefabName.empty()) {
            prefabInstance =
                manager->GetSceneItemPrefabByName<SceneItemPrefabCtrl>(render->armaturePrefabName);
            if (prefabInstance != nullptr) renderer = prefabInstance->GetGameObject();
        }
    }
    hasRenderer = renderer != nullptr;
    if (renderer != nullptr) {
        // A pooled renderer may still carry the transform of its last use, so its local position
        // and scale are reset under the new container before it is shown.
        renderer->transform.SetParent(&container->transform, false);
        renderer->transform.localPosition = {0.0f, 0.0f, 0.0f};
        renderer->transform.localScale = {1.0f, 1.0f, 1.0f};
        renderer->SetActive(true);
        if (pixelSpriteInstance != nullptr) {
            pixelSpriteInstance->Init();
        } else if (spriteInstance != nullptr) {
            spriteInstance->Init();
        } else if (prefabInstance != nullptr) {
            prefabInstance->Init();
            // _parent needs no test here: a renderer is found only when render is set, and that
            // requires a parent with itemData.
            prefabInstance->ChangeSprites(_parent->isEnemy ? 1 : 0);
        }
    }
    _RandomizePosition();
    Flip(_parent != nullptr && _parent->isEnemy);
    maskWorn = false;
    SetState(Data::State::IDLE);
}

// Keeps the container's position, drawOffset and the depth order in step. Moving the container in
// any other way would leave the last two stale.
void SceneItemRenderHelperCtrl::_PlaceContainer(float x, float y) {
    _Container()->transform.localPosition = {x, y, 0.0f};
    drawOffset = {x, y, 0.0f};
    sortingOrder = SortingOrderFor(y);
    SetSortingOrder();
}

void SceneItemRenderHelperCtrl::_RandomizePosition() {
    const bool randomize =
        _parent != nullptr && _parent->itemData != nullptr && _parent->itemData->renderData.randomizePosition;
    if (!randomize) {
        // The stored offsets keep their old values; the container (and what reads it) does not.
        _PlaceContainer(0.0f, 0.0f);
        return;
    }
    randomPosX = engine::Random::Range(-0.25f, 0.25f);
    randomPosY = engine::Random::Range(-1.0f, 2.0f);
    // The money bonus item keeps its sideways offset but stands at height 0, so its order is 420.
    // Both random numbers are drawn before this test, so it uses up as many draws as any other
    // randomized item.
    if (_parent->itemData->itemId == kMoneyBonusItem) randomPosY = 0.0f;
    _PlaceContainer(randomPosX, randomPosY);
}

// Replaces the offset picked by Init, whatever randomizePosition says. Call it after SetParent,
// since Init places the container again and would overwrite it.
void SceneItemRenderHelperCtrl::SetRandomizedPosition(float posX, float posY) {
    randomPosX = posX;
    randomPosY = posY;
    // One depth formula for both: a peer's unit must stand where the same local offset would put it.
    _PlaceContainer(posX, posY);
}

void SceneItemRenderHelperCtrl::SetSortingOrder() {
    if (pixelSpriteInstance != nullptr)
        pixelSpriteInstance->SetSortingOrder(sortingOrder);
    else if (spriteInstance != nullptr)
        spriteInstance->SetSortingOrder(sortingOrder);
    else if (prefabInstance != nullptr)
        prefabInstance->SetSortingOrder(sortingOrder);
}

void SceneItemRenderHelperCtrl::SetState(Data::State state) {
    currentState = state;
    if (pixelSpriteInstance != nullptr)
        pixelSpriteInstance->SetState(state);
    else if (spriteInstance != nullptr)
        spriteInstance->SetState(state);
    else if (prefabInstance != nullptr)
        prefabInstance->SetState(state);
    // The machine gunner has separate gun components below this object; they are not reached
    // through the renderer's SetState, so they get the same state here.
    if (_parent != nullptr && _parent->itemData != nullptr && _parent->itemData->itemId == kMachineGunner)
        for (MachineGunCtrl* gun : GetGameObject()->GetComponentsInChildren<MachineGunCtrl>())
            gun->SetState(state);
}

// Mirrors the helper's own transform rather than the container, so the draw offset is mirrored
// too: a container at local x 0.2 appears at -0.2 on a flipped unit.
void SceneItemRenderHelperCtrl::Flip(bool isTrue) {
    GetTransform().localScale = {isTrue ? -1.0f : 1.0f, 1.0f, 1.0f};
}

void SceneItemRenderHelperCtrl::WearMask(bool isTrue) {
    maskWorn = isTrue;
    if (pixelSpriteInstance != nullptr)
        pixelSpriteInstance->WearMask(isTrue);
    else if (spriteInstance != nullptr)
        spriteInstance->WearMask(isTrue);
    else if (prefabInstance != nullptr)
        prefabInstance->WearMask(isTrue);
}

// Plans the fade in two fields for Alpha and runs it on the renderer by coroutine. Called with 2
// at time 100, it sets the start to 108: Alpha gives 1 up to 108, 0.5 at 109 and 0 from 110.
void SceneItemRenderHelperCtrl::FadeOut(float seconds) {
    fadeStartTime = static_cast<float>(engine::Time::time) + kFadeDelay;
    fadeDuration = std::max(seconds, 0.0f);
    // A fade already waiting is stopped first, or two of them would run on the same renderer.
    StopCoroutine(_fadeOutCoroutine);
    // No coroutine is started on an inactive object; the planned times above remain, so Alpha
    // still follows them.
    if (!GetGameObject()->ActiveInHierarchy()) return;
    // The lambda captures nothing and takes self and time as parameters, because a coroutine
    // copies its parameters into its frame, while captures would die with the temporary lambda at
    // the first wait.
    _fadeOutCoroutine = StartCoroutine([](SceneItemRenderHelperCtrl* self, float time) -> engine::Routine {
        co_await engine::WaitForSeconds(kFadeDelay);
        if (self->pixelSpriteInstance != nullptr)
            self->pixelSpriteInstance->FadeOut(time);
        else if (self->spriteInstance != nullptr)
            self->spriteInstance->FadeOut(time);
    }(this, seconds));
}

float SceneItemRenderHelperCtrl::Alpha() const {
    if (fadeStartTime < 0.0f) return 1.0f;
    const float elapsed = static_cast<float>(engine::Time::time) - fadeStartTime;
    if (elapsed <= 0.0f) return 1.0f;
    // A zero length counts as finished as soon as the start has passed, which also keeps the
    // division below from dividing by zero.
    if (fadeDuration <= 0.0f || elapsed >= fadeDuration) return 0.0f;
    return 1.0f - elapsed / fadeDuration;
}

// Skeletal renderers have no blink here, so for them the request does nothing.
void SceneItemRenderHelperCtrl::Blink() {
    if (pixelSpriteInstance != nullptr)
        pixelSpriteInstance->StartBlink();
    else if (spriteInstance != nullptr)
        spriteInstance->StartBlink();
}

void SceneItemRenderHelperCtrl::DeadFall() {
    if (pixelSpriteInstance != nullptr) pixelSpriteInstance->DeadPullBack();
}

// Gives the renderer back and returns the helper to its state before Init. Calling it again is
// harmless, since the pointers are null by then. The parent, offsets and sorting order are kept
// until the next SetParent.
void SceneItemRenderHelperCtrl::Unload() {
    SceneController* manager = SceneController::instance;
    if (pixelSpriteInstance != nullptr) {
        pixelSpriteInstance->Unload();
        if (manager != nullptr) manager->ReturnSceneItemPixelSprite(pixelSpriteInstance->GetGameObject());
    } else if (spriteInstance != nullptr) {
        spriteInstance->Unload();
        if (manager != nullptr) manager->ReturnSceneItemSprite(spriteInstance->GetGameObject());
    } else if (prefabInstance != nullptr) {
        if (manager != nullptr) manager->ReturnSceneItemPrefab(prefabInstance->GetGameObject());
    }
    // A fade still waiting must not survive the return: it reads the instance pointers after its
    // delay and would fade the renderer of this helper's next life.
    StopCoroutine(_fadeOutCoroutine);
    pixelSpriteInstance = nullptr;
    spriteInstance = nullptr;
    prefabInstance = nullptr;
    hasRenderer = false;
    currentState = Data::State::IDLE;
    fadeStartTime = -1.0f;
    fadeDuration = 0.0f;
    maskWorn = false;
}

// Falls back to the helper's own position when the renderer has no GunPoint or there is no
// renderer, so callers get a usable point in each case.
engine::Vector3 SceneItemRenderHelperCtrl::GetGunPointPosition() const {
    if (pixelSpriteInstance != nullptr && pixelSpriteInstance->GunPoint != nullptr)
        return pixelSpriteInstance->GunPoint->transform.Position();
    if (spriteInstance != nullptr && spriteInstance->GunPoint != nullptr)
        return spriteInstance->GunPoint->transform.Position();
    if (prefabInstance != nullptr && prefabInstance->GunPoint != nullptr)
        return prefabInstance->GunPoint->transform.Position();
    return GetGameObject()->transform.Position();
}

engine::Vector3 SceneItemRenderHelperCtrl::GetRenderContainerPosition() const {
    return RenderContainer != nullptr ? RenderContainer->transform.Position()
                                      : GetGameObject()->transform.Position();
}

void SceneItemRenderHelperCtrl::SetGunTarget(engine::Vector3 target) {
    gunTarget = target;
    if (prefabInstance != nullptr) prefabInstance->SetGunTarget(target);
}
