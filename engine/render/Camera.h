#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Vector.h"
#include "engine/render/Color.h"
#include "engine/render/Sprite.h"

namespace engine {

class RenderTexture;

enum class CameraClearFlags {
    SolidColor,  // fill with backgroundColor first
    Nothing,     // draw over what is there (overlays)
};

// An orthographic camera looking down +z from its object's world position. It shows
// 2 x orthographicSize world units vertically and aspect times that horizontally. Screen points
// are in target pixels with the origin at the lower-left corner and y up; their z is the world z.
class Camera : public Component {
public:
    float orthographicSize = 5.0f;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    // Lower depth renders first.
    float depth = 0.0f;
    // Bit n set: renderers of objects on layer n are drawn.
    unsigned cullingMask = ~0u;
    // Renders into this instead of the screen.
    std::shared_ptr<RenderTexture> targetTexture;

    // The first enabled camera of an active object tagged "MainCamera", else the first camera.
    static Camera* Main();

    // Width over height: set, or else the target's.
    float Aspect() const;
    void SetAspect(float aspect) { _aspect = aspect; }
    void ResetAspect() { _aspect = 0.0f; }

    // Size of the target in pixels (the render texture, else the screen).
    int PixelWidth() const;
    int PixelHeight() const;

    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    // The world rectangle in view.
    Rect ViewRect() const;

    // Renders this camera now into its target (nothing without a graphics backend).
    void Render();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    float _aspect = 0.0f;
};

}  // namespace engine
