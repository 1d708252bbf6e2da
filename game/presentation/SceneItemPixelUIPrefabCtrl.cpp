/*
 * Builds and runs an animated unit preview for a UI window. The sheet renderer steps through its
 * frames with its own mesh switched off, and a small bridge component copies the current frame
 * into a UI image, cropped to what the preview's animations cover. One coroutine picks a random
 * animation every few seconds; when the pick is "Attack", a second one repeats the unit's shot,
 * effects and sound at its hit speed until another animation is picked. Disabling the preview
 * stops both and ends the effect and shot it still holds.
 */
#include "presentation/SceneItemPixelUIPrefabCtrl.h"

#include <algorithm>

#include "battle/BattleData.h"
#include "battle/BattleVisuals.h"
#include "battle/ProjectileCtrl.h"
#include "battle/SceneController.h"
#include "data/SceneItemData.h"
#include "engine/core/GameObject.h"
#include "engine/image/Texture.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "presentation/ParticleItemCtrl.h"
#include "presentation/SceneItemPixelSpriteCtrl.h"
#include "presentation/SoundController.h"

namespace {

// Shows the frame a hidden frame-array renderer stands on in a UI image, so the preview sits in
// the window's layout and draws with it.
class FrameImage : public engine::Component {
public:
    SceneItemPixelSpriteCtrl* frames = nullptr;
    engine::Image* image = nullptr;
    // The part of every frame shown, from a frame's lower-left corner.
    engine::Rect view;

protected:
    void LateUpdate() override {
        if (frames == nullptr || image == nullptr || frames->material == nullptr) return;
        const int f = frames->CurrentFrame();
        // An unchanged frame is skipped, so the sprite is rebuilt only when the animation moves
        // on. Starting _shown at -1 lets the first valid frame through.
        if (f < 0 || f >= static_cast<int>(frames->frames.size()) || f == _shown) return;
        const SceneItemPixelSpriteCtrl::FrameData& r = frames->frames[static_cast<std::size_t>(f)];
        // The crop is added to the frame's own corner: in a sheet 256 high, a frame at y 0 with
        // height 64 starts at 192 from the bottom, and a view.y of 4 makes that 196.
        engine::Sprite sprite;
        sprite.name = frames->GetGameObject()->name;
        sprite.texture = frames->material->mainTexture;
        // Frame rectangles count from the sheet's top; sprites from its bottom.
        sprite.rect = {static_cast<float>(r.x) + view.x,
                       static_cast<float>(frames->height - r.y - r.h) + view.y, view.width, view.height};
        image->sprite = sprite;
        _shown = f;
    }

private:
    int _shown = -1;
};

// What the named animations ever cover of a frame, from its lower-left corner: a sheet's frames
// hold the whole reach of every animation (the falls too), which would leave a standing unit
// small in the preview.
engine::Rect CoveredBox(const SceneItemPixelSpriteCtrl& f, const std::vector<std::string>& names) {
    // Needs at least one frame; BuildPreview checks this before calling.
    const SceneItemPixelSpriteCtrl::FrameData& first = f.frames.front();
    const engine::Rect whole{0.0f, 0.0f, static_cast<float>(first.w), static_cast<float>(first.h)};
    const engine::Texture* texture = f.material != nullptr ? f.material->mainTexture.get() : nullptr;
    if (texture == nullptr) return whole;
    // The bounds start inside out, so the first opaque pixel sets all four, and bounds still
    // inside out after the scan mean that none was found.
    int left = first.w, bottom = first.h, right = -1, top = -1;
    for (const SceneItemPixelSpriteCtrl::AnimationData& a : f.animations) {
        if (std::find(names.begin(), names.end(), a.name) == names.end()) continue;
        for (int i = std::max(a.from, 0); i <= a.to && i < static_cast<int>(f.frames.size()); ++i) {
            const SceneItemPixelSpriteCtrl::FrameData& r = f.frames[static_cast<std::size_t>(i)];
            // The box is measured in the first frame's coordinates and applied to each frame
            // shown, so frames of another size are not measured.
            if (r.w != first.w || r.h != first.h) continue;
            const std::vector<engine::Color32> pixels =
                texture->GetPixels(r.x, f.height - r.y - r.h, r.w, r.h);
            if (pixels.empty()) continue;
            for (int y = 0; y < r.h; ++y)
                for (int x = 0; x < r.w; ++x)
                    if (pixels[static_cast<std::size_t>(y * r.w + x)].a != 0) {
                        left = std::min(left, x);
                        right = std::max(right, x);
                        bottom = std::min(bottom, y);
                        top = std::max(top, y);
                    }
        }
    }
    if (right < left || top < bottom) return whole;
    // A few pixels of air, so outlines are not cut at the edge.
    constexpr int kMargin = 4;
    // Clamped to the frame so the crop cannot reach into a neighbour on the sheet. In a frame 64
    // wide, left 2 and right 40 become 0 and 44, a width of 45 since both ends count.
    left = std::max(left - kMargin, 0);
    bottom = std::max(bottom - kMargin, 0);
    right = std::min(right + kMargin, first.w - 1);
    top = std::min(top + kMargin, first.h - 1);
    return {static_cast<float>(left), static_cast<float>(bottom), static_cast<float>(right - left + 1),
            static_cast<float>(top - bottom + 1)};
}

}  // namespace

