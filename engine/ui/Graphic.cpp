/*
 * Turns UI images into triangles batched by texture. A graphic's Populate finds its canvas
 * rectangle, sets the texture and emits quads or triangles, which UIMeshBuilder clips, fades and
 * appends to shared vertex and index lists. The texture, clip and alpha are builder state that
 * applies to geometry added afterwards, so they must be set before the shapes they affect. Image
 * picks between stretched, sliced, filled and rotated geometry, while RawImage draws one quad.
 */
#include "engine/ui/Graphic.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/TextureAssets.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void UIMeshBuilder::Clear() {
    _vertices.clear();
    _indices.clear();
    _runs.clear();
    _texture = nullptr;
    _clip.reset();
    _alpha = 1.0f;
}

void UIMeshBuilder::SetTexture(const Texture* texture) {
    _texture = texture;
}

// Must run before indices are added, since a new run starts at the current end of the index list.
// Textures A, B, A make three runs, which keeps the draw order, and a texture set without geometry
// makes none.
void UIMeshBuilder::_Open() {
    if (_runs.empty() || _runs.back().texture != _texture)
        _runs.push_back({_texture, static_cast<std::uint32_t>(_indices.size()), 0});
}

void UIMeshBuilder::Quad(Rect r, Rect uv, Color c) {
    // Written as a negated comparison so that a NaN size is rejected along with zero and negative
    // ones.
    if (!(r.width > 0.0f) || !(r.height > 0.0f)) return;
    if (_clip) {
        const float x0 = std::max(r.x, _clip->x), y0 = std::max(r.y, _clip->y);
        const float x1 = std::min(r.x + r.width, _clip->x + _clip->width);
        const float y1 = std::min(r.y + r.height, _clip->y + _clip->height);
        if (!(x1 > x0) || !(y1 > y0)) return;
        // The uvs are cut in the same proportion as the rectangle: a quad from 0 to 100 with u
        // from 0 to 1, clipped to 25 to 75, keeps u from 0.25 to 0.75.
        const float su = uv.width / r.width, sv = uv.height / r.height;
        uv = {uv.x + (x0 - r.x) * su, uv.y + (y0 - r.y) * sv, (x1 - x0) * su, (y1 - y0) * sv};
        r = {x0, y0, x1 - x0, y1 - y0};
    }
    c.a *= _alpha;
    _Open();
    const auto base = static_cast<std::uint32_t>(_vertices.size());
    _vertices.push_back({{r.x, r.y}, c, {uv.x, uv.y}});
    _vertices.push_back({{r.x + r.width, r.y}, c, {uv.x + uv.width, uv.y}});
    _vertices.push_back({{r.x + r.width, r.y + r.height}, c, {uv.x + uv.width, uv.y + uv.height}});
    _vertices.push_back({{r.x, r.y + r.height}, c, {uv.x, uv.y + uv.height}});
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u})
        _indices.push_back(base + i);
    _runs.back().indexCount += 6;
}

void UIMeshBuilder::RotatedQuad(Rect r, Rect uv, Color c, Vector2 pivot, float degrees) {
    // An unrotated quad goes through Quad so it is still clipped exactly; the triangles below are
    // only kept or dropped whole.
    if (degrees == 0.0f) return Quad(r, uv, c);
    const float a = degrees * 3.14159265f / 180.0f, cs = std::cos(a), sn = std::sin(a);
    auto turn = [&](float x, float y) -> Vector2 {
        const float dx = x - pivot.x, dy = y - pivot.y;
        return {pivot.x + dx * cs - dy * sn, pivot.y + dx * sn + dy * cs};
    };
    c.a *= _alpha;
    const Vertex v0{turn(r.x, r.y), c, {uv.x, uv.y}};
    const Vertex v1{turn(r.x + r.width, r.y), c, {uv.x + uv.width, uv.y}};
    const Vertex v2{turn(r.x + r.width, r.y + r.height), c, {uv.x + uv.width, uv.y + uv.height}};
    const Vertex v3{turn(r.x, r.y + r.height), c, {uv.x, uv.y + uv.height}};
    const float keep = _alpha;
    _alpha = 1.0f;  // already applied
    Triangle(v0, v1, v2);
    Triangle(v0, v2, v3);
    _alpha = keep;
}

