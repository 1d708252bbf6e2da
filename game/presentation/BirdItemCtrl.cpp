/*
 * Moves a bird across the stage between the two end points of the walking path. Place sets the
 * start, direction and mirroring, then Update steps the bird each frame and destroys it past the
 * far end.
 */
#include "presentation/BirdItemCtrl.h"

#include <cmath>

#include "battle/SceneController.h"
#include "battle/StageItemBaseCtrl.h"
#include "battle/WaypointsHelperCtrl.h"
#include "engine/core/GameObject.h"

namespace {

// Gives the path only when both of its end points exist, so callers can use them unchecked.
const WaypointsHelperCtrl* Path() {
    const SceneController* manager = SceneController::instance;
    if (manager == nullptr || manager->stage == nullptr) return nullptr;
    const WaypointsHelperCtrl* path = manager->stage->WaypointsHelper;
    return path != nullptr && path->StartPoint != nullptr && path->EndPoint != nullptr ? path : nullptr;
}

}  // namespace

bool BirdItemCtrl::Place(bool fromRight, float dx, float dy, float speed) {
    const WaypointsHelperCtrl* path = Path();
    if (path == nullptr) return false;
    isFromRight = fromRight;
    engine::Vector3 start = (fromRight ? path->EndPoint : path->StartPoint)->transform.Position();
    start.x += dx;
    start.y += dy;
    GetTransform().SetPosition(start);
    translationVector = {fromRight ? -speed : speed, 0.0f, 0.0f};
    if (Container != nullptr) {
        engine::Vector3& scale = Container->transform.localScale;
        // Taking the absolute value first makes the mirroring independent of the current sign: 0.8
        // and -0.8 both become -0.8 from the right.
        scale.x = fromRight ? -std::fabs(scale.x) : std::fabs(scale.x);
    }
    return true;
}

void BirdItemCtrl::Update() {
    const SceneController* manager = SceneController::instance;
    const WaypointsHelperCtrl* path = Path();
    // A path that is not null implies that the manager exists, so it can be used here unchecked.
    if (path == nullptr || manager->War().isPaused) return;
    // The step is per frame and not scaled by time: at 0.03 a path of 18 units takes about 600
    // frames.
    GetTransform().localPosition = GetTransform().localPosition + translationVector;
    const float x = GetTransform().Position().x;
    if ((!isFromRight && x > path->EndPoint->transform.Position().x) ||
        (isFromRight && x < path->StartPoint->transform.Position().x))
        engine::Destroy(GetGameObject());
}
