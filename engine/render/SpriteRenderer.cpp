#include "engine/render/SpriteRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/TextureAssets.h"

namespace engine {

const Texture* SpriteRenderer::_DrawTexture() const {
    if (!sprite) return nullptr;
    return sprite->texture != nullptr ? sprite->texture.get() : TextureAssets::Placeholder().get();
}

void SpriteRenderer::_Emit(DrawEmitter& e, const Matrix2D& m) const {
    if (!sprite || !(sprite->pixelsPerUnit > 0.0f)) return;
    const Sprite& s = *sprite;
    const float w = s.rect.width / s.pixelsPerUnit;
    const float h = s.rect.height / s.pixelsPerUnit;
    if (!(w > 0.0f) || !(h > 0.0f)) return;
    float left = -s.pivot.x * w, right = left + w;
    float bottom = -s.pivot.y * h, top = bottom + h;
    if (flipX) {
        left = -left;
        right = -right;
    }
    if (flipY) {
        bottom = -bottom;
        top = -top;
    }
    float u0 = 0.0f, v0 = 0.0f, u1 = 1.0f, v1 = 1.0f;
    const Texture* t = _DrawTexture();
    if (t != nullptr && !t->IsEmpty() && !TextureAssets::IsPlaceholder(t)) {
        const float tw = static_cast<float>(t->Width()), th = static_cast<float>(t->Height());
        u0 = s.rect.x / tw;
        u1 = (s.rect.x + s.rect.width) / tw;
        v0 = s.rect.y / th;
        v1 = (s.rect.y + s.rect.height) / th;
    }
    e.Vertex(m, {left, bottom}, color, {u0, v0});
    e.Vertex(m, {right, bottom}, color, {u1, v0});
    e.Vertex(m, {right, top}, color, {u1, v1});
    e.Vertex(m, {left, top}, color, {u0, v1});
    e.QuadOfLastFour();
}

}  // namespace engine
