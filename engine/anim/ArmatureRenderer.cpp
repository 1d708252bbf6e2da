/*
 * Draws an animated armature as textured quads taken from one shared atlas. SetData builds the
 * playback state, Update advances its clock, and LateUpdate turns the result into bone matrices,
 * bending the aimed branch if one is set. Drawing then walks the armature's draw list, swaps
 * attachments through a remap table and looks up atlas rectangles by the same slot and attachment
 * indices. The atlas is built on first draw and shared by renderers that use the same data object.
 * Without data, posing and drawing do nothing.
 */
#include "engine/anim/ArmatureRenderer.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/core/Time.h"
#include "engine/render/TextureAssets.h"

namespace engine::anim {

namespace {

constexpr int kPackWidth = 1024;
constexpr int kPackPadding = 2;

// Entries are weak, so the cache alone does not keep an atlas alive; once its last holder lets go,
// the next Pack builds it again.
std::map<const ArmatureData*, std::weak_ptr<const ArmatureRenderer::Packed>>& PackCache() {
    static std::map<const ArmatureData*, std::weak_ptr<const ArmatureRenderer::Packed>> cache;
    return cache;
}

}  // namespace

// Gathers distinct regions, places them in rows, copies the pixels, then records one UV rectangle
// per attachment. The key is the address of the data, not its content, so two equal but separate
// armatures get separate atlases.
std::shared_ptr<const ArmatureRenderer::Packed> ArmatureRenderer::Pack(const ArmatureData& data) {
    auto& cache = PackCache();
    if (auto found = cache.find(&data); found != cache.end())
        if (auto alive = found->second.lock()) return alive;

    // Each distinct image region once, shelf-packed by height.
    struct Source {
        std::shared_ptr<Texture> texture;
        int x, y, w, h;  // region, lower-left origin in the image
        int px = 0, py = 0;
    };
    std::vector<Source> sources;
    std::map<std::string, int> byKey;
    std::vector<std::vector<int>> sourceOf(data.slots.size());
    for (std::size_t s = 0; s < data.slots.size(); ++s) {
        for (const AttachmentData& a : data.slots[s].attachments) {
            // Attachments without an image keep -1 and later get a default rectangle, so uv[s]
            // stays index for index with the slot's attachments.
            int index = -1;
            if (!a.imagePath.empty()) {
                // The region is part of the key: two cuts of one image are two sources, while
                // repeated use of the same cut shares one.
                const std::string key = a.imagePath + "#" + std::to_string(a.regionX) + "," +
                                        std::to_string(a.regionY) + "," + std::to_string(a.regionWidth) +
                                        "," + std::to_string(a.regionHeight);
                if (auto f = byKey.find(key); f != byKey.end()) {
                    index = f->second;
                } else {
                    Source src;
                    src.texture = TextureAssets::Load(a.imagePath);
                    const int tw = src.texture->Width(), th = src.texture->Height();
                    if (a.regionWidth > 0) {
                        src.w = std::min(a.regionWidth, tw);
                        src.h = std::min(a.regionHeight, th);
                        src.x = std::clamp(a.regionX, 0, tw - src.w);
                        // regionY counts from the top of the image and Source from the bottom. In
                        // an image 256 high, a region at 16 with height 64 starts at 256 - 16 - 64
                        // = 176.
                        src.y = std::clamp(th - a.regionY - src.h, 0, th - src.h);
                    } else {
                        src.x = src.y = 0;
                        src.w = tw;
                        src.h = th;
                    }
                    index = static_cast<int>(sources.size());
                    byKey.emplace(key, index);
                    sources.push_back(std::move(src));
                }
            }
            sourceOf[s].push_back(index);
        }
    }
    // Indices are sorted instead of the sources themselves, because sourceOf already refers to
    // positions in sources.
    std::vector<int> order(sources.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<int>(i);
    std::sort(order.begin(), order.end(), [&](int a, int b) { return sources[a].h > sources[b].h; });
    // Tallest first, each row is as high as its first image. Sizes 100x80 and 50x60 land at (2,2)
    // and (104,2), giving an atlas of 156x84. With no images at all it is still 1x4, not empty.
    int x = kPackPadding, y = kPackPadding, shelf = 0, width = 1;
    for (int i : order) {
        Source& src = sources[static_cast<std::size_t>(i)];
        // The second test keeps an image too wide for the row from opening another row when it
        // already stands at the start of one.
        if (x + src.w + kPackPadding > kPackWidth && x > kPackPadding) {
            x = kPackPadding;
            y += shelf + kPackPadding;
            shelf = 0;
        }
        src.px = x;
        src.py = y;
        x += src.w + kPackPadding;
        width = std::max(width, x);
        shelf = std::max(shelf, src.h);
    }
    const int height = std::max(1, y + shelf + kPackPadding);
    auto packed = std::make_shared<Packed>();
    packed->texture =
        std::make_shared<Texture>(std::min(width, kPackWidth), std::min(height, Texture::kMaxSide));
    Texture& atlas = *packed->texture;
    for (const Source& src : sources) {
        auto pixels = src.texture->GetPixels(src.x, src.y, src.w, src.h);
        atlas.SetPixels(src.px, src.py, src.w, src.h, pixels);
    }
    const float aw = static_cast<float>(atlas.Width()), ah = static_cast<float>(atlas.Height());
    packed->uv.resize(data.slots.size());
    for (std::size_t s = 0; s < data.slots.size(); ++s)
        for (int index : sourceOf[s]) {
            Rect r;
            if (index >= 0 && aw > 0 && ah > 0) {
                const Source& src = sources[static_cast<std::size_t>(index)];
                r = {src.px / aw, src.py / ah, src.w / aw, src.h / ah};
            }
            packed->uv[s].push_back(r);
        }
    cache[&data] = packed;
    return packed;
}

// Overrides and hidden flags are indexed by slot, so they are dropped with the old data; the
// suffix is a name and carries over. The tables must be sized before the remap is rebuilt, which
// reads _overrides for every slot.
void ArmatureRenderer::SetData(std::shared_ptr<const ArmatureData> data) {
    _armature = std::make_unique<Armature>(std::move(data));
    _packed.reset();
    const std::size_t slots = _armature->Data().slots.size();
    _overrides.assign(slots, std::string());
    _hidden.assign(slots, 0);
    _RebuildRemap();
    PoseNow();
}

void ArmatureRenderer::SetAttachmentSuffix(const std::string& suffix) {
    if (suffix == _suffix) return;
    _suffix = suffix;
    _RebuildRemap();
}

// An empty name removes the override. The slot's draw state still decides whether anything
// appears: an override replaces a shown attachment but does not bring up an empty slot.
void ArmatureRenderer::OverrideAttachment(int slot, const std::string& attachment) {
    if (slot < 0 || static_cast<std::size_t>(slot) >= _overrides.size()) return;
    _overrides[static_cast<std::size_t>(slot)] = attachment;
    _RebuildRemap();
}

void ArmatureRenderer::SetSlotVisible(int slot, bool visible) {
    if (slot >= 0 && static_cast<std::size_t>(slot) < _hidden.size())
        _hidden[static_cast<std::size_t>(slot)] = !visible;
}

// Reports only the flag set by SetSlotVisible, not whether the animation shows anything there; an
// index out of range gives false.
bool ArmatureRenderer::IsSlotVisible(int slot) const {
    return slot >= 0 && static_cast<std::size_t>(slot) < _hidden.size() &&
           !_hidden[static_cast<std::size_t>(slot)];
}

// Fills _remap[s][a], the attachment to draw when the animation picks a. An override is applied
// first and the suffix second, so with override "fist" and suffix "_red" the slot shows "fist_red"
// if it exists, otherwise "fist". An unknown override name leaves the animation's own choice.
void ArmatureRenderer::_RebuildRemap() {
    if (!_armature) return;
    const ArmatureData& data = _armature->Data();
    _remap.assign(data.slots.size(), {});
    for (std::size_t s = 0; s < data.slots.size(); ++s) {
        const SlotData& slot = data.slots[s];
        const int forced = _overrides[s].empty() ? -1 : slot.FindAttachment(_overrides[s]);
        for (std::size_t a = 0; a < slot.attachments.size(); ++a) {
            int shown = forced >= 0 ? forced : static_cast<int>(a);
            if (!_suffix.empty()) {
                const int twin =
                    slot.FindAttachment(slot.attachments[static_cast<std::size_t>(shown)].name + _suffix);
                if (twin >= 0) shown = twin;
            }
            _remap[s].push_back(shown);
        }
    }
}

// Marks the bone and all its descendants by walking up the parents from each bone. The angle is
// held through later poses until another call; an invalid index ends the aiming.
void ArmatureRenderer::AimBone(int bone, float degrees) {
    _aimBone = -1;
    _aimed.clear();
    if (!_armature || bone < 0 || static_cast<std::size_t>(bone) >= _armature->Data().bones.size()) {
        PoseNow();
        return;
    }
    const auto& bones = _armature->Data().bones;
    _aimed.assign(bones.size(), 0);
    for (std::size_t i = 0; i < bones.size(); ++i)
        for (int b = static_cast<int>(i); b >= 0; b = bones[static_cast<std::size_t>(b)].parent)
            if (b == bone) {
                _aimed[i] = 1;
                break;
            }
    _aimBone = bone;
    _aimDegrees = degrees;
    PoseNow();
}

// Gives the matrix of the last PoseNow, with aiming included, or a default one for an invalid
// index.
Affine2 ArmatureRenderer::BoneLocal(int bone) const {
    if (!_armature || bone < 0 || static_cast<std::size_t>(bone) >= _world.size()) return {};
    return _world[static_cast<std::size_t>(bone)];
}

// Starts again from the armature's own matrices on each call, so the aim turn does not add up from
// frame to frame.
void ArmatureRenderer::PoseNow() {
    if (!_armature) return;
    _armature->Pose();
    const std::size_t count = _armature->Data().bones.size();
    _world.resize(count);
    for (std::size_t i = 0; i < count; ++i)
        _world[i] = _armature->BoneWorld(static_cast<int>(i));
    if (_aimBone < 0) return;
    // Turn the aimed branch about the aimed bone's origin.
    const Affine2& pivot = _world[static_cast<std::size_t>(_aimBone)];
    const float now = std::atan2(pivot.b, pivot.a) * 57.2957795f;
    // Moves the pivot to the origin, rotates by the missing angle and moves back. A bone now at 30
    // degrees and aimed at 90 turns its branch by 60, so a child at 50 ends at 110. The turn is
    // computed before the loop because the loop overwrites the matrix that pivot refers to.
    const Affine2 turn = Affine2::FromTransform(pivot.tx, pivot.ty, _aimDegrees - now, 1.0f, 1.0f) *
                         Affine2::FromTransform(-pivot.tx, -pivot.ty, 0.0f, 1.0f, 1.0f);
    for (std::size_t i = 0; i < count; ++i)
        if (_aimed[i]) _world[i] = turn * _world[i];
}

void ArmatureRenderer::Update() {
    if (_armature) _armature->Advance(Time::deltaTime);
}

// Posing after Update lets the frame's time step and any changes made during Update show in the
// same frame.
void ArmatureRenderer::LateUpdate() {
    PoseNow();
}

const Texture* ArmatureRenderer::_DrawTexture() const {
    if (!_armature) return nullptr;
    if (!_packed) _packed = Pack(_armature->Data());
    return _packed->texture.get();
}

void ArmatureRenderer::_Emit(DrawEmitter& e, const Matrix2D& m) const {
    if (!_armature) return;
    if (!_packed) _packed = Pack(_armature->Data());
    const ArmatureData& data = _armature->Data();
    const Color tint = color;
    for (const DrawQuad& quad : _armature->DrawList()) {
        const auto s = static_cast<std::size_t>(quad.slot);
        if (s >= data.slots.size() || _hidden[s] || quad.attachment == nullptr) continue;
        const SlotData& slot = data.slots[s];
        // The attachment's index comes from its position in the slot's array. A pointer before the
        // array wraps to a huge unsigned value, so the single upper check rejects both sides.
        const auto drawn = static_cast<std::size_t>(quad.attachment - slot.attachments.data());
        if (drawn >= slot.attachments.size()) continue;
        const auto shown = static_cast<std::size_t>(_remap[s][drawn]);
        const AttachmentData& a = slot.attachments[shown];
        Vector2 corners[4];
        const bool aimed = _aimBone >= 0 && _aimed[static_cast<std::size_t>(slot.bone)];
        // The armature's ready-made corners know nothing of the remap or the aim, so they serve
        // only when neither applies. Otherwise the corners are rebuilt from the shown attachment
        // and the bone's matrix.
        if (shown == drawn && !aimed) {
            for (int k = 0; k < 4; ++k)
                corners[k] = quad.corners[k];
        } else {
            const Affine2& bone = _world[static_cast<std::size_t>(slot.bone)];
            for (int k = 0; k < 4; ++k)
                corners[k] = bone.Apply(a.corners[k]);
        }
        const Rect uv = _packed->uv[s][shown];
        const engine::Color c{quad.color.r * tint.r, quad.color.g * tint.g, quad.color.b * tint.b,
                              quad.color.a * tint.a};
        // Written as a negation so that a NaN alpha is skipped along with zero and negative ones.
        if (!(c.a > 0.0f)) continue;
        const Vector2 uvs[4] = {{uv.x, uv.y},
                                {uv.x + uv.width, uv.y},
                                {uv.x + uv.width, uv.y + uv.height},
                                {uv.x, uv.y + uv.height}};
        for (int k = 0; k < 4; ++k)
            e.Vertex(m, corners[k], c, uvs[k]);
        e.QuadOfLastFour();
    }
}

}  // namespace engine::anim