void UIMeshBuilder::Triangle(const Vertex& a, const Vertex& b, const Vertex& c) {
    if (_clip) {
        const Rect& k = *_clip;
        // A triangle is dropped only when all three corners lie beyond the same clip edge, so one
        // that straddles an edge can still draw past the clip.
        auto outside = [&](auto pred) { return pred(a.position) && pred(b.position) && pred(c.position); };
        if (outside([&](Vector2 p) { return p.x < k.x; }) ||
            outside([&](Vector2 p) { return p.x > k.x + k.width; }) ||
            outside([&](Vector2 p) { return p.y < k.y; }) ||
            outside([&](Vector2 p) { return p.y > k.y + k.height; }))
            return;
    }
    _Open();
    const auto base = static_cast<std::uint32_t>(_vertices.size());
    for (Vertex v : {a, b, c}) {
        v.color.a *= _alpha;
        _vertices.push_back(v);
    }
    for (std::uint32_t i : {0u, 1u, 2u})
        _indices.push_back(base + i);
    _runs.back().indexCount += 3;
}

// Inside Graphic and its subclasses this method hides the Rect type, which is why their code
// spells the type engine::Rect.
RectTransform* Graphic::Rect() const {
    return GetComponent<RectTransform>();
}

bool Graphic::Raycast(Vector2 p) const {
    const RectTransform* rt = Rect();
    return rt != nullptr && rt->ContainsCanvasPoint(p);
}

// A sprite at (32, 16) sized 32 by 32 in a 128 by 64 texture gives {0.25, 0.25, 0.25, 0.5}. The
// early return also avoids dividing by an empty texture's size.
Rect SpriteUv(const std::optional<Sprite>& s) {
    if (!s || s->texture == nullptr || s->texture->IsEmpty()) return {0, 0, 1, 1};
    const float tw = static_cast<float>(s->texture->Width()), th = static_cast<float>(s->texture->Height());
    return {s->rect.x / tw, s->rect.y / th, s->rect.width / tw, s->rect.height / th};
}

// Null means no sprite at all, a plain colour block; a sprite that lacks its texture gets the
// placeholder instead.
const Texture* SpriteTexture(const std::optional<Sprite>& s) {
    if (!s) return nullptr;
    return s->texture != nullptr ? s->texture.get() : TextureAssets::Placeholder().get();
}

void RawImage::Populate(UIMeshBuilder& mesh) const {
    const RectTransform* rt = Rect();
    if (rt == nullptr) return;
    mesh.SetTexture(texture != nullptr ? texture.get() : TextureAssets::Placeholder().get());
    mesh.Quad(rt->CanvasRect(), uvRect, color);
}

Rect Image::DrawRect() const {
    const RectTransform* rt = Rect();
    if (rt == nullptr) return {};
    engine::Rect r = rt->CanvasRect();
    if (preserveAspect && sprite && sprite->rect.width > 0.0f && sprite->rect.height > 0.0f &&
        r.height > 0.0f) {
        const float want = sprite->rect.width / sprite->rect.height;
        // A square sprite in a 200 by 100 rectangle is narrowed to 100, and the spare 100 is split
        // by the pivot: at pivot.x 0.5 the picture moves right by 50.
        if (r.width / r.height > want) {
            const float w = r.height * want;
            r.x += (r.width - w) * rt->pivot.x;
            r.width = w;
        } else {
            const float h = r.width / want;
            r.y += (r.height - h) * rt->pivot.y;
            r.height = h;
        }
    }
    return r;
}

void Image::Populate(UIMeshBuilder& mesh) const {
    const RectTransform* rt = Rect();
    if (rt == nullptr) return;
    const engine::Rect r = DrawRect();
    const engine::Rect uv = SpriteUv(sprite);
    mesh.SetTexture(SpriteTexture(sprite));
    // Without a sprite there are no borders to slice by, so a Sliced image falls through to the
    // plain quad.
    if (type == Type::Sliced && sprite) return _Sliced(mesh, r, uv, color);
    if (type == Type::Filled) return _Filled(mesh, r, uv, color);
    if (rt->rotation != 0.0f) {
        // DrawRect shifts the picture by the same pivot fraction, so this point is also the pivot
        // of the letterboxed picture.
        const engine::Rect full = rt->CanvasRect();
        return mesh.RotatedQuad(r, uv, color,
                                {full.x + full.width * rt->pivot.x, full.y + full.height * rt->pivot.y},
                                rt->rotation);
    }
    mesh.Quad(r, uv, color);
}

