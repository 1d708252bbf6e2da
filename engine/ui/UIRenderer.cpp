/*
 * Turns the tree of UI objects into triangles for the frame. Build settles layouts, then Walk goes
 * down from each root canvas, handing alpha and clip by value to the children while graphics and
 * shines write into that canvas's mesh. AppendTo pairs the meshes with their canvases again to
 * scale them, flips y and appends them to the draw list; Install makes it the overlay. The meshes
 * live in a shared static vector, so the reference Build returns shows what the latest call made.
 * UIShiny derives its band from the unscaled clock and adds it right after its object's graphic.
 */
#include "engine/ui/UIRenderer.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/DrawList.h"
#include "engine/render/Graphics.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace engine {

namespace {

std::vector<UIMeshBuilder>& Meshes() {
    static std::vector<UIMeshBuilder> m;
    return m;
}

void Walk(const GameObject* o, UIMeshBuilder& mesh, float alpha, std::optional<Rect> clip) {
    if (!o->ActiveInHierarchy()) return;
    // Nested groups multiply: 0.5 inside 0.5 draws at 0.25. At zero the whole subtree is skipped
    // below.
    if (const CanvasGroup* g = o->GetComponent<CanvasGroup>(); g != nullptr && g->IsEnabled())
        alpha *= g->alpha;
    if (alpha <= 0.0f) return;
    if (o->GetComponent<RectMask2D>() != nullptr)
        if (const RectTransform* rt = o->GetComponent<RectTransform>()) {
            const Rect r = rt->CanvasRect();
            if (!clip) {
                clip = r;
            } else {
                // Nested masks intersect. When they don't overlap the size is held at 0: a clip
                // ending at x 100 and a mask starting at 120 give width 0, not -20.
                const float x0 = std::max(clip->x, r.x), y0 = std::max(clip->y, r.y);
                const float x1 = std::min(clip->x + clip->width, r.x + r.width),
                            y1 = std::min(clip->y + clip->height, r.y + r.height);
                clip = Rect{x0, y0, std::max(x1 - x0, 0.0f), std::max(y1 - y0, 0.0f)};
            }
        }
    // Set again for each object, since a sibling's subtree may have left other values in the mesh.
    mesh.SetClip(clip);
    mesh.SetAlpha(alpha);
    if (const Graphic* g = o->GetComponent<Graphic>(); g != nullptr && g->IsEnabled()) g->Populate(mesh);
    if (const UIShiny* s = o->GetComponent<UIShiny>(); s != nullptr && s->IsEnabled()) s->Emit(mesh);
    for (const GameObject* c : o->Children())
        Walk(c, mesh, alpha, clip);
}

}  // namespace

const std::vector<UIMeshBuilder>& UIRenderer::Build() {
    // A window opened or filled during this frame's updates has not been laid out since: lay out
    // now, so a row is never drawn with its children piled on one another.
    EventSystem::UpdateLayouts();
    auto& meshes = Meshes();
    std::vector<Canvas*> canvases = Canvas::TopFirst();
    std::reverse(canvases.begin(), canvases.end());
    // A canvas below another is reached by the walk from its root; kept here, it would be drawn
    // twice.
    std::erase_if(canvases, [](const Canvas* c) {
        const GameObject* p = c->GetGameObject()->Parent();
        return p != nullptr && p->GetComponentInParent<Canvas>() != nullptr;
    });
    RectTransform::_BeginPass();
    meshes.resize(canvases.size());
    for (std::size_t i = 0; i < canvases.size(); ++i) {
        meshes[i].Clear();
        Walk(canvases[i]->GetGameObject(), meshes[i], 1.0f, std::nullopt);
    }
    RectTransform::_EndPass();
    return meshes;
}

void UIRenderer::AppendTo(DrawList& list, int width, int height) {
    std::vector<Canvas*> canvases = Canvas::TopFirst();
    const auto& meshes = Build();
    // The same order and filter as in Build, because meshes[i] is matched to canvases[i] by index
    // alone.
    std::reverse(canvases.begin(), canvases.end());
    std::erase_if(canvases, [](const Canvas* c) {
        const GameObject* p = c->GetGameObject()->Parent();
        return p != nullptr && p->GetComponentInParent<Canvas>() != nullptr;
    });
    std::vector<DrawVertex> verts;
    std::vector<std::int32_t> idx;
    for (std::size_t i = 0; i < meshes.size() && i < canvases.size(); ++i) {
        const float s = canvases[i]->ScaleFactor();
        const UIMeshBuilder& m = meshes[i];
        for (const UIMeshBuilder::Run& run : m.Runs()) {
            verts.clear();
            idx.clear();
            // Indices are flattened: each one becomes its own vertex, numbered from 0 within the
            // run.
            for (std::uint32_t k = 0; k < run.indexCount; ++k) {
                const UIMeshBuilder::Vertex& v = m.Vertices()[m.Indices()[run.firstIndex + k]];
                // Scaled, then flipped to y down: with height 1080, scale 2 and y 100 the row is
                // 880.
                verts.push_back({v.position.x * s, static_cast<float>(height) - v.position.y * s,
                                 v.color.ToColor32(), v.uv.x, v.uv.y});
                idx.push_back(static_cast<std::int32_t>(k));
            }
            list.AppendScreen(run.texture, BlendMode::Alpha, verts, idx);
        }
    }
    (void)width;
}

