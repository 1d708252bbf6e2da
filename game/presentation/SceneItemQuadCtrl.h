#pragma once

#include <memory>
#include <optional>
#include <string>

#include "data/Enums.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/json/JsonValue.h"
#include "engine/render/Color.h"
#include "engine/routine/Routine.h"

class SceneItemBaseCtrl;

namespace engine {
class MeshRenderer;
struct Material;
}  // namespace engine

// What the sprite-sheet and frame-array renderers share: one textured quad (built when missing),
// its depth, its colour, the corpse fade and the blink; the sheet a template names, read on its
// first use; the frame count of the animation playing. Fade and blink run on the battle manager's
// object, so they go on while the renderer's own object is inactive.
class SceneItemQuadCtrl : public engine::Component {
public:
    engine::GameObject* Container = nullptr;
    engine::GameObject* RenderPlane = nullptr;
    engine::MeshRenderer* meshHolder = nullptr;
    engine::GameObject* GunPoint = nullptr;
    // The sheet's picture, and the same in the enemy's colours (enemy units draw with it when set).
    std::shared_ptr<engine::Material> material;
    std::shared_ptr<engine::Material> enemyMaterial;

    void SetSortingOrder(int sortingOrder);
    void FadeOut(float time);
    void StartBlink();
    void StopBlink();
    // Every vertex colour, also while hidden: a fade that runs on while the unit is off screen
    // must not show it opaque again.
    void SetColor(engine::Color color);
    engine::Color CurrentColor() const;
    void Unload();
    bool BlinkStarted() const { return _blinkStarted; }
    // Texture coordinates of the quad's vertices in the order (-.5,-.5), (.5,.5), (.5,-.5), (-.5,.5).
    void SetUv(float left, float bottom, float right, float top);
    void SetMaterial(std::shared_ptr<engine::Material> picture);
    int CurrentFrame() const { return _currentFrame; }
    const std::string& CurrentAnimation() const { return _currentAnimation; }

protected:
    // A pooled template of renderer `T` for the sheet `name`, with its gun point.
    template <class T>
    static T* _BuildSheetTemplate(const std::string& name);
    void _BuildQuad();
    SceneItemBaseCtrl* _FindParent();
    // True once: on the first set-up of a template that names a sheet.
    bool _SheetToLoad();
    // The sheet description `file` as a JSON object, or nothing with the reason in `why`.
    static std::optional<engine::json::Value> _ReadSheetDocument(const std::string& file, std::string& why);
    // Logs why the sheet `file` cannot be drawn and shows the placeholder picture instead.
    std::shared_ptr<engine::Material> _ShowPlaceholder(const std::string& what, const std::string& file,
                                                       const std::string& why);
    // Moves the play count on for the frame about to be shown (-1: the animation restarts at frame
    // 0, which `frame` becomes). False when that frame is already shown or the animation has
    // played its times.
    bool _NextFrame(int& frame);
    // The picture a unit of that side draws with.
    const std::shared_ptr<engine::Material>& _SideMaterial(bool enemy) const {
        return enemy && enemyMaterial != nullptr ? enemyMaterial : material;
    }

    std::string _sheetName;
    std::string _currentAnimation;
    int _currentFrame = -1;
    int _playTimes = 0;
    int _currentPlayTimes = 0;
    SceneItemBaseCtrl* _parent = nullptr;

private:
    engine::Routine _Fade(float time);
    engine::Routine _Blink(float time);
    engine::Component* _Host();

    engine::RoutineHandle _fadeOutCoroutine;
    engine::RoutineHandle _blinkCoroutine;
    engine::Component* _routineHost = nullptr;
    bool _blinkStarted = false;
    bool _sheetTried = false;
};

template <class T>
T* SceneItemQuadCtrl::_BuildSheetTemplate(const std::string& name) {
    engine::GameObject* root = engine::GameObject::Create(name);
    T* renderer = root->AddComponent<T>();
    renderer->_sheetName = name;
    renderer->GunPoint = engine::GameObject::Create("GunPoint", root);
    return renderer;
}