void Image::_Sliced(UIMeshBuilder& mesh, engine::Rect r, engine::Rect uv, Color c) const {
    const float sw = sprite->rect.width, sh = sprite->rect.height;
    if (!(sw > 0.0f) || !(sh > 0.0f)) return mesh.Quad(r, uv, c);
    Border bd = border;
    if (bd.left == 0 && bd.bottom == 0 && bd.right == 0 && bd.top == 0)
        bd = {sprite->border.left, sprite->border.bottom, sprite->border.right, sprite->border.top};
    float l = bd.left, rr = bd.right, b = bd.bottom, t = bd.top;
    // Borders wider than the rectangle shrink in proportion so the corners never overlap.
    if (l + rr > r.width && l + rr > 0.0f) {
        // Borders of 20 and 40 in a width of 30 scale by 0.5 to 10 and 20. The middle column is
        // then empty, and Quad skips it.
        const float k = r.width / (l + rr);
        l *= k;
        rr *= k;
    }
    if (b + t > r.height && b + t > 0.0f) {
        const float k = r.height / (b + t);
        b *= k;
        t *= k;
    }
    const float xs[4] = {r.x, r.x + l, r.x + r.width - rr, r.x + r.width};
    const float ys[4] = {r.y, r.y + b, r.y + r.height - t, r.y + r.height};
    // The uvs use the unshrunk borders, so a squeezed corner still shows its whole part of the
    // sprite, only smaller.
    const float us[4] = {uv.x, uv.x + uv.width * bd.left / sw, uv.x + uv.width * (1 - bd.right / sw),
                         uv.x + uv.width};
    const float vs[4] = {uv.y, uv.y + uv.height * bd.bottom / sh, uv.y + uv.height * (1 - bd.top / sh),
                         uv.y + uv.height};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
            mesh.Quad({xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]},
                      {us[i], vs[j], us[i + 1] - us[i], vs[j + 1] - vs[j]}, c);
}

void Image::_Filled(UIMeshBuilder& mesh, engine::Rect r, engine::Rect uv, Color c) const {
    // A NaN or infinite amount counts as empty, because clamp would let NaN through.
    const float amount = std::clamp(std::isfinite(fillAmount) ? fillAmount : 0.0f, 0.0f, 1.0f);
    if (amount <= 0.0f) return;
    if (fillMethod == FillMethod::Horizontal) {
        const float w = r.width * amount, uw = uv.width * amount;
        // At amount 0.25 and width 200 this draws the last 50 units with the last quarter of the
        // uvs, so the picture is uncovered rather than squashed.
        if (fillOrigin == 1)
            return mesh.Quad({r.x + r.width - w, r.y, w, r.height},
                             {uv.x + uv.width - uw, uv.y, uw, uv.height}, c);
        return mesh.Quad({r.x, r.y, w, r.height}, {uv.x, uv.y, uw, uv.height}, c);
    }
    if (fillMethod == FillMethod::Vertical) {
        const float h = r.height * amount, uh = uv.height * amount;
        if (fillOrigin == 1)
            return mesh.Quad({r.x, r.y + r.height - h, r.width, h},
                             {uv.x, uv.y + uv.height - uh, uv.width, uh}, c);
        return mesh.Quad({r.x, r.y, r.width, h}, {uv.x, uv.y, uv.width, uh}, c);
    }
    // Radial: a fan from the centre, swept from the origin side in steps fine enough to look round.
    const Vector2 centre{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    const float startAngles[4] = {-90.0f, 0.0f, 90.0f, 180.0f};
    const float start = startAngles[std::clamp(fillOrigin, 0, 3)] * 3.14159265f / 180.0f;
    // Angles grow counter-clockwise with y up, so clockwise is negative: half a fill from the
    // bottom runs from -90 to -270 degrees and covers the left half.
    const float sweep = amount * 2.0f * 3.14159265f * (fillClockwise ? -1.0f : 1.0f);
    // A full circle takes 48 steps of 7.5 degrees, and half takes 24.
    const int steps = std::max(1, static_cast<int>(std::ceil(amount * 48.0f)));
    auto edge = [&](float a) -> UIMeshBuilder::Vertex {
        // Project the ray onto the rectangle's border so the fill covers the corners.
        const float dx = std::cos(a), dy = std::sin(a);
        // For a ray parallel to an axis the huge value stands for never reaching that side, so the
        // min below picks the other one and nothing divides by zero.
        const float sx = std::abs(dx) > 1e-6f ? (r.width * 0.5f) / std::abs(dx) : 1e9f;
        const float sy = std::abs(dy) > 1e-6f ? (r.height * 0.5f) / std::abs(dy) : 1e9f;
        const float s = std::min(sx, sy);
        const Vector2 p{centre.x + dx * s, centre.y + dy * s};
        return {p, c, {uv.x + uv.width * (p.x - r.x) / r.width, uv.y + uv.height * (p.y - r.y) / r.height}};
    };
    const UIMeshBuilder::Vertex mid{centre, c, {uv.x + uv.width * 0.5f, uv.y + uv.height * 0.5f}};
    for (int i = 0; i < steps; ++i) {
        // Both angles are computed from the index instead of summed, so neighbouring triangles
        // share an edge and rounding does not build up.
        const float a0 = start + sweep * static_cast<float>(i) / steps,
                    a1 = start + sweep * static_cast<float>(i + 1) / steps;
        mesh.Triangle(mid, edge(a0), edge(a1));
    }
}

}  // namespace engine
