/*
 * Plays a looping tile animation by moving texture coordinates over a grid. BuildQuad makes the
 * mesh, SetTextureSheetData sets the grid, and Update turns the time since Awake into a frame for
 * ShowFrame, which touches the mesh only when the frame changes.
 */
#include "presentation/SpriteSheetAnimationComponentCtrl.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/MeshRenderer.h"

void SpriteSheetAnimationComponentCtrl::Awake() {
    _playStartTime = engine::Time::time;
}

void SpriteSheetAnimationComponentCtrl::Update() {
    if (meshHolder == nullptr || framesCount <= 1) return;
    ShowFrame(FrameAt(engine::Time::time - _playStartTime));
}

int SpriteSheetAnimationComponentCtrl::FrameAt(double seconds) const {
    if (framesCount <= 0) return 0;
    const long long frame = static_cast<long long>(std::trunc(seconds * fps));
    // With 8 frames at 12 fps, one second gives frame 12, which wraps to 4. The remainder of a
    // negative time is negative, so the next line lifts it back into range.
    const long long wrapped = frame % framesCount;
    return static_cast<int>(wrapped < 0 ? wrapped + framesCount : wrapped);
}

void SpriteSheetAnimationComponentCtrl::ShowFrame(int frame) {
    if (frame == _currentFrame || meshHolder == nullptr || tilesX <= 0 || tilesY <= 0) return;
    _currentFrame = frame;
    const float w = 1.0f / static_cast<float>(tilesX);
    const float h = 1.0f / static_cast<float>(tilesY);
    const float u = w * static_cast<float>(frame % tilesX);
    // Frame 0 is in the top row, but v grows upwards: in a 4 x 2 grid, frame 5 gets u 0.25 and v
    // 0.
    const float v = h * static_cast<float>(tilesY - 1 - frame / tilesX);
    engine::Mesh& mesh = meshHolder->GetMesh();
    // One pair per vertex of the quad: (-0.5,-0.5), (0.5,0.5), (0.5,-0.5), (-0.5,0.5).
    mesh.uv = {{u, v}, {u + w, v + h}, {u + w, v}, {u, v + h}};
}

void SpriteSheetAnimationComponentCtrl::SetTextureSheetData(int tilesX_, int tilesY_, int frames,
                                                            float fps_) {
    tilesX = tilesX_;
    tilesY = tilesY_;
    framesCount = frames;
    fps = fps_;
    // Forgetting the current frame makes ShowFrame recompute the coordinates for the new grid even
    // if frame 0 was showing.
    _currentFrame = -1;
    ShowFrame(0);
}

void SpriteSheetAnimationComponentCtrl::BuildQuad() {
    engine::GameObject* parent = container != nullptr ? container : GetGameObject();
    renderPlane = engine::GameObject::Create("RenderPlane", parent);
    meshHolder = renderPlane->AddComponent<engine::MeshRenderer>();
    meshHolder->material = material;
    engine::Mesh& mesh = meshHolder->GetMesh();
    mesh.vertices = {{-0.5f, -0.5f, 0.0f}, {0.5f, 0.5f, 0.0f}, {0.5f, -0.5f, 0.0f}, {-0.5f, 0.5f, 0.0f}};
    mesh.uv = {{0.0f, 0.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}};
    mesh.triangles = {0, 1, 2, 1, 0, 3};
    _currentFrame = -1;
}
