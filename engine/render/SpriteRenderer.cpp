/*
 * Draws a sprite as one quad, or as the opaque or translucent cells of its picture. Both ways
 * share one helper that maps fractions of the region to world units and texture coordinates
 * together, so the cells land exactly where the whole quad would have put them. The cells come
 * from the SpriteCells cache, and this renderer remembers the last set it used.
 */
#include "engine/render/SpriteRenderer.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/TextureAssets.h"

namespace engine {

const Texture* SpriteRenderer::_DrawTexture() const {
    // No sprite means nothing to sample, while a sprite without a texture shows the placeholder.
    if (!sprite) return nullptr;
    return sprite->texture != nullptr ? sprite->texture.get() : TextureAssets::Placeholder().get();
}

void SpriteRenderer::_Emit(DrawEmitter& e, const Matrix2D& m) const {
    // Written as a negated comparison so that NaN is rejected along with zero and negative values.
    if (!sprite || !(sprite->pixelsPerUnit > 0.0f)) return;
    const Sprite& s = *sprite;
    const float w = s.rect.width / s.pixelsPerUnit;
    const float h = s.rect.height / s.pixelsPerUnit;
    if (!(w > 0.0f) || !(h > 0.0f)) return;
    // Puts the pivot at the origin: 200 pixels at 100 per unit are 2 wide, and a pivot of 0.5 sets
    // left to -1.
    const float left = -s.pivot.x * w, bottom = -s.pivot.y * h;
    const float sx = flipX ? -1.0f : 1.0f, sy = flipY ? -1.0f : 1.0f;
    float u0 = 0.0f, v0 = 0.0f, du = 1.0f, dv = 1.0f;
    const Texture* t = _DrawTexture();
    const bool real = t != nullptr && !t->IsEmpty() && !TextureAssets::IsPlaceholder(t);
    // Only a loaded picture uses the sprite's rect for its coordinates; the placeholder is shown
    // in full.
    if (real) {
        const float tw = static_cast<float>(t->Width()), th = static_cast<float>(t->Height());
        // A rect at x 32, 64 wide, in a 128 wide texture gives u0 0.25 and du 0.5.
        u0 = s.rect.x / tw;
        v0 = s.rect.y / th;
        du = s.rect.width / tw;
        dv = s.rect.height / th;
    }
    // A rectangle of the region given in its own 0..1.
    auto quad = [&](float x0, float y0, float x1, float y1) {
        // Flipping negates positions but not texture coordinates, which mirrors the picture about
        // the pivot: an extent of 0 to 2 becomes 0 to -2.
        const float l = sx * (left + x0 * w), r = sx * (left + x1 * w);
        const float b = sy * (bottom + y0 * h), top = sy * (bottom + y1 * h);
        const float ul = u0 + x0 * du, ur = u0 + x1 * du, vb = v0 + y0 * dv, vt = v0 + y1 * dv;
        e.Vertex(m, {l, b}, color, {ul, vb});
        e.Vertex(m, {r, b}, color, {ur, vb});
        e.Vertex(m, {r, top}, color, {ur, vt});
        e.Vertex(m, {l, top}, color, {ul, vt});
        e.QuadOfLastFour();
    };
    if (cells == SpriteCellPart::Whole || !real) {
        // The placeholder of a missing picture draws whole, from the opaque renderer only.
        if (cells != SpriteCellPart::Translucent) quad(0.0f, 0.0f, 1.0f, 1.0f);
        return;
    }
    // Most tiles of a long layer are off screen: their cells are not worth emitting.
    if (!e.MayShow(m, {std::min(sx * left, sx * (left + w)), std::min(sy * bottom, sy * (bottom + h))},
                   {std::max(sx * left, sx * (left + w)), std::max(sy * bottom, sy * (bottom + h))}))
        return;
    // Saves the cache lookup while texture, pixels and region are unchanged. It follows the
    // visibility test, so sprites off screen do not get cells built.
    if (_cells == nullptr || _cellsOf != t || _cellsRevision != t->Revision() || _cellsRect != s.rect) {
        _cells = SpriteCells::For(s);
        _cellsOf = t;
        _cellsRevision = t->Revision();
        _cellsRect = s.rect;
    }
    if (_cells == nullptr) return;
    // Converts cell pixels to fractions of the region: x 16, width 16 in a region 64 wide spans
    // 0.25 to 0.5.
    for (const Rect& c : _cells->Of(cells))
        quad(c.x / s.rect.width, c.y / s.rect.height, (c.x + c.width) / s.rect.width,
             (c.y + c.height) / s.rect.height);
}

}  // namespace engine
