#include "presentation/SceneItemRenderHelperCtrl.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

void SceneItemRenderHelperCtrl::FadeOut(float seconds) {
    fadeStartTime = static_cast<float>(engine::Time::time) + kFadeDelay;
    fadeDuration = std::max(seconds, 0.0f);
}

float SceneItemRenderHelperCtrl::Alpha() const {
    if (fadeStartTime < 0.0f) return 1.0f;
    const float elapsed = static_cast<float>(engine::Time::time) - fadeStartTime;
    if (elapsed <= 0.0f) return 1.0f;
    if (fadeDuration <= 0.0f || elapsed >= fadeDuration) return 0.0f;
    return 1.0f - elapsed / fadeDuration;
}

void SceneItemRenderHelperCtrl::Unload() {
    currentState = Data::State::IDLE;
    fadeStartTime = -1.0f;
    fadeDuration = 0.0f;
    maskWorn = false;
}

engine::Vector3 SceneItemRenderHelperCtrl::GetGunPointPosition() const {
    return GetGameObject()->transform.Position();
}

engine::Vector3 SceneItemRenderHelperCtrl::GetRenderContainerPosition() const {
    return GetGameObject()->transform.Position();
}
