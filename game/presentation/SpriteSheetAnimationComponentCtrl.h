#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Material.h"

namespace engine {
class GameObject;
class MeshRenderer;
}  // namespace engine

// A looping tile animation on one quad: the texture is a grid of tilesX x tilesY cells and the
// quad's texture coordinates step through the first framesCount of them at fps, from the top row.
class SpriteSheetAnimationComponentCtrl : public engine::Component {
public:
    std::shared_ptr<engine::Material> material;
    engine::GameObject* container = nullptr;
    engine::GameObject* renderPlane = nullptr;
    // The mesh holder of the quad.
    engine::MeshRenderer* meshHolder = nullptr;
    int tilesX = 1;
    int tilesY = 1;
    int framesCount = 1;
    float fps = 12.0f;

    // Stores the four values and shows frame 0.
    void SetTextureSheetData(int tilesX_, int tilesY_, int frames, float fps_);
    // Makes "RenderPlane" under the container with the material and the unit quad.
    void BuildQuad();
    // The frame at a time since the start: truncate(t x fps) mod framesCount.
    int FrameAt(double seconds) const;
    int CurrentFrame() const { return _currentFrame; }

protected:
    void Awake() override;
    void Update() override;

private:
    void ShowFrame(int frame);

    int _currentFrame = -1;
    double _playStartTime = 0.0;
};