// An explicit sheet name wins, then the armature's name, then the sprite's. The part up to the
// first underscore is replaced: "Armature_Tank_Big" gives "Frames_Tank_Big". A name with no
// underscore, or with nothing after it, gives an empty result.
std::string SceneItemPixelUIPrefabCtrl::PreviewSheetFor(const Data::RenderData& render) {
    if (!render.prefabPixelSpriteName.empty()) return render.prefabPixelSpriteName;
    const std::string& drawing =
        !render.armaturePrefabName.empty() ? render.armaturePrefabName : render.prefabSpriteName;
    const std::size_t cut = drawing.find('_');
    if (cut == std::string::npos || cut + 1 >= drawing.size()) return {};
    return "Frames_" + drawing.substr(cut + 1);
}

engine::GameObject* SceneItemPixelUIPrefabCtrl::BuildPreview(int itemId, const std::string& sheet,
                                                             engine::GameObject* parent) {
    engine::GameObject* root = engine::GameObject::Create("Preview" + std::to_string(itemId), parent);
    // Returned still inactive; playback starts from OnEnable once the caller shows it.
    root->SetActive(false);
    auto* rt = root->AddComponent<engine::RectTransform>();
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    rt->sizeDelta = {0, 0};
    auto* image = root->AddComponent<engine::Image>();
    image->preserveAspect = true;
    image->raycastTarget = false;
    auto* preview = root->AddComponent<SceneItemPixelUIPrefabCtrl>();
    preview->itemId = itemId;
    engine::GameObject* drawn = SceneItemPixelSpriteCtrl::BuildTemplate(sheet);
    drawn->transform.SetParent(&root->transform, false);
    auto* frames = drawn->GetComponent<SceneItemPixelSpriteCtrl>();
    // Init reads the sheet, so it has to come before the frame check and the crop below.
    frames->Init();
    // The quad would draw in the world behind the window; the image draws its frame instead.
    if (frames->meshHolder != nullptr) frames->meshHolder->SetEnabled(false);
    // When the sheet could not be loaded, Armature stays null and PlayEndlessly does nothing, so
    // the root is still returned but shows no unit.
    if (!frames->frames.empty()) {
        preview->Armature = frames;
        preview->GunPoint = frames->GunPoint;
        auto* bridge = root->AddComponent<FrameImage>();
        bridge->frames = frames;
        bridge->image = image;
        bridge->view = CoveredBox(*frames, preview->animations);
    }
    return root;
}

void SceneItemPixelUIPrefabCtrl::OnEnable() {
    Play();
}

void SceneItemPixelUIPrefabCtrl::OnDisable() {
    StopCoroutine(_coroutine);
    _StopAttackLoop();
    _StopAttackFX();
}

void SceneItemPixelUIPrefabCtrl::Play() {
    // The old routine is stopped first, so calling Play again does not leave two of them picking
    // animations.
    StopCoroutine(_coroutine);
    _coroutine = StartCoroutine(PlayRoutine());
}

