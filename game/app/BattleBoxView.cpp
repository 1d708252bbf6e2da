#include "app/BattleBoxView.h"

#include <algorithm>

#include "battle/SceneController.h"
#include "battle/SceneItemBaseCtrl.h"
#include "battle/StageItemBaseCtrl.h"
#include "battle/WaypointsHelperCtrl.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "presentation/SceneItemRenderHelperCtrl.h"

using engine::Color;
using engine::Vector3;

namespace {

const Color kSkyTop{0.55f, 0.60f, 0.62f};
const Color kSkyLow{0.78f, 0.76f, 0.68f};
const Color kGround{0.40f, 0.31f, 0.21f};
const Color kGroundDeep{0.27f, 0.20f, 0.13f};
const Color kPath{0.52f, 0.42f, 0.29f};
const Color kTrench{0.16f, 0.12f, 0.08f};
const Color kWire{0.62f, 0.62f, 0.60f};
const Color kBunker{0.36f, 0.36f, 0.34f};
const Color kOutline{0.10f, 0.09f, 0.07f};
const Color kPlayer{0.70f, 0.64f, 0.34f};  // khaki
const Color kEnemy{0.45f, 0.53f, 0.66f};   // field grey-blue

constexpr float kUnitWidth = 0.4f;
constexpr float kUnitHeight = 0.8f;
constexpr float kOutlineWidth = 0.05f;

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

// A band of width w along the segment a-b.
void Segment(engine::Mesh& m, Vector3 a, Vector3 b, float w, Color c) {
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float len = std::max(std::sqrt(dx * dx + dy * dy), 1e-6f);
    const float nx = -dy / len * w / 2, ny = dx / len * w / 2;
    const auto base = static_cast<std::int32_t>(m.vertices.size());
    m.vertices.insert(
        m.vertices.end(),
        {{a.x + nx, a.y + ny, 0}, {b.x + nx, b.y + ny, 0}, {b.x - nx, b.y - ny, 0}, {a.x - nx, a.y - ny, 0}});
    m.colors.insert(m.colors.end(), {c, c, c, c});
    m.triangles.insert(m.triangles.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

}  // namespace

BattleBoxView* BattleBoxView::Create() {
    engine::GameObject* root = engine::GameObject::Create("BattleBoxView");
    engine::DontDestroyOnLoad(root);
    root->transform.localPosition = {0.0f, 0.0f, -10.0f};
    root->tag = "MainCamera";
    auto* view = root->AddComponent<BattleBoxView>();
    view->_camera = root->AddComponent<engine::Camera>();
    view->_camera->backgroundColor = kSkyTop;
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
    const WaypointsHelperCtrl* path =
        s != nullptr && s->stage != nullptr ? s->stage->WaypointsHelper : nullptr;

    std::vector<Vector3> points;
    if (path != nullptr)
        for (const engine::GameObject* p : path->Points)
            if (p != nullptr) points.push_back(p->transform.Position());
    float left = -10.0f, right = 10.0f, ground = 0.0f;
    if (!points.empty()) {
        left = points.front().x;
        right = points.back().x;
        ground = points.front().y;
        for (const Vector3& p : points)
            ground = std::max(ground, p.y);
    }
    // Frame the field with a margin; units stand up to 2 units above the path.
    const float margin = 1.0f;
    const float aspect = _camera->Aspect();
    const float halfWidth = (right - left) / 2 + margin;
    _camera->orthographicSize = std::max(halfWidth / aspect, 3.0f);
    const float bottom = ground - 0.35f * 2 * _camera->orthographicSize;
    GetTransform().localPosition = {(left + right) / 2, bottom + _camera->orthographicSize, -10.0f};
    const engine::Rect v = _camera->ViewRect();

    Quad(m, v.x, ground, v.x + v.width, v.y + v.height, kSkyLow, kSkyTop);
    Quad(m, v.x, v.y, v.x + v.width, ground, kGroundDeep, kGround);
    for (std::size_t i = 1; i < points.size(); ++i)
        Segment(m, points[i - 1], points[i], 0.12f, kPath);
    if (path != nullptr) {
        for (const engine::GameObject* t : path->Trenches) {
            if (t == nullptr) continue;
            const Vector3 p = t->transform.Position();
            Quad(m, p.x - 0.18f, p.y - WaypointsHelperCtrl::trenchDepth, p.x + 0.18f, ground + 0.05f, kTrench,
                 kTrench);
        }
        for (const Vector3& w : path->Wires) {
            Segment(m, {w.x - 0.25f, ground, 0}, {w.x + 0.25f, ground + 0.4f, 0}, 0.06f, kWire);
            Segment(m, {w.x - 0.25f, ground + 0.4f, 0}, {w.x + 0.25f, ground, 0}, 0.06f, kWire);
        }
        for (const Vector3& b : path->Bunkers)
            Quad(m, b.x - 0.5f, ground, b.x + 0.5f, ground + 0.5f, kBunker, kBunker);
    }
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
