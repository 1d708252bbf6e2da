/*
 * Places a gun according to its unit's state, and merges the screen events of a unit's two edge
 * markers into one switch for its render container. Each marker writes its own flag in the unit's
 * shared placement record, then compares the combined result with the last one applied there.
 */
#include "presentation/MachineGunCtrl.h"

#include "battle/SceneItemBaseCtrl.h"
#include "engine/core/GameObject.h"
#include "presentation/SceneItemRenderHelperCtrl.h"

void MachineGunCtrl::SetState(Data::State state) {
    const bool aiming = state == Data::State::IDLE || state == Data::State::ATTACK;
    GetTransform().localPosition = aiming ? aimingPosition : runningPosition;
}

void VisiblityDetectorCtrl::_Changed(bool visible) {
    if (parent == nullptr || parent->itemData == nullptr ||
        !parent->itemData->renderData.invisibleOnOutOfScreen)
        return;
    auto& place = parent->_MutablePlacement();
    (isLeft ? place.leftVisibleOnScreen : place.rightVisibleOnScreen) = visible;
    const SceneItemRenderHelperCtrl* render = SceneItemRenderHelperCtrl::Of(parent);
    engine::GameObject* container = render != nullptr ? render->RenderContainer : nullptr;
    // One visible edge is enough. If the left edge leaves while the right is still on screen, the
    // combined value stays true and neither branch runs.
    const bool anyEdge = place.leftVisibleOnScreen || place.rightVisibleOnScreen;
    if (!anyEdge && place.isVisibleOnScreen) {
        if (container != nullptr) container->SetActive(false);
        place.isVisibleOnScreen = false;
    } else if (anyEdge && !place.isVisibleOnScreen) {
        if (container != nullptr) container->SetActive(true);
        place.isVisibleOnScreen = true;
    }
}
