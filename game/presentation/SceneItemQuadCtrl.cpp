/*
 * Draws a unit as one textured quad and animates it by changing the quad's material, texture
 * coordinates and vertex colours. _BuildQuad has to run first, since the setters for picture,
 * coordinates and colour do nothing without a mesh holder. Fade and blink are coroutines that both
 * write through SetColor; the object they run on is remembered in _routineHost, because they must
 * be stopped on the same object that started them.
 */
#include "presentation/SceneItemQuadCtrl.h"

#include "battle/SceneController.h"
#include "battle/SceneItemBaseCtrl.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextureAssets.h"
#include "engine/storage/Storage.h"

using engine::Color;

// Objects that exist are reused, but the mesh is rewritten on each call, which also resets its
// colours to white.
void SceneItemQuadCtrl::_BuildQuad() {
    if (Container == nullptr) Container = engine::GameObject::Create("Container", GetGameObject());
    if (RenderPlane == nullptr) RenderPlane = engine::GameObject::Create("RenderPlane", Container);
    if (meshHolder == nullptr) meshHolder = RenderPlane->AddComponent<engine::MeshRenderer>();
    engine::Mesh& m = meshHolder->GetMesh();
    // Bottom left, top right, bottom right, top left; both triangles share the diagonal 0-1. SetUv
    // relies on this order.
    m.vertices = {{-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}};
    m.triangles = {0, 1, 2, 1, 0, 3};
    m.uv = {{0, 0}, {1, 1}, {1, 0}, {0, 1}};
    m.colors.assign(4, Color::White());
}

SceneItemBaseCtrl* SceneItemQuadCtrl::_FindParent() {
    return GetGameObject()->GetComponentInParent<SceneItemBaseCtrl>(true);
}

bool SceneItemQuadCtrl::_SheetToLoad() {
    if (_sheetTried || _sheetName.empty()) return false;
    // Marked before the reading starts, so a sheet that fails is not tried again.
    _sheetTried = true;
    return true;
}

std::optional<engine::json::Value> SceneItemQuadCtrl::_ReadSheetDocument(const std::string& file,
                                                                         std::string& why) {
    const auto text = engine::Storage::ReadAssetText(file);
    if (!text) {
        why = "cannot be read";
        return std::nullopt;
    }
    engine::json::ParseResult parsed = engine::json::Parse(*text);
    // Valid JSON of another kind, such as an array, is refused for the same reason as broken text.
    if (!parsed.Ok() || !parsed.value.IsObject()) {
        why = "is not a JSON object";
        return std::nullopt;
    }
    return std::move(parsed.value);
}

std::shared_ptr<engine::Material> SceneItemQuadCtrl::_ShowPlaceholder(const std::string& what,
                                                                      const std::string& file,
                                                                      const std::string& why) {
    engine::Log::Error(what + " \"" + file + "\": " + why + "; drawing the placeholder");
    auto placeholder = std::make_shared<engine::Material>();
    placeholder->mainTexture = engine::TextureAssets::Placeholder();
    SetMaterial(placeholder);
    // The quad is one unit wide, so the placeholder shows half a unit wide and high.
    if (RenderPlane != nullptr) RenderPlane->transform.localScale = {0.5f, 0.5f, 1.0f};
    return placeholder;
}

// Only counts: apart from the restart, the caller has to store the shown frame in _currentFrame.
// With _playTimes 1 and frames 0, 1, 2, 0, the second 0 is below 2, the count becomes 1 and the
// result is false, so frame 2 stays on screen.
bool SceneItemQuadCtrl::_NextFrame(int& frame) {
    // -1 must get through although _currentFrame is also -1 before the first frame.
    if (frame == _currentFrame && frame != -1) return false;
    if (frame == -1) {
        _currentFrame = -1;
        _currentPlayTimes = 0;
        frame = 0;
    } else if (frame < _currentFrame) {
        ++_currentPlayTimes;
    }
    // A play count of zero or less repeats without end.
    return _playTimes <= 0 || _currentPlayTimes < _playTimes;
}

