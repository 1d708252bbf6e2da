#pragma once

#include "battle/BattleVisuals.h"
#include "data/Enums.h"
#include "engine/core/Vector.h"
#include "engine/routine/Routine.h"

class SceneItemBaseCtrl;
class SceneItemPixelSpriteCtrl;
class SceneItemSpriteCtrl;
class SceneItemPrefabCtrl;

namespace engine {
class GameObject;
}

// The unit's render helper: the only way to change how a unit looks. Each life it takes one
// renderer from the renderer pools (frame array, else sprite sheet, else skeletal, by the record's
// render data), hangs it under its render container, gives it a draw offset and a depth order,
// mirrors enemies and passes every visual request on.
class SceneItemRenderHelperCtrl : public SceneItemVisual {
public:
    // How long a corpse stays fully visible before its fade starts.
    static constexpr float kFadeDelay = 8.0f;
    static constexpr int sortingOrderStartIndex = 20;
    static constexpr float _randomYPosParameter = 0.4f;
    // The unit record of the money bonus pickup and of the machine gunner.
    static constexpr int kMoneyBonusItem = 153;
    static constexpr int kMachineGunner = 59;

    // Parent of the renderer; created on first use when the template has none.
    engine::GameObject* RenderContainer = nullptr;
    SceneItemPixelSpriteCtrl* pixelSpriteInstance = nullptr;
    SceneItemSpriteCtrl* spriteInstance = nullptr;
    SceneItemPrefabCtrl* prefabInstance = nullptr;
    int sortingOrder = 0;

    // Where a skeletal renderer's gun was last turned to.
    engine::Vector3 gunTarget;
    bool maskWorn = false;
    // The corpse fade as planned: game time at which it starts and its length; negative: none.
    float fadeStartTime = -1.0f;
    float fadeDuration = 0.0f;

    // The depth order of a container at local height `y`.
    static int SortingOrderFor(float y);
    // The render helper of a unit (null when it has none).
    static SceneItemRenderHelperCtrl* Of(const SceneItemBaseCtrl* unit);

    void SetParent(SceneItemBaseCtrl* parent) override;
    void Init();
    void SetState(Data::State state) override;
    Data::State GetCurrentState() const { return currentState; }
    void Flip(bool isTrue);
    void WearMask(bool isTrue) override;
    void SetRandomizedPosition(float posX, float posY) override;
    void SetSortingOrder();
    // (Re)starts the corpse fade: kFadeDelay seconds from now the renderer fades over `seconds`.
    void FadeOut(float seconds) override;
    // The planned opacity now: 1 until the fade starts, 0 once it has run.
    float Alpha() const;
    void Blink() override;
    void DeadFall();
    void Unload() override;
    engine::Vector3 GetGunPointPosition() const override;
    engine::Vector3 GetRenderContainerPosition() const override;
    void SetGunTarget(engine::Vector3 target) override;
    SceneItemBaseCtrl* Parent() const { return _parent; }

private:
    void _RandomizePosition();
    void _PlaceContainer(float x, float y);
    engine::GameObject* _Container();

    SceneItemBaseCtrl* _parent = nullptr;
    engine::RoutineHandle _fadeOutCoroutine;
};
