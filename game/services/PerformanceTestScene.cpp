/*
 * Sets up a self-contained scene for measuring how units are drawn. Register has to run before the
 * scene is loaded by name; it hands over the scene builder and two item builders. Build then
 * creates the camera, the container, one posed armature and the button panel, and connects them to
 * a PerformanceTestCtrl, which makes the copies from the item templates.
 */
#include "services/PerformanceTestScene.h"

#include "data/Enums.h"
#include "engine/anim/ArmatureRenderer.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Templates.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITemplate.h"
#include "presentation/SceneItemPrefabCtrl.h"
#include "presentation/SceneItemSpriteCtrl.h"
#include "services/PerformanceTestCtrl.h"
#include "ui/ToolTipComponentCtrl.h"

namespace PerformanceTestScene {

namespace {

// The battle's soldier, walking on its own, without a unit behind it.
template <class Renderer>
engine::GameObject* Walking(engine::GameObject* root) {
    // A root without the requested renderer is returned unchanged, so the copy appears but is not
    // set walking.
    if (auto* renderer = root->GetComponent<Renderer>()) {
        renderer->Init();
        renderer->SetState(Data::State::WALK);
    }
    return root;
}

void Build() {
    engine::GameObject* eye = engine::GameObject::Create("PerformanceTestCamera");
    // Set back along z, as the copies and the posed soldier are placed at z 0.
    eye->transform.localPosition = {0.0f, 0.0f, -10.0f};
    auto* camera = eye->AddComponent<engine::Camera>();
    camera->orthographicSize = 5.0f;
    camera->backgroundColor = {0.36f, 0.32f, 0.24f, 1.0f};
    // Over any camera a window run has made before the scene loaded.
    camera->depth = 10.0f;

    engine::GameObject* container = engine::GameObject::Create("Container");
    // The armature the test button poses, above the scattered copies.
    engine::GameObject* posed = engine::GameObject::Create("PosedSoldier");
    posed->transform.localPosition = {0.0f, 4.0f, 0.0f};
    auto* comp = posed->AddComponent<engine::anim::ArmatureRenderer>();
    comp->SetData(SceneItemPrefabCtrl::LoadArt("Armature_Soldier"));

    // An event system that already exists is reused rather than doubled.
    if (engine::FindObjectOfType<engine::EventSystem>(true) == nullptr)
        engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    // Comes before the panel is loaded, whose root is expected to carry a PerformanceTestCtrl.
    RegisterUIClasses();
    engine::GameObject* canvas = engine::GameObject::Create("PerformanceTestCanvas");
    canvas->AddComponent<engine::RectTransform>();
    canvas->AddComponent<engine::Canvas>()->sortingOrder = 10;
    engine::UITemplate::Result panel = engine::UITemplate::Load(kPanelTemplate, canvas);
    PerformanceTestCtrl* test = panel.Ok() ? panel.root->GetComponent<PerformanceTestCtrl>() : nullptr;
    if (test == nullptr) {
        // The copies still come; only the buttons are missing.
        engine::Log::Error("Performance test: its panel does not build; no buttons");
        test = engine::GameObject::Create("PerformanceTest")->AddComponent<PerformanceTestCtrl>();
    }
    // These have to be set before the controller's Start, which fills the container at once; with
    // an empty item name CreateItems would place nothing. They are filled in the same way for the
    // panel's controller and for the fallback one.
    test->SkeletalItemPrefab = kSkeletalItem;
    test->SpriteSheetItemPrefab = kSpriteSheetItem;
    test->Container = container;
    test->comp = comp;
}

}  // namespace

// Both item kinds are built from the soldier's art, so switching between them compares the drawing
// method and not the unit.
void Register() {
    engine::Templates::Register(kSkeletalItem, [] {
        return Walking<SceneItemPrefabCtrl>(SceneItemPrefabCtrl::BuildTemplate("Armature_Soldier"));
    });
    engine::Templates::Register(kSpriteSheetItem, [] {
        return Walking<SceneItemSpriteCtrl>(SceneItemSpriteCtrl::BuildTemplate("Sheet_Soldier"));
    });
    engine::SceneManager::Register(kName, Build);
}

}  // namespace PerformanceTestScene