void SceneItemQuadCtrl::SetMaterial(std::shared_ptr<engine::Material> picture) {
    if (meshHolder != nullptr) meshHolder->material = std::move(picture);
}

void SceneItemQuadCtrl::SetUv(float left, float bottom, float right, float top) {
    if (meshHolder == nullptr) return;
    meshHolder->GetMesh().uv = {{left, bottom}, {right, top}, {right, bottom}, {left, top}};
}

void SceneItemQuadCtrl::SetSortingOrder(int sortingOrder) {
    GetTransform().localPosition.z = -static_cast<float>(sortingOrder) / 1000.0f;
}

void SceneItemQuadCtrl::SetColor(Color color) {
    if (meshHolder == nullptr) return;
    meshHolder->GetMesh().colors.assign(meshHolder->GetMesh().vertices.size(), color);
}

Color SceneItemQuadCtrl::CurrentColor() const {
    if (meshHolder == nullptr || meshHolder->sharedMesh == nullptr || meshHolder->sharedMesh->colors.empty())
        return Color::White();
    // SetColor gives all vertices one colour, so the first stands for the quad.
    return meshHolder->sharedMesh->colors.front();
}

engine::Component* SceneItemQuadCtrl::_Host() {
    SceneController* manager = SceneController::instance;
    return manager != nullptr && manager->GetGameObject()->ActiveInHierarchy()
               ? static_cast<Component*>(manager)
               : this;
}

void SceneItemQuadCtrl::FadeOut(float time) {
    // The old fade is stopped on its own host before _Host may choose another one.
    if (_routineHost != nullptr) _routineHost->StopCoroutine(_fadeOutCoroutine);
    _routineHost = _Host();
    _fadeOutCoroutine = _routineHost->StartCoroutine(_Fade(time));
}

engine::Routine SceneItemQuadCtrl::_Fade(float time) {
    float alpha = 1.0f;
    // A fade of 2 s lowers alpha by 0.05 every 0.1 s; the first change comes after one step, not
    // at once.
    const float step = time / 20.0f;
    do {
        co_await engine::WaitForSeconds(step);
        alpha -= 1.0f / 20.0f;
        SetColor({1, 1, 1, alpha});
    } while (alpha > 0.0f);
}

void SceneItemQuadCtrl::StartBlink() {
    _blinkStarted = true;
    // Shares the host of an earlier fade, so Unload can stop both through the one pointer.
    if (_routineHost == nullptr) _routineHost = _Host();
    _blinkCoroutine = _routineHost->StartCoroutine(_Blink(0.5f));
}

engine::Routine SceneItemQuadCtrl::_Blink(float time) {
    // For 0.5 s a step is 0.05 s. Four steps down and four up make a cycle of 0.4 s, repeated
    // until StopBlink.
    const float step = time * 0.5f / 5.0f;
    // Kept in tenths so the sequence 1, .8 ... .2 ... 1 holds exactly.
    for (;;) {
        int alpha = 10;
        do {
            co_await engine::WaitForSeconds(step);
            alpha -= 2;
            SetColor({1, 1, 1, alpha / 10.0f});
        } while (alpha > 2);
        do {
            co_await engine::WaitForSeconds(step);
            alpha += 2;
            SetColor({1, 1, 1, alpha / 10.0f});
        } while (alpha < 10);
    }
}

// Alpha stays where the blink left it; SetColor makes the quad opaque again.
void SceneItemQuadCtrl::StopBlink() {
    if (_routineHost != nullptr) _routineHost->StopCoroutine(_blinkCoroutine);
    _blinkCoroutine = {};
    _blinkStarted = false;
}

// The host may be the battle manager, where both routines would otherwise go on colouring a quad
// that was put away.
void SceneItemQuadCtrl::Unload() {
    if (_routineHost != nullptr) _routineHost->StopCoroutine(_fadeOutCoroutine);
    StopBlink();
}
