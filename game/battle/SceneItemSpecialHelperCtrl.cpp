/*
 * Runs the timed abilities of two kinds of unit: a generator that offers a money pickup and a time
 * bomb that goes off three times. SetParent attaches the unit and starts the clock, and Update
 * then compares the elapsed time with the record's specialItemTime. The generator's clock restarts
 * when its pickup's callback runs, while the bomb goes off once until Init clears its flag.
 */
#include "battle/SceneItemSpecialHelperCtrl.h"

#include "battle/BattleVisuals.h"
#include "battle/SceneController.h"
#include "battle/SceneItemAttackHelperCtrl.h"
#include "battle/SceneItemBaseCtrl.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

using Id = Data::SceneItemIDs;

namespace {

float Now() {
    return static_cast<float>(engine::Time::time);
}

// Blasts where the bomb stands, then one unit to the left and one to the right, 0.1 seconds apart.
// A bomb at x = 5 explodes at 5, 4 and 6, because the points are worked out from the start before
// the bomb is moved.
engine::Routine ThreeBlasts(SceneItemBaseCtrl* bomb) {
    const engine::Vector3 start = bomb->GetPosition();
    const engine::Vector3 points[3] = {start, start + engine::Vector3{-1.0f, 0.0f, 0.0f},
                                       start + engine::Vector3{1.0f, 0.0f, 0.0f}};
    for (int i = 0; i < 3; ++i) {
        if (i > 0) {
            bomb->SetPosition(points[i]);
        }
        if (bomb->AttackHelper != nullptr) bomb->AttackHelper->ExplosionAtPosition(bomb->GetPosition());
        if (i < 2) co_await engine::WaitForSeconds(0.1f);
    }
    bomb->Unload();
}

}  // namespace

void SceneItemSpecialHelperCtrl::SetParent(SceneItemBaseCtrl* parent) {
    _parent = parent;
    Init();
}

void SceneItemSpecialHelperCtrl::Init() {
    startTime = Now();
    bonusMoneyIsReady = false;
    timeBombExploded = false;
}

void SceneItemSpecialHelperCtrl::Unload() {
    bonusMoneyIsReady = false;
    _parent = nullptr;
}

void SceneItemSpecialHelperCtrl::Update() {
    SceneController* manager = SceneController::instance;
    if (_parent == nullptr || _parent->itemData == nullptr || manager == nullptr) return;
    if (manager->War().isPaused || !manager->warStarted || _parent->isDestroyed) return;
    if (_parent->itemData->itemId == static_cast<int>(Id::GENERATOR)) _UpdateGenerator();
    if (_parent->itemData->itemId == static_cast<int>(Id::TIME_BOMB)) _UpdateTimeBomb();
}

void SceneItemSpecialHelperCtrl::_UpdateGenerator() {
    // While the flag is set no further pickup is made, however long the first one lies
    // uncollected.
    if (!bonusMoneyIsReady && Now() - startTime >= _parent->itemData->specialItemTime) {
        bonusMoneyIsReady = true;
        SceneItemBaseCtrl* generator = _parent;
        const int life = generator->lifeCounter;
        // The pickup may be collected after this generator is gone or reused: only the same life
        // starts its next cycle.
        SceneController::instance->CreateMoneyBonusItem(
            generator->GetPosition() + engine::Vector3{0.5f, 0.0f, 0.0f}, [this, generator, life] {
                if (!generator->IsInLife(life) || _parent != generator) return;
                bonusMoneyIsReady = false;
                startTime = Now();
            });
    }
    SceneItemVisual* render = _parent->RenderHelper;
    if (render == nullptr) return;
    // The generator shows WALK while it charges and IDLE while a pickup waits; the state is set
    // only when it differs.
    const Data::State wanted = bonusMoneyIsReady ? Data::State::IDLE : Data::State::WALK;
    if (render->currentState != wanted) render->SetState(wanted);
}

void SceneItemSpecialHelperCtrl::_UpdateTimeBomb() {
    if (timeBombExploded || Now() - startTime < _parent->itemData->specialItemTime) return;
    // Set before the routine starts, so the next frame does not begin a second series of blasts.
    timeBombExploded = true;
    // The routine lives on the bomb itself, so unloading the bomb ends it.
    _timeBombRoutine = _parent->StartCoroutine(ThreeBlasts(_parent));
}