engine::Routine SceneItemPixelUIPrefabCtrl::PlayRoutine() {
    for (;;) {
        co_await engine::WaitForEndOfFrame();
        if (!animations.empty()) {
            // The distribution includes both ends, hence size minus one; with an empty list that
            // would wrap, which the check above prevents.
            _pick = animations[std::uniform_int_distribution<std::size_t>(0, animations.size() - 1)(_random)];
            if (_pick == "Attack") {
                _StartAttackLoop();
            } else {
                // Ends the shots before changing animation, since a running attack loop would put
                // "Attack" back on its next round.
                _StopAttackLoop();
                PlayEndlessly(_pick, false);
            }
        }
        co_await engine::WaitForSeconds(
            static_cast<float>(std::uniform_int_distribution<int>(3, 5)(_random)));
    }
}

void SceneItemPixelUIPrefabCtrl::_StartAttackLoop() {
    StopCoroutine(_attackLoopRoutine);
    _attackLoopRoutine = StartCoroutine(AttackLoop());
}

void SceneItemPixelUIPrefabCtrl::_StopAttackLoop() {
    StopCoroutine(_attackLoopRoutine);
    _attackLoopRoutine = {};
}

engine::Routine SceneItemPixelUIPrefabCtrl::AttackLoop() {
    for (;;) {
        // Looked up again each round. An item without a record still plays the animation, every 2
        // seconds, but without effects.
        const Data::SceneItemData* record = BattleData::GetSceneItem(itemId);
        const float interval = record != nullptr ? record->hitSpeed : 2.0f;
        if (record != nullptr) _PlayAttackFX();
        // Keeps a running "Attack" going between shots instead of asking for it again at each hit.
        PlayEndlessly("Attack", true);
        co_await engine::WaitForSeconds(interval);
    }
}

void SceneItemPixelUIPrefabCtrl::PlayEndlessly(const std::string& name, bool keepIfPlaying) {
    if (Armature == nullptr) return;
    if (keepIfPlaying && Armature->CurrentAnimation() == name) return;
    Armature->Play(name, 0, true);
}

void SceneItemPixelUIPrefabCtrl::_PlayAttackFX() {
    const Data::SceneItemData* record = BattleData::GetSceneItem(itemId);
    // A hit speed this close to zero gets no effects, sound or count.
    if (record == nullptr || record->hitSpeed < 0.01f) return;
    SceneController* manager = SceneController::instance;
    if (GunPoint != nullptr && manager != nullptr) {
        const engine::Vector3 p = GunPoint->transform.Position();
        // -1 stands for no projectile: the listed effects appear at the gun point. Otherwise a
        // projectile goes from there to a point 2 units right and 1 down.
        if (record->linkedProjectile == -1) {
            for (const std::string& name : record->attackFXs) {
                if (PooledEffect* fx = manager->ShowParticle(name, p, 0.0f, 2.0f)) {
                    _attackFXParticleItem = fx;
                    // The effect may go back to its pool and serve someone else before the preview
                    // stops, so its life number is kept along with the reference.
                    _attackFXLife = fx->lifeCounter;
                    _PutAllRenderOrderUp(fx->GetGameObject());
                }
            }
        } else if (ProjectileCtrl* shot = manager->DropProjectile(record->linkedProjectile, p,
                                                                  p + engine::Vector3{2.0f, -1.0f, 0.0f})) {
            _attackFXProjectileItem = shot;
            _PutAllRenderOrderUp(shot->GetGameObject());
        }
    }
    ++_attacks;
    if (SoundController::instance != nullptr && !record->attackSound.empty())
        SoundController::instance->PlaySoundEffect(record->attackSound, false, 1.0f);
}

void SceneItemPixelUIPrefabCtrl::_StopAttackFX() {
    PooledEffect* fx = _attackFXParticleItem.Get();
    // Killed only if it is still active in the same life. A different counter means the object now
    // belongs to a later use, which must not be cut short.
    if (fx != nullptr && fx->GetGameObject()->ActiveSelf() && fx->lifeCounter == _attackFXLife) fx->Kill();
    if (ProjectileCtrl* shot = _attackFXProjectileItem.Get()) shot->OnArrived();
    _attackFXParticleItem = nullptr;
    _attackFXProjectileItem = nullptr;
}

void SceneItemPixelUIPrefabCtrl::_PutAllRenderOrderUp(engine::GameObject* object) const {
    for (engine::Renderer* renderer : object->GetComponentsInChildren<engine::Renderer>(true))
        renderer->sortingOrder = effectsOrder;
}
