/*
 * Watches the screen size and, when it changes, picks one of three fixed layouts by aspect,
 * storing the UI resolution and moving the camera's height.
 */
#include "presentation/ScaleWidthCamera.h"

#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"

ScaleWidthCamera::Fit ScaleWidthCamera::FitFor(float aspect) {
    // Tested from widest to narrowest: 1920 x 1080 is about 1.78 and takes the middle fit, 1024 x
    // 768 is about 1.33 and takes the last.
    if (aspect >= 2.0f) return {{950.0f, 600.0f}, 1.5f};
    if (aspect >= 1.5f) return {{850.0f, 600.0f}, 1.5f};
    return {{1000.0f, 750.0f}, 1.9f};
}

void ScaleWidthCamera::Update() {
    const int width = engine::Graphics::ScreenWidth();
    const int height = engine::Graphics::ScreenHeight();
    if (width == lastScreenWidth && height == lastScreenHeight) return;
    // Stored before the zero check, so a minimised window is handled once, not on each frame.
    lastScreenWidth = width;
    lastScreenHeight = height;
    engine::Log::Info("OnScreenSizeChanged");
    // A minimised window may report no height: keep the last fit.
    if (width <= 0 || height <= 0) return;
    const Fit fit = FitFor(static_cast<float>(width) / static_cast<float>(height));
    referenceResolution = fit.referenceResolution;
    if (MainCamera != nullptr) {
        engine::Vector3 position = MainCamera->GetTransform().Position();
        position.y = fit.cameraY;
        MainCamera->GetTransform().SetPosition(position);
    }
}
