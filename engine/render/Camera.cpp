/*
 * Registers enabled cameras with Graphics and converts between world units and target pixels. Both
 * conversions start from ViewRect, which is centred on the object and sized by orthographicSize
 * and Aspect, so changing the target can change the mapping too.
 */
#include "engine/render/Camera.h"

#include "engine/core/GameObject.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderTexture.h"

namespace engine {

Camera* Camera::Main() {
    const auto& cameras = Graphics::Cameras();
    for (Camera* c : cameras)
        if (c->GetGameObject()->tag == "MainCamera") return c;
    return cameras.empty() ? nullptr : cameras.front();
}

void Camera::OnEnable() {
    Graphics::_Register(this);
}

void Camera::OnDisable() {
    Graphics::_Unregister(this);
}

int Camera::PixelWidth() const {
    return targetTexture != nullptr ? targetTexture->Width() : Graphics::ScreenWidth();
}

int Camera::PixelHeight() const {
    return targetTexture != nullptr ? targetTexture->Height() : Graphics::ScreenHeight();
}

float Camera::Aspect() const {
    // Zero or less counts as unset, which is how ResetAspect returns to the target's ratio.
    if (_aspect > 0.0f) return _aspect;
    const int h = PixelHeight();
    return h > 0 ? static_cast<float>(PixelWidth()) / static_cast<float>(h) : 1.0f;
}

Rect Camera::ViewRect() const {
    const Vector3 p = GetTransform().Position();
    const float halfH = orthographicSize;
    const float halfW = orthographicSize * Aspect();
    // The corner is the lower left: at the origin, size 5 and aspect 1.6 give (-8, -5, 16, 10).
    return {p.x - halfW, p.y - halfH, 2.0f * halfW, 2.0f * halfH};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    const Rect view = ViewRect();
    const float w = static_cast<float>(PixelWidth()), h = static_cast<float>(PixelHeight());
    return {(world.x - view.x) / view.width * w, (world.y - view.y) / view.height * h, world.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    const Rect view = ViewRect();
    const float w = static_cast<float>(PixelWidth()), h = static_cast<float>(PixelHeight());
    // A target without area has no pixels to divide by, so the view's lower-left corner is the
    // answer.
    if (w <= 0.0f || h <= 0.0f) return {view.x, view.y, screen.z};
    return {view.x + screen.x / w * view.width, view.y + screen.y / h * view.height, screen.z};
}

void Camera::Render() {
    Graphics::RenderCamera(*this);
}

}  // namespace engine
