/*
 * Turns drags of an on-screen handle into movement of a trench or unit in the scene. SetData
 * stores the target, subscribes to camera pans and places the handle. _Target looks the object up
 * again on each use, so a target that has gone is skipped rather than kept as a stale pointer.
 * OnBeginDrag has to run before OnDrag, which relies on the offset and height recorded there.
 */
#include "ui/windows/StageItemDragComponentCtrl.h"

#include "battle/SceneController.h"
#include "battle/SceneItemBaseCtrl.h"
#include "battle/StageItemBaseCtrl.h"
#include "battle/WaypointsHelperCtrl.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "presentation/CameraController.h"
#include "ui/windows/GameOverlayWindowCtrl.h"
#include "ui/windows/WindowBindings.h"

namespace {

WaypointsHelperCtrl* Path() {
    SceneController* sc = SceneController::instance;
    return sc != nullptr && sc->stage != nullptr ? sc->stage->WaypointsHelper : nullptr;
}

}  // namespace

void StageItemDragComponentCtrl::Bind(WindowBindings&, StageItemDragComponentCtrl* self) {
    if (self != nullptr) self->RectTransform = self->GetComponent<engine::RectTransform>();
}

void StageItemDragComponentCtrl::SetData(const UIBehaviourOptions* data) {
    // Options of another type leave the current target as it was.
    if (const auto* o = dynamic_cast<const StageItemDragComponenOptions*>(data)) _data = *o;
    // The flag keeps a repeated SetData from subscribing twice. If there is no camera controller
    // yet, a later SetData can still subscribe.
    if (CameraController::instance != nullptr && !_subscribed) {
        CameraController::instance->OnUpdateScenePan.Add([this] { OnUpdateScenePan(); }, this);
        _subscribed = true;
    }
    OnUpdateScenePan();
    if (RectTransform == nullptr) return;
    // A trench index takes precedence over a unit, here as in _Target and OnDrag.
    if (_data.trenchIndex != -1)
        RectTransform->sizeDelta = kTrenchSize;
    else if (_data.sceneItem.Get() != nullptr)
        RectTransform->sizeDelta = kUnitSize;
}

engine::GameObject* StageItemDragComponentCtrl::_Target() const {
    if (_data.trenchIndex != -1) {
        WaypointsHelperCtrl* path = Path();
        // The limit is the number of built trenches, so an index past them resolves to null.
        if (path == nullptr || _data.trenchIndex < 0 || _data.trenchIndex >= path->BuiltTrenchCount())
            return nullptr;
        return path->Trenches[_data.trenchIndex];
    }
    SceneItemBaseCtrl* unit = _data.sceneItem.Get();
    return unit != nullptr ? unit->GetGameObject() : nullptr;
}

void StageItemDragComponentCtrl::OnUpdateScenePan() {
    GameOverlayWindowCtrl* hud = GameOverlayWindowCtrl::instance;
    engine::GameObject* target = _Target();
    if (hud == nullptr || target == nullptr || !GetGameObject()->ActiveInHierarchy()) return;
    hud->PlaceOver(RectTransform, target->transform.Position());
}

void StageItemDragComponentCtrl::OnBeginDrag(engine::PointerEventData& e) {
    UIBehaviour::OnBeginDrag(e);
    GameOverlayWindowCtrl* hud = GameOverlayWindowCtrl::instance;
    engine::Vector2 local;
    if (hud == nullptr || RectTransform == nullptr || !hud->ScreenToMiddle(e.position, local)) return;
    // Keeps the grab point under the pointer: a handle at x 300 grabbed at 320 stores -20, and a
    // pointer at 400 then puts the handle at 380.
    _startingDeltaPos = RectTransform->anchoredPosition - local;
    _yStartingPos = RectTransform->anchoredPosition.y;
}

void StageItemDragComponentCtrl::OnDrag(engine::PointerEventData& e) {
    UIBehaviour::OnDrag(e);
    GameOverlayWindowCtrl* hud = GameOverlayWindowCtrl::instance;
    engine::Vector2 local;
    if (hud == nullptr || RectTransform == nullptr || !hud->ScreenToMiddle(e.position, local)) return;
    RectTransform->anchoredPosition = {local.x + _startingDeltaPos.x, _yStartingPos};
    // World x comes from the handle rather than the pointer, so the target does not jump by the
    // grab offset.
    const float x = hud->MiddleToWorld(RectTransform->anchoredPosition).x;
    if (_data.trenchIndex != -1) {
        _MoveTrench(x);
    } else if (SceneItemBaseCtrl* unit = _data.sceneItem.Get()) {
        engine::Vector3 p = unit->GetGameObject()->transform.Position();
        p.x = x;
        unit->GetGameObject()->transform.SetPosition(p);
    }
}

void StageItemDragComponentCtrl::_MoveTrench(float x) {
    engine::GameObject* trench = _Target();
    WaypointsHelperCtrl* path = Path();
    if (trench == nullptr || path == nullptr) return;
    engine::Vector3 p = trench->transform.Position();
    p.x = x;
    trench->transform.SetPosition(p);
    // The path dips into the trench between its two neighbours, which move with it.
    const int point = path->TrenchToPointIndex(_data.trenchIndex);
    const int count = static_cast<int>(path->Points.size());
    // With the trench at x 5.0 the neighbours go to 4.8 and 5.2. A trench at either end of the
    // path has one neighbour, and the range check skips the other.
    for (auto [index, offset] : {std::pair{point - 1, -kNeighbourGap}, std::pair{point + 1, kNeighbourGap}}) {
        if (index < 0 || index >= count || path->Points[index] == nullptr) continue;
        engine::Vector3 n = path->Points[index]->transform.Position();
        n.x = x + offset;
        path->Points[index]->transform.SetPosition(n);
    }
    // No null checks are needed here: Path() returned non-null, which requires both the controller
    // and its stage.
    SceneController::instance->stage->RefreshTrenchPositions();
}

void StageItemDragComponentCtrl::OnEndDrag(engine::PointerEventData& e) {
    UIBehaviour::OnEndDrag(e);
    // Units are not waypoints, so dropping one leaves the path order alone.
    if (_data.trenchIndex == -1) return;
    if (WaypointsHelperCtrl* path = Path()) path->SortWaypoints();
}

void StageItemDragComponentCtrl::OnDestroy() {
    // The callback captures this, so it must be removed before the handle goes away.
    if (_subscribed && CameraController::instance != nullptr)
        CameraController::instance->OnUpdateScenePan.RemoveOwner(this);
}
