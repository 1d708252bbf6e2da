#include "app/BattleBoxView.h"

#include "battle/SceneController.h"
#include "battle/SceneItemBaseCtrl.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "presentation/CameraController.h"
#include "presentation/ScaleWidthCamera.h"
#include "presentation/SceneItemRenderHelperCtrl.h"

using engine::Color;
using engine::Vector3;

namespace {

const Color kSkyTop{0.55f, 0.60f, 0.62f};
const Color kOutline{0.10f, 0.09f, 0.07f};
const Color kPlayer{0.70f, 0.64f, 0.34f};  // khaki
const Color kEnemy{0.45f, 0.53f, 0.66f};   // field grey-blue

constexpr float kUnitWidth = 0.4f;
constexpr float kUnitHeight = 0.8f;
constexpr float kOutlineWidth = 0.05f;
// Half the view's height in world units: a rifleman stands about an eighth of the view tall.
constexpr float kOrthographicSize = 5.0f;

void Quad(engine::Mesh& m, float x0, float y0, float x1, float y1, Color bottom, Color top) {
    const auto base = static_cast<std::int32_t>(m.vertices.size());
    m.vertices.insert(m.vertices.end(), {{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}});
    m.colors.insert(m.colors.end(), {bottom, bottom, top, top});
    m.triangles.insert(m.triangles.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void Box(engine::Mesh& m, float cx, float y, float w, float h, Color c) {
    Quad(m, cx - w / 2 - kOutlineWidth, y - kOutlineWidth, cx + w / 2 + kOutlineWidth, y + h + kOutlineWidth,
         kOutline, kOutline);
    Quad(m, cx - w / 2, y, cx + w / 2, y + h, c, c);
}

}  // namespace

BattleBoxView* BattleBoxView::Create() {
    // The camera rig: shakes move the rig, pans move the main camera inside it.
    engine::GameObject* root = engine::GameObject::Create("CameraRig");
    engine::DontDestroyOnLoad(root);
    auto* controller = root->AddComponent<CameraController>();
    auto* fit = root->AddComponent<ScaleWidthCamera>();
    auto* view = root->AddComponent<BattleBoxView>();
    engine::GameObject* eye = engine::GameObject::Create("MainCamera", root);
    eye->tag = "MainCamera";
    eye->transform.localPosition = {0.0f, ScaleWidthCamera::FitFor(16.0f / 9.0f).cameraY, -10.0f};
    view->_camera = eye->AddComponent<engine::Camera>();
    view->_camera->backgroundColor = kSkyTop;
    view->_camera->orthographicSize = kOrthographicSize;
    controller->MainCamera = view->_camera;
    fit->MainCamera = view->_camera;

    // What pointer rays meet: one flat box over the whole battlefield, touching nothing else.
    engine::GameObject* ground = engine::GameObject::Create("BattlefieldGround");
    engine::DontDestroyOnLoad(ground);
    ground->layer = engine::LayerMask::NameToLayer("RaycastCollider");
    for (int layer = 0; layer < 32; ++layer)
        engine::Physics2D::IgnoreLayerCollision(ground->layer, layer);
    auto* box = ground->AddComponent<engine::BoxCollider2D>();
    box->size = {2000.0f, 400.0f};
    // Its own root: the shapes are built in world units while the camera moves.
    engine::GameObject* shapes = engine::GameObject::Create("BattleBoxShapes");
    engine::DontDestroyOnLoad(shapes);
    view->_mesh = shapes->AddComponent<engine::MeshRenderer>();
    return view;
}

void BattleBoxView::LateUpdate() {
    engine::Mesh& m = _mesh->GetMesh();
    m.Clear();
    const SceneController* s = SceneController::instance;
    if (s == nullptr) return;
    for (bool isEnemy : {false, true}) {
        for (const SceneItemBaseCtrl* unit :
             (isEnemy ? s->enemyUnitsPooler : s->userUnitsPooler).pooledItems) {
            if (unit == nullptr || !unit->IsLive()) continue;
            // Units with a renderer draw themselves; a box stands in for the rest.
            if (unit->RenderHelper != nullptr && unit->RenderHelper->hasRenderer) continue;
            const Vector3 p = unit->RenderHelper != nullptr ? unit->RenderHelper->GetRenderContainerPosition()
                                                            : unit->GetGameObject()->transform.Position();
            Box(m, p.x, p.y, kUnitWidth, kUnitHeight, isEnemy ? kEnemy : kPlayer);
        }
    }
}