void UIRenderer::Install() {
    Graphics::SetOverlay([](DrawList& list, int width, int height) { AppendTo(list, width, height); });
}

void UIShiny::OnEnable() {
    _start = Time::unscaledTime;
}

float UIShiny::BandPosition() const {
    const double period = std::max(0.01, static_cast<double>(duration) + interval);
    const double t = std::fmod(Time::unscaledTime - _start, period);
    if (t > duration) return -1.0f;
    // The centre runs from -width to 1 + width, so a sweep starts and ends beyond the sides. With
    // the defaults, 0.6 s gives 0.5 * 1.5 - 0.25 = 0.5; the pause has already returned -1.
    return static_cast<float>(t / std::max(duration, 0.01f)) * (1.0f + 2.0f * width) - width;
}

namespace {

using ShineVertex = UIMeshBuilder::Vertex;

// The part of a polygon between two vertical lines, colours interpolated along the cut edges.
std::vector<ShineVertex> ClipBetween(std::vector<ShineVertex> poly, float left, float right) {
    auto clip = [](const std::vector<ShineVertex>& in, float x, bool keepAbove) {
        std::vector<ShineVertex> out;
        auto inside = [&](const ShineVertex& v) { return keepAbove ? v.position.x >= x : v.position.x <= x; };
        for (std::size_t i = 0; i < in.size(); ++i) {
            const ShineVertex& a = in[i];
            const ShineVertex& b = in[(i + 1) % in.size()];
            if (inside(a)) out.push_back(a);
            // An edge is cut when its ends lie on different sides, so b.x - a.x is not zero. From
            // x 10 to 30, a cut at 15 gives t 0.25.
            if (inside(a) != inside(b)) {
                const float t = (x - a.position.x) / (b.position.x - a.position.x);
                auto mix = [t](float p, float q) { return p + (q - p) * t; };
                out.push_back({{x, mix(a.position.y, b.position.y)},
                               {mix(a.color.r, b.color.r), mix(a.color.g, b.color.g),
                                mix(a.color.b, b.color.b), mix(a.color.a, b.color.a)},
                               {0, 0}});
            }
        }
        return out;
    };
    return clip(clip(poly, left, true), right, false);
}

}  // namespace

void UIShiny::Emit(UIMeshBuilder& mesh) const {
    const float p = BandPosition();
    const RectTransform* rt = GetComponent<RectTransform>();
    if (p < -width || rt == nullptr) return;
    const Rect r = rt->CanvasRect();
    // A slanted band: two parallelograms fading out from its middle line, cut to the rectangle.
    const float cx = r.x + r.width * p, half = r.width * width * 0.5f, slant = r.height * 0.3f;
    mesh.SetTexture(nullptr);
    const Color edge{color.r, color.g, color.b, 0.0f};
    auto v = [](float x, float y, Color c) { return ShineVertex{{x, y}, c, {0, 0}}; };
    const float yb = r.y, yt = r.y + r.height;
    const ShineVertex lb = v(cx - half - slant, yb, edge), mb = v(cx - slant, yb, color),
                      rb = v(cx + half - slant, yb, edge);
    const ShineVertex lt = v(cx - half + slant, yt, edge), mt = v(cx + slant, yt, color),
                      rtp = v(cx + half + slant, yt, edge);
    for (const std::vector<ShineVertex>& side :
         {std::vector<ShineVertex>{lb, mb, mt, lt}, {mb, rb, rtp, mt}}) {
        const std::vector<ShineVertex> cut = ClipBetween(side, r.x, r.x + r.width);
        // Fans out from the first corner, which suits a convex polygon; an empty cut adds nothing.
        for (std::size_t i = 2; i < cut.size(); ++i)
            mesh.Triangle(cut[0], cut[i - 1], cut[i]);
    }
}

}  // namespace engine
