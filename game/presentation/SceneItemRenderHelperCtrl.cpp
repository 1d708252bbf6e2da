#include "presentation/SceneItemRenderHelperCtrl.h"

#include "engine/core/GameObject.h"

engine::Vector3 SceneItemRenderHelperCtrl::GetGunPointPosition() const {
    return GetGameObject()->transform.Position();
}
